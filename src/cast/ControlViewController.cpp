/*
 * Runs the remote-control screen for a dongle. A key-pad pane and a touch-pad pane sit under the
 * navigation bar, switched by a segment control, and both turn presses and swipes into vcontrol_*
 * commands on a client made from the dongle's address. Play reports arrive as UDP datagrams on the
 * report port. They are filtered to the dongle's host, parsed by PlayInfoReport and folded into
 * m_time, m_duration, m_vol and m_ifPause, and the first report builds the play bar. A one-second
 * timer advances m_time between reports, and scheduled queries ask for play info again after seeks
 * and plays. close() stops the timer, client, socket and waiting tasks once, from the destructor
 * or when the screen leaves the navigation stack.
 */
#include "ControlViewController.h"
#include "AppTheme.h"

#include "Animation.h"
#include "AppManager.h"
#include "AppSettings.h"
#include "BehaviorRecord.h"
#include "CastLog.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "CustomControls.h"
#include "CustomNaviBarView.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "PlayInfoReport.h"
#include "PlayModels.h"
#include "ProgressHUD.h"
#include "RemoteModel.h"
#include "Scheduler.h"
#include "SystemSound.h"
#include "SystemSoundMessage.h"
#include "TapGestureRecognizer.h"
#include "TimerAddition.h"
#include "TouchRouter.h"
#include "UserDefaults.h"

#include <QMouseEvent>
#include <QNetworkDatagram>
#include <QPainter>
#include <QUdpSocket>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <tuple>

namespace {

const QColor kPadBackground = ui::rgb(214, 218, 221);
const QColor kGreen = AppTheme::selectionGreen();
constexpr qreal kKeySide = 48;
constexpr qreal kMarkSide = 66;
constexpr qreal kMarkInset = kMarkSide / 2;
// After a press, the pad's pictures are reset after 1 s, and again 0.2 s after the release;
// whichever fires first shows the normal pictures.
constexpr double kMenuResetSeconds = 1.0;
constexpr double kMenuReleaseSeconds = 0.2;
constexpr double kMarkSeconds = 0.2;
constexpr double kNoticeSeconds = 1.0;
constexpr double kRippleSeconds = 0.5;
// Delays before play info is asked for again: after a play, after a seek, and after a report
// without a duration.
constexpr double kAfterPlaySeconds = 0.5;
constexpr double kAfterSeekSeconds = 5.0;
constexpr double kNotStartedSeconds = 3.0;
// A report this far from the slider is taken as the dongle catching up, not as a jump the
// slider should follow while there is no duration to set it with.
constexpr qint64 kSliderFollowSeconds = 11;

QString timeText(qint64 seconds)
{
    // Hours are not wrapped: 3725 s gives 01:02:05, and 360000 s gives 100:00:00.
    return QString::asprintf("%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// The square of the direction pad: its presses and releases go to the screen.
class DirectionPad : public View
{
public:
    using View::View;
    // Called with the press position in the pad's own coordinates. If a callback is unset, the
    // event is still accepted but nothing happens.
    std::function<void(const QPointF &)> pressed;
    std::function<void()> released;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (pressed)
            pressed(event->position());
        // Accepted, so the press does not pass on to the widgets below the pad.
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (released)
            released();
        event->accept();
    }
};

// The pane switch over the green bar: white titles with a green shadow on every segment, the
// chosen one lightly filled.
class BarSegmentedControl : public SegmentedControl
{
public:
    using SegmentedControl::SegmentedControl;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // n keeps the segment width from dividing by zero; the title loop still uses the real
        // count.
        const int n = qMax(1, numberOfSegments());
        const qreal w = width() / qreal(n);
        p.setFont(font());
        for (int i = 0; i < numberOfSegments(); ++i) {
            const QRectF segment(i * w, 0, w, height());
            if (i == selectedSegmentIndex())
                p.fillRect(segment, QColor(255, 255, 255, 80));
            p.setPen(kGreen);
            // The green title is drawn one point lower first, so the white title on top of it
            // shows it as a shadow.
            p.drawText(segment.translated(0, 1), Qt::AlignCenter, titleForSegment(i));
            p.setPen(Qt::white);
            p.drawText(segment, Qt::AlignCenter, titleForSegment(i));
        }
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        // Inset by half a pixel so the 1-pixel outline falls on whole pixels.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        for (int i = 1; i < n; ++i)
            p.drawLine(QPointF(i * w, 0), QPointF(i * w, height()));
    }
};

// The touch pad's surface: a drag across it is a swipe, told with its velocity when it ends.
class GestureSurface : public ImageView, public DragParticipant
{
public:
    explicit GestureSurface(QWidget *parent = nullptr)
        : ImageView(parent)
    {
        TouchRouter::ensureInstalled();
    }
    std::function<void(const QPointF &, const QPointF &)> swiped;

    // Any drag may begin; only its end is acted on.
    bool canBeginDrag(const QPointF &, const QPointF &) override { return true; }
    void dragBegan(const QPointF &) override {}
    void dragMoved(const QPointF &) override {}
    void dragEnded(const QPointF &globalPos, const QPointF &velocity) override
    {
        if (swiped)
            swiped(mapFromGlobal(globalPos), velocity);
    }
};

Button *keyButton(const QRectF &frame, const QString &normal, const QString &pressed, int tag)
{
    Button *key = CustomControls::createBtnWithFrame(frame, QFont(), Images::named(normal), QString(), uint(tag));
    key->setBackgroundImage(Images::named(pressed), Button::Highlighted);
    return key;
}

QRectF centred(const QPointF &centre, const QSizeF &size)
{
    // Gives the rectangle of the given size centred on the given point: centre (100, 50) with size
    // 48×48 gives (76, 26, 48, 48).
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

// Whether the two are one IPv4 host, an IPv4-mapped IPv6 sender included.
bool sameHost(const QHostAddress &a, const QHostAddress &b)
{
    bool okA = false, okB = false;
    // When both are IPv4, the 32-bit values are compared, so an IPv4-mapped IPv6 sender matches
    // its dotted form; otherwise a tolerant comparison decides.
    const quint32 a4 = a.toIPv4Address(&okA), b4 = b.toIPv4Address(&okB);
    if (okA && okB)
        return a4 == b4;
    return a.isEqual(b, QHostAddress::TolerantConversion);
}

} // namespace

ControlViewController::ControlViewController(QObject *parent)
    : CustomViewController(parent)
{}

ControlViewController::~ControlViewController()
{
    // close() runs only once, so it may already have run when the screen disappeared.
    close();
}

void ControlViewController::pushWithVideo(NavigationController *nav, const QVariantMap &videoDict)
{
    if (!nav)
        return;
    // The video dictionary gives the play bar its title and gives the collect and recommend
    // requests their ids.
    auto control = std::make_unique<ControlViewController>();
    control->setVideoDict(videoDict);
    control->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(control), true);
}

// Loading -----------------------------------------------------------------------------------------

void ControlViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    // Pad geometry for the 640x1136 profile versus the others. The pad side and the ok side set
    // the circles that padPressed tests.
    const bool large = DeviceProfile::current().is640x1136();
    m_padSide = large ? 270 : 210;
    m_gap = large ? 20 : 30;
    m_thickness = large ? 120 : 80;
    m_length = large ? 267 : 193;
    m_okSide = large ? 85 : 60;

    // The report socket is bound before the first play-info query goes out, so the answering
    // report can be caught.
    buildSegmentControl();
    startReportReceiver();
    AppManager &app = AppManager::instance();
    // The manager's address wins; the saved dongle address is used when it is empty.
    QString address = app.ipString.isEmpty() ? AppSettings::dongleAddress() : app.ipString;
    // A connection made over IPv6 to an IPv4 host names it IPv4-mapped; the client wants the
    // dotted form. Dotted texts go to the client's own strict parse unchanged.
    if (address.contains(u':')) {
        bool v4 = false;
        const quint32 ipv4 = QHostAddress(address).toIPv4Address(&v4);
        if (v4)
            address = QHostAddress(ipv4).toString();
    }
    // Without a client, every command method returns early.
    m_client.reset(vcontrol_client_create(address.toLatin1().constData(), AppSettings::dongleCommandPort()));
    // m_dongle is set only when a client exists, so without one every datagram is ignored as not
    // the dongle's. It holds the dotted form that senders are compared with.
    if (m_client)
        m_dongle = QHostAddress(address);
    else
        qCWarning(lcCast) << "no command client for the dongle at" << address << "- the keys send nothing";
    // Volume starts at 60 until a report says otherwise; the volume keys step from this value.
    m_vol = 60;
    m_time = 0;
    buildGestureView();
    buildControlView();
    // The key pad is raised so it shows first, matching segment 0 and m_isGestureView being false.
    m_controlView->raise();
    m_isGestureView = false;
    // The first play-info query; the report that answers it builds the play bar.
    if (m_client)
        vcontrol_get_play_info(m_client.get());
    // Ticks once a second to advance the shown position; timerLoop skips ticks while paused or
    // while the slider is dragged.
    m_loopTimer = std::make_unique<RepeatingTimer>(1.0, this, [this] { timerLoop(); });
    m_loopTimer->start();
}

void ControlViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    setNaviBarToolViewHidden();
}

void ControlViewController::viewDidDisappear(bool animated)
{
    CustomViewController::viewDidDisappear(animated);
    // Popped: the port goes at once, for the next remote control, not when the screen is freed.
    NavigationController *nav = navigationController();
    if (!nav) {
        close();
        return;
    }
    const auto stack = nav->viewControllers();
    if (std::find(stack.begin(), stack.end(), this) == stack.end())
        close();
}

void ControlViewController::close()
{
    // Runs once; later calls do nothing.
    if (m_closed)
        return;
    m_closed = true;
    // The timer is invalidated, not freed, so isLoopRunning can still read it.
    if (m_loopTimer)
        m_loopTimer->invalidate();
    // With the client freed, every command method returns early from here on.
    m_client.reset();
    if (m_tempSocket) {
        m_tempSocket->close(); // the port is free from here
        m_tempSocket->deleteLater();
    }
    // Queries and resets still waiting send nothing.
    Scheduler::cancelAll(this);
}

void ControlViewController::buildSegmentControl()
{
    const qreal width = DeviceProfile::current().width;
    // Segment 0 is the key pad and segment 1 the touch pad, as controlSelect reads the index.
    m_segment = new BarSegmentedControl({QStringLiteral("按键遥控"), QStringLiteral("触摸遥控")});
    ui::setTag(m_segment, kSegmentTag);
    m_segment->tintColor = Qt::white;
    // The bar's script face is not installed here: the default face, bold, at the same size.
    m_segment->setFont(ui::systemFont(16, true));
    m_segment->setSelectedSegmentIndex(0);
    // The bar's vertical centre is at 42 from system version 7 on, and at 22 before that.
    const qreal centreY = DeviceProfile::current().systemVersion.toDouble() >= 7 ? 42 : 22;
    ui::setFrame(m_segment, centred({width / 2, centreY}, {width - 110, 30}));
    connect(m_segment, &SegmentedControl::valueChanged, this, [this](int index) { controlSelect(index); });
    // Placed over the navigation bar rather than in the screen's view.
    naviBarAddCoverView(m_segment);
}

void ControlViewController::startReportReceiver()
{
    // Parented to the screen, so it is freed with the screen even if close never runs.
    auto *socket = new QUdpSocket(this);
    m_tempSocket = socket;
    const quint16 port = AppSettings::dongleReportPort();
    // Not shared: a second holder of the port would take the reports of this one.
    if (!socket->bind(QHostAddress::Any, port, QAbstractSocket::DontShareAddress)) {
        // After a failed bind, m_tempSocket still points at the unbound socket, so isListening is
        // false and close still frees it.
        qCWarning(lcCast) << "the report port" << port << "cannot be bound:" << socket->errorString()
                          << "- the remote control works without reports";
        return;
    }
    // Every queued datagram is drained on each signal; the loop stops if handling one has closed
    // the screen.
    connect(socket, &QUdpSocket::readyRead, this, [this, socket] {
        while (socket->hasPendingDatagrams()) {
            const QNetworkDatagram datagram = socket->receiveDatagram();
            if (datagram.isValid())
                didReceiveDatagram(datagram.data(), datagram.senderAddress());
            if (m_closed)
                return;
        }
    });
}

void ControlViewController::buildKeyBar(QWidget *bar, qreal height)
{
    const qreal width = DeviceProfile::current().width;
    const qreal middle = height / 2;
    // Home sits on the left, menu on the right and exit in the middle, each centred on the bar's
    // mid-height.
    const std::tuple<int, QPointF, QSizeF, const char *, const char *> keys[] = {
        {kHomeTag, {42, middle}, {kKeySide, kKeySide}, "home_normal.png", "home_press.png"},
        {kMenuTag, {width - 42, middle}, {kKeySide, kKeySide}, "menu_normal.png", "menu_press.png"},
        {kExitTag, {width / 2, middle}, {164, 44}, "exit_normal.png", "exit_press.png"},
    };
    for (const auto &[tag, centre, size, normal, pressed] : keys) {
        Button *key = keyButton(centred(centre, size), QString::fromLatin1(normal), QString::fromLatin1(pressed), tag);
        // Each key passes itself, so controlClick can read its tag.
        connect(key, &Button::clicked, this, [this, key] { controlClick(key); });
        ui::addSubview(bar, key);
    }
}

void ControlViewController::buildGestureView()
{
    const QSizeF screen = DeviceProfile::current().pointSize();
    const qreal top = CustomNaviBarView::barSize().height();
    // Both panes fill the screen below the navigation bar.
    const qreal width = screen.width(), height = screen.height() - top;
    m_gestureView = new View(QRectF(0, top, width, height));
    ui::setTag(m_gestureView, kGestureViewTag);
    ui::setBackgroundColor(m_gestureView, Qt::white);
    ui::addSubview(view(), m_gestureView);

    auto *surface = new GestureSurface;
    m_gestureTouchView = surface;
    ui::setTag(surface, kGestureTouchTag);
    // The surface leaves the bottom 80 points to the key bar.
    ui::setFrame(surface, 0, 0, width, height - 80);
    surface->setImage(Images::named(QStringLiteral("Gesture_Background.png")));
    ui::setUserInteractionEnabled(surface, true);
    surface->swiped = [this](const QPointF &position, const QPointF &velocity) { panEnded(position, velocity); };
    auto *tap = new TapGestureRecognizer(surface);
    // A tap confirms, toggling pause and play; the recognizer gives the location in the surface.
    connect(tap, &TapGestureRecognizer::tapped, this, [this, tap] { tapped(tap->locationInView()); });
    ui::addSubview(m_gestureView, surface);

    Label *hint = CustomControls::createLabelWithFrame(QRectF(0, (height - 80) / 2 - 15, width, 30), ui::systemFont(15),
                                                       Qt::gray, 0);
    hint->setText(QStringLiteral("滑动即选择，点击即确认"));
    ui::addSubview(surface, hint);
    // The touch mark is made once and hidden; showTouch moves it to each touch.
    m_showTouchImg = CustomControls::createImgView(QRectF(0, 0, kMarkSide, kMarkSide), QPixmap(), kTouchMarkTag);
    m_showTouchImg->setContentMode(ImageView::ContentMode::ScaleAspectFit);
    // It takes no input, so a touch on the mark still reaches the surface.
    ui::setUserInteractionEnabled(m_showTouchImg, false);
    ui::addSubview(surface, m_showTouchImg);
    m_showTouchImg->hide();

    auto *bar = new View(QRectF(0, height - 80, width, 80));
    ui::setBackgroundColor(bar, Qt::white);
    buildKeyBar(bar, 80);
    ui::addSubview(m_gestureView, bar);

    UserDefaults &defaults = UserDefaults::standard();
    // The guide shows only the first time, and the flag is saved before it shows.
    if (!defaults.boolForKey(kTeachEverShow)) {
        defaults.setBool(kTeachEverShow, true);
        defaults.synchronize();
        showGuide();
    }
}

void ControlViewController::showGuide()
{
    // A button covering the whole pane, so any tap on the guide hides it.
    auto *guide = new Button(QRectF(QPointF(0, 0), m_gestureView->size()));
    ui::setTag(guide, kGuideTag);
    ui::setBackgroundColor(guide, kPadBackground);
    auto *picture = new ImageView(Images::named(QStringLiteral("Control_gestureGuide.png")), guide);
    ui::setFrame(picture, centred(QPointF(guide->width() / 2.0, guide->height() / 2.0), {268, 268}));
    ui::setUserInteractionEnabled(picture, false);
    // Weak handle: the lambda does nothing once the guide has been freed.
    QPointer<Button> held(guide);
    connect(guide, &Button::clicked, this, [held] {
        if (held)
            held->hide(); // hideView:
    });
    ui::addSubview(m_gestureView, guide);
}

void ControlViewController::buildControlView()
{
    const QSizeF screen = DeviceProfile::current().pointSize();
    const qreal top = CustomNaviBarView::barSize().height();
    const qreal width = screen.width(), height = screen.height() - top;
    m_controlView = new View(QRectF(0, top, width, height));
    ui::setTag(m_controlView, kControlViewTag);
    ui::setBackgroundColor(m_controlView, kPadBackground);
    ui::addSubview(view(), m_controlView);

    // The volume keys sit at a quarter, a half and three quarters of the width, with the outer two
    // pushed 38 points outward.
    const std::tuple<int, qreal, const char *, const char *> volumeKeys[] = {
        {kVoiceDownTag, width / 4 - 38, "control_volume_down_btn", "control_volume_down_btn_press"},
        {kMuteTag, width / 2, "control_volume_off_btn", "control_volume_off_btn_press"},
        {kVoiceUpTag, width * 3 / 4 + 38, "control_volume_up_btn", "control_volume_up_btn_press"},
    };
    for (const auto &[tag, x, normal, pressed] : volumeKeys) {
        Button *key = keyButton(centred({x, 44}, {kKeySide, kKeySide}), QString::fromLatin1(normal),
                                QString::fromLatin1(pressed), tag);
        connect(key, &Button::clicked, this, [this, key] { voiceControlClick(key); });
        ui::addSubview(m_controlView, key);
    }

    // The pad sits 30 points above the pane's centre; padPressed measures from the pad's own
    // centre.
    auto *pad = new DirectionPad(centred({width / 2, height / 2 - 30}, {m_padSide, m_padSide}));
    m_centerView = pad;
    ui::setTag(pad, kCenterViewTag);
    ui::setBackgroundColor(pad, Qt::transparent);
    pad->pressed = [this](const QPointF &point) { padPressed(point); };
    pad->released = [this] { padReleased(); };
    ui::addSubview(m_controlView, pad);
    m_menuView = new ImageView(Images::named(QStringLiteral("control_menuBg.png")));
    ui::setFrame(m_menuView, 0, 0, m_padSide, m_padSide);
    // The menu picture and its key pictures take no input, so every press lands on the pad itself.
    ui::setUserInteractionEnabled(m_menuView, false);
    ui::addSubview(pad, m_menuView);
    const QPointF c(m_padSide / 2, m_padSide / 2);
    // Each arrow's centre lies the gap plus half the thickness from the pad's centre: with a 270
    // pad, a 20 gap and a 120 thickness, that is 80 points out from (135, 135).
    const qreal d = m_gap + m_thickness / 2;
    const std::tuple<int, QPointF, QSizeF> keys[] = {
        {kLeftTag, {c.x() - d, c.y()}, {m_thickness, m_length}},
        {kRightTag, {c.x() + d, c.y()}, {m_thickness, m_length}},
        {kUpTag, {c.x(), c.y() - d}, {m_length, m_thickness}},
        {kDownTag, {c.x(), c.y() + d}, {m_length, m_thickness}},
        {kOkTag, c, {m_okSide, m_okSide}},
    };
    for (const auto &[tag, centre, size] : keys) {
        auto *key = new ImageView(m_menuView);
        ui::setTag(key, tag);
        ui::setFrame(key, centred(centre, size));
        ui::setUserInteractionEnabled(key, false);
        ui::showInParent(key);
    }
    // The key pictures start with their normal images.
    resetMenuImage();

    // Here the key bar is 50 high and ends 80 above the bottom, leaving that space for the play
    // bar.
    auto *bar = new View(QRectF(0, height - 130, width, 50));
    ui::setBackgroundColor(bar, Qt::transparent);
    buildKeyBar(bar, 50);
    ui::addSubview(m_controlView, bar);
}

void ControlViewController::controlSelect(int index)
{
    // Index 1 is the touch pad; the chosen pane is raised above the other.
    m_isGestureView = index == 1;
    if (m_isGestureView)
        m_gestureView->raise();
    else
        m_controlView->raise();
}

// The play bar --------------------------------------------------------------------------------------

void ControlViewController::buildPlayBar()
{
    // Built once, on the first report, and only in the key-pad pane.
    const qreal width = DeviceProfile::current().width;
    const qreal height = m_controlView->height();
    auto *bar = new View(QRectF(0, height - 80, width, 80));
    m_currentPlayView = bar;
    ui::setTag(bar, kPlayBarTag);
    ui::setBackgroundColor(bar, Qt::white);

    Label *title = CustomControls::createLabelWithFrame(QRectF(10, 5, width - 20, 15), ui::systemFont(15), Qt::black,
                                                        kTitleLabelTag);
    title->setTextAlignment(Qt::AlignLeft);
    const QString name = m_videoDict.value(QStringLiteral("videoName")).toString();
    if (!name.isEmpty())
        title->setText(QStringLiteral("正在播放：%1").arg(name));
    ui::addSubview(bar, title);

    m_progressSlider1 = new Slider;
    ui::setTag(m_progressSlider1, kSliderTag);
    ui::setFrame(m_progressSlider1, 55, 27.5, width - 110, 15);
    ui::setBackgroundColor(m_progressSlider1, Qt::transparent);
    m_progressSlider1->setMinimumTrackImage(Images::named(QStringLiteral("Music_progress_greenLine")));
    m_progressSlider1->setMaximumTrackImage(Images::named(QStringLiteral("Music_progress_line")));
    m_progressSlider1->setThumbImage(Images::named(QStringLiteral("Media_green_thumb")));
    m_progressSlider1->minimumValue = 0;
    // The range is the duration known so far, which is 0 if the first report had none; takeReport
    // sets it again once a duration arrives.
    m_progressSlider1->maximumValue = float(m_duration);
    m_progressSlider1->setValue(float(m_time));
    // Dragging only updates the shown position; the seek is sent on release inside the slider.
    connect(m_progressSlider1, &Slider::valueChanged, this, [this] { progressSliderChanged(); });
    connect(m_progressSlider1, &Slider::touchUpInside, this, [this] { progressSliderChangedDone(); });
    ui::addSubview(bar, m_progressSlider1);

    m_currentTimeLabel1 =
        CustomControls::createLabelWithFrame(QRectF(10, 30, 45, 10), ui::systemFont(10), Qt::black, kPositionLabelTag);
    m_currentTimeLabel1->setText(timeText(m_time));
    ui::addSubview(bar, m_currentTimeLabel1);
    Label *total = CustomControls::createLabelWithFrame(QRectF(width - 55, 30, 45, 10), ui::systemFont(10), Qt::black,
                                                        kDurationLabelTag);
    total->setText(timeText(m_duration));
    ui::addSubview(bar, total);

    const std::tuple<int, qreal, const char *, const char *> keys[] = {
        {kCollectTag, width / 4 - 30, "control_collect_btn", "control_collect_btn_press"},
        {kRecommendTag, width / 2, "control_recommend_btn", "control_recommend_btn_press"},
        {kEpisodesTag, width * 3 / 4 + 30, "control_ episodes", "control_ episodes_press"},
    };
    for (const auto &[tag, x, normal, pressed] : keys) {
        Button *key =
            keyButton(centred({x, 60}, {62, 27}), QString::fromLatin1(normal), QString::fromLatin1(pressed), tag);
        connect(key, &Button::clicked, this, [this, key] { optionClick(key); });
        ui::addSubview(bar, key);
    }
    ui::addSubview(m_controlView, bar);
}

void ControlViewController::showPosition()
{
    if (m_currentTimeLabel1)
        m_currentTimeLabel1->setText(timeText(m_time));
}

void ControlViewController::progressSliderChanged()
{
    // The slider's float value is truncated to whole seconds.
    m_time = qint64(m_progressSlider1->value());
    showPosition();
}

void ControlViewController::progressSliderChangedDone()
{
    progressSliderChanged();
    if (!m_client)
        return;
    // Seconds become milliseconds, and play info is asked for again once the dongle has had time
    // to seek.
    seekTo(m_time * 1000);
    queryAfter(kAfterSeekSeconds);
}

void ControlViewController::timerLoop()
{
    // No tick while the slider is dragged or while paused, so neither the drag nor the paused
    // position is moved.
    if ((m_progressSlider1 && m_progressSlider1->isTracking()) || m_ifPause)
        return;
    // m_time counts on its own between reports, one second per tick, and the next report
    // overwrites it.
    ++m_time;
    showPosition();
    if (m_progressSlider1)
        m_progressSlider1->setValue(float(m_time));
}

bool ControlViewController::isListening() const
{
    // Listening means the report socket is bound; a failed bind leaves it unbound.
    return m_tempSocket && m_tempSocket->state() == QAbstractSocket::BoundState;
}

bool ControlViewController::isLoopRunning() const
{
    return m_loopTimer && m_loopTimer->isValid() && !m_loopTimer->isPaused();
}

// Reports ------------------------------------------------------------------------------------------

void ControlViewController::didReceiveDatagram(const QByteArray &data, const QHostAddress &sender)
{
    if (m_closed)
        return;
    // Only datagrams from the dongle's host count; the sender's port is not checked.
    if (m_dongle.isNull() || !sameHost(sender, m_dongle)) {
        qCInfo(lcCast) << "a datagram on the report port from" << sender.toString() << "is not the dongle's: ignored";
        return;
    }
    // At most 512 bytes of the report are logged.
    qCInfo(lcCast) << "dongle report:" << data.left(512);
    const std::optional<PlayInfoReport> report = PlayInfoReport::parse(data);
    // Reports that cannot be parsed are dropped without a word.
    if (report)
        takeReport(*report);
}

void ControlViewController::takeReport(const PlayInfoReport &report)
{
    // A report's time always replaces the local count; duration, volume and pause state change
    // only when the report carries them.
    m_time = report.time;
    if (report.duration)
        m_duration = *report.duration;
    if (report.volume)
        m_vol = *report.volume;
    if (const std::optional<bool> paused = report.paused())
        m_ifPause = *paused;
    if (m_currentPlayView) {
        showPosition();
        // When no duration is known, this is the only place the slider follows a report: slider at
        // 100 and report at 108 are 8 apart, so the slider moves; at 120 they are 20 apart, and it
        // stays put.
        const qint64 apart = m_time - qint64(m_progressSlider1->value());
        if (std::abs(apart) < kSliderFollowSeconds)
            m_progressSlider1->setValue(float(m_time));
    } else {
        buildPlayBar();
    }
    // With a duration, the slider's range and value are set outright and the tick resumes; without
    // one, the dongle is asked again in 3 s.
    if (m_duration != 0) {
        if (auto *total = ui::viewWithTag<Label>(m_currentPlayView, kDurationLabelTag))
            total->setText(timeText(m_duration));
        m_progressSlider1->minimumValue = 0;
        m_progressSlider1->maximumValue = float(m_duration);
        m_progressSlider1->setValue(float(m_time));
        TimerAddition::resumeTimer(m_loopTimer.get());
    } else {
        // The dongle has not started the video yet.
        queryAfter(kNotStartedSeconds);
    }
}

// Commands -----------------------------------------------------------------------------------------

void ControlViewController::queryAfter(double seconds)
{
    // The query is tied to this screen, so close cancels any still waiting.
    Scheduler::after(seconds, this, [this] { getPlayInfo(); });
}

void ControlViewController::seekTo(qint64 milliseconds)
{
    // The datagram carries the low 32 bits.
    vcontrol_seek(m_client.get(), int32_t(uint32_t(quint64(milliseconds))));
}

void ControlViewController::getPlayInfo()
{
    if (m_client)
        vcontrol_get_play_info(m_client.get());
}

void ControlViewController::pause()
{
    if (!m_client)
        return;
    // Toggles on the local pause state, which reports may also set. Playing resumes the tick and
    // asks for play info 0.5 s later.
    if (m_ifPause) {
        vcontrol_play(m_client.get());
        m_ifPause = false;
        TimerAddition::resumeTimer(m_loopTimer.get());
        queryAfter(kAfterPlaySeconds);
    } else {
        vcontrol_pause(m_client.get());
        m_ifPause = true;
        TimerAddition::pauseTimer(m_loopTimer.get());
    }
}

void ControlViewController::stopAirPlay()
{
    if (!m_client)
        return;
    vcontrol_stop(m_client.get());
    // Stopping pauses the local tick; the play bar stays.
    TimerAddition::pauseTimer(m_loopTimer.get());
}

void ControlViewController::mute()
{
    if (!m_client)
        return;
    // Sends the opposite of the local mute state, then flips that state.
    vcontrol_set_mute(m_client.get(), m_ifMute ? 0 : 1);
    m_ifMute = !m_ifMute;
}

void ControlViewController::voiceUp()
{
    if (!m_client)
        return;
    // The buttons step by 10, clamped to 100; any volume change counts as unmuted.
    m_vol = std::min<qint64>(m_vol + 10, 100);
    vcontrol_set_volume(m_client.get(), int32_t(m_vol));
    m_ifMute = false;
}

void ControlViewController::voiceDown()
{
    if (!m_client)
        return;
    m_vol = std::max<qint64>(m_vol - 10, 0);
    vcontrol_set_volume(m_client.get(), int32_t(m_vol));
    m_ifMute = false;
}

void ControlViewController::volumeUp()
{
    if (!m_client)
        return;
    // The pad and swipes step by 4, clamped: 98 becomes 100, not 102.
    m_vol = std::min<qint64>(m_vol + 4, 100);
    vcontrol_set_volume(m_client.get(), int32_t(m_vol));
    m_ifMute = false;
}

void ControlViewController::volumeDown()
{
    if (!m_client)
        return;
    m_vol = std::max<qint64>(m_vol - 4, 0);
    vcontrol_set_volume(m_client.get(), int32_t(m_vol));
    m_ifMute = false;
}

void ControlViewController::goLeft()
{
    if (!m_client)
        return;
    // Back 20 s, never below 1 s: at m_time 15, 15 - 20 is below 2, so it seeks to 1000 ms and
    // m_time becomes 1.
    seekTo(m_time - 20 < 2 ? 1000 : (m_time - 20) * 1000);
    m_time = std::max<qint64>(m_time - 20, 1);
    // A seek is taken to mean playing resumes.
    m_ifPause = false;
    queryAfter(kAfterSeekSeconds);
}

void ControlViewController::goRight()
{
    if (!m_client)
        return;
    // No upper bound here; the next report overwrites m_time.
    seekTo((m_time + 20) * 1000);
    m_time += 20;
    m_ifPause = false;
    queryAfter(kAfterSeekSeconds);
}

// The key pad ---------------------------------------------------------------------------------------

void ControlViewController::padPressed(const QPointF &point)
{
    // Presses count only on the key-pad pane.
    if (m_isGestureView)
        return;
    const qreal width = DeviceProfile::current().width;
    // point is in the pad's coordinates: x is checked against the screen width and y against the
    // pad side, then the circle test below decides.
    if (point.x() < 0 || point.x() > width || point.y() < 0 || point.y() > m_padSide)
        return;
    const qreal dx = point.x() - m_padSide / 2, dy = point.y() - m_padSide / 2;
    // distance is the squared distance from the pad's centre, compared with squared radii.
    const qreal distance = dx * dx + dy * dy;
    if (distance > (m_padSide / 2) * (m_padSide / 2))
        return;
    const auto press = [this](int tag, const char *picture) {
        if (auto *key = ui::viewWithTag<ImageView>(m_menuView, tag)) {
            key->setImage(Images::named(QString::fromLatin1(picture)));
            return key;
        }
        return static_cast<ImageView *>(nullptr);
    };
    // Inside the ok circle means ok; elsewhere the larger of |dx| and |dy| picks the arrow. On a
    // 270 pad, a press at (200, 150) has dx 65 and dy 15, so it is the right key.
    if (distance < (m_okSide / 2) * (m_okSide / 2)) {
        if (ImageView *ok = press(kOkTag, "control_ok_btn_press.png"))
            btnClickAnim(ok);
        pause();
    } else if (std::abs(dx) > std::abs(dy)) {
        if (dx > 0) {
            press(kRightTag, "control_right_btn_press.png");
            goRight();
        } else {
            press(kLeftTag, "control_left_btn_press.png");
            goLeft();
        }
    } else if (dy > 0) {
        press(kDownTag, "control_down_btn_press.png");
        volumeDown();
    } else {
        press(kUpTag, "control_up_btn_press.png");
        volumeUp();
    }
    // Marks a press that counted, so the release schedules its own reset.
    m_isMenuClick = true;
    btnClickSound();
    showProgressMessageInView(view());
    // Two resets follow a press: 1 s after it, and 0.2 s after the release.
    Scheduler::after(kMenuResetSeconds, this, [this] { resetMenuImage(); });
}

void ControlViewController::padReleased()
{
    if (!m_isMenuClick)
        return;
    Scheduler::after(kMenuReleaseSeconds, this, [this] { resetMenuImage(); });
    m_isMenuClick = false;
}

void ControlViewController::resetMenuImage()
{
    const std::pair<int, const char *> normal[] = {
        {kLeftTag, "control_left_btn.png"}, {kRightTag, "control_right_btn.png"}, {kUpTag, "control_up_btn.png"},
        {kDownTag, "control_down_btn.png"}, {kOkTag, "control_ok_btn.png"},
    };
    for (const auto &[tag, picture] : normal)
        if (auto *key = ui::viewWithTag<ImageView>(m_menuView, tag))
            key->setImage(Images::named(QString::fromLatin1(picture)));
}

void ControlViewController::voiceControlClick(Button *key)
{
    // Only the volume keys vibrate, and only when the manager's shake setting is on.
    if (AppManager::instance().isShake)
        SystemSound::shared().playSystemSound(SystemSound::kVibrate);
    btnClickSound();
    btnClickAnim(key);
    showProgressMessageInView(view());
    switch (ui::tag(key)) {
    case kVoiceDownTag:
        voiceDown();
        break;
    case kMuteTag:
        mute();
        break;
    case kVoiceUpTag:
        voiceUp();
        break;
    default:
        break;
    }
}

void ControlViewController::controlClick(Button *key)
{
    btnClickAnim(key);
    btnClickSound();
    showProgressMessageInView(view());
    const int tag = ui::tag(key);
    // Home and exit both stop playback; menu gives feedback only.
    if (tag == kHomeTag || tag == kExitTag)
        stopAirPlay();
}

// The touch pad -------------------------------------------------------------------------------------

void ControlViewController::panEnded(const QPointF &position, const QPointF &velocity)
{
    // The larger velocity component decides. Equal non-zero components fall to the vertical case,
    // and zero velocity does nothing.
    const qreal vx = velocity.x(), vy = velocity.y();
    if (std::abs(vx) > std::abs(vy)) {
        if (vx > 0) {
            // The kinds index the marks in showTouch: 1 right, 2 left, 3 down, 4 up.
            showTouch(1, position);
            goRight();
        } else {
            showTouch(2, position);
            goLeft();
        }
    } else if (vy > 0) {
        showTouch(3, position);
        volumeDown();
    } else if (vy < 0) {
        showTouch(4, position);
        volumeUp();
    }
}

void ControlViewController::tapped(const QPointF &position)
{
    // Kind 0 is the confirm mark.
    showTouch(0, position);
    pause();
}

void ControlViewController::showTouch(int kind, const QPointF &position)
{
    static const char *const marks[] = {"Control_sure.png", "Control_arrowRight.png", "Control_arrowLeft.png",
                                        "Control_arrowDown.png", "Control_arrowUp.png"};
    if (kind < 0 || kind > 4 || !m_showTouchImg)
        return;
    const qreal width = view()->width();
    const qreal height = m_gestureTouchView->height();
    // The mark's centre is kept 33 points inside, so the whole 66-point mark stays on the surface;
    // max keeps the range valid when the surface is narrower than the mark.
    const QPointF held(std::clamp(position.x(), kMarkInset, std::max(kMarkInset, width - kMarkInset)),
                       std::clamp(position.y(), kMarkInset, std::max(kMarkInset, height - kMarkInset)));
    m_showTouchImg->setImage(Images::named(QString::fromLatin1(marks[kind])));
    ui::setFrame(m_showTouchImg, centred(held, {kMarkSide, kMarkSide}));
    m_showTouchImg->show();
    m_showTouchImg->raise();
    showProgressMessageInView(m_gestureTouchView);
    // Weak handle, so the hide is skipped if the mark has been freed in the 0.2 s.
    QPointer<ImageView> mark = m_showTouchImg;
    Scheduler::after(kMarkSeconds, this, [mark] {
        if (mark)
            mark->hide();
    });
}

// Key feedback --------------------------------------------------------------------------------------

void ControlViewController::btnClickAnim(QWidget *key)
{
    // The ripple is added as a sibling over the key, so a key without a parent gets none.
    QWidget *parent = key ? key->parentWidget() : nullptr;
    if (!parent)
        return;
    const QRectF frame = ui::frame(key);
    auto *ripple = new View(frame);
    ripple->layer().cornerRadius = std::min(frame.width(), frame.height()) / 2;
    ui::setBackgroundColor(ripple, kGreen);
    ui::setAlpha(ripple, 0.8);
    ui::setUserInteractionEnabled(ripple, false);
    ui::addSubview(parent, ripple);
    QPointer<View> held(ripple);
    ui::animate(
        ripple, kRippleSeconds,
        [held, frame](double t) {
            if (!held)
                return;
            // Over 0.5 s the ripple grows to 1.5 times the key's size around its centre while
            // fading from 0.8 to 0: at t 0.5, a 48-point key's ripple is 60 wide at alpha 0.4.
            const qreal scale = 1 + 0.5 * t;
            ui::setFrame(held, centred(frame.center(), frame.size() * scale));
            held->layer().cornerRadius = std::min(frame.width(), frame.height()) * scale / 2;
            ui::setAlpha(held, 0.8 * (1 - t));
        },
        [held] {
            if (held)
                ui::removeFromSuperview(held);
        });
}

void ControlViewController::btnClickSound()
{
    SystemSoundMessage(QStringLiteral("Tock"), QStringLiteral("caf")).playSystemSound();
}

void ControlViewController::showProgressMessageInView(QWidget *over)
{
    if (!over)
        return;
    // Each press adds its own notice over the view, and the notice removes itself once hidden
    // after 1 s.
    auto *hud = new ProgressHUD(over);
    hud->setMode(ProgressHUD::Mode::Text);
    hud->setLabelText(kSentNotice);
    hud->setLabelFont(ui::systemFont(13));
    hud->margin = 3;
    hud->yOffset = 150;
    hud->cornerRadius = 4;
    hud->color = CustomControls::blackHalf();
    hud->removeFromSuperViewOnHide = true;
    // A notice, not a lock: the next key goes through while it shows.
    ui::setUserInteractionEnabled(hud, false);
    ui::addSubview(over, hud);
    hud->show(true);
    hud->hide(true, kNoticeSeconds);
}

// Collect and recommend -----------------------------------------------------------------------------

void ControlViewController::optionClick(Button *key)
{
    const int tag = ui::tag(key);
    if (tag == kEpisodesTag) {
        qCInfo(lcCast) << "the episode list is not offered on the remote control";
        return;
    }
    // Tags other than collect and recommend do nothing.
    if (tag != kCollectTag && tag != kRecommendTag)
        return;
    const QString videoId = m_videoDict.value(QStringLiteral("videoId")).toString();
    const QString videoType = m_videoDict.value(QStringLiteral("videoType")).toString();
    // Without an id and a type in the video dictionary, nothing is sent.
    if (videoId.isEmpty() || videoType.isEmpty())
        return;
    // The video type goes as the class id, with the subtitle "1"; the identity tells
    // didReceiveResponse which reply is which.
    if (tag == kCollectTag)
        requestUserBehaviorWithType(BehaviorRecord::kCollect, videoId, videoType, QStringLiteral("1"),
                                    BehaviorRecord::kCollectIdentity);
    else
        requestUserBehaviorWithType(BehaviorRecord::kRecommend, videoId, videoType, QStringLiteral("1"),
                                    BehaviorRecord::kRecommendIdentity);
}

void ControlViewController::requestUserBehaviorWithType(const QString &behaviorType, const QString &videoId,
                                                        const QString &classId, const QString &subTitle,
                                                        const QString &identity)
{
    BehaviorRecord::send(this, behaviorType, BehaviorRecord{videoId, classId, subTitle}, identity);
}

void ControlViewController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    // Replies with other identities do not belong to this screen.
    const bool collect = identity == BehaviorRecord::kCollectIdentity;
    if (!collect && identity != BehaviorRecord::kRecommendIdentity)
        return;
    const QJsonValue status = CommonMethod::validateResult(reply, QStringLiteral("responseStatus"));
    if (!status.isObject())
        return; // nothing the user can be told
    const QString msg = RecordJson::keyText(ResponseModel(status).msg);
    // The success message is replaced by this screen's own confirmation; any other message is
    // shown as the reply gives it.
    if (msg == BehaviorRecord::kSuccessMsg)
        CustomControls::showProgressMessageInView(view(),
                                                  collect ? QStringLiteral("收藏成功") : QStringLiteral("推荐成功"));
    else
        CustomControls::showProgressMessageInView(view(), msg);
}
