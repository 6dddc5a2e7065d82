// The speech component's listenings, driven by a scripted recogniser over audio held in memory:
// which pieces arrive and when, how a listening ends, and what its panel shows.
#include "AppTheme.h"
#include "Controls.h"
#include "Fixtures.h"
#include "HeardSpeech.h"
#include "LocalSpeechRecognizer.h"
#include "RecognizerView.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScriptedSpeechEngine.h"
#include "SpeechAudioSource.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Returns s seconds of silence: qRound(s * kSampleRate) zero samples.
QList<qint16> seconds(double s)
{
    return QList<qint16>(qRound(s * SpeechAudioSource::kSampleRate), 0);
}

// A component on a scripted engine, installed as the shared one, and a screen with a
// recogniser view at its centre.
struct Listening
{
    // Shared by the test and every engine the factory makes, so the engine counters and flags read
    // below through load() are visible from the test thread.
    std::shared_ptr<ScriptedSpeechEngine::Record> record = std::make_shared<ScriptedSpeechEngine::Record>();
    // Raw pointer only; the buffer itself is owned by whoever took the returned unique_ptr.
    BufferAudioSource *source = nullptr; // the last one the component asked for
    int sourcesMade = 0;
    LocalSpeechRecognizer *component = nullptr;
    QWidget screen;
    RecognizerView *view = nullptr;
    HeardSpeech heard;

    // audioSeconds < 0: no microphone.
    Listening(const QString &language, const QString &modelDir, const QString &script, double audioSeconds,
              bool audioEnds)
    {
        // The engine factory ignores its language string and log and always builds a scripted
        // engine over the same script and record; the audio factory counts each call in
        // sourcesMade.
        auto made = std::make_unique<LocalSpeechRecognizer>(
            SpeechOptions{language, modelDir},
            [script, record = record](const QString &, std::shared_ptr<SpeechLog>) {
                return std::make_unique<ScriptedSpeechEngine>(script, record);
            },
            [this, audioSeconds, audioEnds]() -> std::unique_ptr<SpeechAudioSource> {
                ++sourcesMade;
                // A negative length stands for a missing microphone: a source whose start always
                // fails.
                if (audioSeconds < 0) {
                    struct NoInput : SpeechAudioSource
                    {
                        bool start(SpeechAudioSink *) override { return false; }
                        void stop() override {}
                    };
                    return std::make_unique<NoInput>();
                }
                // The buffer holds audioSeconds of silence; audioEnds decides whether it ends
                // after that or stays open for later append() and end() calls.
                auto buffer = std::make_unique<BufferAudioSource>(seconds(audioSeconds), audioEnds);
                source = buffer.get();
                return buffer;
            });
        // The raw pointer is taken before ownership moves into SpeechRecognizer::install.
        component = made.get();
        SpeechRecognizer::install(std::move(made));
        // The app's set-up.
        component->createUtility(u"appid=7d2fa06c,timeout=20000"_s);

        ui::setFrame(&screen, 0, 0, 320, 568);
        screen.show();
        // (160, 284) is the centre of the 320 by 568 screen framed above.
        view = new RecognizerView(QPointF(160, 284), &screen);
        view->setDelegate(&heard);
        view->setParameter(u"iat"_s, RecognizerView::domainKey());
        view->setParameter(u"plain"_s, RecognizerView::resultTypeKey());
    }
    // Deleting the view ends its listening, as viewGoneWhileDecodingHearsNothing relies on, before
    // the shared component is removed.
    ~Listening()
    {
        delete view;
        SpeechRecognizer::install(nullptr);
    }
    // Polls the delegate for up to ms milliseconds and returns false on time-out, so a QVERIFY
    // around it fails instead of hanging.
    bool waitForEnd(int ms = 5000)
    {
        return QTest::qWaitFor([this] { return heard.ended(); }, ms);
    }
};

// Builds a RIFF/WAVE file: a 16-byte fmt chunk, then the bytes in before as an extra chunk, then a
// data chunk whose size field is dataSize as given. For 1600 samples the data is 3200 bytes, and a
// dataSize of -1 is stored as 0xFFFFFFFF. The u16 and u32 lambdas copy host byte order, which is
// the file's little-endian layout only on a little-endian machine.
QByteArray wav(quint16 format, quint16 channels, quint32 rate, quint16 bits, const QByteArray &before, qint32 dataSize,
               const QList<qint16> &samples)
{
    auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char *>(&v), 2); };
    auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char *>(&v), 4); };
    QByteArray data(reinterpret_cast<const char *>(samples.constData()), samples.size() * 2);
    QByteArray fmt = "fmt " + u32(16) + u16(format) + u16(channels) + u32(rate) + u32(rate * channels * bits / 8) +
                     u16(channels * bits / 8) + u16(bits);
    QByteArray body = "WAVE" + fmt + before + "data" + u32(quint32(dataSize)) + data;
    return "RIFF" + u32(quint32(body.size())) + body;
}

} // namespace

class SpeechTest : public QObject
{
    Q_OBJECT

private slots:
    void listenings_data();
    void listenings();
    void modelLoadsAtTheFirstListeningAndOnce();
    void timeOutEndsAStalledListening();
    void panelSitsAtItsCentreAndAnswersItsButtons();
    void aNewListeningCancelsTheRunningOne();
    void viewGoneWhileDecodingHearsNothing();
    void microphoneWithoutDeviceIsNoAudioInput();
    void languageFollowsTheLocale_data();
    void languageFollowsTheLocale();
    void wavFiles_data();
    void wavFiles();

private:
    // The app's texts, as a user sees them.
    ScopedTheme theme{AppTheme::theme()};
};

void SpeechTest::listenings_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("modelDir");
    QTest::addColumn<QString>("script");
    QTest::addColumn<double>("audioSeconds"); // < 0: no microphone
    QTest::addColumn<bool>("audioEnds");      // else the source stays open
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<double>("processedSeconds"); // < 0: not checked
    QTest::addColumn<int>("enginesMade");

    const QString en = u"en-US"_s, model = u"/models/any"_s;
    // Each piece arrives once a later hypothesis settles it. The "~" at 2.4 ends the listening, so
    // only 2.4 of the 3 seconds of audio is processed.
    QTest::newRow("pieces in order as they settle; silence after speech ends it")
        << en << model
        << u"0.3 what; 0.6 what is; 1.0 what is the; 1.4 what is the weather; "
           "1.8 what is the weather like; 2.4 ~"_s
        << 3.0 << true << u""_s << QStringList{u"what"_s, u" is"_s, u" the"_s, u" weather"_s, u" like|last"_s} << 2.4
        << 1;
    // "the" from the first hypothesis waits until 1.5 settles it, so 0.2 yields only "what is".
    QTest::newRow("words that settle together come as one result, keys in order")
        << en << model << u"0.2 what is the; 1.5 what is the weather; 2.0 ~"_s << 3.0 << true << u""_s
        << QStringList{u"what is"_s, u" the"_s, u" weather|last"_s} << 2.0 << 1;
    // "its" at 0.5 is replaced by "is" at 0.9 before anything settles it, so only " is" is ever
    // delivered.
    QTest::newRow("a revised word is never delivered")
        << en << model << u"0.2 what; 0.5 what its; 0.9 what is; 2.0 what is the; 2.5 ~"_s << 3.0 << true << u""_s
        << QStringList{u"what"_s, u" is"_s, u" the|last"_s} << 2.5 << 1;
    // The source never ends; stopping at 1.5 s flushes the unsettled " the" as the last piece.
    QTest::newRow("a stop mid-speech delivers the rest")
        << en << model << u"0.2 what is the; 9 ~"_s << 1.5 << false << u"stop after the first piece"_s
        << QStringList{u"what is"_s, u" the|last"_s} << 1.5 << 1;
    // Processing stops at 20 of the 25 seconds, matching timeout=20000 from the set-up.
    QTest::newRow("the time-out caps a listening") << en << model << u"0.2 go on; 30 ~"_s << 25.0 << true << u""_s
                                                   << QStringList{u"go"_s, u" on|last"_s} << 20.0 << 1;
    // Mandarin pieces are joined without leading blanks.
    QTest::newRow("Mandarin from a dropped-in model: no blanks")
        << u"zh-CN"_s << model << u"0.2 今天 天气; 1.5 今天 天气 怎么样; 2.0 ~"_s << 3.0 << true << u""_s
        << QStringList{u"今天"_s, u"天气"_s, u"怎么样|last"_s} << 2.0 << 1;
    // An empty script hears nothing across all 2 seconds and ends with no speech.
    QTest::newRow("no speech") << en << model << u""_s << 2.0 << true << u""_s << QStringList{u"error:no speech"_s}
                               << 2.0 << 1;
    // Zero seconds of audio that never end, then a stop: no speech, and nothing processed.
    QTest::newRow("a stop before any audio")
        << en << model << u"0.2 what"_s << 0.0 << false << u"stop"_s << QStringList{u"error:no speech"_s} << 0.0 << 1;
    // A script of "!" makes the engine fail its load, so no samples are processed.
    QTest::newRow("a missing model") << en << model << u"!"_s << 2.0 << true << u""_s
                                     << QStringList{u"error:model unavailable"_s} << 0.0 << 1;
    // No model directory for Mandarin: no engine is made and, as the "at once" branch checks, no
    // audio source either.
    QTest::newRow("Mandarin without a model fails at once")
        << u"zh-CN"_s << u""_s << u"0.2 今天"_s << 2.0 << true << u"at once"_s
        << QStringList{u"error:language unavailable"_s} << -1.0 << 0;
    // The missing microphone ends the listening before any engine is made.
    QTest::newRow("no microphone") << en << model << u"0.2 what"_s << -1.0 << true << u""_s
                                   << QStringList{u"error:no audio input"_s} << -1.0 << 0;
    // After the cancel, more audio is appended and the source ended, yet nothing more arrives.
    QTest::newRow("nothing after a cancel mid-speech")
        << en << model << u"0.2 what is; 9 ~"_s << 1.5 << false << u"cancel after the first piece"_s
        << QStringList{u"what"_s, u"error:cancelled"_s} << -1.0 << 1;
    // Even pieces the decoder has already posted are dropped once the cancel comes.
    QTest::newRow("nothing after a cancel, even what was already decoded")
        << en << model << u"0.2 what is; 1.5 ~"_s << 3.0 << true << u"cancel after decoding"_s
        << QStringList{u"error:cancelled"_s} << 1.5 << 1;
}

void SpeechTest::listenings()
{
    QFETCH(QString, language);
    QFETCH(QString, modelDir);
    QFETCH(QString, script);
    QFETCH(double, audioSeconds);
    QFETCH(bool, audioEnds);
    QFETCH(QString, action);
    QFETCH(QStringList, events);
    QFETCH(double, processedSeconds);
    QFETCH(int, enginesMade);

    Listening l(language, modelDir, script, audioSeconds, audioEnds);
    // start succeeds, shows the panel and puts up the prompt text.
    QVERIFY(l.view->start());
    QVERIFY(l.view->isVisible());
    QCOMPARE(l.view->statusLabel()->text(), u"请说话..."_s);

    if (action == u"at once"_s) {
        // Known before any audio: one turn of the event loop brings it, and nothing listened.
        QVERIFY(l.heard.events.isEmpty()); // never inside start()
        QCoreApplication::processEvents();
        QCOMPARE(l.heard.events, events);
        QCOMPARE(l.sourcesMade, 0);
        QCOMPARE(l.view->statusLabel()->text(), u"语音识别暂不支持该语言"_s);
    } else if (action == u"stop"_s) {
        l.view->stop();
    } else if (action.endsWith(u"after the first piece"_s)) {
        // The stop or cancel comes only after the first piece has arrived.
        QTRY_VERIFY(!l.heard.events.isEmpty());
        if (action.startsWith(u"stop"_s)) {
            l.view->stop();
        } else {
            l.view->cancel();
            l.source->append(seconds(3));
            l.source->end();
        }
    } else if (action == u"cancel after decoding"_s) {
        // The decoder has posted its pieces and its end, but they have not been delivered yet.
        QElapsedTimer waited;
        waited.start();
        while (!l.record->finished && waited.elapsed() < 5000)
            QThread::msleep(5);
        QThread::msleep(20);
        l.view->cancel();
    }
    QVERIFY(l.waitForEnd());
    // Waits until the event count stops changing, so anything delivered after the end still counts
    // against the expected list.
    QVERIFY(TestSupport::waitQuiet([&l] { return l.heard.events.size(); })); // anything that would come late

    QCOMPARE(l.heard.events, events);
    // Every delegate call must have come on the main thread.
    QVERIFY(!l.heard.offMainThread);
    QCOMPARE(l.record->made.load(), enginesMade);
    if (processedSeconds >= 0)
        QCOMPARE(l.record->samples.load(), qRound64(processedSeconds * SpeechAudioSource::kSampleRate));
    // The panel closes after a result or a cancel and shows any other error's text.
    const bool showsError = events.last().startsWith(u"error:"_s) && events.last() != u"error:cancelled"_s;
    QCOMPARE(l.view->isVisible(), showsError);
    if (showsError)
        QCOMPARE(l.view->statusLabel()->text(), l.heard.lastError.description);
    QVERIFY(!l.view->isListening());
}

void SpeechTest::modelLoadsAtTheFirstListeningAndOnce()
{
    Listening l(u"en-US"_s, u"/models/any"_s, u"0.2 hello; 0.5 ~"_s, 1.0, true);
    // No engine exists until a listening starts.
    QCOMPARE(l.record->made.load(), 0); // not at launch

    for (int round = 1; round <= 2; ++round) {
        l.heard.events.clear();
        QVERIFY(l.view->start());
        QVERIFY(l.waitForEnd());
        QCOMPARE(l.heard.events, QStringList{u"hello|last"_s});
        // Both rounds share one engine, made and loaded once.
        QCOMPARE(l.record->made.load(), 1);
        QCOMPARE(l.record->loads.load(), 1);
    }
    // Decoding ran off the main thread; the results came back to it.
    QVERIFY(l.record->thread.load() != qApp->thread());
    QVERIFY(!l.heard.offMainThread);
    // The component keeps the last full hypothesis after the listening ends.
    QCOMPARE(l.component->lastHypothesis(), u"hello"_s);
}

void SpeechTest::timeOutEndsAStalledListening()
{
    TestClock clock;
    // The audio never ends and the script has no end mark, so only the time-out can end this
    // listening.
    Listening l(u"en-US"_s, u"/models/any"_s, u"0.2 hello there"_s, 1.0, false);
    QVERIFY(l.view->start());
    // All one second of audio must be consumed before the clock moves.
    QTRY_COMPARE(l.record->samples.load(), qint64(SpeechAudioSource::kSampleRate)); // then no more audio comes
    // 19.9 s is just under the 20 s time-out, so nothing may end yet; the next 0.1 s reaches it.
    clock.advance(19.9);
    QVERIFY(TestSupport::waitQuiet([&l] { return l.heard.events.size(); }));
    QVERIFY(!l.heard.ended());
    clock.advance(0.1);
    QVERIFY(l.waitForEnd());
    QCOMPARE(l.heard.events, (QStringList{u"hello"_s, u" there|last"_s}));
}

void SpeechTest::panelSitsAtItsCentreAndAnswersItsButtons()
{
    Listening l(u"en-US"_s, u"/models/any"_s, u"0.2 turn it up; 9 ~"_s, 1.5, false);
    QVERIFY(!l.view->isVisible());
    QCOMPARE(ui::frame(l.view).center(), QPointF(160, 284));
    QCOMPARE(l.view->stopButton()->currentTitle(), u"说完了"_s);
    QCOMPARE(l.view->cancelButton()->currentTitle(), u"取消"_s);

    // Stop: the rest of what was heard arrives, and the panel closes.
    QVERIFY(l.view->start());
    // "up", the newest word, is still unsettled, so only "turn it" has arrived and is shown.
    QTRY_COMPARE(l.heard.events, QStringList{u"turn it"_s});
    QCOMPARE(l.view->heardLabel()->text(), u"turn it"_s);
    QTest::mouseClick(l.view->stopButton(), Qt::LeftButton);
    QVERIFY(l.waitForEnd());
    QCOMPARE(l.heard.events, (QStringList{u"turn it"_s, u" up|last"_s}));
    QVERIFY(!l.view->isVisible());

    // Cancel: an error for the delegate, and the panel closes.
    l.heard.events.clear();
    QVERIFY(l.view->start());
    // A new listening clears the text heard by the previous one.
    QCOMPARE(l.view->heardLabel()->text(), QString());
    QTest::mouseClick(l.view->cancelButton(), Qt::LeftButton);
    // The cancel error arrives during the click itself, without waiting on the event loop.
    QCOMPARE(l.heard.events, QStringList{u"error:cancelled"_s});
    QCOMPARE(l.heard.lastError.description, u"已取消"_s);
    QVERIFY(!l.view->isVisible());
}

void SpeechTest::aNewListeningCancelsTheRunningOne()
{
    // Zero seconds of audio and an open source, so the first listening waits until something
    // cancels it.
    Listening l(u"en-US"_s, u"/models/any"_s, u"0.2 hello; 0.5 ~"_s, 0.0, false);
    RecognizerView other(QPointF(100, 100), &l.screen);
    HeardSpeech otherHeard;
    other.setDelegate(&otherHeard);
    QVERIFY(l.view->start());
    // Starting a view that is already listening returns false.
    QVERIFY(!l.view->start()); // the same view twice: no

    QVERIFY(other.start());
    QVERIFY(l.waitForEnd());
    QCOMPARE(l.heard.events, QStringList{u"error:cancelled"_s});
    // source now points at the buffer made for the other view's listening, so this audio feeds
    // that one.
    l.source->append(seconds(1.0));
    l.source->end();
    QTRY_COMPARE(otherHeard.events, QStringList{u"hello|last"_s});
    QCOMPARE(l.heard.events.size(), 1);

    // A listening that has ended is not ended again by the next one.
    QVERIFY(l.view->start());
    // Restarting the first view must not end the other view's finished listening a second time.
    QVERIFY(TestSupport::waitQuiet([&] { return otherHeard.events.size() + l.heard.events.size(); }));
    QCOMPARE(otherHeard.events, QStringList{u"hello|last"_s});
}

void SpeechTest::viewGoneWhileDecodingHearsNothing()
{
    Listening l(u"en-US"_s, u"/models/any"_s, u"0.1 hello there; 9 ~"_s, 1.5, false);
    QVERIFY(l.view->start());
    QTRY_VERIFY(!l.heard.events.isEmpty());
    const int heardBefore = l.heard.events.size();
    // Deleting the view mid-listening must stop any further delegate calls.
    delete l.view; // its listening goes with it, and the decoder stops
    // Reset so the Listening destructor's delete does nothing.
    l.view = nullptr;
    QVERIFY(TestSupport::waitQuiet([&l] { return l.heard.events.size(); }));
    QCOMPARE(l.heard.events.size(), heardBefore);
}

void SpeechTest::microphoneWithoutDeviceIsNoAudioInput()
{
    LocalSpeechRecognizer *component = nullptr;
    // No audio factory is given, so the component uses the machine's own input and the outcome
    // depends on the hardware.
    auto made = std::make_unique<LocalSpeechRecognizer>(
        SpeechOptions{u"en-US"_s, u"/models/any"_s}, [](const QString &, std::shared_ptr<SpeechLog>) {
            return std::make_unique<ScriptedSpeechEngine>(u"0.2 hello"_s,
                                                          std::make_shared<ScriptedSpeechEngine::Record>());
        });
    component = made.get();
    SpeechRecognizer::install(std::move(made));
    QWidget screen;
    RecognizerView view(QPointF(160, 284), &screen);
    HeardSpeech heard;
    view.setDelegate(&heard);
    QVERIFY(view.start());
    // The missing device is told as an error; a machine with one just listens.
    (void)QTest::qWaitFor([&heard] { return !heard.events.isEmpty(); }, 5000);
    if (heard.events.isEmpty()) {
        // Clean-up comes before QSKIP because QSKIP returns from the test at once.
        view.cancel();
        SpeechRecognizer::install(nullptr);
        QSKIP("this machine has an input device");
    }
    QCOMPARE(heard.events, QStringList{u"error:no audio input"_s});
    QCOMPARE(view.statusLabel()->text(), u"未检测到麦克风"_s);
    Q_UNUSED(component);
    SpeechRecognizer::install(nullptr);
}

void SpeechTest::languageFollowsTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("hasModel");
    QTest::newRow("Chinese, mainland") << u"zh_CN"_s << u"zh-CN"_s << false;
    // Every Chinese locale maps to zh-CN, and both English ones and C map to en-US.
    QTest::newRow("Chinese, Taiwan") << u"zh_TW"_s << u"zh-CN"_s << false;
    QTest::newRow("English, US") << u"en_US"_s << u"en-US"_s << true;
    QTest::newRow("English, UK") << u"en_GB"_s << u"en-US"_s << true;
    QTest::newRow("C") << u"C"_s << u"en-US"_s << true;
    QTest::newRow("German") << u"de_DE"_s << u"de-DE"_s << false;
}

void SpeechTest::languageFollowsTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, language);
    QFETCH(bool, hasModel);
    QCOMPARE(SpeechOptions::languageForLocale(QLocale(locale)), language);
    // installedModel returns an empty path when no model is installed for the language.
    QCOMPARE(!SpeechOptions::installedModel(language).isEmpty(), hasModel);
}

void SpeechTest::wavFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("samples"); // -1: refused
    // 1600 samples of value 7 take 3200 bytes, the dataSize used by the rows below.
    const QList<qint16> tenth = QList<qint16>(1600, 7);
    QTest::newRow("16 kHz mono 16-bit") << wav(1, 1, 16000, 16, {}, 3200, tenth) << 1600;
    // The length 12 keeps the embedded zero bytes. The chunk claims 3 bytes but holds 4 with its
    // padding, so the reader must skip the padded size to find the data chunk.
    QTest::newRow("another chunk before the data, of odd size") << wav(1, 1, 16000, 16,
                                                                       QByteArray("LIST\x03\x00\x00\x00"
                                                                                  "abc\x00",
                                                                                  12),
                                                                       3200, tenth)
                                                                << 1600;
    // A size field of 0xFFFFFFFF still yields the 1600 samples actually in the file.
    QTest::newRow("data size left open by a streaming writer") << wav(1, 1, 16000, 16, {}, -1, tenth) << 1600;
    QTest::newRow("8 kHz") << wav(1, 1, 8000, 16, {}, 3200, tenth) << -1;
    QTest::newRow("stereo") << wav(1, 2, 16000, 16, {}, 3200, tenth) << -1;
    QTest::newRow("floating point") << wav(3, 1, 16000, 16, {}, 3200, tenth) << -1;
    QTest::newRow("not a WAV file") << QByteArray("ID3\x03 some mp3") << -1;
}

void SpeechTest::wavFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(int, samples);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"clip.wav"_s);
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(file);
    out.close();

    QString error;
    const QList<qint16> read = BufferAudioSource::readWav(path, &error);
    // An error is reported exactly when the file is refused.
    QCOMPARE(error.isEmpty(), samples >= 0);
    if (samples >= 0) {
        QCOMPARE(read.size(), samples);
        QCOMPARE(read.first(), qint16(7));
    }
    // A file that cannot be read is nothing to listen to.
    struct Sink : SpeechAudioSink
    {
        qsizetype written = 0;
        bool ended = false;
        void write(const qint16 *, qsizetype count) override { written += count; }
        void end() override { ended = true; }
    } sink;
    // start fails on a refused file, and the sink then receives no samples; otherwise it receives
    // all of them.
    WavFileAudioSource source(path);
    QCOMPARE(source.start(&sink), samples >= 0);
    QCOMPARE(sink.written, qsizetype(std::max(samples, 0)));
}

QTEST_MAIN(SpeechTest)
#include "tst_speech.moc"
