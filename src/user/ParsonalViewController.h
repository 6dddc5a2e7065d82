#pragma once

#include "Controls.h"
#include "CustomViewController.h"
#include "IntroViewController.h"
#include "LeafScrollView.h"
#include "LoginViewController.h"
#include "StartupModels.h"
#include "TableView.h"

#include <QPointer>

// The Personal tab's root, the account's home: a stretching header (a guest's welcome with
// login and register, or the signed-in user's avatar and name), the history and favourites
// buttons and a menu of the recommendations, the dongle set-up, the local media, the prize
// activity and the settings. It sends no request of its own.
class ParsonalViewController : public CustomViewController,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public LoginDelegate,
                               public IntroDelegate
{
    Q_OBJECT
public:
    // View tags.
    static constexpr int kWelcomeTag = 10;
    static constexpr int kLoginTag = 11;
    static constexpr int kRegisterTag = 12;
    static constexpr int kNameTag = 13;
    static constexpr int kHistoryTag = 30;
    static constexpr int kCollectTag = 31;
    static constexpr qreal kTableHeight = 290;

    explicit ParsonalViewController(QObject *parent = nullptr);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    ImageView *headView() const { return m_headView; }
    Button *headBtn() const { return m_headBtn; }
    LeafScrollView *scrollView() const { return m_scrollView; }
    TableView *tableView() const { return m_tableView; }
    const UserMessageModel &userModel() const { return m_userModel; }

    // LoginDelegate and IntroDelegate.
    void LoginSuccess(const UserMessageModel &model) override;
    void userHasLogout() override;

    // The login gate of the history, favourites and recommendations: the navigation bar's.
    bool checkUserHasLogin();
    void userInfoClick(int tag);
    void btnClick(int tag);
    void headBtnClick();
    static void setControlVisible(QWidget *view, bool isHidden);

    int numberOfSections(TableView *) override { return 3; }
    int numberOfRows(TableView *, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *, const IndexPath &) override { return 45; }
    qreal heightForHeader(TableView *, int section) override { return section == 0 ? 0.1 : 10; }
    qreal heightForFooter(TableView *, int) override { return 0.1; }
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;
    bool canEditRow(TableView *, const IndexPath &) override { return false; }

private:
    QWidget *buildBarContent();
    void buildScrollView();
    void buildHeader();
    TableViewCell *drawSectionCellWithTable(TableView *table, const IndexPath &indexPath);
    TableViewCell *drawOtherSectionCellWithTable(TableView *table, const IndexPath &indexPath);
    void push(std::unique_ptr<ViewController> screen);
    QWidget *headItem(int tag) const;

    QPointer<ImageView> m_headView;
    QPointer<Button> m_headBtn;
    QPointer<LeafScrollView> m_scrollView;
    QPointer<TableView> m_tableView;
    UserMessageModel m_userModel;
};
