/*
 * Declares the Live tab's root controller. It acts as the tab strip's delegate for channel pages,
 * hears taps from the picks grid and the on-air list, and is the video screen's delegate. Guarded
 * pointers hold the three content areas, the channel strip and the views of each mode, so removed
 * views read as null.
 */
#pragma once

#include "CustomViewController.h"
#include "LiveHotView.h"
#include "LiveModels.h"
#include "LiveRecommendView.h"
#include "TabScrollView.h"
#include "VideoPlayViewController.h"

#include <QJsonArray>
#include <QMap>
#include <QPointer>

class Button;
class LiveChannelView;

// The Live tab's root: three modes chosen in a top bar under the navigation bar, the channel
// lists by group, the programmes on air now and today's picks.
class LiveViewController : public CustomViewController,
                           public TabScrollDelegate,
                           public LiveHotDelegate,
                           public LiveRecommendDelegate,
                           public VideoPlayDelegate
{
    Q_OBJECT
public:
    // Tags used to find the top bar and its three mode buttons by lookup.
    static constexpr int kTopBarTag = 9;
    static constexpr int kChannelModeTag = 10; // then 11 on air, 12 picks
    // Map keys: channel pages use 20 plus the tab index, and the on-air list and the picks grid
    // each use one fixed key.
    static constexpr int kChannelKey = 20;     // + tab index
    static constexpr int kRecommendKey = 70;
    static constexpr int kHotKey = 80;

    explicit LiveViewController(QObject *parent = nullptr);
    void viewDidLoad() override;

    void navBtnClick(int tag);
    bool checkUserHasLogin();
    void liveBtnClick(Button *sender);

    // TabScrollDelegate
    int numberOfTab(TabScrollView *view) override;
    QWidget *slideSwitchView(TabScrollView *view, int viewOfTab) override;
    void currentSelectedTab(int index) override;

    void liveRecommendToPlay(const RecommemndListModel &model, const QJsonArray &epgData, uint type) override;
    void liveHotMovieToPlay(const VideoListModel &model, bool isHistoryType) override;
    void showBeamoControlViewWithData(const QVariantMap &videoDict) override;

    // Three content areas with one frame, stacked; the current mode's area is raised to the front.
    QPointer<View> channelView, hotView, recommendView;
    QPointer<TabScrollView> channelScrollView;
    // Guarded entries become null once their view is destroyed, so a lookup can return null even
    // when the key is present.
    QMap<int, QPointer<LiveChannelView>> channelDic;
    QMap<int, QPointer<LiveHotView>> hotDic;
    QMap<int, QPointer<LiveRecommendView>> recommendDic;
    // Exactly one is true after viewDidLoad; liveBtnClick sets them together on each mode switch.
    bool isChannel = false, isRecommend = false, isHot = false;

private:
    QWidget *buildCoverView();
    void buildTopBar();
    void buildContentAreas();
    void createChannelScrollView();
    void createRecommendView();
    void createHotView();
    void playChannel(const ChannelEpgModel &channel, int row, const QJsonArray &listJson);
    void pushVideo(std::unique_ptr<VideoPlayViewController> video);
};
