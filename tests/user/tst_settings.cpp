// The settings screen, the feedback form and the about page against the sample service: the
// rows and the vibration switch, the store's version check (asynchronous, silent on every
// failure), the help guide, the feedback form's check, escaping and answers, and the about
// page's layout on short and tall screens.

#include "AboutUsViewController.h"
#include "AppManager.h"
#include "AppSettings.h"
#include "CustomNavigationController.h"
#include "FeedBackViewController.h"
#include "GuideScrollView.h"
#include "HttpClient.h"
#include "Images.h"
#include "IntroTableViewCell.h"
#include "ParsonalViewController.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ServiceConstants.h"
#include "SettingViewController.h"
#include "TestSupport.h"
#include "Text.h"
#include "ViewTestHelpers.h"

#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Opens the settings, feedback and about screens, each pushed by the open() template over the
// personal tab, and checks their frames, toasts, alerts and the requests logged by the sample
// service. init() makes the installed and store versions equal, so a version tap shows the
// up-to-date toast unless a test changes them. cleanup() dismisses every visible alert before
// tearDown(), so alertShown() never sees one left by an earlier test. Faults (dropConnection,
// noAnswer) and replaced bodies on a path drive the failure cases. A pendingCount() of zero on the
// shared client marks a request as finished. kUser is added once and signed in for the feedback
// token.
const QString kUser = u"feedback-user@tolva.test"_s;
const QString kPassword = u"secret-1"_s;

// Converts to integer geometry the way QRectF::toRect does, for expected frames that are laid out
// on whole points.
QRect pointFrame(qreal x, qreal y, qreal w, qreal h)
{
    return QRectF(x, y, w, h).toRect();
}

// False for a null view; otherwise compares the pixels of the shown image with those of the named
// picture.
bool shows(ImageView *view, const QString &picture)
{
    return view && view->image().toImage() == Images::named(picture).toImage();
}

} // namespace

class SettingsTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // settings
    void settingsScreenIsBuilt();
    void switchWritesTheSharedSetting();
    void versionCheck_data();
    void versionCheck();
    void heldLookupLeavesTheScreenUsable();
    void updateOpensTheStorePage_data();
    void updateOpensTheStorePage();
    void helpGuideCoversTheWindowUntilTheLastPage();
    void rowsPushWithTheTabBarHidden_data();
    void rowsPushWithTheTabBarHidden();

    // feedback
    void feedbackFormIsBuilt();
    void emptyDescriptionSendsNothing();
    void formIsEscapedOnce_data();
    void formIsEscapedOnce();
    void answerMessageIsShown_data();
    void answerMessageIsShown();
    void failedRequestEndsTheBusyHUD();
    void editingScrollsTheForm();

    // about
    void aboutPageLayout_data();
    void aboutPageLayout();

private:
    // Defaults to the 4-inch profile, whose 320 by 568 points the frame checks below assume.
    template<class Screen>
    Screen *open(const DeviceProfile &device = DeviceProfile::iPhone4Inch());
    SettingViewController *openSettings() { return open<SettingViewController>(); }
    IntroTableViewCell *cell(SettingViewController *screen, int section, int row) const;
    // The store lookup's path comes from AppSettings, not from the sample service's mapping.
    QString lookupPath() const { return AppSettings::servers().storeLookup.path(); }
    QString feedbackPath() const { return service.serviceUrl(u"analyse.addFeedBack"_s).path(); }
    // Each matching request adds one, since a bool adds as 0 or 1.
    int feedbackRequests() const
    {
        int count = 0;
        for (const ServerRequest &r : service.requestLog())
            count += r.path == feedbackPath();
        return count;
    }
    bool alertShown() const { return !AlertView::visibleAlerts().empty(); }
    void typeDescription(FeedBackViewController *form, const QString &text);

    QPointer<NavigationController> nav;
};

void SettingsTest::initTestCase()
{
    QVERIFY(startService());
    collectToasts();
    service.addUser(kUser, kPassword);
}

void SettingsTest::init()
{
    resetState();
    // The installed and store versions are equal, so no alert appears unless a test changes one of
    // them.
    QCoreApplication::setApplicationVersion(u"1.2.3"_s);
    service.setStoreVersion(u"1.2.3"_s);
}

void SettingsTest::cleanup()
{
    // Alerts are removed explicitly, since they would otherwise stay visible into the next test.
    for (AlertView *alert : AlertView::visibleAlerts())
        alert->dismiss();
    tearDown();
}

template<class Screen>
Screen *SettingsTest::open(const DeviceProfile &device)
{
    openWindow(device);
    auto navigation = std::make_unique<CustomNavigationController>(std::make_unique<ParsonalViewController>());
    nav = navigation.get();
    (*window)->setRootViewController(std::move(navigation));
    (*window)->activateWindow();
    if (!QTest::qWaitForWindowActive(window->get()))
        qWarning("the test window did not become active");
    auto screen = std::make_unique<Screen>();
    screen->hidesBottomBarWhenPushed = true;
    Screen *shown = screen.get();
    nav->pushViewController(std::move(screen), false);
    ViewTest::advance(*clock, 0.3);
    return shown;
}

IntroTableViewCell *SettingsTest::cell(SettingViewController *screen, int section, int row) const
{
    // IndexPath::forRow takes the row first and the section second.
    return qobject_cast<IntroTableViewCell *>(screen->tableView()->cellForRow(IndexPath::forRow(row, section)));
}

// Settings -----------------------------------------------------------------------------------

void SettingsTest::settingsScreenIsBuilt()
{
    SettingViewController *screen = openSettings();
    QCOMPARE(screen->m_viewNaviBar()->m_labelTitle()->text(), u"设置"_s);
    QCOMPARE(ui::backgroundColor(screen->view()), ui::rgb(237, 236, 244));
    TableView *table = screen->tableView();
    QCOMPARE(ui::frame(table), QRectF(0, 44, 320, 524));
    // Under the bar by the status bar's inset: the first row shows below its 15-point header.
    QCOMPARE(cell(screen, 0, 0)->mapTo(window->get(), QPoint(0, 0)).y(), 64 + 15);
    QCOMPARE(table->style(), TableView::Style::Grouped);
    QVERIFY(!table->scrollEnabled);
    QCOMPARE(table->numberOfSections(), 3);
    // The titles and arrows lists are flat across sections; n counts rows over all three sections.
    const QList<int> rows{1, 2, 2};
    const QStringList titles{u"遥控器按键震动开关"_s, u"意见反馈"_s, u"版本更新"_s, u"帮助"_s, u"关于我们"_s};
    const QList<bool> arrows{false, true, false, true, true};
    int n = 0;
    for (int section = 0; section < 3; ++section) {
        QCOMPARE(table->numberOfRows(section), rows[section]);
        for (int row = 0; row < rows[section]; ++row, ++n) {
            IntroTableViewCell *c = cell(screen, section, row);
            QVERIFY(c);
            QCOMPARE(c->titleLbl()->text(), titles[n]);
            QCOMPARE(table->rectForRow(IndexPath::forRow(row, section)).height(), 45.0);
            // Only the rows that push a screen show an arrow.
            QCOMPARE(c->arrowView() && c->arrowView()->isVisibleTo(c), arrows[n]);
        }
    }
    // The version text comes from the application version set in init().
    QCOMPARE(cell(screen, 1, 1)->messageLbl()->text(), u"当前版本 V1.2.3"_s);
    // Headers of 15 between the groups.
    QCOMPARE(table->rectForRow(IndexPath::forRow(0, 1)).top() - table->rectForRow(IndexPath::forRow(0, 0)).bottom(),
             15.1);
    Switch *toggle = screen->switchView();
    QVERIFY(toggle);
    QCOMPARE(toggle->parentWidget(), cell(screen, 0, 0)->contentView());
    // The switch is placed 66 points from the cell's right edge and is off on a new screen.
    QCOMPARE(ui::frame(toggle), QRectF(pointFrame(320 - 66, 7.5, 51, 30)));
    QVERIFY(!toggle->isOn());
}

void SettingsTest::switchWritesTheSharedSetting()
{
    SettingViewController *screen = openSettings();
    TAP(screen->switchView());
    QVERIFY(AppManager::instance().isShake);
    // The toast text follows the new state of the switch.
    QCOMPARE(ViewTest::toastTexts(screen->view()), QStringList{u"按键震动已开启"_s});
    // Waiting three seconds lets the previous toast go, so the next toastTexts() call returns only
    // the new one.
    ViewTest::advance(*clock, 3);
    TAP(screen->switchView());
    QVERIFY(!AppManager::instance().isShake);
    QCOMPARE(ViewTest::toastTexts(screen->view()), QStringList{u"按键震动已关闭"_s});

    // Nothing stores it: on again, then a new launch's state starts off.
    ViewTest::advance(*clock, 3);
    TAP(screen->switchView());
    QVERIFY(AppManager::instance().isShake);
    // prepareData() resets the flag, as a new launch would.
    AppManager::instance().prepareData();
    QVERIFY(!AppManager::instance().isShake);
    QVERIFY(!openSettings()->switchView()->isOn());
}

void SettingsTest::versionCheck_data()
{
    QTest::addColumn<QString>("installed");
    QTest::addColumn<QString>("store");
    QTest::addColumn<QByteArray>("answer"); // replaces the store's reply when not null
    QTest::addColumn<bool>("dropConnection");
    QTest::addColumn<QString>("alertTitle"); // empty: no alert
    QTest::addColumn<QString>("toast");

    // The rows compare versions component by component: 1.10 is newer than 1.9, 1.2 equals 1.2.0,
    // and 1.2.1 is newer than 1.2. Every failure row expects neither an alert nor a toast.
    const QString latest = u"您的应用已是最新版本"_s;
    QTest::newRow("1.2.3 / 1.2.4") << "1.2.3"
                                   << "1.2.4" << QByteArray() << false << "版本更新 v1.2.4"
                                   << "";
    QTest::newRow("1.2 / 1.2.1") << "1.2"
                                 << "1.2.1" << QByteArray() << false << "版本更新 v1.2.1"
                                 << "";
    QTest::newRow("1.3 / 1.3") << "1.3"
                               << "1.3" << QByteArray() << false << "" << latest;
    QTest::newRow("1.2.1 / 1.2") << "1.2.1"
                                 << "1.2" << QByteArray() << false << "" << latest;
    QTest::newRow("1.10 / 1.9") << "1.10"
                                << "1.9" << QByteArray() << false << "" << latest;
    QTest::newRow("1.2 / 1.2.0") << "1.2"
                                 << "1.2.0" << QByteArray() << false << "" << latest;
    // An empty but non-null body, which still replaces the store's reply; a null QByteArray()
    // leaves the reply alone.
    QTest::newRow("empty answer") << "1.0"
                                  << "2.0" << QByteArray("") << false << ""
                                  << "";
    QTest::newRow("not JSON") << "1.0"
                              << "2.0" << QByteArray("<html>busy</html>") << false << ""
                              << "";
    QTest::newRow("no result") << "1.0"
                               << "2.0" << QByteArray(R"({"resultCount":0,"results":[]})") << false << ""
                               << "";
    QTest::newRow("no version") << "1.0"
                                << "2.0" << QByteArray(R"({"resultCount":1,"results":[{"releaseNotes":"x"}]})") << false
                                << ""
                                << "";
    QTest::newRow("dropped connection") << "1.0"
                                        << "2.0" << QByteArray() << true << ""
                                        << "";
}

void SettingsTest::versionCheck()
{
    QFETCH(QString, installed);
    QFETCH(QString, store);
    QFETCH(QByteArray, answer);
    QFETCH(bool, dropConnection);
    QFETCH(QString, alertTitle);
    QFETCH(QString, toast);

    QCoreApplication::setApplicationVersion(installed);
    service.setStoreVersion(store, u"修复了播放问题\n新增意见反馈"_s);
    // isNull() distinguishes the rows that replace the reply from those that keep it, as explained
    // for the "empty answer" row.
    if (!answer.isNull())
        service.setReplyBody(lookupPath(), answer);
    if (dropConnection) {
        HttpFault fault;
        fault.dropConnection = true;
        service.setFault(lookupPath(), fault);
    }
    SettingViewController *screen = openSettings();
    TAP(cell(screen, 1, 1));
    // Waits until the lookup has reached the service before time is advanced.
    QTRY_VERIFY(service.requestLog().size() >= 1);
    ViewTest::advance(*clock, 0.5);
    // The request has ended, whether answered or failed; the extra 0.1 s lets any alert appear.
    QTRY_COMPARE(HttpClient::shared().pendingCount(), 0);
    ViewTest::advance(*clock, 0.1);

    const auto alerts = AlertView::visibleAlerts();
    // Exactly one alert for an update, and none otherwise.
    QCOMPARE(alerts.size(), size_t(alertTitle.isEmpty() ? 0 : 1));
    if (!alertTitle.isEmpty()) {
        AlertView *alert = alerts.front();
        QCOMPARE(alert->title(), alertTitle);
        QCOMPARE(alert->message(), u"修复了播放问题\n新增意见反馈"_s);
        QCOMPARE(ui::tag(alert), SettingViewController::kVersionAlertTag);
        QCOMPARE(alert->buttonTitleAtIndex(0), u"更新"_s);
        QCOMPARE(alert->cancelButtonIndex(), 0);
        QCOMPARE(alert->buttonTitleAtIndex(1), u"取消"_s);
        // Release notes read from the left.
        bool leftAligned = false;
        // Finds the label holding the release notes among the alert's children.
        for (Label *label : alert->findChildren<Label *>())
            leftAligned |= label->text() == alert->message() && label->textAlignment() == Qt::AlignLeft;
        QVERIFY(leftAligned);
    }
    QCOMPARE(ViewTest::toastTexts(screen->view()), toast.isEmpty() ? QStringList() : QStringList{toast});
    // The request asked the store by the product's id.
    const ServerRequest lookup = service.requestLog().constLast();
    QCOMPARE(lookup.path, lookupPath());
    QCOMPARE(lookup.param(u"id"_s), AppSettings::storeId());
}

void SettingsTest::heldLookupLeavesTheScreenUsable()
{
    service.setStoreVersion(u"9.0"_s);
    HttpFault hold;
    // The service takes the request but holds its answer until releaseHeld().
    hold.noAnswer = true;
    service.setFault(lookupPath(), hold);
    SettingViewController *screen = openSettings();
    QPointer<SettingViewController> watched = screen;
    TAP(cell(screen, 1, 1));
    QTRY_COMPARE(service.requestLog().size(), 1);
    // The back button still works while the store holds its answer.
    TAP(screen->m_viewNaviBar()->m_btnBack());
    ViewTest::advance(*clock, 0.6);
    QCOMPARE(nav->count(), 1);
    QTRY_VERIFY(!watched);
    // The late answer finds no screen: no alert.
    service.releaseHeld();
    QTRY_COMPARE(HttpClient::shared().pendingCount(), 0);
    // Lets the released reply be delivered before the alert check.
    QCoreApplication::processEvents();
    QVERIFY(!alertShown());

    // A store that never answers is given up after 20 seconds, silently.
    SettingViewController *again = openSettings();
    // Clears the log so that the size check below counts only the new lookup.
    service.clearRequestLog();
    TAP(cell(again, 1, 1));
    QTRY_COMPARE(service.requestLog().size(), 1);
    // The request is still pending at 19.5 s and ended by 20.5 s; no alert and no toast follow.
    ViewTest::advance(*clock, 19.5);
    QCOMPARE(HttpClient::shared().pendingCount(), 1);
    ViewTest::advance(*clock, 1);
    QTRY_COMPARE(HttpClient::shared().pendingCount(), 0);
    QVERIFY(!alertShown());
    QVERIFY(ViewTest::toastTexts(again->view()).isEmpty());
}

void SettingsTest::updateOpensTheStorePage_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("opens");
    QTest::newRow("更新") << 0 << true;
    QTest::newRow("取消") << 1 << false;
}

void SettingsTest::updateOpensTheStorePage()
{
    QFETCH(int, button);
    QFETCH(bool, opens);
    // Resets the last opened URL so that the comparison below reflects only this press.
    Application::shared().openURL(QUrl(u"about:blank"_s));
    // 1.3 is newer than the installed 1.2.3 from init(), so the alert appears.
    service.setStoreVersion(u"1.3"_s);
    SettingViewController *screen = openSettings();
    TAP(cell(screen, 1, 1));
    QTRY_VERIFY(alertShown());
    // Index 0 opens the store page; index 1 only closes the alert.
    AlertView::visibleAlerts().front()->pressButtonAtIndex(button);
    QCOMPARE(Application::shared().lastOpenedURL() == AppSettings::storePage(), opens);
    QVERIFY(!alertShown());
}

void SettingsTest::helpGuideCoversTheWindowUntilTheLastPage()
{
    SettingViewController *screen = openSettings();
    TAP(cell(screen, 2, 0));
    // The guide is a child of the window itself and covers all of it, including the bar.
    auto *guide = (*window)->findChild<GuideScrollView *>();
    QVERIFY(guide);
    QPointer<GuideScrollView> watched = guide;
    QCOMPARE(guide->parentWidget(), window->get());
    QCOMPARE(ui::frame(guide), QRectF((*window)->rect()));
    QCOMPARE(guide->currentGuideType(), 1);
    // Three pages, each the window's size of 320 by 568.
    QCOMPARE(guide->scrollView()->contentSize(), QSizeF(3 * 320, 568));
    guide->scrollView()->setContentOffset(QPointF(2 * 320, 0));
    ViewTest::advance(*clock, 0.3);
    // The widget at the middle of the third page, the one a tap must close the guide from.
    QWidget *last = guide->scrollView()->contentView()->childAt(2 * 320 + 160, 284);
    QVERIFY(last);
    TAP(last);
    ViewTest::advance(*clock, 0.3);
    // The guide deletes itself after the tap.
    QTRY_VERIFY(!watched);
}

void SettingsTest::rowsPushWithTheTabBarHidden_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("title");
    QTest::newRow("feedback") << 1 << 0 << "FeedBackViewController"
                              << "意见反馈";
    QTest::newRow("about") << 2 << 1 << "AboutUsViewController"
                           << "关于我们";
}

void SettingsTest::rowsPushWithTheTabBarHidden()
{
    QFETCH(int, section);
    QFETCH(int, row);
    QFETCH(QString, screen);
    QFETCH(QString, title);
    SettingViewController *settings = openSettings();
    TAP(cell(settings, section, row));
    // The pushed screen is checked after 0.6 s, once the animated push is over.
    ViewTest::advance(*clock, 0.6);
    auto *top = qobject_cast<CustomViewController *>(nav->topViewController());
    QVERIFY(top);
    // The class name tells which screen was pushed.
    QCOMPARE(QString::fromLatin1(top->metaObject()->className()), screen);
    QVERIFY(top->hidesBottomBarWhenPushed);
    QCOMPARE(top->m_viewNaviBar()->m_labelTitle()->text(), title);
    // Pushing either screen sends no request.
    QVERIFY(service.requestLog().isEmpty());
}

// Feedback -----------------------------------------------------------------------------------

void SettingsTest::typeDescription(FeedBackViewController *form, const QString &text)
{
    // Sets the text directly, without key events.
    form->messageView()->setText(text);
}

void SettingsTest::feedbackFormIsBuilt()
{
    auto *form = open<FeedBackViewController>();
    QCOMPARE(ui::backgroundColor(form->view()), ui::rgb(238, 237, 243));
    QCOMPARE(ui::frame(form->contentView()), QRectF(0, 44, 320, 524));
    QCOMPARE(form->contentView()->contentSize(), QSizeF(320, 525));
    QWidget *content = form->contentView()->contentView();
    TAKE_VIEW(Label, tips, content, FeedBackViewController::kTipsTag);
    QCOMPARE(ui::frame(tips), QRectF(20, 16, 280, 45));
    const QStringList kinds{u"改善建议"_s, u"内容需求"_s, u"其他"_s, u"故障投诉"_s, u"新手上路"_s};
    // The kinds sit at key tags 12 to 16, each with a label tagged 30 + i and a mark tagged 40 +
    // i.
    const QList<QPointF> places{{24, 97}, {24, 124}, {24, 151}, {195, 97}, {195, 124}};
    for (int i = 0; i < 5; ++i) {
        TAKE_VIEW(Button, key, content, 12 + i);
        QCOMPARE(ui::frame(key), QRectF(places[i], QSizeF(90, 16)));
        TAKE_VIEW(Label, label, key, 30 + i);
        QCOMPARE(ui::frame(label), QRectF(0, 0, 70, 16));
        QCOMPARE(label->text(), kinds[i]);
        TAKE_VIEW(ImageView, mark, key, 40 + i);
        QCOMPARE(ui::frame(mark), QRectF(74, 0, 16, 16));
        QVERIFY(shows(mark, u"Parsonal_unMark"_s));
    }
    QCOMPARE(ui::frame(form->contactField()), QRectF(20, 215, 280, 38));
    QCOMPARE(form->contactField()->placeholderText(), u"  请填写邮箱，QQ，电话"_s);
    QCOMPARE(ui::frame(form->messageView()), QRectF(20, 290, 280, 75));
    TAKE_VIEW(Button, commit, content, FeedBackViewController::kCommitTag);
    QCOMPARE(ui::frame(commit), QRectF(85, 376, 150, 36));

    // One mark at most: the last kind chosen.
    TAKE_VIEW(Button, fault, content, 15);
    TAP(fault);
    TAKE_VIEW(Button, other, content, 14);
    TAP(other);
    for (int i = 0; i < 5; ++i)
        QVERIFY(shows(ui::viewWithTag<ImageView>(content, 40 + i), i == 2 ? u"Parsonal_Mark"_s : u"Parsonal_unMark"_s));
    QCOMPARE(form->tipsType(), u"其他"_s);
}

void SettingsTest::emptyDescriptionSendsNothing()
{
    auto *form = open<FeedBackViewController>();
    form->contactField()->setText(u"qq 12345"_s);
    TAKE_VIEW(Button, commit, form->contentView()->contentView(), FeedBackViewController::kCommitTag);
    TAP(commit);
    // With an empty description, the commit shows the prompt, moves focus to the description and
    // sends nothing.
    QCOMPARE(ViewTest::toastTexts(form->view()), QStringList{u"请输入您的反馈信息"_s});
    QVERIFY(form->messageView()->hasFocus());
    ViewTest::advance(*clock, 1);
    QCOMPARE(feedbackRequests(), 0);
}

void SettingsTest::formIsEscapedOnce_data()
{
    QTest::addColumn<QList<int>>("kinds"); // key tags, in the order tapped
    QTest::addColumn<QString>("contact");
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("title");

    // With no kind tapped, the title is empty; with several, the last one tapped is the title.
    QTest::newRow("description alone") << QList<int>{} << ""
                                       << "画面卡顿"
                                       << "";
    QTest::newRow("故障投诉 then 其他") << QList<int>{15, 14} << ""
                                        << "有问题"
                                        << "其他";
    QTest::newRow("blanks, Chinese and reserved signs") << QList<int>{12} << "a@b.c & 123"
                                                        << "播放 很慢 100%+1=2"
                                                        << "改善建议";
}

void SettingsTest::formIsEscapedOnce()
{
    QFETCH(QList<int>, kinds);
    QFETCH(QString, contact);
    QFETCH(QString, content);
    QFETCH(QString, title);
    QCoreApplication::setApplicationVersion(u"1.2.3"_s);
    auto *form = open<FeedBackViewController>();
    QWidget *fields = form->contentView()->contentView();
    for (int tag : kinds) {
        TAKE_VIEW(Button, key, fields, tag);
        TAP(key);
    }
    form->contactField()->setText(contact);
    typeDescription(form, content);
    // Counted before the press, so the wait sees exactly one new feedback.
    const int before = service.feedback().size();
    TAKE_VIEW(Button, commit, fields, FeedBackViewController::kCommitTag);
    TAP(commit);
    QTRY_COMPARE(service.feedback().size(), before + 1);

    // The service reads the object's values still escaped once, as written.
    const QJsonObject sent = service.feedback().last().toObject().value("feedback").toObject();
    QCOMPARE(sent.value("contact").toString(), Text::escapeComponent(contact));
    QCOMPARE(sent.value("content").toString(), Text::escapeComponent(content));
    QCOMPARE(sent.value("title").toString(), Text::escapeComponent(title));
    // The device field carries the application version set above.
    QCOMPARE(sent.value("device").toString(), u"1.2.3"_s);
    // With no sign-in, the user id is empty and the token parameter is empty too.
    QCOMPARE(service.feedback().last().toObject().value("userId").toString(), QString());
    const ServerRequest request = service.requestLog().constLast();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.param(u"token"_s), QString());
    // No raw blank reaches the feedbackJson parameter; blanks arrive escaped.
    QVERIFY(!request.param(u"feedbackJson"_s).contains(u' '));
}

void SettingsTest::answerMessageIsShown_data()
{
    QTest::addColumn<bool>("validToken");
    QTest::addColumn<QString>("message");
    QTest::newRow("accepted") << true << QString::fromUtf8(ServiceConstants::successMessage);
    QTest::newRow("refused") << false << u"用户未登录或登录已过期，请重新登录"_s;
}

void SettingsTest::answerMessageIsShown()
{
    QFETCH(bool, validToken);
    QFETCH(QString, message);
    AppManager &app = AppManager::instance();
    app.isUserLogin = true;
    // A valid token comes from the service's own sign-in; the invented one is refused, and the
    // service's message is shown as it is.
    app.accessToken = validToken ? service.signIn(kUser) : u"expired+token"_s;
    auto *form = open<FeedBackViewController>();
    form->contactField()->setText(u"13800000000"_s);
    typeDescription(form, u"希望增加弹幕"_s);
    TAKE_VIEW(Button, commit, form->contentView()->contentView(), FeedBackViewController::kCommitTag);
    TAP(commit);
    QVERIFY(ViewTest::isBusy(form->view()));
    QTRY_COMPARE(ViewTest::toastTexts(form->view()), QStringList{message});
    QVERIFY(!ViewTest::isBusy(form->view()));
    // The form keeps its contents and stays; a second press sends a second form.
    QCOMPARE(form->contactField()->text(), u"13800000000"_s);
    QCOMPARE(form->messageView()->text(), u"希望增加弹幕"_s);
    QCOMPARE(nav->topViewController(), form);
    // Three seconds lets the first toast go before the second press.
    ViewTest::advance(*clock, 3);
    TAP(commit);
    QTRY_COMPARE(feedbackRequests(), 2);
    // The second request sends the same token.
    QCOMPARE(service.requestLog().constLast().param(u"token"_s), app.accessToken);
}

void SettingsTest::failedRequestEndsTheBusyHUD()
{
    HttpFault fault;
    fault.dropConnection = true;
    service.setFault(feedbackPath(), fault);
    auto *form = open<FeedBackViewController>();
    typeDescription(form, u"x"_s);
    TAKE_VIEW(Button, commit, form->contentView()->contentView(), FeedBackViewController::kCommitTag);
    TAP(commit);
    QVERIFY(ViewTest::isBusy(form->view()));
    QTRY_VERIFY(!ViewTest::isBusy(form->view()));
    // Half a second later the HUD has not come back.
    ViewTest::advance(*clock, 0.5);
    QVERIFY(!ViewTest::isBusy(form->view()));
}

void SettingsTest::editingScrollsTheForm()
{
    auto *form = open<FeedBackViewController>();
    ScrollView *scroll = form->contentView();
    form->contactField()->setFocus();
    ViewTest::advance(*clock, 0.5);
    // Editing the contact lifts the content to 84, and the description lifts it to 164; ending the
    // editing returns it to -20.
    QCOMPARE(scroll->contentOffset(), QPointF(0, 84));
    QTest::keyClick(form->contactField(), Qt::Key_Return);
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(scroll->contentOffset(), QPointF(0, -20));
    QVERIFY(!form->contactField()->hasFocus());
    form->messageView()->setFocus();
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(scroll->contentOffset(), QPointF(0, 164));
    form->messageView()->clearFocus();
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(scroll->contentOffset(), QPointF(0, -20));

    // A touch outside the controls ends the editing.
    form->contactField()->setFocus();
    QVERIFY(form->contactField()->hasFocus());
    // A point on the content below the commit button, away from every control.
    QTest::mouseClick(scroll->contentView(), Qt::LeftButton, {}, QPoint(160, 470));
    QVERIFY(!form->contactField()->hasFocus());
}

// About --------------------------------------------------------------------------------------

void SettingsTest::aboutPageLayout_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("short screen") << 480 << true;
    QTest::newRow("tall screen") << 568 << false;
}

void SettingsTest::aboutPageLayout()
{
    QFETCH(int, height);
    QFETCH(bool, scrolls);
    // 320 points wide at scale 2, with the height taken from the row.
    auto *about = open<AboutUsViewController>(DeviceProfile{320, height, 2});
    const qreal W = 320;
    // The top area is as tall as its background image's point size.
    const qreal h = about->topViewHeight();
    QCOMPARE(h, Images::pointSize(Images::named(u"About_Tips_bg"_s)).height());
    QWidget *content = about->contentView()->contentView();
    TAKE_VIEW(Label, disclaimer, content, AboutUsViewController::kDisclaimerTag);
    QVERIFY(disclaimer->text().startsWith(u"     澜图影视所聚合"_s));
    QVERIFY(disclaimer->text().contains(u"服务。\"澜图影视\"高度重视"_s));
    const qreal T = ui::frame(disclaimer).height();
    // The label holds its whole text within the width.
    QVERIFY(qAbs(disclaimer->sizeThatFits(QSizeF(W - 28, 10000)).height() - T) <= 1);
    QCOMPARE(ui::frame(disclaimer), QRectF(pointFrame(14, h + 174.5, W - 28, T)));
    for (int i = 0; i < 2; ++i) {
        // Two pictures, one 125 points left of the centre and one 20 points right of it: at W =
        // 320 they start at x 35 and 180.
        const qreal x = i == 0 ? W / 2 - 125 : W / 2 + 20;
        TAKE_VIEW(ImageView, picture, content, AboutUsViewController::kFirstPictureTag + i);
        QCOMPARE(ui::frame(picture), QRectF(x, h + 25, 105, 105));
        TAKE_VIEW(Label, caption, content, AboutUsViewController::kFirstCaptionTag + i);
        QCOMPARE(ui::frame(caption), QRectF(x, h + 130, 105, 17));
    }
    TAKE_VIEW(Label, group, content, AboutUsViewController::kGroupTitleTag);
    TAKE_VIEW(Label, number, content, AboutUsViewController::kGroupNumberTag);
    QCOMPARE(group->text(), u"QQ交流群:"_s);
    // The group line starts 3 points below the disclaimer's last line.
    QVERIFY(qAbs(ui::frame(group).top() - (h + 177.5 + T)) <= 1);
    QCOMPARE(ui::frame(group).height(), 20.0);
    QCOMPARE(ui::frame(number).top(), ui::frame(group).top());
    QVERIFY(ui::frame(number).left() > 14 + group->sizeThatFits(QSizeF(1000, 20)).width());
    QCOMPARE(number->text(), AppSettings::qqGroupNumber());

    ScrollView *scroll = about->contentView();
    QCOMPARE(ui::frame(scroll), QRectF(0, 44, W, height - 44));
    QVERIFY(!scroll->bounces);
    // The group line starts at h + 177.5 + T and is 20 points tall, so the page ends at T + h +
    // 197.5.
    const qreal page = T + h + 197.5;
    // The visible height is the screen height minus the 44-point bar: 436 on the short screen and
    // 524 on the tall one.
    QCOMPARE(page > height - 44, scrolls);
    if (scrolls) {
        // T is the text's own height; the label's frame holds it rounded.
        QCOMPARE(scroll->contentSize().width(), W);
        QVERIFY(qAbs(scroll->contentSize().height() - (page + 1)) <= 1);
    } else
        QVERIFY(scroll->contentSize().height() <= height - 44);
}

QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
