/*
 * Runs the Live tab. A top bar under the navigation bar holds three mode buttons, and three
 * stacked content areas of one size sit beneath it. Selecting a mode removes the current content
 * and builds the new mode's view: a channel tab strip of LiveChannelView pages, a
 * LiveRecommendView, or a LiveHotView. The three flags and the bar's title colours record which
 * mode is current. Taps from any mode become a VideoPlayViewController pushed on the navigation
 * controller.
 */
#include "LiveViewController.h"
#include "AppTheme.h"

#include "ControlViewController.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "LiveChannelView.h"
#include "LiveDefault.h"

namespace {

// Marks the selected mode's title and the line along the bottom of the top bar.
QColor green()
{
    return AppTheme::selectionGreen();
}

} // namespace

LiveViewController::LiveViewController(QObject *parent)
    : CustomViewController(parent)
{}

// Building ------------------------------------------------------------------------------

void LiveViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    // The maps start empty every time the view loads, so none of them points at views from an
    // earlier load.
    channelDic.clear();
    hotDic.clear();
    recommendDic.clear();
    setNaviBarLeftBtn(nullptr); // a tab root has nowhere to go back to
    naviBarAddCoverView(buildCoverView());
    buildTopBar();
    buildContentAreas();
    // The channel area goes to the front because channel mode is the starting mode.
    channelView->raise();
    // The flags match the start, so a first tap on the channel button is ignored by liveBtnClick.
    isChannel = true;
    isRecommend = isHot = false;
    createChannelScrollView();
}

QWidget *LiveViewController::buildCoverView()
{
    // Its tool buttons lie over the bar's own; a tap goes to the bar, which holds the gate
    // and the pushes.
    CustomNaviBarView *bar = m_viewNaviBar();
    // Without a navigation bar there is no cover view.
    return bar ? bar->createTitleCover(QStringLiteral("直播")) : nullptr;
}

void LiveViewController::buildTopBar()
{
    const qreal w = DeviceProfile::current().width;
    // The bar sits at y 64 and is 35 high, so content starts at 99 = 64 + 35.
    auto *topBar = new View(QRectF(0, 64, w, 35));
    ui::setTag(topBar, kTopBarTag);
    ui::setBackgroundColor(topBar, Qt::transparent);
    ui::addSubview(view(), topBar);
    auto *line = new View(QRectF(0, 34, w, 1), topBar);
    ui::setBackgroundColor(line, green());
    // With i = 1 and 2, separators fall at w/3 and 2w/3, between the three buttons.
    for (int i = 1; i < 3; ++i) {
        auto *separator = new View(QRectF(i * w / 3, 10, 1, 15), topBar);
        ui::setBackgroundColor(separator, QColor::fromRgbF(0.5, 0.5, 0.5));
    }
    const QStringList titles = LiveDefault::liveTopBarType();
    // Each button's tag is kChannelModeTag plus its index; liveBtnClick acts only on tags 10 to
    // 12.
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new Button(QRectF(i * w / 3, 0, w / 3, 35), topBar);
        ui::setBackgroundColor(button, Qt::transparent);
        button->setTitle(titles.at(i));
        button->setTitleFont(ui::systemFont(16));
        // The first title starts green because channel mode is the starting mode.
        button->setTitleColor(i == 0 ? green() : QColor(Qt::black));
        ui::setTag(button, kChannelModeTag + i);
        connect(button, &Button::clicked, this, [this, button] { liveBtnClick(button); });
    }
    for (QWidget *child : topBar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        ui::showInParent(child);
}

void LiveViewController::buildContentAreas()
{
    const DeviceProfile &device = DeviceProfile::current();
    // Height is the screen less 148 (64 + 35 + 49); on a 667-high screen that gives 519.
    const QRectF frame(0, 99, device.width, device.height - 64 - 35 - 49);
    // All three areas get the same frame and are stacked; raise() decides which one shows.
    for (QPointer<View> *area : {&channelView, &hotView, &recommendView}) {
        auto *content = new View(frame);
        ui::setBackgroundColor(content, Qt::white);
        ui::addSubview(view(), content);
        *area = content;
    }
}

// Modes ---------------------------------------------------------------------------------

void LiveViewController::liveBtnClick(Button *sender)
{
    auto *topBar = ui::viewWithTag(view(), kTopBarTag);
    const int tapped = ui::tag(sender);
    // Every button is recoloured before the mode is checked, so the tapped one turns green even
    // when its mode is already current.
    for (int tag = kChannelModeTag; tag < kChannelModeTag + 3; ++tag)
        if (auto *button = ui::viewWithTag<Button>(topBar, tag))
            button->setTitleColor(tag == tapped ? green() : QColor(Qt::black));

    const int mode = tapped - kChannelModeTag;
    // A tag outside the three modes changes nothing beyond the colours.
    if (mode < 0 || mode > 2)
        return;
    // Tapping the current mode keeps its content and the data already fetched.
    if ((mode == 0 && isChannel) || (mode == 1 && isRecommend) || (mode == 2 && isHot))
        return;
    isChannel = mode == 0;
    isRecommend = mode == 1;
    isHot = mode == 2;

    // Every entry into a mode builds its content anew and fetches again.
    if (QWidget *hot = hotDic.value(kHotKey))
        ui::removeFromSuperview(hot);
    if (QWidget *recommend = recommendDic.value(kRecommendKey))
        ui::removeFromSuperview(recommend);
    if (channelScrollView)
        ui::removeFromSuperview(channelScrollView);
    // Set to null so a later mode switch does not try to remove the strip again.
    channelScrollView = nullptr;

    if (mode == 0) {
        createChannelScrollView();
        channelView->raise();
    } else if (mode == 1) {
        createRecommendView();
        recommendView->raise();
    } else {
        createHotView();
        hotView->raise();
    }
}

void LiveViewController::createChannelScrollView()
{
    // The strip fills the channel area; its delegate is set before buildUI runs.
    auto *strip = new TabScrollView(channelView->rect(), LiveDefault::liveChannelType(), 75, 35);
    channelScrollView = strip;
    strip->setTabScrollDelegate(this);
    ui::addSubview(channelView, strip);
    strip->buildUI();
}

void LiveViewController::createRecommendView()
{
    // The list asks for the satellite channels itself when it is made.
    auto *list = new LiveRecommendView(QRectF(0, 0, DeviceProfile::current().width, recommendView->height()), 0);
    list->setLiveRecommendDelegate(this);
    recommendDic.insert(kRecommendKey, list);
    // Asks for the first page under OnAirPages::kFirstType.
    list->requestHotRecomendWithType(0, OnAirPages::kFirstType);
    ui::addSubview(recommendView, list);
}

void LiveViewController::createHotView()
{
    // channelView's height equals hotView's, since all three areas share one frame.
    auto *grid = new LiveHotView(QRectF(0, 0, DeviceProfile::current().width, channelView->height()), 0);
    grid->setLiveHotDelegate(this);
    hotDic.insert(kHotKey, grid);
    // kHotMovieType is neither the refresh nor the more identity, so the grid does its first load.
    grid->requestMovieDataWithType(0, LiveHotView::kHotMovieType);
    ui::addSubview(hotView, grid);
}

// The channel strip -----------------------------------------------------------------------

int LiveViewController::numberOfTab(TabScrollView *)
{
    // The tab count comes from the same list that names the strip's tabs.
    return int(LiveDefault::liveChannelType().size());
}

QWidget *LiveViewController::slideSwitchView(TabScrollView *, int viewOfTab)
{
    auto *page =
        new LiveChannelView(QRectF(0, 0, DeviceProfile::current().width, channelView->height()), uint(viewOfTab));
    // Keys are kChannelKey plus the tab, so tab 2 uses key 22; a page already stored under that
    // key is removed before the new one replaces it.
    if (QWidget *old = channelDic.value(kChannelKey + viewOfTab); old && old != page)
        ui::removeFromSuperview(old);
    channelDic.insert(kChannelKey + viewOfTab, page);
    // The block ignores the channel list argument and passes only the channel, its row and the
    // list JSON.
    page->setLiveChannelBlock([this](const ChannelEpgModel &channel, const QList<ChannelEpgModel> &, int row,
                                     const QJsonArray &listJson) { playChannel(channel, row, listJson); });
    return page;
}

void LiveViewController::currentSelectedTab(int index)
{
    // Fetches only for a tab whose page is still stored and alive; the QPointer reads null after
    // the page is destroyed.
    if (LiveChannelView *page = channelDic.value(kChannelKey + index))
        page->requestChannelWithType(uint(index), LiveChannelView::kChannelType);
}

// Opening the video screen ------------------------------------------------------------------

void LiveViewController::playChannel(const ChannelEpgModel &channel, int row, const QJsonArray &listJson)
{
    // Builds a live player from the channel's play addresses, name and id, starting at the EPG row
    // that was tapped.
    auto video = std::make_unique<VideoPlayViewController>(VideoPlayViewController::kLiveType);
    video->initLivePlayUrlData(channel.playAddresses());
    video->setPlayLiveTvName(channel.zh_name);
    video->setPlayChannleIds(channel.channelId);
    video->setCurrentEpgIndex(row);
    video->setLiveEpgArr(listJson);
    // So that a hand-over to the dongle from a channel ends on the remote control here.
    video->setVideoPlayDelegate(this);
    pushVideo(std::move(video));
}

void LiveViewController::liveRecommendToPlay(const RecommemndListModel &model, const QJsonArray &epgData, uint type)
{
    // Only type 0 lists with at least one broadcast open a player. The channel id comes from the
    // first broadcast's englishName, and the EPG index starts at 0.
    if (type != 0 || model.epgsArr.isEmpty())
        return;
    auto video = std::make_unique<VideoPlayViewController>(VideoPlayViewController::kLiveType);
    video->setVideoPlayDelegate(this);
    video->setLiveEpgArr(epgData);
    video->setCurrentEpgIndex(0);
    video->setPlayChannleIds(model.epgsArr.first().englishName);
    pushVideo(std::move(video));
}

void LiveViewController::liveHotMovieToPlay(const VideoListModel &model, bool isHistoryType)
{
    // History taps are ignored; LiveHotView always passes false.
    if (isHistoryType)
        return;
    auto video = std::make_unique<VideoPlayViewController>(VideoPlayViewController::kVodType);
    video->setVideoPlayDelegate(this);
    video->setPlayClassIds(model.classId);
    video->setPlayVideoIds(model.videoId);
    video->setPlayVideoName(model.title);
    pushVideo(std::move(video));
}

void LiveViewController::pushVideo(std::unique_ptr<VideoPlayViewController> video)
{
    // With no navigation controller the player is not shown and is destroyed when the unique_ptr
    // goes out of scope.
    if (!navigationController())
        return;
    video->hidesBottomBarWhenPushed = true;
    navigationController()->pushViewController(std::move(video), true);
}

void LiveViewController::showBeamoControlViewWithData(const QVariantMap &videoDict)
{
    // Hands the video data to ControlViewController, which pushes onto this tab's navigation
    // controller.
    ControlViewController::pushWithVideo(navigationController(), videoDict);
}

// The bar's tool buttons --------------------------------------------------------------------

void LiveViewController::navBtnClick(int tag)
{
    if (CustomNaviBarView *bar = m_viewNaviBar())
        bar->navBtnClick(tag);
}

bool LiveViewController::checkUserHasLogin()
{
    // Gives false when there is no navigation bar.
    CustomNaviBarView *bar = m_viewNaviBar();
    return bar && bar->checkUserHasLogin();
}
