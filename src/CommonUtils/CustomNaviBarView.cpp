/*
 * Builds and drives the app's top navigation bar. The constructor fills the bar green and creates
 * the back button, two title labels, a background image and the tool view with the history, search
 * and remote-control buttons; the back button goes into the left slot. A button taken out of a
 * slot moves to a hidden parking widget instead of being deleted, so it stays owned by the bar.
 * Tool-button taps go through navBtnClick, which pushes a new screen onto the owning screen's
 * navigation controller; history first has to pass the login check. A cover view hides the bar's
 * own items, and hideToolView shows them again.
 */
#include "CustomNaviBarView.h"

#include "Animation.h"
#include "AppManager.h"
#include "AppTheme.h"
#include "CommonMethod.h"
#include "ControlViewController.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "HistoryViewController.h"
#include "Images.h"
#include "LoginViewController.h"
#include "SearchViewController.h"
#include "UtilityFunc.h"
#include "ViewController.h"

namespace {

// 64 points: the 20-point status area above the tool view (kToolViewY) plus the 44-point tool row.
constexpr double kBarHeight = 64;
constexpr double kToolViewY = 20;
constexpr double kToolViewHeight = 44;
constexpr double kBackgroundAlpha = 0.98;
// Covers fade in from 40 % opacity to fully opaque.
constexpr double kCoverStartAlpha = 0.4;

qreal insetFor(qreal slack)
{
    // Returns half the slack, or no inset when the slack is under 2. For a 40-point slot and a
    // 24-point image, the caller passes (40 − 24) / 2 = 8, and the inset is 4.
    return slack >= 2 ? slack / 2 : 0;
}

void pushFromOwner(ViewController *owner, std::unique_ptr<ViewController> screen)
{
    // With no owner or no navigation controller, nothing is pushed and the screen is destroyed
    // with the unique_ptr on return.
    NavigationController *nav = owner ? owner->navigationController() : nullptr;
    if (!nav)
        return;
    // This is set before the push, so the pushed screen already hides the bottom bar when it
    // appears.
    screen->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(screen), true);
}

} // namespace

CustomNaviBarView::CustomNaviBarView(const QRectF &frame, QWidget *parent)
    : View(frame, parent)
{
    // The system bar of the 4-inch phones is a plain green fill here.
    m_blur = UtilityFunc::is4InchScreen();
    initUI();
}

CustomNaviBarView::~CustomNaviBarView() = default;

QSizeF CustomNaviBarView::barSize()
{
    return {qreal(DeviceProfile::current().width), kBarHeight};
}

Button *CustomNaviBarView::createImgNaviBarBtnByImgNormal(const QString &imgNormal, const QString &imgHighlight)
{
    // The normal picture also serves as the selected one.
    return createImgNaviBarBtnByImgNormal(imgNormal, imgHighlight, imgNormal);
}

Button *CustomNaviBarView::createImgNaviBarBtnByImgNormal(const QString &imgNormal, const QString &imgHighlight,
                                                          const QString &imgSelected)
{
    auto *button = new Button(QRectF(QPointF(0, 0), barLeftBtnSize()));
    const QPixmap normal = Images::named(imgNormal);
    button->setImage(normal, Button::Normal);
    button->setImage(Images::named(imgHighlight.isEmpty() ? imgNormal : imgHighlight), Button::Highlighted);
    button->setImage(Images::named(imgSelected.isEmpty() ? imgNormal : imgSelected), Button::Selected);
    const QSizeF image = Images::pointSize(normal);
    const qreal h = insetFor((barLeftBtnSize().width() - image.width()) / 2);
    const qreal v = insetFor((barLeftBtnSize().height() - image.height()) / 2);
    button->imageEdgeInsets = QMarginsF(h, v, h, v);
    // A negative left inset equal to the picture's width moves the title back over the picture's
    // place instead of after it.
    button->titleEdgeInsets = QMarginsF(-image.width(), v, h, v);
    return button;
}

void CustomNaviBarView::initUI()
{
    ui::setBackgroundColor(this, AppTheme::barGreen());
    // The parking widget is created before any button, so that setLeftBtn and setRightBtn always
    // have a place to put a replaced button.
    m_parking = new QWidget(this);
    m_parking->hide();

    m_back = createImgNaviBarBtnByImgNormal(QStringLiteral("NavBtn_Back"), QStringLiteral("NavBtn_Back"));
    // The back button starts parked; setLeftBtn at the end of initUI moves it into the bar.
    m_back->setParent(m_parking);
    connect(m_back, &Button::clicked, this, &CustomNaviBarView::btnBack);

    auto makeTitle = [](Qt::Alignment alignment) {
        auto *label = new Label;
        ui::setBackgroundColor(label, Qt::transparent);
        label->setTextColor(Qt::white);
        label->setFont(ui::systemFont(19));
        label->setTextAlignment(alignment);
        return label;
    };
    m_title = makeTitle(Qt::AlignHCenter);
    m_leftTitle = makeTitle(Qt::AlignLeft);

    m_background = new ImageView;
    m_background->setImage(Images::named(QStringLiteral("NaviBar_Bg")));
    m_background->setContentMode(ImageView::ContentMode::ScaleToFill);
    ui::setAlpha(m_background, kBackgroundAlpha);
    if (m_blur) {
        // The blurred system bar of the 4-inch phones is a plain green fill on this platform.
        ui::setAlpha(m_background, 0);
        // This fill is added before the background and the titles, so they are stacked above it.
        auto *systemBar = new View(QRectF(rect()));
        ui::setBackgroundColor(systemBar, AppTheme::barGreen());
        ui::addSubview(this, systemBar);
    }

    ui::setFrame(m_title, titleViewFrame());
    ui::setFrame(m_leftTitle, leftTitleViewFrame());
    ui::setFrame(m_background, QRectF(rect()));

    // The order of these calls sets the stacking: background lowest, then the titles, then the
    // tool view. Slot buttons are added after these and sit on top.
    ui::addSubview(this, m_background);
    ui::addSubview(this, m_title);
    ui::addSubview(this, m_leftTitle);
    ui::addSubview(this, createNavBarView());
    setLeftBtn(m_back);
}

void CustomNaviBarView::setTitle(const QString &title)
{
    m_title->setText(title);
}

void CustomNaviBarView::setLeftAlignmentTitle(const QString &title)
{
    m_leftTitle->setText(title);
}

void CustomNaviBarView::placeInSlot(QPointer<Button> &slot, Button *button, const QRectF &frame)
{
    // The previous button is parked rather than deleted, unless the same button is being set
    // again.
    if (slot && slot != button)
        slot->setParent(m_parking);
    slot = button;
    if (!button)
        return;
    // The button is given the slot's frame and moved out of the parking widget, or from wherever
    // it was, into the bar.
    ui::setFrame(button, frame);
    ui::addSubview(this, button);
}

void CustomNaviBarView::setLeftBtn(Button *button)
{
    placeInSlot(m_left, button, leftBtnFrame());
}

void CustomNaviBarView::setRightBtn(Button *button)
{
    placeInSlot(m_right, button, rightBtnFrame());
}

void CustomNaviBarView::btnBack()
{
    // Nothing happens when the owner is gone or is not inside a navigation controller.
    if (NavigationController *nav = m_viewCtrlParent ? m_viewCtrlParent->navigationController() : nullptr)
        nav->popViewController(true);
}

void CustomNaviBarView::hideOriginalBarItem(bool hide)
{
    // Only what is in the bar: a parked button must not come back by being shown.
    for (QWidget *item : std::initializer_list<QWidget *>{m_left, m_back, m_right, m_title, m_leftTitle}) {
        // m_toolView is not in this list, so the tool buttons stay visible under a cover.
        if (item && item->parentWidget() == this)
            item->setHidden(hide);
    }
}

void CustomNaviBarView::showCoverView(QWidget *view, bool animation)
{
    if (!view)
        return;
    hideOriginalBarItem(true);
    ui::setAlpha(view, kCoverStartAlpha);
    ui::addSubview(this, view);
    if (!animation) {
        ui::setAlpha(view, 1.0);
        return;
    }
    // The guard matters because the view may be deleted during the 0.2-second fade; each step
    // checks it before setting the alpha. At t = 0.5 the alpha is 0.4 + 0.6 × 0.5 = 0.7.
    QPointer<QWidget> guard = view;
    ui::animate(view, kCoverFadeSeconds, [guard](double t) {
        if (guard)
            ui::setAlpha(guard, kCoverStartAlpha + (1.0 - kCoverStartAlpha) * t);
    });
}

void CustomNaviBarView::hideToolView()
{
    hideOriginalBarItem(false);
    // The tool view is removed only while it is still a child of the bar, so a second call does
    // nothing.
    if (m_toolView && m_toolView->parentWidget() == this)
        ui::removeFromSuperview(m_toolView);
}

QWidget *CustomNaviBarView::createNavBarView()
{
    const qreal screenWidth = DeviceProfile::current().width;
    // The tool view starts at y = 20, below the status area, and spans the whole screen width; its
    // buttons are centred at half of its 44-point height.
    auto *tools = new View(QRectF(0, kToolViewY, screenWidth, kToolViewHeight));
    ui::setBackgroundColor(tools, Qt::transparent);
    addToolButtons(tools, kToolViewHeight / 2);
    // The tool view is kept here so that hideToolView can later remove it.
    m_toolView = tools;
    return tools;
}

View *CustomNaviBarView::createLogoCover()
{
    auto *cover = new View(QRectF(0, 20, DeviceProfile::current().width, 44));
    ui::setBackgroundColor(cover, Qt::transparent);
    const QPixmap logoImage = Images::named(QStringLiteral("Home_nimboLogo"));
    auto *logo = new ImageView(logoImage, cover);
    // The logo's left edge sits 7.5 points in. Its centre is 7.5 plus half its width, and it is
    // vertically at 22, the middle of the 44-point cover.
    ui::setCenter(logo, QPointF(7.5 + Images::pointSize(logoImage).width() / 2, 22));
    addToolButtons(cover, 22);
    return cover;
}

View *CustomNaviBarView::createTitleCover(const QString &title)
{
    auto *cover = new View(QRectF(0, 20, DeviceProfile::current().width, 44));
    ui::setBackgroundColor(cover, Qt::transparent);
    auto *label = new Label(QRectF(7.5, 0, 60, 44), cover);
    ui::setBackgroundColor(label, Qt::transparent);
    label->setText(title);
    label->setTextColor(Qt::white);
    label->setFont(ui::systemFont(19));
    addToolButtons(cover, 22);
    return cover;
}

// The history, search and remote-control buttons (777-779), centred where the bar's own are.
void CustomNaviBarView::addToolButtons(QWidget *into, qreal centreY)
{
    const qreal screenWidth = DeviceProfile::current().width;
    const QStringList normal = CommonMethod::navOptionNormalType();
    const QStringList pressed = CommonMethod::navOptionHighlightType();
    for (int i = 0; i < 3; ++i) {
        auto *button = new Button(into);
        ui::setBackgroundColor(button, Qt::transparent);
        const QPixmap image = Images::named(normal.value(i));
        button->setBackgroundImage(image, Button::Normal);
        button->setBackgroundImage(Images::named(pressed.value(i)), Button::Highlighted);
        ui::setFrame(button, QRectF(QPointF(0, 0), Images::pointSize(image)));
        // Button centres are at the screen width − 119 + 46 × i. On a 375-point screen that gives
        // x = 256, 302 and 348.
        ui::setCenter(button, QPointF(screenWidth - 130 + 11 + 46 * i, centreY));
        ui::setTag(button, kHistoryTag + i);
        // Each lambda captures its own tag by value. Passing this as the connection context drops
        // the connection when the bar is destroyed.
        connect(button, &Button::clicked, this, [this, tag = kHistoryTag + i] { navBtnClick(tag); });
    }
}

void CustomNaviBarView::navBtnClick(int tag)
{
    // The weak owner is read once; a tap on a bar whose screen is gone does nothing.
    ViewController *owner = m_viewCtrlParent;
    if (!owner)
        return;
    switch (tag) {
    case kHistoryTag:
        // When no user is signed in, checkUserHasLogin presents the login screen and history is
        // not pushed.
        if (checkUserHasLogin())
            pushFromOwner(
                owner, std::make_unique<HistoryViewController>(QStringLiteral("history"), QStringLiteral("观看历史")));
        break;
    case kSearchTag:
        pushFromOwner(owner, std::make_unique<SearchViewController>());
        break;
    case kRemoteTag:
        pushFromOwner(owner, std::make_unique<ControlViewController>());
        break;
    default:
        break;
    }
}

bool CustomNaviBarView::checkUserHasLogin()
{
    // AppManager is asked on every tap, so a sign-in made in between is taken into account.
    if (AppManager::instance().isUserLogin)
        return true;
    // Without an owner nothing is presented, but false is still returned.
    if (ViewController *owner = m_viewCtrlParent) {
        auto login = std::make_unique<LoginViewController>();
        login->modalTransitionStyle = ViewController::ModalTransitionStyle::CoverVertical;
        login->modalPresentationStyle = ViewController::ModalPresentationStyle::FormSheet;
        login->modalPresentationCapturesStatusBarAppearance = true;
        owner->presentViewController(std::move(login), true);
    }
    return false;
}
