#pragma once

#include "AKAirplayManager.h"
#include "Controls.h"
#include "DetailsAndCommentsViewController.h"
#include "LiveDetailViewController.h"
#include "MovieModel.h"
#include "MovieType.h"
#include "NimboMovieViewController.h"
#include "PlayModels.h"
#include "RelatedRecommendViewController.h"
#include "RemoteModel.h"
#include "RemoteSearverDelegate.h"
#include "SeriesViewController.h"
#include "StarInfoViewController.h"
#include "TabPagerController.h"
#include "TableView.h"
#include "TopicModels.h"
#include "VideoModules.h"
#include "VideoShare.h"
#include "View.h"
#include "ViewController.h"
#include "VodDetailViewController.h"
#include "Window.h"

#include <QJsonArray>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

// Told by the video screen, once it has closed itself, that the dongle took over the video.
class VideoPlayDelegate
{
public:
    virtual ~VideoPlayDelegate() = default;
    // videoDict: videoId, videoType, videoName, cateType, videoSeries, videoSource, seriesIndex,
    // sourceIndex, clearIndex.
    virtual void showBeamoControlViewWithData(const QVariantMap &videoDict) { Q_UNUSED(videoDict); }
};

// The video screen every list opens: an on-demand video ("VOD_TYPE"), a live channel
// ("LIVE_TYPE") or a news item ("NEWS_TYPE"). It holds one movie player in the band at the
// top, a bar of four buttons at the bottom (back, recommend, collect, share) and the module
// area between them; it records history, favourites and recommendations.
//
// The setters keep the values as the opener's records hold them (text, number or null); a
// value that was never given stays undefined, so "not sent" differs from "sent empty". They
// are called before the view loads.
class VideoPlayViewController : public ViewController,
                                public VideoShare,
                                public SharePanelDelegate,
                                public AKAirplayManagerDelegate,
                                public AKAirplayManagerDelegate::DidConnectToDevice,
                                public AKAirplayManagerDelegate::DidCancelConnect,
                                public NimboMovieDelegate,
                                public NimboMovieDelegate::WriteMoviePlayMessage,
                                public NimboMovieDelegate::ReductionMovieState,
                                public NimboMovieDelegate::MoviePlaySourceData,
                                public RemoteSearverDelegate,
                                public SeriesPlayDelegate,
                                public DetailAndCommentsDelegate,
                                public TabPagerDataSource,
                                public TabPagerDelegate,
                                public NimboMovieDelegate::MovieNextEpgToPlay,
                                public NimboMovieDelegate::MovieForwardEpgToPlay,
                                public NimboMovieDelegate::MovieSelectHotLive,
                                public NimboMovieDelegate::MoviePlayVideoChange,
                                public LiveDetailViewDelegate,
                                public VodDetailDelegate,
                                public RelatedRecommendDelegate,
                                public MovieStarInfoDelegate,
                                public TableViewDataSource,
                                public TableViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kVodType = MovieType::kVod;
    static inline const QString kLiveType = MovieType::kLive;
    static inline const QString kNewsType = MovieType::kNews;
    static inline const QString kLiveEpgIdentity = QStringLiteral("Live_EPG_PLAY_TYPE");
    static inline const QString kPlayVideoIdentity = QStringLiteral("PLAY_VIDEO_TYPE");

    // The status-bar strip's height on the supported systems.
    static constexpr int kStripHeight = 20;
    static constexpr int kPlayerHeight = 180;
    static constexpr int kBottomBarHeight = 44;

    // Tags: the bottom bar's buttons 10…13, and the screen's areas.
    static constexpr int kBackTag = 10;
    static constexpr int kRecommendTag = 11;
    static constexpr int kCollectTag = 12;
    static constexpr int kShareTag = 13;
    static constexpr int kStripTag = 20;
    static constexpr int kModuleAreaTag = 21;
    static constexpr int kBottomBarTag = 22;

    // The module pages' keys in movieDict.
    static constexpr int kDetailsKey = 1000;
    static constexpr int kSeriesKey = 1001;
    static constexpr int kRelatedKey = 1002;
    static constexpr int kStarKey = 1003;
    static constexpr int kLiveEpgKey = 1004;
    static constexpr int kVodDetailKey = 1005;
    static constexpr int kPagerTabHeight = 35;
    static inline const QString kDetailIdentity = QStringLiteral("DETAIL_TYPE");
    static inline const QString kUserCommentIdentity = QStringLiteral("USER_COMMENT_TYPE");
    static inline const QString kRelatedIdentity = QStringLiteral("RELATED_TYPE");
    static inline const QString kStarInfoIdentity = QStringLiteral("STAR_INFO_TYPE");
    static inline const QString kLiveEpgChannelIdentity = QStringLiteral("LIVE_EPG_CHANNEL_TYPE");

    // initWithMovieType:
    explicit VideoPlayViewController(const QString &movieType, QObject *parent = nullptr);
    // initWithMovieType:withCateType:withItemType: (news mode, with no news items yet)
    VideoPlayViewController(const QString &movieType, const QString &cateType, const QString &itemType,
                            QObject *parent = nullptr);
    ~VideoPlayViewController() override;

    // The on-demand screen of a list's item, as every list and grid opens it.
    static std::unique_ptr<VideoPlayViewController> forListItem(const MovieListModel &item,
                                                                VideoPlayDelegate *delegate);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    int supportedInterfaceOrientations() const override { return OrientationMask::Portrait; }
    Orientation preferredInterfaceOrientationForPresentation() const override { return Orientation::LandscapeRight; }
    bool shouldAutorotate() const override { return false; }
    // Every turn, forced or the user's, ends here: the layout follows the window's orientation.
    void didRotateFromInterfaceOrientation(Orientation from) override;
    // Clears both forced-turn flags, 3 seconds after a forced turn to landscape.
    void rotationStateChange();

    void setVideoPlayDelegate(VideoPlayDelegate *delegate) { m_videoPlayDelegate.set(delegate); }
    VideoPlayDelegate *videoPlayDelegate() const { return m_videoPlayDelegate.get(); }
    void setPlayVideoName(const QJsonValue &name) { m_playVideoName = name; }
    void setPlayIds(const QJsonValue &ids) { m_playIds = ids; }
    void setPlayVideoIds(const QJsonValue &videoIds) { m_playVideoIds = videoIds; }
    void setPlayClassIds(const QJsonValue &classIds) { m_playClassIds = classIds; }
    void setPlayLinkUrl(const QJsonValue &linkUrl) { m_playLinkUrl = linkUrl; }
    void setPlayChannleIds(const QJsonValue &channelIds) { m_playChannleIds = channelIds; }
    void setPlayLiveTvName(const QJsonValue &name) { m_playLiveTvName = name; }
    void setLiveEpgArr(const QJsonArray &channels) { m_liveEpgArr = channels; }
    void setCurrentEpgIndex(int index) { m_currentEpgIndex = index; }
    void setSelectInfoCount(int row) { m_selectInfoCount = row; }
    void setNewsShareModel(const InformationListModel &item) { m_newsShareModel = item; }
    // The channel's play addresses (also sent again when the channel changes).
    void initLivePlayUrlData(const QStringList &urls) { m_liveUrlArr = urls; }

    QString movieType() const { return m_movieType; }
    QString infoType() const { return m_infoType; }
    QString infoSubType() const { return m_infoSubType; }
    FieldValue playVideoName() const { return m_playVideoName; }
    FieldValue playIds() const { return m_playIds; }
    FieldValue playVideoIds() const { return m_playVideoIds; }
    FieldValue playClassIds() const { return m_playClassIds; }
    FieldValue playLinkUrl() const { return m_playLinkUrl; }
    FieldValue playChannleIds() const { return m_playChannleIds; }
    FieldValue playLiveTvName() const { return m_playLiveTvName; }
    QJsonArray liveEpgArr() const { return m_liveEpgArr; }
    int currentEpgIndex() const { return m_currentEpgIndex; }
    int selectInfoCount() const { return m_selectInfoCount; }
    InformationListModel newsShareModel() const { return m_newsShareModel; }
    QStringList liveUrlArr() const { return m_liveUrlArr; }

    // The embedded player; null once the screen has released it.
    NimboMovieViewController *moviePlayer() const { return m_moviePlayer.get(); }
    // The address last seen playing (written on pause).
    QString currentMovieUrl;
    // Set by the share panel's buttons: the next resume request does nothing.
    bool isShareBtnClick = false;
    // Set when the pager was rebuilt after a change made in full screen: the rebuilt episodes
    // module's first report is not played. Any pick of the user clears it first, so a module
    // that reports nothing cannot swallow the user's next pick.
    bool isPlayVodOrEpgChange = false;

    // The module pages by key; the pager owns them, so a page it dropped reads as null. Pages
    // of the other mode stay until a pager of that mode asks again.
    QMap<int, QPointer<VideoModulePage>> movieDict;
    // The module pager (on-demand and live modes); null in news mode and once released.
    TabPagerController *videoScrollView() const { return m_videoScrollView; }
    // The on-demand video's detail record, for sharing.
    MovieListModel shareVideoModel;

    void createVideoScrollView();
    // After a change made in full screen, once back in portrait: a new pager of the mode.
    void reCreateVodVideoScrollView();
    void reCreateLiveVideoScrollView();
    // The celebrity names as one text, "," between them.
    static QString movieStarWithData(const QStringList &names);

    // The modules' reports.
    void movieDetailMessage(const MovieListModel &detail) override;
    void relatedMovieSelectWithData(const MovieListModel &video) override;
    void relatedStarMovieSelectWithData(const MovieListModel &video, const QString &moduleType) override;
    // The player's full-screen related pick: the pager follows on the return to portrait.
    void moviePlayVideoChangeWithData(const MovieListModel &video) override;

    // TabPagerDataSource
    int numberOfTabsForTabPager(TabPagerController *pager) override;
    QWidget *viewForTabAtIndex(TabPagerController *pager, int index) override;
    std::unique_ptr<ViewController> contentViewControllerForTabAtIndex(TabPagerController *pager, int index) override;
    // TabPagerDelegate
    void didChangeTabToIndex(TabPagerController *pager, int index) override;
    std::optional<qreal> valueForOption(TabPagerController *pager, int option, qreal defaultValue) override;
    std::optional<QColor> colorForComponent(TabPagerController *pager, int component,
                                            const QColor &defaultColor) override;

    // The id of the records and requests: playIds when non-empty, else playVideoIds, else "".
    QString currentVideoId() const;

    // The login gate: true when signed in, else the login sheet opens.
    bool checkUserHasLogin();
    // Opens the login sheet without asking (a comment started signed out).
    void guideUserToLogin() override;
    // Before the share panel opens: pauses a playing video and remembers that it played.
    void checkIsMoviePlay();
    // Sends one behaviour record; its reply comes back here.
    void requestUserBehaviorWithType(const QString &behaviorType, const QString &videoId, const QString &classId,
                                     const QString &subTitle, const QString &identity);
    // Right after an address starts to play: the history record, when there is a token.
    void addPlayMovieToHistory();

    // Play-address resolution. The signed play-URL request; only the reply to the latest one
    // plays (a slow reply for an earlier episode must not play over the one chosen since).
    void requestPlaySourceWithType(const QString &type, const QString &linkUrl, const QString &sourceKey,
                                   const QString &videoId, const QString &identity);
    // The episodes module has the current source's episodes: the player's panels get them.
    void moviePlayWithSourceType(const QList<MoviePlayDetailModel> &sources,
                                 const QList<MoviePlayDetailModel> &series) override;
    // Resolves and plays one episode (also the player's own episode request delivers here).
    void moviePlaySourceData(const MoviePlayDetailModel &episode) override;
    // A new episode was picked in the module: the old one stops at once.
    void movieChangeSeriesWithSectionIndex(int sectionIndex, int seriesIndex) override;
    void movieChangeSourceWithIndex(int index) override;
    // Plays one entry on the phone and records it in the history.
    void movieToPlayWithData(const MoviePlayUrlListModel &entry) override;
    // The default definition of a play list, then its start (on the phone or for a receiver).
    void setDefaultVideoClearWithData(const QList<MoviePlayUrlListModel> &entries);
    // The first "标清" or "高清" entry, else the last; -1 for an empty list.
    static int defaultClearIndex(const QList<MoviePlayUrlListModel> &entries);
    // The cast branch: a receiver the user picks plays currentMovieUrl (no dongle test here).
    virtual void airPlayDidSelect();
    void managerDidConnectToDevice(AKAirplayManager *manager, AKDevice *device) override;
    void managerDidCancelConnect(AKAirplayManager *manager) override;
    void sendVideoWithPlayUrl(const QString &playUrl);
    AKAirplayManager *airPlayManager() const { return m_airManager; }

    // NimboMovieDelegate
    // The forced turns of the player's full-screen and back buttons.
    void changeViewOrientationToPortrait() override;
    void changeViewOrientationToLangscape() override;
    void showStatusBar(bool show) override;
    // News mode: the next row's clip.
    void currentMoviePlayDidFinish() override;
    void moviePlaySeriesChangeWithData(const MoviePlayDetailModel &episode, int sectionIndex, int seriesIndex) override;
    // The player's source list: the episodes module switches to that source and plays from it.
    void moviePlaySourceSelectWithIndex(int index) override;
    void showAirPlayControlViewWithData(const QVariantMap &videoDict) override;
    void writeMoviePlayMessage() override;
    void reductionMovieState() override;

    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override;

    // Live mode (VideoPlayLive.cpp) ------------------------------------------------------------
    void requestLivePlaySourceWithChannelId(const QString &channelId, const QString &identity);
    // The previous and next channel of the list the screen was opened with.
    void movieNextEpgToPlay() override;
    void movieForwardEpgToPlay() override;
    // Plays the channel at that index of liveEpgArr; false (nothing changes) for an index
    // outside the list or an entry without addresses.
    bool createNewEpgViewWithIndex(int index);
    void movieSelectHotLiveWithChannelId(const QString &channelId) override;
    // The guide's programme on air, and its "点播"; the on-demand module's row.
    void currentPlayLiveWithData(const VideoListModel &programme) override;
    void vodPlayChooseWithData(const VideoListModel &programme) override;
    void vodMovieSelectWithIndex(const MovieListModel &video, int row) override;

    // News mode (VideoPlayNews.cpp) ------------------------------------------------------------
    static inline const QString kInfoListIdentity = QStringLiteral("INFOLIST_TYPE");
    static constexpr int kNewsRowHeight = 78;
    static constexpr int kNewsHeaderHeight = 40;
    void createInfoView();
    void requestWithItemType(const QString &itemType, const QString &identity);
    void requestSportsRelatedData();
    void requestLevelSportsWithTags(const QString &columnTag, const QString &typeName, const QString &tagName,
                                    const QString &identity);
    // The three sports tags of a column tag: tag, type name, tag name.
    static QStringList sportsTags(const QString &infoSubType);
    const QList<InformationListModel> &infoArr() const { return m_infoArr; }
    TableView *tableView() const { return m_tableView; }

    int numberOfRows(TableView *, int) override { return int(m_infoArr.size()); }
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    bool canEditRow(TableView *, const IndexPath &) override { return false; }
    qreal heightForRow(TableView *, const IndexPath &) override { return kNewsRowHeight; }
    qreal heightForHeader(TableView *, int) override { return kNewsHeaderHeight; }
    QWidget *viewForHeader(TableView *, int) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

public slots:
    void videoBtnClick(Button *sender);

protected:
    // Sharing (VideoShare): the screen's view; the position is stored at a service's tap and
    // the resume goes through reductionMovieState.
    QWidget *shareReferView() override { return view(); }
    const QObject *shareAsker() const override { return this; }
    VideoShareTexts shareTexts() const override;
    void pauseForShare() override { checkIsMoviePlay(); }
    SharePanelDelegate *sharePanelDelegate() override { return this; }
    void shareServiceChosen() override;
    void interfaceShareDidEnd() override { reductionMovieState(); }
    void clientShareDidEnd() override;

private:
    // Back and the screen's release stop a receiver the screen's own cast connected; leaving
    // (back, then the release of the pop) stops it once.
    void stopAirPlayDevice();
    QWidget *createMoviePlayer();
    ImageView *createBottomBar();
    void startLivePlayback();
    void requestLiveEpg();
    void presentLogin();
    void releaseObjects();
    void removeVideoScrollView();
    void setPagerShown(bool shown);
    void switchToVodVideo(const MovieListModel &video);
    QStringList tabTitles() const;
    // The column word of playClassIds' letter.
    QString categoryWord() const;
    // The page of a tab in the current mode, -1 for none.
    int moduleKeyForTab(int index) const;
    qreal moduleHeight() const;
    void didReceivePlayReply(const QJsonValue &reply);
    void didReceiveLiveEpgReply(const QJsonValue &reply);
    // Live to on-demand: a new player and the on-demand pager for the video.
    // Releases the player and puts a new one of the current mode in its place.
    void replaceMoviePlayer();
    void switchLiveToVod(const FieldValue &videoId, const FieldValue &classId, const QString &title);
    void didReceiveNewsList(const QJsonValue &reply);
    void createTableView();
    void playNewsRow(int row, const QString &sourceKey);
    bool isNews() const { return m_movieType == MovieType::kNews; }
    bool isLive() const { return m_movieType == MovieType::kLive; }
    bool isVod() const { return m_movieType == MovieType::kVod; }
    MoviePlayer *backEnd() const { return m_moviePlayer ? m_moviePlayer->moviePlayer() : nullptr; }

    QString m_movieType, m_infoType, m_infoSubType;
    FieldValue m_playVideoName, m_playIds, m_playVideoIds, m_playClassIds, m_playLinkUrl, m_playChannleIds,
        m_playLiveTvName;
    QStringList m_liveUrlArr;
    QJsonArray m_liveEpgArr;
    int m_currentEpgIndex = 0;
    int m_selectInfoCount = 0;
    InformationListModel m_newsShareModel;
    WeakDelegate<VideoPlayDelegate> m_videoPlayDelegate;
    std::unique_ptr<NimboMovieViewController> m_moviePlayer;
    QPointer<TabPagerController> m_videoScrollView;
    // Relays the latest play request's reply; an earlier relay's reply is dropped.
    QPointer<QObject> m_latestPlayRequest;
    QPointer<AKAirplayManager> m_airManager;
    bool m_receiverStopped = false; // since the last address the screen cast
    QList<InformationListModel> m_infoArr;
    QPointer<TableView> m_tableView;
};
