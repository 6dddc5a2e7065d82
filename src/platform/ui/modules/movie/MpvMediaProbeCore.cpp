/*
 * Opens a media file on a libmpv core of its own, paused and with audio and subtitles off, to read
 * its length and, on request, one still picture. probeWithMpv builds the core, adds a software
 * render context when a frame is wanted, sends loadfile, then polls events until the file is
 * loaded (and a frame is ready, if wanted) or the time runs out. The Core guard tears both handles
 * down on every return path. renderFrame then draws that frame into an aligned buffer and copies
 * it into a QImage.
 */
#include "MpvMediaProbeCore.h"

#include "MpvCore.h"

#include <QElapsedTimer>

#include <mpv/client.h>
#include <mpv/render.h>

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// Frees the render context before the core, as libmpv requires.
struct Core
{
    mpv_handle *mpv = nullptr;
    mpv_render_context *render = nullptr;
    ~Core()
    {
        if (render)
            mpv_render_context_free(render);
        if (mpv)
            mpv_terminate_destroy(mpv);
    }
};

// Any failure or a non-finite value reads as 0, so an unknown or infinite duration comes back as
// 0.
double readDouble(mpv_handle *mpv, const char *name)
{
    double value = 0;
    if (mpv_get_property(mpv, name, MPV_FORMAT_DOUBLE, &value) < 0 || !std::isfinite(value))
        return 0;
    return value;
}

qint64 readInt(mpv_handle *mpv, const char *name)
{
    int64_t value = 0;
    if (mpv_get_property(mpv, name, MPV_FORMAT_INT64, &value) < 0)
        return 0;
    return value;
}

// The picture the software renderer draws, at the video's display size fitted into maxFrame.
QImage renderFrame(mpv_render_context *render, QSize size, const QSize &maxFrame)
{
    if (size.isEmpty())
        return {};
    // Only shrinks and keeps the aspect ratio: 1920x1080 into 640x640 becomes 640x360, while
    // 320x240 stays as it is.
    if (size.width() > maxFrame.width() || size.height() > maxFrame.height())
        size = size.scaled(maxFrame, Qt::KeepAspectRatio);
    // The renderer wants its lines and buffer on 64-byte boundaries for its fast path.
    const size_t stride = (size_t(size.width()) * 4 + 63) / 64 * 64;
    // Example: 100 pixels wide is 400 bytes, rounded up to 448, so the row length and the total
    // size are both multiples of 64, which aligned_alloc requires.
    const size_t bytes = stride * size_t(size.height());
    std::unique_ptr<void, decltype(&std::free)> pixels(std::aligned_alloc(64, bytes), &std::free);
    if (!pixels)
        return {};
    int dimensions[2] = {size.width(), size.height()};
    char format[] = "rgb0";
    size_t strideParam = stride;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, dimensions},     {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &strideParam}, {MPV_RENDER_PARAM_SW_POINTER, pixels.get()},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    if (mpv_render_context_render(render, params) < 0)
        return {};
    // The view only borrows the buffer, and its stride may exceed width × 4, so the padding bytes
    // at the end of each row are skipped.
    const QImage view(static_cast<const uchar *>(pixels.get()), size.width(), size.height(), qsizetype(stride),
                      QImage::Format_RGBX8888);
    return view.convertToFormat(QImage::Format_RGB32); // a deep copy: the buffer goes next
}

} // namespace

MpvMediaProbe probeWithMpv(const QString &path, bool wantFrame, const QSize &maxFrame, int timeoutMs)
{
    MpvMediaProbe result;
    Core core;
    core.mpv = MpvCore::create({
        {"vo", wantFrame ? "libmpv" : "null"},
        {"ao", "null"},
        {"aid", "no"},
        {"sid", "no"},
        {"pause", "yes"},
        {"idle", "yes"},
        {"keep-open", "yes"},
        {"osd-level", "0"},
        {"hwdec", "no"},
    });
    if (!core.mpv) {
        result.error = QStringLiteral("the video back end could not start");
        return result;
    }
    if (wantFrame) {
        char api[] = MPV_RENDER_API_TYPE_SW;
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, api}, {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&core.render, core.mpv, params) < 0) {
            core.render = nullptr;
            // With no frame to wait for, the loop below ends as soon as the file is loaded.
            wantFrame = false; // the length still comes
        }
    }
    const QByteArray file = path.toUtf8();
    const char *load[] = {"loadfile", file.constData(), nullptr};
    if (mpv_command(core.mpv, load) < 0) {
        result.error = QStringLiteral("the video back end did not take the file");
        return result;
    }

    QElapsedTimer clock;
    clock.start();
    bool loaded = false, restarted = false, framed = false;
    while (clock.elapsed() < timeoutMs) {
        // Each wait is capped at 50 ms so the frame check below still runs when no events come.
        // Example: with a 2000 ms timeout and 1980 ms gone, it waits 0.02 s.
        const double wait = qMax(0.0, (timeoutMs - clock.elapsed()) / 1000.0);
        const mpv_event *event = mpv_wait_event(core.mpv, qMin(wait, 0.05));
        if (event->event_id == MPV_EVENT_FILE_LOADED) {
            loaded = true;
        } else if (event->event_id == MPV_EVENT_PLAYBACK_RESTART) {
            restarted = true;
        } else if (event->event_id == MPV_EVENT_END_FILE) {
            const auto *end = static_cast<const mpv_event_end_file *>(event->data);
            if (end->reason == MPV_END_FILE_REASON_ERROR) {
                result.error = QString::fromUtf8(mpv_error_string(end->error));
                return result;
            }
        }
        // A frame is asked for only after a playback restart, and once seen it stays seen.
        if (core.render && restarted && !framed)
            framed = mpv_render_context_update(core.render) & MPV_RENDER_UPDATE_FRAME;
        if (loaded && (!wantFrame || framed))
            break;
    }
    // A timeout after loading is not an error: the duration is still returned, without a frame.
    if (!loaded) {
        result.error = QStringLiteral("the video did not open in time");
        return result;
    }
    result.duration = readDouble(core.mpv, "duration");
    if (framed) {
        // An unknown display size reads as 0×0, which renderFrame turns into a null image.
        const QSize display(int(readInt(core.mpv, "dwidth")), int(readInt(core.mpv, "dheight")));
        result.frame = renderFrame(core.render, display, maxFrame);
    }
    return result;
}
