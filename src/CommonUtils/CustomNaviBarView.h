#pragma once

#include "Controls.h"
#include "View.h"

#include <QPointer>
#include <QSizeF>

class ViewController;

// The app's own 64-point navigation bar at the top of every screen: back button, centred and
// left-aligned titles, a left and a right button slot, a cover view laid over the items and a
// tool view with the history, search and remote-control buttons.
class CustomNaviBarView : public View
{
    Q_OBJECT
public:
    // The tool buttons' view tags.
    static constexpr int kHistoryTag = 777;
    static constexpr int kSearchTag = 778;
    static constexpr int kRemoteTag = 779;

    explicit CustomNaviBarView(const QRectF &frame, QWidget *parent = nullptr);
    ~CustomNaviBarView() override;

    // As wide as the screen: the tool buttons follow the screen's width, and a narrower bar
    // would leave them outside it, where they cannot be touched.
    static QSizeF barSize();
    static QSizeF barLeftBtnSize() { return {40, 40}; }
    static QSizeF barRightBtnSize() { return {60, 40}; }
    static QRectF titleViewFrame() { return {65, 22, 190, 40}; }
    static QRectF leftTitleViewFrame() { return {40, 22, 80, 40}; }
    static QRectF rightBtnFrame() { return {QPointF(258, 22), barRightBtnSize()}; }
    static QRectF leftBtnFrame() { return {QPointF(2, 22), barLeftBtnSize()}; }

    // A bar button showing pictures by name; missing highlighted or selected names take the
    // normal one. The picture is inset so that it sits centred in a 40 × 40 slot.
    static Button *createImgNaviBarBtnByImgNormal(const QString &imgNormal, const QString &imgHighlight);
    static Button *createImgNaviBarBtnByImgNormal(const QString &imgNormal, const QString &imgHighlight,
                                                  const QString &imgSelected);

    QPointer<ViewController> m_viewCtrlParent; // the owning screen, weak

    Button *m_btnBack() const { return m_back; }
    Button *m_btnLeft() const { return m_left; }
    Button *m_btnRight() const { return m_right; }
    Label *m_labelTitle() const { return m_title; }
    Label *m_leftTitleLbl() const { return m_leftTitle; }
    ImageView *m_imgViewBg() const { return m_background; }
    bool m_bIsBlur() const { return m_blur; }
    QWidget *toolView() const { return m_toolView; }

    void setTitle(const QString &title);
    void setLeftAlignmentTitle(const QString &title);
    // Null empties the slot. A replaced button leaves the bar but stays alive with it, so a
    // caller may put it back later.
    void setLeftBtn(Button *button);
    void setRightBtn(Button *button);
    void btnBack();

    void showCoverView(QWidget *view, bool animation);
    void hideOriginalBarItem(bool hide);
    void hideToolView();
    QWidget *createNavBarView();
    // What a tab root lays over the bar: the logo at the left and the same three tool buttons,
    // which act through this bar (its login gate and pushes).
    View *createLogoCover();
    // The same with a title at the left instead of the logo (the Live tab's "直播").
    View *createTitleCover(const QString &title);
    void navBtnClick(int tag);
    // True for a signed-in user; otherwise presents the login screen from the owner.
    bool checkUserHasLogin();

    static constexpr double kCoverFadeSeconds = 0.2;

private:
    void initUI();
    void addToolButtons(QWidget *into, qreal centreY);
    void placeInSlot(QPointer<Button> &slot, Button *button, const QRectF &frame);

    QPointer<Button> m_back, m_left, m_right;
    QPointer<Label> m_title, m_leftTitle;
    QPointer<ImageView> m_background;
    QPointer<QWidget> m_toolView;
    QWidget *m_parking = nullptr; // hidden holder of buttons taken out of their slot
    bool m_blur = false;
};
