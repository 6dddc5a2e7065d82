// The local media browser on Pictures, Music and Videos folders the test writes: the strip's
// three buttons, the views built on first use, the album grid, the song and video rows, the
// screens a tap opens, and an empty library.
#include "AppPaths.h"
#include "Controls.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "FakeMoviePlayer.h"
#include "Images.h"
#include "LocalMediaCells.h"
#include "LocalMediaLibrary.h"
#include "LocalMediaViewController.h"
#include "MediaFixtures.h"
#include "MovieType.h"
#include "NimboMovieViewController.h"
#include "NimboMusicViewController.h"
#include "PhotoFixtures.h"
#include "PhotoLibrary.h"
#include "PhotoViewController.h"
#include "Scheduler.h"
#include "ViewTestHelpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Each test function builds its own window through open(), over the one tree of files that
// initTestCase writes under root; init points the app's three folders at that tree and installs
// folder-backed libraries, and cleanup undoes this in the reverse order.
class LocalMediaTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stripShowsTheSelectedKind();
    void kindsAreBuiltOnFirstUse();
    void albumGridOpensTheAlbum();
    void songRows_data();
    void songRows();
    void songTapOpensThePlayer();
    void videoRowsAndTheirPlayer();
    void emptyLibraryGivesEmptyLists();

private:
    // Pushes a LocalMediaViewController over a placeholder root screen, then advances the virtual
    // clock half a second so that the animated push has finished before any check.
    LocalMediaViewController *open();
    bool loaded() const;
    // Valid only after open(): it dereferences window, which is empty before the first open() and
    // after cleanup.
    NavigationController *nav() const { return qobject_cast<NavigationController *>((*window)->rootViewController()); }
    // Resolves a name under the temporary root; for example, path("Music/a.mp3") gives
    // <root>/Music/a.mp3. Both the fixtures and the AppPaths settings use it.
    QString path(const QString &name) const { return QDir(root.path()).filePath(name); }

    // QTemporaryDir deletes its folder when it is destroyed, so the fixtures last for the whole
    // run and are shared by every test function.
    QTemporaryDir root;
    std::unique_ptr<TestClock> clock;
    std::unique_ptr<ViewTest::TestWindow> window;
    // QPointer turns null if the navigation controller, which owns the screen after the push,
    // deletes it.
    QPointer<LocalMediaViewController> screen;
};

void LocalMediaTest::initTestCase()
{
    // Every later path depends on this folder having been created.
    QVERIFY(root.isValid());
    // Pictures: two loose photos and a 59-second video ("Camera Roll"), an album of three.
    QCOMPARE(PhotoFixtures::writeAlbum(path(u"Pictures"_s), 2).size(), 2);
    // The 59 seconds show up later as "00:00:59" in the video row of the album clip.
    QVERIFY(MediaFixtures::writeVideo(path(u"Pictures/clip.mp4"_s), 59));
    QCOMPARE(PhotoFixtures::writeAlbum(path(u"Pictures/旅行"_s), 3).size(), 3);
    using MediaFixtures::Song;
    // Row 0 of songRows expects this exact title, artist and cover colour.
    QVERIFY(MediaFixtures::writeSong(path(u"Music/a.mp3"_s), Song{u"Alpha"_s, u"样例乐队"_s, QColor(220, 30, 30), 2}));
    // The empty artist and the invalid colour produce row 1 of songRows, which uses the default
    // music image.
    QVERIFY(MediaFixtures::writeSong(path(u"Music/b.m4a"_s), Song{u"Beta"_s, QString(), QColor(), 2}));
    // 3725 seconds is 1 h 2 min 5 s, which videoRowsAndTheirPlayer reads back as "01:02:05".
    QVERIFY(MediaFixtures::writeVideo(path(u"Videos/long.mp4"_s), 3725));
}

void LocalMediaTest::init()
{
    // These are set again before each test because emptyLibraryGivesEmptyLists moves all three
    // folders elsewhere.
    AppPaths::setPictures(path(u"Pictures"_s));
    AppPaths::setMusic(path(u"Music"_s));
    AppPaths::setVideos(path(u"Videos"_s));
    PhotoLibrary::install(std::make_unique<FolderPhotoLibrary>());
    LocalMediaLibrary::install(std::make_unique<FolderMediaLibrary>());
    // A new clock means every test starts its virtual time from zero.
    clock = std::make_unique<TestClock>();
}

void LocalMediaTest::cleanup()
{
    // The window goes first, so its views are gone before the clock and libraries they may use are
    // removed.
    window.reset();
    // Runs the pending deleteLater calls now; otherwise those objects would outlive the libraries
    // and clock torn down next.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    clock.reset();
    PhotoLibrary::install(nullptr);
    LocalMediaLibrary::install(nullptr);
    AppPaths::setPictures({});
    AppPaths::setMusic({});
    AppPaths::setVideos({});
}

LocalMediaViewController *LocalMediaTest::open()
{
    // Assigning a new window destroys any window left over from an earlier open() in the same
    // test.
    window = std::make_unique<ViewTest::TestWindow>();
    (*window)->setRootViewController(
        std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>()));
    auto owned = std::make_unique<LocalMediaViewController>();
    // Set before the push; this is consistent with the photo view's frame in
    // kindsAreBuiltOnFirstUse, which reaches the bottom edge at 568.
    owned->hidesBottomBarWhenPushed = true;
    screen = owned.get();
    nav()->pushViewController(std::move(owned), true);
    ViewTest::advance(*clock, 0.5);
    return screen;
}

// Every list read: albums, each album's photos and videos, songs and videos.
bool LocalMediaTest::loaded() const
{
    // The expected counts follow from the fixtures: two groups (the loose Pictures files and 旅行),
    // two songs, and one entry each in mp4Array and movArray. albumGridOpensTheAlbum shows that
    // movArray holds the Pictures clip.
    return PhotoLibrary::shared().pendingCount() == 0 && LocalMediaLibrary::shared().pendingCount() == 0 &&
           screen->groupArray().size() == 2 && screen->musicArray().size() == 2 && screen->mp4Array().size() == 1 &&
           screen->movArray().size() == 1;
}

void LocalMediaTest::stripShowsTheSelectedKind()
{
    open();
    QCOMPARE(screen->m_viewNaviBar()->m_labelTitle()->text(), u"本地媒体"_s);
    SegmentedControl *strip = screen->segments();
    QCOMPARE(ui::tag(strip), LocalMediaViewController::kSegmentsTag);
    // A 21-point inset on each side gives a width of 320 − 42 = 278, at 5 points down and 28
    // points high.
    QCOMPARE(ui::frame(strip), QRectF(21, 5, 320 - 42, 28));
    QCOMPARE(strip->selectedSegmentIndex(), 0);
    const QStringList titles{u"图片"_s, u"音乐"_s, u"视频"_s};
    for (int selected = 0; selected < 3; ++selected) {
        strip->setSelectedSegmentIndex(selected);
        screen->mediaSegmentSelect(selected);
        for (int i = 0; i < 3; ++i) {
            // The buttons are found by tag, counting down: 图片 has tag 12, 音乐 11 and 视频 10.
            TAKE_VIEW(Button, button, strip, 12 - i);
            QCOMPARE(button->titleForState(Button::Normal), titles.at(i));
            QCOMPARE(button->titleColorForState(Button::Normal), i == selected ? QColor(Qt::white) : QColor(Qt::gray));
            QVERIFY(!ui::isUserInteractionEnabled(button)); // a tap reaches the segment beneath
            // Glyph and title side by side, both inside the 28-point segment.
            const QRectF bounds(QPointF(0, 0), QSizeF(button->size()));
            QVERIFY(bounds.contains(button->imageRect()));
            QVERIFY(bounds.contains(button->titleRect()));
            QVERIFY(!button->imageRect().intersects(button->titleRect()));
        }
    }
    // A tap on a button's place selects its segment.
    TAKE_VIEW(Button, music, strip, 11);
    // Tag 11 is the music button; because the button does not take touches, the tap selects
    // segment 1, and that also builds musicView.
    TAP(music);
    QCOMPARE(strip->selectedSegmentIndex(), 1);
    QVERIFY(screen->musicView());
}

void LocalMediaTest::kindsAreBuiltOnFirstUse()
{
    open();
    // Before any selection, only the photo view exists.
    QVERIFY(!screen->musicView());
    QVERIFY(!screen->videoView());
    // 64 points of navigation bar plus 38 of strip area, subtracted from the 568-point height,
    // gives 466.
    QCOMPARE(ui::frame(screen->photoView()), QRectF(0, 64 + 38, 320, 568 - 64 - 38));
    screen->mediaSegmentSelect(1);
    View *music = screen->musicView();
    QVERIFY(music);
    QCOMPARE(ui::frame(music), ui::frame(screen->photoView()));
    QCOMPARE(ui::tag(screen->musicTable()), LocalMediaViewController::kMusicTableTag);
    screen->mediaSegmentSelect(2);
    View *videos = screen->videoView();
    QVERIFY(videos);
    QCOMPARE(ui::tag(screen->videoTable()), LocalMediaViewController::kVideoTableTag);
    screen->mediaSegmentSelect(1);
    screen->mediaSegmentSelect(0);
    screen->mediaSegmentSelect(1);
    // The same views, only brought to the front.
    QCOMPARE(screen->musicView(), music);
    QCOMPARE(screen->videoView(), videos);
    const QObjectList stack = screen->view()->children();
    // A later position among the children means drawn on top; the final select(1) brought music to
    // the front.
    QVERIFY(stack.indexOf(music) > stack.indexOf(videos));
    QVERIFY(stack.indexOf(music) > stack.indexOf(screen->photoView()));
}

void LocalMediaTest::albumGridOpensTheAlbum()
{
    open();
    // The libraries load asynchronously; QTRY keeps spinning the event loop for up to 30 real
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(loaded(), 30000);
    // A further 0.1 s of virtual time lets the grid lay out its cells.
    ViewTest::advance(*clock, 0.1);
    CollectionView *grid = screen->collectionView();
    auto *first = qobject_cast<LocalCollectionViewCell *>(grid->cellForItem(IndexPath{0, 0}));
    auto *second = qobject_cast<LocalCollectionViewCell *>(grid->cellForItem(IndexPath{0, 1}));
    QVERIFY(first && second);
    QCOMPARE(ui::frame(first).size(), QSizeF(94, 115));
    QCOMPARE(ui::frame(first).topLeft(), QPointF(9, 9));
    // The loose Pictures files make up the first group, under the name 相机胶卷.
    QCOMPARE(first->nameLabel()->text(), u"相机胶卷"_s);
    QCOMPARE(second->nameLabel()->text(), u"旅行"_s);
    // (A view's frame lands on whole points: 17.5, 15.5 shows at 18, 16.)
    QCOMPARE(ui::frame(first->posterView()), QRectF(18, 16, 68, 68));
    // The poster is filled in on a later turn, after the cell already exists.
    QTRY_VERIFY_WITH_TIMEOUT(!first->posterView()->image().isNull(), 20000);
    // Only photos go to the album's list; the video goes to the video list.
    QCOMPARE(screen->photoArray().at(0)->size(), 2);
    QCOMPARE(screen->movArray(), QStringList{PhotoFixtures::addressOf(path(u"Pictures/clip.mp4"_s))});
    // The 0.6 s advance that follows lets the album screen's push animation finish.
    TAP(second);
    ViewTest::advance(*clock, 0.6);
    auto *album = qobject_cast<PhotoViewController *>(nav()->topViewController());
    QVERIFY(album);
    QCOMPARE(album->m_viewNaviBar()->m_labelTitle()->text(), u"旅行"_s);
    QCOMPARE(album->tableView()->numberOfRows(0), 1);
    QVERIFY(album->hidesBottomBarWhenPushed);
}

void LocalMediaTest::songRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QColor>("cover");
    QTest::newRow("tagged, with a cover") << 0 << u"Alpha"_s << u"样例乐队"_s << QColor(220, 30, 30);
    QTest::newRow("no artist, no cover") << 1 << u"Beta"_s << QString() << QColor();
}

void LocalMediaTest::songRows()
{
    QFETCH(int, row);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(QColor, cover);
    open();
    QTRY_VERIFY_WITH_TIMEOUT(loaded(), 30000);
    // The music table exists only once segment 1 has been selected.
    screen->mediaSegmentSelect(1);
    TableView *table = screen->musicTable();
    QCOMPARE(table->numberOfRows(0), 2);
    auto *cell = qobject_cast<LocalTableViewCell *>(table->cellForRow(IndexPath{0, row}));
    QVERIFY(cell);
    QCOMPARE(cell->reuseIdentifier(), LocalMediaViewController::kMusicIdentifier);
    QCOMPARE(ui::frame(cell->picture()), QRectF(5, 2, 66, 66));
    // The title starts at 79, which is the picture's 5 + 66 plus an 8-point gap.
    QCOMPARE(ui::frame(cell->title()), QRectF(79, 15, 160, 15));
    QCOMPARE(cell->title()->text(), title);
    QCOMPARE(cell->name()->text(), artist);
    if (cover.isValid()) {
        // The cover arrives later, so the test waits for the sampled colour to come within 24 of
        // the fixture colour.
        QTRY_VERIFY_WITH_TIMEOUT(
            PhotoFixtures::similar(PhotoFixtures::colourAt(cell->picture()->image().toImage()), cover, 24), 20000);
        QCOMPARE(cell->picture()->image().size(), QSize(70, 70));
    } else {
        // A song without artwork shows the bundled default image, compared pixel for pixel.
        QCOMPARE(cell->picture()->image().toImage(), Images::named(u"music_default.png"_s).toImage());
    }
}

void LocalMediaTest::songTapOpensThePlayer()
{
    FakeMoviePlayers players; // the player makes no sound here
    open();
    QTRY_VERIFY_WITH_TIMEOUT(loaded(), 30000);
    screen->mediaSegmentSelect(1);
    // Row 1 is Beta, the song written from Music/b.m4a.
    TableViewCell *cell = screen->musicTable()->cellForRow(IndexPath{0, 1});
    QVERIFY(cell);
    TAP(cell);
    ViewTest::advance(*clock, 0.6);
    auto *player = qobject_cast<NimboMusicViewController *>(nav()->topViewController());
    QVERIFY(player);
    QCOMPARE(player->contentUrl(), PhotoFixtures::addressOf(path(u"Music/b.m4a"_s)));
    QCOMPARE(player->currentIndex(), 1);
    // The player receives the whole music list together with the tapped index, not just one URL.
    QCOMPARE(player->urlArray(), screen->musicArray());
    QVERIFY(player->hidesBottomBarWhenPushed);
    // The row's selection is cleared once the player opens.
    QVERIFY(!cell->isSelected());
}

void LocalMediaTest::videoRowsAndTheirPlayer()
{
    open();
    QTRY_VERIFY_WITH_TIMEOUT(loaded(), 30000);
    screen->mediaSegmentSelect(2);
    TableView *table = screen->videoTable();
    // Two rows: long.mp4 from the Videos folder and clip.mp4 from the Pictures album.
    QCOMPARE(table->numberOfRows(0), 2);
    // The Videos folder's video first, then the album's.
    auto *folder = qobject_cast<LocalTableViewCell *>(table->cellForRow(IndexPath{0, 0}));
    auto *album = qobject_cast<LocalTableViewCell *>(table->cellForRow(IndexPath{0, 1}));
    QVERIFY(folder && album);
    QCOMPARE(folder->reuseIdentifier(), LocalMediaViewController::kVideoIdentifier);
    // Video pictures are wider, 115 × 66, so the title moves to 125, which is 2 + 115 plus an
    // 8-point gap.
    QCOMPARE(ui::frame(folder->picture()), QRectF(2, 2, 115, 66));
    QCOMPARE(ui::frame(folder->title()), QRectF(125, 15, 160, 15));
    // The folder video is shown without its extension, while the album video keeps "clip.mp4".
    QCOMPARE(folder->title()->text(), u"long"_s);
    QCOMPARE(folder->name()->text(), u"01:02:05"_s);
    // The album video's title, length and thumbnail are filled in later, hence the waits.
    QTRY_COMPARE_WITH_TIMEOUT(album->title()->text(), u"clip.mp4"_s, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(album->name()->text(), u"00:00:59"_s, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(!album->picture()->image().isNull(), 20000);

    TAP(folder);
    ViewTest::advance(*clock, 0.1);
    auto *player = qobject_cast<NimboMovieViewController *>(nav()->topViewController());
    QVERIFY(player);
    QCOMPARE(player->movieCateType, MovieType::kLocal);
    QCOMPARE(player->movieVideoName, u"long"_s);
    QVERIFY(!player->isPortrait);
    QVERIFY(player->hidesBottomBarWhenPushed);
    // The pop has no animation, so the video table is on top again straight away for the next tap.
    nav()->popViewController(false);
    ViewTest::advance(*clock, 0.1);
    TAP(album);
    // The album video's player appears only after a wait, so this polls instead of advancing a
    // fixed time.
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<NimboMovieViewController *>(nav()->topViewController()), 20000);
    player = qobject_cast<NimboMovieViewController *>(nav()->topViewController());
    QCOMPARE(player->movieVideoName, u"clip.mp4"_s);
    QCOMPARE(player->movieCateType, MovieType::kLocal);
}

void LocalMediaTest::emptyLibraryGivesEmptyLists()
{
    // A folder that was never written, so every list comes out empty.
    AppPaths::setPictures(path(u"nothing"_s));
    AppPaths::setMusic(path(u"nothing"_s));
    AppPaths::setVideos(path(u"nothing"_s));
    open();
    // loaded() cannot be used here because its counts never match an empty library.
    QTRY_VERIFY_WITH_TIMEOUT(
        PhotoLibrary::shared().pendingCount() == 0 && LocalMediaLibrary::shared().pendingCount() == 0, 20000);
    ViewTest::advance(*clock, 0.1);
    QCOMPARE(screen->collectionView()->numberOfItems(0), 0);
    screen->mediaSegmentSelect(1);
    QCOMPARE(screen->musicTable()->numberOfRows(0), 0);
    screen->mediaSegmentSelect(2);
    QCOMPARE(screen->videoTable()->numberOfRows(0), 0);
    // An empty library shows no toast.
    QVERIFY(ViewTest::toastTexts(screen->view()).isEmpty());
}

// QTEST_MAIN runs initTestCase once, then each slot in declaration order, with init before it and
// cleanup after it.
QTEST_MAIN(LocalMediaTest)
#include "tst_localmedia.moc"
