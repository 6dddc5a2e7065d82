// The photo viewer on albums the test writes (every photo its own colour): which photo each
// page shows and which page is in view when it opens, the counter, the recycled pages as the
// user swipes (one new picture per shift, none otherwise) and the layout of its bars.
#include "AppPaths.h"
#include "Controls.h"
#include "CountingPhotoLibrary.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "PhotoDetailViewController.h"
#include "PhotoFixtures.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ViewTestHelpers.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class PhotoViewerTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensOnItsPhoto_data();
    void opensOnItsPhoto();
    void layout();
    void swipes_data();
    void swipes();

private:
    void open(int count, int start);
    // Swipes one page: forward is to the next photo.
    void swipe(bool forward);
    // Every page shows its photo's colour.
    bool pagesShowTheirPhotos() const;

    std::unique_ptr<CountingPictures> pictures;
    CountingPhotoLibrary *library = nullptr;
    PhotoUrlList photos;
    QPointer<PhotoDetailViewController> viewer;
};

void PhotoViewerTest::init()
{
    resetState();
    pictures = std::make_unique<CountingPictures>();
    QVERIFY(pictures->isValid());
    library = pictures->library;
}

void PhotoViewerTest::cleanup()
{
    tearDown();
    pictures.reset();
}

void PhotoViewerTest::open(int count, int start)
{
    photos = std::make_shared<QStringList>(PhotoFixtures::writeAlbum(pictures->path(), count));
    QCOMPARE(photos->size(), count);
    auto screen = std::make_unique<PhotoDetailViewController>();
    screen->setCurrentIndex(start);
    screen->setUrlArray(photos);
    screen->hidesBottomBarWhenPushed = true;
    viewer = screen.get();
    pushInWindow(std::move(screen), true);
    ViewTest::advance(*clock, 0.5);
    QTRY_COMPARE_WITH_TIMEOUT(library->counts->fullScreenAnswered, qMin(count, 3), 20000);
}

void PhotoViewerTest::swipe(bool forward)
{
    DRAG(viewer->scrollView(), QPointF(forward ? -200 : 200, 0), *clock, 0.2);
    ViewTest::advance(*clock, 0.6);
}

bool PhotoViewerTest::pagesShowTheirPhotos() const
{
    const QList<int> indexes = viewer->pagePhotoIndexes();
    for (int p = 0; p < indexes.size(); ++p) {
        auto *page = ui::viewWithTag<ImageView>(viewer->scrollView(), PhotoDetailViewController::kPageTagBase + p);
        if (!page || ui::frame(page).x() != p * viewer->scrollView()->width())
            return false;
        if (!PhotoFixtures::similar(PhotoFixtures::colourAt(page->image().toImage()),
                                    PhotoFixtures::colourOf(indexes.at(p))))
            return false;
    }
    return true;
}

void PhotoViewerTest::opensOnItsPhoto_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<int>("visible");
    QTest::addColumn<QString>("counter");
    QTest::newRow("10 at the first") << 10 << 0 << QList<int>{0, 1, 2} << 0 << u"1 / 10"_s;
    QTest::newRow("10 at the fifth") << 10 << 4 << QList<int>{3, 4, 5} << 1 << u"5 / 10"_s;
    QTest::newRow("10 at the last") << 10 << 9 << QList<int>{7, 8, 9} << 2 << u"10 / 10"_s;
    QTest::newRow("10, an index past the end") << 10 << 12 << QList<int>{7, 8, 9} << 2 << u"10 / 10"_s;
    QTest::newRow("3 at the second") << 3 << 1 << QList<int>{0, 1, 2} << 1 << u"2 / 3"_s;
    QTest::newRow("2 at the second") << 2 << 1 << QList<int>{0, 1} << 1 << u"2 / 2"_s;
    QTest::newRow("1") << 1 << 0 << QList<int>{0} << 0 << u"1 / 1"_s;
}

void PhotoViewerTest::opensOnItsPhoto()
{
    QFETCH(int, count);
    QFETCH(int, start);
    QFETCH(QList<int>, pages);
    QFETCH(int, visible);
    QFETCH(QString, counter);
    open(count, start);
    ScrollView *pager = viewer->scrollView();
    QCOMPARE(viewer->pagePhotoIndexes(), pages);
    QCOMPARE(pager->contentSize(), QSizeF(pages.size() * 320, 504));
    QCOMPARE(pager->contentOffset(), QPointF(visible * 320, 0));
    QCOMPARE(viewer->label()->text(), counter);
    QCOMPARE(viewer->currentIndex(), qint64(qMin(start, count - 1)));
    QVERIFY(pagesShowTheirPhotos());
    QCOMPARE(int(library->counts->fullScreenRequests.size()), int(pages.size()));
    for (int p = 0; p < pages.size(); ++p) {
        auto *page = ui::viewWithTag<ImageView>(pager, PhotoDetailViewController::kPageTagBase + p);
        QCOMPARE(page->contentMode(), ImageView::ContentMode::ScaleAspectFit);
    }
}

void PhotoViewerTest::layout()
{
    open(4, 0);
    QCOMPARE(ui::frame(viewer->scrollView()), QRectF(0, 20, 320, 568 - 64));
    QVERIFY(viewer->scrollView()->pagingEnabled);
    QCOMPARE(ui::frame(viewer->label()), QRectF(200, 30, 100, 22));
    QCOMPARE(viewer->label()->textColor(), QColor(Qt::white));
    QCOMPARE(ui::alpha(viewer->label()), 0.5);
    // The counter lies over the pager; the bottom bar holds back and AirPlay at their pictures' sizes.
    // (The counter takes no touches, so the stacking order is read rather than a hit test.)
    const QObjectList stack = viewer->view()->children();
    QVERIFY(stack.indexOf(viewer->label()) > stack.indexOf(viewer->scrollView()));
    TAKE_VIEW(ImageView, bar, viewer->view(), PhotoDetailViewController::kBottomBarTag);
    QCOMPARE(ui::frame(bar), QRectF(0, 568 - 44, 320, 44));
    QCOMPARE(ui::alpha(bar), 0.6);
    TAKE_VIEW(Button, back, bar, PhotoDetailViewController::kBackTag);
    TAKE_VIEW(Button, airPlay, bar, PhotoDetailViewController::kAirPlayTag);
    QCOMPARE(ui::frame(back), QRectF(20, 7, 30, 30));
    QCOMPARE(ui::frame(airPlay), QRectF(320 - 20 - 30, 7, 30, 30));
    TAP(back);
    ViewTest::advance(*clock, 0.5);
    QTRY_VERIFY(!viewer);
}

void PhotoViewerTest::swipes_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("moves"); // f forward, b back
    QTest::addColumn<int>("index");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<int>("visible");
    QTest::addColumn<int>("loads"); // pictures asked for in all
    // A shift loads the one new picture; the middle page shows the photo, its neighbours beside it.
    QTest::newRow("10: 4 -> 5") << 10 << 4 << u"f"_s << 5 << QList<int>{4, 5, 6} << 1 << 4;
    QTest::newRow("10: 5 -> 4") << 10 << 5 << u"b"_s << 4 << QList<int>{3, 4, 5} << 1 << 4;
    QTest::newRow("10: 4 -> 7") << 10 << 4 << u"fff"_s << 7 << QList<int>{6, 7, 8} << 1 << 6;
    // To an end photo and back: the pages stay, nothing is loaded.
    QTest::newRow("10: 1 -> 0 -> 1") << 10 << 1 << u"bf"_s << 1 << QList<int>{0, 1, 2} << 1 << 3;
    QTest::newRow("10: 8 -> 9 -> 8") << 10 << 8 << u"fb"_s << 8 << QList<int>{7, 8, 9} << 1 << 3;
    QTest::newRow("10: 0 -> 1 -> 2") << 10 << 0 << u"ff"_s << 2 << QList<int>{1, 2, 3} << 1 << 4;
    QTest::newRow("10: past the last") << 10 << 9 << u"f"_s << 9 << QList<int>{7, 8, 9} << 2 << 3;
    QTest::newRow("3: 0 -> 2") << 3 << 0 << u"ff"_s << 2 << QList<int>{0, 1, 2} << 2 << 3;
    QTest::newRow("1: stays") << 1 << 0 << u"fb"_s << 0 << QList<int>{0} << 0 << 1;
}

void PhotoViewerTest::swipes()
{
    QFETCH(int, count);
    QFETCH(int, start);
    QFETCH(QString, moves);
    QFETCH(int, index);
    QFETCH(QList<int>, pages);
    QFETCH(int, visible);
    QFETCH(int, loads);
    open(count, start);
    for (const QChar move : moves) {
        swipe(move == u'f');
        if (QTest::currentTestFailed())
            return;
    }
    QCOMPARE(viewer->currentIndex(), qint64(index));
    QCOMPARE(viewer->pagePhotoIndexes(), pages);
    QCOMPARE(viewer->scrollView()->contentOffset(), QPointF(visible * 320, 0));
    QCOMPARE(viewer->label()->text(), u"%1 / %2"_s.arg(index + 1).arg(count));
    QCOMPARE(int(library->counts->fullScreenRequests.size()), loads);
    QTRY_VERIFY_WITH_TIMEOUT(pagesShowTheirPhotos(), 20000);
    // What a push would send is the photo on screen.
    QVERIFY(PhotoFixtures::similar(PhotoFixtures::colourAt(viewer->currentImg()), PhotoFixtures::colourOf(index)));
}

QTEST_MAIN(PhotoViewerTest)
#include "tst_photoviewer.moc"
