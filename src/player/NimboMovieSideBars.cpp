// The player's right bar and its side panels (episodes, comments, related videos, programmes
// on air), what it does with a pick made there, and its own requests: the play sources of a
// related video and the favourite and recommend records of the top bar.
#include "Animation.h"
#include "AppManager.h"
#include "BehaviorRecord.h"
#include "CommonMethod.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "MediaPlayDefault.h"
#include "NimboMovieViewController.h"
#include "PlayModels.h"
#include "PlaySignature.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"

namespace {

// Under the status bar's strip.
constexpr qreal kTopInset = 20;
// The right bar's width; a shown panel sits flush against its left edge. On a screen whose long
// side is 667 points, the shown bar lies at x 299 and the holder at 347, and 299 + 48 = 347.
constexpr qreal kBarWidth = 48;
constexpr qreal kHolderWidth = 320;
constexpr qreal kHolderHeight = 300;
// The on-demand bar's three tabs, and the live bar's one, and where each slides.
constexpr qreal kVodBarY = 56, kVodBarHeight = 188;
constexpr qreal kLiveBarBuiltY = 126, kLiveBarY = 127.5, kLiveBarHeight = 45;

// The landscape width, whichever way the device reports its point size. A 375 × 667 screen gives
// 667.
qreal longSide()
{
    const QSize s = DeviceProfile::current().pointSize();
    return qMax(s.width(), s.height());
}

// Both modes' right bars come from here. The tag lets the tab handlers and the slide find the bar
// again without keeping a pointer to it.
ImageView *makeRightBar(const QRectF &frame)
{
    auto *bar = new ImageView;
    bar->setImage(Images::named(QStringLiteral("Media_RightBar_Bg")));
    ui::setFrame(bar, frame);
    ui::setBackgroundColor(bar, Qt::transparent);
    ui::setUserInteractionEnabled(bar, true);
    ui::setTag(bar, NimboMovieViewController::kRightBarTag);
    return bar;
}

// The holder starts at x = longSide(), just past the right edge and out of sight, until
// showRightBarView slides it in by its own width.
ImageView *makeHolder()
{
    auto *holder = new ImageView;
    ui::setFrame(holder, QRectF(longSide(), kTopInset, kHolderWidth, kHolderHeight));
    ui::setBackgroundColor(holder, NimboMovieViewController::rightBarViewColor());
    ui::setUserInteractionEnabled(holder, true);
    return holder;
}

// Linear blend of each rectangle component. For t = 0.5, a bar moving from x 619 to 299 stands at
// 619 + (299 − 619) × 0.5 = 459.
QRectF lerp(const QRectF &from, const QRectF &to, double t)
{
    const auto mix = [t](qreal a, qreal b) { return a + (b - a) * t; };
    return {mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
            mix(from.height(), to.height())};
}

} // namespace

// The bars ----------------------------------------------------------------------------------------

void NimboMovieViewController::createVodRightBarView()
{
    // With the 20-point inset, the on-demand bar starts at y 76, hidden against the right edge (x
    // = 667 − 48 = 619 on a 667-point screen).
    ImageView *bar = makeRightBar(QRectF(longSide() - kBarWidth, kVodBarY + kTopInset, kBarWidth, kVodBarHeight));
    ui::addSubview(m_controlView, bar);
    const QStringList normal = MediaPlayDefault::playRightBarNormalType();
    const QStringList pressed = MediaPlayDefault::playRightBarPressType();
    // Three equal tabs share the bar's height: 188 / 3 ≈ 62.7 points each.
    const qreal h = kVodBarHeight / 3;
    for (int i = 0; i < 3; ++i) {
        auto *tab = new Button(QRectF(0, h * i, kBarWidth, h), bar);
        tab->setImage(Images::named(normal.at(i)), Button::Normal);
        tab->setImage(Images::named(pressed.at(i)), Button::Selected);
        // The tab tags are 550, 551 and 552. rightBarBtnClick subtracts kRightBarBtnTag to pick
        // the panel, and m_currentRightBarIndex stores the tag itself.
        ui::setTag(tab, kRightBarBtnTag + i);
        connect(tab, &Button::clicked, this, [this, tab] { rightBarBtnClick(tab); });
    }
    // The holder is added after the bar, so it sits above the bar in the control layer.
    m_rightBarView = makeHolder();
    ui::addSubview(m_controlView, m_rightBarView);
}

void NimboMovieViewController::createLiveRightBarView()
{
    ImageView *bar =
        makeRightBar(QRectF(longSide() - kBarWidth, kLiveBarBuiltY + kTopInset, kBarWidth, kLiveBarHeight));
    ui::addSubview(m_controlView, bar);
    auto *hot = new Button(QRectF(0, 0, kBarWidth, kLiveBarHeight), bar);
    ui::setBackgroundColor(hot, Qt::transparent);
    hot->setImage(Images::named(QStringLiteral("Media_hotLive_normal")), Button::Normal);
    hot->setImage(Images::named(QStringLiteral("Media_hotLive_press")), Button::Selected);
    // Tag 553 is the only right-bar tab in live mode. hideVisibleRightBarView finds it by this
    // tag, and the three on-demand tabs never reach it.
    ui::setTag(hot, kLiveRightBarBtnTag);
    connect(hot, &Button::clicked, this, [this, hot] { liveRightBarClick(hot); });
    m_rightBarView = makeHolder();
    ui::addSubview(m_controlView, m_rightBarView);
}

// The slide ---------------------------------------------------------------------------------------

QRectF NimboMovieViewController::rightBarSlideFrame(bool show) const
{
    // The slide always takes the y and height of the current mode, so an on-demand bar keeps y 76
    // and height 188 in both directions.
    const qreal y = isLive() ? kLiveBarY : kVodBarY, h = isLive() ? kLiveBarHeight : kVodBarHeight;
    // Showing moves the bar left by exactly the holder's width, so the bar stays flush against the
    // holder's left side.
    const qreal x = longSide() - kBarWidth - (show ? kHolderWidth : 0);
    return {x, y + kTopInset, kBarWidth, h};
}

QRectF NimboMovieViewController::rightBarViewSlideFrame(bool show) const
{
    return {longSide() - (show ? kHolderWidth : 0), kTopInset, kHolderWidth, kHolderHeight};
}

void NimboMovieViewController::showRightBarView(bool show)
{
    // Weak pointers let the per-frame step skip a bar or holder that was destroyed while the
    // half-second slide was running.
    QPointer<QWidget> bar = ui::viewWithTag(m_controlView, kRightBarTag);
    QPointer<ImageView> holder = m_rightBarView;
    // The slide starts from the current frames rather than fixed ones, so a reversed slide
    // continues from wherever the interrupted one stopped.
    const QRectF barFrom = ui::frame(bar), barTo = rightBarSlideFrame(show);
    const QRectF holderFrom = ui::frame(holder), holderTo = rightBarViewSlideFrame(show);
    // A slide that is overtaken stops where it is: a closing one must not empty the holder
    // of the panel the next opening put there.
    ui::cancelAnimation(m_rightBarSlide);
    m_rightBarSlide = ui::animate(
        this, 0.5,
        [=](double t) {
            if (bar)
                ui::setFrame(bar, lerp(barFrom, barTo, t));
            if (holder)
                ui::setFrame(holder, lerp(holderFrom, holderTo, t));
        },
        [this, show] {
            // Only a completed slide-out empties the holder. A cancelled one never reaches this
            // step, because the slide is cancelled first.
            if (!show)
                removieRightSubViews();
        });
}

// The panels --------------------------------------------------------------------------------------

void NimboMovieViewController::removieRightSubViews()
{
    // Every panel is detached whether or not it is showing. The pointers are kept, so the getters
    // still return the last panel of each kind.
    ui::removeFromSuperview(m_commmentView);
    ui::removeFromSuperview(m_seriesView);
    ui::removeFromSuperview(m_recommendView);
    ui::removeFromSuperview(m_hotLiveView);
}

namespace {

QRectF panelFrame(const QWidget *holder)
{
    // A panel fills the whole holder from its origin. Without a holder, it takes the holder's
    // built size of 320 × 300.
    return holder ? QRectF(0, 0, holder->width(), holder->height()) : QRectF(0, 0, kHolderWidth, kHolderHeight);
}

} // namespace

void NimboMovieViewController::createSeriesViewWithData(const QList<MoviePlayDetailModel> &data)
{
    removieRightSubViews();
    // The episodes panel receives the current section, episode and category, presumably so it can
    // mark what is playing.
    m_seriesView =
        new MovieSeriesView(panelFrame(m_rightBarView), data, movieSectionIndex, movieSeriesIndex, movieClassIds);
    // Picks made in this panel come back through movieSeriesSelectWithData.
    m_seriesView->setSeriesDelegate(this);
    ui::addSubview(m_rightBarView, m_seriesView);
}

void NimboMovieViewController::createCommentViewWithData()
{
    removieRightSubViews();
    m_commmentView = new MovieCommentView(panelFrame(m_rightBarView), movieClassIds, movieVideoIds);
    ui::addSubview(m_rightBarView, m_commmentView);
}

void NimboMovieViewController::createRecommendViewWithData()
{
    removieRightSubViews();
    m_recommendView = new MovieRelateRecommendView(panelFrame(m_rightBarView), movieClassIds, movieVideoIds);
    // Picks made in this panel come back through movieRelatedVideoChangeWithData.
    m_recommendView->setMovieReleatedDelegate(this);
    ui::addSubview(m_rightBarView, m_recommendView);
}

void NimboMovieViewController::createCurrentHotEpgView()
{
    // Only an earlier hot-live panel is removed here. This is the only panel a live player builds.
    if (m_hotLiveView) {
        ui::removeFromSuperview(m_hotLiveView);
        m_hotLiveView = nullptr;
    }
    m_hotLiveView = new MovieHotLiveView(panelFrame(m_rightBarView));
    // A channel picked here comes back through movieHotLiveSelectWithChannelId.
    m_hotLiveView->setMovieHotLiveDelegate(this);
    ui::addSubview(m_rightBarView, m_hotLiveView);
}

// The tabs ----------------------------------------------------------------------------------------

void NimboMovieViewController::rightBarBtnClick(Button *sender)
{
    if (!sender)
        return;
    // Opening or switching a tab closes the settings panel and the volume panel first, so only one
    // overlay is ever open over the picture.
    ui::removeFromSuperview(ui::viewWithTag(m_controlView, kSettingPanelTag));
    ui::removeFromSuperview(ui::viewWithTag(m_controlView, kVolumePanelTag));
    const int tag = ui::tag(sender);
    QWidget *bar = ui::viewWithTag(m_controlView, kRightBarTag);
    // Only the pressed tab is marked selected; the other two are cleared.
    for (int i = 0; i < 3; ++i)
        if (auto *tab = ui::viewWithTag<Button>(bar, kRightBarBtnTag + i))
            tab->setSelected(tab == sender);
    // Pressing the open tab again closes the side panel and resets the index to 0, meaning no
    // panel is open.
    if (tag == m_currentRightBarIndex) {
        m_currentRightBarIndex = 0;
        showRightBarView(false);
        sender->setSelected(false);
        return;
    }
    m_currentRightBarIndex = tag;
    // The slide starts before the panel is built. The new panel therefore appears inside the
    // holder while it moves in.
    showRightBarView(true);
    switch (tag - kRightBarBtnTag) {
    case 0:
        // The episodes panel takes the current source's episodes from movieSeriesArr.
        createSeriesViewWithData(movieSeriesArr);
        break;
    case 1:
        createCommentViewWithData();
        break;
    case 2:
        createRecommendViewWithData();
        break;
    default:
        break;
    }
}

void NimboMovieViewController::liveRightBarClick(Button *sender)
{
    if (!sender)
        return;
    // In live mode the button's selected state is the only record that the panel is open.
    if (sender->isSelected()) {
        sender->setSelected(false);
        showRightBarView(false);
        return;
    }
    sender->setSelected(true);
    showRightBarView(true);
    createCurrentHotEpgView();
}

void NimboMovieViewController::hideVisibleRightBarView()
{
    // Live mode keeps its open state in the hot button and on-demand mode keeps it in
    // m_currentRightBarIndex, so each mode clears its own record before sliding out.
    if (isLive()) {
        auto *hot = ui::viewWithTag<Button>(m_controlView, kLiveRightBarBtnTag);
        if (hot && hot->isSelected()) {
            hot->setSelected(false);
            showRightBarView(false);
        }
        return;
    }
    if (m_currentRightBarIndex == 0)
        return;
    // The stored index is a tab tag (550–552), so it can be used directly to find the open tab.
    if (auto *tab = ui::viewWithTag<Button>(ui::viewWithTag(m_controlView, kRightBarTag), m_currentRightBarIndex))
        tab->setSelected(false);
    m_currentRightBarIndex = 0;
    showRightBarView(false);
}

// The picks ---------------------------------------------------------------------------------------

void NimboMovieViewController::movieSeriesSelectWithData(const MoviePlayDetailModel &episode, int sectionIndex,
                                                         int seriesIndex)
{
    // The current episode is stopped and its address cleared before the host is told, so the old
    // episode does not keep playing while the host loads the pick.
    m_moviePlayer->stop();
    m_moviePlayer->setContentUrl(QString());
    movieSectionIndex = sectionIndex;
    movieSeriesIndex = seriesIndex;
    // The host must implement this message. If no host remains, only the indices change and the
    // panel still closes.
    if (NimboMovieDelegate *host = m_delegate.get())
        host->moviePlaySeriesChangeWithData(episode, sectionIndex, seriesIndex);
    hideVisibleRightBarView();
}

void NimboMovieViewController::movieRelatedVideoChangeWithData(const MovieListModel &video)
{
    // Both ids are read as text so that either one can name the video.
    const QString ids = RecordJson::keyText(video.ids), videoId = RecordJson::keyText(video.videoId);
    // A record without any id names no video: asking for it would play the old video's first
    // episode under the new title. The pick only closes the panel.
    if (ids.isEmpty() && videoId.isEmpty()) {
        hideVisibleRightBarView();
        return;
    }
    m_moviePlayer->stop();
    // The message is sent only if the host implements MoviePlayVideoChange.
    tellDelegate<NimboMovieDelegate::MoviePlayVideoChange>(
        [&video](auto *host) { host->moviePlayVideoChangeWithData(video); });
    // A letter the table lacks gives the empty word.
    movieClassIds = MediaPlayDefault::getMovieClassType().value(RecordJson::keyText(video.classId));
    // The combined id is preferred. The single video id is used only when ids is empty.
    movieVideoIds = ids.isEmpty() ? videoId : ids;
    // This request is synchronous: takeDetail runs, and sends the episode request, before the
    // panel closes on the next line.
    requestSourceWithType(movieClassIds, movieVideoIds, QLatin1String(kDetailIdentity));
    hideVisibleRightBarView();
}

void NimboMovieViewController::movieHotLiveSelectWithChannelId(const QString &channelId)
{
    // The panel is closed before the host switches channels.
    hideVisibleRightBarView();
    tellDelegate<NimboMovieDelegate::MovieSelectHotLive>(
        [&channelId](auto *host) { host->movieSelectHotLiveWithChannelId(channelId); });
}

// The top bar's records ---------------------------------------------------------------------------

void NimboMovieViewController::topBarRecordClick(int tag)
{
    // In news mode neither record is sent and nothing is shown.
    if (movieCateType == MovieType::kNews)
        return;
    if (!AppManager::instance().isUserLogin) {
        CustomControls::showProgressMessageInView(view(), kNotLoggedInToast);
        return;
    }
    // Any tag other than the favourite button is treated as a recommend.
    const bool collect = tag == kCollectBtnTag;
    requestUserBehaviorWithType(collect ? BehaviorRecord::kCollect : BehaviorRecord::kRecommend, movieVideoIds,
                                movieClassIds, QStringLiteral("1"),
                                collect ? BehaviorRecord::kCollectIdentity : BehaviorRecord::kRecommendIdentity);
}

// Requests and replies ----------------------------------------------------------------------------

void NimboMovieViewController::requestSourceWithType(const QString &classType, const QString &videoId,
                                                     const QString &identity)
{
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    RequestQuery query(manager.baseRequestURLString(QStringLiteral("video.detail")));
    // The column word and the video id are the request's two keys. The play signature is added
    // after them.
    query.keyPair().add(QStringLiteral("columnType"), classType).add(QStringLiteral("id"), videoId);
    PlaySignature::at().addTo(query);
    // Setting the delegate routes the reply to didReceiveResponse under the given identity.
    manager.setRemoteDelegate(this);
    manager.syncGetRequestWithString(query.url(), identity);
}

void NimboMovieViewController::requestUserBehaviorWithType(const QString &behaviorType, const QString &videoId,
                                                           const QString &classId, const QString &subTitle,
                                                           const QString &identity)
{
    BehaviorRecord::send(this, behaviorType, BehaviorRecord{videoId, classId, subTitle}, identity);
}

void NimboMovieViewController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    // Replies are dispatched by identity. Any identity not listed here is ignored.
    if (identity == QLatin1String(kDetailIdentity))
        takeDetail(reply);
    else if (identity == QLatin1String(kSeriesIdentity))
        takeSeries(reply);
    else if (identity == BehaviorRecord::kCollectIdentity || identity == BehaviorRecord::kRecommendIdentity)
        takeBehaviorStatus(reply, identity);
}

void NimboMovieViewController::takeDetail(const QJsonValue &reply)
{
    // The detail comes from the reply's "video" result. A reply with no sources leaves an empty
    // source list.
    const MovieListModel detail(CommonMethod::validateResult(reply, QStringLiteral("video")));
    movieSourceArr = detail.details.value_or(QList<MoviePlayDetailModel>());
    // A new video always starts at its first source.
    movieSourceIndex = 0;
    AppManager::instance().starNameArray = detail.starNames();
    // Episodes are requested for the first source only, by its English key. With no sources, no
    // episode request is made.
    if (!movieSourceArr.isEmpty())
        requestSeriesWithType(movieClassIds, movieVideoIds, RecordJson::keyText(movieSourceArr.constFirst().key_en),
                              QLatin1String(kSeriesIdentity));
}

void NimboMovieViewController::takeBehaviorStatus(const QJsonValue &reply, const QString &identity)
{
    const QJsonValue status = CommonMethod::validateResult(reply, QStringLiteral("responseStatus"));
    // Without a status there is nothing to tell the user.
    if (!status.isObject())
        return;
    const QString msg = RecordJson::keyText(ResponseModel(status).msg);
    // On success, a fixed toast shows that depends on the favourite or recommend identity.
    // Otherwise the server's own message is shown as it is.
    if (msg == BehaviorRecord::kSuccessMsg)
        CustomControls::showProgressMessageInView(view(), identity == BehaviorRecord::kCollectIdentity
                                                              ? QStringLiteral("收藏成功")
                                                              : QStringLiteral("推荐成功"));
    else
        CustomControls::showProgressMessageInView(view(), msg);
}
