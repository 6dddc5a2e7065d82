#include "AppPaths.h"
#include "SampleService.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QWidget>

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
    parser.addOption(homeOption);
    parser.process(app);
    if (parser.isSet(homeOption))
        AppPaths::setRoot(parser.value(homeOption));

    SampleService service;
    service.start();

    QWidget window;
    window.setWindowTitle(QStringLiteral("Tolva"));
    window.setFixedSize(320, 568);
    window.show();
    return app.exec();
}
