#include "AppPaths.h"
#include "DeviceProfile.h"
#include "SampleService.h"
#include "TabBarShell.h"
#include "ToolkitDemo.h"
#include "Tour.h"
#include "ViewController.h"
#include "Window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>

#include <cstdio>

namespace {

// Every screen the tour can open. Later screens add one line each.
void registerTourScreens(Tour &tour)
{
    tour.registerScreen(QStringLiteral("demo"), [] { return ToolkitDemo::make(); });
    tour.registerScreen(QStringLiteral("shell"), [] {
        static TabBarShell shell; // the tabs' delegate for the rest of the tour
        shell.plateDict = QMap<QString, QJsonValue>{{QStringLiteral("直播"), QStringLiteral("0")}};
        return shell.makeTabBarController();
    });
}

int runTour(const QString &outDir, const QString &scriptPath)
{
    QString script = Tour::builtInScript();
    if (!scriptPath.isEmpty()) {
        QFile f(scriptPath);
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "tolva: cannot read %s\n", qPrintable(scriptPath));
            return 2;
        }
        script = QString::fromUtf8(f.readAll());
    }
    QString error;
    const auto steps = Tour::parse(script, &error);
    if (!steps) {
        std::fprintf(stderr, "tolva: %s\n", qPrintable(error));
        return 2;
    }
    Tour tour;
    registerTourScreens(tour);
    Window window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.makeKeyAndVisible();
    Application::shared().launch();
    if (!tour.run(*steps, window, outDir, &error)) {
        std::fprintf(stderr, "tolva: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("tolva: tour written to %s (%lld pictures, open index.html)\n", qPrintable(QDir(outDir).absolutePath()),
                static_cast<long long>(tour.writtenFiles().size() - 1));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("LC_NUMERIC", "C");
    QApplication app(argc, argv);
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
    parser.addOptions({homeOption, tourOption, scriptOption, deviceOption});
    parser.process(app);
    if (parser.isSet(homeOption))
        AppPaths::setRoot(parser.value(homeOption));
    if (parser.isSet(deviceOption)) {
        const auto profile = DeviceProfile::parse(parser.value(deviceOption));
        if (!profile) {
            std::fprintf(stderr, "tolva: --device wants WxH in points, e.g. 375x667\n");
            return 2;
        }
        DeviceProfile::setCurrent(*profile);
    }

    SampleService service;
    service.start();

    if (parser.isSet(tourOption)) {
        qputenv("TOLVA_TOUR", "1");
        return runTour(parser.value(tourOption), parser.value(scriptOption));
    }

    Window window;
    window.setRootViewController(ToolkitDemo::make());
    window.makeKeyAndVisible();
    Application::shared().launch();
    const int code = app.exec();
    Application::shared().terminate();
    return code;
}
