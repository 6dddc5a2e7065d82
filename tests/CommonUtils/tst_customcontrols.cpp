/*
 * Tests the CustomControls factories for toasts, busy indicators, profile alert views, labels,
 * buttons and image views. ScreenTest provides the shared state that init resets and cleanup tears
 * down, and the clock that ViewTest::advance moves forward. Toast tests step that clock past the
 * display and fade times to see HUDs leave their view. AlertRecorder acts as the alert delegate
 * and logs each button press as a pair of the alert's tag and the button index.
 */
#include "AlertView.h"
#include "BusyHUD.h"
#include "Controls.h"
#include "CustomControls.h"
#include "Images.h"
#include "ProgressHUD.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ViewTestHelpers.h"

#include <QTest>

// Alert delegate that only logs presses, so a test can check which alert reported which button.
class AlertRecorder : public QObject, public AlertViewDelegate
{
    Q_OBJECT
public:
    void alertViewClickedButtonAtIndex(AlertView *alert, int index) override
    {
        // The alert's tag is stored with the index so a test can tell which alert the press came
        // from.
        pressed << qMakePair(ui::tag(alert), index);
    }
    QList<QPair<int, int>> pressed;
};

class CustomControlsTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void textToastSitsAboveCentreAndGoes_data();
    void textToastSitsAboveCentreAndGoes();
    void markToastsShowTheirMark_data();
    void markToastsShowTheirMark();
    void busyIndicatorsAndHideAll();
    void profileAlerts_data();
    void profileAlerts();
    void labelButtonAndImageFactories();
    void interestButton_data();
    void interestButton();

private:
};

namespace {

// Display time plus fade time plus a 0.05 s margin: advancing this far takes a toast past its
// removal.
const double kGone = CustomControls::kToastSeconds + ProgressHUD::kFadeSeconds + 0.05;

} // namespace

void CustomControlsTest::init()
{
    resetState();
}

void CustomControlsTest::cleanup()
{
    tearDown();
}

void CustomControlsTest::textToastSitsAboveCentreAndGoes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("320 x 568") << 320 << 568;
    QTest::newRow("375 x 667") << 375 << 667;
}

void CustomControlsTest::textToastSitsAboveCentreAndGoes()
{
    QFETCH(int, width);
    QFETCH(int, height);
    // The third value is given alongside the width and height of the screen.
    ViewTest::TestWindow window({width, height, 2});
    View view(QRectF(0, 0, width, height), window.get());

    QPointer<ProgressHUD> first =
        CustomControls::showProgressMessageInView(&view, QStringLiteral("请求超时,请稍后再试"));
    QVERIFY(first);
    QCOMPARE(first->mode(), ProgressHUD::Mode::Text);
    QCOMPARE(first->labelText(), QStringLiteral("请求超时,请稍后再试"));
    QCOMPARE(first->color, QColor::fromRgbF(0, 0, 0, 0.5));
    QCOMPARE(first->cornerRadius, 4.0);
    QCOMPARE(first->margin, 3.0);
    const QRectF box = first->boxRect();
    // The box is two thirds of the view width and 60 high; for 320 wide that is 213.33 × 60.
    QCOMPARE(box.size(), QSizeF(width * 2.0 / 3.0, 60));
    // The box sits 30 points above the view centre: for 320 × 568 the centre is at (160, 254).
    QCOMPARE(box.center(), QPointF(width / 2.0, height / 2.0 - 30));

    ViewTest::advance(*clock, 1);
    QPointer<ProgressHUD> second = CustomControls::showProgressMessageInView(&view, QStringLiteral("请求出错"));
    // The second toast has the same box as the first, so the two overlap instead of stacking.
    QCOMPARE(second->boxRect(), box); // a shorter text keeps the minimum box: they lie over each other
    QCOMPARE(ProgressHUD::allHUDsForView(&view).size(), 2);

    // The total time is now kGone since the first toast but only kGone − 1 since the second, so
    // only the first is gone.
    ViewTest::advance(*clock, kGone - 1);
    // QPointer goes null if the HUD was deleted; otherwise it must at least have left the view.
    QVERIFY(!first || first->parentWidget() != &view);
    QCOMPARE(ProgressHUD::allHUDsForView(&view), QList<ProgressHUD *>{second});
    ViewTest::advance(*clock, 1);
    QVERIFY(!second || second->parentWidget() != &view);
    QVERIFY(ProgressHUD::allHUDsForView(&view).isEmpty());
}

void CustomControlsTest::markToastsShowTheirMark_data()
{
    QTest::addColumn<bool>("success");
    QTest::addColumn<QString>("mark");
    QTest::newRow("success") << true << "CheckmarkSuccess.png";
    QTest::newRow("failure") << false << "CheckmarkFailed.png";
}

void CustomControlsTest::markToastsShowTheirMark()
{
    QFETCH(bool, success);
    QFETCH(QString, mark);
    View view(QRectF(0, 0, 320, 568));
    // A subview added before the toast, so the checks below can show the HUD is placed above
    // existing children.
    auto *later = new View(QRectF(0, 0, 320, 568));
    ui::addSubview(&view, later);
    const QString text = QStringLiteral("操作成功");
    QPointer<ProgressHUD> hud = success ? CustomControls::showProgressSuccessInView(&view, text)
                                        : CustomControls::showProgressFailedInView(&view, text);
    QVERIFY(hud);
    QCOMPARE(hud->parentWidget(), &view);
    // The HUD is the last child, so it is drawn over the earlier subview.
    QCOMPARE(view.children().last(), hud.data());
    QCOMPARE(hud->mode(), ProgressHUD::Mode::CustomView);
    QCOMPARE(hud->labelText(), text);
    QCOMPARE(hud->color, QColor::fromRgbF(0, 0, 0, 0.5));
    auto *image = qobject_cast<ImageView *>(hud->customView());
    QVERIFY(image);
    QVERIFY(!image->image().isNull());
    QCOMPARE(image->image().toImage(), Images::named(mark).toImage());
    // Unlike the text toast, the mark toast is centred on the view itself: (160, 284) for 320 ×
    // 568.
    QCOMPARE(hud->boxRect().center(), QPointF(160, 284));

    // Still shown 0.1 s before its display time runs out.
    ViewTest::advance(*clock, CustomControls::kToastSeconds - 0.1);
    QVERIFY(hud && hud->isShown());
    // Together with the step above this adds up to exactly kGone.
    ViewTest::advance(*clock, kGone - CustomControls::kToastSeconds + 0.1);
    QVERIFY(!hud || hud->parentWidget() != &view);
}

void CustomControlsTest::busyIndicatorsAndHideAll()
{
    View view(QRectF(0, 0, 320, 568));
    ProgressHUD *busy = BusyHUD(&view, false);
    ProgressHUD *clear = ClearBusyHUD(&view, true);
    // With no view there is nothing to attach to, and a null HUD is returned.
    QVERIFY(!BusyHUD(nullptr, false));
    QCOMPARE(busy->color, QColor::fromRgbF(0, 0, 0, 0.5));
    // The "clear" variant has a fully transparent background, while BusyHUD uses half-transparent
    // black.
    QCOMPARE(clear->color.alpha(), 0);
    for (ProgressHUD *hud : {busy, clear}) {
        QCOMPARE(hud->mode(), ProgressHUD::Mode::Indeterminate);
        QVERIFY(hud->labelText().isEmpty());
        // Removal on hide is what lets hideAllHUDsForView take the HUDs out of the view once the
        // fade ends.
        QVERIFY(hud->removeFromSuperViewOnHide);
        // Busy indicators are centred 20 points above the view centre, at 284 − 20 = 264.
        QCOMPARE(hud->boxRect().center(), QPointF(160, 284 - 20));
    }
    // The return value counts the HUDs hidden, here both indicators.
    QCOMPARE(ProgressHUD::hideAllHUDsForView(&view, true), 2);
    ViewTest::advance(*clock, ProgressHUD::kFadeSeconds + 0.05);
    QVERIFY(ProgressHUD::allHUDsForView(&view).isEmpty());
    // After the fade neither the HUD registry nor the view's direct children hold a HUD.
    QVERIFY(view.findChildren<ProgressHUD *>(Qt::FindDirectChildrenOnly).isEmpty());
}

void CustomControlsTest::profileAlerts_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QStringList>("placeholders");
    QTest::addColumn<bool>("secure");
    QTest::addColumn<QString>("confirm");
    // Tag 99 gives the nickname form: one plain text field with an empty placeholder and a 确定
    // button.
    QTest::newRow("nickname") << 99 << QStringList{""} << false << "确定";
    QTest::newRow("password") << 100 << QStringList{"请输入原密码", "请输入新密码"} << true << "保存";
    // Tag 0 gets the same two secure fields as tag 100.
    QTest::newRow("password, tag 0") << 0 << QStringList{"请输入原密码", "请输入新密码"} << true << "保存";
}

void CustomControlsTest::profileAlerts()
{
    QFETCH(int, tag);
    QFETCH(QStringList, placeholders);
    QFETCH(bool, secure);
    QFETCH(QString, confirm);
    AlertRecorder recorder;
    // Without a test window the factory returns null instead of an alert.
    QVERIFY(!CustomControls::showAlertViewWithTitle(QStringLiteral("修改"), QString(), &recorder, tag)); // no window

    ViewTest::TestWindow window;
    AlertView *alert =
        CustomControls::showAlertViewWithTitle(QStringLiteral("修改昵称"), QStringLiteral("说明"), &recorder, tag);
    QVERIFY(alert && alert->isShowing());
    QCOMPARE(alert->title(), QStringLiteral("修改昵称"));
    QCOMPARE(alert->message(), QStringLiteral("说明"));
    QCOMPARE(ui::tag(alert), tag);
    QCOMPARE(alert->numberOfTextFields(), placeholders.size());
    for (int i = 0; i < placeholders.size(); ++i) {
        QCOMPARE(alert->textFieldAtIndex(i)->placeholderText(), placeholders[i]);
        QCOMPARE(alert->textFieldAtIndex(i)->isSecureTextEntry(), secure);
    }
    QCOMPARE(alert->numberOfButtons(), 2);
    QCOMPARE(alert->buttonTitleAtIndex(0), QStringLiteral("取消"));
    QCOMPARE(alert->buttonTitleAtIndex(1), confirm);
    alert->pressButtonAtIndex(1);
    // Exactly one press is reported, carrying the alert's tag and the pressed index.
    QCOMPARE(recorder.pressed, (QList<QPair<int, int>>{{tag, 1}}));
}

void CustomControlsTest::labelButtonAndImageFactories()
{
    const QFont font = ui::systemFont(14);
    std::unique_ptr<Label> label(CustomControls::createLabelWithFrame(QRectF(10, 20, 100, 30), font, Qt::red, 7));
    QCOMPARE(ui::frame(label.get()), QRectF(10, 20, 100, 30));
    QCOMPARE(ui::tag(label.get()), 7);
    QCOMPARE(label->font(), font);
    QCOMPARE(label->textColor(), QColor(Qt::red));
    // Only the horizontal bits are compared, so the vertical alignment is not checked.
    QCOMPARE(label->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    // Labels get a transparent background.
    QCOMPARE(ui::backgroundColor(label.get()).alpha(), 0);

    const QPixmap picture = Images::named(QStringLiteral("Home_recently_btnBg"));
    std::unique_ptr<Button> button(
        CustomControls::createBtnWithFrame(QRectF(0, 0, 64, 24), font, picture, QStringLiteral("最近"), 8));
    QCOMPARE(ui::tag(button.get()), 8);
    QCOMPARE(button->titleForState(Button::Normal), QStringLiteral("最近"));
    // Button titles are white in the normal state, whatever picture is used.
    QCOMPARE(button->titleColorForState(Button::Normal), QColor(Qt::white));
    QCOMPARE(button->backgroundImageForState(Button::Normal).toImage(), picture.toImage());
    QCOMPARE(button->font(), font);

    std::unique_ptr<ImageView> image(CustomControls::createImgView(QRectF(5, 5, 40, 40), picture, 9));
    QCOMPARE(ui::frame(image.get()), QRectF(5, 5, 40, 40));
    QCOMPARE(ui::tag(image.get()), 9);
    // Image views come back with user interaction turned on.
    QVERIFY(ui::isUserInteractionEnabled(image.get()));
    QCOMPARE(image->image().toImage(), picture.toImage());
}

void CustomControlsTest::interestButton_data()
{
    QTest::addColumn<uint>("tag");
    QTest::addColumn<int>("points");
    QTest::newRow("large, tag 14") << 14u << 23;
    // The font size is chosen from the tag: 14 gives 23 points and 15 gives 19.
    QTest::newRow("small, tag 15") << 15u << 19;
}

void CustomControlsTest::interestButton()
{
    QFETCH(uint, tag);
    QFETCH(int, points);
    const QRectF frame(10, 10, 123, 115);
    std::unique_ptr<Button> button(CustomControls::createBtnWithFrame(
        frame, QColor(246, 178, 107), Images::named(QStringLiteral("Guide_item_1")), QStringLiteral("电影"), tag));
    QCOMPARE(button->font(), ui::systemFont(points));
    QCOMPARE(ui::backgroundColor(button.get()), QColor(246, 178, 107));
    // The check mark is the subview tagged tag + 100, that is 114 or 115.
    TAKE_VIEW(ImageView, mark, button.get(), int(tag) + 100);
    // The mark starts hidden.
    QVERIFY(mark->isHidden());
    const QSizeF size = Images::pointSize(Images::named(QStringLiteral("Guide_itemSelected")));
    // The mark sits 5 points in from the button's bottom-right corner, in button coordinates: x =
    // 123 − 5 − width and y = 115 − 5 − height.
    QCOMPARE(ui::frame(mark), QRectF(QPointF(123 - 5 - size.width(), 115 - 5 - size.height()), size));
}

QTEST_MAIN(CustomControlsTest)
#include "tst_customcontrols.moc"
