#include "SampleService.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The sample backend of the Tolva client."));
    parser.addHelpOption();
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Folder that keeps the service's state."),
                                  QStringLiteral("DIR"));
    parser.addOption(portOption);
    parser.addOption(dataOption);
    parser.process(app);

    SampleService service;
    if (parser.isSet(dataOption))
        service.setDataDir(parser.value(dataOption));
    if (!service.start(static_cast<quint16>(parser.value(portOption).toUInt()))) {
        std::fprintf(stderr, "tolva-sample-service: cannot listen on port %s\n", qPrintable(parser.value(portOption)));
        return 1;
    }
    std::printf("tolva-sample-service: listening on %s (started in %.3f s%s)\n",
                qPrintable(service.baseUrl().toString()), service.startupSeconds(),
                service.mediaGeneratedOnStart() ? ", media generated" : "");
    std::fflush(stdout);
    return app.exec();
}
