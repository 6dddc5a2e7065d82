/*
 * Tests the Wi-Fi set-up screen's views by calling the controller's view-building operations
 * directly with scripted dongle and network lists, through a subclass whose refreshDongleView does
 * nothing. Each test opens a fresh test window for a device profile, with a navigation controller
 * holding the screen, then lets the test clock run so the window settles. It then builds the
 * scroll view and state picture the way an appearance does. The tests check frames, content sizes,
 * row text and colour, button spins and toast timing against that clock, with a fake Wi-Fi source
 * supplying the phone's current network name.
 */
#include "BusyHUD.h"
#include "Controls.h"
#include "CustomNavigationController.h"
#include "DongleSetViewController.h"
#include "FakeWifiInfo.h"
#include "HYCircleLoadingView.h"
#include "ProgressHUD.h"
#include "Scheduler.h"
#include "ScrollView.h"
#include "Turn.h"
#include "ViewTestHelpers.h"

#include <QTest>
#include <QtMath>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// findChildren searches every descendant, so this finds untagged labels at any depth; the first
// exact text match wins and nullptr means none.
Label *labelWithText(QWidget *root, const QString &text)
{
    for (Label *label : root->findChildren<Label *>())
        if (label->text() == text)
            return label;
    return nullptr;
}

// "name|mark|green" for a drawn row, as a user reads it.
QString rowText(TableViewCell *cell)
{
    // Cells that are not DongleSetTableViewCell are the section placeholders; a null cell reads
    // "none".
    auto *row = qobject_cast<DongleSetTableViewCell *>(cell);
    if (!row)
        return cell ? u"placeholder:"_s + cell->textLabel()->text() : u"none"_s;
    // A row counts as green only when its name colour equals the cell's mark colour exactly.
    const bool green = row->nameLabel()->textColor() == DongleSetTableViewCell::markColor();
    return row->nameLabel()->text() + u'|' + row->markLabel()->text() + u'|' + (green ? u"green"_s : u"black"_s);
}

// The screen with its flow held still: the tests build the views themselves.
class ViewsOnly : public DongleSetViewController
{
public:
    // Left empty so the screen's own refresh builds nothing; each test calls the building
    // operations it needs.
    void refreshDongleView() override {}
};

} // namespace

// The set-up screen's views, built by their operations with scripted lists (the set-up's flow
// that fills the lists is not part of these tests).
class DongleSetViewsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void tableHeightCountsEntriesNotRows_data();
    void tableHeightCountsEntriesNotRows();
    void rowsMarkTheJoinedNetworks_data();
    void rowsMarkTheJoinedNetworks();
    void searchingLabelAndCircle();
    void guideKeepsItsGapsBelowTheHelpText();
    void expandTwiceReturnsToTheFirstLayout();
    void successViewGoesBelowTheTableAndTheRebuildEndsTheBusyIndicator();
    void oneStatePictureAfterASecondAppearance();
    void refreshButtonSpinsUntilStopped();
    void toastSitsBelowTheCentreForTwoSeconds();

private:
    DongleSetViewController *open(const DeviceProfile &profile = DeviceProfile::iPhone4Inch());
    void appear();

    // Drives the views' animations and timers; nothing moves until a test advances it.
    std::unique_ptr<TestClock> clock;
    std::unique_ptr<ViewTest::TestWindow> window;
    // Rebuilt in init so an SSID set by one test never reaches the next.
    std::optional<FakeWifiInfo> wifi;
    // Not owned: the screen lives inside the navigation controller that the window owns.
    DongleSetViewController *screen = nullptr;
};

void DongleSetViewsTest::init()
{
    clock = std::make_unique<TestClock>();
    wifi.emplace();
}

void DongleSetViewsTest::cleanup()
{
    // Released in reverse order of creation, window first, so the screen it owns goes before the
    // fake Wi-Fi and clock.
    window.reset();
    wifi.reset();
    clock.reset();
    screen = nullptr;
}

DongleSetViewController *DongleSetViewsTest::open(const DeviceProfile &profile)
{
    // The old window goes first: it puts back the device it found when it was made.
    window.reset();
    window = std::make_unique<ViewTest::TestWindow>(profile);
    // The navigation controller owns the ViewsOnly screen; the raw pointer is taken before
    // ownership moves into the window.
    auto navigation = std::make_unique<CustomNavigationController>(std::make_unique<ViewsOnly>());
    screen = qobject_cast<DongleSetViewController *>(navigation->topViewController());
    (*window)->setRootViewController(std::move(navigation));
    (*window)->activateWindow();
    // Lets 0.3 s of test time pass so the activation's pending work runs before any view is built.
    ViewTest::advance(*clock, 0.3);
    appear();
    return screen;
}

// What every appearance of the screen builds first.
void DongleSetViewsTest::appear()
{
    // Order matters: the scroll view first, then the state picture on the root view, then its
    // image.
    screen->createDongleView();
    ui::addSubview(screen->view(), screen->createStateImageView());
    screen->showStatePicture(u"Dongle_secondState.png"_s);
}

void DongleSetViewsTest::tableHeightCountsEntriesNotRows_data()
{
    QTest::addColumn<QStringList>("dongles");
    QTest::addColumn<QStringList>("networks");
    QTest::addColumn<int>("height");
    QTest::addColumn<QStringList>("rowsInFrame"); // rows whose top lies inside the table's frame

    // The height is 80 plus 44 per entry across both lists, placeholders excluded: two dongles
    // give 80 + 2 × 44 = 168, none give 80, one network gives 124.
    QTest::newRow("no home network") << QStringList{u"Beamo-3F2A"_s, u"Beamo-77C1"_s} << QStringList() << 168
                                     << QStringList{u"Beamo-3F2A||black"_s, u"Beamo-77C1||black"_s};
    QTest::newRow("both lists empty") << QStringList() << QStringList() << 80
                                      << QStringList{u"placeholder:没有搜索到飞屏设备"_s};
    // The placeholder takes the room of the one entry the height counts: "Office" falls below.
    QTest::newRow("no dongle") << QStringList() << QStringList{u"Office"_s} << 124
                               << QStringList{u"placeholder:没有搜索到飞屏设备"_s};
}

void DongleSetViewsTest::tableHeightCountsEntriesNotRows()
{
    QFETCH(QStringList, dongles);
    QFETCH(QStringList, networks);
    QFETCH(int, height);
    QFETCH(QStringList, rowsInFrame);
    // "Beamo-9999" is in neither list, so no row gets the mark.
    wifi->setSsid(u"Beamo-9999"_s); // on a hotspot that is not listed: no row is marked
    open();
    screen->BeamoArr = dongles;
    screen->wifiArr = networks;
    screen->refreshWifiTable();
    TableView *table = screen->tableView();
    QVERIFY(table);
    // The width 320 comes from the iPhone 4-inch profile.
    QCOMPARE(ui::frame(table), QRectF(0, 0, 320, height));
    // An empty section still has one row, its placeholder, so each section has at least one.
    QCOMPARE(table->numberOfRows(0), qMax(1, int(dongles.size())));
    QCOMPARE(table->numberOfRows(1), qMax(1, int(networks.size())));
    // Section 1's header shows once the table has entries; its placeholder row never does.
    QCOMPARE(table->rectForHeader(1).top() < height, !(dongles.isEmpty() && networks.isEmpty()));
    QStringList shown;
    for (int section = 0; section < 2; ++section)
        for (int row = 0; row < table->numberOfRows(section); ++row)
            if (table->rectForRow({section, row}).top() < height)
                shown.append(rowText(table->cellForRow({section, row})));
    QCOMPARE(shown, rowsInFrame);
    if (networks.isEmpty())
        QVERIFY(table->rectForRow({1, 0}).top() >= height); // "没有搜索到局域网" lies below the frame
    if (dongles.isEmpty() && networks.isEmpty())
        QCOMPARE(table->rectForRow({0, 0}).top(), 40.0); // its upper 40 points show
    // The content size does not depend on the lists: 379 is 568 − 189, the scroll view's own
    // height.
    QCOMPARE(screen->dongleView()->contentSize(), QSizeF(320, 379));
}

void DongleSetViewsTest::rowsMarkTheJoinedNetworks_data()
{
    QTest::addColumn<QString>("phone");  // null: no Wi-Fi
    QTest::addColumn<QString>("joined"); // currentSsid before the table is drawn
    QTest::addColumn<QStringList>("rows");
    // currentSsid as refreshWifiTable leaves it.
    QTest::addColumn<QString>("joinedAfter");

    const QStringList dongles{u"Beamo-3F2A"_s, u"Beamo-77C1"_s};
    // On a dongle's hotspot the set-up keeps the joined home network: that dongle and the joined
    // network get the mark and green, while the other dongle stays black.
    QTest::newRow("on the hotspot") << u"Beamo-3F2A"_s << u"家里的网"_s
                                    << QStringList{u"Beamo-3F2A|已连接|green"_s, u"Beamo-77C1||black"_s,
                                                   u"家里的网|已连接|green"_s, u"Office||black"_s}
                                    << u"家里的网"_s;
    // On a listed home network with nothing joined yet, the phone's SSID becomes currentSsid and
    // is marked; every dongle is green but unmarked.
    QTest::newRow("at home") << u"家里的网"_s << QString()
                             << QStringList{u"Beamo-3F2A||green"_s, u"Beamo-77C1||green"_s, u"家里的网|已连接|green"_s,
                                            u"Office||black"_s}
                             << u"家里的网"_s;
    // Without Wi-Fi, currentSsid is cleared to null, so no network is marked.
    QTest::newRow("no Wi-Fi") << QString() << u"家里的网"_s
                              << QStringList{u"Beamo-3F2A||green"_s, u"Beamo-77C1||green"_s, u"家里的网||black"_s,
                                             u"Office||black"_s}
                              << QString();
    // The hotspot test is case-sensitive here: a lower-case name counts as an ordinary network and
    // becomes currentSsid even though no row matches it.
    QTest::newRow("lower-case hotspot is no hotspot here")
        << u"beamo-3f2a"_s << QString()
        << QStringList{u"Beamo-3F2A||green"_s, u"Beamo-77C1||green"_s, u"家里的网||black"_s, u"Office||black"_s}
        << u"beamo-3f2a"_s;
}

void DongleSetViewsTest::rowsMarkTheJoinedNetworks()
{
    QFETCH(QString, phone);
    QFETCH(QString, joined);
    QFETCH(QStringList, rows);
    QFETCH(QString, joinedAfter);
    wifi->setSsid(phone);
    open();
    screen->BeamoArr = {u"Beamo-3F2A"_s, u"Beamo-77C1"_s};
    screen->wifiArr = {u"家里的网"_s, u"Office"_s};
    screen->currentSsid = joined;
    screen->refreshWifiTable();
    TableView *table = screen->tableView();
    QStringList shown;
    for (const IndexPath &path : {IndexPath{0, 0}, IndexPath{0, 1}, IndexPath{1, 0}, IndexPath{1, 1}})
        shown.append(rowText(table->cellForRow(path)));
    QCOMPARE(shown, rows);
    QCOMPARE(screen->currentSsid, joinedAfter);
    // QCOMPARE treats null and empty QStrings as equal, so nullness is checked on its own.
    QCOMPARE(screen->currentSsid.isNull(), joinedAfter.isNull());
    auto *cell = qobject_cast<DongleSetTableViewCell *>(table->cellForRow({1, 0}));
    // In the cell's own coordinates; the arrow at x 297 sits just right of the mark label, which
    // ends at 200 + 90 = 290.
    QCOMPARE(ui::frame(cell->markLabel()), QRectF(200, 14, 90, 17));
    QCOMPARE(ui::frame(cell->arrowView()).x(), 297.0);
    QCOMPARE(cell->markLabel()->parentWidget(), cell); // on the cell itself
}

void DongleSetViewsTest::searchingLabelAndCircle()
{
    open();
    screen->createCircleView();
    TAKE_VIEW(Label, label, screen->dongleView(), DongleSetViewController::SearchingLabel);
    QCOMPARE(label->text(), u"正在搜索飞屏设备..."_s);
    const QRectF labelFrame = ui::frame(label);
    // Centred in the 320-point width, 80 points from the top.
    QCOMPARE(labelFrame.center().x(), 160.0);
    QCOMPARE(labelFrame.top(), 80.0);
    HYCircleLoadingView *circle = screen->circleLoading();
    QVERIFY(circle);
    QCOMPARE(circle->parentWidget(), screen->dongleView()->contentView());
    // A 30 × 30 circle placed just left of the label, sharing its top.
    QCOMPARE(ui::frame(circle), QRectF(labelFrame.left() - 30, 80, 30, 30));
    // Created but not started.
    QVERIFY(!circle->isAnimating()); // the flow starts it
}

void DongleSetViewsTest::guideKeepsItsGapsBelowTheHelpText()
{
    QList<qreal> helpHeights;
    // A second profile 200 points wide with the same 568 height, to show the gaps hold when the
    // help text wraps more.
    for (const DeviceProfile &profile : {DeviceProfile::iPhone4Inch(), DeviceProfile{200, 568, 2}}) {
        open(profile);
        const qreal w = profile.width;
        screen->BeamoArr = {u"Beamo-3F2A"_s};
        screen->refreshWifiTable();
        // Reloading the guide removes the table built just before it, so tableView is null
        // afterwards.
        screen->reloadDongleGuideView();
        QVERIFY(!screen->tableView());
        // The guide fills the height below the first 125 points: 568 − 125 = 443.
        QCOMPARE(ui::frame(screen->guideConnectView()), QRectF(0, 0, w, 568 - 125));
        QCOMPARE(screen->dongleView()->contentSize(), QSizeF(w, 568 - 189));
        TAKE_VIEW(Label, help, screen->guideConnectView(), DongleSetViewController::HelpLabel);
        Label *hint = labelWithText(screen->guideConnectView(), u"请先完成以上步骤，再点击"_s);
        QVERIFY(hint);
        TAKE_VIEW(Button, next, screen->guideConnectView(), DongleSetViewController::NextButton);
        QCOMPARE(next->currentTitle(), u"下一步"_s);
        const qreal helpBottom = ui::frame(help).bottom();
        // The hint starts 30 points below the help text's bottom, within 1 point; the message
        // prints that bottom if it fails.
        QVERIFY2(qAbs(ui::frame(hint).top() - helpBottom - 30) <= 1, qPrintable(QString::number(helpBottom)));
        // The Next button sits 56 points below the help text, within 1 point.
        QVERIFY(qAbs(ui::frame(next).top() - helpBottom - 56) <= 1);
        QCOMPARE(ui::frame(next).size(), QSizeF(201, 45));
        QVERIFY(qAbs(ui::frame(next).center().x() - w / 2) <= 0.5); // whole points: 201 wide
        helpHeights.append(ui::frame(help).height());
    }
    QVERIFY2(helpHeights.first() < helpHeights.last(), "the narrow screen wraps the help text more");
}

void DongleSetViewsTest::expandTwiceReturnsToTheFirstLayout()
{
    open();
    screen->BeamoArr = {u"Beamo-3F2A"_s};
    screen->wifiArr = {u"家里的网"_s, u"Office"_s, u"Cafe"_s};
    screen->loadDongleConnectSuccessView();
    QVERIFY(!screen->tableView());
    // The success layout starts with the table unbuilt and only the expand button above the
    // success view.
    TAKE_VIEW(Button, expand, screen->dongleView(), DongleSetViewController::ExpandButton);
    // 110 + 100 / 2 = 160, the centre of the 320-point width.
    QCOMPARE(ui::frame(expand), QRectF(110, 0, 100, 40));
    QCOMPARE(ui::frame(screen->successView()), QRectF(0, 40, 320, 132));
    TAKE_VIEW(Button, first, screen->successView(), DongleSetViewController::ExperienceFirstTab);
    QCOMPARE(ui::frame(first), QRectF(252, 72, 58, 21));
    QVERIFY(labelWithText(screen->successView(), u"连接成功"_s));

    // The first tap builds and shows the table for the four entries, moves the success view to 4 ×
    // 44 + 100 = 276 and turns the arrow half a turn.
    TAP(expand);
    QVERIFY(screen->tableView() && screen->tableView()->isVisible());
    QCOMPARE(ui::frame(screen->successView()).top(), 4 * 44 + 100.0);
    QCOMPARE(ui::turn(expand), M_PI);
    // 4 × 44 + 120 + 132 = 428: table, gaps and the 132-point success view.
    QCOMPARE(screen->dongleView()->contentSize(), QSizeF(320, 4 * 44 + 120 + 132));

    // The second tap hides the table without destroying it and restores the first frames and
    // angle.
    TAP(expand);
    QVERIFY(screen->tableView() && screen->tableView()->isHidden());
    QCOMPARE(ui::frame(screen->successView()), QRectF(0, 40, 320, 132));
    QCOMPARE(ui::turn(expand), 0.0);
    QCOMPARE(screen->dongleView()->contentSize(), QSizeF(320, 379));
    // The arrow stays on top of the rebuilt table.
    const QList<QWidget *> order =
        screen->dongleView()->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    // Qt keeps a widget's children in stacking order, so the last direct child is the one drawn on
    // top.
    QCOMPARE(order.last(), expand);
}

void DongleSetViewsTest::successViewGoesBelowTheTableAndTheRebuildEndsTheBusyIndicator()
{
    open();
    screen->BeamoArr = {u"Beamo-3F2A"_s, u"Beamo-77C1"_s};
    screen->wifiArr = {u"家里的网"_s};
    // The success view exists before any table, so refreshWifiTable must move it below the table
    // it builds.
    screen->dongleView()->addSubview(screen->createSuccessView());
    screen->createSuccessViewControls();
    // Shows the busy indicator on the root view before the rebuild.
    BusyHUD(screen->view(), true);
    QVERIFY(ViewTest::isBusy(screen->view()));
    screen->refreshWifiTable();
    // Three entries put the success view at 3 × 44 + 100 = 232.
    QCOMPARE(ui::frame(screen->successView()), QRectF(0, 3 * 44 + 100, 320, 132));
    QCOMPARE(screen->dongleView()->contentSize(), QSizeF(320, 3 * 44 + 120 + 132));
    // The indicator ends only once test time moves on, not at the moment of the rebuild.
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!ViewTest::isBusy(screen->view()));
}

void DongleSetViewsTest::oneStatePictureAfterASecondAppearance()
{
    open();
    // A second appearance must not stack a second picture or scroll view.
    appear();
    ViewTest::advance(*clock, 0.1);
    int pictures = 0, scrollViews = 0;
    for (QWidget *child : screen->view()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        // The state picture is recognised by its frame among the root view's direct children.
        if (qobject_cast<ImageView *>(child) && ui::frame(child) == QRectF(0, 64, 320, 125))
            ++pictures;
        if (qobject_cast<ScrollView *>(child))
            ++scrollViews;
    }
    QCOMPARE(pictures, 1);
    QCOMPARE(scrollViews, 1);
    // The scroll view starts where the picture ends, 64 + 125 = 189, and fills the rest of the 568
    // height.
    QCOMPARE(ui::frame(screen->dongleView()), QRectF(0, 189, 320, 379));
    QVERIFY(!screen->stateImageView()->image().isNull());
}

void DongleSetViewsTest::refreshButtonSpinsUntilStopped()
{
    open();
    screen->BeamoArr = {u"Beamo-3F2A"_s};
    screen->refreshWifiTable();
    TAKE_VIEW(Button, refresh, screen->tableView(), DongleSetViewController::RefreshDongles);
    TAKE_VIEW(Button, other, screen->tableView(), DongleSetViewController::RefreshNetworks);
    QCOMPARE(ui::frame(refresh), QRectF(280, 0, 40, 40));
    QCOMPARE(ui::frame(other).size(), QSizeF(40, 40));
    // Static helper that adds a keyframe spin stored under "keyFrameAnimation".
    DongleSetViewController::setAnimation(refresh);
    QCOMPARE(ui::spinKeys(refresh), QStringList{u"keyFrameAnimation"_s});
    clock->advance(1.25); // a turn a second
    // 1.25 turns at one turn a second leaves the angle at π / 2 modulo a full turn.
    QVERIFY(qAbs(ui::turn(refresh) - M_PI / 2) < 1e-6);
    // Stopping does not end the spin at once: 0.25 s later it has reached 1.5 turns, that is π.
    DongleSetViewController::stopCircleAnimation(refresh);
    clock->advance(0.25);
    QVERIFY(qAbs(ui::turn(refresh) - M_PI) < 1e-6); // still turning until 0.3 s have passed
    clock->advance(0.1);
    // 0.35 s after the stop the animation is gone and the angle is back to 0.
    QCOMPARE(ui::spinKeys(refresh), QStringList());
    QCOMPARE(ui::turn(refresh), 0.0);
    // The networks' refresh button was never animated.
    QCOMPARE(ui::turn(other), 0.0);
}

void DongleSetViewsTest::toastSitsBelowTheCentreForTwoSeconds()
{
    open();
    ScrollView *scroll = screen->dongleView();
    const QString text = u" Home局域网内没有搜索到飞屏设备 "_s;
    // Static helper that shows the message in the given view and returns the HUD it made.
    ProgressHUD *toast = DongleSetViewController::showProgressMessageInView(scroll, text);
    QVERIFY(toast);
    // The box centre sits 50 points below the centre of the scroll view's rect.
    QCOMPARE(toast->boxRect().center(), QRectF(scroll->rect()).center() + QPointF(0, 50));
    QCOMPARE(toast->margin, 3.0);
    QCOMPARE(ViewTest::toastTexts(scroll), QStringList{text});
    // Still shown at 1.9 s, gone by 2.4 s.
    ViewTest::advance(*clock, 1.9);
    QCOMPARE(ViewTest::toastTexts(scroll), QStringList{text});
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(ViewTest::toastTexts(scroll), QStringList());
}

QTEST_MAIN(DongleSetViewsTest)
#include "tst_donglesetviews.moc"
