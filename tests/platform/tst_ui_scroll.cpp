#include "Controls.h"
#include "RefreshControl.h"
#include "Scheduler.h"
#include "ScopedTheme.h"
#include "ScrollView.h"
#include "ViewTestHelpers.h"

#include "Window.h"

#include <QTest>

// Writes the scroll view's delegate calls into a log.
class ScrollLog : public QObject, public ScrollViewDelegate
{
public:
    void scrollViewWillBeginDragging(ScrollView *) override { events << "willBeginDragging"; }
    void scrollViewDidEndDragging(ScrollView *, bool decelerate) override
    {
        events << (decelerate ? "didEndDragging(decelerate)" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(ScrollView *) override { events << "willBeginDecelerating"; }
    void scrollViewDidEndDecelerating(ScrollView *sv) override
    {
        events << "didEndDecelerating";
        restedAt = sv->contentOffset();
    }
    void scrollViewDidEndScrollingAnimation(ScrollView *) override { events << "didEndScrollingAnimation"; }
    void scrollViewDidScroll(ScrollView *) override { ++scrolls; }
    QStringList events;
    QPointF restedAt;
    int scrolls = 0;
};

class UiScrollTest : public QObject
{
    Q_OBJECT
private slots:
    void pagingLandsOnPageBoundaries_data();
    void pagingLandsOnPageBoundaries();
    void glidesAfterAFlickAndStaysInside();
    void withoutBounceTheContentStopsAtTheEdge();
    void animatedOffsetReportsTheEndOfTheAnimation();
    void dragStartingOnAButtonDoesNotTapIt();
    void refreshHeaderTextsFollowThePull();
    void refreshFooterLoadsMoreBelowTheContent();
    void shortListWithAHeaderCanBePulled();
    void pullDownAndScrollToTopFollowTheAutomaticInset();
};

namespace {
// A banner-like pager of four pages, 320 × 160.
std::unique_ptr<ScrollView> pager(QWidget *parent)
{
    auto sv = std::make_unique<ScrollView>(QRectF(0, 64, 320, 160), parent);
    sv->pagingEnabled = true;
    sv->setContentSize(QSizeF(320 * 4, 160));
    sv->show();
    return sv;
}

// A list under the app's bar with a pull-down header, in a window, counting its refreshes.
struct ListWithHeader
{
    explicit ListWithHeader(qreal contentHeight = 2911)
        : sv(QRectF(0, 44, 320, 475), window.get())
    {
        sv.setContentSize(QSizeF(320, contentHeight));
        sv.show();
        header = RefreshControl::addHeader(&sv);
        QObject::connect(header, &RefreshControl::refreshing, [this] { ++refreshes; });
    }
    ViewTest::TestWindow window;
    ScrollView sv;
    RefreshControl *header = nullptr;
    int refreshes = 0;
};
} // namespace

void UiScrollTest::pagingLandsOnPageBoundaries_data()
{
    QTest::addColumn<int>("startPage");
    QTest::addColumn<qreal>("dragX");
    QTest::addColumn<qreal>("seconds");
    QTest::addColumn<int>("endPage");
    QTest::newRow("slow, less than half a page: back") << 0 << -120.0 << 1.0 << 0;
    QTest::newRow("slow, more than half a page: next") << 0 << -200.0 << 1.0 << 1;
    QTest::newRow("quick flick, short distance: next") << 1 << -60.0 << 0.1 << 2;
    QTest::newRow("quick flick right: previous") << 2 << 60.0 << 0.1 << 1;
    QTest::newRow("long flick moves one page only") << 0 << -300.0 << 0.1 << 1;
    QTest::newRow("past the last page: stays") << 3 << -200.0 << 0.2 << 3;
    QTest::newRow("before the first page: stays") << 0 << 150.0 << 0.2 << 0;
}

void UiScrollTest::pagingLandsOnPageBoundaries()
{
    QFETCH(int, startPage);
    QFETCH(qreal, dragX);
    QFETCH(qreal, seconds);
    QFETCH(int, endPage);
    TestClock clock;
    ViewTest::TestWindow window;
    auto sv = pager(window.get());
    ScrollLog log;
    sv->setDelegate(&log);
    sv->setContentOffset(QPointF(320 * startPage, 0));
    DRAG(sv.get(), QPointF(dragX, 0), clock, seconds);
    ViewTest::advance(clock, 1.0);
    QCOMPARE(sv->contentOffset(), QPointF(320 * endPage, 0));
    QCOMPARE(log.events.first(), QString("willBeginDragging"));
    if (log.events.contains("didEndDragging(decelerate)")) {
        QCOMPARE(log.events.mid(1),
                 QStringList({"didEndDragging(decelerate)", "willBeginDecelerating", "didEndDecelerating"}));
        QCOMPARE(log.restedAt, QPointF(320 * endPage, 0));
    } else {
        QCOMPARE(log.events.mid(1), QStringList({"didEndDragging"}));
    }
    QVERIFY(!sv->isDecelerating());
}

void UiScrollTest::glidesAfterAFlickAndStaysInside()
{
    TestClock clock;
    ViewTest::TestWindow window;
    ScrollView sv(QRectF(0, 0, 320, 400), window.get());
    sv.setContentSize(QSizeF(320, 3000));
    sv.show();
    ScrollLog log;
    sv.setDelegate(&log);
    DRAG(&sv, QPointF(0, -200), clock, 0.1); // a quick upward flick
    const qreal released = sv.contentOffset().y();
    QVERIFY(sv.isDecelerating());
    ViewTest::advance(clock, 4.0);
    QVERIFY(sv.contentOffset().y() > released + 100); // it glided on
    QVERIFY(sv.contentOffset().y() <= 3000 - 400);
    QCOMPARE(log.events.last(), QString("didEndDecelerating"));
    QVERIFY(!sv.isScrollIndicatorVisible()); // indicators fade after the motion
}

void UiScrollTest::withoutBounceTheContentStopsAtTheEdge()
{
    TestClock clock;
    ViewTest::TestWindow window;
    ScrollView sv(QRectF(0, 0, 320, 400), window.get());
    sv.setContentSize(QSizeF(320, 800));
    sv.bounces = false;
    sv.show();
    sv.beginDrag();
    sv.dragBy(QPointF(0, 120)); // pull down at the top
    QCOMPARE(sv.contentOffset(), QPointF(0, 0));
    sv.endDrag(QPointF());
    sv.bounces = true;
    sv.beginDrag();
    sv.dragBy(QPointF(0, 120));
    QCOMPARE(sv.contentOffset(), QPointF(0, -60)); // half the finger's way past the edge
    sv.endDrag(QPointF());
    ViewTest::advance(clock, 0.5);
    QCOMPARE(sv.contentOffset(), QPointF(0, 0)); // and back
}

void UiScrollTest::animatedOffsetReportsTheEndOfTheAnimation()
{
    TestClock clock;
    ViewTest::TestWindow window;
    ScrollView sv(QRectF(0, 0, 320, 400), window.get());
    sv.setContentSize(QSizeF(320, 1000));
    ScrollLog log;
    sv.setDelegate(&log);
    sv.setContentOffset(QPointF(0, 300), true);
    QCOMPARE(sv.contentOffset(), QPointF(0, 0));
    ViewTest::advance(clock, 0.3);
    QCOMPARE(sv.contentOffset(), QPointF(0, 300));
    QCOMPARE(log.events, QStringList({"didEndScrollingAnimation"}));
    QVERIFY(log.scrolls > 3); // it moved in frames
    // A sub-view lies in content coordinates: it moves up on screen.
    auto *marker = new View(QRectF(0, 350, 10, 10));
    sv.addSubview(marker);
    QCOMPARE(ui::frame(marker), QRectF(0, 350, 10, 10));
    QCOMPARE(marker->mapTo(&sv, QPoint(0, 0)), QPoint(0, 50));
}

void UiScrollTest::dragStartingOnAButtonDoesNotTapIt()
{
    TestClock clock;
    ViewTest::TestWindow window;
    ScrollView sv(QRectF(0, 0, 320, 400), window.get());
    sv.setContentSize(QSizeF(320, 1200));
    sv.show();
    auto *button = new Button(QRectF(60, 100, 200, 80));
    button->setTitle("播放");
    sv.addSubview(button);
    int taps = 0;
    connect(button, &Button::clicked, [&] { ++taps; });
    DRAG(button, QPointF(0, -150), clock, 0.5);
    ViewTest::advance(clock, 2);
    QCOMPARE(taps, 0);
    QVERIFY(sv.contentOffset().y() > 100);
    sv.setContentOffset(QPointF(0, 0));
    TAP(button);
    QCOMPARE(taps, 1);

    // A slider in the same scroll view keeps its drag: the content stays, the value moves.
    auto *slider = new Slider;
    ui::setFrame(slider, 20, 300, 280, 31);
    sv.addSubview(slider);
    sv.setContentOffset(QPointF(0, 0));
    DRAG(slider, QPointF(100, -60), clock, 0.3);
    QCOMPARE(sv.contentOffset(), QPointF(0, 0));
    QVERIFY(slider->value() > 0.8f);
}

void UiScrollTest::refreshHeaderTextsFollowThePull()
{
    TestClock clock;
    ListWithHeader list;
    ScrollView &sv = list.sv;
    RefreshControl *header = list.header;
    header->setTitle("下拉可以刷新", RefreshControl::State::Idle);
    header->setTitle("松开即可刷新...", RefreshControl::State::Pulling);
    header->setTitle("加载中...", RefreshControl::State::Refreshing);
    QCOMPARE(header->currentTitle(), QString("下拉可以刷新"));

    // Half the finger's way past the edge: 80 points of finger pull the content 40.
    sv.beginDrag();
    sv.dragBy(QPointF(0, 80));
    QCOMPARE(header->pullDistance(), 40.0);
    QCOMPARE(header->currentTitle(), QString("下拉可以刷新"));
    sv.dragBy(QPointF(0, 140));
    QCOMPARE(header->currentTitle(), QString("松开即可刷新..."));
    sv.dragBy(QPointF(0, 60)); // back under the threshold
    QCOMPARE(header->currentTitle(), QString("下拉可以刷新"));
    sv.endDrag(QPointF());
    ViewTest::advance(clock, 0.5);
    QCOMPARE(list.refreshes, 0);

    sv.beginDrag();
    sv.dragBy(QPointF(0, 140));
    sv.endDrag(QPointF());
    QCOMPARE(list.refreshes, 1);
    QCOMPARE(header->currentTitle(), QString("加载中..."));
    ViewTest::advance(clock, 0.5);
    QCOMPARE(sv.contentOffset().y(), -qreal(RefreshControl::kHeaderHeight)); // held open
    QVERIFY(header->geometry().intersects(sv.rect()));

    // The home ends refreshing half a second later, without a request.
    Scheduler::after(0.5, header, [header] { header->endRefreshing(); });
    ViewTest::advance(clock, 0.5);
    QCOMPARE(header->currentTitle(), QString("下拉可以刷新"));
    ViewTest::advance(clock, 0.5);
    QCOMPARE(sv.contentOffset(), QPointF(0, 0));
    QCOMPARE(sv.contentInset(), QMarginsF());
}

void UiScrollTest::refreshFooterLoadsMoreBelowTheContent()
{
    TestClock clock;
    ViewTest::TestWindow window;
    ScrollView sv(QRectF(0, 0, 320, 400), window.get());
    sv.setContentSize(QSizeF(320, 1000));
    sv.show();
    ui::Theme theme; // the footer's texts come from the installed theme
    theme.footerTexts = {"上拉加载更多", "松开即可加载...", "加载中..."};
    ScopedTheme scoped(theme);
    RefreshControl *footer = RefreshControl::addFooter(&sv);
    int more = 0;
    connect(footer, &RefreshControl::refreshing, [&] { ++more; });
    QCOMPARE(footer->currentTitle(), QString("上拉加载更多"));
    sv.setContentOffset(QPointF(0, 600));    // at the bottom
    QCOMPARE(footer->geometry().top(), 400); // just below what is shown
    sv.beginDrag();
    sv.dragBy(QPointF(0, -120));
    QCOMPARE(footer->currentTitle(), QString("松开即可加载..."));
    sv.endDrag(QPointF());
    QCOMPARE(more, 1);
    QCOMPARE(footer->currentTitle(), QString("加载中..."));
    QCOMPARE(sv.contentInset().bottom(), qreal(RefreshControl::kFooterHeight));
    footer->endRefreshing();
    QCOMPARE(sv.contentInset().bottom(), 0.0);
    QCOMPARE(footer->currentTitle(), QString("上拉加载更多"));
}

void UiScrollTest::shortListWithAHeaderCanBePulled()
{
    TestClock clock;
    ListWithHeader list(200); // two rows of posters: less than the view
    list.sv.beginDrag();
    list.sv.dragBy(QPointF(0, 140));
    list.sv.endDrag(QPointF());
    QCOMPARE(list.refreshes, 1);
}

// A list under the app's bar rests 20 points down (the status bar's automatic inset): the
// pull is measured from there, a refresh holds the header open below it and gives it back,
// and a tap on the status bar brings the list back there.
void UiScrollTest::pullDownAndScrollToTopFollowTheAutomaticInset()
{
    TestClock clock;
    ListWithHeader list;
    ScrollView &sv = list.sv;
    RefreshControl *header = list.header;
    sv.setAutomaticTopInset(20);
    QCOMPARE(sv.contentOffset().y(), -20.0);
    QCOMPARE(header->pullDistance(), 0.0);
    // The header ends where the content starts: in the first 20 points, which the bar covers.
    QCOMPARE(header->geometry().y() + header->height(), 20);

    sv.beginDrag();
    sv.dragBy(QPointF(0, 80));
    QCOMPARE(header->pullDistance(), 40.0);
    sv.dragBy(QPointF(0, 140));
    sv.endDrag(QPointF());
    QCOMPARE(list.refreshes, 1);
    ViewTest::advance(clock, 0.5);
    QCOMPARE(sv.contentOffset().y(), -20.0 - RefreshControl::kHeaderHeight);
    header->endRefreshing();
    ViewTest::advance(clock, 0.5);
    QCOMPARE(sv.contentOffset().y(), -20.0);
    QCOMPARE(sv.contentInset().top(), 20.0);

    sv.setContentOffset(QPointF(0, 600));
    QTest::mouseClick(list.window.get(), Qt::LeftButton, {}, QPoint(160, 10)); // on the status bar
    ViewTest::advance(clock, 0.5);
    QCOMPARE(sv.contentOffset().y(), -20.0);

    // With two lists in sight that could scroll to the top, a tap scrolls neither.
    ScrollView strip(QRectF(0, 519, 320, 49), list.window.get());
    strip.setContentSize(QSizeF(640, 49));
    strip.show();
    sv.setContentOffset(QPointF(0, 600));
    QVERIFY(!list.window->scrollToTop());
    strip.scrollsToTop = false;
    QVERIFY(list.window->scrollToTop());
    ViewTest::advance(clock, 0.5);
    QCOMPARE(sv.contentOffset().y(), -20.0);
}

QTEST_MAIN(UiScrollTest)
#include "tst_ui_scroll.moc"
