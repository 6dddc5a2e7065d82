// The speech component on the real recogniser and Debian's US English model, listening to
// clips spoken by espeak-ng and resampled by sox at test time.
#include "AppTheme.h"
#include "Controls.h"
#include "HeardSpeech.h"
#include "LocalSpeechRecognizer.h"
#include "RecognizerView.h"
#include "ScopedTheme.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The sentence espeak-ng speaks in initTestCase. The recognition test requires only that the heard
// text contains "weather", not this exact text.
const QString kSentence = u"what is the weather like in beijing today"_s;

// Succeeds only if the program finishes within 30 seconds, exits normally and returns 0. Otherwise
// it prints the command with the program's standard error and returns false, which the caller's
// QVERIFY turns into a failed setup.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(u' ') << process.readAllStandardError();
        return false;
    }
    return true;
}

// A component on pocketsphinx with the given model folder, listening to one WAV file; it is
// the installed one while it lives.
struct RealListening
{
    // Not owned: after install the component belongs to SpeechRecognizer. The pointer is valid
    // until the destructor installs nullptr.
    LocalSpeechRecognizer *component = nullptr;
    // Parent of the view, so the view is placed on this widget.
    QWidget screen;
    RecognizerView *view = nullptr;
    HeardSpeech heard;

    RealListening(const QString &modelDir, const QString &wavPath, SpeechRecognizer::LogLevel level = {},
                  const QString &logDir = {})
    {
        auto made = std::make_unique<LocalSpeechRecognizer>(
            SpeechOptions{u"en-US"_s, modelDir}, LocalSpeechRecognizer::EngineFactory(),
            [wavPath] { return std::make_unique<WavFileAudioSource>(wavPath); });
        // Taken before the move, since made is empty once install has it.
        component = made.get();
        SpeechRecognizer::install(std::move(made));
        component->setLogLevel(level);
        component->showLogcat(false);
        component->setLogFilePath(logDir);
        component->createUtility(u"appid=7d2fa06c,timeout=20000"_s);
        // The view sits at (160, 284) on screen, and heard receives what it recognises.
        view = new RecognizerView(QPointF(160, 284), &screen);
        view->setDelegate(&heard);
        view->setParameter(u"iat"_s, RecognizerView::domainKey());
        view->setParameter(u"plain"_s, RecognizerView::resultTypeKey());
    }
    ~RealListening()
    {
        // Deleted here, before heard is destroyed, because heard is the view's delegate.
        delete view;
        SpeechRecognizer::install(nullptr);
    }
    bool listen()
    {
        // A failed start returns at once. Otherwise it waits up to 60 seconds for heard to report
        // the end, and returns false on timeout so the test fails instead of hanging.
        return view->start() && QTest::qWaitFor([this] { return heard.ended(); }, 60000);
    }
};

// Standard error goes to a file for a scope: what the library writes there directly is seen.
class CapturedStderr
{
public:
    explicit CapturedStderr(const QString &path)
    {
        // Flushes first, so text already buffered by stdio goes to the old destination, not into
        // the file.
        std::fflush(stderr);
        // Keeps a duplicate of the original descriptor so the destructor can restore it.
        m_saved = dup(STDERR_FILENO);
        // Truncated on open, so each capture starts empty. After dup2, descriptor 2 refers to the
        // file, and fd itself is no longer needed.
        const int fd = open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~CapturedStderr()
    {
        // Writes anything buffered during the scope into the file before the original descriptor
        // is put back.
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
    }

private:
    int m_saved = -1;
};

} // namespace

class SpeechEngineTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void recognisesASpokenSentence();
    void silenceIsNoSpeech();
    void damagedModelsFailWithoutEndingTheProcess_data();
    void damagedModelsFailWithoutEndingTheProcess();
    void libraryLogsIntoTheComponentLog_data();
    void libraryLogsIntoTheComponentLog();

private:
    QString modelCopy(const QString &name);

    // Applies AppTheme::theme() for the life of the test object, so every test function runs under
    // it.
    ScopedTheme theme{AppTheme::theme()};
    // One folder for the whole run. The clips and every damaged model copy live in it.
    QTemporaryDir dir;
    QString sentence, silence;
    // recognisesASpokenSentence expects an empty model folder to resolve to this path.
    const QString model = SpeechOptions::installedModel(u"en-US"_s);
};

void SpeechEngineTest::initTestCase()
{
    QVERIFY(dir.isValid());
    QVERIFY2(QFile::exists(model + u"/en-us/mdef"_s), "scripts/setup installs pocketsphinx-en-us");
    const QString spoken = dir.filePath(u"spoken.wav"_s);
    sentence = dir.filePath(u"sentence.wav"_s);
    silence = dir.filePath(u"silence.wav"_s);
    // espeak-ng writes spoken.wav in its own format, and sox converts that into sentence.wav.
    QVERIFY(run(u"espeak-ng"_s, {u"-v"_s, u"en-us"_s, u"-w"_s, spoken, kSentence}));
    // 0.5 s of silence on both sides; 16 kHz mono 16-bit without dither, so the clip is the same
    // on every run.
    QVERIFY(run(u"sox"_s, {u"-D"_s, spoken, u"-r"_s, u"16000"_s, u"-c"_s, u"1"_s, u"-b"_s, u"16"_s, sentence, u"pad"_s,
                           u"0.5"_s, u"0.5"_s}));
    // -n is sox's null input: two seconds of silence in the same 16 kHz mono 16-bit format.
    QVERIFY(run(u"sox"_s,
                {u"-n"_s, u"-r"_s, u"16000"_s, u"-c"_s, u"1"_s, u"-b"_s, u"16"_s, silence, u"trim"_s, u"0"_s, u"2"_s}));
}

void SpeechEngineTest::recognisesASpokenSentence()
{
    // An empty model folder makes the component use the installed model, as the next line checks.
    RealListening l(QString(), sentence);
    QCOMPARE(l.component->modelFolder(), model);
    QVERIFY(l.listen());

    // Printing the joined pieces shows what was heard even when the test passes.
    qInfo().noquote() << "heard:" << l.heard.events.join(u" / ");
    QVERIFY(l.heard.events.last().endsWith(u"|last"_s));
    QVERIFY2(l.heard.events.size() >= 2, "pieces arrive while the sentence is decoded, not only at its end");
    // Every delegate call must have arrived on the main thread.
    QVERIFY(!l.heard.offMainThread);
    // The pieces joined are the recogniser's own final text, and it heard the weather.
    QCOMPARE(l.heard.text(), l.component->lastHypothesis());
    QVERIFY2(l.heard.text().contains(u"weather"_s), qPrintable(l.heard.text()));
    // From the second piece on, each piece starts with a space, so the joined text keeps its words
    // apart. The "|last" end event is the only exception.
    for (qsizetype i = 1; i < l.heard.events.size(); ++i) {
        if (l.heard.events[i] != u"|last"_s)
            QVERIFY2(l.heard.events[i].startsWith(u' '), qPrintable(l.heard.events[i]));
    }
}

void SpeechEngineTest::silenceIsNoSpeech()
{
    RealListening l(QString(), silence);
    QVERIFY(l.listen());
    // Silence ends in exactly one no-speech error event, and the view shows its no-speech status
    // text.
    QCOMPARE(l.heard.events, QStringList{u"error:no speech"_s});
    QCOMPARE(l.view->statusLabel()->text(), u"没有听到声音"_s);
}

// A copy of the acoustic model (the large language model and dictionary are linked).
QString SpeechEngineTest::modelCopy(const QString &name)
{
    // Each row gets its own folder in dir, so damage to one copy never reaches another copy or the
    // installed model.
    const QString folder = dir.filePath(name);
    QDir().mkpath(folder + u"/en-us"_s);
    const QDir acoustic(model + u"/en-us"_s);
    // The acoustic files are real copies that the damage rows may change.
    for (const QString &file : acoustic.entryList(QDir::Files))
        QFile::copy(acoustic.filePath(file), folder + u"/en-us/"_s + file);
    // These are symlinks. Removing the dictionary in a row deletes only the link, not the
    // installed dictionary.
    QFile::link(model + u"/en-us.lm.bin"_s, folder + u"/en-us.lm.bin"_s);
    QFile::link(model + u"/cmudict-en-us.dict"_s, folder + u"/cmudict-en-us.dict"_s);
    return folder;
}

void SpeechEngineTest::damagedModelsFailWithoutEndingTheProcess_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("loads");
    // With damage and file both empty, no damage branch runs, and the copy must decode to a final
    // piece.
    QTest::newRow("an intact copy loads") << u""_s << u""_s << true;
    QTest::newRow("no folder") << u"remove folder"_s << u""_s << false;
    QTest::newRow("no dictionary") << u"remove"_s << u"cmudict-en-us.dict"_s << false;
    // Given these two, the library ends the process.
    QTest::newRow("no mixture weights") << u"remove"_s << u"en-us/sendump"_s << false;
    QTest::newRow("transition matrices cut short") << u"cut"_s << u"en-us/transition_matrices"_s << false;
    // This one it would load and decode with.
    QTest::newRow("mixture weights cut short") << u"cut"_s << u"en-us/sendump"_s << false;
    QTest::newRow("means cut short") << u"cut"_s << u"en-us/means"_s << false;
    QTest::newRow("model definition replaced by text") << u"text"_s << u"en-us/mdef"_s << false;
}

void SpeechEngineTest::damagedModelsFailWithoutEndingTheProcess()
{
    QFETCH(QString, damage);
    QFETCH(QString, file);
    QFETCH(bool, loads);
    // The data tag names the copy, with spaces turned into dashes: "no dictionary" becomes
    // "no-dictionary".
    QString folder = modelCopy(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
    const QString path = folder + u'/' + file;
    if (damage == u"remove folder"_s) {
        QDir(folder).removeRecursively();
    } else if (damage == u"remove"_s) {
        QVERIFY(QFile::remove(path));
    } else if (damage == u"cut"_s) {
        QFile f(path);
        // Keeps the first two thirds; a 300-byte file is cut to 200 bytes.
        QVERIFY(f.resize(f.size() * 2 / 3));
    } else if (damage == u"text"_s) {
        QFile f(path);
        // Truncates the file and leaves one line of text in place of the binary model definition.
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a model\n");
    }

    RealListening l(folder, sentence);
    // Listening must end normally even for a broken model. The failure arrives as an error event,
    // and the process has to survive for this line to run.
    QVERIFY(l.listen());
    if (loads) {
        QVERIFY(l.heard.events.last().endsWith(u"|last"_s));
    } else {
        // A broken model ends with exactly one "model unavailable" event and the view's matching
        // status text.
        QCOMPARE(l.heard.events, QStringList{u"error:model unavailable"_s});
        QCOMPARE(l.view->statusLabel()->text(), u"语音模型缺失或已损坏"_s);
    }
}

void SpeechEngineTest::libraryLogsIntoTheComponentLog_data()
{
    QTest::addColumn<SpeechRecognizer::LogLevel>("level");
    QTest::addColumn<bool>("libraryInfo");
    QTest::newRow("everything") << SpeechRecognizer::LogLevel::All << true;
    QTest::newRow("errors only") << SpeechRecognizer::LogLevel::Errors << false;
}

void SpeechEngineTest::libraryLogsIntoTheComponentLog()
{
    QFETCH(SpeechRecognizer::LogLevel, level);
    QFETCH(bool, libraryInfo);
    QTemporaryDir logDir;
    const QString errPath = logDir.filePath(u"stderr.txt"_s);
    {
        RealListening l(QString(), sentence, level, logDir.path());
        CapturedStderr captured(errPath);
        QVERIFY(l.listen());
    }
    QFile log(logDir.filePath(QString::fromLatin1(SpeechLog::kFileName)));
    // A log that was never written reads as empty, so both checks below then come out false.
    const QByteArray logged = log.open(QIODevice::ReadOnly) ? log.readAll() : QByteArray();
    // The library's lines name their source file: "INFO: acmod.c(...)".
    QCOMPARE(logged.contains("INFO: acmod.c"), libraryInfo);
    // The component's own end-of-listening line follows the same level as the library's lines.
    QCOMPARE(logged.contains("listening ended by"), libraryInfo);
    QFile err(errPath);
    QVERIFY(err.open(QIODevice::ReadOnly));
    const QByteArray written = err.readAll();
    // At either level, the library's info lines and its configuration dump never reach standard
    // error. The first 300 bytes are shown on failure.
    QVERIFY2(!written.contains("INFO:") && !written.contains("Current configuration"), written.left(300).constData());
}

QTEST_MAIN(SpeechEngineTest)
#include "tst_speech_engine.moc"
