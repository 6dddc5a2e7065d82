/*
 * Qt Test cases for the controls laid over a movie picture: slider painting and touch tracking,
 * the tap gesture recogniser and its delegate, tiled background patterns and the route button.
 * ButtonFilter is the recogniser's delegate. It records which view each touch was offered on and
 * refuses buttons, so tests can compare the whole list of touched views. `pixel` renders one view
 * alone into a transparent image, so colour checks see only what that view paints. TestClock and
 * the DRAG helper give moving touches a controlled timing.
 */
#include "BackgroundPattern.h"
#include "Controls.h"
#include "Images.h"
#include "RouteButtonView.h"
#include "Scheduler.h"
#include "ScrollView.h"
#include "TapGestureRecognizer.h"
#include "ViewTestHelpers.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Refuses touches on buttons and remembers which view each touch landed on.
class ButtonFilter : public QObject, public TapGestureRecognizerDelegate
{
public:
    // In arrival order. Tests compare the whole list, so an extra or missing query fails them.
    QList<QWidget *> asked;
    bool gestureRecognizerShouldReceiveTouch(TapGestureRecognizer *, QWidget *touched, const QPointF &) override
    {
        asked << touched;
        // qobject_cast returns null for anything that is not a Button, so every other view is
        // accepted.
        return !qobject_cast<Button *>(touched);
    }
};

// What the view itself paints, over nothing (grab() would lay the window's colour under it).
QColor pixel(QWidget *view, int x, int y)
{
    // Premultiplied ARGB filled with transparent, so any pixel the view leaves alone reads as
    // alpha 0.
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Only DrawChildren is passed, without DrawWindowBackground, so no window colour is painted
    // under the view.
    view->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.pixelColor(x, y);
}

} // namespace

// The controls a movie player lays over its picture: the slider with pictures and its two
// ways of ending a touch, the tap recogniser, the tiled background and the route button.
class UiMediaControlsTest : public QObject
{
    Q_OBJECT
private slots:
    void sliderDrawsItsPictures();
    void sliderReleaseInsideOrOutside_data();
    void sliderReleaseInsideOrOutside();
    void sliderHiddenUnderTheFingerEndsTheTouch();
    void tapRecognizer_data();
    void tapRecognizer();
    void tapRecognizerReportsWhereTheFingerLanded();
    void backgroundPatternTiles();
    void routeButtonIsAnInertPlaceholder();
};

// A 200 × 20 slider with a 20 × 20 thumb. The 8 × 4 track pictures are only 4 points tall.
void UiMediaControlsTest::sliderDrawsItsPictures()
{
    ViewTest::TestWindow window;
    Slider slider(window.get());
    ui::setFrame(&slider, 10, 100, 200, 20);
    slider.show();
    slider.setMinimumTrackImage(Images::withColor(Qt::green, QSizeF(8, 4)));
    slider.setMaximumTrackImage(Images::withColor(Qt::blue, QSizeF(8, 4)));
    slider.setThumbImage(Images::withColor(Qt::red, QSizeF(20, 20)));
    QCOMPARE(slider.minimumTrackImage().toImage(), Images::withColor(Qt::green, QSizeF(8, 4)).toImage());

    // The thumb's centre travels from 10 to 190: it never leaves the slider.
    slider.setValue(0);
    // At value 0 the thumb spans x 0–20, so x 1 is thumb and x 100 is the blue track to its right.
    QCOMPARE(pixel(&slider, 1, 10), QColor(Qt::red));
    QCOMPARE(pixel(&slider, 100, 10), QColor(Qt::blue));
    // Row 3 lies above the 4-point track, so nothing is painted there.
    QCOMPARE(pixel(&slider, 100, 3), QColor(Qt::transparent)); // the track keeps its own height
    // At 0.5 the thumb centre is 10 + 0.5 × 180 = 100. The thumb spans 90–110, with green to its
    // left and blue to its right.
    slider.setValue(0.5f);
    QCOMPARE(pixel(&slider, 50, 10), QColor(Qt::green));
    QCOMPARE(pixel(&slider, 100, 10), QColor(Qt::red));
    QCOMPARE(pixel(&slider, 150, 10), QColor(Qt::blue));
    // At 1 the thumb spans 180–200, so x 198 is thumb and x 150 is the green track.
    slider.setValue(1);
    QCOMPARE(pixel(&slider, 198, 10), QColor(Qt::red));
    QCOMPARE(pixel(&slider, 150, 10), QColor(Qt::green));
}

void UiMediaControlsTest::sliderReleaseInsideOrOutside_data()
{
    QTest::addColumn<QPoint>("release");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<float>("value");
    // The slider is 200 × 20 with a 20-point thumb: x 10 is 0, x 190 is 1.
    QTest::newRow("on the slider") << QPoint(100, 10) << true << 0.5f;
    // Value (55 − 10) / 180 = 0.25. At y 80, 60 points below the slider's bottom edge, the release
    // still counts as inside.
    QTest::newRow("a finger's width below") << QPoint(55, 80) << true << 0.25f;
    // At y 120 the release is outside, but the value still follows the finger's x.
    QTest::newRow("far below") << QPoint(55, 120) << false << 0.25f;
    // The value is clamped to 1, and the release is outside.
    QTest::newRow("far beyond the end") << QPoint(400, 10) << false << 1.0f;
}

void UiMediaControlsTest::sliderReleaseInsideOrOutside()
{
    QFETCH(QPoint, release);
    QFETCH(bool, inside);
    QFETCH(float, value);
    ViewTest::TestWindow window;
    Slider slider(window.get());
    ui::setFrame(&slider, 60, 100, 200, 20);
    slider.setThumbImage(Images::withColor(Qt::red, QSizeF(20, 20)));
    slider.show();
    QSignalSpy inSpy(&slider, &Slider::touchUpInside);
    QSignalSpy outSpy(&slider, &Slider::touchUpOutside);
    QSignalSpy changed(&slider, &Slider::valueChanged);

    QVERIFY(!slider.isTracking());
    // Pressing at local x 10, the thumb centre at value 0, starts tracking without moving the
    // value.
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(slider.isTracking());
    QCOMPARE(slider.value(), 0.0f);
    QTest::mouseMove(&slider, release);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, release);
    QVERIFY(!slider.isTracking());
    QCOMPARE(slider.value(), value); // the thumb stays where the finger left it either way
    QCOMPARE(inSpy.size(), inside ? 1 : 0);
    QCOMPARE(outSpy.size(), inside ? 0 : 1);
    QVERIFY(changed.size() >= 2);
}

void UiMediaControlsTest::sliderHiddenUnderTheFingerEndsTheTouch()
{
    ViewTest::TestWindow window;
    Slider slider(window.get());
    ui::setFrame(&slider, 60, 100, 200, 20);
    slider.show();
    QSignalSpy touchUp(&slider, &Slider::touchUp);
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(100, 10));
    // Hiding during a press ends tracking at once. The later release then reaches a slider that is
    // no longer tracking and emits no touchUp.
    slider.hide();
    QVERIFY(!slider.isTracking());
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(100, 10));
    QCOMPARE(touchUp.size(), 0);
}

void UiMediaControlsTest::tapRecognizer_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QPointF>("fingerMoves");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("recognized");
    QTest::newRow("bare view") << "view" << QPointF() << true << true;
    QTest::newRow("a label lets the finger through") << "label" << QPointF() << true << true;
    QTest::newRow("a picture taking touches") << "picture" << QPointF() << true << true;
    QTest::newRow("a button the delegate keeps out") << "button" << QPointF() << true << false;
    QTest::newRow("a view beside it") << "outside" << QPointF() << true << false;
    QTest::newRow("a finger that moves on") << "view" << QPointF(30, 0) << true << false;
    // A movement of 5 points in all still counts as a tap, while a move of 30 does not.
    QTest::newRow("a little wobble") << "view" << QPointF(4, 3) << true << true;
    QTest::newRow("switched off") << "view" << QPointF() << false << false;
}

void UiMediaControlsTest::tapRecognizer()
{
    QFETCH(QString, where);
    QFETCH(QPointF, fingerMoves);
    QFETCH(bool, enabled);
    QFETCH(bool, recognized);
    TestClock clock;
    ViewTest::TestWindow window;
    // The recogniser is attached to this view. `beside` is a sibling, so touches on it never reach
    // the recogniser.
    View layer(QRectF(0, 100, 320, 200), window.get());
    View beside(QRectF(0, 320, 320, 100), window.get());
    auto *label = new Label(QRectF(10, 10, 100, 30), &layer);
    label->setText("标题");
    auto *picture = new ImageView(&layer);
    ui::setFrame(picture, 120, 10, 60, 60);
    // Unlike the label, this picture is made to take touches.
    ui::setUserInteractionEnabled(picture, true);
    auto *button = new Button(QRectF(200, 10, 60, 40), &layer);
    int buttonTaps = 0;
    connect(button, &Button::clicked, [&] { ++buttonTaps; });
    auto *tap = new TapGestureRecognizer(&layer);
    ButtonFilter filter;
    // The filter refuses the button, so a tap there is not recognised.
    tap->setDelegate(&filter);
    tap->setEnabled(enabled);
    QSignalSpy spy(tap, &TapGestureRecognizer::tapped);

    const QHash<QString, QWidget *> views{
        {"view", &layer}, {"label", label}, {"picture", picture}, {"button", button}, {"outside", &beside}};
    QWidget *target = views.value(where);
    // A null offset means a plain tap. Otherwise the finger is dragged by that offset over 0.1 s
    // on the test clock.
    if (fingerMoves.isNull())
        TAP(target);
    else
        DRAG(target, fingerMoves, clock, 0.1);
    QCOMPARE(spy.size(), recognized ? 1 : 0);
    if (where == "button")
        QCOMPARE(buttonTaps, 1); // the recogniser only watches: the button still gets its tap
}

void UiMediaControlsTest::tapRecognizerReportsWhereTheFingerLanded()
{
    ViewTest::TestWindow window;
    View layer(QRectF(0, 100, 320, 200), window.get());
    auto *label = new Label(QRectF(10, 10, 100, 30), &layer);
    auto *picture = new ImageView(&layer);
    ui::setFrame(picture, 120, 10, 60, 60);
    ui::setUserInteractionEnabled(picture, true);
    auto *scroll = new ScrollView(QRectF(0, 100, 320, 100), &layer);
    scroll->setContentSize(QSizeF(640, 100));
    auto *tap = new TapGestureRecognizer(&layer);
    ButtonFilter filter;
    tap->setDelegate(&filter);

    // Each tap adds one entry to filter.asked, in this order.
    TAP(label);   // a label takes no touches: the finger is on the view under it
    TAP(picture); // a picture that takes touches is where the finger is
    TAP(scroll);  // inside a scroll view, the scroll view itself
    QCOMPARE(filter.asked, QList<QWidget *>({&layer, picture, scroll}));
    // The last tap's point in the layer's coordinates: the scroll view's centre, (0 + 160, 100 +
    // 50).
    QCOMPARE(tap->locationInView(), QPointF(160, 150));
}

// The 50 × 30 view repeats the 20 × 10 tile. x mod 20 below 10 is red and above is blue, so x 42
// gives 2 (red) and x 32 gives 12 (blue).
void UiMediaControlsTest::backgroundPatternTiles()
{
    ViewTest::TestWindow window;
    View view(QRectF(0, 100, 50, 30), window.get());
    view.show();
    // A 20 × 10 tile: red on its left half, blue on its right.
    QPixmap tile = Images::withColor(Qt::red, QSizeF(20, 10));
    {
        QPainter p(&tile);
        p.fillRect(QRectF(10, 0, 10, 10), Qt::blue);
    }
    ui::setBackgroundPattern(&view, tile);
    QCOMPARE(ui::backgroundPattern(&view).toImage(), tile.toImage());
    for (const QPoint &at : {QPoint(2, 2), QPoint(22, 2), QPoint(42, 25)})
        QCOMPARE(pixel(&view, at.x(), at.y()), QColor(Qt::red));
    for (const QPoint &at : {QPoint(12, 2), QPoint(32, 15)})
        QCOMPARE(pixel(&view, at.x(), at.y()), QColor(Qt::blue));

    // Clearing the pattern with an empty pixmap leaves the view painting nothing.
    ui::setBackgroundPattern(&view, {});
    QVERIFY(ui::backgroundPattern(&view).isNull());
    QCOMPARE(pixel(&view, 2, 2).alpha(), 0);
}

void UiMediaControlsTest::routeButtonIsAnInertPlaceholder()
{
    ViewTest::TestWindow window;
    View holder(QRectF(0, 100, 60, 40), window.get());
    auto *route = new RouteButtonView(&holder);
    // No wireless routes are reported.
    QVERIFY(!route->areWirelessRoutesAvailable());
    route->sizeToFit();
    // While it shows a volume slider, the fitted width goes beyond the button's own size. Without
    // the slider, it fits exactly kRouteButtonSize.
    QVERIFY(route->width() > RouteButtonView::kRouteButtonSize.width());
    route->showsVolumeSlider = false;
    route->sizeToFit();
    QCOMPARE(QSizeF(route->size()), RouteButtonView::kRouteButtonSize);
    // Touches on it are the holder's.
    auto *tap = new TapGestureRecognizer(&holder);
    ButtonFilter filter;
    tap->setDelegate(&filter);
    TAP(route);
    // The delegate is asked about the holder, not the route view, so the route view passes touches
    // through.
    QCOMPARE(filter.asked, QList<QWidget *>({&holder}));
    // The route view paints nothing at its (20, 20).
    QCOMPARE(pixel(route, 20, 20).alpha(), 0);
}

QTEST_MAIN(UiMediaControlsTest)
#include "tst_ui_mediacontrols.moc"
