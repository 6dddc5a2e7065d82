/*
 * Finds AirPlay receivers over Bonjour and lets the user pick one, either from an action sheet or
 * from a table in a dimmed box. The chosen service is resolved to a host and port, and a single
 * TCP connection is opened to it, with a time limit. A connected socket is handed to its AKDevice,
 * which then leaves the manager's ownership and is kept for the rest of the process. The delegate
 * hears only the events it implements. One pending connection, tracked by m_tempDevice, m_socket
 * and m_connectTimeout, blocks any other until it connects or is dropped.
 */
#include "AKAirplayManager.h"

#include "AppManager.h"
#include "CastLog.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "Scheduler.h"
#include "ToolUtil.h"
#include "Window.h"

#include <QHostAddress>
#include <QMouseEvent>
#include <QPainterPath>
#include <QRegion>
#include <QRegularExpression>
#include <QTcpSocket>

#include <vector>

namespace {

const QString kCellIdentifier = QStringLiteral("SELECTCELL");

// A connected device is kept until the process ends, so the receiver goes on playing after
// the casting screen has gone. At exit the holder is left to the system: nothing is written.
void keepForProcess(AKDevice *device)
{
    // The vector is never freed. QPointer entries turn null if a device is deleted elsewhere.
    static auto *held = new std::vector<QPointer<AKDevice>>;
    // A device is made as a child of the manager, so it must be detached here or it would die with
    // the manager.
    device->setParent(nullptr);
    held->emplace_back(device);
}

// The dimming layer of the table picker: a touch outside the box closes it (one inside that
// no row takes comes here too, and is let go).
class PickerControl : public View
{
public:
    using View::View;
    std::function<void()> onTouchOutsideBox;
    QPointer<QWidget> box;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepted so that the press does not fall through to the views under the dimming layer.
        event->accept();
        if (box && box->geometry().contains(event->position().toPoint()))
            return;
        if (onTouchOutsideBox)
            onTouchOutsideBox();
    }
};

} // namespace

AKAirplayManager::AKAirplayManager(QObject *parent)
    : QObject(parent)
    , m_serviceBrowser(std::make_unique<BonjourBrowser>())
{}

AKAirplayManager::~AKAirplayManager()
{
    // Resolves, the connection being opened and the devices it made are children and go
    // with it; the connected device is held elsewhere. An open picker goes too: with no
    // manager behind it, the table could not even close.
    if (m_deviceControl)
        ui::removeFromSuperview(m_deviceControl);
    if (m_actionSheet)
        m_actionSheet->dismiss();
}

void AKAirplayManager::findDevices()
{
    // A repeated request reuses the services already found and always uses the action sheet,
    // whatever the device kind.
    if (!m_foundServices.isEmpty()) {
        showActionSheet();
        return;
    }
    // Clears earlier connections first, so that repeated calls do not deliver each report twice.
    disconnect(m_serviceBrowser.get(), nullptr, this, nullptr);
    connect(m_serviceBrowser.get(), &BonjourBrowser::serviceFound, this, &AKAirplayManager::serviceFound);
    m_serviceBrowser->searchForServices(kServiceType, QString());
}

void AKAirplayManager::serviceFound(const BonjourService &service, bool moreComing)
{
    m_foundServices.append(service);
    qCDebug(lcCast).noquote() << "receiver found:" << service.name << (moreComing ? "(more coming)" : "");
    // Waits until the batch is complete. In check mode services are only collected.
    if (moreComing || m_ifCheckDevice)
        return;
    showAllFoundDevice();
    // One picker per manager: later reports are not collected, though the browse goes on.
    disconnect(m_serviceBrowser.get(), nullptr, this, nullptr);
}

void AKAirplayManager::showAllFoundDevice()
{
    // The version is compared as text, so "10.0" comes before "8.0".
    const DeviceProfile &device = DeviceProfile::current();
    // As text, a tablet on "10.0" compares below "8.0" and gets the action sheet.
    if (device.idiom == DeviceProfile::Idiom::Pad && device.systemVersion.compare(QLatin1String("8.0")) >= 0)
        showDeviceView();
    else
        showActionSheet();
}

void AKAirplayManager::showActionSheet()
{
    // Row 0 is the phone itself, so service i sits at button i + 1; the subtraction below undoes
    // this.
    QStringList titles{QStringLiteral("iPhone")};
    for (const BonjourService &service : std::as_const(m_foundServices))
        titles.append(service.name);
    auto *sheet = new ActionSheet(QString(), this, QStringLiteral("取消"), QString(), titles);
    sheet->setActionSheetStyle(ActionSheet::Style::BlackTranslucent);
    // If the sheet could not be shown it is deleted and never recorded, so actionSheet() stays
    // null.
    if (!sheet->showInView(Application::shared().keyWindow())) {
        delete sheet;
        return;
    }
    m_actionSheet = sheet;
}

void AKAirplayManager::actionSheetClickedButtonAtIndex(ActionSheet *sheet, int index)
{
    if (index == sheet->cancelButtonIndex())
        return;
    if (index == 0) {
        // Choosing the phone does nothing unless the delegate takes the cancel. If it does, any
        // connected receiver is sent POST /reverse before the delegate hears.
        auto *cancel = dynamic_cast<AKAirplayManagerDelegate::DidCancelConnect *>(delegate());
        if (!cancel)
            return;
        if (m_connectedDevice)
            m_connectedDevice->sendReverse();
        cancel->managerDidCancelConnect(this);
        return;
    }
    resolveService(index - 1);
}

void AKAirplayManager::showDeviceView()
{
    Window *window = Application::shared().keyWindow();
    if (!window)
        return;
    auto *control = new PickerControl(QRectF(QPointF(0, 0), QSizeF(window->size())));
    ui::setBackgroundColor(control, QColor::fromRgbF(0.16f, 0.17f, 0.21f, 0.5f));
    control->onTouchOutsideBox = [this] { hideControlView(); };

    const QPointF centre = QRectF(control->rect()).center();
    // The box grows with the list up to kBoxHeight. Three services give 120, so the box is 300×120
    // and does not scroll. Ten services give 400, which is not below 400, so the box is capped at
    // 400 and scrolling is on.
    const qreal rows = kRowHeight * qreal(m_foundServices.size());
    const bool fits = rows < kBoxHeight;
    const QSizeF boxSize(kBoxWidth, fits ? rows : kBoxHeight);
    auto *box = new ImageView(control);
    ui::setUserInteractionEnabled(box, true); // its list takes touches
    ui::setFrame(box, QRectF(centre - QPointF(boxSize.width() / 2, boxSize.height() / 2), boxSize));
    ui::setBackgroundColor(box, Qt::white);
    box->layer().cornerRadius = 7;
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(box->rect()), 7, 7);
    box->setMask(QRegion(rounded.toFillPolygon().toPolygon())); // the corners clip the list
    // Recorded so that the layer can tell a press inside the box from one outside it.
    control->box = box;

    m_deviceControl = control;
    m_bgImageView = box;
    TableView *table = setSelectTable();
    ui::addSubview(box, table);
    ui::setFrame(table, QRectF(box->rect()));
    table->scrollEnabled = !fits;
    table->reloadData();
    // Added to the window last, so it covers everything already there.
    ui::addSubview(window, control);
}

TableView *AKAirplayManager::setSelectTable()
{
    auto *table = new TableView(TableView::Style::Plain);
    table->separatorColor = Qt::black;
    table->separatorInsetLeft = 0;
    table->rowHeight = kRowHeight;
    ui::setBackgroundColor(table, Qt::transparent);
    table->registerClass(kCellIdentifier, [] {
        auto *cell = new TableViewCell(kCellIdentifier);
        cell->selectionEnabled = false;
        ui::setBackgroundColor(cell, Qt::transparent);
        // Made kBoxWidth wide and refitted to the table's width each time a row is filled.
        auto *label = new Label(QRectF(0, 0, kBoxWidth, kRowHeight), cell->contentView());
        label->setTextColor(Qt::blue);
        label->setTextAlignment(Qt::AlignHCenter);
        ui::setBackgroundColor(label, Qt::transparent);
        // cellForRow finds the label by this name.
        label->setObjectName(QStringLiteral("name"));
        return cell;
    });
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
    return table;
}

int AKAirplayManager::numberOfRows(TableView *, int)
{
    return int(m_foundServices.size());
}

qreal AKAirplayManager::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

TableViewCell *AKAirplayManager::cellForRow(TableView *table, const IndexPath &indexPath)
{
    TableViewCell *cell = table->dequeueReusableCell(kCellIdentifier);
    if (auto *label = cell->contentView()->findChild<Label *>(QStringLiteral("name"))) {
        ui::setFrame(label, QRectF(0, 0, table->width(), kRowHeight));
        // QList::value gives an empty service, and so an empty name, for a row out of range.
        label->setText(m_foundServices.value(indexPath.row).name);
    }
    return cell;
}

void AKAirplayManager::didSelectRow(TableView *, const IndexPath &indexPath)
{
    resolveService(indexPath.row);
    // The picker closes half a second after the pick, while the resolve goes on.
    Scheduler::after(0.5, this, [this] { hideControlView(); });
}

void AKAirplayManager::hideControlView()
{
    if (m_deviceControl)
        ui::removeFromSuperview(m_deviceControl);
    // Cleared even when the views are already gone, so the accessors report null after closing.
    m_deviceControl = nullptr;
    m_bgImageView = nullptr;
    m_tableView = nullptr;
}

void AKAirplayManager::resolveService(int index)
{
    if (index < 0 || index >= m_foundServices.size())
        return;
    // Parented to the manager, so a resolve still running ends with it.
    auto *resolve = new BonjourResolve(m_foundServices[index], this);
    connect(resolve, &BonjourResolve::resolved, this, [this, resolve](const BonjourAddress &address) {
        // Deletion is deferred, so the resolve stays valid while serviceResolved reads its service
        // name.
        resolve->deleteLater();
        serviceResolved(resolve, address);
    });
    // A resolve that fails, or is not done in time, tells nobody.
    connect(resolve, &BonjourResolve::failed, resolve, &QObject::deleteLater);
    resolve->start(kResolveTimeout);
}

void AKAirplayManager::serviceResolved(BonjourResolve *resolve, const BonjourAddress &address)
{
    // With no delegate the resolved address is dropped and no device is made.
    AKAirplayManagerDelegate *screen = delegate();
    if (!screen)
        return;
    qCDebug(lcCast).noquote() << "resolved" << resolve->service().name << "to" << address.hostName << address.port;
    // The device is a child of the manager until it connects and is moved to the process-wide
    // holder.
    auto *device = new AKDevice(this);
    device->setHostname(address.hostName);
    device->setPort(address.port);
    device->setDelegate(dynamic_cast<AKDeviceDelegate *>(screen));
    // Only the first connection is opened; later resolves still produce devices that the delegate
    // is told of.
    if (!m_connectedDevice)
        connectToDevice(device, connectHost(address.hostName, address.ipv4));
    if (auto *find = dynamic_cast<AKAirplayManagerDelegate::DidFindDevice *>(delegate()))
        find->managerDidFindDevice(this, device);
}

QString AKAirplayManager::connectHost(const QString &hostName, const QString &resolvedAddress)
{
    if (hostName.split(u'-').size() >= 4) {
        const QString dotted = hostName.section(u'.', 0, 0).replace(u'-', u'.');
        // Four decimal numbers up to 255, nothing else: QHostAddress would take shorthands too.
        static const QRegularExpression ipv4(
            QStringLiteral("^((25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)\\.){3}(25[0-5]|2[0-4]\\d|1\\d\\d|[1-9]?\\d)$"));
        if (ipv4.match(dotted).hasMatch())
            return dotted;
    }
    return resolvedAddress;
}

void AKAirplayManager::connectToDevice(AKDevice *device, const QString &host)
{
    if (m_tempDevice)
        return; // one connection at a time
    m_tempDevice = device;
    // A new socket for each attempt, parented to the manager so it dies with it unless a device
    // takes it.
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &AKAirplayManager::socketConnected);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, [this] { dropConnectAttempt("it failed"); });
    // The host name and port are written before the attempt, so they are stored even when it
    // fails.
    ToolUtil::writePlist(QStringLiteral("hostname"), device->hostname());
    ToolUtil::writePlist(QStringLiteral("port"), QString::number(device->port()));
    if (host.isEmpty()) {
        qCInfo(lcCast).noquote() << "no address to connect to" << device->hostname();
        dropConnectAttempt("there is no address");
        return;
    }
    qCDebug(lcCast).noquote() << "connecting to" << device->hostname() << "at" << host << device->port();
    // The handler zeroes the id before dropping, so the later cancel never targets a timer that
    // has already fired.
    m_connectTimeout = Scheduler::after(kConnectTimeout, this, [this] {
        m_connectTimeout = 0;
        dropConnectAttempt("it was not up in time");
    });
    m_socket->connectToHost(host, device->port());
}

void AKAirplayManager::socketConnected()
{
    // Both are held in QPointers and may have been destroyed since the attempt began.
    QTcpSocket *socket = m_socket;
    AKDevice *device = m_tempDevice;
    if (!socket || !device) {
        dropConnectAttempt("its device is gone");
        return;
    }
    if (m_connectTimeout)
        Scheduler::cancel(m_connectTimeout);
    m_connectTimeout = 0;
    // Detached and forgotten so that a later drop cannot abort the socket that now belongs to the
    // device.
    disconnect(socket, nullptr, this, nullptr);
    m_socket = nullptr;

    const QString ip = socket->peerAddress().toString();
    AppManager::instance().ipString = ip;
    ToolUtil::writePlist(QStringLiteral("ipStr"), ip);
    device->setSocket(socket);
    device->setConnected(true);
    m_connectedDevice = device;
    m_tempDevice = nullptr;
    // The connected device is kept here so that it outlives the manager.
    keepForProcess(device);
    qCInfo(lcCast).noquote() << "connected to" << device->hostname() << "at" << ip;
    if (auto *screen = dynamic_cast<AKAirplayManagerDelegate::DidConnectToDevice *>(delegate())) {
        device->sendReverse();
        screen->managerDidConnectToDevice(this, device);
    }
}

void AKAirplayManager::dropConnectAttempt(const char *why)
{
    // Silent, and the manager may connect the next device the user picks.
    qCInfo(lcCast).noquote() << "connection to" << (m_tempDevice ? m_tempDevice->hostname() : QString())
                             << "dropped:" << why;
    // Cancels the timer first so that it cannot fire a second drop.
    if (m_connectTimeout)
        Scheduler::cancel(m_connectTimeout);
    m_connectTimeout = 0;
    if (m_socket) {
        disconnect(m_socket, nullptr, this, nullptr);
        m_socket->abort();
        // Deletion is deferred because this can run inside the socket's own errorOccurred signal.
        m_socket->deleteLater();
    }
    m_socket = nullptr;
    // Clearing the pending device lifts the one-at-a-time guard. The device object itself stays a
    // child of the manager.
    m_tempDevice = nullptr;
}
