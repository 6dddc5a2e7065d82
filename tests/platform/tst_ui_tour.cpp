#include "ActivityViewController.h"
#include "AlertView.h"
#include "AppDelegate.h"
#include "AppManager.h"
#include "AppPaths.h"
#include "AppSettings.h"
#include "Bonjour.h"
#include "CustomNavigationController.h"
#include "DemoTour.h"
#include "DongleControlPage.h"
#include "RecommendViewController.h"
#include "RecordingSystemSound.h"
#include "SamplePhotoLibrary.h"
#include "SampleReceivers.h"
#include "SampleService.h"
#include "Tour.h"
#include "TourScreens.h"
#include "UserDefaults.h"
#include "VideoPlayViewController.h"
#include "ViewController.h"
#include "ViewTestHelpers.h"
#include "WebView.h"
#include "WifiInfo.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

Q_DECLARE_METATYPE(DeviceProfile)

class UiTourTest : public QObject
{
    Q_OBJECT
private slots:
    void scriptLinesBecomeSteps();
    void badLinesAreNamed_data();
    void badLinesAreNamed();
    void builtInTourWalksTheAppsScreens_data();
    void builtInTourWalksTheAppsScreens();
    void demoTourWritesPicturesAndIndex();
    void unknownScreenStopsTheTour();
    void chooseTapsTheRowOfTheOpenPicker();
    void wifiStepSetsThePhonesNetwork();
    void stepEndsWhenThePageItAskedForHasLoaded();
    void viewsRemovedBeforeAPictureAreGone();
};

void UiTourTest::scriptLinesBecomeSteps()
{
    QString error;
    const auto steps = Tour::parse("# comment\nopen demo | 首页\n\ntap 777\ndrag 300 0 -260\nwait 0.5\ntype 106 星 光\n"
                                   "choose 客厅  电视 | 选中电视\nwifi Beamo-3F2A\nwifi | 断开\n",
                                   &error);
    QVERIFY2(steps, qPrintable(error));
    QCOMPARE(steps->size(), size_t(8));
    QCOMPARE((*steps)[6].kind, Tour::Step::Kind::Wifi);
    QCOMPARE((*steps)[6].text, QString("Beamo-3F2A"));
    QCOMPARE((*steps)[7].kind, Tour::Step::Kind::Wifi);
    QCOMPARE((*steps)[7].text, QString());
    QCOMPARE((*steps)[0].kind, Tour::Step::Kind::Open);
    QCOMPARE((*steps)[0].screen, QString("demo"));
    QCOMPARE((*steps)[0].caption, QString("首页"));
    QCOMPARE((*steps)[1].tag, 777);
    QCOMPARE((*steps)[1].caption, QString("tap 777"));
    QCOMPARE((*steps)[2].dy, -260.0);
    QCOMPARE((*steps)[3].seconds, 0.5);
    QCOMPARE((*steps)[3].line, 6);
    QCOMPARE((*steps)[4].kind, Tour::Step::Kind::Type);
    QCOMPARE((*steps)[4].tag, 106);
    QCOMPARE((*steps)[4].text, QString("星 光"));
    QCOMPARE((*steps)[5].kind, Tour::Step::Kind::Choose);
    QCOMPARE((*steps)[5].text, QString("客厅 电视"));
    QCOMPARE((*steps)[5].caption, QString("选中电视"));
}

void UiTourTest::badLinesAreNamed_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown verb") << "open demo\njump 3"
                                  << "tour line 2";
    QTest::newRow("tag not a number") << "tap home"
                                      << "tour line 1";
    QTest::newRow("drag short of numbers") << "drag 300 10"
                                           << "tour line 1";
    QTest::newRow("negative wait") << "wait -1"
                                   << "tour line 1";
    QTest::newRow("type without a text") << "type 106"
                                         << "tour line 1";
    QTest::newRow("choose without a title") << "wait 1\nchoose"
                                            << "tour line 2";
}

void UiTourTest::badLinesAreNamed()
{
    QFETCH(QString, script);
    QFETCH(QString, message);
    QString error;
    QVERIFY(!Tour::parse(script, &error));
    QVERIFY2(error.startsWith(message), qPrintable(error));
}

namespace {

// Runs the script in the window; every picture is a whole screen, held upright or turned
// (the full-screen player), with something on it.
void runTour(Tour &tour, const QString &script, Window &window, const QString &outDir)
{
    QString error;
    const auto steps = Tour::parse(script, &error);
    QVERIFY2(steps && !steps->empty(), qPrintable(error));
    QVERIFY2(tour.run(*steps, window, outDir, &error), qPrintable(error));
    const QStringList files = tour.writtenFiles();
    QCOMPARE(files.size(), int(steps->size()) + 1);
    const DeviceProfile &screen = window.profile();
    for (int i = 0; i < files.size() - 1; ++i) {
        const QSize size = QImage(files[i]).size();
        QVERIFY2(size == screen.pointSize() || size == screen.pointSize().transposed(), qPrintable(files[i]));
        QVERIFY(QFileInfo(files[i]).size() > 1000);
    }
}

QString indexPage(const QString &outDir)
{
    QFile index(QDir(outDir).filePath("index.html"));
    return index.open(QIODevice::ReadOnly) ? QString::fromUtf8(index.readAll()) : QString();
}

} // namespace

void UiTourTest::builtInTourWalksTheAppsScreens_data()
{
    QTest::addColumn<DeviceProfile>("profile");
    QTest::newRow("320 x 568") << DeviceProfile::iPhone4Inch();
    QTest::newRow("375 x 667") << DeviceProfile::iPhone47Inch();
}

void UiTourTest::builtInTourWalksTheAppsScreens()
{
    // The tour runs in the launched app, at its first launch, against the sample service;
    // casting finds the sample receivers, as on the embedded sample service.
    QFETCH(DeviceProfile, profile);
    DeviceProfile::setCurrent(profile);
    UserDefaults::standard().removeObjectForKey(QStringLiteral("everLaunched"));
    // The touch pad's guide shows once per phone: each row is a first launch.
    UserDefaults::standard().removeObjectForKey(QStringLiteral("TeachEverShow"));
    SampleService service;
    QVERIFY(service.start());
    SampleReceivers receivers;
    QVERIFY(receivers.start());
    BonjourBrowser::install(receivers.bonjour());
    AppSettings::setServers(AppSettings::completedWith({}, service.baseUrl()));
    // The remote control drives the sample world's dongle, as on the embedded sample service.
    quint16 reportPort = 0;
    {
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress));
        reportPort = probe.localPort();
    }
    receivers.dongle().setReportPort(reportPort);
    AppSettings::setRunDongle(QStringLiteral("127.0.0.1"), receivers.dongle().port(), reportPort);
    // The dongle's control page, as on the embedded sample service: the set-up joins the home
    // network with its password there.
    DongleControlPage donglePage;
    donglePage.setScanList({QStringLiteral("Beamo-77C1"), QStringLiteral("家里的网"), QStringLiteral("Office-5G")});
    donglePage.setJoinable(QStringLiteral("家里的网"), QStringLiteral("tolva123"));
    QVERIFY(donglePage.start());
    AppSettings::setEmbeddedDonglePage(donglePage.url());
    // The phone's photos are the sample world's, as the app gives them to its own tour.
    QTemporaryDir pictures;
    QVERIFY(SamplePhotoLibrary::write(pictures.path(), service.mediaRoot()));
    AppPaths::setPictures(pictures.path());
    QTemporaryDir media;
    const QString music = QDir(media.path()).filePath(QStringLiteral("Music"));
    const QString videos = QDir(media.path()).filePath(QStringLiteral("Videos"));
    QVERIFY(SamplePhotoLibrary::writeMusicAndVideos(music, videos, service.mediaRoot()));
    AppPaths::setMusic(music);
    AppPaths::setVideos(videos);
    // The remote control's key click is counted, not played through the movie player.
    SystemSound::install(std::make_unique<RecordingSystemSound>());
    const auto finish = qScopeGuard([] {
        AppPaths::setPictures({});
        AppPaths::setMusic({});
        AppPaths::setVideos({});
        BonjourBrowser::install(nullptr);
        Application::shared().setDelegate(nullptr);
        AppSettings::setRunDongle({}, 0, 0);
        SystemSound::install(nullptr);
        WifiInfo::install(nullptr);
        AppSettings::setEmbeddedDonglePage(QUrl());
        DeviceProfile::setCurrent(DeviceProfile::iPhone4Inch());
    });
    Application::shared().setDelegate(std::make_unique<AppDelegate>());
    Application::shared().launch();
    auto *app = dynamic_cast<AppDelegate *>(Application::shared().delegate());
    QVERIFY(app && app->window());

    QTemporaryDir out;
    Tour tour;
    registerTourScreens(tour);
    for (const char *demo : {"demo", "tabpager", "sharepanel"})
        QVERIFY2(!tour.screens().contains(QLatin1String(demo)), demo);
    runTour(tour, Tour::builtInScript(), *app->window(), out.path());
    if (QTest::currentTestFailed())
        return;
    QVERIFY(indexPage(out.path()).contains("src=\"01.png\""));
    // The demo account signed in with two videos watched; the last tap opened the newer one
    // from the recently-watched band.
    QVERIFY(AppManager::instance().isUserLogin);
    auto *tabs = qobject_cast<TabBarController *>(app->window()->rootViewController());
    QVERIFY(tabs);
    auto *nav = qobject_cast<NavigationController *>(tabs->selectedViewController());
    QVERIFY(nav);
    QCOMPARE(nav->count(), 2);
    auto *home = qobject_cast<RecommendViewController *>(nav->viewControllers().front());
    QVERIFY(home);
    QCOMPARE(home->historyArr().size(), 2);
    QVERIFY(home->customView());
    QVERIFY(home->recommendView());
    auto *video = qobject_cast<VideoPlayViewController *>(nav->topViewController());
    QVERIFY(video);
    QCOMPARE(video->playVideoIds(), home->historyArr().first().videoId);
}

void UiTourTest::demoTourWritesPicturesAndIndex()
{
    QTemporaryDir out;
    Tour tour;
    registerDemoScreens(tour);
    ViewTest::TestWindow window;
    runTour(tour, demoTourScript(), *window.get(), out.path());
    if (QTest::currentTestFailed())
        return;
    const QString html = indexPage(out.path());
    QVERIFY(html.contains("src=\"01.png\""));
    QVERIFY(html.contains("toolkit demo"));
    // The detail screen was pushed by a tap: it is on top at the end.
    auto *tabs = qobject_cast<TabBarController *>(window->rootViewController());
    QVERIFY(tabs);
    auto *nav = qobject_cast<NavigationController *>(tabs->selectedViewController());
    QCOMPARE(nav->count(), 2);
}

void UiTourTest::unknownScreenStopsTheTour()
{
    QTemporaryDir out;
    Tour tour;
    ViewTest::TestWindow window;
    QString error;
    QVERIFY(!tour.run(*Tour::parse("open nowhere", nullptr), *window.get(), out.path(), &error));
    QVERIFY2(error.contains("no screen named \"nowhere\""), qPrintable(error));
}

void UiTourTest::chooseTapsTheRowOfTheOpenPicker()
{
    struct Picker : QObject, ActionSheetDelegate
    {
        void actionSheetClickedButtonAtIndex(ActionSheet *, int index) override { picked.append(index); }
        QList<int> picked;
    } picker;
    ViewTest::TestWindow window;
    auto *sheet = new ActionSheet(QString(), &picker, "取消", QString(), {"iPhone", "客厅电视", "卧室"});
    QVERIFY(sheet->showInView(window.get()));
    QTemporaryDir out;
    Tour tour;
    QString error;
    QVERIFY2(tour.run(*Tour::parse("wait 0.5\nchoose 卧室", nullptr), *window.get(), out.path(), &error),
             qPrintable(error));
    QCOMPARE(picker.picked, QList<int>{2});
    // A title the sheet does not have is named with the ones it has; with nothing open, so is that.
    sheet = new ActionSheet(QString(), &picker, "取消", QString(), {"iPhone"});
    QVERIFY(sheet->showInView(window.get()));
    QVERIFY(!tour.run(*Tour::parse("choose 书房", nullptr), *window.get(), out.path(), &error));
    QVERIFY2(error.contains("no row \"书房\" (it has: iPhone, 取消)"), qPrintable(error));
    sheet->pressButtonAtIndex(sheet->cancelButtonIndex());
    QVERIFY(!tour.run(*Tour::parse("wait 0.5\nchoose 书房", nullptr), *window.get(), out.path(), &error));
    QVERIFY2(error.contains("tour line 2: choose \"书房\": no picker is open"), qPrintable(error));
    QCOMPARE(picker.picked, (QList<int>{2, 1}));

    // An open alert's buttons are chosen the same way.
    struct Asker : QObject, AlertViewDelegate
    {
        void alertViewClickedButtonAtIndex(AlertView *, int index) override { answered.append(index); }
        QList<int> answered;
    } asker;
    auto *alert = new AlertView(QString(), "是否切换飞屏设备", &asker, "取消", {"确定"});
    QVERIFY(alert->show());
    QVERIFY2(tour.run(*Tour::parse("choose 确定", nullptr), *window.get(), out.path(), &error), qPrintable(error));
    QCOMPARE(asker.answered, QList<int>{1});
}

// The tour turns the event loop itself, as the app's loop would: a view removed from the screen
// is deleted before the step's picture, so it no longer waits for anything (its picture).
void UiTourTest::viewsRemovedBeforeAPictureAreGone()
{
    ViewTest::TestWindow window;
    QPointer<View> removed = new View(QRectF(0, 0, 40, 40), window.get());
    ui::removeFromSuperview(removed);
    QTemporaryDir out;
    Tour tour;
    QString error;
    QVERIFY2(tour.run(*Tour::parse("wait 0.1", nullptr), *window.get(), out.path(), &error), qPrintable(error));
    QVERIFY(removed.isNull());
}

void UiTourTest::wifiStepSetsThePhonesNetwork()
{
    ViewTest::TestWindow window;
    QTemporaryDir out;
    Tour tour;
    const auto finish = qScopeGuard([] { WifiInfo::install(nullptr); });
    QString error;
    const auto joined = [] {
        const QList<WifiInfo::Interface> interfaces = WifiInfo::interfaces();
        return interfaces.isEmpty() ? QString("no device") : interfaces.first().info.value("SSID").toString();
    };
    QVERIFY2(tour.run(*Tour::parse("wifi 家里的网", nullptr), *window.get(), out.path(), &error), qPrintable(error));
    QCOMPARE(joined(), QString("家里的网"));
    QVERIFY2(tour.run(*Tour::parse("wifi", nullptr), *window.get(), out.path(), &error), qPrintable(error));
    QCOMPARE(joined(), QString());
}

void UiTourTest::stepEndsWhenThePageItAskedForHasLoaded()
{
    // The engine reports a load's start on its own time (its first start takes a while); the
    // step that asked for the page still ends only once the page is there, and so, once the
    // busy indicator has faded, a tap finds the page free.
    SampleService service;
    QVERIFY(service.start());
    AppSettings::setServers(AppSettings::completedWith({}, service.baseUrl()));
    HttpFault slow;
    slow.delayMs = 1500;
    service.setFault(QStringLiteral("/index.php"), slow);
    QPointer<ActivityViewController> page;
    Tour tour;
    tour.registerScreen(QStringLiteral("prize"), [&page] {
        auto screen = std::make_unique<ActivityViewController>();
        page = screen.get();
        return std::make_unique<CustomNavigationController>(std::move(screen));
    });
    ViewTest::TestWindow window;
    QTemporaryDir out;
    QString error;
    QVERIFY2(tour.run(*Tour::parse("open prize\nwait 0.5\ntap 801", nullptr), *window.get(), out.path(), &error),
             qPrintable(error));
    QVERIFY(page);
    QVERIFY(page->webView()->isShowingPage());
    QCOMPARE(WebView::loadsInProgress(), 0);
    QCOMPARE(service.requestsTo(QStringLiteral("/index.php")).size(), 1);
}

QTEST_MAIN(UiTourTest)
#include "tst_ui_tour.moc"
