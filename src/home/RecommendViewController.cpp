/*
 * Drives the home page: one vertical scroll view stacks the poster banner, an optional
 * recently-watched band, an optional custom module, an optional recommendations module and a
 * category grid, in that order. viewDidLoad builds the scroll view, the refresh header and the
 * grid, then sends requests through the shared RemoteServerManager, each tagged with an identity
 * string. didReceiveResponse routes every reply by that identity, builds, updates or removes the
 * matching module, and always ends in resetModuleFrame, which re-stacks the modules that hold
 * data. viewWillAppear shows the first-launch guide once and refetches the modules that the
 * AppManager flags mark as changed.
 */
#include "RecommendViewController.h"

#include "ActivityViewController.h"
#include "AppManager.h"
#include "AppSettings.h"
#include "CommonMethod.h"
#include "ControlViewController.h"
#include "Controls.h"
#include "CustomNaviBarView.h"
#include "CustomTagModel.h"
#include "DesignViewController.h"
#include "DeviceProfile.h"
#include "HomeStyle.h"
#include "Images.h"
#include "InformationCollectionViewCell.h"
#include "InformationViewController.h"
#include "MovieCollectionViewCell.h"
#include "MovieViewController.h"
#include "ProgressHUD.h"
#include "RecommendDefault.h"
#include "RecommendForYouViewController.h"
#include "RefreshControl.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "Scheduler.h"
#include "ScrollView.h"
#include "ServiceConstants.h"
#include "Text.h"
#include "UserDefaults.h"
#include "Window.h"

namespace {

// The scroll view starts below the 44-point bar and stops above the 49-point tab bar.
constexpr qreal kScrollTop = 44;
constexpr qreal kTabBarHeight = 49;
// Each watched entry takes a 45-point row, and the band shows at most two, matching the history
// request's page size of 2.
constexpr qreal kBandRowHeight = 45;
constexpr int kBandMaxRows = 2;
// News cells (section 0) and movie cells (every other section) differ in size; sizeForItem picks
// the size by section.
const QSizeF kNewsCellSize(149, 105);
const QSizeF kMovieCellSize(97, 164);
constexpr qreal kSectionHeaderHeight = 28;
const QMarginsF kSectionInset(7, 5, 7, 5);

// The UserDefaults key recording that the first-launch guide has been shown.
const QString kEverLaunched = QStringLiteral("everLaunched");
// The section code whose more-button opens the news list instead of a movie list.
const QString kNewsCode = QStringLiteral("news");

RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

qreal screenWidth()
{
    return DeviceProfile::current().width;
}

QString apiAddress(QLatin1StringView path)
{
    return AppSettings::address(AppSettings::servers().api, path);
}

QJsonValue envelope(const QJsonValue &reply)
{
    return CommonMethod::validateResult(reply, QStringLiteral("tolva"));
}

QColor bandGrey()
{
    return QColor::fromRgbF(0.5, 0.5, 0.5);
}

} // namespace

RecommendViewController::RecommendViewController(QObject *parent)
    : CustomViewController(parent)
{}

RecommendViewController::~RecommendViewController() = default;

// Building ---------------------------------------------------------------------------------

void RecommendViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    // Emptied before any request goes out, so each reply starts from an empty list and
    // resetModuleFrame stacks no module left over from an earlier load.
    m_historyArr.clear();
    m_recommendArr.clear();
    m_customArr.clear();
    m_movieDataDict.clear();

    setNaviBarLeftBtn(nullptr); // a tab root has nowhere to go back to
    naviBarAddCoverView(createNavBarView());

    // The scroll view must exist before setupRefresh and createCollectionView, which both attach
    // to it.
    ui::addSubview(view(), createScrollView());
    setupRefresh();
    createCollectionView();

    // Each reply is handled on its own and ends in resetModuleFrame, so the stacking does not
    // depend on which reply arrives first.
    requestCategoryType();
    requestHomePosterScrollData();
    // History is asked only for a signed-in user; the recommendations module is first requested
    // from viewWillAppear, through updateDynamicModuleData.
    if (AppManager::instance().isUserLogin)
        requestUserWatchHistoryData();
    requestUserComstomItemsData();
    requestHomeMovieTemplateData();
}

void RecommendViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    // Runs on every appearance: the guide returns at once after the first launch, and
    // updateDynamicModuleData refetches only what the app's flags mark as changed.
    showFirstLoadGudieView();
    updateDynamicModuleData();
}

QWidget *RecommendViewController::createNavBarView()
{
    // The logo and the bar's own tool buttons, acting through the bar.
    CustomNaviBarView *bar = m_viewNaviBar();
    m_navBarView = bar ? bar->createLogoCover() : nullptr;
    return m_navBarView;
}

ScrollView *RecommendViewController::createScrollView()
{
    const DeviceProfile &screen = DeviceProfile::current();
    // The height leaves room for both bars; on a 667-point screen, for example, it is 667 − 44 −
    // 49 = 574.
    m_rScrollView = new ScrollView(QRectF(0, kScrollTop, screen.width, screen.height - kScrollTop - kTabBarHeight));
    ui::setBackgroundColor(m_rScrollView, Qt::transparent);
    ui::setTag(m_rScrollView, kScrollTag);
    return m_rScrollView;
}

void RecommendViewController::setupRefresh()
{
    // The header's texts are the app's, from its theme.
    m_refreshHeader = RefreshControl::addHeader(m_rScrollView);
    if (m_refreshHeader)
        connect(m_refreshHeader, &RefreshControl::refreshing, this, &RecommendViewController::headRefreshing);
}

void RecommendViewController::headRefreshing()
{
    // Nothing is asked again: the banner and the sections come once per run.
    Scheduler::after(kRefreshEndSeconds, this, [this] {
        if (m_refreshHeader)
            m_refreshHeader->endRefreshing();
    });
}

void RecommendViewController::createCollectionView()
{
    // The width follows the scroll view when it exists and falls back to the screen width
    // otherwise.
    const qreal w = m_rScrollView ? m_rScrollView->width() : screenWidth();
    FlowLayout layout;
    layout.scrollDirection = FlowLayout::Direction::Vertical;
    layout.itemSize = kMovieCellSize;
    layout.sectionInset = kSectionInset;
    layout.minimumInteritemSpacing = 7;
    layout.minimumLineSpacing = 5;
    layout.headerReferenceSize = QSizeF(screenWidth(), kSectionHeaderHeight);
    // Placed right under the banner at first; resetModuleFrame later moves it below whichever
    // modules hold data.
    m_collectionView = new CollectionView(QRectF(0, kPosterHeight, w, kCollectionHeight), layout);
    ui::setBackgroundColor(m_collectionView, Qt::transparent);
    m_collectionView->scrollEnabled = false; // the outer scroll view scrolls
    m_collectionView->registerClass(kMovieCellIdentifier,
                                    [] { return new MovieCollectionViewCell(QRectF(QPointF(0, 0), kMovieCellSize)); });
    m_collectionView->registerClass(
        kNewsCellIdentifier, [] { return new InformationCollectionViewCell(QRectF(QPointF(0, 0), kNewsCellSize)); });
    m_collectionView->registerSupplementaryClass(CollectionElementKind::Header, kHeaderIdentifier, [] {
        return new HomeRecommendHeadReusableView(QRectF(0, 0, screenWidth(), kSectionHeaderHeight));
    });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    if (m_rScrollView) {
        m_rScrollView->addSubview(m_collectionView);
        // The first content height covers only the banner, the grid and the space under it;
        // resetModuleFrame recomputes it as modules come and go.
        m_rScrollView->setContentSize({w, kPosterHeight + kCollectionHeight + kSpaceUnderCollection});
    }
    // Reloaded at once so that the fixed section shape shows placeholder cells before the
    // sections' reply arrives.
    m_collectionView->reloadData();
}

void RecommendViewController::createPosterScrollViewInView(ScrollView *scrollView)
{
    if (!scrollView)
        return;
    // The old carousel is found by its tag and removed, so a second poster reply does not leave
    // two banners on the page.
    if (QWidget *old = ui::viewWithTag(scrollView, kPosterTag))
        ui::removeFromSuperview(old);
    // The carousel takes its posters at construction; a later change to m_posterModel reaches the
    // screen only through another call here.
    auto *banner = new PosterScrollView(QRectF(0, 0, screenWidth(), kPosterHeight), m_posterModel.pListArray);
    banner->setPosterScrollDelegate(this);
    ui::setTag(banner, kPosterTag);
    scrollView->addSubview(banner);
}

void RecommendViewController::createCustomViewWithData(const QList<MovieListModel> &data)
{
    // Built at the top of the scroll view; resetModuleFrame gives it its place in the stack.
    m_customView = new MovieTemplateView(QRectF(0, 0, screenWidth(), kCustomHeight), QStringLiteral("私人定制"), data,
                                         MovieTemplateView::kCustomType);
    m_customView->setMovieTemplateDelegate(this);
    if (m_rScrollView)
        m_rScrollView->addSubview(m_customView);
}

void RecommendViewController::createRecommendForYouViewWithData(const QList<MovieListModel> &data)
{
    // Like the custom module, it is built at y 0 and placed by resetModuleFrame.
    m_recommendView = new MovieTemplateView(QRectF(0, 0, screenWidth(), kRecommendHeight), QStringLiteral("为您推荐"),
                                            data, MovieTemplateView::kRecommendForYouType);
    m_recommendView->setMovieTemplateDelegate(this);
    if (m_rScrollView)
        m_rScrollView->addSubview(m_recommendView);
}

// The recently-watched band ------------------------------------------------------------------

QWidget *RecommendViewController::createRecentlyWatchedView()
{
    // An earlier band is removed first, so a repeated history reply rebuilds the band instead of
    // adding a second one.
    discardRecentlyWatchView();
    // The row count is capped at two: three history items still give a two-row band with
    // kBandHeightTwo. It is called only when history is present.
    const int rows = int(qMin<qsizetype>(m_historyArr.size(), kBandMaxRows));
    auto *band = new View(QRectF(0, kPosterHeight, screenWidth(), rows == 1 ? kBandHeightOne : kBandHeightTwo));
    ui::setBackgroundColor(band, Qt::transparent);
    m_recentlyWatchView = band;
    createRecentlyWatchedControls();
    if (m_rScrollView)
        m_rScrollView->addSubview(band);
    return band;
}

void RecommendViewController::createRecentlyWatchedControls()
{
    if (!m_recentlyWatchView)
        return;
    const qreal w = screenWidth();
    const int rows = int(qMin<qsizetype>(m_historyArr.size(), kBandMaxRows));

    auto *title = new Label(QRectF(7, 12, (w - 7) / 2, 15), m_recentlyWatchView);
    title->setFont(ui::systemFont(17));
    title->setTextColor(HomeStyle::green());
    title->setTextAlignment(Qt::AlignLeft);
    title->setText(QStringLiteral("最近观看"));
    ui::setTag(title, kBandTitleTag);

    auto *box = new ImageView(m_recentlyWatchView);
    // The box grows by one 45-point row per entry, so two rows make it 90 points tall.
    ui::setFrame(box, QRectF(7, 36.6, w - 14, kBandRowHeight * rows));
    ui::setUserInteractionEnabled(box, true);
    box->layer().borderWidth = 1;
    box->layer().borderColor = bandGrey();
    box->layer().cornerRadius = 1;
    ui::setTag(box, kBandBoxTag);
    const qreal boxWidth = box->width(), boxHeight = box->height();
    if (rows == 2) {
        // A divider at the box's vertical middle splits the two rows, inset 13 points on each
        // side; a 90-point box puts it at y 44.5.
        auto *line = new View(QRectF(13, (boxHeight - 1) / 2, boxWidth - 26, 1), box);
        ui::setBackgroundColor(line, bandGrey());
        ui::setTag(line, kBandLineTag);
    }

    const QPixmap buttonImage = Images::named(QStringLiteral("Home_recently_btnBg"));
    const QSizeF buttonSize = Images::pointSize(buttonImage);
    const qreal h = buttonSize.height();
    for (int i = 0; i < rows; ++i) {
        // Row controls are centred in their 45-point row: with a 30-point button image the first
        // row sits at y 7.5 and the second at 52.5.
        const qreal y = (kBandRowHeight - h) / 2 + kBandRowHeight * i;
        auto *entry = new Label(QRectF(10, y, 150, h), box);
        entry->setFont(ui::systemFont(14));
        entry->setTextColor(Qt::black);
        entry->setTextAlignment(Qt::AlignLeft);
        // Tags are offset by the row index, so updateRecentlyWatchedWithData and watchClick can
        // find a row's views from its number.
        ui::setTag(entry, kBandEntryTitleTag + i);

        auto *second = new Label(QRectF(160, y, 150, h), box);
        second->setFont(ui::systemFont(13));
        second->setTextColor(bandGrey());
        ui::setTag(second, kBandSecondLabelTag + i);

        auto *watch = new Button(box);
        // The button ends 26 points short of the box's right edge.
        ui::setFrame(watch, QRectF(QPointF(boxWidth - 26 - buttonSize.width(), y), buttonSize));
        watch->setFont(ui::systemFont(13));
        watch->setBackgroundImage(buttonImage, Button::Normal);
        watch->setTitle(QStringLiteral("继续观看"), Button::Normal);
        watch->setTitleColor(HomeStyle::green(), Button::Normal);
        ui::setTag(watch, kBandWatchTag + i);
        connect(watch, &Button::clicked, this, [this, watch] { watchClick(watch); });
    }
}

void RecommendViewController::updateRecentlyWatchedWithData(const QList<MovieListModel> &data)
{
    // An empty list removes the band; otherwise the band must already exist, because this only
    // sets texts.
    if (data.isEmpty()) {
        discardRecentlyWatchView();
        return;
    }
    if (!m_recentlyWatchView)
        return;
    // Fills at most two rows, the number of labels createRecentlyWatchedControls made.
    for (int i = 0; i < kBandMaxRows && i < data.size(); ++i) {
        if (auto *entry = ui::viewWithTag<Label>(m_recentlyWatchView, kBandEntryTitleTag + i))
            entry->setText(RecordJson::keyText(data.at(i).title));
    }
}

// Stacking -----------------------------------------------------------------------------------

void RecommendViewController::resetModuleFrame()
{
    const qreal w = screenWidth();
    // Exactly one item gives the one-row height; any other count gives the two-row height, though
    // the band is placed only when history exists.
    m_recentlyHeight = m_historyArr.size() == 1 ? kBandHeightOne : kBandHeightTwo;
    // Stacking starts under the banner and adds each present module's height; with one history
    // item and a custom module, for example, the custom view starts at kPosterHeight +
    // kBandHeightOne.
    qreal y = kPosterHeight;
    if (!m_historyArr.isEmpty()) {
        ui::setFrame(m_recentlyWatchView, QRectF(0, y, w, m_recentlyHeight));
        y += m_recentlyHeight;
    }
    if (!m_customArr.isEmpty()) {
        ui::setFrame(m_customView, QRectF(0, y, w, kCustomHeight));
        y += kCustomHeight;
    }
    if (!m_recommendArr.isEmpty()) {
        ui::setFrame(m_recommendView, QRectF(0, y, w, kRecommendHeight));
        y += kRecommendHeight;
    }
    // The grid always comes last, and the content size covers it plus the space below so the outer
    // view can scroll to its end.
    ui::setFrame(m_collectionView, QRectF(0, y, w, kCollectionHeight));
    if (m_rScrollView)
        m_rScrollView->setContentSize({w, y + kCollectionHeight + kSpaceUnderCollection});
}

void RecommendViewController::updateDynamicModuleData()
{
    AppManager &app = AppManager::instance();
    // Each flag is cleared before its request, so one change leads to one refetch.
    if (app.isCustomItemChange) {
        app.isCustomItemChange = false;
        requestUserComstomItemsData();
    }
    if (app.isUserLogin) {
        if (app.isHistoryChange) {
            app.isHistoryChange = false;
            requestUserWatchHistoryData();
        }
        // Recommendations are asked only while none are held, so returning to the tab with the
        // module already filled sends nothing.
        if (m_recommendArr.isEmpty())
            requestRecommendForYouData();
        return;
    }
    // Signed out: history and recommendations are dropped with their views and the stack closes
    // the gaps. The custom module stays, since it comes from the stored tag choice.
    m_historyArr.clear();
    m_recommendArr.clear();
    discardRecentlyWatchView();
    discardRecommendView();
    resetModuleFrame();
}

void RecommendViewController::discardCustomView()
{
    ui::removeFromSuperview(m_customView);
    // A null pointer tells the next custom reply that it must build the view again instead of
    // updating it.
    m_customView = nullptr;
}

void RecommendViewController::discardRecommendView()
{
    ui::removeFromSuperview(m_recommendView);
    m_recommendView = nullptr;
}

void RecommendViewController::discardRecentlyWatchView()
{
    ui::removeFromSuperview(m_recentlyWatchView);
    m_recentlyWatchView = nullptr;
}

// The first-launch guide ---------------------------------------------------------------------

void RecommendViewController::showFirstLoadGudieView()
{
    UserDefaults &defaults = UserDefaults::standard();
    if (defaults.boolForKey(kEverLaunched))
        return;
    // Set before the guide shows: a launch ended on the guide does not show it again.
    defaults.setBool(kEverLaunched, true);
    defaults.synchronize();
    // The guide covers this view's window, or the app's key window when there is none yet. With
    // neither, the flag is already set and the guide does not show.
    Window *over = window();
    if (!over)
        over = Application::shared().keyWindow();
    if (!over)
        return;
    // The guide gets the app's tag list, and the user's choice comes back through selectItemData.
    auto *guide = new GuideScrollView(QRectF(over->rect()), AppManager::instance().tagsArray,
                                      GuideScrollView::kTagChoiceGuide, over);
    guide->setGuideSelectDelegate(this);
    ui::setTag(guide, kGuideTag);
    guide->show();
    guide->raise();
}

void RecommendViewController::selectItemData(const QStringList &names)
{
    // The custom module follows from the next custom request, not from here.
    TagFiles::saveGuideChoice(names);
}

// Requests -----------------------------------------------------------------------------------

void RecommendViewController::requestCategoryType()
{
    // Each request first makes this controller the shared manager's delegate, so that the reply
    // comes back to didReceiveResponse under the identity given.
    manager().setRemoteDelegate(this);
    manager().asyncGetRequestWithString(
        AppSettings::address(AppSettings::servers().staticConfig, ServiceConstants::staticConfigPath),
        kCategoryBigType);
}

void RecommendViewController::requestHomePosterScrollData()
{
    // The banner asks the API server with the key pair and columnType set to index, with an empty
    // body.
    const QString url = RequestQuery(apiAddress(ServiceConstants::posterPath))
                            .keyPair()
                            .add(QStringLiteral("columnType"), QStringLiteral("index"))
                            .url();
    manager().setRemoteDelegate(this);
    manager().asyncPostRequestWithString(url, {}, kPosterScrollType);
}

void RecommendViewController::requestUserWatchHistoryData()
{
    // A page size of 2 matches the band's two rows: the first page already holds all that the band
    // can show.
    const QString url = RequestQuery(manager().baseRequestURLString(QStringLiteral("behavior.behavioral")))
                            .keyPair()
                            .token()
                            .add(QStringLiteral("pageSize"), 2)
                            .add(QStringLiteral("pageNo"), 1)
                            .add(QStringLiteral("behaviorType"), QStringLiteral("history"))
                            .add(QStringLiteral("videoType"), QStringLiteral("all"))
                            .url();
    manager().setRemoteDelegate(this);
    manager().asyncPostRequestWithString(url, {}, kWatchHistoryType);
}

void RecommendViewController::requestUserComstomItemsData()
{
    // The custom module follows the tag choice stored on disk. With no tag chosen the module is
    // removed and nothing is asked; otherwise only the first chosen tag's address is requested.
    const QList<TouchViewModel> chosen = TagFiles::read(TagFiles::chosenPath());
    if (chosen.isEmpty()) {
        m_customArr.clear();
        discardCustomView();
        resetModuleFrame();
        return;
    }
    // The stored address is whole (server, key pair, tag) and goes out as it is.
    manager().setRemoteDelegate(this);
    manager().asyncPostRequestWithString(chosen.first().urlString, {}, kCustomItemType);
}

void RecommendViewController::requestRecommendForYouData()
{
    // Asks only the first page with a page size of 1, unlike the full recommendations screen,
    // which pages on its own.
    const QString url = RequestQuery(manager().baseRequestURLString(QStringLiteral("recmd.itu.mix")))
                            .keyPair()
                            .token()
                            .add(QStringLiteral("pageSize"), 1)
                            .add(QStringLiteral("pageNo"), 1)
                            .url();
    manager().setRemoteDelegate(this);
    manager().asyncGetRequestWithString(url, kRecommendForYouType);
}

void RecommendViewController::requestHomeMovieTemplateData()
{
    // Only the key pair is added here, with no token, unlike the history and recommendation
    // requests.
    const QString url = RequestQuery(apiAddress(ServiceConstants::launcherIndexPath)).keyPair().url();
    manager().setRemoteDelegate(this);
    manager().asyncGetRequestWithString(url, kMovieType);
}

void RecommendViewController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    if (identity == kPosterScrollType) {
        // The banner is rebuilt on every poster reply.
        m_posterModel = PosterModel(envelope(reply));
        createPosterScrollViewInView(m_rScrollView);
    } else if (identity == kWatchHistoryType) {
        const MovieModel model(envelope(reply));
        // Emptied first, so an empty reply leaves no old entries and updateRecentlyWatchedWithData
        // then removes the band.
        m_historyArr.clear();
        if (!model.listArray.isEmpty()) {
            m_historyArr = model.listArray;
            createRecentlyWatchedView();
        }
        updateRecentlyWatchedWithData(m_historyArr);
    } else if (identity == kCustomItemType) {
        const MovieModel model(envelope(reply));
        // An empty list removes the module; otherwise the existing view is updated in place, or
        // built when it is missing.
        m_customArr = model.listArray;
        if (m_customArr.isEmpty())
            discardCustomView();
        else if (m_customView)
            m_customView->updateTemplateViewWithData(m_customArr);
        else
            createCustomViewWithData(m_customArr);
    } else if (identity == kRecommendForYouType) {
        const RecommendForYouModel model(envelope(reply));
        // Handled like the custom module: removed when empty, updated in place when it exists,
        // built otherwise.
        m_recommendArr = model.listArray;
        if (m_recommendArr.isEmpty())
            discardRecommendView();
        else if (m_recommendView)
            m_recommendView->updateTemplateViewWithData(m_recommendArr);
        else
            createRecommendForYouViewWithData(m_recommendArr);
    } else if (identity == kMovieType) {
        // Any progress HUD over the view is hidden once the sections arrive.
        ProgressHUD::hideAllHUDsForView(view(), true);
        // This reply has no envelope: the whole of it is the record.
        m_movieDataDict = HomeMovieModel(reply).movieTypeDict;
        if (m_collectionView)
            m_collectionView->reloadData();
    } else if (identity == kCategoryBigType) {
        // This reply is validated with the list argument, not the one the other replies use.
        const CategoryBigModel model(CommonMethod::validateResult(reply, QStringLiteral("list")));
        auto &featured = AppManager::instance().cateListDict;
        // Categories merge into the app-wide dictionary: a code already present is overwritten and
        // all other codes are kept.
        for (auto it = model.cateDict.cbegin(); it != model.cateDict.cend(); ++it)
            featured.insert(it.key(), it.value());
    }
    // Every identity ends here, unknown ones included, so the stack matches whatever modules exist
    // after any reply.
    resetModuleFrame();
}

// Taps ---------------------------------------------------------------------------------------

bool RecommendViewController::checkUserHasLogin()
{
    CustomNaviBarView *bar = m_viewNaviBar();
    // Uses the navigation bar's own check when the bar exists, and the app's login flag otherwise.
    return bar ? bar->checkUserHasLogin() : AppManager::instance().isUserLogin;
}

void RecommendViewController::watchClick(Button *button)
{
    // The row comes back from the button's tag, so kBandWatchTag + 1 is the second history item; a
    // tag past the current list opens nothing.
    const int index = ui::tag(button) - kBandWatchTag;
    if (index < 0 || index >= m_historyArr.size())
        return;
    openOnDemandVideo(m_historyArr.at(index));
}

void RecommendViewController::selectPosterWithData(const PosterListModel &poster)
{
    const QString type = RecordJson::keyText(poster.videoType);
    // AD posters open the shop page outside the navigation stack and PRIZE posters open the
    // activity screen; any other type plays as on-demand video.
    if (type == QLatin1String("AD")) {
        Application::shared().openURL(AppSettings::shopPage());
        return;
    }
    if (type == QLatin1String("PRIZE")) {
        push(std::make_unique<ActivityViewController>());
        return;
    }
    // A banner names no episode: no ids, and its type stands for the class.
    auto video = std::make_unique<VideoPlayViewController>(VideoPlayViewController::kVodType);
    video->setVideoPlayDelegate(this);
    video->setPlayVideoName(poster.title);
    video->setPlayVideoIds(poster.videoId);
    video->setPlayClassIds(poster.videoType);
    push(std::move(video));
}

void RecommendViewController::movieItemSelectWithIndex(int index, const QString &type)
{
    // The type string picks the module's list, and an unknown type opens nothing.
    const QList<MovieListModel> *items = nullptr;
    if (type == MovieTemplateView::kCustomType)
        items = &m_customArr;
    else if (type == MovieTemplateView::kRecommendForYouType)
        items = &m_recommendArr;
    // A cell shown beyond the list has no item to open.
    if (!items || index < 0 || index >= items->size())
        return;
    openOnDemandVideo(items->at(index));
}

void RecommendViewController::movieMoreClickWithType(const QString &type)
{
    // More on the custom module opens the tag designer and more on recommendations opens the full
    // grid; other types do nothing.
    if (type == MovieTemplateView::kCustomType)
        push(std::make_unique<DesignViewController>());
    else if (type == MovieTemplateView::kRecommendForYouType)
        push(std::make_unique<RecommendForYouViewController>());
}

void RecommendViewController::moreMovieSelectWithType(const QString &type)
{
    // The news section's more-button opens the information list; any other code opens the movie
    // list for that code.
    if (type == kNewsCode)
        push(std::make_unique<InformationViewController>(QStringLiteral("information")));
    else
        push(std::make_unique<MovieViewController>(type));
}

void RecommendViewController::showBeamoControlViewWithData(const QVariantMap &videoDict)
{
    ControlViewController::pushWithVideo(navigationController(), videoDict);
}

void RecommendViewController::openOnDemandVideo(const MovieListModel &item)
{
    auto video = VideoPlayViewController::forListItem(item, this);
    push(std::move(video));
}

void RecommendViewController::push(std::unique_ptr<ViewController> screen)
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // Pushed screens hide the tab bar; without a navigation controller the screen is dropped.
    screen->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(screen), true);
}

// The category sections ----------------------------------------------------------------------

const MovieListModel *RecommendViewController::sectionItem(int section, int row) const
{
    // Section i reads the block whose code is the i-th abbreviation. A missing block or a row past
    // its end gives null, which cells show as placeholders and taps ignore.
    const QStringList codes = RecommendDefault::recommendMovieAbbreviationsType();
    if (section < 0 || section >= codes.size() || row < 0)
        return nullptr;
    const auto block = m_movieDataDict.constFind(codes.at(section));
    if (block == m_movieDataDict.cend() || row >= block->size())
        return nullptr;
    return &block->at(row);
}

int RecommendViewController::numberOfSections(CollectionView *)
{
    return int(RecommendDefault::recommendMovieAbbreviationsType().size());
}

int RecommendViewController::numberOfItems(CollectionView *, int section)
{
    // The grid keeps its shape before the reply and whatever a block holds.
    return section == 0 ? 2 : 6;
}

CollectionViewCell *RecommendViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    // Section 0 draws news cells and every other section draws movie cells, the same split
    // sizeForItem uses.
    return indexPath.section == 0 ? drawNewsCellWithCollection(collectionView, indexPath)
                                  : drawMovieCellWithCollection(collectionView, indexPath);
}

CollectionViewCell *RecommendViewController::drawNewsCellWithCollection(CollectionView *collectionView,
                                                                        const IndexPath &indexPath)
{
    // The cast relies on the identifier having been registered with this cell class in
    // createCollectionView.
    auto *cell = static_cast<InformationCollectionViewCell *>(
        collectionView->dequeueReusableCell(kNewsCellIdentifier, indexPath));
    if (!cell)
        return nullptr;
    // A cell without an item shows the placeholder, also when it showed an item before.
    if (const MovieListModel *item = sectionItem(indexPath.section, indexPath.row))
        cell->updateInfoCellWithImage(item->lpic, RecordJson::keyText(item->title));
    else
        cell->updateInfoCellWithImage(QJsonValue(), QString());
    return cell;
}

CollectionViewCell *RecommendViewController::drawMovieCellWithCollection(CollectionView *collectionView,
                                                                         const IndexPath &indexPath)
{
    auto *cell =
        static_cast<MovieCollectionViewCell *>(collectionView->dequeueReusableCell(kMovieCellIdentifier, indexPath));
    if (!cell)
        return nullptr;
    if (const MovieListModel *item = sectionItem(indexPath.section, indexPath.row))
        cell->setCollectionCellDataWithImage(item->bpic, RecordJson::keyText(item->title),
                                             RecordJson::keyText(item->playCount), HomeStyle::darkGrey());
    else
        cell->setCollectionCellDataWithImage(QJsonValue(), QString(), QString(), HomeStyle::darkGrey());
    return cell;
}

CollectionReusableView *RecommendViewController::viewForSupplementaryElement(CollectionView *collectionView,
                                                                             const QString &kind,
                                                                             const IndexPath &indexPath)
{
    auto *header = static_cast<HomeRecommendHeadReusableView *>(
        collectionView->dequeueReusableSupplementaryView(kind, kHeaderIdentifier, indexPath));
    if (!header)
        return nullptr;
    ui::setBackgroundColor(header, Qt::transparent);
    // Blank until the sections' reply: the header then carries its section's name and code.
    if (!m_movieDataDict.isEmpty()) {
        // value() gives an empty string past either list's end, and the header's delegate is set
        // only once the sections have arrived.
        header->updateCellDataWithTitle(RecommendDefault::recommendMovieType().value(indexPath.section),
                                        RecommendDefault::recommendMovieAbbreviationsType().value(indexPath.section));
        header->setHomeRecommendHeadDelegate(this);
    }
    return header;
}

QSizeF RecommendViewController::sizeForItem(CollectionView *, const FlowLayout &, const IndexPath &indexPath)
{
    // The same split as cellForItem: the news size for section 0 and the movie size for every
    // other section.
    return indexPath.section == 0 ? kNewsCellSize : kMovieCellSize;
}

QSizeF RecommendViewController::referenceSizeForHeader(CollectionView *, const FlowLayout &, int)
{
    return {screenWidth(), kSectionHeaderHeight};
}

QMarginsF RecommendViewController::insetForSection(CollectionView *, const FlowLayout &, int)
{
    return kSectionInset;
}

void RecommendViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    const MovieListModel *item = sectionItem(indexPath.section, indexPath.row);
    // Taps on placeholder cells do nothing.
    if (!item)
        return;
    if (indexPath.section == 0) {
        // News mode: the column word and the item type, escaped, as the news list expects.
        auto video =
            std::make_unique<VideoPlayViewController>(VideoPlayViewController::kNewsType, QStringLiteral("information"),
                                                      Text::escapeComponent(QStringLiteral("焦点新闻")));
        // A news item plays from its link address instead of from ids.
        video->setPlayLinkUrl(item->url);
        push(std::move(video));
        return;
    }
    // Movie sections open their item the same way as the other lists on the page.
    openOnDemandVideo(*item);
}
