#pragma once

#include "Controls.h"
#include "TouchRouter.h"
#include "View.h"

#include <QPixmap>
#include <QPointer>

#include <functional>
#include <vector>

class SharePanelView;

// One icon button of a share panel: a 50-point picture over its caption, 70 × 70 points.
class ButtonView : public View
{
    Q_OBJECT
public:
    using Handler = std::function<void(ButtonView *)>;
    static constexpr qreal kSize = 70;

    ButtonView(const QString &text, const QPixmap &image, Handler handler = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QPixmap image() const { return m_image; }
    Label *textLabel() const { return m_textLabel; }
    Button *imageButton() const { return m_imageButton; }
    SharePanelView *activityView() const { return m_activityView; }
    void setActivityView(SharePanelView *panel) { m_activityView = panel; }

    // Runs the callback, then closes the panel that holds the button.
    void buttonClicked();

private:
    void setup();

    QString m_text;
    QPixmap m_image;
    Handler m_handler;
    QPointer<Label> m_textLabel;
    QPointer<Button> m_imageButton;
    QPointer<SharePanelView> m_activityView;
};

class SharePanelDelegate
{
public:
    virtual ~SharePanelDelegate() = default;
    // The user closed the panel without choosing: a player paused for sharing plays on.
    virtual void reductionMovieState() {}
};

// A sheet of share buttons that slides up from the bottom of a reference view over a
// dimmed background. It lays out and reports the chosen button; sharing is the caller's.
// The panel is a child of the reference view for its whole life and is only visible while
// shown, so the owner keeps a weak pointer to it. show() and hide() are the animated
// panel operations, not the plain widget ones.
class SharePanelView : public View, public DragParticipant
{
    Q_OBJECT
public:
    static constexpr double kAnimationSeconds = 0.25;
    static constexpr qreal kLineHeight = 78;

    SharePanelView(const QString &title, QWidget *referView);
    ~SharePanelView() override;

    // The app's share panel: "分享平台", four a line, with Sina Weibo, QZone, WeChat and WeChat
    // Moments (ShareKit's platform numbers) tagged from firstTag in that order; a tap calls
    // chosen with the service's platform number.
    static SharePanelView *withShareServices(QWidget *referView, int firstTag, std::function<void(qint64)> chosen);

    QString title() const { return m_title; }
    QWidget *referView() const { return m_referView; }
    void setActivityDelegate(SharePanelDelegate *delegate) { m_activityDelegate.set(delegate); }
    SharePanelDelegate *activityDelegate() const { return m_activityDelegate.get(); }

    int numberOfButtonPerLine() const { return m_numberOfButtonPerLine; }
    void setNumberOfButtonPerLine(int count);
    int workingNumberOfButtonPerLine() const { return m_workingNumberOfButtonPerLine; }
    qreal buttonSpace() const { return m_buttonSpace; }
    int lines() const { return m_lines; }
    bool useGesturer = true;
    bool isShowing() const { return m_show; }

    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor &color);
    QWidget *contentView() const { return m_contentView; }
    Button *closeButton() const { return m_closeButton; }
    Label *titleLabel() const { return m_titleLabel; }
    Button *cancelButton() const { return m_cancelButton; }
    QWidget *iconView() const { return m_iconView; }
    std::vector<ButtonView *> buttonArray() const;

    // The panel takes the button as its child; buttons are placed when it is shown.
    void addButtonView(ButtonView *button);
    void show();
    void hide();
    void closeButtonClicked();
    void swipeHandler();
    // Spaces and places the buttons again for the reference view's current width.
    void deviceRotate();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool canBeginDrag(const QPointF &globalStart, const QPointF &delta) override;
    void dragBegan(const QPointF &) override {}
    void dragMoved(const QPointF &) override {}
    void dragEnded(const QPointF &globalPos, const QPointF &velocity) override;

private:
    void setup();
    void calculateButtonSpaceWithNumberOfButtonPerLine(int count);
    void prepareForShow();
    // Places everything for a sheet raised by the given share (0 below the edge, 1 pinned).
    void layoutPanel();
    qreal sheetHeight() const;
    void tellReduction();

    QString m_title;
    QPointer<QWidget> m_referView;
    WeakDelegate<SharePanelDelegate> m_activityDelegate;
    int m_numberOfButtonPerLine = 4;
    int m_workingNumberOfButtonPerLine = 4;
    qreal m_buttonSpace = 0;
    int m_lines = 0;
    bool m_show = false;
    bool m_hiding = false;
    qreal m_raised = 0;
    quint64 m_animation = 0;
    QColor m_bgColor;
    QPointer<View> m_contentView;
    QPointer<Button> m_closeButton;
    QPointer<Label> m_titleLabel;
    QPointer<Button> m_cancelButton;
    QPointer<View> m_iconView;
    std::vector<QPointer<ButtonView>> m_buttonArray;
};
