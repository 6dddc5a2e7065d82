#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QString>

class AlertView;
class AlertViewDelegate;
class Button;
class ImageView;
class Label;
class ProgressHUD;
class QWidget;

// One call each for the labels, buttons and image views screens build in code, the profile
// screen's two alerts and the toasts used throughout the app. Every view made here belongs
// to the caller (or, for toasts and alerts, to the view or window they are shown over).
class CustomControls
{
public:
    static Label *createLabelWithFrame(const QRectF &frame, const QFont &font, const QColor &textColor, uint tag);
    static Button *createBtnWithFrame(const QRectF &frame, const QFont &font, const QPixmap &image,
                                      const QString &title, uint tag);
    // The selectable interest button of the first-launch guide, with its hidden selection mark
    // (tag + 100) in the bottom-right corner.
    static Button *createBtnWithFrame(const QRectF &frame, const QColor &bgColor, const QPixmap &image,
                                      const QString &text, uint tag);
    static ImageView *createImgView(const QRectF &frame, const QPixmap &image, uint tag);

    // Tag 99: the change-nickname alert (one plain field, "确定"); any other tag: the
    // change-password alert (two hidden fields, "保存"). Null when there is no window to show it.
    static AlertView *showAlertViewWithTitle(const QString &title, const QString &text, AlertViewDelegate *delegate,
                                             int tag);
    static constexpr int kNicknameAlertTag = 99;

    // Toasts: they hide themselves after kToastSeconds and leave the view.
    static ProgressHUD *showProgressMessageInView(QWidget *view, const QString &text);
    static ProgressHUD *showProgressSuccessInView(QWidget *view, const QString &text);
    static ProgressHUD *showProgressFailedInView(QWidget *view, const QString &text);
    static constexpr double kToastSeconds = 2.0;

    static QColor blackHalf() { return QColor::fromRgbF(0, 0, 0, 0.5); }
};
