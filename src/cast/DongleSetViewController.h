#pragma once

#include "AKAirplayManager.h"
#include "AlertView.h"
#include "Controls.h"
#include "CustomViewController.h"
#include "HYCircleLoadingView.h"
#include "ScrollView.h"
#include "TableView.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class ProgressHUD;
struct DongleSetFlow;

// A row of the set-up table: a dongle or a home network, with its mark ("已连接") and an arrow.
// Its three sub-views lie on the cell itself, not its content view.
class DongleSetTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    enum Tag { NameLabel = 1, MarkLabel = 2 };
    static inline const QString kReuseIdentifier = QStringLiteral("DongleSetCellID");

    explicit DongleSetTableViewCell(const QString &reuseIdentifier = kReuseIdentifier, QWidget *parent = nullptr);

    // Connected: the mark reads "已连接" and the name turns green; shared: the mark is emptied
    // and the name turns green. A flag that is off changes nothing.
    void setCellDataWifiName(const QString &name, bool isConnected, bool isShared);

    Label *nameLabel() const { return m_name; }
    Label *markLabel() const { return m_mark; }
    ImageView *arrowView() const { return m_arrow; }

    static QColor markColor() { return QColor(158, 215, 117); }

private:
    void createDongleSetCellContent();

    Label *m_name = nullptr;
    Label *m_mark = nullptr;
    ImageView *m_arrow = nullptr;
};

// The dongle's set-up screen, opened from the Personal tab: it joins a new dongle to the home
// Wi-Fi. The phone joins the dongle's own hotspot; the screen asks the dongle's control page
// which networks it sees, sends the chosen one with its password, and checks the outcome by
// the dongle's join status (phone still on the hotspot) or by finding the dongle among the
// AirPlay receivers of the home network. Opened off a hotspot, it first looks for a dongle on
// the current network.
//
// Its views: the state picture under the bar, and the scroll view below it whose content
// follows the stage (searching label and loading circle, start button, guide, table of
// dongles and home networks, success view with its expand button).
//
// Leaving the screen cancels nothing: the flow's state lives in a DongleSetFlow that pending
// work shares, so a join that ends after the user left still files or forgets its password
// and shows its alert over the screen then visible; only the gone screen's views are skipped.
class DongleSetViewController : public CustomViewController,
                                public TableViewDataSource,
                                public TableViewDelegate,
                                public AKAirplayManagerDelegate,
                                public AlertViewDelegate
{
    Q_OBJECT
public:
    enum Tag {
        HelpLabel = 10,
        SearchingLabel = 12,
        StartButton = 13, // "开始连接"
        NextButton = 14,  // "下一步"
        ExperienceFirstTab = 20,
        ExperiencePersonalTab = 21,
        ExpandButton = 22,
        RefreshDongles = 34,
        RefreshNetworks = 35,
        PasswordField = 311, // the password alert's text field (the tour types there)
    };
    static constexpr qreal kBarHeight = 64; // the app's own navigation bar, status bar included
    static constexpr qreal kStateHeight = 125;
    static constexpr qreal kRowHeight = 44;
    static constexpr qreal kHeaderHeight = 40;
    static constexpr qreal kSuccessHeight = 132;
    static inline const QString kSpinKey = QStringLiteral("keyFrameAnimation");
    static QColor greyBackground() { return QColor(242, 242, 242); }
    static QColor buttonGreen() { return QColor(78, 181, 18); }

    enum AlertTag {
        PlainAlert = 0,
        SwitchDongleAlert = 30,
        PasswordAlert = 31,
        SwitchDongleFoundAlert = 32,
        SwitchWifiFoundAlert = 33,
    };
    // The user-default keys of the set-up.
    static inline const QString kFirstConnectDongle = QStringLiteral("FirstConnectDongle");
    static inline const QString kDongleSelectedWiFi = QStringLiteral("DongleSelectedWiFi");
    // Where a home network's password is remembered in the secret store: never under the raw
    // SSID, which could name any other entry.
    static QString passwordKey(const QString &ssid);
    // The waits of the flow, in seconds.
    static constexpr double kAirPlayCheckSeconds = 5.0;
    static constexpr double kJoinCheckSeconds = 4.0;
    // Status queries of one poll: the first and ten repeats.
    static constexpr int kPollRepeats = 10;

    explicit DongleSetViewController(QObject *parent = nullptr);
    ~DongleSetViewController() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // What the table shows (the set-up's lists): section 0 the dongles, section 1 the home
    // networks, and the network shown as joined (null: none).
    QStringList BeamoArr;
    QStringList wifiArr;
    QString currentSsid;

    // The views; each holds the latest of its kind, null when there is none.
    ScrollView *dongleView() const { return m_dongleView; }
    ImageView *stateImageView() const { return m_stateImageView; }
    HYCircleLoadingView *circleLoading() const { return m_circleLoading; }
    View *guideConnectView() const { return m_guideConnectView; }
    View *successView() const { return m_successView; }
    TableView *tableView() const { return m_tableView; }

    // The view-building operations.
    void createDongleView();
    ImageView *createStateImageView();
    // Shows one of "Dongle_firstState.png" ... "Dongle_fourthState.png" in the state picture.
    void showStatePicture(const QString &name);
    void createCircleView();
    Button *createStartConnectBtnWithTitle(const QString &title, int tag);
    void reloadDongleGuideView();
    View *createGuideConnectView();
    void connectHelpMessage();
    void refreshWifiTable();
    void loadDongleConnectSuccessView();
    Button *createExpandBtn();
    View *createSuccessView();
    void createSuccessViewControls();
    void expendBtnClick(Button *button);
    // The endless spin of a refresh button (one turn a second, under kSpinKey), and its end
    // 0.3 s after the call.
    static void setAnimation(QWidget *view);
    static void stopCircleAnimation(QWidget *view);
    // The screen's text toast: 15 points, 50 below the view's centre, gone after 2 s.
    static ProgressHUD *showProgressMessageInView(QWidget *view, const QString &text);

    // The controls' actions.
    void startConnectDongle(Button *sender);
    void refreshAroundWifiList(Button *sender);
    void immediatelyExperienceClick(Button *sender);

    // The flow (each step hands its views to the screen while it lives).
    // Rebuilds the scroll view and the state picture and starts over; every appearance.
    virtual void refreshDongleView();
    void checkAirPlayService();
    bool managerDidFindAvailableDevice() override;
    void sendDongleConnectWifi();

    // The flow's state, for tests and the tour.
    QString statePicture() const { return m_statePicture; }
    const AKAirplayManager *airplayManager() const;
    // Flows still alive, the screen's or pending work's (tests check none is left behind).
    static int liveFlows();
    bool ifConnectSuccess() const;
    bool canRefreshWifi() const;
    QString selectedSsid() const;
    std::optional<QString> wifiPwd() const;

    void alertViewClickedButtonAtIndex(AlertView *alert, int index) override;

    // Table data source and delegate.
    int numberOfSections(TableView *) override { return 2; }
    int numberOfRows(TableView *, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *, const IndexPath &) override { return kRowHeight; }
    qreal heightForHeader(TableView *, int) override { return kHeaderHeight; }
    qreal heightForFooter(TableView *, int) override { return 0.1; }
    QWidget *viewForHeader(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;

    // The phone's SSID prefix of a dongle's hotspot, compared as is.
    static bool isDongleHotspot(const QString &ssid);

private:
    qreal screenWidth() const;
    qreal viewHeight() const;
    TableViewCell *drawNullDataCellWithTable(TableView *table, const IndexPath &indexPath);
    TableViewCell *drawDongleSetCellWithTable(TableView *table, const IndexPath &indexPath);
    void clearScrollView();
    void dropTableAndSuccessView();
    void showAlertView(const QString &message, int tag, bool isTextInput);

    friend struct DongleSetFlow;
    std::shared_ptr<DongleSetFlow> m_flow;

    QPointer<ScrollView> m_dongleView;
    QPointer<ImageView> m_stateImageView;
    QPointer<HYCircleLoadingView> m_circleLoading;
    QPointer<View> m_guideConnectView;
    QPointer<View> m_successView;
    QPointer<TableView> m_tableView;
    QString m_statePicture;
};
