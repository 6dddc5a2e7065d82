// The tap recogniser: what counts as a tap on a view and its sub-views, what its delegate is
// asked (the innermost view under the finger, the point in that view's own coordinates), and
// that the views under the finger keep their touches.
#include "Controls.h"
#include "Scheduler.h"
#include "ScrollView.h"
#include "TapGestureRecognizer.h"
#include "ViewTestHelpers.h"

#include <QTest>

namespace {

// Answers from a frame in the touched view's coordinates, and keeps what it was asked.
class FrameRefuser : public QObject, public TapGestureRecognizerDelegate
{
public:
    QRectF refused;
    QList<QPointer<QWidget>> touched;
    QList<QPointF> points;

    bool gestureRecognizerShouldReceiveTouch(TapGestureRecognizer *, QWidget *view, const QPointF &point) override
    {
        touched.append(view);
        points.append(point);
        return !refused.contains(point);
    }
};

// An overlay (0, 100, 320, 400) holding a list (0, 0, 320, 88) of two rows, each a view with
// a label, and below the list a button (60, 300, 200, 40), on a window with a view beside it.
struct Overlay
{
    Overlay()
    {
        overlay = new View(QRectF(0, 100, 320, 400), window.get());
        list = new View(QRectF(0, 0, 320, 88), overlay);
        for (int i = 0; i < 2; ++i) {
            rows[i] = new View(QRectF(0, 44 * i, 320, 44), list);
            labels[i] = new Label(QRectF(20, 0, 200, 44), rows[i]);
            labels[i]->setText(QStringLiteral("row %1").arg(i));
        }
        button = new Button(QRectF(60, 300, 200, 40), overlay);
        button->setTitle(QStringLiteral("button"));
        beside = new View(QRectF(0, 20, 320, 60), window.get());
        for (QWidget *w : {static_cast<QWidget *>(overlay), static_cast<QWidget *>(beside)})
            w->show();
        recognizer = new TapGestureRecognizer(overlay);
        QObject::connect(recognizer, &TapGestureRecognizer::tapped, recognizer, [this] { ++taps; });
        QObject::connect(button, &Button::clicked, button, [this] { ++clicks; });
    }

    ViewTest::TestWindow window;
    View *overlay = nullptr;
    View *list = nullptr;
    View *rows[2] = {};
    Label *labels[2] = {};
    Button *button = nullptr;
    View *beside = nullptr;
    QPointer<TapGestureRecognizer> recognizer;
    int taps = 0;
    int clicks = 0;
};

} // namespace

class UiTapTest : public QObject
{
    Q_OBJECT
private slots:
    void tapsOnTheViewAndItsSubviews_data();
    void tapsOnTheViewAndItsSubviews();
    void delegateSeesTheInnermostViewInItsOwnCoordinates();
    void aDragIsNoTap_data();
    void aDragIsNoTap();
    void goesWithItsView();
};

void UiTapTest::tapsOnTheViewAndItsSubviews_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("taps");
    QTest::addColumn<int>("clicks");
    QTest::newRow("the view itself") << "overlay" << 1 << 0;
    QTest::newRow("a label that passes touches to its row") << "label" << 1 << 0;
    QTest::newRow("a button: it still clicks") << "button" << 1 << 1;
    QTest::newRow("a view beside it") << "beside" << 0 << 0;
}

void UiTapTest::tapsOnTheViewAndItsSubviews()
{
    QFETCH(QString, where);
    QFETCH(int, taps);
    QFETCH(int, clicks);
    Overlay o;
    QWidget *target = where == "overlay"  ? static_cast<QWidget *>(o.overlay)
                      : where == "label"  ? static_cast<QWidget *>(o.labels[1])
                      : where == "button" ? static_cast<QWidget *>(o.button)
                                          : static_cast<QWidget *>(o.beside);
    TAP(target);
    QCOMPARE(o.taps, taps);
    QCOMPARE(o.clicks, clicks);
    if (taps) {
        const QPointF centre = QRectF(target->mapTo(o.overlay, QPoint(0, 0)), target->size()).center();
        QCOMPARE(o.recognizer->locationInView(), centre);
    }
}

void UiTapTest::delegateSeesTheInnermostViewInItsOwnCoordinates()
{
    Overlay o;
    FrameRefuser refuser;
    refuser.refused = ui::frame(o.list); // (0, 0, 320, 88)
    o.recognizer->setDelegate(&refuser);

    // A row: the label lets the touch through to the row, whose own point (120, 22) lies
    // inside the list's frame, so the tap is refused; asked once, though the press passes
    // the row, the list and the overlay.
    TAP(o.labels[1]);
    QCOMPARE(refuser.touched.size(), 1);
    QCOMPARE(refuser.touched.first().data(), o.rows[1]);
    QCOMPARE(refuser.points.first(), QPointF(120, 22));
    QCOMPARE(o.taps, 0);

    // The overlay's own empty part: the point (160, 200) is below the list.
    auto *empty = new View(QRectF(0, 180, 320, 40), o.overlay);
    ui::setUserInteractionEnabled(empty, false);
    empty->show();
    TAP(empty);
    QCOMPARE(refuser.touched.size(), 2);
    QCOMPARE(refuser.touched.last().data(), o.overlay);
    QCOMPARE(refuser.points.last(), QPointF(160, 200));
    QCOMPARE(o.taps, 1);
}

void UiTapTest::aDragIsNoTap_data()
{
    QTest::addColumn<QPointF>("delta");
    QTest::addColumn<bool>("inScrollView");
    QTest::addColumn<int>("taps");
    QTest::newRow("a wobble inside the slop") << QPointF(4, -5) << false << 1;
    QTest::newRow("a drag past the slop") << QPointF(0, 30) << false << 0;
    QTest::newRow("a drag a scroll view takes") << QPointF(0, -60) << true << 0;
}

void UiTapTest::aDragIsNoTap()
{
    QFETCH(QPointF, delta);
    QFETCH(bool, inScrollView);
    QFETCH(int, taps);
    TestClock clock;
    Overlay o;
    QWidget *target = o.overlay;
    if (inScrollView) {
        auto *scroll = new ScrollView(QRectF(0, 120, 320, 160), o.overlay);
        scroll->setContentSize(QSizeF(320, 600));
        scroll->show();
        target = scroll;
    }
    DRAG(target, delta, clock, 0.3);
    QCOMPARE(o.taps, taps);
    if (inScrollView)
        QVERIFY(static_cast<ScrollView *>(target)->contentOffset().y() > 0);
}

void UiTapTest::goesWithItsView()
{
    Overlay o;
    QPointer<TapGestureRecognizer> recognizer = o.recognizer;
    delete o.overlay;
    QVERIFY(!recognizer);
    TAP(o.beside);
    QCOMPARE(o.taps, 0);
}

QTEST_MAIN(UiTapTest)
#include "tst_ui_tap.moc"
