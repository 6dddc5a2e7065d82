/*
 * Runs the phone's video playing screen in three modes: on demand, live and news. Loading stacks a
 * black strip, the player, a module area and a four-button bottom bar, then builds a tab pager of
 * module pages (or, for news, an info view). Each page the pager creates is kept in `movieDict` by
 * module key, and each tab change asks that page to load with `currentVideoId()`. Play addresses
 * are fetched per episode, and only the newest reply is played, at a default clarity or handed to
 * the dongle. Shared `AppManager` flags carry pause, dongle and full-screen change state between
 * this screen, its player and other screens.
 */
#include "VideoPlayViewController.h"
#include "AppTheme.h"

#include "AppManager.h"
#include "AppSettings.h"
#include "BehaviorRecord.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "LiveDetailViewController.h"
#include "LoginViewController.h"
#include "MediaPlayDefault.h"
#include "PlayModels.h"
#include "PlaySignature.h"
#include "RemoteServerManager.h"
#include "ReplyRelay.h"
#include "RequestQuery.h"
#include "Scheduler.h"
#include "ServiceConstants.h"
#include "ToolUtil.h"
#include "VodDetailViewController.h"

#include <functional>

// Builds an on-demand screen for a list item, copying its title and its three id fields. The
// caller owns the result and must still push it.
std::unique_ptr<VideoPlayViewController> VideoPlayViewController::forListItem(const MovieListModel &item,
                                                                              VideoPlayDelegate *delegate)
{
    auto video = std::make_unique<VideoPlayViewController>(kVodType);
    video->setVideoPlayDelegate(delegate);
    video->setPlayVideoName(item.title);
    video->setPlayIds(item.ids);
    video->setPlayVideoIds(item.videoId);
    video->setPlayClassIds(item.classId);
    return video;
}

VideoPlayViewController::VideoPlayViewController(const QString &movieType, QObject *parent)
    : ViewController(parent)
    , m_movieType(movieType)
{}

// Keeps the category and item type for the news branch; the one-argument constructor leaves both
// empty.
VideoPlayViewController::VideoPlayViewController(const QString &movieType, const QString &cateType,
                                                 const QString &itemType, QObject *parent)
    : ViewController(parent)
    , m_movieType(movieType)
    , m_infoType(cateType)
    , m_infoSubType(itemType)
{}

VideoPlayViewController::~VideoPlayViewController() = default;

// The single id every request here uses. For example, an item whose `m_playIds` text is empty but
// whose `m_playVideoIds` text is "42" yields "42".
QString VideoPlayViewController::currentVideoId() const
{
    const QString ids = RecordJson::keyText(m_playIds);
    if (!ids.isEmpty())
        return ids;
    return RecordJson::keyText(m_playVideoIds);
}

// Building ---------------------------------------------------------------------------------------

void VideoPlayViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    // Pages recorded by an earlier load are dropped before the pager recreates them.
    movieDict.clear();
    // Layout runs top to bottom: strip, player, module area, bottom bar. For example, a height of
    // 800 with a strip of 20, a player of 240 and a bar of 50 puts the module area at y = 260 with
    // a height of 490.
    const qreal w = DeviceProfile::current().width;
    const qreal h = DeviceProfile::current().height;

    auto *strip = new View(QRectF(0, 0, w, kStripHeight), view());
    ui::setBackgroundColor(strip, Qt::black);
    ui::setTag(strip, kStripTag);

    ui::addSubview(view(), createMoviePlayer());

    // The module pager or the news list fills this area once they are built.
    auto *modules = new View(
        QRectF(0, kStripHeight + kPlayerHeight, w, h - kStripHeight - kPlayerHeight - kBottomBarHeight), view());
    ui::setTag(modules, kModuleAreaTag);

    ui::addSubview(view(), createBottomBar());

    // A live screen given addresses starts playing now. Without addresses it asks for the
    // channel's EPG, whose reply `didReceiveResponse` routes to `didReceiveLiveEpgReply`.
    if (isLive()) {
        if (!m_liveUrlArr.isEmpty())
            startLivePlayback();
        else
            requestLiveEpg();
    }
    // News screens get no pager, so no tab callbacks come and `movieDict` stays empty.
    if (!isNews())
        createVideoScrollView();
    else
        createInfoView();
}

QWidget *VideoPlayViewController::createMoviePlayer()
{
    // Assigning here destroys any player still held, so `replaceMoviePlayer` moves the old one out
    // first to delay its release.
    m_moviePlayer = std::make_unique<NimboMovieViewController>();
    m_moviePlayer->movieCateType = m_movieType;
    m_moviePlayer->movieVideoName = RecordJson::keyText(m_playVideoName);
    if (isLive())
        m_moviePlayer->movieLiveTvName = RecordJson::keyText(m_playLiveTvName);
    m_moviePlayer->setNimboMovieDelegate(this);
    QWidget *playerView = m_moviePlayer->view();
    ui::setFrame(playerView, QRectF(0, kStripHeight, DeviceProfile::current().width, kPlayerHeight));
    ui::setBackgroundColor(playerView, Qt::white);
    MoviePlayer *player = m_moviePlayer->moviePlayer();
    // Native controls are turned off so only the wrapper's own controls show. The portrait flag is
    // set before `resetControlFrame` so the controls lay out for the portrait frame.
    player->setControlStyle(MoviePlayer::ControlStyle::None);
    player->setFullscreen(true);
    m_moviePlayer->isPortrait = true;
    m_moviePlayer->resetControlFrame();
    return playerView;
}

ImageView *VideoPlayViewController::createBottomBar()
{
    const qreal w = DeviceProfile::current().width;
    auto *bar = new ImageView(Images::named(QStringLiteral("Media_play_bottom")));
    ui::setFrame(bar, QRectF(0, DeviceProfile::current().height - kBottomBarHeight, w, kBottomBarHeight));
    ui::setUserInteractionEnabled(bar, true);
    ui::setTag(bar, kBottomBarTag);
    const QStringList normal =
        isNews() ? MediaPlayDefault::videoPlayBottomNewsNormalType() : MediaPlayDefault::videoPlayBottomNormalType();
    const QStringList pressed =
        isNews() ? MediaPlayDefault::videoPlayBottomNewsPressType() : MediaPlayDefault::videoPlayBottomPressType();
    // The four buttons split the width evenly; a width of 360 gives 90-point buttons, the third at
    // x = 180. Tags run from `kBackTag` upward, and `videoBtnClick` switches on them, so the image
    // lists' order must match the tag constants. A list shorter than four gives an empty image
    // name.
    for (int i = 0; i < 4; ++i) {
        auto *button = new Button(bar);
        ui::setFrame(button, QRectF(i * w / 4, 0, w / 4, kBottomBarHeight));
        ui::setTag(button, kBackTag + i);
        button->setImage(Images::named(normal.value(i)), Button::Normal);
        button->setImage(Images::named(pressed.value(i)), Button::Highlighted);
        connect(button, &Button::clicked, this, [this, button] { videoBtnClick(button); });
    }
    return bar;
}

// Live mode plays the first address at once; the player keeps the others for its switch.
void VideoPlayViewController::startLivePlayback()
{
    MoviePlayer *player = backEnd();
    player->setContentUrl(m_liveUrlArr.constFirst());
    player->prepareToPlay();
    player->play();
    m_moviePlayer->movieLiveSourceArr = m_liveUrlArr;
}

void VideoPlayViewController::requestLiveEpg()
{
    // The EPG reply comes back through `didReceiveResponse` under `kLiveEpgIdentity`.
    requestLivePlaySourceWithChannelId(RecordJson::keyText(m_playChannleIds), kLiveEpgIdentity);
}

// Appearing and leaving ------------------------------------------------------------------------

void VideoPlayViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The shared portrait flag is false while this screen is up and set back in
    // `viewWillDisappear`. The swipe-back gesture is off, so leaving goes through the Back button.
    AppManager::instance().isScreenPortrait = false;
    if (NavigationController *nav = navigationController())
        nav->setInteractivePopGestureEnabled(false);
    showStatusBar(true);
}

void VideoPlayViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    AppManager::instance().isScreenPortrait = true;
    // A comment's login sheet, or a sheet this screen presented itself (the bottom bar's
    // login), covers it only for a while: player and modules stay for its return.
    if (AppManager::instance().isUserComment || presentedViewController())
        return;
    // Reached when the screen is popped, including after the Back button or the dongle hand-over.
    releaseObjects();
}

void VideoPlayViewController::releaseObjects()
{
    // The player may be the caller (its hand-over pops this screen): both go on the next turn.
    stopAirPlayDevice();
    std::vector<std::unique_ptr<ViewController>> released;
    if (m_moviePlayer) {
        m_moviePlayer->removeAllNotifications();
        released.push_back(std::move(m_moviePlayer));
    }
    if (m_videoScrollView)
        released.push_back(m_videoScrollView->removeFromParentViewController());
    m_videoScrollView = nullptr;
    if (!released.empty())
        ViewController::releaseLater(this, std::move(released));
}

void VideoPlayViewController::showStatusBar(bool show)
{
    Application &app = Application::shared();
    // The style is always light content; only the visibility changes.
    app.setStatusBarStyle(StatusBar::Style::LightContent);
    app.setStatusBarHidden(!show);
}

// The bottom bar ---------------------------------------------------------------------------------

void VideoPlayViewController::videoBtnClick(Button *sender)
{
    // The id is read once, before Back can clear anything.
    const QString videoId = currentVideoId();
    switch (ui::tag(sender)) {
    case kBackTag: {
        AppManager &app = AppManager::instance();
        // The star names feed the star page's query, so they are cleared for the next screen.
        app.starNameArray.clear();
        stopAirPlayDevice();
        app.isBeamoPlay = false;
        MoviePlayer *player = backEnd();
        // An on-demand position is saved with its URL. The time is cast to `qint32`, so any
        // fraction is dropped.
        if (isVod() && player && !player->contentUrl().isEmpty())
            ToolUtil::writeUrl(player->contentUrl(), qint32(player->currentPlaybackTime()));
        // Popping leads to `viewWillDisappear`, which releases the player and the pager.
        if (NavigationController *nav = navigationController())
            nav->popViewController(true);
        break;
    }
    case kRecommendTag:
        // Skipped on news. Without a login, `checkUserHasLogin` shows the login sheet and no
        // request goes out. The reply reaches `didReceiveResponse` under `kRecommendIdentity`.
        if (!isNews() && checkUserHasLogin())
            requestUserBehaviorWithType(BehaviorRecord::kRecommend, videoId, RecordJson::keyText(m_playClassIds),
                                        QStringLiteral("1"), BehaviorRecord::kRecommendIdentity);
        break;
    case kCollectTag:
        // Same rule as recommend, answered under `kCollectIdentity`.
        if (!isNews() && checkUserHasLogin())
            requestUserBehaviorWithType(BehaviorRecord::kCollect, videoId, RecordJson::keyText(m_playClassIds),
                                        QStringLiteral("1"), BehaviorRecord::kCollectIdentity);
        break;
    case kShareTag:
        initAllSharePlat();
        break;
    default:
        break;
    }
}

bool VideoPlayViewController::checkUserHasLogin()
{
    // Returns false after presenting the login sheet, so callers just stop.
    if (AppManager::instance().isUserLogin)
        return true;
    presentLogin();
    return false;
}

void VideoPlayViewController::guideUserToLogin()
{
    presentLogin();
}

void VideoPlayViewController::presentLogin()
{
    auto login = std::make_unique<LoginViewController>();
    login->modalTransitionStyle = ModalTransitionStyle::CoverVertical;
    login->modalPresentationStyle = ModalPresentationStyle::FormSheet;
    login->modalPresentationCapturesStatusBarAppearance = true;
    // While the sheet is shown, `presentedViewController()` is set, so `viewWillDisappear` keeps
    // the player and pager.
    presentViewController(std::move(login), true);
}

// Pause and resume -------------------------------------------------------------------------------

void VideoPlayViewController::checkIsMoviePlay()
{
    MoviePlayer *player = backEnd();
    const bool playing = player && player->playbackState() == MoviePlayer::PlaybackState::Playing;
    if (playing)
        m_moviePlayer->playOrPause(nullptr);
    AppManager::instance().isMoviePlay = playing;
}

void VideoPlayViewController::writeMoviePlayMessage()
{
    MoviePlayer *player = backEnd();
    if (!player)
        return;
    // Kept even for live, so `reductionMovieState` can reload a player that stopped meanwhile.
    currentMovieUrl = player->contentUrl();
    // A live stream has no position to come back to.
    if (!isLive() && !currentMovieUrl.isEmpty())
        ToolUtil::writeUrl(currentMovieUrl, qint32(player->currentPlaybackTime()));
}

void VideoPlayViewController::reductionMovieState()
{
    // A share sheet's return uses up the flag once and resumes nothing.
    if (isShareBtnClick) {
        isShareBtnClick = false;
        return;
    }
    AppManager &app = AppManager::instance();
    // The flag is cleared before resuming, so a second return does nothing.
    if (!app.isMoviePlay)
        return;
    app.isMoviePlay = false;
    MoviePlayer *player = backEnd();
    if (!player)
        return;
    // A stopped player lost its stream: the saved URL is loaded again before the same
    // `playOrPause` call that paused it.
    if (player->playbackState() == MoviePlayer::PlaybackState::Stopped) {
        player->setContentUrl(currentMovieUrl);
        player->prepareToPlay();
        player->play();
    }
    m_moviePlayer->playOrPause(nullptr);
}

// The dongle took over: the screen closes and its opener opens the remote control.
void VideoPlayViewController::showAirPlayControlViewWithData(const QVariantMap &videoDict)
{
    // The player that sent it goes with the pop, and the dictionary may be its own.
    const QVariantMap handedOver = videoDict;
    Application &app = Application::shared();
    // Turning to landscape first makes the portrait request a change the window acts on.
    app.setDeviceOrientation(Orientation::LandscapeRight);
    app.setDeviceOrientation(Orientation::Portrait);
    // The opener is read before the pop, because the pop releases this screen's objects and the
    // call must still go out afterwards.
    VideoPlayDelegate *opener = m_videoPlayDelegate.get();
    if (NavigationController *nav = navigationController())
        nav->popViewController(false);
    if (opener)
        opener->showBeamoControlViewWithData(handedOver);
}

// Behaviour records ------------------------------------------------------------------------------

void VideoPlayViewController::requestUserBehaviorWithType(const QString &behaviorType, const QString &videoId,
                                                          const QString &classId, const QString &subTitle,
                                                          const QString &identity)
{
    // The reply returns to `didReceiveResponse` under the given identity.
    BehaviorRecord::send(this, behaviorType, BehaviorRecord{videoId, classId, subTitle}, identity);
}

// Called after each start in `movieToPlayWithData`, so every episode or address change records
// history.
void VideoPlayViewController::addPlayMovieToHistory()
{
    // The token decides, not the signed-in flag: a remembered user records without a login.
    if (isNews() || AppManager::instance().accessToken.isEmpty())
        return;
    requestUserBehaviorWithType(BehaviorRecord::kHistory, currentVideoId(), RecordJson::keyText(m_playClassIds),
                                QStringLiteral("1"), BehaviorRecord::kHistoryIdentity);
}

void VideoPlayViewController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    // EPG and news-list replies go to their own handlers. Of the rest, only the three behaviour
    // identities are handled and any other identity is ignored.
    if (identity == kLiveEpgIdentity) {
        didReceiveLiveEpgReply(reply);
        return;
    }
    if (identity == kInfoListIdentity) {
        didReceiveNewsList(reply);
        return;
    }
    const bool history = identity == BehaviorRecord::kHistoryIdentity;
    const bool collect = identity == BehaviorRecord::kCollectIdentity;
    const bool recommend = identity == BehaviorRecord::kRecommendIdentity;
    if (!history && !collect && !recommend)
        return;
    const QJsonValue status = CommonMethod::validateResult(reply, QStringLiteral("responseStatus"));
    // Without a status there is nothing to tell the user.
    if (!status.isObject())
        return;
    const QString msg = RecordJson::keyText(ResponseModel(status).msg);
    // On success, history only sets the shared `isHistoryChange` flag and shows nothing, while
    // collect and recommend show their fixed text. Any other message from the server is shown as
    // it is.
    if (msg == BehaviorRecord::kSuccessMsg) {
        if (history)
            AppManager::instance().isHistoryChange = true;
        else
            CustomControls::showProgressMessageInView(view(), collect ? QStringLiteral("收藏成功")
                                                                      : QStringLiteral("推荐成功"));
        return;
    }
    CustomControls::showProgressMessageInView(view(), msg);
}

// Play-address resolution -----------------------------------------------------------------------

void VideoPlayViewController::requestPlaySourceWithType(const QString &type, const QString &linkUrl,
                                                        const QString &sourceKey, const QString &videoId,
                                                        const QString &identity)
{
    // Builds the play-address request with four parameters and the signature added by
    // `PlaySignature`.
    RequestQuery query(AppSettings::address(AppSettings::servers().play, ServiceConstants::playApiPath));
    query.keyPair()
        .add(QStringLiteral("videoType"), type)
        .add(QStringLiteral("linkUrl"), linkUrl)
        .add(QStringLiteral("playId"), videoId)
        .add(QStringLiteral("source"), sourceKey);
    PlaySignature::at().addTo(query);
    // Each request gets its own relay, and only the newest one is played. For example, if episode
    // 3 then episode 4 are picked, relay A then relay B go out; `m_latestPlayRequest` is B, so A's
    // late reply is ignored.
    auto *relay = new ReplyRelay(this, [this](const QJsonValue &reply, QObject *from) {
        if (from == m_latestPlayRequest)
            didReceivePlayReply(reply);
    });
    m_latestPlayRequest = relay;
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    // The manager singleton takes the relay as its delegate right before sending, so the latest
    // request's relay is the one set.
    manager.setRemoteDelegate(relay);
    manager.asyncGetRequestWithString(query.url(), identity);
}

void VideoPlayViewController::moviePlayWithSourceType(const QList<MoviePlayDetailModel> &sources,
                                                      const QList<MoviePlayDetailModel> &series)
{
    if (!m_moviePlayer)
        return;
    // Gives the player the lists and ids it needs for its own source and episode pickers in full
    // screen.
    m_moviePlayer->movieVideoIds = currentVideoId();
    m_moviePlayer->movieClassIds = MediaPlayDefault::getMovieClassType().value(RecordJson::keyText(m_playClassIds));
    m_moviePlayer->movieSourceArr = sources;
    m_moviePlayer->movieSeriesArr = series;
}

void VideoPlayViewController::moviePlaySourceData(const MoviePlayDetailModel &episode)
{
    const QString videoId = currentVideoId();
    // Without an id no request goes out.
    if (videoId.isEmpty())
        return;
    // The pager was just rebuilt after a change in full screen: the player already plays it.
    if (isPlayVodOrEpgChange) {
        isPlayVodOrEpgChange = false;
        return;
    }
    // The category word comes from the class id; the episode's link and source key pick the
    // address.
    requestPlaySourceWithType(MediaPlayDefault::getMovieClassType().value(RecordJson::keyText(m_playClassIds)),
                              RecordJson::keyText(episode.link), RecordJson::keyText(episode.key_en), videoId,
                              kPlayVideoIdentity);
}

void VideoPlayViewController::movieChangeSeriesWithSectionIndex(int sectionIndex, int seriesIndex)
{
    // Clearing the skip flag lets the next episode pick request an address. The player is stopped
    // and emptied so the old episode does not keep playing meanwhile.
    isPlayVodOrEpgChange = false;
    if (MoviePlayer *player = backEnd()) {
        player->stop();
        player->setContentUrl(QString());
    }
    if (m_moviePlayer) {
        m_moviePlayer->movieSectionIndex = sectionIndex;
        m_moviePlayer->movieSeriesIndex = seriesIndex;
    }
}

void VideoPlayViewController::movieChangeSourceWithIndex(int index)
{
    isPlayVodOrEpgChange = false;
    if (m_moviePlayer)
        m_moviePlayer->movieSourceIndex = index;
}

void VideoPlayViewController::moviePlaySeriesChangeWithData(const MoviePlayDetailModel &episode, int sectionIndex,
                                                            int seriesIndex)
{
    isPlayVodOrEpgChange = false;
    // The flag is cleared first so `moviePlaySourceData` does not skip this pick. The series page,
    // if one was built, then moves its highlight to match.
    moviePlaySourceData(episode);
    if (auto *series = qobject_cast<SeriesViewController *>(movieDict.value(kSeriesKey)))
        series->updateSeriesInfoWithSection(sectionIndex, seriesIndex);
}

void VideoPlayViewController::moviePlaySourceSelectWithIndex(int index)
{
    isPlayVodOrEpgChange = false;
    // The cast yields null when no series page is recorded, and then nothing is updated.
    if (auto *series = qobject_cast<SeriesViewController *>(movieDict.value(kSeriesKey)))
        series->updateSourceInfoWithIndex(index);
}

void VideoPlayViewController::didReceivePlayReply(const QJsonValue &reply)
{
    const MoviePlayUrlModel model = MoviePlayUrlModel::fromPlayReply(reply);
    // An empty address list also cancels a pending dongle hand-over, and the notice goes to the
    // key window.
    if (model.playUrlArr.isEmpty()) {
        AppManager::instance().isBeamoPlay = false;
        if (Window *key = Application::shared().keyWindow())
            CustomControls::showProgressMessageInView(key, QStringLiteral("没有可用的播放源"));
        return;
    }
    if (m_moviePlayer)
        m_moviePlayer->movieUrlArr = model.playUrlArr;
    setDefaultVideoClearWithData(model.playUrlArr);
}

int VideoPlayViewController::defaultClearIndex(const QList<MoviePlayUrlListModel> &entries)
{
    // Picks the first entry labelled with either of the two quality words, otherwise the last
    // entry. With three entries where only the second matches, the result is 1; with no match it
    // is 2; an empty list gives -1.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString high = RecordJson::keyText(entries.at(i).high);
        if (high == QStringLiteral("标清") || high == QStringLiteral("高清"))
            return int(i);
    }
    return int(entries.size()) - 1;
}

void VideoPlayViewController::setDefaultVideoClearWithData(const QList<MoviePlayUrlListModel> &entries)
{
    const int index = defaultClearIndex(entries);
    // -1 means an empty list, and nothing is played.
    if (index < 0)
        return;
    if (m_moviePlayer)
        m_moviePlayer->movieClearIndex = index;
    const MoviePlayUrlListModel &chosen = entries.at(index);
    AppManager &app = AppManager::instance();
    // A pending dongle request is used up once: the chosen address goes to `airPlayDidSelect`
    // instead of the local player.
    if (!app.isBeamoPlay) {
        movieToPlayWithData(chosen);
        return;
    }
    app.isBeamoPlay = false;
    currentMovieUrl = RecordJson::keyText(chosen.iphone);
    airPlayDidSelect();
}

void VideoPlayViewController::movieToPlayWithData(const MoviePlayUrlListModel &entry)
{
    MoviePlayer *player = backEnd();
    if (!player)
        return;
    // The player is stopped and emptied before the new address is set and playback starts.
    player->stop();
    player->setContentUrl(QString());
    player->setContentUrl(RecordJson::keyText(entry.iphone));
    player->prepareToPlay();
    player->play();
    addPlayMovieToHistory();
}

// The module pager -------------------------------------------------------------------------------

void VideoPlayViewController::createVideoScrollView()
{
    // The raw pointer is stored before `view()` is loaded, because loading builds the tabs and
    // opens the second one through `didChangeTabToIndex`, which only answers this pager.
    auto pager = std::make_unique<TabPagerController>();
    pager->filterWidth = 0;
    pager->setDataSource(this);
    pager->setDelegate(this);
    m_videoScrollView = pager.get();
    const qreal w = DeviceProfile::current().width;
    const qreal h = DeviceProfile::current().height;
    // Loading the pager's view builds the tabs and opens the second one.
    QWidget *pagerView = m_videoScrollView->view();
    ui::addSubview(view(), pagerView);
    // The pager covers the same rectangle as the module area made in `viewDidLoad`.
    ui::setFrame(pagerView,
                 QRectF(0, kPlayerHeight + kStripHeight, w, h - kStripHeight - kPlayerHeight - kBottomBarHeight));
    // Ownership passes to the child list; `m_videoScrollView` only points at it.
    addChildViewController(std::move(pager));
}

void VideoPlayViewController::removeVideoScrollView()
{
    if (!m_videoScrollView)
        return;
    // The caller may be one of its pages: it goes on the next turn.
    std::vector<std::unique_ptr<ViewController>> released;
    released.push_back(m_videoScrollView->removeFromParentViewController());
    // Clearing the pointer first makes any late tab report from the old pager fail the check in
    // `didChangeTabToIndex`.
    m_videoScrollView = nullptr;
    ViewController::releaseLater(this, std::move(released));
}

QStringList VideoPlayViewController::tabTitles() const
{
    // Any screen that is not on demand, live included, uses the live tab titles.
    return isVod() ? MediaPlayDefault::videoPlayItemType() : MediaPlayDefault::liveVideoPlayItemType();
}

QString VideoPlayViewController::categoryWord() const
{
    return MediaPlayDefault::getMovieClassType().value(RecordJson::keyText(m_playClassIds));
}

int VideoPlayViewController::moduleKeyForTab(int index) const
{
    // Maps a tab to a page key. For example, on demand tab 1 is the series page and live tab 2 is
    // the on-demand detail page; tab 3 and later are the star page, and an index outside the
    // titles gives -1.
    if (index < 0 || index >= tabTitles().size())
        return -1;
    switch (index) {
    case 0:
        return kDetailsKey;
    case 1:
        return isVod() ? kSeriesKey : kLiveEpgKey;
    case 2:
        return isVod() ? kRelatedKey : kVodDetailKey;
    default:
        return kStarKey;
    }
}

qreal VideoPlayViewController::moduleHeight() const
{
    // The module area's height less the tab row, passed to every page.
    return DeviceProfile::current().height - kStripHeight - kPlayerHeight - kBottomBarHeight - kPagerTabHeight;
}

QString VideoPlayViewController::movieStarWithData(const QStringList &names)
{
    // Names are joined with commas, so an empty list gives an empty string.
    return QStringList(names).join(u',');
}

int VideoPlayViewController::numberOfTabsForTabPager(TabPagerController *)
{
    return int(tabTitles().size());
}

QWidget *VideoPlayViewController::viewForTabAtIndex(TabPagerController *, int index)
{
    // The zero frame is replaced by `sizeToFit` from the text; an index past the titles gives an
    // empty label.
    auto *label = new Label(QRectF(0, 0, 0, 0));
    ui::setBackgroundColor(label, Qt::transparent);
    label->setFont(ui::systemFont(16));
    label->setTextAlignment(Qt::AlignCenter);
    label->setTextColor(TabPagerController::tabGrey());
    label->setText(tabTitles().value(index));
    label->sizeToFit();
    return label;
}

std::unique_ptr<ViewController> VideoPlayViewController::contentViewControllerForTabAtIndex(TabPagerController *,
                                                                                            int index)
{
    // Each page gets this screen as its delegate and is recorded under its key, replacing an older
    // entry. The pager takes ownership, and key -1 returns null.
    const qreal h = moduleHeight();
    std::unique_ptr<VideoModulePage> page;
    const int key = moduleKeyForTab(index);
    switch (key) {
    case kDetailsKey: {
        auto details = std::make_unique<DetailsAndCommentsViewController>(h);
        details->setDetailAndCommentsDelegate(this);
        page = std::move(details);
        break;
    }
    case kSeriesKey: {
        auto series = std::make_unique<SeriesViewController>(h, RecordJson::keyText(m_playClassIds));
        series->setSeriesPlayDelegate(this);
        page = std::move(series);
        break;
    }
    case kRelatedKey: {
        auto related = std::make_unique<RelatedRecommendViewController>(h);
        related->setRelatedRecommendDelegate(this);
        page = std::move(related);
        break;
    }
    case kStarKey: {
        auto star = std::make_unique<StarInfoViewController>(h, m_movieType);
        star->setMovieStarInfoDelegate(this);
        page = std::move(star);
        break;
    }
    case kLiveEpgKey: {
        auto epg = std::make_unique<LiveDetailViewController>(h);
        epg->setLiveDetailViewDelegate(this);
        page = std::move(epg);
        break;
    }
    case kVodDetailKey: {
        auto vod = std::make_unique<VodDetailViewController>(h);
        vod->setVodDetailDelegate(this);
        page = std::move(vod);
        break;
    }
    default:
        return nullptr;
    }
    movieDict.insert(key, page.get());
    return page;
}

void VideoPlayViewController::didChangeTabToIndex(TabPagerController *pager, int index)
{
    // Only the pager on screen speaks for the tabs.
    if (pager != m_videoScrollView)
        return;
    // The recorded page is cast by key, so the key-to-type mapping here must match the one in
    // `contentViewControllerForTabAtIndex`.
    const int key = moduleKeyForTab(index);
    VideoModulePage *page = movieDict.value(key);
    if (!page)
        return;
    const QString videoId = currentVideoId();
    // On demand nothing loads without an id; live pages are asked regardless.
    if (isVod() && videoId.isEmpty())
        return;
    const QString category = categoryWord();
    switch (key) {
    case kDetailsKey: {
        // The details tab sends two requests, one for details and one for user comments, with
        // separate identities.
        auto *details = static_cast<DetailsAndCommentsViewController *>(page);
        details->requestDetailsWithType(category, videoId, kDetailIdentity);
        details->requestUserCommentsWithType(category, videoId, kUserCommentIdentity);
        break;
    }
    case kSeriesKey:
        static_cast<SeriesViewController *>(page)->requestSourceWithType(category, videoId, kDetailIdentity);
        break;
    case kRelatedKey:
        static_cast<RelatedRecommendViewController *>(page)->requestRelatedRecommendWithType(category, videoId,
                                                                                             kRelatedIdentity);
        break;
    case kStarKey: {
        auto *star = static_cast<StarInfoViewController *>(page);
        star->setVideoType(category);
        // The star query uses the shared star names, which the Back button clears.
        star->requestStarInfoWithName(movieStarWithData(AppManager::instance().starNameArray), kStarInfoIdentity);
        break;
    }
    case kLiveEpgKey:
        // The live guide asks for today's date on the current channel.
        static_cast<LiveDetailViewController *>(page)->requestLiveEpgWithChinnelId(
            RecordJson::keyText(m_playChannleIds), CommonMethod::getTodaySystemData(), kLiveEpgChannelIdentity);
        break;
    case kVodDetailKey:
        static_cast<VodDetailViewController *>(page)->requestVodDetailsWithType(category, videoId, kDetailIdentity);
        break;
    default:
        break;
    }
}

std::optional<qreal> VideoPlayViewController::valueForOption(TabPagerController *, int option, qreal)
{
    switch (option) {
    case TabPagerController::TabHeight:
        // The tab width is a quarter of the screen, so four tabs fill it. The location,
        // start-from-second-tab and centre options are switched on with 1, and other options get
        // no value.
        return kPagerTabHeight;
    case TabPagerController::TabWidth:
        return DeviceProfile::current().width / 4;
    case TabPagerController::TabLocation:
    case TabPagerController::StartFromSecondTab:
    case TabPagerController::CenterCurrentTab:
        return 1;
    default:
        return std::nullopt;
    }
}

std::optional<QColor> VideoPlayViewController::colorForComponent(TabPagerController *, int component, const QColor &)
{
    return AppTheme::pagerColor(component);
}

// The modules' reports ---------------------------------------------------------------------------

void VideoPlayViewController::movieDetailMessage(const MovieListModel &detail)
{
    // Kept both here and on the player, so sharing works from either.
    shareVideoModel = detail;
    if (m_moviePlayer)
        m_moviePlayer->movieShareModel = detail;
}

void VideoPlayViewController::relatedMovieSelectWithData(const MovieListModel &video)
{
    // A related pick always turns the screen on demand; the player is stopped before the pager is
    // rebuilt for the new video.
    m_movieType = MovieType::kVod;
    if (MoviePlayer *player = backEnd())
        player->stop();
    switchToVodVideo(video);
}

void VideoPlayViewController::relatedStarMovieSelectWithData(const MovieListModel &video, const QString &moduleType)
{
    m_movieType = MovieType::kVod;
    if (MoviePlayer *player = backEnd())
        player->stop();
    // A live player has no on-demand controls: the now on-demand screen gets a new one.
    if (moduleType == MovieType::kLive)
        replaceMoviePlayer();
    switchToVodVideo(video);
}

void VideoPlayViewController::replaceMoviePlayer()
{
    std::vector<std::unique_ptr<ViewController>> released;
    // The old player is moved out and released later, since it may be on the call stack.
    // `createMoviePlayer` then builds one for the now on-demand type, without a live name.
    if (m_moviePlayer) {
        m_moviePlayer->removeAllNotifications();
        released.push_back(std::move(m_moviePlayer));
        ViewController::releaseLater(this, std::move(released));
    }
    ui::addSubview(view(), createMoviePlayer());
    showStatusBar(true);
}

void VideoPlayViewController::switchToVodVideo(const MovieListModel &video)
{
    // The pager is removed before the ids change and rebuilt after, so the new pages load with the
    // new ids.
    removeVideoScrollView();
    m_playIds = video.ids;
    m_playVideoIds = video.videoId;
    m_playClassIds = video.classId;
    createVideoScrollView();
    if (m_moviePlayer)
        m_moviePlayer->updateMovieNameWithTitle(RecordJson::keyText(video.title));
}

void VideoPlayViewController::moviePlayVideoChangeWithData(const MovieListModel &video)
{
    // A change made in full screen only stores the ids and title. The pager is rebuilt on the
    // return to portrait, through the shared flag.
    AppManager::instance().isPlayVideoChange = true;
    m_playIds = video.ids;
    m_playVideoIds = video.videoId;
    m_playClassIds = video.classId;
    if (m_moviePlayer)
        m_moviePlayer->updateMovieNameWithTitle(RecordJson::keyText(video.title));
}

void VideoPlayViewController::reCreateVodVideoScrollView()
{
    AppManager &app = AppManager::instance();
    // Runs once per change. The skip flag stops the rebuilt series page's first report from
    // requesting the address the player already plays.
    if (!app.isPlayVideoChange)
        return;
    app.isPlayVideoChange = false;
    isPlayVodOrEpgChange = true;
    m_movieType = MovieType::kVod;
    removeVideoScrollView();
    createVideoScrollView();
}

void VideoPlayViewController::reCreateLiveVideoScrollView()
{
    AppManager &app = AppManager::instance();
    if (!app.isPlayVideoChange)
        return;
    app.isPlayVideoChange = false;
    // No play request follows a live rebuild, so nothing must be skipped: a set flag would
    // swallow the next channel pick.
    m_movieType = MovieType::kLive;
    removeVideoScrollView();
    createVideoScrollView();
}

// Turns ------------------------------------------------------------------------------------------

void VideoPlayViewController::setPagerShown(bool shown)
{
    // Hides or shows the pager without rebuilding it.
    if (m_videoScrollView)
        m_videoScrollView->view()->setVisible(shown);
}

void VideoPlayViewController::changeViewOrientationToLangscape()
{
    AppManager &app = AppManager::instance();
    // The hand-rotation flag is true only while these calls run and is cleared again at the end.
    // The timer clears both flags three seconds later.
    app.isHandRotationLangscape = true;
    // Through portrait first, so the window asks the rotation rule again.
    Application &shared = Application::shared();
    shared.setDeviceOrientation(Orientation::Portrait);
    shared.setDeviceOrientation(Orientation::LandscapeRight);
    shared.setStatusBarHidden(false);
    if (m_moviePlayer)
        m_moviePlayer->isPortrait = false;
    // The player is told it is landscape before the pager is hidden.
    Scheduler::after(3.0, this, [this] { rotationStateChange(); });
    setPagerShown(false);
    app.isHandRotationLangscape = false;
}

void VideoPlayViewController::changeViewOrientationToPortrait()
{
    AppManager &app = AppManager::instance();
    // The turn goes through landscape first so portrait registers as a change. The pager is shown
    // and the player's controls laid out again for portrait.
    app.isHandRotationPortrait = true;
    Application &shared = Application::shared();
    shared.setDeviceOrientation(Orientation::LandscapeRight);
    shared.setDeviceOrientation(Orientation::Portrait);
    setPagerShown(true);
    if (m_moviePlayer) {
        m_moviePlayer->isPortrait = true;
        m_moviePlayer->resetControlFrame();
    }
    app.isHandRotationPortrait = false;
}

void VideoPlayViewController::rotationStateChange()
{
    AppManager &app = AppManager::instance();
    // Clears both hand-rotation flags.
    app.isHandRotationLangscape = false;
    app.isHandRotationPortrait = false;
}

void VideoPlayViewController::didRotateFromInterfaceOrientation(Orientation from)
{
    ViewController::didRotateFromInterfaceOrientation(from);
    // The status bar learns the turn only after this call: the window knows it already.
    Window *window = Application::shared().keyWindow();
    const Orientation now = window ? window->orientation() : Application::shared().statusBarOrientation();
    // Upside-down is ignored, as is any turn before the view is loaded.
    if (now == Orientation::PortraitUpsideDown || !isViewLoaded())
        return;
    const bool landscape = isLandscape(now);
    if (m_moviePlayer) {
        m_moviePlayer->isPortrait = !landscape;
        m_moviePlayer->resetControlFrame();
        // In landscape the player is raised above the bottom bar and the module area, and the
        // pager is hidden.
        if (landscape)
            m_moviePlayer->view()->raise();
    }
    setPagerShown(!landscape);
    if (landscape) {
        ui::setBackgroundColor(view(), Qt::white);
        return;
    }
    // Back in portrait: a change made in full screen gets its pager now, once.
    if (isVod())
        reCreateVodVideoScrollView();
    else if (isLive())
        reCreateLiveVideoScrollView();
}
