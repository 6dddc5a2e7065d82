// The album photo grid on a Pictures folder the test writes: rows of four thumbnails, the
// empty album's one row, a blank slot for a photo that cannot be read, the viewer opened at
// the tapped photo with the album's own list, page names and the status bar.
#include "Analytics.h"
#include "AppPaths.h"
#include "Controls.h"
#include "CountingPhotoLibrary.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "PhotoDetailViewController.h"
#include "PhotoFixtures.h"
#include "PhotoViewController.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ViewTestHelpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Page views as the screens report them.
class PageLog : public Analytics
{
public:
    // Keeps the pointer only; the list it appends to is the test's own pages member, which
    // outlives every installed logger.
    explicit PageLog(QStringList *calls)
        : calls(calls)
    {}
    // Set-up calls are ignored, so the log holds nothing but page begins and ends.
    void startWithAppkey(const QString &, int, const QString &) override {}
    void setLogEnabled(bool) override {}
    void setAppVersion(const QString &) override {}
    void beginLogPageView(const QString &page) override { calls->append(u"begin "_s + page); }
    void endLogPageView(const QString &page) override { calls->append(u"end "_s + page); }
    QStringList *calls;
};

} // namespace

// Each test gets a fresh Pictures folder from init, writes its album there, pushes the grid
// through open and waits on the library's answer counts rather than on fixed times.
class PhotoGridTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fivePhotosInTwoRows();
    void emptyAlbumShowsOneRow();
    void unreadablePhotoLeavesABlankSlotThatOpens();
    void pageNamesAndStatusBar();

private:
    // Pushes the grid with its bottom bar hidden, then advances the test clock half a second so
    // the push has finished before any check; the returned pointer clears itself if the grid is
    // later popped.
    PhotoViewController *open(const QString &name, const PhotoUrlList &photos);
    NavigationController *nav() const { return qobject_cast<NavigationController *>((*window)->rootViewController()); }
    // The picture view inside the thumbnail button of photo k, or null when the grid is gone or
    // has no such button.
    ImageView *slot(int k) const;

    std::unique_ptr<CountingPictures> pictures;
    CountingPhotoLibrary *library = nullptr;
    QPointer<PhotoViewController> grid;
    QStringList pages;
};

void PhotoGridTest::init()
{
    resetState();
    pictures = std::make_unique<CountingPictures>();
    QVERIFY(pictures->isValid());
    library = pictures->library;
    // Cleared before the logger is installed, so each test sees only its own page views.
    pages.clear();
    Analytics::install(std::make_unique<PageLog>(&pages));
}

void PhotoGridTest::cleanup()
{
    // Screens are torn down first, so any closing page view still lands in this test's log before
    // the logger is replaced.
    tearDown();
    library = nullptr;
    // Replacing the logger here keeps later page views from writing into this test's list.
    Analytics::install(std::make_unique<RecordingAnalytics>());
    pictures.reset();
}

PhotoViewController *PhotoGridTest::open(const QString &name, const PhotoUrlList &photos)
{
    auto screen = std::make_unique<PhotoViewController>();
    screen->setGroupName(name);
    screen->setPhotoArray(photos);
    screen->hidesBottomBarWhenPushed = true;
    grid = screen.get();
    pushInWindow(std::move(screen), true);
    ViewTest::advance(*clock, 0.5);
    return grid;
}

ImageView *PhotoGridTest::slot(int k) const
{
    // Thumbnail buttons are tagged by the photo's index added to kThumbnailTagBase.
    auto *button =
        grid ? ui::viewWithTag<Button>(grid->tableView(), PhotoViewController::kThumbnailTagBase + k) : nullptr;
    return button ? button->findChild<ImageView *>() : nullptr;
}

void PhotoGridTest::fivePhotosInTwoRows()
{
    const auto photos = std::make_shared<QStringList>(PhotoFixtures::writeAlbum(pictures->path(), 5));
    QCOMPARE(photos->size(), 5);
    open(u"相机胶卷"_s, photos);
    QCOMPARE(grid->m_viewNaviBar()->m_labelTitle()->text(), u"相机胶卷"_s);
    TableView *table = grid->tableView();
    // The table starts under the 44-point bar and fills the rest of the 568-point screen: 568 - 44
    // = 524 high.
    QCOMPARE(ui::frame(table), QRectF(0, 44, 320, 568 - 44));
    // The first row of thumbnails shows whole, just below the bar.
    QCOMPARE(table->cellForRow(IndexPath::forRow(0, 0))->mapTo(table->window(), QPoint(0, 0)).y(), 64);
    // Five photos in rows of four round up to two rows.
    QCOMPARE(table->numberOfRows(0), 2);
    // Columns step by 78 from 4: 4, 82, 160, 238; the fifth photo wraps back to column 0 of the
    // second row.
    const int xs[] = {4, 82, 160, 238, 4};
    for (int k = 0; k < 5; ++k) {
        auto *button = ui::viewWithTag<Button>(table, PhotoViewController::kThumbnailTagBase + k);
        QVERIFY2(button, qPrintable(QString::number(k)));
        QCOMPARE(ui::frame(button), QRectF(xs[k], 0, 78, 78));
        // The cell sits three parents above the button; its row is k / 4, so photo 4 is in row 1.
        QCOMPARE(table
                     ->indexPathForCell(
                         qobject_cast<TableViewCell *>(button->parentWidget()->parentWidget()->parentWidget()))
                     ->row,
                 k / 4);
        // The picture is inset 4 points inside its 78-point button, leaving 70 by 70.
        QCOMPARE(ui::frame(slot(k)), QRectF(4, 4, 70, 70));
    }
    // No button exists beyond the last photo.
    QVERIFY(!ui::viewWithTag(table, PhotoViewController::kThumbnailTagBase + 5));
    // Each slot gets its own photo's thumbnail.
    QTRY_COMPARE_WITH_TIMEOUT(library->counts->thumbnailsAnswered, 5, 20000);
    for (int k = 0; k < 5; ++k)
        QVERIFY(
            PhotoFixtures::similar(PhotoFixtures::colourAt(slot(k)->image().toImage()), PhotoFixtures::colourOf(k)));

    // The fifth opens the viewer at index 4, over the album's own list.
    TAP(ui::viewWithTag(table, 104));
    ViewTest::advance(*clock, 0.5);
    auto *viewer = qobject_cast<PhotoDetailViewController *>(nav()->topViewController());
    QVERIFY(viewer);
    QCOMPARE(viewer->currentIndex(), qint64(4));
    // The viewer holds the very list the grid was given, compared by pointer.
    QCOMPARE(viewer->urlArray().get(), photos.get());
    QVERIFY(viewer->hidesBottomBarWhenPushed);
}

void PhotoGridTest::emptyAlbumShowsOneRow()
{
    open(u"empty"_s, std::make_shared<QStringList>());
    TableView *table = grid->tableView();
    // An empty album shows one placeholder row rather than none.
    QCOMPARE(table->numberOfRows(0), 1);
    TableViewCell *cell = table->cellForRow(IndexPath{0, 0});
    QVERIFY(cell);
    QCOMPARE(cell->textLabel()->text(), u"暂无数据"_s);
    QCOMPARE(cell->textLabel()->textColor(), QColor(170, 170, 170));
    QVERIFY(cell->textLabel()->font().bold());
    QVERIFY(!cell->contentView()->findChild<Button *>());
    // With no photos, not a single thumbnail is requested.
    QVERIFY(library->counts->thumbnailRequests.isEmpty());
}

void PhotoGridTest::unreadablePhotoLeavesABlankSlotThatOpens()
{
    const QString dir = pictures->path();
    QVERIFY(PhotoFixtures::writeSolid(QDir(dir).filePath(u"a.png"_s), PhotoFixtures::colourOf(0)));
    // The unreadable file sits between two readable ones, so a blank in the middle slot cannot
    // come from the list's ends.
    QVERIFY(PhotoFixtures::writeBroken(QDir(dir).filePath(u"b.png"_s)));
    QVERIFY(PhotoFixtures::writeSolid(QDir(dir).filePath(u"c.png"_s), PhotoFixtures::colourOf(2)));
    const auto photos =
        std::make_shared<QStringList>(QStringList{PhotoFixtures::addressOf(QDir(dir).filePath(u"a.png"_s)),
                                                  PhotoFixtures::addressOf(QDir(dir).filePath(u"b.png"_s)),
                                                  PhotoFixtures::addressOf(QDir(dir).filePath(u"c.png"_s))});
    open(u"Trip"_s, photos);
    // All three answers, the broken one's included, are in before the slots are read, so a blank
    // slot is settled rather than still pending.
    QTRY_COMPARE_WITH_TIMEOUT(library->counts->thumbnailsAnswered, 3, 20000);
    QVERIFY(!slot(0)->image().isNull());
    QVERIFY(slot(1)->image().isNull());
    QVERIFY(!slot(2)->image().isNull());
    // The blank slot still opens the viewer, at index 1.
    TAP(ui::viewWithTag(grid->tableView(), 101));
    ViewTest::advance(*clock, 0.5);
    auto *viewer = qobject_cast<PhotoDetailViewController *>(nav()->topViewController());
    QVERIFY(viewer);
    QCOMPARE(viewer->currentIndex(), qint64(1));
}

void PhotoGridTest::pageNamesAndStatusBar()
{
    const auto photos = std::make_shared<QStringList>(PhotoFixtures::writeAlbum(pictures->path(), 2));
    open(u"Camera Roll"_s, photos);
    // The grid asks for the light status bar and the viewer for the default one; the check after
    // going back shows the grid sets it again.
    QCOMPARE(Application::shared().statusBarStyle(), StatusBar::Style::LightContent);
    TAP(ui::viewWithTag(grid->tableView(), 101));
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(Application::shared().statusBarStyle(), StatusBar::Style::Default);
    auto *viewer = qobject_cast<PhotoDetailViewController *>(nav()->topViewController());
    QVERIFY(viewer);
    TAKE_VIEW(Button, back, viewer->view(), PhotoDetailViewController::kBackTag);
    TAP(back);
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(nav()->topViewController(), static_cast<ViewController *>(grid));
    // Back from the viewer, the grid's light status bar again.
    QCOMPARE(Application::shared().statusBarStyle(), StatusBar::Style::LightContent);
    // Each screen's end is logged before the next one's begin, and returning to the grid begins
    // PhotoView a second time.
    QCOMPARE(pages, (QStringList{u"begin PhotoView"_s, u"end PhotoView"_s, u"begin PhotoDetailView"_s,
                                 u"end PhotoDetailView"_s, u"begin PhotoView"_s}));
}

QTEST_MAIN(PhotoGridTest)
#include "tst_photogrid.moc"
