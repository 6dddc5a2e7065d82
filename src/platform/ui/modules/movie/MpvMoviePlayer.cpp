#include "MpvMoviePlayer.h"

#include "MpvCore.h"
#include "ProcessEnd.h"

#include <QLoggingCategory>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QPalette>
#include <QWidget>

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <malloc.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace {

QString &audioOutputSetting()
{
    static Immortal<QString> output(QStringLiteral("auto"));
    return *output;
}

const char *const kPreloadedHook = "on_preloaded";

enum Observed : uint64_t { ObserveDuration = 1, ObservePausedForCache };

// Each load starts threads of the core's own, and a new thread takes whichever allocator heap is
// free. What a thread frees stays at the top of its heap, and only the main heap's top goes back
// with malloc_trim: players made and released would leave megabytes resident, spread over heaps.
// So the process keeps one heap, set before any thread starts; the trim after each player reaches
// all of it. (Mapping large buffers directly instead costs each load megabytes of fresh pages:
// the demuxer's probe buffer alone is 10 MB, zeroed on every open.)
[[maybe_unused]] const bool oneHeap = mallopt(M_ARENA_MAX, 1) == 1;

QByteArray secondsText(double seconds)
{
    return QByteArray::number(seconds, 'f', 3);
}

} // namespace

// The picture through mpv's OpenGL render API. Rendering happens in paintGL on the GUI
// thread; mpv's update callback only posts a repaint. The render context lives with the GL
// context: it is freed, that context current, when the widget goes, when its context is
// replaced (a move to another window) and before the player destroys the core.
class MpvVideoWidget : public QOpenGLWidget
{
public:
    MpvVideoWidget(mpv_handle *mpv, std::function<void()> outputChanged)
        : m_mpv(mpv)
        , m_outputChanged(std::move(outputChanged))
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    ~MpvVideoWidget() override { releaseRenderer(); }

    void releaseRenderer()
    {
        if (!m_render)
            return;
        // Video leaves the render context before it goes, so playback carries on without it.
        if (m_mpv) {
            mpv_set_property_string(m_mpv, "vo", "null");
            if (m_outputChanged)
                m_outputChanged();
        }
        makeCurrent();
        mpv_render_context_free(m_render);
        m_render = nullptr;
        doneCurrent();
    }

    // The player is going: the renderer is freed now, and nothing reaches the core after it.
    void detach()
    {
        m_outputChanged = nullptr;
        releaseRenderer();
        m_mpv = nullptr;
    }

protected:
    void initializeGL() override
    {
        connect(
            context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] { releaseRenderer(); }, Qt::DirectConnection);
        if (!m_mpv || m_render)
            return;
        mpv_opengl_init_params gl{&MpvVideoWidget::procAddress, nullptr};
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        if (mpv_render_context_create(&m_render, m_mpv, params) < 0) {
            qCWarning(lcMovie) << "no OpenGL renderer; the picture stays black";
            m_render = nullptr;
            return;
        }
        mpv_render_context_set_update_callback(m_render, &MpvVideoWidget::frameReady, this);
        mpv_set_property_string(m_mpv, "vo", "libmpv");
        if (m_outputChanged)
            m_outputChanged();
    }

    void paintGL() override
    {
        if (!m_render) {
            QOpenGLContext::currentContext()->functions()->glClearColor(0, 0, 0, 1);
            QOpenGLContext::currentContext()->functions()->glClear(GL_COLOR_BUFFER_BIT);
            return;
        }
        const qreal ratio = devicePixelRatioF();
        mpv_opengl_fbo fbo{int(defaultFramebufferObject()), int(width() * ratio), int(height() * ratio), 0};
        int flip = 1;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
            {MPV_RENDER_PARAM_FLIP_Y, &flip},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context_render(m_render, params);
    }

private:
    static void *procAddress(void *, const char *name)
    {
        QOpenGLContext *context = QOpenGLContext::currentContext();
        return context ? reinterpret_cast<void *>(context->getProcAddress(name)) : nullptr;
    }

    // Any thread; the render context is freed before this widget, so `self` is alive here.
    static void frameReady(void *self)
    {
        auto *widget = static_cast<MpvVideoWidget *>(self);
        QMetaObject::invokeMethod(
            widget, [widget] { widget->update(); }, Qt::QueuedConnection);
    }

    mpv_handle *m_mpv;
    std::function<void()> m_outputChanged;
    mpv_render_context *m_render = nullptr;
};

MpvMoviePlayer::MpvMoviePlayer(QObject *parent)
    : MoviePlayer(parent)
{
    // The core knows no driver named "auto": an empty list is its own probe of the drivers.
    const QString &output = audioOutputSetting();
    const QByteArray audio = output == QLatin1String("auto") ? QByteArray("") : output.toUtf8();
    const QByteArray volume = secondsText(applicationVolume() * 100);
    m_mpv = MpvCore::create({
        {"idle", "yes"},
        {"keep-open", "no"},
        {"vo", "null"}, // until a picture surface takes the video
        {"ao", audio.constData()},
        // Without a sound device a song still plays (silently) instead of failing at once.
        {"audio-fallback-to-null", "yes"},
        {"volume", volume.constData()},
        {"panscan", "0"},
    });
    if (!m_mpv) {
        qCCritical(lcMovie) << "nothing will play";
        return;
    }
    mpv_request_log_messages(m_mpv, "warn");
    mpv_observe_property(m_mpv, ObserveDuration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(m_mpv, ObservePausedForCache, "paused-for-cache", MPV_FORMAT_FLAG);
    // The load waits here until the host has heard that the address is playable, so its first
    // seek is taken as the start second and the first picture is already the right one.
    mpv_hook_add(m_mpv, 0, kPreloadedHook, 0);
    mpv_set_wakeup_callback(m_mpv, &MpvMoviePlayer::wakeup, this);
}

MpvMoviePlayer::~MpvMoviePlayer()
{
    if (m_mpv) {
        // Waits for a callback in progress; none starts after it, so nothing is posted to us.
        mpv_set_wakeup_callback(m_mpv, nullptr, nullptr);
    }
    if (auto *video = dynamic_cast<MpvVideoWidget *>(m_view.data()))
        video->detach();
    delete m_view.data();
    if (m_mpv)
        mpv_terminate_destroy(m_mpv);
    // What the core's threads freed stays in the heap for the next load of the same player (as
    // the probe buffer): once the player goes, it goes back.
    malloc_trim(0);
}

void MpvMoviePlayer::setAudioOutput(const QString &output)
{
    audioOutputSetting() = output;
}

bool MpvMoviePlayer::openGLAvailable()
{
    static const bool available = [] {
        QOpenGLContext context;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        const bool ok = context.create() && surface.isValid() && context.makeCurrent(&surface);
        if (ok)
            context.doneCurrent();
        return ok;
    }();
    return available;
}

QWidget *MpvMoviePlayer::view()
{
    if (m_view)
        return m_view;
    if (m_mpv && openGLAvailable()) {
        m_view = new MpvVideoWidget(m_mpv, [this] { resyncVideoOutput(); });
    } else {
        m_view = new QWidget;
        QPalette palette = m_view->palette();
        palette.setColor(QPalette::Window, Qt::black);
        m_view->setPalette(palette);
        m_view->setAutoFillBackground(true);
    }
    return m_view;
}

QString MpvMoviePlayer::mpvProperty(const char *name) const
{
    if (!m_mpv)
        return {};
    char *text = mpv_get_property_string(m_mpv, name);
    const QString value = text ? QString::fromUtf8(text) : QString();
    mpv_free(text);
    return value;
}

double MpvMoviePlayer::readDouble(const char *name) const
{
    double value = 0;
    if (!m_mpv || mpv_get_property(m_mpv, name, MPV_FORMAT_DOUBLE, &value) < 0 || !std::isfinite(value))
        return 0;
    return value;
}

void MpvMoviePlayer::command(std::initializer_list<const char *> args, bool async)
{
    if (!m_mpv)
        return;
    std::vector<const char *> argv(args);
    argv.push_back(nullptr);
    const int result = async ? mpv_command_async(m_mpv, 0, argv.data()) : mpv_command(m_mpv, argv.data());
    if (result < 0)
        qCWarning(lcMovie) << "mpv command" << argv.front() << "failed:" << mpv_error_string(result);
}

// --- what the app asks ----------------------------------------------------------------------

void MpvMoviePlayer::setContentUrl(const QString &url)
{
    stop();
    m_url = url;
}

void MpvMoviePlayer::prepareToPlay()
{
    load(false);
}

void MpvMoviePlayer::load(bool andPlay)
{
    if (m_url.isEmpty() || m_phase != Phase::Idle || !m_mpv)
        return;
    std::optional<double> start = m_startSecond;
    if (!start && m_initialTime > 0)
        start = m_initialTime;
    m_startSecond.reset();
    m_pendingSeek = start;
    m_startOverride.reset();
    m_seekAfterLoad.reset();
    m_quietRestart = false;
    m_duration = 0;

    // A prepared address plays nothing by itself: it is held until play().
    mpv_set_property_string(m_mpv, "pause", andPlay ? "no" : "yes");
    const QByteArray url = m_url.toUtf8();
    // 0.35's order: loadfile <url> <flags> <per-file options>.
    const QByteArray options = start ? "start=" + secondsText(*start) : QByteArray();
    std::vector<const char *> argv{"loadfile", url.constData(), "replace"};
    if (!options.isEmpty())
        argv.push_back(options.constData());
    argv.push_back(nullptr);
    const int result = mpv_command(m_mpv, argv.data());
    if (result < 0) {
        qCWarning(lcMovie) << "mpv did not take the address:" << mpv_error_string(result);
        post([this] { emit playbackDidFinish(FinishReason::PlaybackError); });
        return;
    }
    // "replace" leaves the new address alone in the playlist: its id tells its events apart
    // from those of the address before it.
    int64_t id = 0;
    mpv_get_property(m_mpv, "playlist/0/id", MPV_FORMAT_INT64, &id);
    m_entry = id;
    m_phase = Phase::Opening;
}

void MpvMoviePlayer::play()
{
    if (m_url.isEmpty() || !m_mpv)
        return;
    if (m_phase == Phase::Idle)
        load(true);
    else
        mpv_set_property_string(m_mpv, "pause", "no");
    if (m_phase == Phase::Idle)
        return;
    setState(PlaybackState::Playing);
}

void MpvMoviePlayer::pause()
{
    if (m_phase == Phase::Idle)
        return;
    mpv_set_property_string(m_mpv, "pause", "yes");
    setState(PlaybackState::Paused);
}

void MpvMoviePlayer::stop()
{
    m_startSecond.reset();
    if (m_phase == Phase::Idle)
        return;
    endLoad();
    command({"stop"}, false);
    setState(PlaybackState::Stopped, StopCause::Requested);
    setLoadState(0);
}

double MpvMoviePlayer::currentPlaybackTime() const
{
    if (m_phase == Phase::Idle)
        return m_startSecond.value_or(0);
    if (m_pendingSeek)
        return *m_pendingSeek;
    return readDouble("time-pos");
}

void MpvMoviePlayer::setCurrentPlaybackTime(double seconds)
{
    if (!std::isfinite(seconds))
        return;
    seconds = std::max(0.0, seconds);
    switch (m_phase) {
    case Phase::Idle:
        m_startSecond = seconds;
        return;
    case Phase::Opening:
        m_startOverride = seconds;
        break;
    case Phase::Held:
        mpv_set_property_string(m_mpv, "file-local-options/start", secondsText(seconds).constData());
        break;
    case Phase::Starting:
        m_seekAfterLoad = seconds;
        break;
    case Phase::Loaded:
        seekTo(seconds);
        break;
    }
    m_pendingSeek = seconds;
}

void MpvMoviePlayer::seekTo(double seconds)
{
    m_quietRestart = false;
    const QByteArray target = secondsText(seconds);
    command({"seek", target.constData(), "absolute"}, true);
}

// A new video output mid-play restarts video with a refresh seek of the demuxer, and that
// seek at times never hands the decoder a packet: the clock waits on video and stops. A
// player seek to where we are flushes and restarts every stream instead.
void MpvMoviePlayer::resyncVideoOutput()
{
    if (m_phase != Phase::Loaded)
        return;
    command({"seek", "0", "relative+exact"}, true);
    m_quietRestart = true;
}

void MpvMoviePlayer::setScalingMode(ScalingMode mode)
{
    m_scaling = mode;
    if (m_mpv)
        mpv_set_property_string(m_mpv, "panscan", mode == ScalingMode::AspectFill ? "1" : "0");
}

void MpvMoviePlayer::applicationVolumeChanged()
{
    if (m_mpv)
        mpv_set_property_string(m_mpv, "volume", secondsText(applicationVolume() * 100).constData());
}

// --- what the core reports ------------------------------------------------------------------

void MpvMoviePlayer::wakeup(void *self)
{
    auto *player = static_cast<MpvMoviePlayer *>(self);
    if (!player->m_drainPosted.exchange(true))
        QMetaObject::invokeMethod(
            player, [player] { player->drainEvents(); }, Qt::QueuedConnection);
}

void MpvMoviePlayer::drainEvents()
{
    m_drainPosted = false;
    while (m_mpv) {
        const mpv_event *event = mpv_wait_event(m_mpv, 0);
        if (event->event_id == MPV_EVENT_NONE)
            break;
        handleEvent(*event);
        // Reported as soon as decided; a host may release the player from a handler.
        if (!deliver())
            return;
        // The load waited for the host to hear it was playable (and perhaps seek): it goes on.
        if (m_heldHook && m_phase == Phase::Held)
            continueHeldLoad(m_heldHook);
    }
}

void MpvMoviePlayer::handleEvent(const mpv_event &event)
{
    const bool current = m_phase != Phase::Idle && m_coreEntry == m_entry;
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        m_coreEntry = static_cast<const mpv_event_start_file *>(event.data)->playlist_entry_id;
        break;
    case MPV_EVENT_HOOK: {
        const auto *hook = static_cast<const mpv_event_hook *>(event.data);
        if (!current || m_phase != Phase::Opening || qstrcmp(hook->name, kPreloadedHook) != 0) {
            mpv_hook_continue(m_mpv, hook->id);
            break;
        }
        m_phase = Phase::Held;
        m_heldHook = hook->id;
        m_duration = readDouble("duration");
        if (m_startOverride) {
            setCurrentPlaybackTime(*m_startOverride);
            m_startOverride.reset();
        }
        setLoadState(Playable | PlaythroughOK);
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        if (!current)
            break;
        if (m_phase == Phase::Held)
            continueHeldLoad(m_heldHook);
        m_phase = Phase::Loaded;
        if (m_seekAfterLoad) {
            seekTo(*m_seekAfterLoad);
            m_seekAfterLoad.reset();
        }
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (!current || m_phase != Phase::Loaded || std::exchange(m_quietRestart, false))
            break;
        m_pendingSeek.reset();
        post([this] { emit playbackDidRestart(); });
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event.data);
        if (m_phase == Phase::Idle || end->playlist_entry_id != m_entry)
            break;
        if (end->reason == MPV_END_FILE_REASON_EOF)
            streamEnded(false);
        else if (end->reason == MPV_END_FILE_REASON_ERROR) {
            qCInfo(lcMovie) << "the stream failed:" << mpv_error_string(end->error);
            streamEnded(true);
        }
        break;
    }
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *property = static_cast<const mpv_event_property *>(event.data);
        if (!current)
            break;
        // A stream whose length is unknown when it opens has no end: the core's later guesses
        // from what it has buffered are not a duration.
        if (event.reply_userdata == ObserveDuration && m_phase != Phase::Opening && m_duration > 0) {
            const bool known = property->format == MPV_FORMAT_DOUBLE;
            const double value = known ? *static_cast<const double *>(property->data) : 0;
            if (std::isfinite(value) && value > 0)
                m_duration = value;
        } else if (event.reply_userdata == ObservePausedForCache && m_phase == Phase::Loaded &&
                   property->format == MPV_FORMAT_FLAG) {
            const bool stalled = *static_cast<const int *>(property->data) != 0;
            setLoadState(stalled ? Stalled : Playable | PlaythroughOK);
        }
        break;
    }
    case MPV_EVENT_LOG_MESSAGE: {
        const auto *message = static_cast<const mpv_event_log_message *>(event.data);
        qCDebug(lcMovie).noquote() << message->prefix << QString::fromUtf8(message->text).trimmed();
        break;
    }
    default:
        break;
    }
}

void MpvMoviePlayer::streamEnded(bool error)
{
    endLoad();
    post([this, error] { emit playbackDidFinish(error ? FinishReason::PlaybackError : FinishReason::PlaybackEnded); });
    setState(PlaybackState::Stopped, StopCause::Stream);
    setLoadState(0);
}

void MpvMoviePlayer::endLoad()
{
    if (m_heldHook)
        continueHeldLoad(m_heldHook);
    m_phase = Phase::Idle;
    m_entry = 0;
    m_pendingSeek.reset();
    m_startOverride.reset();
    m_seekAfterLoad.reset();
    m_quietRestart = false;
    m_duration = 0;
}

void MpvMoviePlayer::continueHeldLoad(quint64 hookId)
{
    if (!m_heldHook || m_heldHook != hookId)
        return;
    m_heldHook = 0;
    mpv_hook_continue(m_mpv, hookId);
    if (m_phase == Phase::Held)
        m_phase = Phase::Starting;
}

void MpvMoviePlayer::setState(PlaybackState state, StopCause cause)
{
    if (state == m_state)
        return;
    m_state = state;
    const StopCause reported = state == PlaybackState::Stopped ? cause : StopCause::None;
    post([this, state, reported] { emit playbackStateDidChange(state, reported); });
}

void MpvMoviePlayer::setLoadState(int loadState)
{
    if (loadState == m_loadState)
        return;
    m_loadState = loadState;
    post([this, loadState] { emit loadStateDidChange(loadState); });
}

// Notifications wait in one queue, in the order the changes happened. Those the core caused go
// out at once from the drain of its events; those an app call caused, on a later turn (a posted
// call, which dies with this object), never from inside that call.
void MpvMoviePlayer::post(std::function<void()> fn)
{
    m_outbox.push_back(std::move(fn));
    if (!m_deliveryPosted) {
        m_deliveryPosted = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_deliveryPosted = false;
                deliver();
            },
            Qt::QueuedConnection);
    }
}

bool MpvMoviePlayer::deliver()
{
    const QPointer<MpvMoviePlayer> alive(this);
    while (!m_outbox.empty()) {
        const std::function<void()> notify = std::move(m_outbox.front());
        m_outbox.pop_front();
        notify();
        if (!alive)
            return false;
    }
    return true;
}
