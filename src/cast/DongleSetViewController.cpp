/*
 * Sets up a casting dongle: it finds the dongle either through a device search on the phone's
 * network or over the dongle's own hotspot, lets the user pick a network for it to join, sends the
 * password and then confirms the join. The screen draws a state picture above a scroll view that
 * holds, in turn, the guide, the table of dongles and networks, and the success panel. A shared
 * DongleSetFlow keeps the flow's state and runs requests on workers, bringing results back to the
 * main thread. It reaches views only through its guarded screen pointer. The usual order is:
 * appearance, then either a scan and status poll or a search with a delayed outcome, then a row
 * tap, the join and a timed check. Passwords sit in a secret store under a key made from the SSID;
 * they are filed after a confirmed join and removed after a failed one.
 */
#include "DongleSetViewController.h"

#include "Background.h"
#include "BusyHUD.h"
#include "CastLog.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "HYCircleLoadingView.h"
#include "Images.h"
#include "NetworkService.h"
#include "ProgressHUD.h"
#include "Scheduler.h"
#include "ScrollView.h"
#include "SecretStore.h"
#include "TabBarShell.h"
#include "Turn.h"
#include "UserDefaults.h"
#include "Window.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QThread>
#include <QtMath>

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

const QString kSearchingText = QStringLiteral("正在搜索飞屏设备...");
const QString kHelpText =
    QStringLiteral("1、在手机 “设置” 中打开 “无线局域网”\n\n2、连接澜图飞屏设备Beamo-xxxx\n\n3、手机成功连接澜图飞屏");
// The lead of the second success line, measured to place the push icon in the blank run of that
// line and the next.
const QString kLineOneLead = QStringLiteral("1、欣赏在线视频,点击播放页面的");

// A picture drawn at half its natural size (the expand arrow).
QPixmap halfSize(QPixmap picture)
{
    // Doubling the ratio halves the logical size: a 40×20 pixel picture at ratio 1 then lays out
    // as 20×10 points.
    picture.setDevicePixelRatio(picture.devicePixelRatio() * 2);
    return picture;
}

// Labels have a transparent background; a null parent leaves the caller to add the label to a
// view.
Label *makeLabel(const QRectF &frame, qreal points, const QColor &color, const QString &text, QWidget *parent,
                 Qt::Alignment alignment = Qt::AlignLeft, bool bold = false)
{
    auto *label = new Label(frame, parent);
    ui::setBackgroundColor(label, Qt::transparent);
    label->setFont(ui::systemFont(points, bold));
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setText(text);
    return label;
}

} // namespace

// ---- the set-up's flow

namespace {

const QString kFirstState = QStringLiteral("Dongle_firstState.png");
const QString kSecondState = QStringLiteral("Dongle_secondState.png");
const QString kThirdState = QStringLiteral("Dongle_thirdState.png");
const QString kFourthState = QStringLiteral("Dongle_fourthState.png");
const QString kJoinFailed = QStringLiteral("飞屏连接网络失败！\n请重新尝试。");

// Raised by each flow's constructor and lowered by its destructor; liveFlows reports it, so it
// shows flows still held by pending work after their screen has gone.
std::atomic<int> g_liveFlows{0};

// The phone's Wi-Fi, read afresh at every use: the user changes it in the phone's settings
// while the screen waits.
QString phoneSsid()
{
    return CommonMethod::getDeviceCurrentWifi();
}

// The outcome of a status poll, computed on the worker.
struct PollVerdict
{
    bool joined = false;
    QString ssid; // the network the dongle reports as joined
};

// Status queries back to back: "COMPLETED" ends it, "DISCONNECTED" or a null status fails at
// once; anything else (another status, no reply, no arguments) is asked again, ten times at most.
PollVerdict pollJoinStatus()
{
    // The loop sends kPollRepeats + 1 queries with no pause between them: starting from 2, queries
    // run at 2, 1 and 0, and the check after the third one returns.
    int requestTimes = DongleSetViewController::kPollRepeats;
    for (;;) {
        const std::optional<WifiResultVo> reply = NetworkService::dongleGetWifi();
        // A missing reply or missing arguments falls through to the countdown, the same as an
        // unknown status; a non-string status that is not null is also asked again.
        if (reply && reply->arguments) {
            const QJsonValue status = reply->arguments->status;
            if (status.isString() && status.toString() == QLatin1String("COMPLETED"))
                return {true, reply->arguments->ssid.toVariant().toString()};
            if (status.isNull() || (status.isString() && status.toString() == QLatin1String("DISCONNECTED")))
                return {};
        }
        if (requestTimes < 1)
            return {};
        --requestTimes;
    }
}

// The names the dongle sees, as received.
QStringList scannedNames()
{
    const std::optional<WifiListVo> reply = NetworkService::dongleRefreshWifiList();
    // A failed refresh gives an empty list, which applyScan turns into two empty lists.
    return reply ? reply->names() : QStringList();
}

std::optional<QString> rememberedPassword(const QString &ssid)
{
    // A stored empty password is returned as found; callers test for emptiness themselves.
    const SecretStore::Result found = SecretStore().get(DongleSetViewController::passwordKey(ssid));
    if (found.ok())
        return found.value;
    // A missing entry is the normal case and is not logged; any other store error is logged and
    // treated as missing.
    if (found.error != SecretStore::Error::NotFound)
        qCWarning(lcCast).noquote() << "no remembered Wi-Fi password, the user types it:" << found.message;
    return std::nullopt;
}

void rememberPassword(const QString &ssid, const QString &password)
{
    const SecretStore::Result stored = SecretStore().set(DongleSetViewController::passwordKey(ssid), password);
    if (!stored.ok())
        qCWarning(lcCast).noquote() << "the Wi-Fi password is not remembered:" << stored.message;
}

void forgetPassword(const QString &ssid)
{
    const SecretStore::Result removed = SecretStore().remove(DongleSetViewController::passwordKey(ssid));
    // Removing an entry that was never stored counts as success.
    if (!removed.ok() && removed.error != SecretStore::Error::NotFound)
        qCWarning(lcCast).noquote() << "the remembered Wi-Fi password stays:" << removed.message;
}

// An alert with the one button "确定"; it needs no screen behind it.
void showPlainAlert(const QString &message, AlertViewDelegate *delegate = nullptr)
{
    // With the screen as delegate, the one button reports index 0, which
    // alertViewClickedButtonAtIndex ignores; once the screen is gone the delegate is null.
    auto *alert = new AlertView(QString(), message, delegate, QStringLiteral("确定"));
    ui::setTag(alert, DongleSetViewController::PlainAlert);
    alert->show();
}

} // namespace

// The flow's state and steps. Pending work (requests on workers, the timed checks) holds it,
// so leaving the screen cancels nothing; every view update goes through `screen`, which is
// null once the screen has gone. Its steps run on the main thread; the workers only send,
// read and compute, and hand their results over with Background::toMain.
struct DongleSetFlow : std::enable_shared_from_this<DongleSetFlow>
{
    DongleSetFlow() { ++g_liveFlows; }
    ~DongleSetFlow() { --g_liveFlows; }

    // A flow may be released last by a worker; it owns main-thread objects (the AirPlay
    // manager), so it is deleted on the main thread.
    static std::shared_ptr<DongleSetFlow> make()
    {
        // The custom deleter is what makes make() the only proper way to create a flow, because it
        // decides the thread of deletion.
        return std::shared_ptr<DongleSetFlow>(new DongleSetFlow, [](DongleSetFlow *flow) {
            QCoreApplication *app = QCoreApplication::instance();
            // With no application object, or when already on its thread, the flow is deleted at
            // once; otherwise deletion is queued to the application's thread.
            if (!app || QThread::currentThread() == app->thread())
                delete flow;
            else
                QMetaObject::invokeMethod(
                    app, [flow] { delete flow; }, Qt::QueuedConnection);
        });
    }

    // Set by the screen's constructor; QPointer turns it null when the screen is destroyed, so
    // every step checks it before touching views.
    QPointer<DongleSetViewController> screen;
    // True only after a device search found a dongle; didSelectRow uses it to choose between a
    // switch prompt and a direct join.
    bool ifConnectSuccess = false;
    // Set when a poll follows a join, so failedConnectWifi knows to show the failure alert and
    // rescan instead of failing quietly.
    bool getIfSuccess = false;
    // Set by confirming a switch alert; it keeps the table visible after the hotspot scan, and a
    // quiet failure clears it.
    bool ifChangeWifiOrDevice = false;
    // Set by a refresh away from the hotspot; hasClickRefeshWifi consumes it when the search finds
    // a dongle.
    bool ifRefreshWifi = false;
    // The refresh gate: refresh clears it, and refreshStatusArrived or
    // managerDidFindAvailableDevice opens it again.
    bool canRefreshWifi = true;
    QString selectedSsid;
    // Set from the remembered password or the password alert; it is filed only when non-empty and
    // the join is confirmed.
    std::optional<QString> wifiPwd;
    // Replaced by every checkAirPlayService call, which destroys the previous manager along with
    // its search.
    std::unique_ptr<AKAirplayManager> manager;

    void showBusy()
    {
        // One indicator at a time: two steps that show it in a row leave one to hide.
        if (screen) {
            // Hides any earlier busy indicators before adding a new one, so repeated calls never
            // stack them.
            hideBusyHUDs(screen->view(), false);
            BusyHUD(screen->view(), true);
        }
    }
    void hideBusy()
    {
        if (screen)
            hideBusyHUDs(screen->view(), true);
    }
    void picture(const QString &name)
    {
        if (screen)
            screen->showStatePicture(name);
    }
    void rebuildTable()
    {
        if (screen)
            screen->refreshWifiTable();
    }
    void dropSuccessView()
    {
        // Clears the pointer as well, so ensureSuccessView can build the panel again later.
        if (screen && screen->m_successView) {
            ui::removeFromSuperview(screen->m_successView);
            screen->m_successView = nullptr;
        }
    }
    void ensureSuccessView()
    {
        // Builds the panel only when none exists, so repeated refreshes never stack panels.
        if (screen && screen->m_dongleView && !screen->m_successView) {
            screen->m_dongleView->addSubview(screen->createSuccessView());
            screen->createSuccessViewControls();
        }
    }

    void checkAirPlayService()
    {
        // The delegate is set only while the screen exists; the search runs either way, and its
        // result is read later through foundServices.
        manager = std::make_unique<AKAirplayManager>();
        if (screen)
            manager->setDelegate(screen.data());
        manager->setIfCheckDevice(true);
        manager->findDevices();
    }

    bool managerDidFindAvailableDevice()
    {
        QStringList dongles;
        if (manager) {
            // Only services whose name carries the hotspot prefix count; for example, found
            // services "TV" and a prefixed name give one dongle.
            for (const BonjourService &service : manager->foundServices())
                if (service.name.startsWith(QLatin1String("Beamo")))
                    dongles.append(service.name);
        }
        // Reopens refresh whether or not anything was found, because the home-network refresh ends
        // here.
        canRefreshWifi = true;
        if (screen) {
            screen->BeamoArr = dongles;
            screen->wifiArr.clear();
            const QString phone = phoneSsid();
            // The phone's network is listed as the only network, and only when a dongle was found
            // on it; a null SSID adds nothing.
            if (!dongles.isEmpty() && !phone.isNull())
                screen->wifiArr.append(phone);
        }
        return !dongles.isEmpty();
    }

    // The search's outcome, 5 s after the AirPlay check started.
    void refreshCheckAvailableAirPlayService()
    {
        if (DongleSetViewController *s = screen) {
            if (s->m_dongleView) {
                // The spinner is removed only when the searching label is still present, so a
                // screen rebuilt in the meantime keeps its own views.
                if (QWidget *label =
                        ui::viewWithTag(s->m_dongleView->contentView(), DongleSetViewController::SearchingLabel)) {
                    ui::removeFromSuperview(label);
                    if (s->m_circleLoading) {
                        s->m_circleLoading->stopAnimation();
                        ui::removeFromSuperview(s->m_circleLoading);
                    }
                }
            }
        }
        // The phone's network is read before the outcome, and on success it becomes the network
        // the table marks as connected.
        const QString phone = phoneSsid();
        if (managerDidFindAvailableDevice()) {
            picture(kFourthState);
            ifConnectSuccess = true;
            if (screen)
                screen->currentSsid = phone;
            // After a refresh only the table and panel are rebuilt; otherwise the whole success
            // layout replaces the scroll view's content.
            if (ifRefreshWifi)
                hasClickRefeshWifi();
            else if (screen)
                screen->loadDongleConnectSuccessView();
            return;
        }
        ifConnectSuccess = false;
        UserDefaults &defaults = UserDefaults::standard();
        // The first failure ever sets the flag and offers a start button; every later failure goes
        // straight to the guide.
        if (defaults.boolForKey(DongleSetViewController::kFirstConnectDongle)) {
            if (screen)
                screen->reloadDongleGuideView();
        } else {
            defaults.setBool(DongleSetViewController::kFirstConnectDongle, true);
            DongleSetViewController *s = screen;
            // The start button is added only once, looked up by its tag, so a second failure
            // before any tap adds no duplicate.
            if (s && s->m_dongleView &&
                !ui::viewWithTag(s->m_dongleView->contentView(), DongleSetViewController::StartButton)) {
                s->clearScrollView();
                s->dropTableAndSuccessView();
                s->m_dongleView->addSubview(s->createStartConnectBtnWithTitle(QStringLiteral("开始连接"),
                                                                              DongleSetViewController::StartButton));
            }
        }
        // The not-found message is shown in either case, naming the phone's network.
        if (screen && screen->m_dongleView)
            DongleSetViewController::showProgressMessageInView(
                screen->m_dongleView, u' ' + phone + QStringLiteral("局域网内没有搜索到飞屏设备 "));
    }

    // New lists from the names the dongle sees: on the hotspot the phone's own dongle first.
    void applyScan(const QStringList &names)
    {
        // Empty names clear both lists, leaving the table with only its placeholder rows.
        if (!screen)
            return;
        QStringList dongles, networks;
        if (!names.isEmpty()) {
            // The phone's current network comes first among the dongles, since on this path the
            // phone is joined to a dongle's hotspot; an empty name is skipped.
            const QString phone = CommonMethod::fetchSSIDInfo().value(QStringLiteral("SSID")).toString();
            if (!phone.isEmpty())
                dongles.append(phone);
            for (const QString &received : names) {
                // The prefix is tested on the name as received.
                (DongleSetViewController::isDongleHotspot(received) ? dongles : networks)
                    .append(WifiListVo::cleanedName(received));
            }
        }
        screen->BeamoArr = dongles;
        screen->wifiArr = networks;
    }

    // The hotspot check: the scan, the rebuilt table (hidden unless the user is changing
    // dongle or network), the indicator again, then the status poll.
    void sendDongleConnectWifi()
    {
        // The indicator goes up before the worker starts, so the scan runs behind it.
        showBusy();
        auto self = shared_from_this();
        // One worker runs the scan and then the whole poll; the main-thread hand-offs are posted
        // in this order.
        Background::start([self] {
            const QStringList names = scannedNames();
            Background::toMain([self, names] {
                self->applyScan(names);
                // refreshWifiTable ends by hiding every busy indicator, which is why the indicator
                // is shown again before the poll's result arrives.
                self->rebuildTable();
                if (self->screen && self->screen->m_tableView && !self->ifChangeWifiOrDevice)
                    self->screen->m_tableView->hide();
            });
            Background::toMain([self] { self->showBusy(); });
            const PollVerdict verdict = pollJoinStatus();
            Background::toMain([self, verdict] { self->pollEnded(verdict); });
        });
    }

    void pollEnded(const PollVerdict &verdict)
    {
        // A confirmed join here means the dongle is on the network while the phone is still on its
        // hotspot, so no device-search success is recorded.
        if (verdict.joined) {
            if (screen)
                screen->currentSsid = verdict.ssid;
            // Only this screen's latest join files its password, and only under the network
            // it was typed for.
            if (wifiPwd && !wifiPwd->isEmpty() && !selectedSsid.isEmpty() && verdict.ssid == selectedSsid)
                rememberPassword(selectedSsid, *wifiPwd);
            ifConnectSuccess = false;
            picture(kThirdState);
            if (screen)
                screen->loadDongleConnectSuccessView();
            hideBusy();
            return;
        }
        // A failed join forgets the password for the chosen network, so the next tap on it asks
        // again.
        if (!selectedSsid.isEmpty())
            forgetPassword(selectedSsid);
        selectedSsid = QString();
        if (screen) {
            screen->currentSsid = QString();
            // The table is shown again even when ifChangeWifiOrDevice had kept it hidden, so the
            // user can pick another network.
            if (screen->m_tableView)
                screen->m_tableView->show();
        }
        failedConnectWifi();
    }

    void failedConnectWifi()
    {
        // Without a preceding join, such as the first poll on appearance, a failure just resets
        // and redraws without an alert.
        if (!getIfSuccess) {
            ifConnectSuccess = false;
            ifChangeWifiOrDevice = false;
            rebuildTable();
            hideBusy();
            return;
        }
        // The poll followed a join: say so, and scan again under the indicator.
        getIfSuccess = false;
        // The alert goes up before the rescan, and the rescan's rebuild removes the indicator left
        // from the join.
        showPlainAlert(kJoinFailed, screen.data());
        auto self = shared_from_this();
        Background::start([self] {
            const QStringList names = scannedNames();
            Background::toMain([self, names] {
                self->applyScan(names);
                self->dropSuccessView();
                self->rebuildTable();
                self->hideBusy();
            });
        });
    }

    // A section-1 row: the join with the remembered password, or the password alert.
    void chooseNetwork(const QString &ssid)
    {
        // The chosen name is also written to defaults, where
        // getDeviceAndDongleCurrentStateInThread compares it with the phone's network after the
        // join.
        selectedSsid = ssid;
        const std::optional<QString> remembered = rememberedPassword(ssid);
        UserDefaults &defaults = UserDefaults::standard();
        defaults.setObject(DongleSetViewController::kDongleSelectedWiFi, ssid);
        defaults.synchronize();
        if (remembered && !remembered->isEmpty()) {
            wifiPwd = *remembered;
            // The deadline is taken at the tap, so the check still lands kJoinCheckSeconds after
            // it however long the request takes.
            join(*remembered, Scheduler::now() + DongleSetViewController::kJoinCheckSeconds);
        } else if (screen) {
            // The secure-input alert is tagged PasswordAlert; its confirmation goes through
            // alertViewClickedButtonAtIndex to join.
            screen->showAlertView(QStringLiteral("请输入局域网%1的密码").arg(ssid),
                                  DongleSetViewController::PasswordAlert, true);
        }
    }

    // connect-wifi on a worker; the check at the mark (4 s after the tap or the
    // confirmation), or at once when the request took longer.
    void join(const QString &password, double mark)
    {
        showBusy();
        auto self = shared_from_this();
        // The SSID is copied now, so a later change to selectedSsid cannot alter the request
        // already started.
        const QString ssid = selectedSsid;
        Background::start([self, ssid, password, mark] {
            NetworkService::dongleSetWifi(ssid, password); // the reply is not read
            Background::toMain([self, mark] {
                // For example, with a 4 s mark and a request taking 1.5 s, the check runs 2.5 s
                // after the reply; a 6 s request gives a delay of 0 and an immediate check.
                Scheduler::after(std::max(0.0, mark - Scheduler::now()), QCoreApplication::instance(),
                                 [self] { self->getDeviceAndDongleCurrentStateInThread(); });
            });
        });
    }

    void getDeviceAndDongleCurrentStateInThread()
    {
        const QString phone = phoneSsid();
        auto self = shared_from_this();
        // Three cases by the phone's network: still on a dongle's hotspot, so the join is
        // confirmed by polling; already on the chosen network, so the dongle is searched for
        // there; anything else, so the user is sent back to the guide.
        if (DongleSetViewController::isDongleHotspot(phone)) {
            // Marks this poll as following a join, so a failure is reported with an alert.
            getIfSuccess = true;
            Background::start([self] {
                const PollVerdict verdict = pollJoinStatus();
                Background::toMain([self, verdict] { self->pollEnded(verdict); });
            });
        } else if (!phone.isEmpty() &&
                   phone == UserDefaults::standard().stringForKey(DongleSetViewController::kDongleSelectedWiFi)) {
            checkAirPlayService();
            Scheduler::after(DongleSetViewController::kAirPlayCheckSeconds, QCoreApplication::instance(),
                             [self] { self->checkHasAvailableDevice(); });
        } else {
            showPlainAlert(QStringLiteral("手机网络已变更，请将手机网络连接至飞屏，再点击'下一步'"), screen.data());
            hideBusy();
            if (screen)
                screen->reloadDongleGuideView();
        }
    }

    // The check on the chosen home network after a join.
    void checkHasAvailableDevice()
    {
        if (managerDidFindAvailableDevice()) {
            picture(kFourthState);
            ifConnectSuccess = true;
            // Unlike pollEnded, the SSID is not compared here: finding a dongle on the chosen
            // network is the confirmation.
            if (wifiPwd && !wifiPwd->isEmpty() && !selectedSsid.isEmpty())
                rememberPassword(selectedSsid, *wifiPwd);
            hideBusy();
            if (screen)
                screen->loadDongleConnectSuccessView();
            return;
        }
        if (!selectedSsid.isEmpty())
            forgetPassword(selectedSsid);
        selectedSsid = QString();
        // The failure alert goes up before the guide replaces the table and panel.
        showPlainAlert(kJoinFailed, screen.data());
        hideBusy();
        if (screen)
            screen->reloadDongleGuideView();
    }

    void refresh(Button *sender)
    {
        // A second tap while a refresh runs, or a tap after the screen has gone, does nothing.
        if (!canRefreshWifi || !screen)
            return;
        canRefreshWifi = false;
        DongleSetViewController::setAnimation(sender);
        // Only the other section's refresh button is disabled; the tapped one shows the spin.
        const int other = ui::tag(sender) == DongleSetViewController::RefreshDongles
                              ? DongleSetViewController::RefreshNetworks
                              : DongleSetViewController::RefreshDongles;
        if (screen->m_tableView) {
            if (QWidget *button = ui::viewWithTag(screen->m_tableView, other))
                button->setEnabled(false);
        }
        auto self = shared_from_this();
        // On the hotspot, both buttons' disabled state and spin end with the old table, because
        // rebuildTable makes a new table with fresh header buttons.
        if (DongleSetViewController::isDongleHotspot(phoneSsid())) {
            Background::start([self] {
                const QStringList names = scannedNames();
                Background::toMain([self, names] {
                    self->applyScan(names);
                    self->rebuildTable();
                });
                const std::optional<WifiResultVo> reply = NetworkService::dongleGetWifi();
                PollVerdict verdict;
                // Only an exact "COMPLETED" string counts; toString on a non-string status gives
                // an empty string.
                if (reply && reply->arguments && reply->arguments->status.toString() == QLatin1String("COMPLETED"))
                    verdict = {true, reply->arguments->ssid.toVariant().toString()};
                Background::toMain([self, verdict] { self->refreshStatusArrived(verdict); });
            });
            return;
        }
        checkAirPlayService();
        // Set after the search starts; refreshCheckAvailableAirPlayService reads it once the
        // search delay has passed.
        ifRefreshWifi = true;
        Scheduler::after(DongleSetViewController::kAirPlayCheckSeconds, QCoreApplication::instance(),
                         [self] { self->refreshCheckAvailableAirPlayService(); });
    }

    // A refresh's one status query: no password is filed or forgotten here.
    void refreshStatusArrived(const PollVerdict &verdict)
    {
        // A status query on the hotspot cannot show a dongle found by search, so that flag goes
        // false either way.
        ifConnectSuccess = false;
        canRefreshWifi = true;
        if (verdict.joined) {
            if (screen)
                screen->currentSsid = verdict.ssid;
            // A confirmed join shows the third picture and adds the panel; otherwise the panel
            // goes and the second picture returns.
            picture(kThirdState);
            ensureSuccessView();
        } else {
            dropSuccessView();
            if (screen)
                screen->currentSsid = QString();
            picture(kSecondState);
        }
        rebuildTable();
    }

    void hasClickRefeshWifi()
    {
        // Ends at once unless a home-network refresh is pending, so the flag is consumed exactly
        // once.
        if (!ifRefreshWifi)
            return;
        ifRefreshWifi = false;
        if (!screen)
            return;
        if (screen->m_tableView) {
            // Both buttons are re-enabled and their spins stopped before the table that holds them
            // is replaced.
            for (int tag :
                 {int(DongleSetViewController::RefreshDongles), int(DongleSetViewController::RefreshNetworks)}) {
                if (QWidget *button = ui::viewWithTag(screen->m_tableView, tag)) {
                    button->setEnabled(true);
                    ui::removeAllSpins(button);
                }
            }
        }
        ensureSuccessView();
        rebuildTable();
    }
};

// ---- DongleSetTableViewCell

DongleSetTableViewCell::DongleSetTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(reuseIdentifier, parent)
{
    createDongleSetCellContent();
}

void DongleSetTableViewCell::createDongleSetCellContent()
{
    // Columns follow the device width: at 375 the mark spans 255 to 345 and the arrow 352 to 360.
    const qreal w = DeviceProfile::current().width;
    m_name = makeLabel(QRectF(15, 13.5, 180, 17), 17, Qt::black, QString(), this);
    ui::setTag(m_name, NameLabel);
    m_mark = makeLabel(QRectF(w - 120, 13.5, 90, 17), 17, markColor(), QString(), this, Qt::AlignRight);
    ui::setTag(m_mark, MarkLabel);
    m_arrow = new ImageView(this);
    ui::setFrame(m_arrow, w - 23, 13.5, 8, 17);
    ui::setBackgroundColor(m_arrow, Qt::transparent);
    m_arrow->setImage(Images::named(QStringLiteral("Dongle_tableAccess.png")));
    for (QWidget *view :
         {static_cast<QWidget *>(m_name), static_cast<QWidget *>(m_mark), static_cast<QWidget *>(m_arrow)})
        ui::showInParent(view);
}

void DongleSetTableViewCell::setCellDataWifiName(const QString &name, bool isConnected, bool isShared)
{
    m_name->setText(name);
    // Both setters only set text; when both flags are true the second block wins, leaving the mark
    // empty.
    if (isConnected) {
        m_mark->setText(QStringLiteral("已连接"));
        m_name->setTextColor(markColor());
    }
    if (isShared) {
        m_mark->setText(QString());
        m_name->setTextColor(markColor());
    }
}

// ---- DongleSetViewController

DongleSetViewController::DongleSetViewController(QObject *parent)
    : CustomViewController(parent)
    , m_flow(DongleSetFlow::make())
{
    // The flow keeps only a guarded pointer back to the screen, so pending work that holds the
    // flow never keeps the screen alive.
    m_flow->screen = this;
}

// The flow may outlive the screen while workers or timed checks still hold it; its screen pointer
// is then null.
DongleSetViewController::~DongleSetViewController() = default;

void DongleSetViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), greyBackground());
    setNaviBarTitle(QStringLiteral("飞屏设置"));
}

bool DongleSetViewController::isDongleHotspot(const QString &ssid)
{
    return ssid.startsWith(QLatin1String("Beamo"));
}

qreal DongleSetViewController::screenWidth() const
{
    return DeviceProfile::current().width;
}

qreal DongleSetViewController::viewHeight() const
{
    // view() has no const overload, so the height is read through a const_cast.
    return const_cast<DongleSetViewController *>(this)->view()->height();
}

void DongleSetViewController::createDongleView()
{
    // Replaces any earlier scroll view, so each appearance starts from an empty one.
    if (m_dongleView)
        ui::removeFromSuperview(m_dongleView);
    // The scroll view starts below the bar and the state picture and fills the rest of the height.
    const qreal top = kStateHeight + kBarHeight;
    auto *scroll = new ScrollView(QRectF(0, top, view()->width(), viewHeight() - top));
    scroll->showsVerticalScrollIndicator = false;
    ui::setBackgroundColor(scroll, greyBackground());
    m_dongleView = scroll;
    ui::addSubview(view(), scroll);
}

ImageView *DongleSetViewController::createStateImageView()
{
    // The picture sits at the bar's bottom edge; the caller adds it to the view.
    if (m_stateImageView)
        ui::removeFromSuperview(m_stateImageView);
    auto *picture = new ImageView;
    ui::setFrame(picture, 0, kBarHeight, screenWidth(), kStateHeight);
    ui::setBackgroundColor(picture, Qt::transparent);
    m_stateImageView = picture;
    return picture;
}

void DongleSetViewController::showStatePicture(const QString &name)
{
    // Does nothing until the picture view exists; otherwise the shown name is also kept in
    // m_statePicture.
    if (!m_stateImageView)
        return;
    m_stateImageView->setImage(Images::named(name));
    m_statePicture = name;
}

void DongleSetViewController::createCircleView()
{
    if (!m_dongleView)
        return;
    const qreal w = screenWidth();
    // The text is measured to center the label; the spinner sits 30 points to its left. At width
    // 375 with text 150 wide, the label starts at 112.5 and the spinner at 82.5.
    const qreal textWidth = CommonMethod::sizeWithText(kSearchingText, QSizeF(w, 30), ui::systemFont(17)).width();
    Label *label = makeLabel(QRectF(w / 2 - textWidth / 2, 80, textWidth, 30), 17, Qt::black, kSearchingText, nullptr,
                             Qt::AlignCenter);
    ui::setTag(label, SearchingLabel);
    m_dongleView->addSubview(label);

    auto *circle = new HYCircleLoadingView(QRectF(w / 2 - textWidth / 2 - 30, 80, 30, 30));
    m_circleLoading = circle;
    m_dongleView->addSubview(circle);
}

Button *DongleSetViewController::createStartConnectBtnWithTitle(const QString &title, int tag)
{
    auto *button = new Button;
    ui::setTag(button, tag);
    ui::setBackgroundColor(button, Qt::transparent);
    button->setTitle(title);
    button->setTitleFont(ui::systemFont(20));
    button->setTitleColor(buttonGreen());
    button->setBackgroundImage(Images::named(QStringLiteral("Dongle_btnBg.png")));
    button->resize(201, 45);
    ui::setCenter(button, QPointF(screenWidth() / 2, 127.5));
    // The start and next buttons share this handler, which tells them apart by tag.
    connect(button, &Button::clicked, this, [this, button] { startConnectDongle(button); });
    return button;
}

void DongleSetViewController::clearScrollView()
{
    if (!m_dongleView)
        return;
    // Only direct children of the content view are removed, which includes the table and panel;
    // dropTableAndSuccessView then clears their pointers.
    for (QWidget *child : m_dongleView->contentView()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        ui::removeFromSuperview(child);
}

void DongleSetViewController::dropTableAndSuccessView()
{
    ui::removeFromSuperview(m_tableView);
    ui::removeFromSuperview(m_successView);
    m_tableView = nullptr;
    m_successView = nullptr;
}

void DongleSetViewController::reloadDongleGuideView()
{
    clearScrollView();
    dropTableAndSuccessView();
    // The first-state picture, under the same name as kFirstState.
    showStatePicture(QStringLiteral("Dongle_firstState.png"));
    if (!m_dongleView)
        return;
    // The content height equals the visible height, so the guide does not scroll.
    m_dongleView->setContentSize(QSizeF(screenWidth(), viewHeight() - kStateHeight - kBarHeight));
    m_dongleView->addSubview(createGuideConnectView());
    connectHelpMessage();
}

View *DongleSetViewController::createGuideConnectView()
{
    if (m_guideConnectView)
        ui::removeFromSuperview(m_guideConnectView);
    // The guide's height leaves out only the state picture, not the bar.
    auto *guide = new View(QRectF(0, 0, screenWidth(), viewHeight() - kStateHeight));
    m_guideConnectView = guide;
    return guide;
}

void DongleSetViewController::connectHelpMessage()
{
    if (!m_guideConnectView)
        return;
    const qreal w = screenWidth();
    const QFont font = ui::systemFont(13);
    // Measured with unbounded height so the label fits the whole text at width w - 50.
    const qreal h =
        CommonMethod::sizeWithText(kHelpText, QSizeF(w - 50, std::numeric_limits<float>::max()), font).height();
    Label *help = makeLabel(QRectF(25, 17.5, w - 50, h), 13, Qt::black, kHelpText, m_guideConnectView);
    help->setNumberOfLines(0);
    ui::setTag(help, HelpLabel);
    ui::showInParent(help);
    Label *hint = makeLabel(QRectF(0, h + 47.5, w, 13), 13, QColor(255, 0, 0),
                            QStringLiteral("请先完成以上步骤，再点击"), m_guideConnectView, Qt::AlignCenter);
    ui::showInParent(hint);
    Button *next = createStartConnectBtnWithTitle(QStringLiteral("下一步"), NextButton);
    ui::addSubview(m_guideConnectView, next);
    // The next button sits below the hint: with a text height of 120 its center is at 216, so its
    // top is at 193.5.
    ui::setCenter(next, QPointF(w / 2, h + 17.5 + 30 + 26 + 45 / 2.0));
}

void DongleSetViewController::refreshWifiTable()
{
    if (!m_dongleView)
        return;
    // A new table every time: the rows are never reloaded in place.
    ui::removeFromSuperview(m_tableView);
    const qreal w = screenWidth();
    // Placeholder rows are not counted, so two empty lists give a table 80 points high with only
    // headers and placeholders.
    const qreal entries = BeamoArr.size() + wifiArr.size();
    auto *table = new TableView(QRectF(0, 0, w, entries * kRowHeight + 80), TableView::Style::Plain);
    table->setDataSource(this);
    table->setDelegate(this);
    table->scrollEnabled = false;
    table->showsVerticalScrollIndicator = false;
    m_tableView = table;
    m_dongleView->addSubview(table);
    // The platform's table asks its source only when told to: load the rows and headers now.
    table->reloadData();
    m_dongleView->setContentOffset(QPointF(0, 0), false);

    const qreal ownHeight = viewHeight() - kStateHeight - kBarHeight;
    if (m_successView) {
        // The panel sits 20 points under the table's bottom, and the content reaches 20 points
        // past the panel, but never less than the visible height.
        ui::setFrame(m_successView, 0, entries * kRowHeight + 100, w, kSuccessHeight);
        m_dongleView->setContentSize(
            QSizeF(w, qMax(ownHeight, entries * kRowHeight + 120 + ui::frame(m_successView).height())));
        // The expand button was added before the new table, so it is raised back above it.
        if (QWidget *expand = ui::viewWithTag(m_dongleView->contentView(), ExpandButton))
            expand->raise();
    } else {
        m_dongleView->setContentSize(QSizeF(w, qMax(ownHeight, entries * kRowHeight + 80)));
    }
    // Every busy indicator in the screen is hidden here, including ones shown by the flow.
    hideBusyHUDs(view(), true);
}

void DongleSetViewController::loadDongleConnectSuccessView()
{
    clearScrollView();
    dropTableAndSuccessView();
    if (!m_dongleView)
        return;
    // The scroll view is scrolled back to the top and given its full frame again before the
    // success content goes in.
    m_dongleView->setContentOffset(QPointF(0, 0), false);
    const qreal top = kStateHeight + kBarHeight;
    ui::setFrame(m_dongleView, 0, top, screenWidth(), viewHeight() - top);
    // The expand button takes the first 40 points and the panel starts at y 40 under it; the table
    // is only built by expendBtnClick.
    m_dongleView->addSubview(createExpandBtn());
    m_dongleView->addSubview(createSuccessView());
    createSuccessViewControls();
}

Button *DongleSetViewController::createExpandBtn()
{
    auto *button = new Button;
    ui::setTag(button, ExpandButton);
    const QPixmap arrow = halfSize(Images::named(QStringLiteral("Dongle_showState.png")));
    button->setImage(arrow);
    const QSizeF half = Images::pointSize(arrow);
    // The insets center the image in the 100×40 button: a 20×10 image gives insets of 40 on each
    // side and 15 at top and bottom.
    button->imageEdgeInsets = QMarginsF((100 - half.width()) / 2, (40 - half.height()) / 2, (100 - half.width()) / 2,
                                        (40 - half.height()) / 2);
    button->resize(100, 40);
    ui::setCenter(button, QPointF(screenWidth() / 2, 20));
    connect(button, &Button::clicked, this, [this, button] { expendBtnClick(button); });
    return button;
}

View *DongleSetViewController::createSuccessView()
{
    // Placed at y 40, just under the expand button; refreshWifiTable and expendBtnClick move it
    // under the table.
    auto *success = new View(QRectF(0, 40, screenWidth(), kSuccessHeight));
    ui::setBackgroundColor(success, Qt::transparent);
    m_successView = success;
    return success;
}

void DongleSetViewController::createSuccessViewControls()
{
    if (!m_successView)
        return;
    View *success = m_successView;
    const qreal w = screenWidth();
    ui::showInParent(
        makeLabel(QRectF(0, 0, w, 20), 20, buttonGreen(), QStringLiteral("连接成功"), success, Qt::AlignCenter));

    const QString lines[] = {QStringLiteral("如何将视频推送到电视:"),
                             QStringLiteral("1、欣赏在线视频,点击播放页面的     按钮"),
                             QStringLiteral("2、欣赏本地媒体,点击播放页面的     按钮")};
    // The icon's x is the lead text's width plus one, which puts it in the blank run before the
    // last word of lines two and three.
    const qreal iconX = CommonMethod::sizeWithText(kLineOneLead, QSizeF(w - 40, 11), ui::systemFont(12)).width() + 1;
    // Lines sit at y 40, 75 and 110; the first is larger and black, the others smaller and grey.
    for (int i = 0; i < 3; ++i) {
        Label *line = makeLabel(QRectF(20, 40 + 35 * i, w - 40, 15), i == 0 ? 15 : 12,
                                i == 0 ? QColor(Qt::black) : QColor(70, 70, 70), lines[i], success);
        ui::showInParent(line);
        if (i == 0)
            continue;
        auto *icon = new ImageView(line);
        ui::setFrame(icon, iconX, 2, 15, 11);
        ui::setBackgroundColor(icon, Qt::transparent);
        icon->setImage(Images::named(QStringLiteral("Dongle_push.png")));
        ui::showInParent(icon);
    }
    for (int j = 0; j < 2; ++j) {
        // Buttons at y 72 and 107, 21 high, share their centers, 82.5 and 117.5, with lines two
        // and three.
        auto *button = new Button(QRectF(w - 68, 72 + 35 * j, 58, 21), success);
        button->setBackgroundImage(Images::named(QStringLiteral("Dongle_btnBg.png")));
        button->setTitle(QStringLiteral("马上体验"));
        button->setTitleFont(ui::systemFont(13));
        button->setTitleColor(buttonGreen());
        ui::setTag(button, ExperienceFirstTab + j);
        connect(button, &Button::clicked, this, [this, button] { immediatelyExperienceClick(button); });
        ui::showInParent(button);
    }
}

void DongleSetViewController::expendBtnClick(Button *button)
{
    if (!m_successView || !m_dongleView)
        return;
    // The panel's y is read before refreshWifiTable, because that call moves the panel under the
    // table whenever the panel exists.
    const qreal y = ui::frame(m_successView).y();
    const qreal n = BeamoArr.size() + wifiArr.size();
    refreshWifiTable();
    const qreal w = screenWidth();
    // A y above 40 means the table was open: the arrow turns back, the table hides and the panel
    // returns to the top.
    if (y > 40) {
        ui::setTurn(button, 0);
        m_tableView->hide();
        ui::setFrame(m_successView, 0, 40, w, kSuccessHeight);
        m_dongleView->setContentSize(QSizeF(w, viewHeight() - kStateHeight - kBarHeight));
    } else {
        ui::setTurn(button, M_PI);
        m_tableView->show();
        ui::setFrame(m_successView, 0, n * kRowHeight + 100, w, kSuccessHeight);
        m_dongleView->setContentSize(QSizeF(w, n * kRowHeight + 120 + ui::frame(m_successView).height()));
    }
    if (button)
        button->raise();
}

void DongleSetViewController::setAnimation(QWidget *view)
{
    // The spin is added under kSpinKey with a value of 1.0.
    ui::addSpin(view, kSpinKey, 1.0);
}

void DongleSetViewController::stopCircleAnimation(QWidget *view)
{
    ui::removeAllSpins(view, 0.3);
}

ProgressHUD *DongleSetViewController::showProgressMessageInView(QWidget *view, const QString &text)
{
    if (!view)
        return nullptr;
    // A text-only indicator that hides after 2 s and then removes itself; a null view gives a null
    // result.
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(view, true);
    hud->setMode(ProgressHUD::Mode::Text);
    hud->setLabelText(text);
    hud->setLabelFont(ui::systemFont(15));
    hud->margin = 3;
    hud->yOffset = 50;
    hud->cornerRadius = 4;
    hud->color = QColor::fromRgbF(0, 0, 0, 0.5);
    hud->removeFromSuperViewOnHide = true;
    hud->relayout();
    hud->hide(true, 2.0);
    return hud;
}

int DongleSetViewController::numberOfRows(TableView *, int section)
{
    const qsizetype count = section == 0 ? BeamoArr.size() : wifiArr.size();
    // An empty list still gives one row, which becomes the placeholder.
    return count == 0 ? 1 : int(count);
}

TableViewCell *DongleSetViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const QStringList &list = indexPath.section == 0 ? BeamoArr : wifiArr;
    if (list.isEmpty())
        return drawNullDataCellWithTable(table, indexPath);
    return drawDongleSetCellWithTable(table, indexPath);
}

TableViewCell *DongleSetViewController::drawNullDataCellWithTable(TableView *, const IndexPath &indexPath)
{
    // Placeholders are new each time and cannot be selected; didSelectRow guards the network
    // placeholder by the list's size.
    auto *cell = new TableViewCell;
    cell->selectionEnabled = false;
    ui::setBackgroundColor(cell, Qt::transparent);
    ui::setBackgroundColor(cell->contentView(), Qt::transparent);
    Label *text = cell->textLabel();
    text->setText(indexPath.section == 0 ? QStringLiteral("没有搜索到飞屏设备") : QStringLiteral("没有搜索到局域网"));
    text->setFont(ui::systemFont(16, true));
    text->setTextColor(QColor(170, 170, 170));
    text->setTextAlignment(Qt::AlignCenter);
    return cell;
}

TableViewCell *DongleSetViewController::drawDongleSetCellWithTable(TableView *table, const IndexPath &indexPath)
{
    auto *cell =
        qobject_cast<DongleSetTableViewCell *>(table->dequeueReusableCell(DongleSetTableViewCell::kReuseIdentifier));
    if (!cell)
        cell = new DongleSetTableViewCell;
    ui::setBackgroundColor(cell, Qt::white);
    ui::setBackgroundColor(cell->contentView(), Qt::white);
    const QString phone = CommonMethod::getDeviceCurrentWifi();
    if (indexPath.section == 1) {
        const QString name = wifiArr.value(indexPath.row);
        // Drawing a network row also updates currentSsid to the phone's network whenever the phone
        // is off the hotspot, so the check mark follows the phone.
        if (!isDongleHotspot(phone))
            currentSsid = phone;
        // A null currentSsid matches no row.
        const bool connected = !currentSsid.isNull() && currentSsid == name;
        cell->setCellDataWifiName(name, connected, false);
    } else {
        const QString name = BeamoArr.value(indexPath.row);
        // On the hotspot, the dongle the phone is joined to is marked connected; off it, every
        // dongle row gets the shared style.
        if (isDongleHotspot(phone))
            cell->setCellDataWifiName(name, phone == name, false);
        else
            cell->setCellDataWifiName(name, false, true);
    }
    return cell;
}

QWidget *DongleSetViewController::viewForHeader(TableView *, int section)
{
    const qreal w = screenWidth();
    auto *header = new View(QRectF(0, 0, w, kHeaderHeight));
    ui::setBackgroundColor(header, greyBackground());
    ui::showInParent(makeLabel(QRectF(15, 13, 150, 14), 14, Qt::black,
                               section == 0 ? QStringLiteral("第一步：连接飞屏") : QStringLiteral("第二步：连接网络"),
                               header));
    auto *refresh = new Button(QRectF(w - 40, 0, 40, 40), header);
    refresh->setImage(Images::named(QStringLiteral("Dongle_wifiRefreash.png")));
    refresh->imageEdgeInsets = QMarginsF(8.75, 12, 8.75, 12);
    // The refresh buttons are tagged by section, so refresh and hasClickRefeshWifi can find them
    // in the table by tag.
    ui::setTag(refresh, section == 0 ? RefreshDongles : RefreshNetworks);
    connect(refresh, &Button::clicked, this, [this, refresh] { refreshAroundWifiList(refresh); });
    ui::showInParent(refresh);
    return header;
}

void DongleSetViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (indexPath.section == 1) {
        // The placeholder row names no network.
        if (indexPath.row < 0 || indexPath.row >= wifiArr.size())
            return;
        const QString name = wifiArr.at(indexPath.row);
        // Tapping the network already marked connected does nothing.
        if (!currentSsid.isNull() && name == currentSsid)
            return;
        // After a device search success, picking a network first asks whether to switch;
        // confirming returns to the guide instead of joining.
        if (m_flow->ifConnectSuccess)
            showAlertView(QStringLiteral("是否切换飞屏Wi-Fi"), SwitchWifiFoundAlert, false);
        else
            m_flow->chooseNetwork(name);
        return;
    }
    // Any dongle row, the placeholder included, asks whether to switch dongle; the tag records
    // whether a search had succeeded.
    showAlertView(QStringLiteral("是否切换飞屏设备"),
                  m_flow->ifConnectSuccess ? SwitchDongleFoundAlert : SwitchDongleAlert, false);
}

// ---- the screen's side of the flow

QString DongleSetViewController::passwordKey(const QString &ssid)
{
    // The key uses the SSID's hex form, so each network gets a stable key whatever characters its
    // name holds.
    return QStringLiteral("DongleWiFi/") + QString::fromLatin1(DongleControlRequest::ssidHex(ssid));
}

int DongleSetViewController::liveFlows()
{
    return g_liveFlows;
}

const AKAirplayManager *DongleSetViewController::airplayManager() const
{
    // Null until the first device search makes a manager.
    return m_flow->manager.get();
}

bool DongleSetViewController::ifConnectSuccess() const
{
    return m_flow->ifConnectSuccess;
}

bool DongleSetViewController::canRefreshWifi() const
{
    return m_flow->canRefreshWifi;
}

QString DongleSetViewController::selectedSsid() const
{
    return m_flow->selectedSsid;
}

std::optional<QString> DongleSetViewController::wifiPwd() const
{
    return m_flow->wifiPwd;
}

void DongleSetViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    Application::shared().setStatusBarHidden(false);
    setNaviBarToolViewHidden();
    // Each appearance forgets an earlier search success and rebuilds the whole layout.
    m_flow->ifConnectSuccess = false;
    refreshDongleView();
}

void DongleSetViewController::refreshDongleView()
{
    createDongleView();
    ui::addSubview(view(), createStateImageView());
    showStatePicture(kFirstState);
    // On appearance only, the hotspot's name is compared in lower case.
    if (CommonMethod::checkBeamo()) {
        showStatePicture(kSecondState);
        sendDongleConnectWifi();
        return;
    }
    createCircleView();
    if (m_circleLoading)
        m_circleLoading->startAnimation();
    checkAirPlayService();
    // The timed check holds its own reference to the flow, so it runs even if the screen has
    // closed by then.
    auto flow = m_flow;
    Scheduler::after(kAirPlayCheckSeconds, QCoreApplication::instance(),
                     [flow] { flow->refreshCheckAvailableAirPlayService(); });
}

void DongleSetViewController::checkAirPlayService()
{
    m_flow->checkAirPlayService();
}

bool DongleSetViewController::managerDidFindAvailableDevice()
{
    return m_flow->managerDidFindAvailableDevice();
}

void DongleSetViewController::sendDongleConnectWifi()
{
    m_flow->sendDongleConnectWifi();
}

void DongleSetViewController::startConnectDongle(Button *sender)
{
    switch (ui::tag(sender)) {
    case StartButton:
        reloadDongleGuideView();
        break;
    case NextButton:
        // The phone's network is read afresh, so the user may have switched to the hotspot while
        // the guide was showing.
        if (isDongleHotspot(CommonMethod::getDeviceCurrentWifi())) {
            ui::removeFromSuperview(m_guideConnectView);
            m_guideConnectView = nullptr;
            showStatePicture(kSecondState);
            sendDongleConnectWifi();
        } else {
            showAlertView(QStringLiteral("请先将手机连接至飞屏设备\n再点击 '下一步' "), PlainAlert, false);
        }
        break;
    default:
        break;
    }
}

void DongleSetViewController::refreshAroundWifiList(Button *sender)
{
    m_flow->refresh(sender);
}

void DongleSetViewController::immediatelyExperienceClick(Button *sender)
{
    const int tag = ui::tag(sender);
    if (tag != ExperienceFirstTab && tag != ExperiencePersonalTab)
        return;
    if (auto *shell = dynamic_cast<TabBarShell *>(Application::shared().delegate())) {
        if (TabBarController *tabs = shell->tabBarController) {
            // The Personal tab is the last one, with the Live tab or without it.
            const int index = tag == ExperienceFirstTab ? 0 : qMax(0, int(tabs->viewControllers().size()) - 1);
            tabs->setSelectedIndex(index);
            shell->changeTabItemState(index);
        }
    }
    // Returning to the root also leaves this screen when a navigation controller holds it.
    if (NavigationController *navigation = navigationController())
        navigation->popToRootViewController(true);
}

void DongleSetViewController::showAlertView(const QString &message, int tag, bool isTextInput)
{
    // A plain alert has one button; every other kind has cancel at index 0 and confirm at index 1.
    AlertView *alert = tag == PlainAlert
                           ? new AlertView(QString(), message, this, QStringLiteral("确定"))
                           : new AlertView(QString(), message, this, QStringLiteral("取消"), {QStringLiteral("确定")});
    ui::setTag(alert, tag);
    if (isTextInput) {
        alert->setAlertViewStyle(AlertView::Style::SecureTextInput);
        ui::setTag(alert->textFieldAtIndex(0), PasswordField);
    }
    alert->show();
}

void DongleSetViewController::alertViewClickedButtonAtIndex(AlertView *alert, int index)
{
    // Only the confirm button, index 1, acts; a plain alert's single button is index 0 and does
    // nothing.
    if (index != 1)
        return;
    switch (ui::tag(alert)) {
    case SwitchDongleAlert:
    case SwitchDongleFoundAlert:
    case SwitchWifiFoundAlert:
        // Confirming a switch returns to the guide and marks the flow so the next hotspot scan
        // keeps the table shown.
        m_flow->ifChangeWifiOrDevice = true;
        reloadDongleGuideView();
        break;
    case PasswordAlert: {
        TextField *field = alert->textFieldAtIndex(0);
        const QString password = field ? field->text() : QString();
        // The typed password is kept even when empty; filing it later requires a non-empty value.
        m_flow->wifiPwd = password;
        // The mark is taken at confirmation, so the check lands kJoinCheckSeconds after the tap on
        // the confirm button.
        const double mark = Scheduler::now() + kJoinCheckSeconds;
        if (password.isEmpty()) {
            // An empty password starts no join; a plain alert prompts for one instead.
            showAlertView(QStringLiteral("请输入WI-FI密码"), PlainAlert, false);
            return;
        }
        m_flow->join(password, mark);
        break;
    }
    default:
        break;
    }
}
