#include "AppDelegate.h"
#include "AppPaths.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "Bonjour.h"
#include "DeviceProfile.h"
#include "DongleControlPage.h"
#include "FileUtil.h"
#include "OAuthShareKit.h"
#include "ProcessEnd.h"
#include "RequestContract.h"
#include "SamplePhotoLibrary.h"
#include "SampleReceivers.h"
#include "SampleService.h"
#include "Tour.h"
#include "TourScreens.h"
#include "UiLog.h"
#include "Window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QHostAddress>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QUdpSocket>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

std::optional<std::vector<Tour::Step>> readTourScript(const QString &scriptPath)
{
    QString script = Tour::builtInScript();
    if (!scriptPath.isEmpty()) {
        QFile f(scriptPath);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "tolva: cannot read %s\n", qPrintable(scriptPath));
            return std::nullopt;
        }
        script = QString::fromUtf8(f.readAll());
    }
    QString error;
    auto steps = Tour::parse(script, &error);
    if (!steps)
        std::fprintf(stderr, "tolva: %s\n", qPrintable(error));
    return steps;
}

// The tour starts in the launched app's own window, so its first pictures are the launch.
int runTour(Window &window, const std::vector<Tour::Step> &steps, const QString &outDir)
{
    Tour tour;
    registerTourScreens(tour);
    QString error;
    if (!tour.run(steps, window, outDir, &error)) {
        std::fprintf(stderr, "tolva: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("tolva: tour written to %s (%lld pictures, open index.html)\n", qPrintable(QDir(outDir).absolutePath()),
                static_cast<long long>(tour.writtenFiles().size() - 1));
    return 0;
}

// The preferred port when nothing holds it on any address, else one the system finds free.
quint16 freeReportPort(quint16 preferred)
{
    QUdpSocket probe;
    if (probe.bind(QHostAddress::Any, preferred, QAbstractSocket::DontShareAddress))
        return preferred;
    if (!probe.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress))
        return preferred;
    return probe.localPort();
}

// An address given on the command line: absolute http(s) with a host, or nothing.
std::optional<QUrl> serverOption(const QCommandLineParser &parser, const QCommandLineOption &option)
{
    const QUrl url(parser.value(option).trimmed());
    if (url.isValid() && !url.host().isEmpty() &&
        (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")))
        return url;
    std::fprintf(stderr, "tolva: --%s wants an http or https address\n", qPrintable(option.names().first()));
    return std::nullopt;
}

// Builds with the sanitizers take everything down at the end, so that they check it.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTearsDownAtExit = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kTearsDownAtExit = true;
#else
constexpr bool kTearsDownAtExit = false;
#endif
#else
constexpr bool kTearsDownAtExit = false;
#endif

// A tour in a home of its own is over once its pictures are written: everything it made lies
// in that home and goes with it, so nothing is left to put away, and the process ends without
// taking each screen, thread and cache down one by one. Files still being kept are finished
// first, so that the home goes whole.
[[noreturn]] void endTourInItsOwnHome(std::unique_ptr<QTemporaryDir> home, int code)
{
    QThreadPool::globalInstance()->waitForDone();
    home.reset();
    std::fflush(nullptr);
    std::_Exit(code);
}

// A desktop session ends a program with SIGTERM, a terminal with SIGINT: the program then closes
// its windows as a user would, and ends the way closing the window ends it. The handler only
// writes a byte; the rest happens on the main thread.
class TerminationSignals
{
public:
    TerminationSignals()
    {
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_fds) != 0)
            return;
        m_notifier = std::make_unique<QSocketNotifier>(s_fds[1], QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] {
            char byte = 0;
            [[maybe_unused]] const ssize_t got = ::read(s_fds[1], &byte, 1);
            m_requested = true;
            QApplication::closeAllWindows();
            QCoreApplication::quit();
        });
        struct sigaction action = {};
        action.sa_handler = [](int) {
            const char byte = 1;
            [[maybe_unused]] const ssize_t put = ::write(s_fds[0], &byte, 1);
        };
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
        ::sigaction(SIGINT, &action, nullptr);
    }

    // Whether the program was asked to end before its event loop began.
    bool requested() const { return m_requested; }

private:
    static inline int s_fds[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> m_notifier;
    bool m_requested = false;
};

} // namespace

int main(int argc, char **argv)
{
    qputenv("LC_NUMERIC", "C");
    // The web engine's sandbox cannot start as root; a normal user keeps it.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The web view's engine shares its contexts with the app's; this must precede the app object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TerminationSignals termination;
    QApplication::setApplicationName(QStringLiteral("Tolva"));
    QApplication::setApplicationVersion(QStringLiteral(TOLVA_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Tolva, the phone client of the video service."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption homeOption(QStringLiteral("home"), QStringLiteral("Root folder of the app's files."),
                                  QStringLiteral("DIR"));
    QCommandLineOption tourOption(QStringLiteral("tour"),
                                  QStringLiteral("Run the scripted tour and write its pictures into DIR."),
                                  QStringLiteral("DIR"));
    QCommandLineOption scriptOption(QStringLiteral("tour-script"),
                                    QStringLiteral("Use this tour script instead of the built-in one."),
                                    QStringLiteral("FILE"));
    QCommandLineOption deviceOption(QStringLiteral("device"),
                                    QStringLiteral("Screen size in points, e.g. 320x568 (default) or 375x667."),
                                    QStringLiteral("WxH"));
    QCommandLineOption apiOption(QStringLiteral("api-server"),
                                 QStringLiteral("API server (default: the sample service)."), QStringLiteral("URL"));
    QCommandLineOption playOption(QStringLiteral("play-server"), QStringLiteral("Play-URL server."),
                                  QStringLiteral("URL"));
    QCommandLineOption staticOption(QStringLiteral("static-server"), QStringLiteral("Static configuration server."),
                                    QStringLiteral("URL"));
    QCommandLineOption adOption(QStringLiteral("ad-server"), QStringLiteral("Ad server."), QStringLiteral("URL"));
    QCommandLineOption storeOption(QStringLiteral("store-lookup"),
                                   QStringLiteral("Store lookup address, path included."), QStringLiteral("URL"));
    QCommandLineOption sampleListenOption(
        QStringLiteral("sample-listen"),
        QStringLiteral("The embedded sample service listens on this address of the machine (default 127.0.0.1), so a "
                       "TV on the network can fetch the media cast to it; casting then finds the receivers on the "
                       "network instead of the sample ones."),
        QStringLiteral("ADDR"));
    parser.addOptions({homeOption, tourOption, scriptOption, deviceOption, apiOption, playOption, staticOption,
                       adOption, storeOption, sampleListenOption});
    parser.process(app);
    // The tour shows a first launch (the guide included), so without a home of its own it runs
    // in a fresh one rather than in whatever an earlier run left behind.
    std::unique_ptr<QTemporaryDir> tourHome;
    if (parser.isSet(homeOption)) {
        AppPaths::setRoot(parser.value(homeOption));
    } else if (parser.isSet(tourOption)) {
        tourHome = std::make_unique<QTemporaryDir>(
            QDir(FileUtil::throwawayParent()).filePath(QStringLiteral("tolva-tour-XXXXXX")));
        if (!tourHome->isValid()) {
            std::fprintf(stderr, "tolva: cannot make a home folder for the tour\n");
            return 1;
        }
        AppPaths::setRoot(tourHome->path());
        qCInfo(lcUi).noquote() << "tour: its home is" << tourHome->path();
    }
    if (parser.isSet(deviceOption)) {
        const auto profile = DeviceProfile::parse(parser.value(deviceOption));
        if (!profile) {
            std::fprintf(stderr, "tolva: --device wants WxH in points, e.g. 375x667\n");
            return 2;
        }
        DeviceProfile::setCurrent(*profile);
    }

    std::optional<std::vector<Tour::Step>> tourSteps;
    if (parser.isSet(tourOption)) {
        tourSteps = readTourScript(parser.value(scriptOption));
        if (!tourSteps)
            return 2;
        qputenv("TOLVA_TOUR", "1");
    }

    // Command line first, then the stored settings; whatever is still missing is served by the
    // bundled sample service, started in-process on a free loopback port.
    AppSettings::Servers servers = AppSettings::storedServers();
    const std::pair<QCommandLineOption *, QUrl *> serverOptions[] = {
        {&apiOption, &servers.api}, {&playOption, &servers.play},         {&staticOption, &servers.staticConfig},
        {&adOption, &servers.ad},   {&storeOption, &servers.storeLookup},
    };
    for (const auto &[option, url] : serverOptions) {
        if (!parser.isSet(*option))
            continue;
        const auto given = serverOption(parser, *option);
        if (!given)
            return 2;
        *url = *given;
    }
    // The system's font configuration is read the first time a font is used, which the launch
    // picture's status bar would wait for: it is read now, beside the launch's other work. (The
    // environment is complete by now: it must not change while another thread reads it.)
    QThreadPool::globalInstance()->start([] { QFontDatabase::families(); });
    // So is the bundled service's request contract, which it reads before it can start.
    if (!servers.complete())
        QThreadPool::globalInstance()->start([] { RequestContract::bundled(); });
    AppDelegate::installSpeechRecognizer();
    auto delegate = std::make_unique<AppDelegate>();
    AppDelegate *appDelegate = delegate.get();
    Application::shared().setDelegate(std::move(delegate));
    // The app's look from the first picture on: the launch picture's status bar shows the same
    // operator in the same font as every screen after it.
    AppTheme::install();
    // The launch picture goes up before anything slow: the embedded service may first make its media.
    Application::shared().showLaunchScreen();

    QHostAddress sampleAddress(QHostAddress::LocalHost);
    if (parser.isSet(sampleListenOption)) {
        sampleAddress = QHostAddress(parser.value(sampleListenOption).trimmed());
        // The app reaches the service at this address, and the addresses it casts name it: it
        // must be one address, not every interface.
        if (sampleAddress.isNull() || sampleAddress == QHostAddress(QHostAddress::Any) ||
            sampleAddress == QHostAddress(QHostAddress::AnyIPv4) ||
            sampleAddress == QHostAddress(QHostAddress::AnyIPv6)) {
            std::fprintf(stderr, "tolva: --sample-listen wants an IP address of this machine, e.g. 192.168.1.20\n");
            Application::shared().setDelegate(nullptr);
            return 2;
        }
    }
    std::unique_ptr<SampleService> service;
    std::unique_ptr<SampleReceivers> receivers;
    std::unique_ptr<DongleControlPage> donglePage;
    if (!servers.complete()) {
        service = std::make_unique<SampleService>();
        service->setListenAddress(sampleAddress);
        // The port of the last run when it is free: the tag files keep whole addresses.
        if (!service->startPreferring(AppSettings::embeddedServicePort())) {
            std::fprintf(stderr, "tolva: the sample service cannot listen on %s\n",
                         qPrintable(sampleAddress.toString()));
            Application::shared().setDelegate(nullptr);
            return 1;
        }
        AppSettings::setEmbeddedServicePort(service->port());
        servers = AppSettings::completedWith(servers, service->baseUrl());
        // Its world has AirPlay receivers too, on loopback: casting finds these, and
        // nothing is asked of or advertised on the network. Served on the network, the media
        // are meant for the receivers there, which Bonjour finds as usual.
        if (sampleAddress.isLoopback()) {
            receivers = std::make_unique<SampleReceivers>();
            if (!receivers->start())
                std::fprintf(stderr, "tolva: the sample receivers cannot listen on loopback\n");
            BonjourBrowser::install(receivers->bonjour());
            // The remote control drives the sample world's dongle: its command port on loopback,
            // and the usual report port when it is free (another port when another run holds it).
            SimulatedDongle &dongle = receivers->dongle();
            if (dongle.port() != 0) {
                const quint16 reportPort = freeReportPort(AppSettings::dongleReportPort());
                dongle.setReportPort(reportPort);
                AppSettings::setRunDongle(QStringLiteral("127.0.0.1"), dongle.port(), reportPort);
            }
            // The dongle's control page, on loopback: the set-up finds a few networks there and
            // joins the home one with its password.
            donglePage = std::make_unique<DongleControlPage>();
            donglePage->setScanList(
                {QStringLiteral("Beamo-77C1"), QStringLiteral("家里的网"), QStringLiteral("Office-5G")});
            donglePage->setJoinable(QStringLiteral("家里的网"), QStringLiteral("tolva123"));
            if (donglePage->start())
                AppSettings::setEmbeddedDonglePage(donglePage->url());
            else
                std::fprintf(stderr, "tolva: the dongle's control page cannot listen on loopback\n");
        } else {
            std::printf("tolva: the sample service serves the network at %s\n",
                        qPrintable(service->baseUrl().toString()));
        }
        // The tour's phone has photos of the sample world, not the user's own.
        if (tourSteps) {
            const QString pictures = QDir(AppPaths::root()).filePath(QStringLiteral("Pictures"));
            if (SamplePhotoLibrary::write(pictures, service->mediaRoot()))
                AppPaths::setPictures(pictures);
            const QString music = QDir(AppPaths::root()).filePath(QStringLiteral("Music"));
            const QString videos = QDir(AppPaths::root()).filePath(QStringLiteral("Videos"));
            if (SamplePhotoLibrary::writeMusicAndVideos(music, videos, service->mediaRoot())) {
                AppPaths::setMusic(music);
                AppPaths::setVideos(videos);
            }
        }
    }
    AppSettings::setServers(servers);
    // Social sign-in through the system browser; the start sequence connects its services.
    ShareKit::install(std::make_unique<OAuthShareKit>());

    Application::shared().launch();

    int code = 0;
    if (tourSteps) {
        code = appDelegate->window() ? runTour(*appDelegate->window(), *tourSteps, parser.value(tourOption)) : 1;
        if (tourHome && !kTearsDownAtExit)
            endTourInItsOwnHome(std::move(tourHome), code);
    } else if (!termination.requested()) {
        code = app.exec();
    }
    Application::shared().terminate();
    // The program ends in one order while the application object still stands: the windows and
    // their screens first, then the outside components, the pictures, the request layer and the
    // settings, each written whole before the exit handlers run.
    Application::shared().setDelegate(nullptr);
    ProcessEnd::run();
    return code;
}
