#pragma once

#include "CustomViewController.h"
#include "RemoteSearverDelegate.h"
#include "VControlClient.h"

#include <QHostAddress>
#include <QPointer>
#include <QVariantMap>

#include <memory>

class Button;
class ImageView;
class Label;
class QUdpSocket;
class RepeatingTimer;
class SegmentedControl;
class Slider;
struct PlayInfoReport;

// The dongle remote control, with or without the video the dongle took over: a key pad and a
// touch pad under one bar. Every key sends a command datagram to the dongle; the screen asks
// for the dongle's play information and follows its reports, and between reports it moves the
// shown position on by itself once a second.
class ControlViewController : public CustomViewController, public RemoteSearverDelegate
{
    Q_OBJECT
public:
    // The keys and views, by tag.
    static constexpr int kHomeTag = 10, kMenuTag = 11, kExitTag = 12;
    static constexpr int kVoiceDownTag = 20, kMuteTag = 21, kVoiceUpTag = 22;
    static constexpr int kLeftTag = 30, kRightTag = 31, kUpTag = 40, kDownTag = 41, kOkTag = 42;
    static constexpr int kCollectTag = 50, kRecommendTag = 51, kEpisodesTag = 52;
    static constexpr int kDurationLabelTag = 1011;
    // Tags of our own for the views the keys live on.
    static constexpr int kSegmentTag = 1000, kControlViewTag = 1001, kGestureViewTag = 1002, kCenterViewTag = 1003,
                         kGestureTouchTag = 1004, kTouchMarkTag = 1005, kGuideTag = 1006, kPlayBarTag = 1007,
                         kSliderTag = 1008, kPositionLabelTag = 1009, kTitleLabelTag = 1010;

    static inline const QString kSentNotice = QStringLiteral(" 指令已发送    ");
    static inline const QString kTeachEverShow = QStringLiteral("TeachEverShow");

    explicit ControlViewController(QObject *parent = nullptr);
    ~ControlViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    // videoId, videoType, videoName, cateType, videoSeries, videoSource, seriesIndex,
    // sourceIndex, clearIndex.
    void setVideoDict(const QVariantMap &videoDict) { m_videoDict = videoDict; }
    QVariantMap videoDict() const { return m_videoDict; }

    // The hand-over every video list answers: the remote control pushed over the tab bar with
    // the video the dongle took over. Nothing without a navigation controller.
    static void pushWithVideo(NavigationController *nav, const QVariantMap &videoDict);

    // The commands; each does nothing without a command client.
    void pause();
    void stopAirPlay();
    void mute();
    void voiceUp();
    void voiceDown();
    void volumeUp();
    void volumeDown();
    void goLeft();
    void goRight();
    void getPlayInfo();

    // A datagram on the report port, from the sender.
    void didReceiveDatagram(const QByteArray &data, const QHostAddress &sender);
    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;

    // What the screen believes of the dongle.
    qint64 time() const { return m_time; }
    qint64 duration() const { return m_duration; }
    qint64 vol() const { return m_vol; }
    bool ifPause() const { return m_ifPause; }
    bool ifMute() const { return m_ifMute; }
    bool isGestureView() const { return m_isGestureView; }
    // Null when no client could be made (or once the screen has closed).
    vcontrol_client_s *client() const { return m_client.get(); }
    // Whether the report port is held, and whether the loop timer runs and is not paused.
    bool isListening() const;
    bool isLoopRunning() const;

private:
    void buildSegmentControl();
    void startReportReceiver();
    void buildGestureView();
    void buildControlView();
    void buildKeyBar(QWidget *bar, qreal height);
    void showGuide();
    void buildPlayBar();
    void controlSelect(int index);

    void padPressed(const QPointF &point);
    void padReleased();
    void resetMenuImage();
    void panEnded(const QPointF &position, const QPointF &velocity);
    void tapped(const QPointF &position);
    void showTouch(int kind, const QPointF &position);

    void voiceControlClick(Button *key);
    void controlClick(Button *key);
    void optionClick(Button *key);
    void btnClickAnim(QWidget *key);
    void btnClickSound();
    void showProgressMessageInView(QWidget *view);

    void progressSliderChanged();
    void progressSliderChangedDone();
    void timerLoop();
    void showPosition();
    void seekTo(qint64 milliseconds);
    void queryAfter(double seconds);
    void takeReport(const PlayInfoReport &report);
    void requestUserBehaviorWithType(const QString &behaviorType, const QString &videoId, const QString &classId,
                                     const QString &subTitle, const QString &identity);
    // Ends the screen's work: timer, client, report port and pending calls.
    void close();

    QVariantMap m_videoDict;
    std::unique_ptr<vcontrol_client_s, VControlClientDeleter> m_client;
    QHostAddress m_dongle; // where reports are taken from: the client's destination
    QPointer<QUdpSocket> m_tempSocket;
    std::unique_ptr<RepeatingTimer> m_loopTimer;
    qint64 m_time = 0;
    qint64 m_duration = 0;
    qint64 m_vol = 60;
    bool m_ifPause = false;
    bool m_ifMute = false;
    bool m_isGestureView = false;
    bool m_isMenuClick = false;
    bool m_closed = false;

    // Pad measures, small or large by device.
    qreal m_padSide = 0, m_gap = 0, m_thickness = 0, m_length = 0, m_okSide = 0;

    QPointer<SegmentedControl> m_segment;
    QPointer<QWidget> m_controlView, m_gestureView, m_centerView, m_currentPlayView;
    QPointer<ImageView> m_gestureTouchView, m_menuView, m_showTouchImg;
    QPointer<Slider> m_progressSlider1;
    QPointer<Label> m_currentTimeLabel1;
};
