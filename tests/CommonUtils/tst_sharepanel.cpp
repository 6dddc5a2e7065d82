/*
 * Tests the share sheet panel: how many buttons it fits on a line and the gaps between them, where
 * the sheet and its parts land, how show and hide slide the sheet and cope with repeats, and which
 * ways of closing it tell its delegate. Each case builds a reference view 568 points tall through
 * makeSheet and lays the panel over it. Animations are driven with a TestClock, so frames can be
 * compared at exact moments. Share buttons report taps into a list held by the Sheet, which the
 * tests read after closing.
 */
#include "Images.h"
#include "Scheduler.h"
#include "SharePanelView.h"
#include "ViewTestHelpers.h"

#include <QTest>

namespace {

// A player paused for sharing: counts the calls to play on.
class PausedPlayer : public QObject, public SharePanelDelegate
{
public:
    // Counts each call the panel makes on its delegate; the close tests expect one per dismissal
    // and none for a share tap.
    int reductions = 0;
    void reductionMovieState() override { ++reductions; }
};

// Keeps what a test needs after makeSheet returns: the view the panel lies on, the panel, and the
// taps recorded so far.
struct Sheet
{
    std::unique_ptr<View> reference;
    // QPointer, so it reads null rather than dangling if the panel is destroyed.
    QPointer<SharePanelView> panel;
    // Held through a shared_ptr because each button's callback keeps its own copy; the list stays
    // at one address when the Sheet is returned by value and moved.
    std::shared_ptr<QStringList> chosen = std::make_shared<QStringList>();
};

// A panel over a reference view of the given width, with n share buttons.
Sheet makeSheet(qreal width, int buttons, int perLine = 4, QWidget *parent = nullptr)
{
    Sheet s;
    // 568 points tall, the height every frame below is checked against; only the width changes per
    // case.
    s.reference = std::make_unique<View>(QRectF(0, 0, width, 568), parent);
    s.reference->show();
    s.panel = new SharePanelView(QStringLiteral("分享平台"), s.reference.get());
    s.panel->setNumberOfButtonPerLine(perLine);
    for (int i = 0; i < buttons; ++i) {
        const QString name = QStringLiteral("平台%1").arg(i);
        // Each button gets a 50×50 image and a callback that appends the tapped button's text to
        // the shared list.
        s.panel->addButtonView(new ButtonView(name, Images::withColor(Qt::darkGreen, {50, 50}),
                                              [chosen = s.chosen](ButtonView *b) { *chosen << b->text(); }));
    }
    return s;
}

} // namespace

class SharePanelTest : public QObject
{
    Q_OBJECT
private slots:
    void buttonSpace_data();
    void buttonSpace();
    void sheetAndButtonPlaces_data();
    void sheetAndButtonPlaces();
    void showAndHideAreIdempotent();
    void closingTellsTheDelegate_data();
    void closingTellsTheDelegate();
    void turningRespacesTheButtons();
};

// Expected values follow space = (width − working × 70) / (working + 1): at 320 with four, (320 −
// 280) / 5 = 8. When perLine buttons of 70 do not fit, working drops until they do: five need 350
// > 320, so four; at 250 even four need 280, so three, giving (250 − 210) / 4 = 10.
void SharePanelTest::buttonSpace_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<int>("perLine");
    QTest::addColumn<int>("working");
    QTest::addColumn<qreal>("space");
    QTest::newRow("320, four a line") << 320.0 << 4 << 4 << 8.0;
    QTest::newRow("375, four a line") << 375.0 << 4 << 4 << 19.0;
    QTest::newRow("320, five do not fit: four") << 320.0 << 5 << 4 << 8.0;
    QTest::newRow("375, five fit") << 375.0 << 5 << 5 << 25.0 / 6;
    QTest::newRow("250, not even four: three") << 250.0 << 4 << 3 << 10.0;
}

void SharePanelTest::buttonSpace()
{
    QFETCH(qreal, width);
    QFETCH(int, perLine);
    QFETCH(int, working);
    QFETCH(qreal, space);
    // No buttons are needed: the spacing depends only on the reference width and the requested
    // count, and the requested count reads back as set even when fewer fit.
    Sheet s = makeSheet(width, 0, perLine);
    QCOMPARE(s.panel->numberOfButtonPerLine(), perLine);
    QCOMPARE(s.panel->workingNumberOfButtonPerLine(), working);
    QCOMPARE(s.panel->buttonSpace(), space);
}

// lines is the button count divided by four, rounded up; the icon area is 78 per line plus 8, e.g.
// 2 × 78 + 8 = 164 for five buttons.
void SharePanelTest::sheetAndButtonPlaces_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("lines");
    QTest::addColumn<qreal>("iconHeight");
    QTest::addColumn<qreal>("sheetHeight");
    // The sheet is 78 points a line plus 108.
    QTest::newRow("no buttons") << 0 << 0 << 8.0 << 108.0;
    QTest::newRow("four buttons") << 4 << 1 << 86.0 << 186.0;
    QTest::newRow("five buttons") << 5 << 2 << 164.0 << 264.0;
}

void SharePanelTest::sheetAndButtonPlaces()
{
    QFETCH(int, buttons);
    QFETCH(int, lines);
    QFETCH(qreal, iconHeight);
    QFETCH(qreal, sheetHeight);
    TestClock clock;
    Sheet s = makeSheet(320, buttons);
    s.panel->show();
    // Advancing by the full animation time puts the sheet at its resting place before any frame is
    // read.
    clock.advance(SharePanelView::kAnimationSeconds);
    QCOMPARE(s.panel->lines(), lines);
    // The panel covers the whole reference view, and the close button fills the part above the
    // sheet, so a tap there lands on it.
    QCOMPARE(ui::frame(s.panel), QRectF(0, 0, 320, 568));
    QCOMPARE(ui::frame(s.panel->contentView()), QRectF(0, 568 - sheetHeight, 320, sheetHeight));
    QCOMPARE(ui::frame(s.panel->closeButton()), QRectF(0, 0, 320, 568 - sheetHeight));
    QCOMPARE(ui::frame(s.panel->titleLabel()), QRectF(0, 8, 320, 30));
    QCOMPARE(ui::frame(s.panel->iconView()), QRectF(0, 46, 320, iconHeight));
    // Title at 8 with height 30, icon area from 46, cancel 8 below it; 16 points stay under the
    // cancel button, e.g. 46 + 8 + 8 + 30 + 16 = 108 with no buttons.
    QCOMPARE(ui::frame(s.panel->cancelButton()), QRectF(0, 46 + iconHeight + 8, 320, 30));
    const auto placed = s.panel->buttonArray();
    for (int i = 0; i < buttons; ++i) {
        const int row = i / 4, column = i % 4;
        // Buttons are 70 square with gaps of 8 at 320 wide: column c starts at 70c + 8(c + 1) and
        // row r at 78r + 8, e.g. column 3 at 242.
        QCOMPARE(ui::frame(placed[size_t(i)]), QRectF(70 * column + (column + 1) * 8, 78 * row + 8, 70, 70));
    }
    // The fifth button wraps to the second line's first slot: x 8, y 78 + 8 = 86.
    if (buttons == 5)
        QCOMPARE(ui::frame(placed[4]).topLeft(), QPointF(8, 86));
    if (buttons > 0) {
        ButtonView *b = placed[0];
        // The 50-point image is centred in the 70-point button, (70 − 50) / 2 = 10, with a
        // 20-point label under it.
        QCOMPARE(ui::frame(b->imageButton()), QRectF(10, 0, 50, 50));
        QCOMPARE(ui::frame(b->textLabel()), QRectF(0, 50, 70, 20));
    }
}

void SharePanelTest::showAndHideAreIdempotent()
{
    TestClock clock;
    Sheet s = makeSheet(320, 4);
    // Hiding a panel that was never shown leaves it hidden and invisible.
    s.panel->hide();
    QVERIFY(!s.panel->isShowing());
    QVERIFY(!s.panel->isVisible());

    s.panel->show();
    QVERIFY(s.panel->isShowing());
    QVERIFY(s.panel->isVisible());
    QCOMPARE(ui::frame(s.panel->contentView()).y(), 568.0); // starts below the edge
    clock.advance(0.15);
    const qreal halfWay = ui::frame(s.panel->contentView()).y();
    // After 0.15 s the sheet is somewhere between its start and its resting y of 568 − 186.
    QVERIFY(halfWay < 568 && halfWay > 568 - 186);
    s.panel->show(); // changes nothing: the slide goes on from where it is
    QCOMPARE(ui::frame(s.panel->contentView()).y(), halfWay);
    // 0.15 + 0.1 s reaches the resting place, which shows the repeated show did not restart the
    // slide.
    clock.advance(0.1);
    QCOMPARE(ui::frame(s.panel->contentView()).y(), 568.0 - 186);
    QCOMPARE(ui::alpha(s.panel), 1.0);

    s.panel->hide();
    QVERIFY(s.panel->isShowing()); // until the slide down has ended
    clock.advance(SharePanelView::kAnimationSeconds);
    QVERIFY(!s.panel->isShowing());
    QVERIFY(!s.panel->isVisible());
    // A second hide on a hidden panel changes nothing.
    s.panel->hide();
    QVERIFY(!s.panel->isVisible());

    // The same panel shows again with its buttons.
    s.panel->show();
    clock.advance(SharePanelView::kAnimationSeconds);
    QVERIFY(s.panel->isVisible());
    QCOMPARE(s.panel->buttonArray().size(), size_t(4));
    QCOMPARE(ui::frame(s.panel->contentView()).y(), 568.0 - 186);
}

// Cancel, the close area above the sheet, and a 60-point downward drag on the icon area each tell
// the delegate once. Tapping the third share button records its text and closes without telling
// it. Without a delegate nothing is counted.
void SharePanelTest::closingTellsTheDelegate_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("withDelegate");
    QTest::addColumn<int>("reductions");
    QTest::addColumn<QStringList>("chosen");
    QTest::newRow("cancel button") << "cancel" << true << 1 << QStringList{};
    QTest::newRow("tap above the sheet") << "above" << true << 1 << QStringList{};
    QTest::newRow("downward swipe") << "swipe" << true << 1 << QStringList{};
    QTest::newRow("share button") << "share" << true << 0 << QStringList{QStringLiteral("平台2")};
    QTest::newRow("cancel without a delegate") << "cancel" << false << 0 << QStringList{};
}

void SharePanelTest::closingTellsTheDelegate()
{
    QFETCH(QString, how);
    QFETCH(bool, withDelegate);
    QFETCH(int, reductions);
    QFETCH(QStringList, chosen);
    TestClock clock;
    ViewTest::TestWindow window;
    Sheet s = makeSheet(320, 4, 4, window.get());
    PausedPlayer player;
    if (withDelegate)
        s.panel->setActivityDelegate(&player);
    s.panel->show();
    ViewTest::advance(clock, SharePanelView::kAnimationSeconds);

    if (how == QLatin1String("cancel"))
        TAP(s.panel->cancelButton());
    else if (how == QLatin1String("above"))
        TAP(s.panel->closeButton());
    else if (how == QLatin1String("swipe"))
        DRAG(s.panel->iconView(), QPointF(0, 60), clock, 0.2);
    else
        TAP(s.panel->buttonArray()[2]->imageButton());
    // A full animation time after the closing action lets the slide down finish, so every row ends
    // with the panel neither showing nor visible.
    ViewTest::advance(clock, SharePanelView::kAnimationSeconds);

    QVERIFY(!s.panel->isShowing());
    QVERIFY(!s.panel->isVisible());
    QCOMPARE(player.reductions, reductions);
    QCOMPARE(*s.chosen, chosen);
}

void SharePanelTest::turningRespacesTheButtons()
{
    TestClock clock;
    ViewTest::TestWindow window;
    // The panel lies over a root view controller's view, so rotating the window resizes that view
    // and the panel follows it.
    auto screen = std::make_unique<ViewController>();
    QWidget *reference = screen->view();
    window->setRootViewController(std::move(screen));
    auto *panel = new SharePanelView(QStringLiteral("分享平台"), reference);
    for (int i = 0; i < 5; ++i)
        panel->addButtonView(new ButtonView(QString::number(i), {}));
    panel->show();
    ViewTest::advance(clock, SharePanelView::kAnimationSeconds);
    // Five buttons with no per-line count set: the portrait spacing of 8 matches four working at
    // 320.
    QCOMPARE(panel->buttonSpace(), 8.0);

    QVERIFY(window->rotateTo(Orientation::LandscapeLeft));
    QCOMPARE(reference->width(), 568);
    // At 568 wide the spacing is (568 − 280) / 5 = 57.6, still four a line though five would fit,
    // so four is the count in use when none is set.
    QCOMPARE(panel->buttonSpace(), (568.0 - 280) / 5);
    // Button 1 starts at 70 + 2 × 57.6 = 185.2, rounded to 185: frames land on whole points when
    // the space is fractional.
    QCOMPARE(ui::frame(panel->buttonArray()[1]).x(), std::round(70 + 2 * (568.0 - 280) / 5));
    QCOMPARE(ui::frame(panel), QRectF(0, 0, 568, 320));
    // Five buttons on two lines still give a 264-point sheet, now against a reference 320 high.
    QCOMPARE(ui::frame(panel->contentView()), QRectF(0, 320 - 264, 568, 264));
}

QTEST_MAIN(SharePanelTest)
#include "tst_sharepanel.moc"
