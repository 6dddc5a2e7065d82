#include "HYCircleLoadingView.h"
#include "Scheduler.h"
#include "Turn.h"
#include "View.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QtMath>

#include <cmath>
#include <memory>

namespace {

// The view drawn at one pixel a point, without its spin.
QImage drawn(HYCircleLoadingView &view)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// The pixel at a distance from the centre of a 30 × 30 picture, at an angle measured clockwise
// on the screen from the positive x axis (degrees).
QColor at(const QImage &image, qreal radius, qreal degrees)
{
    const qreal a = qDegreesToRadians(degrees);
    const int x = int(std::floor(15 + radius * std::cos(a)));
    const int y = int(std::floor(15 + radius * std::sin(a)));
    return image.pixelColor(x, y);
}

bool empty(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() != 0)
                return false;
    return true;
}

} // namespace

// The loading circle: its fill, spin and fade on virtual time, and its drawing.
class CircleLoadingTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fillsInThirtyFourTicksThenSpins();
    void secondStartRunsOneTimerFromEmpty();
    void stopWhileFillingFadesOutEmptyAndOpaque();
    void stopWhileSpinningEndsTheSpinAfterTheFade();
    void drawsTheArcOnItsRadius();
    void lineWidthAndColour();
    void negativeFractionDrawsNothing();

private:
    std::unique_ptr<TestClock> clock;
    std::unique_ptr<HYCircleLoadingView> circle;
};

void CircleLoadingTest::init()
{
    clock = std::make_unique<TestClock>();
    circle = std::make_unique<HYCircleLoadingView>(QRectF(0, 0, 30, 30));
}

void CircleLoadingTest::cleanup()
{
    circle.reset();
    clock.reset();
}

void CircleLoadingTest::fillsInThirtyFourTicksThenSpins()
{
    QCOMPARE(ui::backgroundColor(circle.get()).alpha(), 0);
    circle->startAnimation();
    QVERIFY(circle->isAnimating() && circle->isFilling());
    QCOMPARE(circle->anglePer(), 0.0);
    clock->advance(33 * 0.02 + 0.005);
    QVERIFY(circle->anglePer() > 0.98 && circle->anglePer() < 1);
    QVERIFY(circle->isFilling());
    QCOMPARE(ui::spinKeys(circle.get()), QStringList());
    clock->advance(0.02);
    QCOMPARE(circle->anglePer(), 1.0);
    QVERIFY(!circle->isFilling());
    QCOMPARE(ui::spinKeys(circle.get()), QStringList{HYCircleLoadingView::kSpinKey});
    QCOMPARE(Scheduler::pendingCount(circle.get()), 0); // no tick is left
    // The full arc turns clockwise once a second and is not redrawn smaller.
    clock->advance(0.5);
    QVERIFY(qAbs(ui::turn(circle.get()) - M_PI) < 0.05);
    QCOMPARE(circle->anglePer(), 1.0);
    QVERIFY(circle->isAnimating());
}

void CircleLoadingTest::secondStartRunsOneTimerFromEmpty()
{
    circle->startAnimation();
    clock->advance(0.205); // ten ticks
    QVERIFY(qAbs(circle->anglePer() - 0.3) < 1e-9);
    circle->startAnimation();
    QCOMPARE(circle->anglePer(), 0.0);
    QCOMPARE(Scheduler::pendingCount(circle.get()), 1); // one tick pending: one timer
    clock->advance(0.1);
    QVERIFY(qAbs(circle->anglePer() - 0.15) < 1e-9);
    // The first run's fade does not empty or hide the new one when it would have ended.
    clock->advance(0.3);
    QVERIFY(qAbs(circle->anglePer() - 0.6) < 1e-9);
    QCOMPARE(ui::alpha(circle.get()), 1.0);
    clock->advance(0.3);
    QCOMPARE(circle->anglePer(), 1.0);
    QCOMPARE(ui::spinKeys(circle.get()), QStringList{HYCircleLoadingView::kSpinKey});
}

void CircleLoadingTest::stopWhileFillingFadesOutEmptyAndOpaque()
{
    circle->startAnimation();
    clock->advance(0.105); // five ticks
    const qreal partial = circle->anglePer();
    circle->stopAnimation();
    QVERIFY(!circle->isAnimating() && !circle->isFilling());
    clock->advance(0.15);
    QCOMPARE(circle->anglePer(), partial); // no further tick; the partial arc fades
    QVERIFY(ui::alpha(circle.get()) < 1 && ui::alpha(circle.get()) > 0);
    clock->advance(0.2);
    QCOMPARE(circle->anglePer(), 0.0);
    QCOMPARE(ui::alpha(circle.get()), 1.0);
    clock->advance(1);
    QCOMPARE(circle->anglePer(), 0.0);
    QCOMPARE(Scheduler::pendingCount(circle.get()), 0);
}

void CircleLoadingTest::stopWhileSpinningEndsTheSpinAfterTheFade()
{
    circle->startAnimation();
    clock->advance(1);
    QCOMPARE(ui::spinKeys(circle.get()), QStringList{HYCircleLoadingView::kSpinKey});
    circle->stopAnimation();
    clock->advance(0.2);
    QCOMPARE(ui::spinKeys(circle.get()), QStringList{HYCircleLoadingView::kSpinKey}); // turns while fading
    clock->advance(0.2);
    QCOMPARE(ui::spinKeys(circle.get()), QStringList());
    QCOMPARE(ui::turn(circle.get()), 0.0);
    QCOMPARE(circle->anglePer(), 0.0);
    QCOMPARE(ui::alpha(circle.get()), 1.0);
    // Stopping an idle circle only fades it.
    circle->stopAnimation();
    clock->advance(0.4);
    QCOMPARE(ui::alpha(circle.get()), 1.0);
    QVERIFY(!circle->isAnimating());
}

void CircleLoadingTest::drawsTheArcOnItsRadius()
{
    circle->setAnglePer(1);
    const QImage image = drawn(*circle);
    // Line width 0 draws 2 points on the radius 15 - 2 = 13: from 120° round to 450°.
    for (qreal degrees : {0.0, 180.0, 270.0, 125.0, 445.0})
        QVERIFY2(at(image, 13, degrees).alpha() > 150, qPrintable(QString::number(degrees)));
    for (qreal degrees : {0.0, 180.0}) {
        QCOMPARE(at(image, 10, degrees).alpha(), 0);
        QVERIFY(at(image, 14.9, degrees).alpha() < 60);
    }
    QCOMPARE(at(image, 13, 105).alpha(), 0); // the 30° gap at the lower left
    const QColor grey = at(image, 13, 180);
    QVERIFY(qAbs(grey.red() - 128) <= 2 && grey.red() == grey.green() && grey.green() == grey.blue());

    // A third of the arc ends a third of the way round (at 230°).
    circle->setAnglePer(1.0 / 3);
    const QImage third = drawn(*circle);
    QVERIFY(at(third, 13, 180).alpha() > 150);
    QCOMPARE(at(third, 13, 270).alpha(), 0);
}

void CircleLoadingTest::lineWidthAndColour()
{
    circle->setAnglePer(1);
    circle->setLineWidth(4);
    circle->setLineColor(QColor(200, 30, 30));
    const QImage image = drawn(*circle);
    const QColor red = at(image, 11, 180); // radius 15 - 4
    QCOMPARE(red, QColor(200, 30, 30));
    QVERIFY(at(image, 13.5, 180).alpha() < 60);
}

void CircleLoadingTest::negativeFractionDrawsNothing()
{
    circle->setAnglePer(-0.5);
    QVERIFY(empty(drawn(*circle)));
    QCOMPARE(circle->anglePer(), 0.0);
}

QTEST_MAIN(CircleLoadingTest)
#include "tst_circleloading.moc"
