/*
 * Drives LeafScrollView on a TestClock through pulls past its top edge and checks where its
 * background picture, container and refresh picture end up. pullTo starts a drag, moves it and, if
 * asked, lifts with no speed; the clock is then advanced so the glide back and the refresh spin
 * play out. The tests cover the resting layout, how the frames stretch inside a band of offsets
 * and freeze beyond it, the pull at which a release calls beginUpdatingBlock, how endUpdating
 * stops the spin, the return to rest, and a header band that rides with the content.
 */
#include "LeafScrollView.h"
#include "Scheduler.h"

#include <QTest>

#include <cmath>

namespace {

constexpr qreal W = 320;
constexpr qreal H = 475; // the personal centre's height under its navigation bar

std::unique_ptr<LeafScrollView> makeView()
{
    auto view = std::make_unique<LeafScrollView>(QRectF(0, 0, W, H));
    view->show();
    return view;
}

// A finger pulls the content down until its offset is y (past the edge it moves at half
// the finger's distance), then lifts without speed.
void pullTo(LeafScrollView &view, TestClock &clock, qreal y, bool release = true)
{
    view.beginDrag();
    clock.advance(0.05);
    // dragBy takes the finger's travel since beginDrag, and past the edge that travel is halved. A
    // travel of 120 points gives an offset of -60, and the comparison checks this rule on every
    // pull.
    view.dragBy({0, -2 * y});
    QCOMPARE(view.contentOffset().y(), y);
    if (release)
        view.endDrag({0, 0});
}

} // namespace

class LeafScrollTest : public QObject
{
    Q_OBJECT
private slots:
    void builtAtRest();
    void stretch_data();
    void stretch();
    void framesStayBeyondTheBand();
    void restingRefreshPicture();
    void releaseStartsTheSpin_data();
    void releaseStartsTheSpin();
    void spinStopsOnRequest();
    void releaseReturnsTheViewsToRest_data();
    void releaseReturnsTheViewsToRest();
    void headerBandMovesWithTheContentOverTheBackground();
};

void LeafScrollTest::builtAtRest()
{
    auto view = makeView();
    // At rest the picture starts 120 above the top and the container 120 below it, H - 120 and H -
    // 240 tall, and the content is one point taller than the view.
    QCOMPARE(view->bgImageFrame(), QRectF(0, -120, W, H - 120));
    QCOMPARE(view->containerFrame(), QRectF(0, 120, W, H - 240));
    QCOMPARE(view->refreshCenter(), QPointF(W / 2, -20));
    QCOMPARE(view->contentSize(), QSizeF(W, H + 1));
    QCOMPARE(ui::backgroundColor(view->containerView()), ui::rgb(237, 236, 244));
    // Back to front: picture, container, refresh picture.
    const QObjectList children = view->children();
    QVERIFY(children.indexOf(view->bgImageView()) < children.indexOf(view->containerView()));
    QVERIFY(children.indexOf(view->containerView()) < children.indexOf(view->refreshImgView()));
    QCOMPARE(view->refreshImgView()->size(), QSize(25, 25));
}

void LeafScrollTest::stretch_data()
{
    QTest::addColumn<qreal>("y");
    QTest::addColumn<qreal>("bgY");
    QTest::addColumn<qreal>("containerY");
    // p is the share of the pull beyond 20 points, over the content height. At -60, p = -40/476 ≈
    // -0.084, so the picture's top moves from -120 to about -104.9 and the container's from 120 to
    // about 150.3.
    const auto p = [](qreal y) { return (y + 20) / (H + 1); };
    QTest::newRow("20 down: p is 0") << -20.0 << -120.0 << 120.0;
    QTest::newRow("60 down") << -60.0 << -120 * (1 + 1.5 * p(-60)) << 120 * (1 - 3 * p(-60));
    QTest::newRow("119 down") << -119.0 << -120 * (1 + 1.5 * p(-119)) << 120 * (1 - 3 * p(-119));
}

void LeafScrollTest::stretch()
{
    QFETCH(qreal, y);
    QFETCH(qreal, bgY);
    QFETCH(qreal, containerY);
    TestClock clock;
    auto view = makeView();
    pullTo(*view, clock, y, false);
    QCOMPARE(view->bgImageFrame(), QRectF(0, bgY, W, H - 120));
    QCOMPARE(view->containerFrame(), QRectF(0, containerY, W, H - containerY));
    // The widgets sit where those content frames show at this offset.
    QCOMPARE(view->containerView()->y(), qRound(containerY - y));
    QCOMPARE(view->bgImageView()->y(), qRound(bgY - y));
    view->endDrag({0, 0});
    clock.advance(1);
}

void LeafScrollTest::framesStayBeyondTheBand()
{
    TestClock clock;
    auto view = makeView();
    pullTo(*view, clock, -100, false);
    const QRectF bg = view->bgImageFrame(), container = view->containerFrame();
    // The travel counts from beginDrag, so 260 points halves to -130. Beyond the band no frame is
    // recomputed, and both keep the values they had at -100.
    view->dragBy({0, 260}); // to -130
    QCOMPARE(view->contentOffset().y(), -130.0);
    QCOMPARE(view->bgImageFrame(), bg);
    QCOMPARE(view->containerFrame(), container);
    view->endDrag({0, 0});
    clock.advance(1);
}

void LeafScrollTest::restingRefreshPicture()
{
    TestClock clock;
    auto view = makeView();
    view->setContentOffset({0, 1});
    view->setContentOffset({0, 0}); // a scroll that ends at rest
    // Going from 1 back to 0 is a scroll that ends at rest, which places the refresh picture at 20
    // - 55·(1 + 10.5·20/476) ≈ 20 - 79.3 = -59.3.
    QCOMPARE(view->refreshCenter().y(), 20 - 55 * (1 + 10.5 * 20 / (H + 1)));
    QVERIFY(std::abs(view->refreshCenter().y() + 59) < 1);
    // Nothing stretched at rest.
    QCOMPARE(view->containerFrame(), QRectF(0, 120, W, H - 240));
}

void LeafScrollTest::releaseStartsTheSpin_data()
{
    QTest::addColumn<qreal>("y");
    QTest::addColumn<int>("spins");
    // The release threshold lies between 50 and 60 points of pull; 60 already starts a spin.
    QTest::newRow("release at 50: no spin") << -50.0 << 0;
    QTest::newRow("release at 60: one spin") << -60.0 << 1;
    QTest::newRow("release at 100: one spin") << -100.0 << 1;
}

void LeafScrollTest::releaseStartsTheSpin()
{
    QFETCH(qreal, y);
    QFETCH(int, spins);
    TestClock clock;
    auto view = makeView();
    int started = 0;
    view->beginUpdatingBlock = [&started, v = view.get()](LeafScrollView *sender) {
        QCOMPARE(sender, v);
        ++started;
    };
    pullTo(*view, clock, y);
    clock.advance(1);
    QCOMPARE(started, spins);
    QCOMPARE(view->isLoading(), spins > 0);
    QCOMPARE(view->contentOffset().y(), 0.0);
    // A second pull while spinning neither restarts the spin nor moves the picture.
    const QPointF center = view->refreshCenter();
    // For the no-spin rows this second pull, at 80, is the first past the threshold, which is why
    // the count is 1 in every row.
    pullTo(*view, clock, -80);
    clock.advance(1);
    QCOMPARE(started, 1);
    if (spins)
        QCOMPARE(view->refreshCenter(), center);
}

void LeafScrollTest::spinStopsOnRequest()
{
    TestClock clock;
    auto view = makeView();
    pullTo(*view, clock, -70);
    clock.advance(0.1);
    QVERIFY(view->isLoading());
    // Rotation is read in radians; two readings 0.1 s apart must differ by about 100 degrees,
    // allowing 10 for clock steps.
    const qreal before = view->refreshRotation();
    clock.advance(0.1);
    // 1,000 degrees a second.
    QVERIFY(std::abs(qRadiansToDegrees(view->refreshRotation() - before) - 100) <= 10);

    // Within 0.3 s of endUpdating, loading ends, the picture is back at its resting centre, and
    // its angle stops changing.
    view->endUpdating();
    clock.advance(0.3);
    QVERIFY(!view->isLoading());
    QCOMPARE(view->refreshCenter(), QPointF(W / 2, -20));
    const qreal stopped = view->refreshRotation();
    clock.advance(0.5);
    QCOMPARE(view->refreshRotation(), stopped);
    // Idle again: the next release beyond the threshold spins again.
    int started = 0;
    view->beginUpdatingBlock = [&started](LeafScrollView *) { ++started; };
    pullTo(*view, clock, -70);
    clock.advance(0.1);
    QCOMPARE(started, 1);
    view->endUpdating();
    clock.advance(0.5);
}

void LeafScrollTest::releaseReturnsTheViewsToRest_data()
{
    QTest::addColumn<qreal>("y");
    QTest::addColumn<bool>("ownContainer");
    QTest::newRow("short pull") << -40.0 << false;
    QTest::newRow("pull past the threshold") << -100.0 << false;
    QTest::newRow("a screen's own container") << -100.0 << true;
}

void LeafScrollTest::releaseReturnsTheViewsToRest()
{
    QFETCH(qreal, y);
    QFETCH(bool, ownContainer);
    TestClock clock;
    auto view = makeView();
    // The block ends updating at once, so every release, spinning or not, must leave the views at
    // rest after a second.
    view->beginUpdatingBlock = [](LeafScrollView *v) { v->endUpdating(); };
    // A screen may set its own container frame and content size; the glide back must restore that
    // frame, not the built-in one.
    const QRectF container = ownContainer ? QRectF(0, 120, W, 440) : view->containerFrame();
    if (ownContainer) {
        view->setContainerFrame(container);
        view->setContentSize({W, 560});
    }
    pullTo(*view, clock, y);
    // The glide back jumps over the last frames before the edge in one step.
    clock.advance(1);
    QCOMPARE(view->contentOffset().y(), 0.0);
    QCOMPARE(view->bgImageFrame(), QRectF(0, -120, W, H - 120));
    QCOMPARE(view->containerFrame(), container);
    QCOMPARE(view->containerView()->geometry(), container.toRect());
}

void LeafScrollTest::headerBandMovesWithTheContentOverTheBackground()
{
    TestClock clock;
    auto view = makeView();
    const QRectF frame(0, 17.5, W, 85);
    // The band's frame is in content coordinates, so pulling to -60 moves its widget 60 down with
    // the content. The avatar keeps its own frame inside the band.
    ImageView *band = view->addHeaderBand(frame);
    Button *avatar = LeafScrollView::createAvatarButton(band);
    QCOMPARE(avatar->geometry(), QRectF(52, 18.5, 48, 48).toRect());
    QCOMPARE(band->geometry(), frame.toRect());
    pullTo(*view, clock, -60, false);
    QCOMPARE(band->geometry(), frame.translated(0, 60).toRect());
    // Over the stretching background, under nothing of the content.
    QVERIFY(view->children().indexOf(band) > view->children().indexOf(view->bgImageView()));
}

QTEST_MAIN(LeafScrollTest)
#include "tst_leafscroll.moc"
