#include "NimboMovieViewController.h"

#include "AKAirplayManager.h"
#include "AppManager.h"
#include "Scheduler.h"
#include "SharePanelView.h"
#include "Window.h"

#include <QEvent>

NimboMovieViewController::NimboMovieViewController(QObject *parent)
    : ViewController(parent)
    , m_moviePlayer(MoviePlayer::create())
{
    // The app draws its own controls over the picture.
    m_moviePlayer->setControlStyle(MoviePlayer::ControlStyle::None);
}

NimboMovieViewController::NimboMovieViewController(const QString &contentUrl, QObject *parent)
    : NimboMovieViewController(parent)
{
    m_moviePlayer->setContentUrl(contentUrl);
}

NimboMovieViewController::~NimboMovieViewController()
{
    removeAllNotifications();
    removeAllObjects();
    // The back-end deletes its picture; the rest of the view goes with the base class.
    if (isViewLoaded())
        view()->removeEventFilter(this);
    m_moviePlayer.reset();
}

bool NimboMovieViewController::eventFilter(QObject *watched, QEvent *event)
{
    // The picture fills the player's view, whatever frame the host gives it.
    if (event->type() == QEvent::Resize && watched == view() && m_picture)
        m_picture->setGeometry(view()->rect());
    // Presses no control took come up to the player's view: the swipes over the picture.
    if (watched == view())
        handlePictureTouch(event);
    return ViewController::eventFilter(watched, event);
}

// Building the player, in this order: the control layer and the top bar; the bottom and
// portrait bars; then each mode's own controls.
void NimboMovieViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_currentRightBarIndex = 0;
    // The picture lies under everything; the view still has the screen's size while the
    // controls are built, so the top bar takes its height as the landscape width.
    m_picture = m_moviePlayer->view();
    m_picture->setParent(view());
    m_picture->setGeometry(view()->rect());
    m_picture->show();
    view()->installEventFilter(this);
    // The back-end always plays its sound, as the playback audio category asks on a phone.

    m_controlView = createControlView();
    ui::addSubview(view(), m_controlView);
    ui::addSubview(m_controlView, createTopBarView());
    isFirstLoad = true;

    m_bottomBar = createBottomBarView();
    ui::addSubview(m_controlView, m_bottomBar);
    m_portraitBarView = createPortraitBarView();
    ui::addSubview(m_controlView, m_portraitBarView);
    setPortraitToLanscapeChangeBtn();

    if (movieCateType == MovieType::kVod || movieCateType == MovieType::kNews) {
        ui::addSubview(m_controlView, createLeftBarView());
        createProgressSilder();
        createTotalTimeLbl();
        createCurrentTimeLbl();
        setLanscapeToPortraitChangeBtn();
        setPortraitPlayBtn();
        setPortraitProgressSlider();
        createPortraitTimeLbl();
        ui::addSubview(m_controlView, createMeiddleBarView());
        if (movieCateType == MovieType::kVod)
            createVodRightBarView();
    } else if (movieCateType == MovieType::kLive) {
        ui::addSubview(m_controlView, createLeftBarView());
        createLivePortraitTVLbl();
        createLiveBottomBarControls();
        setLanscapeToPortraitChangeBtn();
        createLiveRightBarView();
    } else if (isLocal()) {
        ui::addSubview(m_controlView, createMeiddleBarView());
        createProgressSilder();
        createTotalTimeLbl();
        createCurrentTimeLbl();
        createBottomAirPlayView();
        // A local file is full screen from the start: the rotation rule lets the window turn
        // while the lock flag is down, and the flag then holds it in landscape.
        AppManager::instance().isScreenPortrait = false;
        Application::shared().setStatusBarHidden(false);
        Application::shared().setDeviceOrientation(Orientation::Portrait);
        Application::shared().setDeviceOrientation(Orientation::LandscapeRight);
        AppManager::instance().isScreenPortrait = true;
        resetControlFrame();
    }
    registerMoviePlayNotifications();
}
