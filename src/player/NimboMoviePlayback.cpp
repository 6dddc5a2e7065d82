// The player's playback: the back-end's notifications, the first load with its resume
// position, the progress timer, play and pause, the skips, the sliders, the control-bar and
// live buttons, back and the orientation buttons, background and foreground.
#include "NimboMovieViewController.h"

#include "AppManager.h"
#include "CommonMethod.h"
#include "Images.h"
#include "NotificationCenter.h"
#include "Scheduler.h"
#include "TimerAddition.h"
#include "ToolUtil.h"
#include "Window.h"

#include <QtMath>

namespace {

// The skip of the control bar's back and forward buttons, in seconds.
constexpr qint64 kSkipSeconds = 120;
// A slider this far (or more) from the position was moved by the user: the tick leaves it.
constexpr qint64 kSliderFollowSeconds = 11;
// Within this many seconds of the end the position store forgets the address.
constexpr qint64 kNearEndSeconds = 3;

qint64 wholeSeconds(double seconds)
{
    return std::isfinite(seconds) ? qint64(seconds) : 0;
}

QString timeText(qint64 seconds)
{
    return CommonMethod::getTimeWithValue(seconds);
}

} // namespace

// ------------------------------------------------------------------ life cycle

void NimboMovieViewController::viewWillAppear(bool animated)
{
    // Only a local player shows the status bar when it appears; any other player leaves the status
    // bar as it is.
    ViewController::viewWillAppear(animated);
    if (isLocal())
        Application::shared().setStatusBarHidden(false);
}

void NimboMovieViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    // The next first load makes a new one.
    if (m_progressTimer)
        m_progressTimer->invalidate();
    // Dropping the pointer is what lets setFirstLoadMessage build a timer again, since it only
    // creates one while m_progressTimer is null; invalidating first stops any further tick from
    // reaching timerProgressLoop.
    m_progressTimer.reset();
}

void NimboMovieViewController::registerMoviePlayNotifications()
{
    // Its own back-end only: another player's notifications are none of its business.
    MoviePlayer *player = m_moviePlayer.get();
    // Qt::UniqueConnection makes a second registration a no-op, so each back-end signal still
    // reaches its slot once.
    connect(player, &MoviePlayer::playbackStateDidChange, this,
            &NimboMovieViewController::moviePlayerPlaybackStateChanged, Qt::UniqueConnection);
    connect(player, &MoviePlayer::loadStateDidChange, this, &NimboMovieViewController::moviePlayerLoadStateChanged,
            Qt::UniqueConnection);
    connect(player, &MoviePlayer::playbackDidFinish, this, &NimboMovieViewController::moviePlayerDidFinish,
            Qt::UniqueConnection);
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Removing before adding means repeated registration still leaves one observer per
    // notification, so each handler runs once per background or foreground event.
    center.removeObserver(this, Application::kDidEnterBackground);
    center.removeObserver(this, Application::kWillEnterForeground);
    center.addObserver(this, Application::kDidEnterBackground,
                       [this](const Notification &) { didEnterBackgroundToPause(); });
    center.addObserver(this, Application::kWillEnterForeground,
                       [this](const Notification &) { willEnterForegroundToPlay(); });
}

void NimboMovieViewController::removeAllNotifications()
{
    // Disconnects every signal from this back-end to this controller; with no back-end there is
    // nothing to disconnect.
    if (m_moviePlayer)
        disconnect(m_moviePlayer.get(), nullptr, this, nullptr);
    NotificationCenter::defaultCenter().removeObserver(this, Application::kDidEnterBackground);
    NotificationCenter::defaultCenter().removeObserver(this, Application::kWillEnterForeground);
}

void NimboMovieViewController::removeAllObjects()
{
    // The timer is invalidated before release so no tick runs against the views cleared below.
    if (m_progressTimer)
        m_progressTimer->invalidate();
    m_progressTimer.reset();
    // With the host cleared, every later message, required or optional, is skipped.
    m_delegate.set(nullptr);
    // The helpers here check these pointers before use, so after this they quietly do nothing.
    m_controlView = nullptr;
    m_bottomBar = nullptr;
    m_portraitBarView = nullptr;
    m_rightBarView = nullptr;
    m_seriesView = nullptr;
    m_commmentView = nullptr;
    m_recommendView = nullptr;
    m_hotLiveView = nullptr;
    m_currentTimeLbl = nullptr;
    m_portraitTimeLbl = nullptr;
    m_langscapeSlider = nullptr;
    m_portraitSlider = nullptr;
}

// ------------------------------------------------------------------ notifications

void NimboMovieViewController::moviePlayerPlaybackStateChanged(MoviePlayer::PlaybackState state,
                                                               MoviePlayer::StopCause cause)
{
    switch (state) {
    case MoviePlayer::PlaybackState::Interrupted:
        // An interrupted playback is prepared and started again without the user.
        m_moviePlayer->prepareToPlay();
        m_moviePlayer->play();
        break;
    case MoviePlayer::PlaybackState::Paused:
        // The host is told only if it implements WriteMoviePlayMessage.
        AppManager::instance().isMoviePlay = true;
        tellDelegate<NimboMovieDelegate::WriteMoviePlayMessage>([](auto *host) { host->writeMoviePlayMessage(); });
        break;
    case MoviePlayer::PlaybackState::Stopped:
        // Re-arms setFirstLoadMessage, so the next load reads the new duration and resume position
        // again.
        isFirstLoad = true;
        if (isLive())
            autoChangeLivePlayUrl(cause);
        setMoviePlaygroundView();
        // A stopped back-end has no position worth showing, so the ticks stop until a ready load
        // state resumes them.
        TimerAddition::pauseTimer(m_progressTimer.get());
        m_moviePlayer->setInitialPlaybackTime(-1);
        setSlidersValue(0);
        setPlayButtonsImage(QStringLiteral("Media_play_normal"));
        if (m_portraitTimeLbl)
            m_portraitTimeLbl->setText(QStringLiteral("00:00:00/00:00:00"));
        if (m_currentTimeLbl)
            m_currentTimeLbl->setText(QStringLiteral("00:00:00"));
        break;
    // These states need no work; they are listed so the switch covers every value.
    case MoviePlayer::PlaybackState::Playing:
    case MoviePlayer::PlaybackState::SeekingForward:
    case MoviePlayer::PlaybackState::SeekingBackward:
        break;
    }
}

void NimboMovieViewController::moviePlayerLoadStateChanged(int loadState)
{
    // A load state with no flags set changes nothing.
    if (loadState == 0)
        return;
    setMoviePlaygroundView();
    // Live streams get no slider range, total time or resume position.
    if (!isLive())
        setFirstLoadMessage();
    const int ready = MoviePlayer::Playable | MoviePlayer::PlaythroughOK;
    // Ready means no bits beyond Playable and PlaythroughOK. For example, Playable alone gives
    // (Playable & ~ready) == 0 and plays, while Playable plus any other flag pauses the ticks.
    if ((loadState & ~ready) == 0) {
        // Ready: play, even after the user paused (the position is kept by the pause).
        setPlayButtonsImage(QStringLiteral("Media_vPlay_normal"));
        m_moviePlayer->play();
        // During a swipe or a skip the timer stays paused; the code that set isTouchControl
        // resumes it.
        if (!isTouchControl)
            TimerAddition::resumeTimer(m_progressTimer.get());
    } else {
        TimerAddition::pauseTimer(m_progressTimer.get());
    }
}

void NimboMovieViewController::moviePlayerDidFinish()
{
    // The back-end is stopped and its address cleared before the host hears of the end.
    m_moviePlayer->stop();
    m_moviePlayer->setContentUrl(QString());
    if (NimboMovieDelegate *host = m_delegate.get())
        host->currentMoviePlayDidFinish();
}

void NimboMovieViewController::didEnterBackgroundToPause()
{
    // Going to the background only releases the lock button.
    unselectLockButton();
}

void NimboMovieViewController::willEnterForegroundToPlay()
{
    // Only a host implementing ReductionMovieState hears of the return.
    tellDelegate<NimboMovieDelegate::ReductionMovieState>([](auto *host) { host->reductionMovieState(); });
}

// ------------------------------------------------------------------ first load and ticks

void NimboMovieViewController::setFirstLoadMessage()
{
    // Runs once per load; the Stopped state sets the flag back.
    if (!isFirstLoad)
        return;
    isFirstLoad = false;
    // Lets timerProgressLoop forget the address once again for this load.
    m_nearEndStored = false;

    const qint64 duration = wholeSeconds(m_moviePlayer->duration());
    // Both sliders span 0 to the whole duration. For example, 5400.7 s gives a maximum of 5400.
    for (Slider *slider : {m_langscapeSlider.data(), m_portraitSlider.data()}) {
        if (!slider)
            continue;
        slider->minimumValue = 0;
        slider->maximumValue = float(duration);
    }
    QWidget *bottom = m_bottomBar;
    if (auto *total = ui::viewWithTag<Label>(bottom, kTotalTimeTag))
        total->setText(timeText(duration));

    // A start second given with the address before it was prepared (a change of definition)
    // wins over the stored position; the back-end reports it as its position until it plays.
    const QString url = m_moviePlayer->contentUrl();
    const qint64 given = wholeSeconds(m_moviePlayer->currentPlaybackTime());
    // Example: playClearChoose sets 754 before preparing, so given is 754 and the stored position
    // is ignored. A fresh address reports 0, so ToolUtil::readUrl supplies the start.
    const qint64 position = given > 0 ? given : ToolUtil::readUrl(url);
    m_moviePlayer->setCurrentPlaybackTime(double(position));
    setSlidersValue(float(position));
    showTimeLabels(position, duration);

    if (!m_progressTimer) {
        // One tick per interval for as long as the timer lives; viewWillDisappear and
        // removeAllObjects end it.
        m_progressTimer = std::make_unique<RepeatingTimer>(1.0, this, [this] { timerProgressLoop(); });
        m_progressTimer->start();
    }
}

void NimboMovieViewController::timerProgressLoop()
{
    // While either slider is being dragged, progressSilderChanged owns the labels, so the tick
    // leaves them alone.
    if ((m_langscapeSlider && m_langscapeSlider->isTracking()) || (m_portraitSlider && m_portraitSlider->isTracking()))
        return;
    const qint64 position = wholeSeconds(m_moviePlayer->currentPlaybackTime());
    showTimeLabels(position, wholeSeconds(m_moviePlayer->duration()));
    for (Slider *slider : {m_langscapeSlider.data(), m_portraitSlider.data()}) {
        // The difference is truncated. With the slider at 100 and the position at 105 the slider
        // follows; with the slider at 300 after a swipe it stays until the user lets go.
        if (slider && qAbs(qint64(float(position) - slider->value())) < kSliderFollowSeconds)
            slider->setValue(float(position));
    }
    // Near the end the address is forgotten, once per load; an unknown (0) or very short
    // duration says nothing about where the end is, so it never erases a stored position.
    if (!m_langscapeSlider || m_nearEndStored)
        return;
    // The duration is the whole-second maximum set on the slider by setFirstLoadMessage.
    const qint64 duration = qint64(m_langscapeSlider->maximumValue);
    const QString url = m_moviePlayer->contentUrl();
    // Example: with a duration of 1800, positions of 1798 and later write 0. A duration of 3 or
    // less never qualifies.
    if (duration > kNearEndSeconds && position > duration - kNearEndSeconds && !url.isEmpty()) {
        // A stored 0 makes the next first load of this address start from the beginning.
        ToolUtil::writeUrl(url, 0);
        m_nearEndStored = true;
    }
}

// ------------------------------------------------------------------ actions

void NimboMovieViewController::playOrPause(Button *)
{
    // Any state other than Playing counts as paused, so stopped or seeking also plays.
    if (m_moviePlayer->playbackState() == MoviePlayer::PlaybackState::Playing) {
        m_moviePlayer->pause();
        setPlayButtonsImage(QStringLiteral("Media_play_normal"));
        TimerAddition::pauseTimer(m_progressTimer.get());
    } else {
        m_moviePlayer->play();
        setPlayButtonsImage(QStringLiteral("Media_vPlay_normal"));
        TimerAddition::resumeTimer(m_progressTimer.get());
    }
}

void NimboMovieViewController::playPrevious(Button *)
{
    // Set for the length of the seek, so a load-state change handled meanwhile leaves the timer
    // paused.
    isTouchControl = true;
    TimerAddition::pauseTimer(m_progressTimer.get());
    // Example: at 90 s the result of -30 becomes 0; at 500 s it becomes 380.
    const qint64 position = qMax<qint64>(0, wholeSeconds(m_moviePlayer->currentPlaybackTime()) - kSkipSeconds);
    m_moviePlayer->setCurrentPlaybackTime(double(position));
    setSlidersValue(float(position));
    TimerAddition::resumeTimer(m_progressTimer.get());
    isTouchControl = false;
}

void NimboMovieViewController::playNext(Button *)
{
    isTouchControl = true;
    TimerAddition::pauseTimer(m_progressTimer.get());
    const double ahead = double(wholeSeconds(m_moviePlayer->currentPlaybackTime()) + kSkipSeconds);
    // Capped at the duration. For example, a duration of 1000.5 at 950 s gives min(1070, 1000.5),
    // which is 1000.
    const qint64 position = wholeSeconds(qMin(ahead, m_moviePlayer->duration()));
    m_moviePlayer->setCurrentPlaybackTime(double(position));
    setSlidersValue(float(position));
    TimerAddition::resumeTimer(m_progressTimer.get());
    isTouchControl = false;
}

void NimboMovieViewController::progressSilderChanged(Slider *slider)
{
    if (!slider)
        return;
    // While the slider is dragged the labels follow it, but the back-end is not moved until the
    // drag is done.
    showTimeLabels(wholeSeconds(slider->value()), wholeSeconds(m_moviePlayer->duration()));
}

void NimboMovieViewController::progressSilderChangedDone(Slider *slider)
{
    if (!slider)
        return;
    const qint64 position = wholeSeconds(slider->value());
    m_moviePlayer->setCurrentPlaybackTime(double(position));
    // Both sliders are set to the same whole second, so the portrait and full-screen bars agree.
    setSlidersValue(float(position));
    showTimeLabels(position, wholeSeconds(m_moviePlayer->duration()));
}

void NimboMovieViewController::middleBtnClick(Button *sender)
{
    switch (ui::tag(sender)) {
    case kSetBtnTag:
        // The right bar is hidden before the settings panel opens or closes.
        hideVisibleRightBarView();
        createMovieSetView();
        break;
    case kVoiceBtnTag:
        createVolumeSlider();
        break;
    case kRetreatBtnTag:
        playPrevious(sender);
        break;
    case kMiddlePlayBtnTag:
        playOrPause(sender);
        break;
    case kForwardBtnTag:
        playNext(sender);
        break;
    default:
        break;
    }
}

void NimboMovieViewController::liveBottomBtnClick(Button *sender)
{
    // Tags are offsets from kLiveBottomBtnTag: 0 is settings, 3 is volume, and 1 and 2 reach the
    // host only through its optional EPG interfaces.
    switch (ui::tag(sender) - kLiveBottomBtnTag) {
    case 0:
        createMovieSetView();
        break;
    case 1:
        tellDelegate<NimboMovieDelegate::MovieForwardEpgToPlay>([](auto *host) { host->movieForwardEpgToPlay(); });
        break;
    case 2:
        tellDelegate<NimboMovieDelegate::MovieNextEpgToPlay>([](auto *host) { host->movieNextEpgToPlay(); });
        break;
    case 3:
        createVolumeSlider();
        break;
    default:
        break;
    }
}

void NimboMovieViewController::viewBack(Button *)
{
    AppManager &state = AppManager::instance();
    state.isScreenPortrait = false;
    if (isLocal()) {
        // Back to portrait before leaving: the flag down lets the window turn, then holds it.
        Application &app = Application::shared();
        app.setStatusBarOrientation(Orientation::Portrait);
        // Passing through LandscapeRight makes the following Portrait a change from the current
        // value, whatever that was.
        app.setDeviceOrientation(Orientation::LandscapeRight);
        app.setDeviceOrientation(Orientation::Portrait);
        state.isScreenPortrait = true;
        // Local playback leaves by popping itself, animated; the host is not asked to rotate.
        if (NavigationController *nav = navigationController())
            nav->popViewController(true);
        return;
    }
    // Embedded playback releases the lock so the host can rotate back to portrait.
    unselectLockButton();
    if (NimboMovieDelegate *host = m_delegate.get())
        host->changeViewOrientationToPortrait();
}

void NimboMovieViewController::protraitChange(Button *)
{
    AppManager::instance().isScreenPortrait = false;
    unselectLockButton();
    if (NimboMovieDelegate *host = m_delegate.get())
        host->changeViewOrientationToPortrait();
}

void NimboMovieViewController::lanscapeChange(Button *)
{
    // Full screen is entirely the host's work; the player changes no state of its own.
    if (NimboMovieDelegate *host = m_delegate.get())
        host->changeViewOrientationToLangscape();
}

// ------------------------------------------------------------------ helpers

void NimboMovieViewController::setPlayButtonsImage(const QString &name)
{
    const QPixmap picture = Images::named(name);
    // Both play buttons get the same picture, so the portrait and full-screen bars agree.
    for (int tag : {kPortraitPlayBtnTag, kMiddlePlayBtnTag}) {
        if (auto *button = ui::viewWithTag<Button>(m_controlView, tag))
            button->setImage(picture, Button::Normal);
    }
}

void NimboMovieViewController::showTimeLabels(qint64 position, qint64 duration)
{
    if (m_currentTimeLbl)
        m_currentTimeLbl->setText(timeText(position));
    if (m_portraitTimeLbl)
        m_portraitTimeLbl->setText(QStringLiteral("%1/%2").arg(timeText(position), timeText(duration)));
}

void NimboMovieViewController::setSlidersValue(float value)
{
    for (Slider *slider : {m_langscapeSlider.data(), m_portraitSlider.data()}) {
        if (slider)
            slider->setValue(value);
    }
}

void NimboMovieViewController::unselectLockButton()
{
    // The lock button is found by tag; without it nothing happens.
    if (auto *lock = ui::viewWithTag<Button>(m_controlView, kLockBtnTag))
        lock->setSelected(false);
}
