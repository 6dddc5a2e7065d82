#pragma once

#include "View.h"

#include <QFont>
#include <QPointer>

class ActivityIndicatorView;

// A box over a view with a busy mark, a text, or a view of the caller's, with a label and
// a details line. It covers the whole view (touches below are held back) and draws its box
// at the centre moved by the offsets, at least minSize and never wider than the view.
class ProgressHUD : public View
{
    Q_OBJECT
public:
    enum class Mode { Indeterminate, Text, CustomView };

    explicit ProgressHUD(QWidget *view);
    ~ProgressHUD() override;

    static ProgressHUD *showHUDAddedTo(QWidget *view, bool animated);
    // Hides every HUD of the view (not those of its sub-views); returns how many.
    static int hideAllHUDsForView(QWidget *view, bool animated);
    static ProgressHUD *HUDForView(QWidget *view);
    static QList<ProgressHUD *> allHUDsForView(QWidget *view);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QString labelText() const { return m_label; }
    void setLabelText(const QString &text);
    QString detailsLabelText() const { return m_details; }
    void setDetailsLabelText(const QString &text);
    void setLabelFont(const QFont &font);
    void setDetailsLabelFont(const QFont &font);
    // Owned by the HUD from now on.
    void setCustomView(QWidget *view);
    QWidget *customView() const { return m_custom; }

    qreal margin = 20;
    QSizeF minSize;
    qreal xOffset = 0;
    qreal yOffset = 0;
    qreal cornerRadius = 10;
    QColor color; // the box colour; when unset, black at `opacity`
    qreal opacity = 0.8;
    bool removeFromSuperViewOnHide = false;
    void relayout() { update(); }

    void show(bool animated);
    void hide(bool animated);
    // Hides after the delay (virtual time in tests).
    void hide(bool animated, double afterDelay);
    bool isShown() const { return m_shown; }

    // The box in the HUD's (= the view's) coordinates.
    QRectF boxRect() const;

    static constexpr double kFadeSeconds = 0.3;

signals:
    void wasHidden();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool paintsLayer() const override { return false; }
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QSizeF labelSize() const;
    QSizeF detailsSize() const;
    QSizeF indicatorSize() const;
    qreal contentHeight() const; // indicator, label and details stacked
    void layoutParts();
    void done();

    Mode m_mode = Mode::Indeterminate;
    QString m_label, m_details;
    QFont m_labelFont, m_detailsFont;
    ActivityIndicatorView *m_spinner = nullptr;
    QPointer<QWidget> m_custom;
    bool m_shown = false;
    quint64 m_fade = 0;
    quint64 m_delayedHide = 0;
};
