// The heavy components without their modules: the program runs on, each component fails in its
// own way (the web view's load, the speech panel's error, the player's finish with an error, the
// media probe's error, songs listed by their file names), and each missing module is told once
// on the console. Then the same program finds the modules in the build folder and they work.
#include "Controls.h"
#include "HeardSpeech.h"
#include "LocalSpeechRecognizer.h"
#include "MediaFixtures.h"
#include "MediaTags.h"
#include "MediaTagsModule.h"
#include "MovieModule.h"
#include "MoviePlayer.h"
#include "MpvMediaProbe.h"
#include "PlatformModules.h"
#include "RecognizerView.h"
#include "SpeechAudioSource.h"
#include "SpeechModule.h"
#include "WebEngineModule.h"
#include "WebView.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWait = 10000;

// The console lines about modules, while it lives.
class ModuleLines
{
public:
    ModuleLines()
    {
        s_lines = &lines;
        s_previous = qInstallMessageHandler(&ModuleLines::handle);
    }
    ~ModuleLines()
    {
        qInstallMessageHandler(s_previous);
        s_lines = nullptr;
    }
    int count(const QString &module) const
    {
        int n = 0;
        for (const QString &line : lines)
            n += line.contains(u"module "_s + module + u" cannot be loaded"_s);
        return n;
    }
    QStringList lines;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (s_lines && message.startsWith(u"module "_s))
            s_lines->append(message);
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QStringList *s_lines = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
};

// A QObject, since a web view keeps only delegates that can tell it they are gone.
class RecordingDelegate : public QObject, public WebViewDelegate
{
public:
    QStringList events;
    WebError error;
    void webViewDidStartLoad(WebView *) override { events << u"start"_s; }
    void webViewDidFinishLoad(WebView *) override { events << u"finish"_s; }
    void webViewDidFailLoadWithError(WebView *, const WebError &e) override
    {
        error = e;
        events << u"fail"_s;
    }
};

// One use of each component as a screen makes it; answers what the screen would see.
QString useWebView()
{
    WebView view(QRectF(0, 0, 320, 480));
    RecordingDelegate delegate;
    view.setDelegate(&delegate);
    view.loadRequest(QUrl(u"http://127.0.0.1:9/prize"_s));
    // The failure arrives on a later turn, never inside the call.
    if (!delegate.events.isEmpty() || WebView::loadsInProgress() != 1)
        return u"told inside the call"_s;
    if (!QTest::qWaitFor([&] { return delegate.events.size() >= 2; }, kWait))
        return u"nothing told"_s;
    if (WebView::loadsInProgress() != 0 || view.isLoading() || view.isShowingPage())
        return u"still under way"_s;
    return delegate.events.join(u' ') + u' ' +
           (delegate.error.domain == WebError::Domain::Internal ? u"internal"_s : u"other"_s);
}

QString useSpeech()
{
    // A model folder that exists, so that only the recogniser itself is missing.
    QTemporaryDir model;
    auto made = std::make_unique<LocalSpeechRecognizer>(SpeechOptions{u"en-US"_s, model.path()});
    LocalSpeechRecognizer *component = made.get();
    SpeechRecognizer::install(std::move(made));
    component->createUtility(u"appid=7d2fa06c,timeout=20000"_s);
    QWidget screen;
    auto *view = new RecognizerView(QPointF(160, 284), &screen);
    HeardSpeech heard;
    view->setDelegate(&heard);
    view->start();
    const bool ended = QTest::qWaitFor([&] { return heard.ended(); }, kWait);
    QString result = ended ? heard.events.join(u' ') : u"nothing heard"_s;
    // The panel stays up with the error's text.
    if (view->isHidden() || view->statusLabel()->text() != heard.lastError.description ||
        heard.lastError.description.isEmpty())
        result += u" (not on the panel)"_s;
    delete view;
    SpeechRecognizer::install(nullptr);
    return result;
}

QString useMoviePlayer()
{
    std::unique_ptr<MoviePlayer> player = MoviePlayer::create();
    QStringList events;
    QObject::connect(player.get(), &MoviePlayer::playbackDidFinish, player.get(), [&](MoviePlayer::FinishReason r) {
        events << (r == MoviePlayer::FinishReason::PlaybackError ? u"finished error"_s : u"finished end"_s);
    });
    QObject::connect(player.get(), &MoviePlayer::playbackStateDidChange, player.get(),
                     [&](MoviePlayer::PlaybackState) { events << u"state"_s; });
    player->view(); // the host puts the picture on screen before playing
    player->setContentUrl(u"http://127.0.0.1:9/a.mp4"_s);
    player->prepareToPlay();
    player->play();
    if (!events.isEmpty())
        return u"told inside the call"_s;
    if (!QTest::qWaitFor([&] { return !events.isEmpty(); }, kWait))
        return u"nothing told"_s;
    // Whatever else the player posted arrives now: a second finish would be wrong.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return events.join(u' ') +
           (player->playbackState() == MoviePlayer::PlaybackState::Stopped ? u" stopped"_s : u" not stopped"_s);
}

QString useMediaProbe()
{
    const MpvMediaProbe probe = MpvMediaProbe::probe(QStringLiteral(TOLVA_TEST_DATA_DIR "/none.mp4"), true);
    if (probe.error.isEmpty())
        return u"no error"_s;
    return probe.duration == 0 && probe.frame.isNull() ? u"error"_s : u"error with a result"_s;
}

// A tagged song with a cover: without the module it is still listed, playable, under its file
// name, with neither the tags nor the cover.
QString useMediaTags()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"track 01.mp3"_s);
    if (!MediaFixtures::writeSong(path, {u"Tagged"_s, u"Someone"_s, Qt::red, 1}))
        return u"no fixture"_s;
    const MediaItem item = MediaTags::read(path);
    QStringList seen;
    seen << item.title << (item.assetUrl.isEmpty() ? u"no address"_s : u"address"_s)
         << (item.artist.isEmpty() ? u"no artist"_s : item.artist)
         << (item.hasArtwork || !MediaTags::cover(path).isNull() ? u"cover"_s : u"no cover"_s);
    return seen.join(u", "_s);
}

} // namespace

class ModulesMissingTest : public QObject
{
    Q_OBJECT

    QStringList m_defaultFolders;

private slots:
    void initTestCase() { m_defaultFolders = PlatformModules::searchPath(); }
    void componentsFailInTheirOwnWay_data();
    void componentsFailInTheirOwnWay();
    void theBuildFolderHasEveryModule();
};

void ModulesMissingTest::componentsFailInTheirOwnWay_data()
{
    QTest::addColumn<QString>("folder"); // what the only module folder holds
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("expected");

    const std::pair<const char *, const char *> components[] = {
        {"tolva_web", "start fail internal"},
        {"tolva_speech", "error:model unavailable"},
        {"tolva_movie", "finished error stopped"},
        {"tolva_movie (probe)", "error"},
        {"tolva_tags", "track 01, address, no artist, no cover"},
    };
    for (const char *folder : {"empty", "broken files"}) {
        for (const auto &[module, expected] : components)
            QTest::addRow("%s, %s", folder, module)
                << QString::fromLatin1(folder) << QString::fromLatin1(module) << QString::fromLatin1(expected);
    }
}

void ModulesMissingTest::componentsFailInTheirOwnWay()
{
    QFETCH(QString, folder);
    QFETCH(QString, module);
    QFETCH(QString, expected);

    QTemporaryDir modules;
    QVERIFY(modules.isValid());
    if (folder == u"broken files") {
        // Files of the right names that are no libraries: the load itself fails.
        for (const char *name : {"libtolva_web.so", "libtolva_speech.so", "libtolva_movie.so", "libtolva_tags.so"}) {
            QFile file(modules.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a shared library\n");
        }
    }
    PlatformModules::setSearchPath({modules.path()});

    const std::function<QString()> use = module == u"tolva_web"_s      ? useWebView
                                         : module == u"tolva_speech"_s ? useSpeech
                                         : module == u"tolva_movie"_s  ? useMoviePlayer
                                         : module == u"tolva_tags"_s   ? useMediaTags
                                                                       : useMediaProbe;
    const QString name = module.section(u' ', 0, 0);
    ModuleLines lines;
    // Used twice, as a screen opened twice would: the same failure, told on the console once.
    QCOMPARE(use(), expected);
    QCOMPARE(use(), expected);
    QCOMPARE(lines.count(name), 1);
    const QString error = name == u"tolva_web"_s      ? PlatformModules::webError()
                          : name == u"tolva_speech"_s ? PlatformModules::speechError()
                          : name == u"tolva_tags"_s   ? PlatformModules::tagsError()
                                                      : PlatformModules::movieError();
    QVERIFY2(!error.isEmpty(), "no reason kept");
    if (folder == u"empty")
        QVERIFY2(error.contains(modules.path()), qPrintable(error));
}

// The folders a program run from the build looks in hold every module, and each is one of
// this program's.
void ModulesMissingTest::theBuildFolderHasEveryModule()
{
    PlatformModules::setSearchPath(m_defaultFolders);
    QVERIFY2(PlatformModules::web(), qPrintable(PlatformModules::webError()));
    QVERIFY2(PlatformModules::speech(), qPrintable(PlatformModules::speechError()));
    QVERIFY2(PlatformModules::movie(), qPrintable(PlatformModules::movieError()));
    QVERIFY(PlatformModules::movie()->createPlayer()->inherits("MpvMoviePlayer"));
    QVERIFY2(PlatformModules::tags(), qPrintable(PlatformModules::tagsError()));
    QCOMPARE(useMediaTags(), u"Tagged, address, Someone, cover"_s);
}

QTEST_MAIN(ModulesMissingTest)
#include "tst_modules_missing.moc"
