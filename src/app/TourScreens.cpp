#include "TourScreens.h"

#include "AKAirplayManager.h"
#include "AppManager.h"
#include "AppSettings.h"
#include "CommonMethod.h"
#include "CustomViewController.h"
#include "DeviceProfile.h"
#include "GuideScrollView.h"
#include "HomeModels.h"
#include "MovieModel.h"
#include "MovieTemplateView.h"
#include "OrderViewController.h"
#include "PosterScrollView.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "ServiceConstants.h"
#include "TabBarShell.h"
#include "Tour.h"
#include "Window.h"

namespace {

// The tabs' delegate: the launched app's own, so the tabs follow the switches its launch
// received; a tour without a launch has one of its own for the rest of the run.
TabBarShell &shell()
{
    if (auto *app = dynamic_cast<TabBarShell *>(Application::shared().delegate()))
        return *app;
    static TabBarShell tourShell;
    return tourShell;
}

// One blocking request whose decoded reply comes back here; the reply delegate the request
// layer had before is put back afterwards.
class TourFetch : public QObject, public RemoteSearverDelegate
{
public:
    enum class Method { Get, Post };

    static QJsonValue fetch(Method method, const QString &url, const QString &identity)
    {
        if (url.isEmpty())
            return {};
        TourFetch receiver;
        RemoteServerManager &manager = RemoteServerManager::shareInstance();
        RemoteSearverDelegate *previous = manager.remoteDelegate();
        manager.setRemoteDelegate(&receiver);
        if (method == Method::Post)
            manager.syncPostRequestWithString(url, {}, identity);
        else
            manager.syncGetRequestWithString(url, identity);
        manager.setRemoteDelegate(previous);
        return receiver.reply;
    }

    void didReceiveResponse(const QJsonValue &value, const QString &) override { reply = value; }

private:
    QJsonValue reply;
};

QJsonValue tolvaObject(const QJsonValue &reply)
{
    return CommonMethod::validateResult(reply, QStringLiteral("tolva"));
}

// The top of the home as its tab stacks it: the banner over the service's posters, then the
// custom-tag module (the first tag's videos) and the recommended module. The requests are
// the ones the home sends for these; the home tab itself comes later.
class HomeTopPreview : public CustomViewController
{
public:
    static constexpr int kBannerTag = 55; // where the home keeps its banner

    void viewDidLoad() override
    {
        CustomViewController::viewDidLoad();
        setNaviBarLeftBtn(nullptr);
        setNaviBarTitle(QStringLiteral("推荐"));
        const qreal w = DeviceProfile::current().width, h = DeviceProfile::current().height;
        const qreal top = CustomNaviBarView::barSize().height();
        auto *scroll = new ScrollView(QRectF(0, top, w, h - top));
        ui::setTag(scroll, TourScreens::kHomeTopScroll);
        ui::addSubview(view(), scroll);

        const QUrl api = AppSettings::servers().api;
        const QString posterUrl =
            api.isEmpty() ? QString()
                          : RequestQuery(api.resolved(QUrl(QString(ServiceConstants::posterPath))).toString())
                                .keyPair()
                                .add(QStringLiteral("columnType"), QStringLiteral("index"))
                                .url();
        const PosterModel posters(
            tolvaObject(TourFetch::fetch(TourFetch::Method::Post, posterUrl, QStringLiteral("POSTER_SCROLL_TYPE"))));
        auto *banner = new PosterScrollView(QRectF(0, 0, w, PosterScrollView::kHeight), posters.pListArray);
        ui::setTag(banner, kBannerTag);
        scroll->addSubview(banner);

        const MovieModel custom(
            tolvaObject(TourFetch::fetch(TourFetch::Method::Post, AppManager::instance().tagsUrlArray.value(0),
                                         QStringLiteral("HOME_CUSTOM_ITEM_TYPE"))));
        scroll->addSubview(new MovieTemplateView(QRectF(0, 160, w, 200), QStringLiteral("私人定制"), custom.listArray,
                                                 MovieTemplateView::kCustomType));

        const QString forYouBase =
            api.isEmpty() ? QString()
                          : RemoteServerManager::shareInstance().baseRequestURLString(QStringLiteral("recmd.itu.mix"));
        const QString forYouUrl = forYouBase.isEmpty() ? QString()
                                                       : RequestQuery(forYouBase)
                                                             .keyPair()
                                                             .token()
                                                             .add(QStringLiteral("pageSize"), 1)
                                                             .add(QStringLiteral("pageNo"), 1)
                                                             .url();
        const RecommendForYouModel forYou(tolvaObject(
            TourFetch::fetch(TourFetch::Method::Get, forYouUrl, QStringLiteral("HOME_RECOMMEND_FOR_YOU_TYPE"))));
        scroll->addSubview(new MovieTemplateView(QRectF(0, 360, w, 373), QStringLiteral("为您推荐"), forYou.listArray,
                                                 MovieTemplateView::kRecommendForYouType));
        scroll->setContentSize({w, 160 + 200 + 373});
    }
};

} // namespace

void registerTourScreens(Tour &tour)
{
    // The tab bar with its tab roots; the tool buttons push the screens behind them.
    tour.registerScreen(QStringLiteral("tabs"), [] { return shell().makeTabBarController(); });
    // The first-launch guide over the tabs, offering the tags the launch fetched.
    tour.registerScreen(QStringLiteral("guide"), [] {
        auto tabs = shell().makeTabBarController();
        const DeviceProfile &screen = DeviceProfile::current();
        auto *guide = new GuideScrollView(QRectF(0, 0, screen.width, screen.height), AppManager::instance().tagsArray,
                                          GuideScrollView::kTagChoiceGuide, tabs->view());
        ui::setTag(guide->scrollView(), TourScreens::kGuidePages);
        guide->show();
        return tabs;
    });
    // The tag order editor over the launch's tags, as the custom channel screen opens it.
    tour.registerScreen(QStringLiteral("tagorder"), [] {
        auto editor = std::make_unique<OrderViewController>();
        editor->setTitleArr(AppManager::instance().tagsArray);
        editor->setUrlStringArr(AppManager::instance().tagsUrlArray);
        ui::setBackgroundColor(editor->view(), ui::rgb(239, 239, 239));
        return editor;
    });
    // The top of the home: the banner carousel with the two modules under it.
    tour.registerScreen(QStringLiteral("homeTop"), [] { return std::make_unique<HomeTopPreview>(); });
    // A screen asks to cast: the receiver picker over the tabs, with what Bonjour finds (the
    // sample receivers on the embedded sample service). The manager lives with the screen.
    tour.registerScreen(QStringLiteral("airplayPicker"), [] {
        auto tabs = shell().makeTabBarController();
        auto *manager = new AKAirplayManager(tabs.get());
        manager->findDevices();
        return tabs;
    });
}
