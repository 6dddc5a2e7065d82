/*
 * Builds the settings screen as a three-section grouped table and routes each row tap, by the code
 * section × 10 + row, to a pushed screen, the store version check or the help guide. The vibration
 * switch writes straight into AppManager's shared isShake flag and confirms with a toast. The
 * version check sends a GET carrying the store id and the request layer's timeout. Its answer
 * either toasts that the app is current or raises a tagged alert whose first button opens the
 * store page. viewDidLoad has to run first, since the table is created and loaded there.
 */
#include "SettingViewController.h"

#include "AboutUsViewController.h"
#include "AppDelegate.h"
#include "AppManager.h"
#include "AppSettings.h"
#include "ColorUtil.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "FeedBackViewController.h"
#include "GuideScrollView.h"
#include "HttpClient.h"
#include "IntroTableViewCell.h"
#include "ParsonalDefault.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "VersionCheck.h"
#include "Window.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSetting, "tolva.user.setting")

namespace {

const QString kCellId = QStringLiteral("SettingCell");

bool hasArrow(const IndexPath &indexPath)
{
    // The first row of section 1 and both rows of section 2 get the tips arrow; the version row at
    // section 1, row 1 shows its version text instead.
    return (indexPath.section == 1 && indexPath.row == 0) || indexPath.section == 2;
}

} // namespace

SettingViewController::SettingViewController(QObject *parent)
    : CustomViewController(parent)
{}

void SettingViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), ui::rgb(237, 236, 244));
    setNaviBarTitle(QStringLiteral("设置"));
    m_tableView = createTableView();
}

void SettingViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    setNaviBarToolViewHidden();
}

TableView *SettingViewController::createTableView()
{
    const DeviceProfile &screen = DeviceProfile::current();
    // Placed 44 points down and 44 points shorter than the screen, so it still ends at the
    // screen's bottom edge.
    auto *table = new TableView(QRectF(0, 44, screen.width, screen.height - 44), TableView::Style::Grouped);
    ui::setBackgroundColor(table, Qt::transparent);
    // The five rows fit on screen, so the table never scrolls.
    table->scrollEnabled = false;
    table->rowHeight = 45;
    table->setDataSource(this);
    table->setDelegate(this);
    ui::addSubview(view(), table);
    table->reloadData();
    return table;
}

Switch *SettingViewController::createSwitchViewInView(QWidget *contentView)
{
    auto *control = new Switch(contentView);
    // Right-aligned 15 points in from the edge; the top of 7.5 centres the 30-high switch in the
    // 45-high row, since (45 − 30) / 2 = 7.5.
    ui::setFrame(control, QRectF(DeviceProfile::current().width - 15 - 51, 7.5, 51, 30));
    control->setOn(AppManager::instance().isShake);
    ui::setTag(control, kSwitchTag);
    connect(control, &Switch::valueChanged, this, &SettingViewController::switchAction);
    return control;
}

// Rows ---------------------------------------------------------------------------------------

TableViewCell *SettingViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    // A new cell for every row: only the first carries the switch.
    auto *cell = new IntroTableViewCell(kCellId);
    // For example, section 2, row 1 gets 300 + 20 + 1 = 321; the highest row tag stays below the
    // help guide's 330.
    ui::setTag(cell, kFirstRowTag + 10 * indexPath.section + indexPath.row);
    cell->resize(int(DeviceProfile::current().width), 45);
    ui::setBackgroundColor(cell, Qt::white);
    // QStringList::value gives an empty title for a row past the end of the list rather than
    // failing.
    const QStringList titles = indexPath.section == 0   ? ParsonalDefault::settingSectionOneType()
                               : indexPath.section == 1 ? ParsonalDefault::settingSectionTwoType()
                                                        : ParsonalDefault::settingSectionThreeType();
    const bool versionRow = indexPath.section == 1 && indexPath.row == 1;
    cell->isTipsShow = hasArrow(indexPath);
    cell->updataCellWithTips(titles.value(indexPath.row),
                             versionRow ? QStringLiteral("当前版本 V") + AppDelegate::appVersion() : QString());
    // Section 0 has a single row, so m_switchView always holds the switch of the most recently
    // built first row.
    if (indexPath.section == 0)
        m_switchView = createSwitchViewInView(cell->contentView());
    return cell;
}

void SettingViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, false);
    // For example, section 1, row 1 gives 11, the version check. The switch row gives 0 and falls
    // to the default, so tapping it does nothing.
    switch (indexPath.section * 10 + indexPath.row) {
    case 10:
        push(std::make_unique<FeedBackViewController>());
        break;
    case 11:
        checkVersion();
        break;
    case 20:
        showHelpGuide();
        break;
    case 21:
        push(std::make_unique<AboutUsViewController>());
        break;
    default:
        break;
    }
}

void SettingViewController::push(std::unique_ptr<ViewController> screen)
{
    // Without a navigation controller the new screen is simply destroyed when the unique_ptr goes
    // out of scope.
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    screen->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(screen), true);
}

void SettingViewController::showHelpGuide()
{
    Window *over = Application::shared().keyWindow();
    if (!over)
        return;
    // Parented to the key window and as large as it, so the guide covers the whole app and not
    // just this screen.
    auto *guide = new GuideScrollView(QRectF(over->rect()), {}, 1, over);
    ui::setTag(guide, kHelpGuideTag);
    guide->show();
    guide->raise();
}

// The switch -----------------------------------------------------------------------------------

void SettingViewController::switchAction(bool on)
{
    AppManager::instance().isShake = on;
    CustomControls::showProgressMessageInView(view(),
                                              on ? QStringLiteral("按键震动已开启") : QStringLiteral("按键震动已关闭"));
}

// Version check ----------------------------------------------------------------------------------

void SettingViewController::checkVersion()
{
    // With no store lookup address configured, the check ends without any message.
    const QUrl lookup = AppSettings::servers().storeLookup;
    if (lookup.isEmpty())
        return;
    const QString url = RequestQuery(lookup.toString()).add(QStringLiteral("id"), AppSettings::storeId()).url();
    const double timeout = RemoteServerManager::shareInstance().requestTimeout();
    HttpClient::shared().send(HttpRequest::get(QUrl(url)).withTimeout(timeout), this,
                              [this](const HttpResult &answer) { versionAnswered(answer); });
}

void SettingViewController::versionAnswered(const HttpResult &answer)
{
    if (!answer.ok()) {
        qCInfo(lcSetting) << "version check: no answer:" << answer.errorString;
        return;
    }
    const auto release = VersionCheck::storeRelease(answer.body);
    const QString installed = AppDelegate::appVersion();
    // If the store reply cannot be parsed or the installed version is unknown, nothing is shown at
    // all.
    if (!release || installed.isEmpty())
        return;
    if (!VersionCheck::isUpdateOffered(installed, release->version)) {
        CustomControls::showProgressMessageInView(view(), QStringLiteral("您的应用已是最新版本"));
        return;
    }
    auto *alert = new AlertView(QStringLiteral("版本更新 v") + release->version, release->releaseNotes, this,
                                QStringLiteral("更新"), {QStringLiteral("取消")});
    ui::setTag(alert, kVersionAlertTag);
    // The notes label is found by its text. With empty notes the search is skipped, since any
    // empty label would otherwise match.
    if (!release->releaseNotes.isEmpty()) {
        for (Label *label : alert->findChildren<Label *>()) {
            if (label->text() == release->releaseNotes)
                label->setTextAlignment(Qt::AlignLeft);
        }
    }
    alert->show();
}

void SettingViewController::alertViewClickedButtonAtIndex(AlertView *alertView, int index)
{
    // The tag keeps other alerts out; index 0 is the first button, given as "更新".
    if (alertView && ui::tag(alertView) == kVersionAlertTag && index == 0)
        Application::shared().openURL(AppSettings::storePage());
}
