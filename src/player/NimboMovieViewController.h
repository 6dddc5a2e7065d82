#pragma once

#include "AKAirplayManager.h"
#include "AppTheme.h"
#include "Controls.h"
#include "MovieCommentView.h"
#include "MovieHotLiveView.h"
#include "MovieModel.h"
#include "MoviePlayer.h"
#include "MovieRelateRecommendView.h"
#include "MovieSeriesView.h"
#include "MovieType.h"
#include "NimboMovieDelegate.h"
#include "PlayModels.h"
#include "RemoteSearverDelegate.h"
#include "TapGestureRecognizer.h"
#include "TopicModels.h"
#include "VideoShare.h"
#include "ViewController.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class RepeatingTimer;

// The app's own movie player: a back-end (MoviePlayer) with its picture, and the app's
// controls laid over the picture in a control layer. Embedded in the video screen's band in
// portrait, full screen in landscape; a local file plays full screen only.
//
// A host sets movieCateType and movieVideoName (in live mode also movieLiveTvName) before it
// loads the view, since the controls are built per mode; it then sets isPortrait and asks for
// resetControlFrame whenever the orientation changes.
//
// The controls are found again by tag (the k…Tag constants); handlers look them up, so the
// tags are part of the behaviour. Every button sends its action slot.
class NimboMovieViewController : public ViewController,
                                 public TapGestureRecognizerDelegate,
                                 public VideoShare,
                                 public AKAirplayManagerDelegate,
                                 public AKAirplayManagerDelegate::DidConnectToDevice,
                                 public AKAirplayManagerDelegate::DidCancelConnect,
                                 public RemoteSearverDelegate,
                                 public SeriesDelegate,
                                 public MovieReleatedDelegate,
                                 public MovieHotLiveDelegate
{
    Q_OBJECT
public:
    // Tags under the control layer.
    static constexpr int kTopBarTag = 100;
    static constexpr int kControlBarTag = 101; // the floating bar of five (a local file: four) buttons
    static constexpr int kLeftBarTag = 103;
    static constexpr int kRightBarTag = 104;
    static constexpr int kSetBtnTag = 300; // control bar 300…304: settings, back, play/pause, forward, volume
    static constexpr int kRetreatBtnTag = 301;
    static constexpr int kMiddlePlayBtnTag = 302;
    static constexpr int kForwardBtnTag = 303;
    static constexpr int kVoiceBtnTag = 304;
    static constexpr int kPortraitPlayBtnTag = 311;
    static constexpr int kLiveTvNameTag = 312;
    static constexpr int kFullScreenBtnTag = 313; // ours: the portrait bar's full-screen button
    static constexpr int kRecommendBtnTag = 400;  // top bar 400…402: recommend, favourite, share
    static constexpr int kCollectBtnTag = 401;
    static constexpr int kShareBtnTag = 402;
    static constexpr int kTotalTimeTag = 500;
    static constexpr int kSettingPanelTag = 501;
    static constexpr int kVolumePanelTag = 502;
    static constexpr int kTitleTag = 503;
    static constexpr int kLockBtnTag = 504;
    static constexpr int kRightBarBtnTag = 550; // right bar 550…553
    static constexpr int kLiveRightBarBtnTag = 553;
    static constexpr int kLiveBottomBtnTag = 700; // live bottom bar 700…703: settings, previous, next, volume
    // Inside the settings panel: row i's label 220 + i and choice strip 230 + i, the picture-size
    // buttons 240/241, and in the strips the sources 600 + i, definitions 650 + i, live lines 750 + i.
    static constexpr int kSettingLabelTag = 220;
    static constexpr int kSettingStripTag = 230;
    static constexpr int kScaleFitBtnTag = 240;
    static constexpr int kScaleFillBtnTag = 241;
    static constexpr int kSourceBtnTag = 600;
    static constexpr int kClearBtnTag = 650;
    static constexpr int kLiveSourceBtnTag = 750;
    // The choice buttons' width in a strip.
    static constexpr qreal kChoiceWidth = 75;

    // The band the player fills in portrait, under the status bar's strip.
    static constexpr int kPortraitTop = 20;
    static constexpr int kPortraitHeight = 180;
    // The bars' look: black at 60 %.
    static QColor barColor() { return QColor::fromRgbF(0, 0, 0, 0.6); }
    // The current choice in the settings panel.
    static QColor markGreen() { return AppTheme::selectionGreen(); }
    // The request identity of the player's own episode request.
    static constexpr char kSeriesIdentity[] = "SERIES_TYPE";
    // ... and of its own (signed, synchronous) play-source request.
    static constexpr char kDetailIdentity[] = "DETAIL_TYPE";
    // The side-panel holder's colour.
    static QColor rightBarViewColor() { return QColor(28, 28, 28); }
    // The toast of a favourite or recommend without a signed-in user.
    static inline const QString kNotLoggedInToast = QStringLiteral("您还没有登陆澜图哦~~");

    explicit NimboMovieViewController(QObject *parent = nullptr);
    // initWithContentURL: a local file, played full screen.
    explicit NimboMovieViewController(const QString &contentUrl, QObject *parent = nullptr);
    ~NimboMovieViewController() override;

    // The back-end, made with the player; the host drives it (stop, address, prepare, play).
    MoviePlayer *moviePlayer() const { return m_moviePlayer.get(); }

    void setNimboMovieDelegate(NimboMovieDelegate *delegate) { m_delegate.set(delegate); }
    NimboMovieDelegate *nimboMovieDelegate() const { return m_delegate.get(); }

    // What the hosts set (see the class comment for the order).
    QString movieCateType = MovieType::kVod;
    QString movieVideoName;  // the top bar's first title; later titles change only the label
    QString movieLiveTvName; // live mode: the channel's name in the portrait bar
    bool isPortrait = false;
    bool isFirstLoad = false;
    QList<MoviePlayDetailModel> movieSourceArr; // on-demand: the video's play sources
    QStringList movieLiveSourceArr;             // live mode: the channel's play addresses instead
    QList<MoviePlayDetailModel> movieSeriesArr; // the episodes of the current source
    QList<MoviePlayUrlListModel> movieUrlArr;   // the current episode's definitions
    QString movieClassIds;                      // the category word of the requests
    QString movieVideoIds;
    MovieListModel movieShareModel;
    InformationListModel movieNewsShareModel;
    int movieSourceIndex = 0;
    int movieSectionIndex = 0;
    int movieSeriesIndex = 0;
    int movieClearIndex = 0;
    // Set while a touch on the picture or a skip moves the position: a ready load state then
    // leaves the progress timer paused.
    bool isTouchControl = false;

    // The controls (null until the view is built, and those a mode has not).
    View *controlView() const { return m_controlView; }
    ImageView *bottomBar() const { return m_bottomBar; }
    ImageView *portraitBarView() const { return m_portraitBarView; }
    ImageView *rightBarView() const { return m_rightBarView; }
    Label *currentTimeLbl() const { return m_currentTimeLbl; }
    Label *portraitTimeLbl() const { return m_portraitTimeLbl; }
    Slider *langscapeSlider() const { return m_langscapeSlider; }
    Slider *portraitSlider() const { return m_portraitSlider; }
    TapGestureRecognizer *tapRecognizer() const { return m_tap; }
    // True while a tap has hidden the portrait bar, or the landscape controls.
    bool isPortraitControlShow() const { return m_isPortraitControlShow; }
    bool isLangscapeControlShow() const { return m_isLangscapeControlShow; }
    // The tag of the right-bar tab whose panel is open, 0 when none.
    int currentRightBarIndex() const { return m_currentRightBarIndex; }
    // The side panels: the last one of each kind made, until it is closed.
    MovieSeriesView *seriesView() const { return m_seriesView; }
    MovieCommentView *commmentView() const { return m_commmentView; }
    MovieRelateRecommendView *recommendView() const { return m_recommendView; }
    MovieHotLiveView *hotLiveView() const { return m_hotLiveView; }
    // The 1-second progress timer: made by the first first load outside live mode, dropped when
    // the player disappears.
    RepeatingTimer *progressTimer() const { return m_progressTimer.get(); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // Observing the player's own back-end and the application's background and foreground.
    // The host ends the observation when it releases the player; destruction ends it too.
    void registerMoviePlayNotifications();
    void removeAllNotifications();
    // Drops the controls, the host and the timer: the handlers then update nothing.
    void removeAllObjects();

    // The notification handlers.
    void moviePlayerPlaybackStateChanged(MoviePlayer::PlaybackState state, MoviePlayer::StopCause cause);
    void moviePlayerLoadStateChanged(int loadState);
    void moviePlayerDidFinish();
    void didEnterBackgroundToPause();
    void willEnterForegroundToPlay();
    // The first usable load of an address: sliders, duration, resume position, timer.
    void setFirstLoadMessage();
    // One tick of the progress timer.
    void timerProgressLoop();
    // Its own answers; the rotation rule of the app's root decides while it is embedded.
    bool shouldAutorotate() const override { return false; }
    int supportedInterfaceOrientations() const override { return OrientationMask::Portrait; }
    Orientation preferredInterfaceOrientationForPresentation() const override { return Orientation::LandscapeRight; }

    // Lays the controls out for isPortrait: the band in portrait, the whole screen in
    // landscape. It shows that orientation's controls and hides the others; the tap flags stay.
    void resetControlFrame();
    // The control layer shows the still picture unless the back-end plays or is paused.
    void setMoviePlaygroundView();
    // Hides (true) or shows (false) the portrait bar, or the landscape controls.
    void showPortraitControls(bool hidden);
    void showLangscapeControls(bool hidden);
    // Hidden with alpha 0, or shown with alpha 1; a missing view is ignored.
    static void setControlVisible(QWidget *view, bool hidden);
    // Closes one open panel (settings, volume, then a side panel); true when it closed one.
    bool checkAndRemoveSubView();
    // The title of what plays (top bar) and, live, the channel's name (portrait bar).
    void updateMovieNameWithTitle(const QString &title);
    void updateLiveTvNameWithTitle(const QString &title);

    // The settings panel (501) and the volume panel (502), each opened or closed by its button;
    // one replaces the other. They are built afresh from the properties each time.
    void createMovieSetView();
    void createSettingControlInView(View *panel);
    void updateSettingViewDate();
    void updateSourceScrollData(const QList<MoviePlayDetailModel> &sources);
    void updateClearScrollData(const QList<MoviePlayUrlListModel> &definitions);
    void updateLivePlaySourceWithData(const QStringList &addresses);
    void createVolumeSlider();

    // Swipes over the picture, in the player's view's points: sideways moves the position (a
    // point a second), up and down the volume. Not in live mode nor before the duration is known.
    void touchesBegan(const QPointF &point);
    void touchesMoved(const QPointF &point);
    void touchesEnded(const QPointF &point);

    // The player's own episode request for a source chosen after a change in full screen.
    void requestSeriesWithType(const QString &classType, const QString &videoId, const QString &sourceKey,
                               const QString &identity);
    // The play sources of a related video picked in full screen: signed and synchronous, so
    // the main thread waits (up to the request layer's time-out) and the reply is handled
    // before it returns.
    void requestSourceWithType(const QString &classType, const QString &videoId, const QString &identity);
    // A favourite or recommend record of the top bar (the column word as the category).
    void requestUserBehaviorWithType(const QString &behaviorType, const QString &videoId, const QString &classId,
                                     const QString &subTitle, const QString &identity);
    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;

    // The right bar (104) and the side-panel holder, built with the view per mode; the slide
    // moves both by the holder's width (0.5 s); sliding out empties the holder.
    void createVodRightBarView();
    void createLiveRightBarView();
    void showRightBarView(bool show);
    // Where the slide puts the right bar and the holder, before the view rounds them.
    QRectF rightBarSlideFrame(bool show) const;
    QRectF rightBarViewSlideFrame(bool show) const;
    void removieRightSubViews();
    // Each removes every panel first, then makes its own and keeps it.
    void createSeriesViewWithData(const QList<MoviePlayDetailModel> &data);
    void createCommentViewWithData();
    void createRecommendViewWithData();
    void createCurrentHotEpgView();

    // The panels' picks.
    void movieSeriesSelectWithData(const MoviePlayDetailModel &episode, int sectionIndex, int seriesIndex) override;
    void movieRelatedVideoChangeWithData(const MovieListModel &video) override;
    void movieHotLiveSelectWithChannelId(const QString &channelId) override;

    // The tap filter: taps on buttons, sliders, bars (image views), collections and list cells
    // are theirs. By exact class, so a view of a subclass still reaches the control layer.
    bool gestureRecognizerShouldReceiveTouch(TapGestureRecognizer *recognizer, QWidget *touchedView,
                                             const QPointF &point = {}) override;

    // Casting from the full-screen bar: the finder of the last push, the dongle test and the
    // hand-over of the playing address.
    static inline const QString kDonglePrefix = QStringLiteral("TolvaTV");
    static inline const QString kNotDongleToast = QStringLiteral("非澜图飞屏设备,\n请选用上方Airplay按钮推送");
    AKAirplayManager *airPlayManager() const { return airManager; }
    void managerDidConnectToDevice(AKAirplayManager *manager, AKDevice *device) override;
    void managerDidCancelConnect(AKAirplayManager *manager) override;
    void sendVideoWithPlayUrl(const QString &playUrl);
    // The video for the dongle's remote control, from what the player holds now.
    QVariantMap videoDict() const;

public slots:
    void viewTapGesture(TapGestureRecognizer *recognizer);

    // The actions the buttons and sliders send (virtual, so a test can see which one a control
    // sends).
    virtual void lockScreenClick(Button *lock);
    virtual void playOrPause(Button *sender);
    virtual void playPrevious(Button *sender);
    virtual void playNext(Button *sender);
    virtual void progressSilderChanged(Slider *slider);
    virtual void progressSilderChangedDone(Slider *slider);
    virtual void topBtnClick(Button *sender);
    virtual void rightBarBtnClick(Button *sender);
    virtual void middleBtnClick(Button *sender);
    virtual void liveBottomBtnClick(Button *sender);
    virtual void viewBack(Button *sender);
    virtual void protraitChange(Button *sender);
    virtual void lanscapeChange(Button *sender);
    virtual void airPlayClick(Button *sender);
    virtual void hideVisibleRightBarView();
    virtual void liveRightBarClick(Button *sender);
    // Live mode's switch to the channel's next play address when the stream stops; it acts
    // only on the stream's own end (cause Stream). Built with the settings panel.
    virtual void autoChangeLivePlayUrl(MoviePlayer::StopCause cause);
    // The settings panel's buttons and the volume slider.
    virtual void screenScaleSelect(Button *sender);
    virtual void playSourceChoose(Button *sender);
    virtual void playClearChoose(Button *sender);
    virtual void livePlaySourceChoose(Button *sender);
    virtual void voiceSliderChanged(Slider *slider);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Builders of the controls, from the screen's portrait bounds. A builder that returns a
    // view leaves adding it to the caller.
    View *createControlView();
    ImageView *createTopBarView();
    ImageView *createBottomBarView();
    ImageView *createPortraitBarView();
    void setPortraitPlayBtn();
    void setPortraitProgressSlider();
    void createPortraitTimeLbl();
    void createLivePortraitTVLbl();
    void setPortraitToLanscapeChangeBtn();
    void createCurrentTimeLbl();
    void createTotalTimeLbl();
    void createProgressSilder();
    void setLanscapeToPortraitChangeBtn();
    void createBottomAirPlayView();
    void createLiveBottomBarControls();
    ImageView *createMeiddleBarView();
    ImageView *createLeftBarView();

    // Sends a message the host may not implement (an interface of NimboMovieDelegate).
    template<class Message, class Send>
    void tellDelegate(Send send)
    {
        if (auto *message = dynamic_cast<Message *>(m_delegate.get()))
            send(message);
    }

    bool isLocal() const { return movieCateType == MovieType::kLocal; }
    bool isLive() const { return movieCateType == MovieType::kLive; }
    // Both play buttons (portrait 311, control bar 302) show this picture.
    void setPlayButtonsImage(const QString &name);
    // The two position labels: the landscape one shows the position, the portrait one the
    // position and the duration.
    void showTimeLabels(qint64 position, qint64 duration);
    void setSlidersValue(float value);
    void unselectLockButton();
    // Fills a strip of the settings panel with one button per title, the current one green.
    void fillChoiceStrip(int stripTag, const QStringList &titles, int firstTag, int current,
                         void (NimboMovieViewController::*action)(Button *));
    // Marks the chosen button of a strip green and its others white.
    void markChoice(int stripTag, int firstTag, int count, int chosen);
    // Plays one of a live channel's addresses (a manual choice or the switch).
    void playLiveAddress(int index);
    // The replies to the player's own requests.
    void takeDetail(const QJsonValue &reply);
    void takeSeries(const QJsonValue &reply);
    void takeBehaviorStatus(const QJsonValue &reply, const QString &identity);
    // Favourite (401) or recommend (400): a record for a signed-in user, outside news mode.
    void topBarRecordClick(int tag);
    // Where the picture's swipes and the live switch keep their state.
    bool handlePictureTouch(QEvent *event);

    std::unique_ptr<MoviePlayer> m_moviePlayer;
    WeakDelegate<NimboMovieDelegate> m_delegate;
    QPointer<QWidget> m_picture;
    QPointer<View> m_controlView;
    QPointer<ImageView> m_bottomBar, m_portraitBarView, m_rightBarView;
    QPointer<Label> m_currentTimeLbl, m_portraitTimeLbl;
    QPointer<Slider> m_langscapeSlider, m_portraitSlider;
    QPointer<TapGestureRecognizer> m_tap;
    QPointer<MovieSeriesView> m_seriesView;
    QPointer<MovieCommentView> m_commmentView;
    QPointer<MovieRelateRecommendView> m_recommendView;
    QPointer<MovieHotLiveView> m_hotLiveView;
    quint64 m_rightBarSlide = 0;
    // Made by the parts that use them: the progress timer (playback), the receiver finder
    // (casting) and the share panel (sharing).
    std::unique_ptr<RepeatingTimer> m_progressTimer;
    QPointer<AKAirplayManager> airManager;
    int m_currentRightBarIndex = 0;
    bool m_isPortraitControlShow = false;
    bool m_isLangscapeControlShow = false;
    // The near-end 0 went to the position store for the current load.
    bool m_nearEndStored = false;

    // Sharing (VideoShare): the player's own view, its back-end paused and played again.
    QWidget *shareReferView() override { return view(); }
    const QObject *shareAsker() const override { return this; }
    VideoShareTexts shareTexts() const override;
    void pauseForShare() override;
    void interfaceShareDidEnd() override;
    void clientShareDidEnd() override;

    // The swipe under way: where it began, where the last steps were applied, the last
    // position step; whether it began (so that it ends whatever happened in between).
    QPointF m_startLocation;
    qreal m_lastX = 0, m_lastY = 0, m_dx = 0, m_dy = 0;
    bool m_touching = false;
};
