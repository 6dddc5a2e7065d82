/*
 * Qt Test cases for the overlays: alert views, action sheets and progress HUDs. AlertLog is the
 * delegate of both alerts and sheets. It records each button press, and for alerts it also records
 * the first text field's text as it stands when the delegate is told. `cleanup` dismisses any
 * alert left showing after each test, so counts of visible alerts start from zero. The HUD cases
 * use TestClock and ViewTest::advance to step through fades and timed hides.
 */
#include "AlertView.h"
#include "Controls.h"
#include "ProgressHUD.h"
#include "Scheduler.h"
#include "Touch.h"
#include "ViewTestHelpers.h"

#include <QTest>

class AlertLog : public QObject, public AlertViewDelegate, public ActionSheetDelegate
{
public:
    void alertViewClickedButtonAtIndex(AlertView *alert, int index) override
    {
        // Records the alert's tag joined to the index, for example tag 99 and index 1 give "99:1".
        pressed << QString("%1:%2").arg(ui::tag(alert)).arg(index);
        // A delegate reads the text fields while it is told.
        if (alert->numberOfTextFields() > 0)
            texts << alert->textFieldAtIndex(0)->text();
    }
    void actionSheetClickedButtonAtIndex(ActionSheet *sheet, int index) override
    {
        // Sheets are recorded by button title rather than by index.
        pressed << sheet->buttonTitleAtIndex(index);
    }
    QStringList pressed;
    QStringList texts;
};

class UiOverlaysTest : public QObject
{
    Q_OBJECT
private slots:
    void cleanup();
    void alertButtonReachesTheDelegateWithItsIndex_data();
    void alertButtonReachesTheDelegateWithItsIndex();
    void alertTextFieldsAndTappedButtons();
    void actionSheetIndexesDestructiveFirstCancelLast();
    void hudGeometry_data();
    void hudGeometry();
    void hideAllHUDsOfAView();
    void hudHidesItselfAfterTheDelay();
};

// Qt Test calls this after every test function.
void UiOverlaysTest::cleanup()
{
    for (AlertView *alert : AlertView::visibleAlerts())
        alert->dismiss();
}

void UiOverlaysTest::alertButtonReachesTheDelegateWithItsIndex_data()
{
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<int>("press");
    QTest::addColumn<QString>("title");
    // The cancel button takes index 0 and the other buttons follow it. With an empty cancel title,
    // the others start at 0.
    QTest::newRow("cancel is index 0") << "取消" << QStringList{"确定"} << 0 << "取消";
    QTest::newRow("first other is index 1") << "取消" << QStringList{"确定"} << 1 << "确定";
    QTest::newRow("no cancel: others from 0") << "" << QStringList{"更新", "以后再说"} << 1 << "以后再说";
    QTest::newRow("three buttons stacked") << "取消" << QStringList{"保存", "另存"} << 2 << "另存";
}

void UiOverlaysTest::alertButtonReachesTheDelegateWithItsIndex()
{
    QFETCH(QString, cancel);
    QFETCH(QStringList, others);
    QFETCH(int, press);
    QFETCH(QString, title);
    ViewTest::TestWindow window;
    AlertLog log;
    auto *alert = new AlertView("提示", "确定要删除吗?", &log, cancel, others);
    ui::setTag(alert, 99);
    QVERIFY(alert->show());
    QCOMPARE(AlertView::visibleAlerts().size(), size_t(1));
    // -1 when the alert has no cancel button.
    QCOMPARE(alert->cancelButtonIndex(), cancel.isEmpty() ? -1 : 0);
    QCOMPARE(alert->buttonTitleAtIndex(press), title);
    // A tap on the button tells the delegate and dismisses the alert.
    TAP(alert->buttonAtIndex(press));
    QCOMPARE(log.pressed, QStringList({QString("99:%1").arg(press)}));
    QVERIFY(AlertView::visibleAlerts().empty());
    alert->pressButtonAtIndex(press); // gone: a second press tells nobody
    QCOMPARE(log.pressed.size(), 1);
}

void UiOverlaysTest::alertTextFieldsAndTappedButtons()
{
    ViewTest::TestWindow window;
    AlertLog log;
    auto *alert = new AlertView("修改密码", "", &log, "取消", {"保存"});
    // The second argument turns on secure entry, as the check on field 0 below shows.
    alert->addTextField("请输入原密码", true);
    alert->addTextField("请输入新密码", true);
    QVERIFY(alert->show());
    QCOMPARE(alert->numberOfTextFields(), 2);
    QCOMPARE(alert->textFieldAtIndex(1)->placeholderText(), QString("请输入新密码"));
    QVERIFY(alert->textFieldAtIndex(0)->isSecureTextEntry());
    // An index past the last field gives null.
    QVERIFY(!alert->textFieldAtIndex(2));
    QTest::keyClicks(alert->textFieldAtIndex(0), "old-pass");
    // The alert covers the window: what lies below cannot be tapped.
    auto *below = new Button(QRectF(0, 400, 320, 60), window.get());
    below->show();
    // The button is lowered under the alert, so the tap helper refuses it and gives a reason.
    below->lower();
    QString why;
    QVERIFY(!ui::simulateTap(below, &why));
    QVERIFY(why.contains("covered"));
    // An out-of-range index is ignored, and the alert stays up.
    alert->pressButtonAtIndex(5); // no such button
    QVERIFY(alert->isShowing());
    // Index 1 is the first button after cancel. The delegate reads field 0 while it is being told.
    alert->pressButtonAtIndex(1);
    QCOMPARE(log.texts, QStringList({"old-pass"}));
}

void UiOverlaysTest::actionSheetIndexesDestructiveFirstCancelLast()
{
    TestClock clock;
    ViewTest::TestWindow window;
    AlertLog log;
    auto *sheet = new ActionSheet("分享到", &log, "取消", "删除记录", {"微信", "微博"});
    // Destructive button at 0, others at 1 and 2, cancel last at 3.
    QCOMPARE(sheet->destructiveButtonIndex(), 0);
    QCOMPARE(sheet->buttonTitleAtIndex(1), QString("微信"));
    QCOMPARE(sheet->cancelButtonIndex(), 3);
    QVERIFY(sheet->showInView(window.get()));
    // Moves the test clock on 0.3 s before the tap.
    ViewTest::advance(clock, 0.3);
    TAP(sheet->buttonAtIndex(2));
    QCOMPARE(log.pressed, QStringList({"微博"}));
    QVERIFY(ActionSheet::visibleSheets().empty());
}

void UiOverlaysTest::hudGeometry_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("label");
    QTest::addColumn<qreal>("margin");
    QTest::addColumn<QSizeF>("minSize");
    QTest::addColumn<qreal>("yOffset");
    // Each row gives the expected box in the screen view's own coordinates.
    QTest::addColumn<QRectF>("box");
    // A view of 320 × 504: its centre is (160, 252).
    // The text toast: at least two thirds of the width by 60, 30 points above the centre.
    QTest::newRow("text toast") << int(ProgressHUD::Mode::Text) << "网络连接已断开" << 3.0 << QSizeF(320 * 2 / 3.0, 60)
                                << -30.0 << QRectF(160 - 320 / 3.0, 192, 320 * 2 / 3.0, 60);
    // The busy box: spinner 37 + margins 20 on each side, 20 points above the centre.
    QTest::newRow("busy box") << int(ProgressHUD::Mode::Indeterminate) << "" << 20.0 << QSizeF() << -20.0
                              << QRectF(160 - 38.5, 252 - 20 - 38.5, 77, 77);
    // A 120 × 100 box beats 77 × 77. Centred at (160, 252), that puts it at (100, 202).
    QTest::newRow("minimum size wins") << int(ProgressHUD::Mode::Indeterminate) << "" << 20.0 << QSizeF(120, 100) << 0.0
                                       << QRectF(100, 202, 120, 100);
}

void UiOverlaysTest::hudGeometry()
{
    QFETCH(int, mode);
    QFETCH(QString, label);
    QFETCH(qreal, margin);
    QFETCH(QSizeF, minSize);
    QFETCH(qreal, yOffset);
    QFETCH(QRectF, box);
    TestClock clock;
    ViewTest::TestWindow window;
    View screen(QRectF(0, 64, 320, 504), window.get());
    screen.show();
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(&screen, false);
    hud->setMode(ProgressHUD::Mode(mode));
    hud->setLabelText(label);
    hud->margin = margin;
    hud->minSize = minSize;
    hud->yOffset = yOffset;
    // The HUD covers the whole view it was added to.
    QCOMPARE(hud->geometry(), screen.rect());
    QCOMPARE(hud->boxRect(), box);
    QCOMPARE(ProgressHUD::HUDForView(&screen), hud);
}

void UiOverlaysTest::hideAllHUDsOfAView()
{
    TestClock clock;
    ViewTest::TestWindow window;
    View screen(QRectF(0, 64, 320, 504), window.get());
    View other(QRectF(0, 0, 320, 64), window.get());
    ProgressHUD::showHUDAddedTo(&screen, true);
    ProgressHUD::showHUDAddedTo(&screen, false)->color = Qt::transparent;
    ProgressHUD *elsewhere = ProgressHUD::showHUDAddedTo(&other, false);
    // Only the two HUDs on `screen` are counted. The one on `other` is left out.
    QCOMPARE(ProgressHUD::allHUDsForView(&screen).size(), 2);
    QCOMPARE(ProgressHUD::hideAllHUDsForView(&screen, true), 2);
    // The HUDs are already left out while they fade.
    QCOMPARE(ProgressHUD::allHUDsForView(&screen).size(), 0); // on their way out
    ViewTest::advance(clock, ProgressHUD::kFadeSeconds);
    // Runs the pending deferred deletions, so findChildren sees the removal.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(screen.findChildren<ProgressHUD *>().isEmpty()); // removed from the view
    QVERIFY(elsewhere->isShown());
    // Nothing is left to hide, so the count is 0.
    QCOMPARE(ProgressHUD::hideAllHUDsForView(&screen, true), 0);
}

void UiOverlaysTest::hudHidesItselfAfterTheDelay()
{
    TestClock clock;
    ViewTest::TestWindow window;
    View screen(QRectF(0, 0, 320, 568), window.get());
    screen.show();
    // Two toasts in a row lie over each other and each goes 2 s after it was shown.
    ProgressHUD *first = ProgressHUD::showHUDAddedTo(&screen, true);
    first->setMode(ProgressHUD::Mode::Text);
    // The first HUD is due to start fading at t = 2. The second, shown at t = 1, is due at t = 3.
    first->hide(true, 2.0);
    ViewTest::advance(clock, 1.0);
    ProgressHUD *second = ProgressHUD::showHUDAddedTo(&screen, true);
    second->setMode(ProgressHUD::Mode::Text);
    second->hide(true, 2.0);
    QCOMPARE(first->boxRect(), second->boxRect());
    int hidden = 0;
    // Connected after the hides are scheduled but before either is due.
    connect(first, &ProgressHUD::wasHidden, [&] { ++hidden; });
    connect(second, &ProgressHUD::wasHidden, [&] { ++hidden; });
    // t = 1.9: neither HUD has gone.
    ViewTest::advance(clock, 0.9);
    QCOMPARE(hidden, 0);
    // t = 2 + fade: only the first HUD has gone.
    ViewTest::advance(clock, 0.1 + ProgressHUD::kFadeSeconds);
    QCOMPARE(hidden, 1);
    QVERIFY(!first->isVisible());
    QVERIFY(second->isVisible());
    // t = 3 + fade: the second HUD has gone too.
    ViewTest::advance(clock, 1.0);
    QCOMPARE(hidden, 2);
    // A HUD whose view is gone never fires.
    ProgressHUD *orphan = nullptr;
    {
        View gone(QRectF(0, 0, 100, 100), window.get());
        orphan = ProgressHUD::showHUDAddedTo(&gone, false);
        // `gone` is destroyed at the closing brace, taking its child HUD with it. The advance
        // below then runs past the 1 s delay.
        orphan->hide(true, 1.0);
    }
    Q_UNUSED(orphan);
    ViewTest::advance(clock, 2.0);
}

QTEST_MAIN(UiOverlaysTest)
#include "tst_ui_overlays.moc"
