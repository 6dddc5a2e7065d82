#pragma once

#include "AlertView.h"
#include "CustomViewController.h"
#include "RemoteSearverDelegate.h"
#include "ShareKit.h"
#include "StartupModels.h"
#include "TableView.h"
#include "View.h"

#include <QJsonObject>
#include <QPointer>
#include <QVariantList>

class Button;
class TextField;

// Told of a complete sign-in, just before the login screen closes.
class LoginDelegate
{
public:
    virtual ~LoginDelegate() = default;
    virtual void LoginSuccess(const UserMessageModel &loginModel) { Q_UNUSED(loginModel); }
};

// The modal login screen, presented by every login gate: an own account (ID or registered
// e-mail and password) or QQ and Sina Weibo through the share component. A login code is
// exchanged for the access token; then the screen shows "登录成功" and closes 2.5 s later.
// The remember mark keeps the account for the automatic sign-in at start: the account in the
// user defaults, the password in the secret store only.
class LoginViewController : public CustomViewController,
                            public RemoteSearverDelegate,
                            public TableViewDataSource,
                            public TableViewDelegate,
                            public AlertViewDelegate
{
    Q_OBJECT
public:
    // View tags.
    static constexpr int kForgotPwdTag = 200;
    static constexpr int kRememberTag = 201;
    static constexpr int kLoginTag = 210;
    static constexpr int kSeparatorTag = 33;
    static constexpr int kQQTag = 211;
    static constexpr int kSinaTag = 212;
    // Where the form table sits; its rows follow from it.
    static constexpr qreal kFormY = 64;
    static constexpr qreal kFormHeight = 132;
    static constexpr double kCloseSeconds = 2.5;

    // The token reply that ends a sign-in (here and after a registration): with a token the app
    // is signed in with it; without one nobody is, and false comes back.
    static bool signInWithTokenReply(const QJsonValue &reply);

    explicit LoginViewController(QObject *parent = nullptr);
    ~LoginViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setLoginDelegate(LoginDelegate *delegate) { m_loginDelegate.set(delegate); }
    LoginDelegate *loginDelegate() const { return m_loginDelegate.get(); }

    TableView *tableView() const { return m_tableView; }
    Button *autoLoginBtn() const { return m_autoLoginBtn; }
    bool isRemember() const { return m_isRemember; }
    // The form's field of a row (0 account, 1 password); null before the view has loaded.
    TextField *formField(int row) const;
    const UserMessageModel &loginModel() const { return m_loginModel; }
    const QVariantList &shareTypeArray() const { return m_shareTypeArray; }
    QString thirdUserId() const { return m_thirdUserId; }

    void autoLoginClick();
    // The login button (210) and the two social buttons (211 QQ, 212 Sina Weibo).
    void loginClick(Button *sender);
    bool checkInputMessage();
    void loginWithUserID(const QString &userId, const QString &pwd, const QString &isAuto);
    void authOptionWithPlatType(qint64 type, int entryIndex);
    void thirdUserInfoType(const QString &type, const QString &uid, const QString &avatar, const QString &nickName,
                           const QString &gender);
    void thirdLoginWithType(const QString &type, const QJsonObject &loginInfo);
    void getLoginTokenWithCode(const QString &code);
    void forgotPwdClick();
    bool checkEmailWithText(const QString &text);
    void requestFindUserPasswardWithEmail(const QString &email, const QString &identity);
    void backView();
    void backForwardView();
    void initThirdLoginData();
    void userInfoUpdateHandler(qint64 platform, const ShareKit::AccountUser &user);

    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    // A failed exchange ends the busy indicator; the request layer shows its own toast.
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override;

    int numberOfRows(TableView *, int section) override;
    TableViewCell *cellForRow(TableView *, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *, const IndexPath &) override { return 46; }
    qreal heightForHeader(TableView *, int) override { return 20; }
    qreal heightForFooter(TableView *, int) override { return 10; }
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;
    bool canEditRow(TableView *, const IndexPath &) override { return false; }

    void alertViewClickedButtonAtIndex(AlertView *alertView, int index) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void showRememberMark();
    void loginReceived(const QJsonValue &reply);
    void tokenReceived(const QJsonValue &reply);
    void rememberAccount();
    void socialUserFetched(qint64 type, int entryIndex, const ShareKit::UserResult &result);
    void closeScreen();
    void toast(const QString &text);

    WeakDelegate<LoginDelegate> m_loginDelegate;
    QPointer<TableView> m_tableView;
    QPointer<Button> m_autoLoginBtn;
    QPointer<TextField> m_userNameField;
    QPointer<TextField> m_pwdField;
    bool m_isRemember = false;
    UserMessageModel m_loginModel;
    QVariantList m_shareTypeArray;
    QString m_thirdUserId;
};
