// The speech component's recogniser on Debian's US English model: how long the model takes to
// load (the first voice search waits for it), and the real-time factor of decoding (decode
// seconds / audio seconds) on a 3 s clip spoken by espeak-ng, fed in the listening's 0.1 s
// blocks with the hypothesis read after each, as a listening does.
#include "LocalSpeechRecognizer.h"
#include "PlatformModules.h"
#include "SpeechAudioSource.h"
#include "SpeechDecoder.h"
#include "SpeechEngine.h"
#include "SpeechModule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

#include <benchmark/benchmark.h>

namespace {

// The recogniser as the app gets it: from the speech module.
std::unique_ptr<SpeechEngine> makeEngine(const QString &folder, std::shared_ptr<SpeechLog> log)
{
    SpeechModule *module = PlatformModules::speech();
    if (!module)
        qFatal("the speech module does not load: %s", qPrintable(PlatformModules::speechError()));
    return module->createEngine(folder, std::move(log));
}

constexpr double kClipSeconds = 3.0;
QList<qint16> clip;

QString model()
{
    return SpeechOptions::installedModel(QStringLiteral("en-US"));
}

bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// "what is the weather like in beijing today", 0.3 s of silence before it, cut to 3 s.
bool makeClip()
{
    QTemporaryDir dir;
    const QString spoken = dir.filePath(QStringLiteral("spoken.wav"));
    const QString wav = dir.filePath(QStringLiteral("clip.wav"));
    if (!run(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-w"), spoken,
                                           QStringLiteral("what is the weather like in beijing today")}))
        return false;
    if (!run(QStringLiteral("sox"),
             {QStringLiteral("-D"), spoken, QStringLiteral("-r"), QStringLiteral("16000"), QStringLiteral("-c"),
              QStringLiteral("1"), QStringLiteral("-b"), QStringLiteral("16"), wav, QStringLiteral("pad"),
              QStringLiteral("0.3"), QStringLiteral("3"), QStringLiteral("trim"), QStringLiteral("0"),
              QString::number(kClipSeconds)}))
        return false;
    clip = BufferAudioSource::readWav(wav);
    return clip.size() == qsizetype(kClipSeconds * SpeechAudioSource::kSampleRate);
}

void BM_ModelLoad(benchmark::State &state)
{
    auto log = std::make_shared<SpeechLog>();
    for (auto _ : state) {
        auto made = makeEngine(model(), log);
        SpeechEngine &engine = *made;
        QElapsedTimer timer;
        timer.start();
        QString error;
        const bool loaded = engine.load(&error);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (!loaded) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
}
BENCHMARK(BM_ModelLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_DecodeRealTimeFactor(benchmark::State &state)
{
    auto made = makeEngine(model(), std::make_shared<SpeechLog>());
    SpeechEngine &engine = *made;
    QString error;
    if (!engine.load(&error)) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    double decoded = 0;
    QString heard;
    for (auto _ : state) {
        engine.startUtterance();
        for (qsizetype at = 0; at < clip.size(); at += SpeechDecoder::kBlock) {
            engine.process(clip.constData() + at, std::min(SpeechDecoder::kBlock, clip.size() - at));
            engine.inSpeech();
            benchmark::DoNotOptimize(engine.hypothesis());
        }
        heard = engine.finishUtterance().join(u' ');
        decoded += kClipSeconds;
    }
    // Seconds of decoding per second of audio: below 1 keeps up with speech.
    state.counters["rtf"] = benchmark::Counter(decoded, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(heard.toStdString());
}
BENCHMARK(BM_DecodeRealTimeFactor)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (!makeClip()) {
        std::fprintf(stderr, "bench_speech: cannot make the clip (espeak-ng and sox, from scripts/setup)\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
