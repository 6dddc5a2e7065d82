/*
 * Starts the sample backend from the command line. It reads the port, data folder and listen
 * address, starts a SampleService on them and runs the event loop. On success it prints one line
 * with the service's base URL and start-up time. A listen value that is not an IP address exits
 * with 2, and a failed listen exits with 1.
 */
#include "SampleService.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("The sample backend of the Tolva client."));
    parser.addHelpOption();
    // The port defaults to 0, which the help text calls any free port; toUInt() also gives 0 for
    // text that is not a number, so start() is then given 0.
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                  QStringLiteral("N"), QStringLiteral("0"));
    QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Folder that keeps the service's state."),
                                  QStringLiteral("DIR"));
    QCommandLineOption listenOption(
        QStringLiteral("listen"),
        QStringLiteral("Address to listen on (default 127.0.0.1; one of this machine's addresses, or 0.0.0.0 for "
                       "all, lets a TV on the network fetch the media)."),
        QStringLiteral("ADDR"), QStringLiteral("127.0.0.1"));
    parser.addOption(portOption);
    parser.addOption(dataOption);
    parser.addOption(listenOption);
    parser.process(app);

    SampleService service;
    // The value is trimmed so a stray space does not spoil the parse; a null QHostAddress means
    // the text was no IP address, and that is refused before the service is configured.
    const QHostAddress address(parser.value(listenOption).trimmed());
    if (address.isNull()) {
        std::fprintf(stderr, "tolva-sample-service: --listen wants an IP address, e.g. 192.168.1.20\n");
        return 2;
    }
    service.setListenAddress(address);
    if (parser.isSet(dataOption))
        service.setDataDir(parser.value(dataOption));
    if (!service.start(static_cast<quint16>(parser.value(portOption).toUInt()))) {
        std::fprintf(stderr, "tolva-sample-service: cannot listen on %s port %s\n", qPrintable(address.toString()),
                     qPrintable(parser.value(portOption)));
        return 1;
    }
    std::printf("tolva-sample-service: listening on %s (started in %.3f s%s)\n",
                qPrintable(service.baseUrl().toString()), service.startupSeconds(),
                service.mediaGeneratedOnStart() ? ", media generated" : "");
    // Flushed at once because stdout is block-buffered when piped, and a process waiting for this
    // line would otherwise not see it until exit.
    std::fflush(stdout);
    return app.exec();
}
