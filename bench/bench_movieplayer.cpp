// The movie player beside the mpv command line, on the same clip from the in-process sample
// service, null video and audio outputs on both sides:
//   first frame: from asking for the address to the first picture (our playbackDidRestart as
//                the GUI thread sees it; mpv's "playback-restart" event read from its JSON IPC
//                socket by the same thread);
//   seek:        from asking for a position (paused) to its picture, the same two signals.
// Both players stay up between samples, as an app keeps its player, and run with the same
// effective options (the command line's on-screen controller, which the library leaves off, is
// turned off). Medians and their ratio are the counters, and are printed again at the end.
//
// Then memory: the whole video screen, opened on a sample live channel, pushed until its first
// picture and popped, 50 times after one warm-up; VmRSS should stay within 5 %.

#include "AppSettings.h"
#include "MovieModuleAccess.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kSamples = 25;
constexpr int kWaitMs = 10000;
const double kSeekTargets[] = {4.0, 1.0, 3.0, 5.0, 2.0};

// Runs the event loop until done() or the time-out; false on time-out. It sleeps between
// events: a spinning GUI thread would take a core from the players it measures.
bool spinUntil(const std::function<bool()> &done)
{
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [&] { timedOut = true; });
    limit.start(kWaitMs);
    while (!done()) {
        if (timedOut)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// Ours: a player on the GUI thread, counting the pictures it reports.
struct Ours
{
    std::unique_ptr<MoviePlayer> player;
    int restarts = 0;

    Ours()
        : player(MpvModule::player())
    {
        QObject::connect(player.get(), &MoviePlayer::playbackDidRestart, [this] { ++restarts; });
    }

    bool firstFrame(const QString &url)
    {
        player->stop();
        player->setContentUrl(url);
        const int before = restarts;
        player->play();
        return spinUntil([&] { return restarts > before; });
    }

    bool seek(double seconds)
    {
        const int before = restarts;
        player->setCurrentPlaybackTime(seconds);
        return spinUntil([&] { return restarts > before; });
    }
};

// The command line player, idle, driven through its JSON IPC socket.
struct CommandLine
{
    QTemporaryDir dir;
    QProcess process;
    QLocalSocket socket;
    QByteArray pending;
    int restarts = 0;

    bool start()
    {
        const QString program = QStandardPaths::findExecutable(QStringLiteral("mpv"));
        if (program.isEmpty() || !dir.isValid())
            return false;
        const QString path = dir.filePath(QStringLiteral("ipc"));
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(program, {"--idle=yes", "--input-ipc-server=" + path, "--vo=null", "--ao=null", "--no-config",
                                "--load-scripts=no", "--ytdl=no", "--input-default-bindings=no", "--terminal=no",
                                "--keep-open=no", "--osc=no"});
        if (!process.waitForStarted())
            return false;
        QObject::connect(&socket, &QLocalSocket::readyRead, [this] { read(); });
        // The socket appears once mpv is up.
        for (int tries = 0; tries < 200; ++tries) {
            socket.connectToServer(path);
            if (socket.waitForConnected(50))
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    ~CommandLine()
    {
        if (socket.state() == QLocalSocket::ConnectedState) {
            send({"quit"});
            socket.waitForBytesWritten(1000);
        }
        if (!process.waitForFinished(3000))
            process.kill();
    }

    void read()
    {
        pending += socket.readAll();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QJsonObject line = QJsonDocument::fromJson(pending.left(end)).object();
            pending.remove(0, end + 1);
            if (line.value(QStringLiteral("event")).toString() == QLatin1String("playback-restart"))
                ++restarts;
        }
    }

    void send(const QJsonArray &command)
    {
        socket.write(QJsonDocument(QJsonObject{{"command", command}}).toJson(QJsonDocument::Compact) + '\n');
        socket.flush();
    }

    bool firstFrame(const QString &url)
    {
        send({"stop"});
        send({"set_property", "pause", false});
        const int before = restarts;
        send({"loadfile", url, "replace"});
        return spinUntil([&] { return restarts > before; });
    }

    bool seek(double seconds)
    {
        const int before = restarts;
        send({"seek", seconds, "absolute"});
        return spinUntil([&] { return restarts > before; });
    }
};

struct Fixture
{
    SampleService service;
    QString clip;
    std::unique_ptr<Ours> ours;
    std::unique_ptr<CommandLine> commandLine;
};
Fixture *fixture = nullptr;

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Seconds one step took, or a negative number when no picture came.
double timed(const std::function<bool()> &step)
{
    QElapsedTimer timer;
    timer.start();
    const bool ok = step();
    const double seconds = timer.nsecsElapsed() / 1e9;
    return ok ? seconds : -1;
}

// Lets the event loop run for a while without measuring.
void idle(int ms)
{
    bool over = false;
    QTimer::singleShot(ms, [&] { over = true; });
    spinUntil([&] { return over; });
}

// Each iteration measures both sides, in turns (the machine's slow moments hit both alike),
// and lets each side's stream wind down before the other one's step: both read from the one
// sample service. The iteration time is ours; the counters hold both medians in milliseconds
// and their ratio.
void paired(benchmark::State &state, const std::function<bool(int)> &ours, const std::function<bool(int)> &theirs,
            const std::function<void()> &windDown, std::vector<double> *oursOut, std::vector<double> *theirsOut)
{
    int i = 0;
    for (auto _ : state) {
        double a, b;
        const auto run = [&](const std::function<bool(int)> &step) {
            const double seconds = timed([&] { return step(i); });
            windDown();
            return seconds;
        };
        if (i % 2) {
            b = run(theirs);
            a = run(ours);
        } else {
            a = run(ours);
            b = run(theirs);
        }
        if (a < 0 || b < 0) {
            state.SkipWithError("no picture within the time-out");
            return;
        }
        oursOut->push_back(a);
        theirsOut->push_back(b);
        state.SetIterationTime(a);
        ++i;
    }
    const double a = median(*oursOut), b = median(*theirsOut);
    state.counters["ours_median_ms"] = a * 1e3;
    state.counters["mpv_median_ms"] = b * 1e3;
    state.counters["ratio"] = b > 0 ? a / b : 0;
}

std::vector<double> firstFrameOurs, firstFrameMpv, seekOurs, seekMpv;

void BM_FirstFrame(benchmark::State &state)
{
    paired(
        state, [](int) { return fixture->ours->firstFrame(fixture->clip); },
        [](int) { return fixture->commandLine->firstFrame(fixture->clip); },
        [] {
            fixture->ours->player->stop();
            fixture->commandLine->send({"stop"});
            idle(100);
        },
        &firstFrameOurs, &firstFrameMpv);
}

// Paused on the clip, so the picture at the target is the only thing to wait for.
void BM_SeekToFrame(benchmark::State &state)
{
    if (!fixture->ours->firstFrame(fixture->clip) || !fixture->commandLine->firstFrame(fixture->clip)) {
        state.SkipWithError("the clip did not load for the seeks");
        return;
    }
    fixture->ours->player->pause();
    fixture->commandLine->send({"set_property", "pause", true});
    const auto target = [](int i) { return kSeekTargets[i % std::size(kSeekTargets)]; };
    paired(
        state, [&](int i) { return fixture->ours->seek(target(i)); },
        [&](int i) { return fixture->commandLine->seek(target(i)); }, [] { idle(20); }, &seekOurs, &seekMpv);
}

// The resident set of this process, in KiB.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// One visit to a live channel: the screen pushed, its first picture, back, and the screen gone.
bool visitLiveChannel(NavigationController &nav, const QString &address)
{
    auto screen = std::make_unique<VideoPlayViewController>(MovieType::kLive);
    screen->initLivePlayUrlData({address});
    screen->setPlayChannleIds(QStringLiteral("301"));
    QPointer<VideoPlayViewController> video = screen.get();
    nav.pushViewController(std::move(screen), false);
    bool pictured = false;
    if (video && video->moviePlayer())
        QObject::connect(video->moviePlayer()->moviePlayer(), &MoviePlayer::playbackDidRestart,
                         [&pictured] { pictured = true; });
    const bool ok = spinUntil([&] { return pictured; });
    nav.popViewController(false);
    spinUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return !video;
    });
    return ok && !video;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    MpvModule::setAudioOutput(QStringLiteral("null"));
    Fixture f;
    fixture = &f;
    if (!f.service.start() || !f.service.mediaReady()) {
        std::fprintf(stderr, "the sample service has no media\n");
        return 1;
    }
    f.clip = f.service.baseUrl().toString() + QStringLiteral("/media/clip-a.mp4");
    f.ours = std::make_unique<Ours>();
    f.commandLine = std::make_unique<CommandLine>();
    if (!f.commandLine->start()) {
        std::fprintf(stderr, "the mpv command line did not start (scripts/setup installs it)\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    for (auto [name, fn] : {std::pair{"FirstFrame", &BM_FirstFrame}, std::pair{"SeekToFrame", &BM_SeekToFrame}})
        benchmark::RegisterBenchmark(name, fn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kSamples);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const auto line = [](const char *what, const std::vector<double> &ours, const std::vector<double> &mpv) {
        const double a = median(ours) * 1e3, b = median(mpv) * 1e3;
        std::printf("%-14s median: ours %.2f ms, mpv command line %.2f ms, ratio %.2f\n", what, a, b,
                    b > 0 ? a / b : 0);
    };
    line("first frame", firstFrameOurs, firstFrameMpv);
    line("seek to frame", seekOurs, seekMpv);
    f.ours.reset();
    f.commandLine.reset();

    AppSettings::setServers(AppSettings::completedWith({}, f.service.baseUrl()));
    RemoteServerManager::shareInstance().setApiServer(f.service.baseUrl());
    const QString live = f.service.baseUrl().toString() + QStringLiteral("/media/live/301.m3u8");
    ViewTest::TestWindow window;
    window->setRootViewController(std::make_unique<NavigationController>(std::make_unique<ViewController>()));
    auto *nav = qobject_cast<NavigationController *>(window->rootViewController());
    if (!visitLiveChannel(*nav, live)) {
        std::fprintf(stderr, "the video screen showed no picture of the live channel\n");
        return 1;
    }
    const qint64 warm = residentKiB();
    int visits = 0;
    while (visits < 50 && visitLiveChannel(*nav, live))
        ++visits;
    const qint64 after = residentKiB();
    const double change = warm > 0 ? 100.0 * double(after - warm) / double(warm) : 0;
    std::printf("video screen   VmRSS after one warm-up visit %lld KiB, after %d more %lld KiB (%+.1f %%): %s\n", warm,
                visits, after, change, visits == 50 && qAbs(change) <= 5 ? "within 5 %" : "NOT within 5 %");
    if (visits < 50)
        return 1;
    return 0;
}
