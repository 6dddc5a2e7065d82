#pragma once

#include "AKDevice.h"
#include "AlertView.h"
#include "Bonjour.h"
#include "Controls.h"
#include "TableView.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpSocket>

#include <memory>
#include <vector>

class AKAirplayManager;

// The screen that asks for a receiver. Its operations are optional: a delegate implements one
// by also deriving from that operation's interface, and the manager only sends, and does
// for it, what the delegate implements (POST /reverse is written only for a delegate that
// takes the connection or the cancel).
class AKAirplayManagerDelegate
{
public:
    virtual ~AKAirplayManagerDelegate() = default;

    class DidFindDevice
    {
    public:
        virtual ~DidFindDevice() = default;
        // After each resolve, once the connection (if any) has been started.
        virtual void managerDidFindDevice(AKAirplayManager *manager, AKDevice *device) = 0;
    };
    class DidConnectToDevice
    {
    public:
        virtual ~DidConnectToDevice() = default;
        // The connection is up and POST /reverse is written: the screen sends its content now.
        virtual void managerDidConnectToDevice(AKAirplayManager *manager, AKDevice *device) = 0;
    };
    class DidCancelConnect
    {
    public:
        virtual ~DidCancelConnect() = default;
        // The user chose "iPhone": play on the phone.
        virtual void managerDidCancelConnect(AKAirplayManager *manager) = 0;
    };

    // Never sent by the manager: the adopters' own question (the dongle set-up asks it after a wait).
    virtual bool managerDidFindAvailableDevice() { return false; }
};

// Finds the AirPlay receivers on the local network, lets the user pick one (an action sheet,
// or on a tablet of system version "8.0" or later a list in a box), resolves it, opens one
// connection and hands the connected AKDevice to its delegate. Each casting screen makes its
// own manager and keeps it while it lives. A connected device outlives its manager: it stays
// until the process ends, so what the receiver plays goes on after the screen has gone.
class AKAirplayManager : public QObject,
                         public ActionSheetDelegate,
                         public TableViewDataSource,
                         public TableViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kServiceType = QStringLiteral("_airplay._tcp");
    static constexpr double kResolveTimeout = 20;
    // A connection not up this long after it started is dropped.
    static constexpr double kConnectTimeout = 20;
    static constexpr int kRowHeight = 40;
    static constexpr int kBoxWidth = 300;
    static constexpr int kBoxHeight = 400;

    explicit AKAirplayManager(QObject *parent = nullptr);
    // Stops the browse and abandons every resolve; writes nothing to any receiver.
    ~AKAirplayManager() override;

    // The screen that asks; it must be a QObject and is held weakly. Devices this manager
    // makes get it as their delegate when it is also an AKDeviceDelegate.
    void setDelegate(AKAirplayManagerDelegate *delegate) { m_delegate.set(delegate); }
    AKAirplayManagerDelegate *delegate() const { return m_delegate.get(); }
    // Collect services only, never show a picker (the dongle set-up).
    void setIfCheckDevice(bool check) { m_ifCheckDevice = check; }
    bool ifCheckDevice() const { return m_ifCheckDevice; }

    // Browses, and shows the picker with the first complete batch; with services already
    // collected, shows the action sheet at once.
    void findDevices();
    AKDevice *connectedDevice() const { return m_connectedDevice; }
    // Every service reported, in order, duplicates included.
    const QList<BonjourService> &foundServices() const { return m_foundServices; }

    // The device whose connection is being opened, if any.
    AKDevice *tempDevice() const { return m_tempDevice; }
    // The table picker's views while it shows (null otherwise).
    QWidget *deviceControl() const { return m_deviceControl; }
    ImageView *bgImageView() const { return m_bgImageView; }
    TableView *tableView() const { return m_tableView; }
    // The action sheet while it shows.
    ActionSheet *actionSheet() const { return m_actionSheet; }

    // Where to connect for a resolved host name: "192-168-1-20.local." names its IPv4
    // address; any other name (or one whose dashes give no address) is reached at the
    // address the resolve found.
    static QString connectHost(const QString &hostName, const QString &resolvedAddress);

    void actionSheetClickedButtonAtIndex(ActionSheet *sheet, int index) override;
    int numberOfRows(TableView *table, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *table, const IndexPath &indexPath) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

private:
    void serviceFound(const BonjourService &service, bool moreComing);
    void showAllFoundDevice();
    void showActionSheet();
    void showDeviceView();
    TableView *setSelectTable();
    void hideControlView();
    void resolveService(int index);
    void serviceResolved(BonjourResolve *resolve, const BonjourAddress &address);
    void connectToDevice(AKDevice *device, const QString &host);
    void socketConnected();
    void dropConnectAttempt(const char *why);

    QList<BonjourService> m_foundServices;
    std::unique_ptr<BonjourBrowser> m_serviceBrowser;
    QPointer<AKDevice> m_tempDevice;
    bool m_ifCheckDevice = false;
    WeakDelegate<AKAirplayManagerDelegate> m_delegate;
    QPointer<AKDevice> m_connectedDevice;
    QPointer<QWidget> m_deviceControl;
    QPointer<ImageView> m_bgImageView;
    QPointer<TableView> m_tableView;
    QPointer<ActionSheet> m_actionSheet;

    QPointer<QTcpSocket> m_socket; // the connection being opened
    quint64 m_connectTimeout = 0;
};
