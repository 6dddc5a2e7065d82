// The real program run to its end as its users end it: after a tour in a home of its own
// choosing, after its window is closed, and with a service that fails every request. It must
// end by itself, never by a signal, with no sanitizer report, and leave its settings whole.

#include "AppSettings.h"
#include "SampleService.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(HttpFault)

namespace {

// Plays a key of the remote control (its click sound), a film, the prize page's web view and
// the voice search's panel: every outside component a user meets, each left open at the end.
const QByteArray kScript = R"(wait 3
open tabs
tap 779
wait 1
tap 21
wait 0.5
open moviePlayerPlaying
wait 1
open tabs
wait 1
drag 55 250 0
wait 0.5
tap 14
wait 1
open tabs
tap 778
wait 0.5
tap 107
wait 0.5
)";

// The tour's own failure status, for a step that needs what a failed request would have brought.
constexpr int kTourFailed = 1;

struct Run
{
    std::unique_ptr<QTemporaryDir> home = std::make_unique<QTemporaryDir>();
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
};

QString program()
{
    return qEnvironmentVariable("TOLVA_PROGRAM");
}

QProcessEnvironment childEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.remove(u"TOLVA_HOME"_s);
    // The web view's engine frees some of its own objects through a smaller base; the tests'
    // programs turn that one check off the same way.
    const QString asan = env.value(u"ASAN_OPTIONS"_s);
    env.insert(u"ASAN_OPTIONS"_s, (asan.isEmpty() ? QString() : asan + u':') + u"new_delete_type_mismatch=0"_s);
    return env;
}

// What the program says goes to a file beside its home, so that runs side by side never wait
// for this process to read their pipes.
QString consoleFile(const Run &run)
{
    return run.home->filePath(u"console.txt"_s);
}

void start(Run &run, const QStringList &arguments)
{
    run.process->setProcessEnvironment(childEnvironment());
    run.process->setProcessChannelMode(QProcess::MergedChannels);
    run.process->setStandardOutputFile(consoleFile(run));
    run.process->start(program(), QStringList{u"--home"_s, run.home->path()} + arguments);
}

QByteArray console(const Run &run)
{
    QFile file(consoleFile(run));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool sanitizerReported(const QByteArray &errors)
{
    return errors.contains("Sanitizer") || errors.contains("runtime error:");
}

// A run ends by itself with one of the statuses allowed, says nothing of a sanitizer, and its
// settings file reads back whole.
void checkEnded(Run &run, QList<int> allowed)
{
    QProcess &process = *run.process;
    const bool ended = process.waitForFinished(600000);
    const QByteArray errors = console(run);
    const QString said = QString::fromLocal8Bit(errors.right(6000));
    QVERIFY2(ended, qPrintable(u"the program did not end:\n"_s + said));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit,
             qPrintable(u"the program was ended by a signal:\n"_s + said));
    QVERIFY2(allowed.contains(process.exitCode()),
             qPrintable(u"the program ended with status %1:\n%2"_s.arg(process.exitCode()).arg(said)));
    QVERIFY2(!sanitizerReported(errors), qPrintable(u"a sanitizer reported:\n"_s + said));

    const QString settingsFile = QDir(run.home->path()).filePath(u"Library/Preferences/defaults.ini"_s);
    QVERIFY2(QFile::exists(settingsFile), "no settings were written");
    QSettings settings(settingsFile, QSettings::IniFormat);
    QCOMPARE(settings.status(), QSettings::NoError);
}

QString writeScript(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"exit-tour.txt"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(kScript) != kScript.size())
        return {};
    return path;
}

} // namespace

class ProgramExitTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tourWithItsHomeEnds();
    void closedWindowEnds();
    void failingServiceEndsByItself_data();
    void failingServiceEndsByItself();

private:
    QTemporaryDir m_work;
    QString m_script;
};

void ProgramExitTest::initTestCase()
{
    QVERIFY2(QFile::exists(program()), "TOLVA_PROGRAM names no program");
    m_script = writeScript(m_work);
    QVERIFY(!m_script.isEmpty());
}

// The tour against the bundled service, several runs side by side: which of the process-wide
// objects is made first differs from run to run, and so would the order of their end.
void ProgramExitTest::tourWithItsHomeEnds()
{
    std::vector<Run> runs(3);
    for (size_t i = 0; i < runs.size(); ++i)
        start(runs[i], {u"--tour"_s, m_work.filePath(u"tour-%1"_s.arg(i)), u"--tour-script"_s, m_script});
    for (Run &run : runs) {
        checkEnded(run, {0});
        if (QTest::currentTestFailed())
            return;
        QSettings settings(QDir(run.home->path()).filePath(u"Library/Preferences/defaults.ini"_s),
                           QSettings::IniFormat);
        QVERIFY2(settings.value(u"samplePort"_s).toUInt() > 0, "the bundled service's port was not kept");
    }
}

// Asked to end as a desktop session asks (SIGTERM), the program closes its window and ends as
// the user's close ends it. A second launch in the same home finds what the first one kept.
void ProgramExitTest::closedWindowEnds()
{
    Run run;
    const QString settingsFile = QDir(run.home->path()).filePath(u"Library/Preferences/defaults.ini"_s);
    for (int launch = 0; launch < 2; ++launch) {
        // Up once the bundled service has a port and the program has kept it (again: the first
        // launch's is taken away, while the rest of what it kept stays for the second).
        QSettings(settingsFile, QSettings::IniFormat).remove(u"samplePort"_s);
        start(run, {});
        QVERIFY2(run.process->waitForStarted(30000), qPrintable(run.process->errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(QSettings(settingsFile, QSettings::IniFormat).value(u"samplePort"_s).toUInt() > 0,
                                 120000);
        run.process->terminate();
        checkEnded(run, {0});
        if (QTest::currentTestFailed())
            return;
    }
}

void ProgramExitTest::failingServiceEndsByItself_data()
{
    QTest::addColumn<HttpFault>("fault");
    HttpFault malformed;
    malformed.malformedBody = true;
    QTest::newRow("status 500") << HttpFault::withStatus(500);
    QTest::newRow("malformed body") << malformed;
    QTest::newRow("dropped connection") << HttpFault::dropped();
}

// Every request of every server fails the same way: the program still ends by itself, with
// success or with the tour's own failure where a step needed what a request would have brought.
void ProgramExitTest::failingServiceEndsByItself()
{
    QFETCH(HttpFault, fault);
    SampleService service;
    QVERIFY(service.start());
    service.setFault(u"*"_s, fault);
    const AppSettings::Servers servers = AppSettings::completedWith({}, service.baseUrl());
    Run run;
    start(run, {u"--tour"_s, m_work.filePath(u"failing-%1"_s.arg(QTest::currentDataTag())), u"--tour-script"_s,
                m_script, u"--api-server"_s, servers.api.toString(), u"--play-server"_s, servers.play.toString(),
                u"--static-server"_s, servers.staticConfig.toString(), u"--ad-server"_s, servers.ad.toString(),
                u"--store-lookup"_s, servers.storeLookup.toString()});
    // The service answers on its own thread while this one waits for the program.
    checkEnded(run, {0, kTourFailed});
}

QTEST_GUILESS_MAIN(ProgramExitTest)
#include "tst_programexit.moc"
