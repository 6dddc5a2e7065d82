/*
 * Plays a list of songs through one MoviePlayer owned by the screen. viewDidLoad builds the
 * background, top bar, control strip and square cover, shows the song at m_currentIndex, starts a
 * repeating timer and subscribes to the player's signals; playback starts at the first
 * viewDidAppear. viewDidLoad reads m_urlArray at m_currentIndex, so both must be set before the
 * view loads. Each tick moves the progress slider and ends a song one second early, and the
 * player's finish signal also ends songs; m_lateFinishPossible keeps one end from being applied
 * twice. The play order decides whether a finished song closes the screen, moves on with
 * wraparound or replays; backView is the single exit, run only once.
 */
#include "NimboMusicViewController.h"

#include "Controls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "LocalLog.h"
#include "RouteButtonView.h"
#include "Scheduler.h"
#include "Window.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The top bar's height and the status bar's strip in it.
constexpr qreal kBarHeight = 64;
constexpr qreal kStatusInset = 20;
constexpr qreal kToolHeight = 110;

QPixmap picture(const char *name)
{
    return Images::named(QString::fromLatin1(name));
}

// The label is added to parent, with a transparent background and the given system font size,
// colour and alignment.
Label *makeLabel(const QRectF &frame, qreal points, const QColor &colour, Qt::Alignment alignment, QWidget *parent)
{
    auto *label = new Label(frame, parent);
    label->setFont(ui::systemFont(points));
    label->setTextColor(colour);
    label->setTextAlignment(alignment);
    ui::setBackgroundColor(label, Qt::transparent);
    return label;
}

Button *makeButton(const QRectF &frame, QWidget *parent)
{
    auto *button = new Button(frame, parent);
    ui::setBackgroundColor(button, Qt::transparent);
    return button;
}

// The progress slider and the volume slider share these three pictures.
void setTrackPictures(Slider *slider)
{
    slider->setMinimumTrackImage(picture("Music_progress_greenLine"));
    slider->setMaximumTrackImage(picture("Music_progress_line"));
    slider->setThumbImage(picture("Music_progress_dot"));
}

} // namespace

NimboMusicViewController::NimboMusicViewController(const QString &contentUrl, QObject *parent)
    : ViewController(parent)
    , m_contentUrl(contentUrl)
    , m_player(MoviePlayer::create())
{
    // The URL is only loaded here. Playback waits for viewDidAppear.
    m_player->setControlStyle(MoviePlayer::ControlStyle::None);
    m_player->setContentUrl(contentUrl);
}

NimboMusicViewController::~NimboMusicViewController() = default;

QString NimboMusicViewController::timeText(qint64 seconds)
{
    // Negative input shows as 00:00. Minutes don't roll over into hours: 3725 gives "62:05".
    const qint64 s = std::max<qint64>(0, seconds);
    return QString::asprintf("%02lld:%02lld", s / 60, s % 60);
}

Label *NimboMusicViewController::totalTimeLabel() const
{
    // This is null until createToolView has run. The timer starts after it, so timerLoop always
    // finds the label.
    return m_toolView ? ui::viewWithTag<Label>(m_toolView, kTotalTimeTag) : nullptr;
}

void NimboMusicViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // There is no audio session to set here: the category call has nothing to do.
    createContentView();
    createNavView();
    createToolView();
    // Order mode matches the "Music_order" picture createNavView gives the order button.
    m_playOrder = Order;
    // The cover view is added to view() after the background, so it sits on top of it. showSong
    // needs the cover and both labels to exist.
    createCoverView();
    showSong(m_urlArray.value(m_currentIndex));
    // The timer is created after the tool view, because timerLoop uses the slider and labels
    // without checks.
    m_loopTimer = std::make_unique<RepeatingTimer>(1.0, this, [this] { timerLoop(); });
    m_loopTimer->start();
    observeFinish(true);
}

void NimboMusicViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    Application::shared().setStatusBarHidden(false);
    // Again after a back swipe that was given up, which took the screen as leaving.
    observeFinish(true);
}

void NimboMusicViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // The song starts by itself once the screen shows, as the system player would start it.
    if (!std::exchange(m_started, true) && !m_closing)
        m_player->play();
}

void NimboMusicViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    observeFinish(false);
}

void NimboMusicViewController::observeFinish(bool on)
{
    // Old connections are dropped first, so repeated calls never stack duplicate handlers. Passing
    // false, or calling while closing, leaves none.
    for (const QMetaObject::Connection &connection : std::as_const(m_finishObservers))
        disconnect(connection);
    m_finishObservers.clear();
    if (!on || m_closing)
        return;
    // Only this screen's own player: a finish of any other player in the app is not our song's.
    MoviePlayer *player = m_player.get();
    m_finishObservers << connect(player, &MoviePlayer::playbackDidFinish, this,
                                 [this](MoviePlayer::FinishReason reason) { moviePlayNext(reason); });
    // These three signals only clear m_lateFinishPossible (playerStateChanged).
    m_finishObservers << connect(player, &MoviePlayer::playbackStateDidChange, this, [this] { playerStateChanged(); });
    m_finishObservers << connect(player, &MoviePlayer::loadStateDidChange, this, [this] { playerStateChanged(); });
    m_finishObservers << connect(player, &MoviePlayer::playbackDidRestart, this, [this] { playerStateChanged(); });
}

// ------------------------------------------------------------------ building

void NimboMusicViewController::createContentView()
{
    const DeviceProfile &screen = DeviceProfile::current();
    auto *content = new ImageView(picture("Music_backGround"));
    ui::setFrame(content, 0, 0, screen.width, screen.height);
    // Touches are enabled on the background image because the bar and control strip are its
    // subviews.
    ui::setUserInteractionEnabled(content, true);
    ui::addSubview(view(), content);
    m_contentView = content;
}

void NimboMusicViewController::createNavView()
{
    const qreal W = DeviceProfile::current().width;
    m_navView = new View(QRectF(0, 0, W, kBarHeight));
    ui::setBackgroundColor(m_navView, ui::rgb(79, 79, 79));
    ui::addSubview(m_contentView, m_navView);

    // Bar buttons sit at y 20, under the status strip, in the 44-high space left of the 64-high
    // bar.
    m_backBtn = makeButton(QRectF(0, kStatusInset, 44, 44), m_navView);
    // A button centres its picture: the equal edge insets are the default here.
    m_backBtn->setImage(picture("NavBtn_Back"));
    connect(m_backBtn, &Button::clicked, this, &NimboMusicViewController::backView);

    const qreal pw = Images::pointSize(picture("NavBtn_Back")).width();
    // The title has a margin equal to the back picture's width on both sides, so it stays centred.
    // If that width were 30 with W = 320, the label would span x 30 to 290.
    m_titleLbl = makeLabel(QRectF(pw, kStatusInset, W - 2 * pw, 44), 18, Qt::white, Qt::AlignHCenter, m_navView);

    m_orderBtn = makeButton(QRectF(W - 50, kStatusInset, 44, 44), m_navView);
    m_orderBtn->setImage(picture("Music_order"));
    connect(m_orderBtn, &Button::clicked, this, &NimboMusicViewController::chooseLoop);
}

void NimboMusicViewController::createToolView()
{
    const qreal W = DeviceProfile::current().width;
    // The strip starts just under the square cover, which runs from y 64 to 64 + W.
    m_toolView = new View(QRectF(0, kBarHeight + W, W, kToolHeight));
    ui::setBackgroundColor(m_toolView, Qt::transparent);
    ui::addSubview(m_contentView, m_toolView);

    m_nameLbl = makeLabel(QRectF(0, 0, W, 36), 17, ui::rgb(154, 154, 154), Qt::AlignHCenter, m_toolView);
    m_currentTimeLabel = makeLabel(QRectF(0, 36, 47, 14), 14, Qt::white, Qt::AlignRight, m_toolView);
    m_currentTimeLabel->setText(timeText(0));
    Label *total = makeLabel(QRectF(W - 47, 36, 47, 14), 14, Qt::white, Qt::AlignLeft, m_toolView);
    ui::setTag(total, kTotalTimeTag);
    total->setText(timeText(0));

    m_progressSlider = new Slider(m_toolView);
    // The slider fills the gap between the two 47-wide time labels, leaving 52 on each side. With
    // W = 320 it is 216 wide. Its maximum is set later by timerLoop, once the duration is known.
    ui::setFrame(m_progressSlider, 52, 36, W - 104, 15);
    setTrackPictures(m_progressSlider);
    m_progressSlider->minimumValue = 0;
    connect(m_progressSlider, &Slider::valueChanged, this, &NimboMusicViewController::progressSliderChanged);
    connect(m_progressSlider, &Slider::touchUpInside, this, &NimboMusicViewController::progressSliderChangedDone);

    m_playBtn = makeButton(QRectF(W / 2 - 23, 75, 35, 35), m_toolView);
    // The pause picture is shown because playback starts on appear. It gets no pressed picture
    // until playOrPause first runs.
    m_playBtn->setBackgroundImage(picture("Music_pause_normal"));
    connect(m_playBtn, &Button::clicked, this, &NimboMusicViewController::playOrPause);

    // With W = 320 the buttons are at x 80 (previous), 137 (play) and 205 (next).
    m_previousBtn = makeButton(QRectF(W / 2 - 80, 75, 35, 35), m_toolView);
    m_previousBtn->setBackgroundImage(picture("Music_previous_normal"));
    m_previousBtn->setBackgroundImage(picture("Music_previous_press"), Button::Highlighted);
    connect(m_previousBtn, &Button::clicked, this, &NimboMusicViewController::playPrevious);

    m_nextBtn = makeButton(QRectF(W / 2 + 45, 75, 35, 35), m_toolView);
    m_nextBtn->setBackgroundImage(picture("Music_next_normal"));
    m_nextBtn->setBackgroundImage(picture("Music_next_press"), Button::Highlighted);
    connect(m_nextBtn, &Button::clicked, this, &NimboMusicViewController::playNext);

    // The box of the outside audio route's button. No such route exists here: the button
    // keeps its place and does nothing.
    m_routeBox = new View(QRectF(250, kToolHeight - 35, 60, 30), m_toolView);
    ui::setBackgroundColor(m_routeBox, Qt::transparent);
    auto *route = new RouteButtonView(m_routeBox);
    route->showsVolumeSlider = false;
    route->sizeToFit();

    m_volumeBtn = makeButton(QRectF(25, 75, 35, 35), m_toolView);
    m_volumeBtn->setImage(picture("Music_voice"));
    connect(m_volumeBtn, &Button::clicked, this, &NimboMusicViewController::voiceClick);
}

void NimboMusicViewController::createCoverView()
{
    const qreal W = DeviceProfile::current().width;
    m_coverArtView = new ImageView;
    // The cover is a W × W square right under the bar, gray until a picture is set.
    ui::setFrame(m_coverArtView, 0, kBarHeight, W, W);
    ui::setBackgroundColor(m_coverArtView, Qt::gray);
    ui::addSubview(view(), m_coverArtView);
}

// Title, cover and artist of the song; the cover arrives later when the song has one.
void NimboMusicViewController::showSong(const MediaItem &item)
{
    m_titleLbl->setText(item.title);
    m_nameLbl->setText(item.artist.isEmpty() ? QStringLiteral("未知艺术家") : item.artist);
    // The default cover goes up first, so a song without artwork never shows the previous song's
    // cover.
    m_coverArtView->setImage(picture("music_default.png"));
    m_coverPath = item.path;
    if (!item.hasArtwork)
        return;
    LocalMediaLibrary::shared().artwork(item, QSize(640, 640), this, [this, path = item.path](const QImage &art) {
        // m_coverPath changes with every showSong, so artwork for an earlier song that arrives
        // late is dropped.
        if (path == m_coverPath && !art.isNull())
            m_coverArtView->setImage(QPixmap::fromImage(art));
    });
}

// ------------------------------------------------------------------ actions

void NimboMusicViewController::backView()
{
    // Once: a finish or a tick that comes after the screen has begun to close must not pop
    // the screen beneath it.
    if (std::exchange(m_closing, true))
        return;
    // The finish observers are dropped, the player is stopped and the timer is invalidated, so
    // nothing can act on this screen after it starts closing. The pop happens only when there is a
    // navigation controller.
    observeFinish(false);
    m_player->stop();
    if (m_loopTimer)
        m_loopTimer->invalidate();
    if (NavigationController *nav = navigationController())
        nav->popViewController(false);
}

void NimboMusicViewController::chooseLoop()
{
    static const struct
    {
        int from, to;
        const char *picture;
    } steps[] = {{Order, Cycle, "Music_cycle"}, {Cycle, Repeat, "Music_random"}, {Repeat, Order, "Music_order"}};
    for (const auto &step : steps) {
        if (m_playOrder == step.from) {
            m_playOrder = step.to;
            m_orderBtn->setImage(picture(step.picture));
            break;
        }
    }
    qCInfo(lcLocal).noquote() << QStringLiteral("order:%1").arg(m_playOrder);
}

void NimboMusicViewController::playOrPause()
{
    // Any state other than Playing (paused, stopped or still loading) is treated as "play". The
    // button then shows the action its next tap will take.
    if (m_player->playbackState() == MoviePlayer::PlaybackState::Playing) {
        m_player->pause();
        m_playBtn->setBackgroundImage(picture("Music_play_normal"));
        m_playBtn->setBackgroundImage(picture("Music_play_press"), Button::Highlighted);
    } else {
        m_player->play();
        m_playBtn->setBackgroundImage(picture("Music_pause_normal"));
        m_playBtn->setBackgroundImage(picture("Music_pause_press"), Button::Highlighted);
    }
}

void NimboMusicViewController::playNext()
{
    // On the last song this closes the screen whatever the play order, rather than wrapping round.
    if (m_currentIndex + 1 >= m_urlArray.size()) {
        backView();
        return;
    }
    m_player->pause();
    // max(0, ...) lifts a negative index: -1 becomes 0.
    m_currentIndex = std::max(0, m_currentIndex + 1);
    resetMediaItem(m_urlArray.at(m_currentIndex));
}

void NimboMusicViewController::playPrevious()
{
    // On the first song, or with an empty list, this closes the screen.
    if (m_currentIndex <= 0 || m_urlArray.isEmpty()) {
        backView();
        return;
    }
    // min() brings an index past the end back to the last song: index 7 in a list of 5 becomes 4.
    m_currentIndex = std::min(m_currentIndex - 1, int(m_urlArray.size()) - 1);
    resetMediaItem(m_urlArray.at(m_currentIndex));
}

void NimboMusicViewController::voiceClick()
{
    // The button toggles: a second tap removes the slider it made.
    if (QWidget *shown = ui::viewWithTag(m_toolView, kVolumeSliderTag)) {
        ui::removeFromSuperview(shown);
        return;
    }
    auto *slider = new Slider;
    ui::setTag(slider, kVolumeSliderTag);
    setTrackPictures(slider);
    // Upright, rising above the volume button: 75 long, centred at (35 / 2 + 25, 37.5).
    slider->setUpright(true);
    ui::setFrame(slider, 0, 0, 15, 75);
    ui::setCenter(slider, QPointF(m_volumeBtn->width() / 2.0 + 25, 37.5));
    slider->minimumValue = 0;
    slider->maximumValue = 1;
    // The slider starts at the app's current volume.
    slider->setValue(float(MoviePlayer::applicationVolume()));
    connect(slider, &Slider::valueChanged, this, [this, slider] { sliderChanged(slider); });
    ui::addSubview(m_toolView, slider);
}

void NimboMusicViewController::sliderChanged(Slider *slider)
{
    MoviePlayer::setApplicationVolume(std::clamp(double(slider->value()), 0.0, 1.0));
}

void NimboMusicViewController::resetMediaItem(const MediaItem &item)
{
    m_player->setContentUrl(item.assetUrl);
    showSong(item);
    // The slider is reset at once. Its maximum stays at the old song's length until the next tick
    // reads the new duration.
    m_progressSlider->setValue(0);
    m_player->play();
}

// ------------------------------------------------------------------ progress

void NimboMusicViewController::progressSliderChanged()
{
    const double value = m_progressSlider->value();
    const double duration = m_player->duration();
    // While dragging, only the label follows the thumb. A value at or past the end shows one
    // second short of it. Example: with a duration of 200.4, a value of 200.4 shows 199 and 150.7
    // shows 150. The player only moves when the thumb is released.
    m_currentTime = duration > 0 && value >= float(duration) ? qint64(duration) - 1 : qint64(value);
    m_currentTimeLabel->setText(timeText(m_currentTime));
}

void NimboMusicViewController::progressSliderChangedDone()
{
    m_currentTime = qint64(m_progressSlider->value());
    // The seek goes to the whole second under the thumb.
    m_player->setCurrentPlaybackTime(double(m_currentTime));
    m_currentTimeLabel->setText(timeText(m_currentTime));
}

void NimboMusicViewController::timerLoop()
{
    // Ticks are skipped while the thumb is held, so the timer doesn't pull it back under the
    // finger.
    if (m_closing || m_progressSlider->isTracking())
        return;
    const double t = m_player->currentPlaybackTime();
    const double d = m_player->duration();
    // Until the player knows the song's length it answers 0, and every position would count
    // as the end: the song would be skipped (or the screen closed) before it began.
    if (d <= 0)
        return;
    // The song ends one second early. Example: with d = 180, the first tick at t ≥ 179 ends it.
    // The flag marks that the player's own finish for this song may still arrive.
    if (t >= d - 1) {
        m_lateFinishPossible = true;
        applyEndOfSong();
        return;
    }
    m_lateFinishPossible = false;
    m_failuresInARow = 0; // this song plays
    totalTimeLabel()->setText(timeText(qint64(d)));
    m_progressSlider->maximumValue = float(d);
    m_currentTime = qint64(t);
    m_currentTimeLabel->setText(timeText(m_currentTime));
    // The thumb follows only while it is within kSliderFollowSeconds of the position. A larger gap
    // leaves the thumb where it is.
    if (qAbs(qint64(float(m_currentTime) - m_progressSlider->value())) < kSliderFollowSeconds)
        m_progressSlider->setValue(float(m_currentTime));
}

void NimboMusicViewController::moviePlayNext(MoviePlayer::FinishReason reason)
{
    qCInfo(lcLocal).noquote() << QStringLiteral("next\r\nplayorder:%1").arg(m_playOrder);
    // The finish of the song the tick has already ended: the next song has begun.
    if (std::exchange(m_lateFinishPossible, false))
        return;
    // Either reason (the end, or a song that could not be played) goes on as the mode says;
    // but once every song of the list has failed in a row, going round again would only fail
    // again, for ever: the player closes instead.
    m_failuresInARow = reason == MoviePlayer::FinishReason::PlaybackError ? m_failuresInARow + 1 : 0;
    // Example with 3 songs that all fail: the count reaches 1, 2, then 3, and the screen closes. A
    // normal finish resets it. An empty list still needs one failure.
    if (m_failuresInARow >= std::max<qsizetype>(1, m_urlArray.size())) {
        backView();
        return;
    }
    applyEndOfSong();
}

void NimboMusicViewController::playerStateChanged()
{
    // Any other news of the player comes after the ended song's own finish would have.
    m_lateFinishPossible = false;
}

void NimboMusicViewController::applyEndOfSong()
{
    // In Order mode, the end of any song closes the screen, even when songs follow it in the list.
    if (m_playOrder == Order || m_urlArray.isEmpty()) {
        backView();
        return;
    }
    if (m_playOrder == Cycle)
        m_currentIndex = m_currentIndex + 1 >= m_urlArray.size() ? 0 : std::max(0, m_currentIndex + 1);
    else
        m_currentIndex = std::clamp(m_currentIndex, 0, int(m_urlArray.size()) - 1);
    resetMediaItem(m_urlArray.at(m_currentIndex));
}
