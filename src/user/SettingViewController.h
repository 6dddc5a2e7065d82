#pragma once

#include "AlertView.h"
#include "Controls.h"
#include "CustomViewController.h"
#include "TableView.h"

#include <QPointer>

struct HttpResult;

// The app's settings, opened from the Personal tab: the remote control's key vibration, the
// feedback form, the store's version check, the help guide and the about page.
class SettingViewController : public CustomViewController,
                              public TableViewDataSource,
                              public TableViewDelegate,
                              public AlertViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kVersionAlertTag = 2014;
    // Tags for the tour: the switch, each row (300 + 10 × section + row) and the help guide.
    static constexpr int kSwitchTag = 200;
    static constexpr int kFirstRowTag = 300;
    static constexpr int kHelpGuideTag = 330;

    explicit SettingViewController(QObject *parent = nullptr);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    TableView *tableView() const { return m_tableView; }
    Switch *switchView() const { return m_switchView; }

    void switchAction(bool on);
    // Asks the store for its release without blocking the screen; failures stay silent and an
    // answer for a closed screen is dropped.
    void checkVersion();

    int numberOfSections(TableView *) override { return 3; }
    int numberOfRows(TableView *, int section) override { return section == 0 ? 1 : 2; }
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *, const IndexPath &) override { return 45; }
    qreal heightForHeader(TableView *, int) override { return 15; }
    qreal heightForFooter(TableView *, int) override { return 0.1; }
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;
    bool canEditRow(TableView *, const IndexPath &) override { return false; }

    void alertViewClickedButtonAtIndex(AlertView *alertView, int index) override;

private:
    TableView *createTableView();
    Switch *createSwitchViewInView(QWidget *contentView);
    void versionAnswered(const HttpResult &answer);
    void push(std::unique_ptr<ViewController> screen);
    void showHelpGuide();

    QPointer<TableView> m_tableView;
    QPointer<Switch> m_switchView;
};
