#include "TourScreens.h"

#include "AKAirplayManager.h"
#include "AppDelegate.h"
#include "AppManager.h"
#include "AppSettings.h"
#include "BehaviorRecord.h"
#include "CartoonMovieViewController.h"
#include "CategoryTemplateController.h"
#include "Controls.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "DesignViewController.h"
#include "DetailsAndCommentsViewController.h"
#include "DeviceProfile.h"
#include "DongleSetViewController.h"
#include "HistoryViewController.h"
#include "InformationViewController.h"
#include "IntroViewController.h"
#include "LocalMediaViewController.h"
#include "MovieHotLiveView.h"
#include "MovieViewController.h"
#include "NimboMovieViewController.h"
#include "OrderViewController.h"
#include "ParsonalViewController.h"
#include "PhotoLibrary.h"
#include "PhotoViewController.h"
#include "ProcessEnd.h"
#include "RecommendForYouViewController.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "Scheduler.h"
#include "SearchResultViewController.h"
#include "SettingViewController.h"
#include "SpecialViewController.h"
#include "StarDetailViewController.h"
#include "TabBarShell.h"
#include "TabPagerController.h"
#include "TopViewController.h"
#include "Touch.h"
#include "Tour.h"
#include "VideoPlayViewController.h"
#include "Window.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>

#include <functional>
#include <optional>
#include <utility>

Q_DECLARE_LOGGING_CATEGORY(lcApp)

namespace {

// A screen pushed over a tab's root, without the tab bar, as the app pushes one.
std::unique_ptr<ViewController>
pushedOver(std::unique_ptr<ViewController> screen,
           std::unique_ptr<ViewController> root = std::make_unique<CustomViewController>())
{
    auto nav = std::make_unique<CustomNavigationController>(std::move(root));
    screen->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(screen), false);
    return nav;
}

// The tabs' delegate: the launched app's own, so the tabs follow the switches its launch
// received; a tour without a launch has one of its own for the rest of the run.
TabBarShell &shell()
{
    if (auto *app = dynamic_cast<TabBarShell *>(Application::shared().delegate()))
        return *app;
    static Immortal<TabBarShell> tourShell;
    return *tourShell;
}

// Takes the reply of a request the tour sends for the user, so that it reaches no screen.
class TourReceiver : public QObject, public RemoteSearverDelegate
{
public:
    void didReceiveResponse(const QJsonValue &, const QString &) override {}
};

// What the video screen records once a video has played, sent here so the tour's history
// screens have rows without a video played to its end first.
void recordHistory(const MovieListModel &video)
{
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString url = BehaviorRecord::requestUrl(
        BehaviorRecord::kHistory,
        BehaviorRecord{RecordJson::keyText(video.videoId), RecordJson::keyText(video.classId), QStringLiteral("1")});
    TourReceiver receiver;
    RemoteSearverDelegate *previous = manager.remoteDelegate();
    manager.setRemoteDelegate(&receiver);
    manager.syncGetRequestWithString(url, QStringLiteral("ADD_HISTORY_TYPE"));
    manager.setRemoteDelegate(previous);
}

// The sample service's demo account, signed in the way the launch signs in a remembered
// account, with two videos watched: the featured videos the home's launch received.
bool signInDemoAccount()
{
    auto *app = dynamic_cast<AppDelegate *>(Application::shared().delegate());
    if (!app) {
        qCInfo(lcApp) << "tour: no launched app to sign in with";
        return false;
    }
    app->loginWithUserID(QStringLiteral("demo@tolva.test"), QStringLiteral("tolva123"), QStringLiteral("1"));
    return AppManager::instance().isUserLogin;
}

void signInDemoAccountWithHistory()
{
    if (!signInDemoAccount())
        return;
    const QList<MovieListModel> featured = AppManager::instance().cateListDict.values();
    // Newest first on the server: the second one recorded heads the band.
    for (int i = qMin<int>(2, featured.size()) - 1; i >= 0; --i)
        recordHistory(featured.at(i));
}

// The tour's time is virtual and does not move the back-end: a started player gets a bounded
// real-time wait for its first picture and two seconds of playback, so the times have moved
// and the picture is drawn.
// Its notifications are posted, never sent from inside the call that started it.
void waitForPlayback(MoviePlayer *backEnd)
{
    bool pictured = false;
    QObject guard;
    QObject::connect(backEnd, &MoviePlayer::playbackDidRestart, &guard, [&pictured] { pictured = true; });
    QElapsedTimer real;
    real.start();
    while (!(pictured && backEnd->currentPlaybackTime() >= 2) && real.elapsed() < 8000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The movie player as the video screen holds it: its band under the status bar's strip over
// the still picture, or full screen. The landscape stage turns the window while it is shown and
// back when it goes, as the phone would be turned. Given a clip, it plays it full screen.
class PlayerStage : public ViewController
{
public:
    using Prepare = std::function<void(NimboMovieViewController &)>;
    explicit PlayerStage(bool landscape, const QString &clip = {}, Prepare prepare = {},
                         const QString &cateType = MovieType::kVod)
        : m_landscape(landscape)
        , m_clip(clip)
        , m_prepare(std::move(prepare))
        , m_cateType(cateType)
    {}

    void viewDidLoad() override
    {
        ui::setBackgroundColor(view(), Qt::white);
        // The video screen's strip under the status bar.
        auto *strip = new View(QRectF(0, 0, view()->width(), NimboMovieViewController::kPortraitTop), view());
        ui::setBackgroundColor(strip, Qt::black);
        m_player = std::make_unique<NimboMovieViewController>();
        m_player->movieCateType = m_cateType;
        const QList<MovieListModel> featured = AppManager::instance().cateListDict.values();
        if (!featured.isEmpty())
            m_player->movieVideoName = featured.constFirst().title.toString();
        ui::addSubview(view(), m_player->view());
        m_player->isPortrait = true;
        m_player->resetControlFrame();
        if (m_prepare)
            m_prepare(*m_player);
    }
    void viewDidAppear(bool) override
    {
        if (m_landscape && window())
            window()->rotateTo(Orientation::LandscapeRight);
        if (!m_clip.isEmpty())
            playClip();
    }
    void viewWillDisappear(bool) override
    {
        if (window())
            window()->rotateTo(Orientation::Portrait);
    }
    void didRotateFromInterfaceOrientation(Orientation from) override
    {
        ViewController::didRotateFromInterfaceOrientation(from);
        m_player->isPortrait = !window() || !isLandscape(window()->orientation());
        m_player->resetControlFrame();
    }

private:
    void playClip()
    {
        MoviePlayer *backEnd = m_player->moviePlayer();
        backEnd->setContentUrl(m_clip);
        backEnd->prepareToPlay();
        backEnd->play();
        waitForPlayback(backEnd);
    }

    bool m_landscape;
    QString m_clip;
    Prepare m_prepare;
    QString m_cateType;
    std::unique_ptr<NimboMovieViewController> m_player;
};

// A sample on-demand video pushed as a list opens it, over an empty root; `screen` is the video
// screen, waiting for its first picture when `waitToPlay`.
std::unique_ptr<CustomNavigationController> pushOnDemandVideo(const QString &ids, const QString &classId,
                                                              const QString &title, bool waitToPlay,
                                                              VideoPlayViewController **screen = nullptr)
{
    auto nav = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
    MovieListModel item;
    item.ids = ids;
    item.videoId = QStringLiteral("vd") + ids;
    item.classId = classId;
    if (!title.isEmpty())
        item.title = title;
    auto video = VideoPlayViewController::forListItem(item, nullptr);
    video->hidesBottomBarWhenPushed = true;
    VideoPlayViewController *pushed = video.get();
    nav->pushViewController(std::move(video), false);
    if (waitToPlay && pushed->view() && pushed->moviePlayer())
        waitForPlayback(pushed->moviePlayer()->moviePlayer());
    if (screen)
        *screen = pushed;
    return nav;
}

// A film of the sample catalogue with three pages of comments, pushed on its episodes tab; once
// on screen its "详情·评论" tab is tapped and the details and first comment page are awaited
// (a bounded real-time wait, as the tour's virtual time does not move the network). Then
// `then` runs with the module.
std::unique_ptr<CustomNavigationController>
openVideoDetails(std::function<void(DetailsAndCommentsViewController *)> then)
{
    VideoPlayViewController *screen = nullptr;
    auto nav = pushOnDemandVideo(QStringLiteral("100001"), QStringLiteral("M"), QString(), false, &screen);
    if (!screen->view() || !screen->videoScrollView())
        return nav;
    Scheduler::after(0.05, screen, [screen, then = std::move(then)] {
        TabPagerController *pager = screen->videoScrollView();
        if (!pager || !ui::simulateTap(pager->tabViewAtIndex(0)))
            return;
        auto *module = qobject_cast<DetailsAndCommentsViewController *>(pager->viewControllerAtIndex(0));
        QElapsedTimer real;
        real.start();
        while (module && !(module->videoDetailModel() && !module->commentArr().isEmpty()) && real.elapsed() < 8000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (module && then)
            then(module);
    });
    return nav;
}

// ---- the dongle set-up, as the Personal tab pushes it

std::unique_ptr<ViewController> dongleSetup()
{
    return pushedOver(std::make_unique<DongleSetViewController>());
}

// The photo library's first album (the sample library the tour's phone holds) as the local media
// browser hands it to the grid: its shown name and its photos' address texts. The library
// answers on worker threads, so the answers get a bounded real-time wait.
std::pair<QString, PhotoUrlList> firstPhotoAlbum()
{
    PhotoLibrary &library = PhotoLibrary::shared();
    QObject receiver;
    std::optional<QList<PhotoAlbum>> albums;
    library.enumerateAlbums(
        &receiver, [&albums](const QList<PhotoAlbum> &list) { albums = list; },
        [&albums](const PhotoLibraryError &) { albums = QList<PhotoAlbum>(); });
    QElapsedTimer real;
    real.start();
    while (!albums && real.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    auto photos = std::make_shared<QStringList>();
    if (!albums || albums->isEmpty())
        return {QString(), photos};
    const PhotoAlbum album = albums->constFirst();
    bool listed = false;
    library.enumerateAssets(album, &receiver, [&](const QList<PhotoAsset> &assets) {
        for (const PhotoAsset &asset : assets) {
            if (asset.type == PhotoAsset::Type::Photo)
                photos->append(asset.url);
        }
        listed = true;
    });
    while (!listed && real.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    const QString name =
        album.name == QLatin1String(FolderPhotoLibrary::kCameraRoll) ? QStringLiteral("相机胶卷") : album.name;
    return {name, photos};
}

} // namespace

void registerTourScreens(Tour &tour)
{
    // The tab bar with its tab roots; the home opens, the tool buttons push the screens behind
    // them.
    tour.registerScreen(QStringLiteral("tabs"), [] { return shell().makeTabBarController(); });
    // The tabs again after the demo account has signed in and watched two videos: the home
    // with all of its modules (the custom one from the tags chosen in the guide).
    tour.registerScreen(QStringLiteral("homeSignedIn"), [] {
        signInDemoAccountWithHistory();
        return shell().makeTabBarController();
    });
    // The tag order editor over the launch's tags, as the custom channel screen opens it.
    tour.registerScreen(QStringLiteral("tagorder"), [] {
        auto editor = std::make_unique<OrderViewController>();
        editor->setTitleArr(AppManager::instance().tagsArray);
        editor->setUrlStringArr(AppManager::instance().tagsUrlArray);
        ui::setBackgroundColor(editor->view(), ui::rgb(239, 239, 239));
        return editor;
    });
    // The results of a sample word, as the search screen pushes them.
    tour.registerScreen(QStringLiteral("searchResults"), [] {
        return pushedOver(SearchResultViewController::initWithSearchKey(QStringLiteral("星光")));
    });
    // The watch history of the demo account, signed in: what it watched now and on earlier days,
    // as the navigation bar's history button pushes it.
    tour.registerScreen(QStringLiteral("history"), [] {
        signInDemoAccountWithHistory();
        return pushedOver(
            std::make_unique<HistoryViewController>(QStringLiteral("history"), QStringLiteral("观看历史")));
    });
    // The home's two "更多" screens, pushed over a tab root as the home pushes them: the demo
    // account's recommendations, and the custom channel of the tags chosen in the guide.
    tour.registerScreen(QStringLiteral("recommendForYou"), [] {
        signInDemoAccount();
        return pushedOver(std::make_unique<RecommendForYouViewController>());
    });
    tour.registerScreen(QStringLiteral("customChannel"),
                        [] { return pushedOver(std::make_unique<DesignViewController>()); });
    // The top lists, pushed over a tab root as the category grid pushes them.
    tour.registerScreen(QStringLiteral("topLists"), [] { return pushedOver(std::make_unique<TopViewController>()); });
    // A screen asks to cast: the receiver picker over the tabs, with what Bonjour finds (the
    // sample receivers on the embedded sample service). The manager lives with the screen.
    tour.registerScreen(QStringLiteral("airplayPicker"), [] {
        auto tabs = shell().makeTabBarController();
        auto *manager = new AKAirplayManager(tabs.get());
        manager->findDevices();
        return tabs;
    });
    // The demo account's profile, as the Personal tab pushes it after a sign-in.
    tour.registerScreen(QStringLiteral("profile"), [] {
        auto *app = dynamic_cast<AppDelegate *>(Application::shared().delegate());
        if (app)
            app->loginWithUserID(QStringLiteral("demo@tolva.test"), QStringLiteral("tolva123"), QStringLiteral("1"));
        return pushedOver(
            IntroViewController::initWithData(AppManager::instance().userLoginModel.value_or(UserMessageModel())),
            std::make_unique<ParsonalViewController>());
    });
    // The tabs for the Personal tab (the script taps it): a guest's welcome with the login and
    // register buttons, then the demo account's avatar and name.
    tour.registerScreen(QStringLiteral("personalGuest"), [] {
        AppManager &app = AppManager::instance();
        app.isUserLogin = false;
        app.accessToken = QString();
        return shell().makeTabBarController();
    });
    tour.registerScreen(QStringLiteral("personalSignedIn"), [] {
        signInDemoAccount();
        return shell().makeTabBarController();
    });
    // The settings, as the Personal tab pushes them; the feedback form and the about page are
    // pushed from its rows.
    tour.registerScreen(QStringLiteral("settings"), [] {
        return pushedOver(std::make_unique<SettingViewController>(), std::make_unique<ParsonalViewController>());
    });
    // The photo library's first album as the local media browser pushes it: rows of four
    // thumbnails; a thumbnail opens the full-screen viewer.
    tour.registerScreen(QStringLiteral("photoGrid"), [] {
        auto nav = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
        const auto [name, photos] = firstPhotoAlbum();
        auto grid = std::make_unique<PhotoViewController>();
        grid->setGroupName(name);
        grid->setPhotoArray(photos);
        grid->hidesBottomBarWhenPushed = true;
        nav->pushViewController(std::move(grid), false);
        return nav;
    });
    // The local media browser on the sample library: albums first, or the videos.
    const auto localMedia = [](int kind) {
        auto nav = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
        auto owned = std::make_unique<LocalMediaViewController>();
        LocalMediaViewController *screen = owned.get();
        owned->hidesBottomBarWhenPushed = true;
        nav->pushViewController(std::move(owned), false);
        screen->view(); // loaded now: the strip exists
        if (kind > 0 && screen->segments()) {
            screen->segments()->setSelectedSegmentIndex(kind);
            screen->mediaSegmentSelect(kind);
        }
        return nav;
    };
    tour.registerScreen(QStringLiteral("localMedia"), [localMedia] { return localMedia(0); });
    tour.registerScreen(QStringLiteral("localMediaVideos"), [localMedia] { return localMedia(2); });
    // The movie player over its still picture, in its band and full screen.
    tour.registerScreen(QStringLiteral("moviePlayer"), [] { return std::make_unique<PlayerStage>(false); });
    tour.registerScreen(QStringLiteral("moviePlayerLandscape"), [] { return std::make_unique<PlayerStage>(true); });
    // The video screen of a sample live channel, as a channel list opens it, playing.
    tour.registerScreen(QStringLiteral("videoLive"), [] {
        auto nav = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
        auto video = std::make_unique<VideoPlayViewController>(MovieType::kLive);
        const QUrl base = AppSettings::servers().sample;
        if (!base.isEmpty())
            video->initLivePlayUrlData({base.toString() + QStringLiteral("/media/live/301.m3u8")});
        video->setPlayLiveTvName(QStringLiteral("东海卫视"));
        video->setPlayChannleIds(QStringLiteral("301"));
        video->hidesBottomBarWhenPushed = true;
        VideoPlayViewController *screen = video.get();
        nav->pushViewController(std::move(video), false);
        if (screen->view() && screen->moviePlayer() && !screen->liveUrlArr().isEmpty())
            waitForPlayback(screen->moviePlayer()->moviePlayer());
        return nav;
    });
    // An on-demand series as a list opens it: the episodes module plays its first episode, the
    // grid of episode buttons under the player (the sample service's 61-episode series).
    tour.registerScreen(QStringLiteral("videoSeries"), [] {
        return pushOnDemandVideo(QStringLiteral("190061"), QStringLiteral("T"), QStringLiteral("长河岁月"), true);
    });
    // A satellite channel opened from its group, on the "直播" tab: today's guide with the
    // programme on air marked.
    tour.registerScreen(QStringLiteral("videoLiveGuide"), [] {
        auto nav = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
        auto video = std::make_unique<VideoPlayViewController>(MovieType::kLive);
        const QUrl base = AppSettings::servers().sample;
        const QStringList names{QStringLiteral("东海卫视"), QStringLiteral("江南卫视"), QStringLiteral("北岭卫视")};
        QJsonArray group;
        for (int i = 0; i < names.size(); ++i) {
            const QString address = base.toString() + QStringLiteral("/media/live/%1.m3u8").arg(301 + i);
            group.append(QJsonObject{{QStringLiteral("channelId"), QString::number(301 + i)},
                                     {QStringLiteral("zh_name"), names.at(i)},
                                     {QStringLiteral("m3u8"), QJsonArray{address}}});
        }
        if (!base.isEmpty())
            video->initLivePlayUrlData({group.at(1)[QStringLiteral("m3u8")][0].toString()});
        video->setLiveEpgArr(group);
        video->setCurrentEpgIndex(1);
        video->setPlayLiveTvName(names.at(1));
        video->setPlayChannleIds(QStringLiteral("302"));
        video->hidesBottomBarWhenPushed = true;
        nav->pushViewController(std::move(video), false);
        return nav;
    });
    tour.registerScreen(QStringLiteral("videoDetails"), [] { return openVideoDetails({}); });
    // The same, signed in, with the comment editor opened on the entry row: the screen dims and
    // the text bar stands on the keyboard (at the bottom on a desktop, which has no soft one).
    tour.registerScreen(QStringLiteral("videoCommentEditor"), [] {
        signInDemoAccount();
        return openVideoDetails([](DetailsAndCommentsViewController *module) {
            module->commentDidBeginEdit();
            if (YcKeyBoardView *bar = module->keyBoardView())
                bar->textView()->setText(QStringLiteral("配乐很好听"));
        });
    });
    // A news clip of the "国内" column opened on its third row, with the column's list below.
    tour.registerScreen(QStringLiteral("videoNews"), [] {
        auto nav = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
        auto video = std::make_unique<VideoPlayViewController>(MovieType::kNews, QStringLiteral("information"),
                                                               QStringLiteral("国内"));
        const QUrl base = AppSettings::servers().sample;
        if (!base.isEmpty())
            video->setPlayLinkUrl(base.toString() + QStringLiteral("/site/news/700003.html"));
        video->setSelectInfoCount(2);
        video->hidesBottomBarWhenPushed = true;
        nav->pushViewController(std::move(video), false);
        return nav;
    });
    // Full screen, playing the sample service's clip.
    tour.registerScreen(QStringLiteral("moviePlayerPlaying"), [] {
        const QUrl base = AppSettings::servers().sample;
        return std::make_unique<PlayerStage>(
            true, base.isEmpty() ? QString() : base.toString() + QStringLiteral("/media/clip-a.mp4"));
    });
    // Full screen, playing the clip of a video with three sources and two definitions, for the
    // settings panel.
    tour.registerScreen(QStringLiteral("moviePlayerSettings"), [] {
        const QUrl base = AppSettings::servers().sample;
        const QString clip = base.isEmpty() ? QString() : base.toString() + QStringLiteral("/media/clip-a.mp4");
        return std::make_unique<PlayerStage>(true, clip, [clip](NimboMovieViewController &player) {
            for (const auto &[key, keyEn] :
                 {std::pair{"青橙视频", "qingcheng"}, {"蓝鲸影院", "lanjing"}, {"飞鱼TV", "feiyu"}})
                player.movieSourceArr << MoviePlayDetailModel(QJsonObject{{"key", key}, {"key_en", keyEn}});
            for (const char *high : {"标清", "高清"})
                player.movieUrlArr << MoviePlayUrlListModel(QJsonObject{{"high", high}, {"iphone", clip}});
            player.movieSourceIndex = 1;
        });
    });
    // A live channel full screen, for the live side bar's programmes-on-air panel (tab 553).
    tour.registerScreen(QStringLiteral("hotLivePanel"), [] {
        const QUrl base = AppSettings::servers().sample;
        const QString channel = base.isEmpty() ? QString() : base.toString() + QStringLiteral("/media/live/301.m3u8");
        return std::make_unique<PlayerStage>(
            true, channel,
            [](NimboMovieViewController &player) {
                player.updateLiveTvNameWithTitle(QStringLiteral("东海卫视"));
                player.updateMovieNameWithTitle(QStringLiteral("东海卫视"));
            },
            MovieType::kLive);
    });
    // Full screen, playing the clip as the 35th episode of a 61-episode series, for the
    // episode panel of the right bar.
    tour.registerScreen(QStringLiteral("moviePlayerEpisodes"), [] {
        const QUrl base = AppSettings::servers().sample;
        const QString clip = base.isEmpty() ? QString() : base.toString() + QStringLiteral("/media/clip-a.mp4");
        return std::make_unique<PlayerStage>(true, clip, [](NimboMovieViewController &player) {
            for (int n = 1; n <= 61; ++n)
                player.movieSeriesArr << MoviePlayDetailModel(QJsonObject{{"deTitle", QString::number(n)}});
            player.movieClassIds = QStringLiteral("tv");
            player.movieSectionIndex = 1;
            player.movieSeriesIndex = 4;
        });
    });
    // An on-demand series of the sample catalogue with three people and eleven related videos,
    // as a list opens it: the tour swipes on to its "相关推荐" and "明星秀" tabs.
    tour.registerScreen(QStringLiteral("videoVod"), [] {
        return pushOnDemandVideo(QStringLiteral("100001"), QStringLiteral("M"), QStringLiteral("长河落日"), true);
    });
    // The dongle set-up on the simulated dongle: the tour sets the phone's Wi-Fi.
    tour.registerScreen(QStringLiteral("dongleSetup"), [] { return dongleSetup(); });
    // The film column's first tag page ("动作" in the sample catalogue), with the column's
    // featured video from the launch above its posters, under a bar as the column screen holds it.
    tour.registerScreen(QStringLiteral("categoryTemplate"), [] {
        auto nav = std::make_unique<CustomNavigationController>(std::make_unique<CustomViewController>());
        auto column = std::make_unique<CustomViewController>();
        column->hidesBottomBarWhenPushed = true;
        CustomViewController *holder = column.get();
        nav->pushViewController(std::move(column), false);
        holder->view();
        holder->setNaviBarTitle(QStringLiteral("电影"));
        auto made = std::make_unique<CategoryTemplateController>(QStringLiteral("film"));
        made->setIsFirstItem(true);
        CategoryTemplateController *page = made.get();
        holder->addChildViewController(std::move(made));
        const DeviceProfile &device = DeviceProfile::current();
        ui::setFrame(page->view(), QRectF(0, 64, device.width, device.height - 64));
        ui::addSubview(holder->view(), page->view());
        page->requestWithItemType(QStringLiteral("动作"), CategoryTemplateController::kCateMovieType);
        return nav;
    });
    // A cartoon figure's films and a celebrity's detail, pushed as the children's and the star
    // columns push them: the sample catalogue's first adventure cartoon and its first actor.
    tour.registerScreen(QStringLiteral("cartoonMovies"), [] {
        return pushedOver(std::make_unique<CartoonMovieViewController>(QStringLiteral("小狐狸阿橙")));
    });
    tour.registerScreen(QStringLiteral("starDetail"), [] {
        return pushedOver(std::make_unique<StarDetailViewController>(QStringLiteral("白景行")));
    });
    // The film column as the category grid opens it: the tour opens its filter sheet and
    // finishes it into the filtered list.
    tour.registerScreen(QStringLiteral("columnFilm"),
                        [] { return pushedOver(std::make_unique<MovieViewController>(QStringLiteral("film"))); });
    // The topics screen and the news and sports columns, pushed over a tab root as the
    // category grid pushes them.
    tour.registerScreen(QStringLiteral("topics"), [] { return pushedOver(std::make_unique<SpecialViewController>()); });
    for (const QString &column : {QStringLiteral("information"), QStringLiteral("sports"), QStringLiteral("joy")})
        tour.registerScreen(QStringLiteral("news_") + column,
                            [column] { return pushedOver(std::make_unique<InformationViewController>(column)); });
}
