// Launch from outside: the whole `tolva` process, from its start until it has shown the tab bar
// and ended (a tour of one step, "wait 3 | tabbar"), paired run by run with an empty phone-sized
// Qt Widgets window that is shown, painted once and closed (launch_empty_window). Both run
// offscreen unless a platform is named. Each pair gives a launch ratio and a peak-memory ratio
// (the children's peak resident set, from wait4); the medians of the pairs are the result.
//
//   bench_launch [--pairs N] [--app PATH] [--keep DIR]
//
// Google Benchmark does not fit here: the figures are ratios of two processes run side by side.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Run
{
    double seconds = -1;
    double peakMiB = 0;
    int status = -1;
};

double now()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Starts the program with its arguments (output to /dev/null), waits for its end and reads its
// peak resident set from the kernel's account of the child. A child still running after two
// minutes is killed and counts as failed.
Run runChild(const QStringList &command, const QStringList &extraEnvironment)
{
    std::vector<QByteArray> args;
    for (const QString &arg : command)
        args.push_back(arg.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> env;
    for (char **e = environ; *e; ++e)
        env.emplace_back(*e);
    for (const QString &entry : extraEnvironment)
        env.push_back(entry.toLocal8Bit());
    std::vector<char *> envp;
    for (QByteArray &entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    Run run;
    pid_t pid = 0;
    const double start = now();
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "bench_launch: cannot start %s: %s\n", argv[0], std::strerror(spawned));
        return run;
    }
    rusage usage{};
    int status = 0;
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (done < 0 && errno != EINTR)
            return run;
        if (now() - start > 120) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            std::fprintf(stderr, "bench_launch: %s did not end within two minutes\n", argv[0]);
            return run;
        }
        usleep(1000);
    }
    run.seconds = now() - start;
    run.peakMiB = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    int pairs = 10;
    QString appPath = QStringLiteral(TOLVA_APP_PATH);
    QString keep;
    while (!arguments.isEmpty()) {
        const QString option = arguments.takeFirst();
        if (arguments.isEmpty()) {
            std::fprintf(stderr, "usage: bench_launch [--pairs N] [--app PATH] [--keep DIR]\n");
            return 2;
        }
        const QString value = arguments.takeFirst();
        if (option == QLatin1String("--pairs"))
            pairs = std::max(1, value.toInt());
        else if (option == QLatin1String("--app"))
            appPath = value;
        else if (option == QLatin1String("--keep"))
            keep = value;
        else {
            std::fprintf(stderr, "bench_launch: unknown option %s\n", qPrintable(option));
            return 2;
        }
    }
    const QString emptyPath = QStringLiteral(TOLVA_EMPTY_WINDOW_PATH);
    for (const QString &path : {appPath, emptyPath}) {
        if (!QFileInfo(path).isExecutable()) {
            std::fprintf(stderr, "bench_launch: %s is not built\n", qPrintable(path));
            return 1;
        }
    }

    QTemporaryDir work;
    const QString script = work.filePath(QStringLiteral("launch.txt"));
    QFile scriptFile(script);
    if (!work.isValid() || !scriptFile.open(QIODevice::WriteOnly) || scriptFile.write("wait 3 | tabbar\n") < 0) {
        std::fprintf(stderr, "bench_launch: cannot write the tour script\n");
        return 1;
    }
    scriptFile.close();

    QStringList environment;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        environment << QStringLiteral("QT_QPA_PLATFORM=offscreen");

    std::vector<double> appSeconds, emptySeconds, appMiB, emptyMiB, launchRatios, memoryRatios;
    std::printf("%-5s %10s %10s %8s %10s %10s %8s\n", "pair", "tolva s", "empty s", "ratio", "tolva MiB", "empty MiB",
                "ratio");
    for (int i = 0; i < pairs; ++i) {
        // Every launch is a first launch in a home of its own, as the tour makes it.
        const QString tourDir = keep.isEmpty() ? work.filePath(QStringLiteral("tour%1").arg(i))
                                               : QDir(keep).filePath(QStringLiteral("tour%1").arg(i));
        const QStringList appCommand{appPath, QStringLiteral("--tour"), tourDir, QStringLiteral("--tour-script"),
                                     script};
        const QStringList emptyCommand{emptyPath};
        // The order alternates, so that neither side always runs on a machine the other warmed.
        Run appRun, emptyRun;
        if (i % 2 == 0) {
            emptyRun = runChild(emptyCommand, environment);
            appRun = runChild(appCommand, environment);
        } else {
            appRun = runChild(appCommand, environment);
            emptyRun = runChild(emptyCommand, environment);
        }
        if (appRun.status != 0 || emptyRun.status != 0 || appRun.seconds <= 0 || emptyRun.seconds <= 0) {
            std::fprintf(stderr, "bench_launch: pair %d failed (tolva exit %d, empty window exit %d)\n", i + 1,
                         appRun.status, emptyRun.status);
            return 1;
        }
        appSeconds.push_back(appRun.seconds);
        emptySeconds.push_back(emptyRun.seconds);
        appMiB.push_back(appRun.peakMiB);
        emptyMiB.push_back(emptyRun.peakMiB);
        launchRatios.push_back(appRun.seconds / emptyRun.seconds);
        memoryRatios.push_back(appRun.peakMiB / emptyRun.peakMiB);
        std::printf("%-5d %10.3f %10.3f %8.2f %10.1f %10.1f %8.2f\n", i + 1, appRun.seconds, emptyRun.seconds,
                    launchRatios.back(), appRun.peakMiB, emptyRun.peakMiB, memoryRatios.back());
        std::fflush(stdout);
    }
    std::printf("median %9.3f %10.3f %8.2f %10.1f %10.1f %8.2f\n", median(appSeconds), median(emptySeconds),
                median(launchRatios), median(appMiB), median(emptyMiB), median(memoryRatios));
    std::printf("launch ratio (median of pairs): %.2f\npeak memory ratio (median of pairs): %.2f\n",
                median(launchRatios), median(memoryRatios));
    return 0;
}
