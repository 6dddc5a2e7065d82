// The music player on the real back-end (libmpv, no sound device) in real time: generated
// songs of two seconds play to their end and the cycle mode moves on once per song.
#include "AppPaths.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "LocalMediaLibrary.h"
#include "MediaFixtures.h"
#include "MovieModuleAccess.h"
#include "NimboMusicViewController.h"
#include "ViewTestHelpers.h"

#include <QDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kWait = 20000; // bounded waits only

} // namespace

class MusicPlayerMpvTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase();
    void cycleModeMovesToTheNextSongAtItsEnd_data();
    void cycleModeMovesToTheNextSongAtItsEnd();
};

void MusicPlayerMpvTest::cleanupTestCase()
{
    MpvModule::setAudioOutput(u"auto"_s);
}

void MusicPlayerMpvTest::cycleModeMovesToTheNextSongAtItsEnd_data()
{
    QTest::addColumn<QString>("output");
    QTest::newRow("no sound output") << u"null"_s;
    // The app's own choice, here on a machine without a sound device: played, not failed.
    QTest::newRow("the app's output") << u"auto"_s;
}

void MusicPlayerMpvTest::cycleModeMovesToTheNextSongAtItsEnd()
{
    QFETCH(QString, output);
    MpvModule::setAudioOutput(output);
    const QString folder = AppPaths::tmpFile(u"Music-"_s + output);
    using MediaFixtures::Song;
    QVERIFY(MediaFixtures::writeSong(folder + u"/1.mp3"_s, Song{u"1 第一首"_s, u"样例乐队"_s, QColor(), 2}));
    QVERIFY(MediaFixtures::writeSong(folder + u"/2.m4a"_s, Song{u"2 第二首"_s, QString(), QColor(), 2}));
    QVERIFY(MediaFixtures::writeSong(folder + u"/3.mp3"_s, Song{u"3 第三首"_s, QString(), QColor(), 2}));
    const QList<MediaItem> songs = FolderMediaLibrary::scanSongs(folder);
    QCOMPARE(songs.size(), 3);
    QCOMPARE(songs.at(1).title, u"2 第二首"_s); // in title order

    ViewTest::TestWindow window;
    window->setRootViewController(
        std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>()));
    auto *nav = qobject_cast<NavigationController *>(window->rootViewController());
    auto owned = std::make_unique<NimboMusicViewController>(songs.first().assetUrl);
    owned->setCurrentIndex(0);
    owned->setUrlArray(songs);
    QPointer<NimboMusicViewController> screen = owned.get();
    nav->pushViewController(std::move(owned), false);
    TAP(screen->orderBtn());
    QCOMPARE(screen->playOrder(), int(NimboMusicViewController::Cycle));
    MoviePlayer *player = screen->moviePlayer();

    QTRY_COMPARE_WITH_TIMEOUT(player->playbackState(), MoviePlayer::PlaybackState::Playing, kWait);
    QTRY_VERIFY_WITH_TIMEOUT(player->duration() > 1.5, kWait);
    // The end of the first song: the second one plays, and only it (one advance per song).
    QTRY_COMPARE_WITH_TIMEOUT(screen->currentIndex(), 1, kWait);
    QCOMPARE(player->contentUrl(), songs.at(1).assetUrl);
    QCOMPARE(screen->titleLbl()->text(), songs.at(1).title);
    QCOMPARE(screen->nameLbl()->text(), u"未知艺术家"_s);
    QTRY_VERIFY_WITH_TIMEOUT(
        player->playbackState() == MoviePlayer::PlaybackState::Playing && player->currentPlaybackTime() > 0.3, kWait);
    QCOMPARE(screen->currentIndex(), 1);
    QCOMPARE(player->contentUrl(), songs.at(1).assetUrl);
    QVERIFY(screen);
    QCOMPARE(nav->topViewController(), screen.data());
}

QTEST_MAIN(MusicPlayerMpvTest)
#include "tst_musicplayer_mpv.moc"
