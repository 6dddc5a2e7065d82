#pragma once

#include "CustomViewController.h"
#include "LoginViewController.h"
#include "RemoteSearverDelegate.h"
#include "ScrollView.h"
#include "StartupModels.h"
#include "TableView.h"
#include "UserMessageCell.h"
#include "View.h"

#include <QDateTime>
#include <QPointer>
#include <QVariantMap>

class Button;
class TextField;

// The registration form, pushed from the Personal tab: e-mail, password twice, gender and
// birthday, checked in order; then `behavior.register`, the sign-in of the new account and
// its token. Signed in, "登录成功" shows and the screen pops 2.5 s later. The account and
// password are remembered as typed (the password in the secret store); the automatic sign-in
// switch stays as it was.
class RegisterViewController : public CustomViewController,
                               public RemoteSearverDelegate,
                               public TableViewDataSource,
                               public TableViewDelegate,
                               public UserMessageDelegate
{
    Q_OBJECT
public:
    // View tags.
    static constexpr int kEmailTag = 100;
    static constexpr int kPwdTag = 101;
    static constexpr int kRePwdTag = 102;
    static constexpr int kBirthdayTag = 103;
    static constexpr int kFemaleTag = 40;
    static constexpr int kMaleTag = 41;
    static constexpr int kAgreementTag = 60;
    static constexpr int kRegisterTag = 61;
    static constexpr double kCloseSeconds = 2.5;
    static inline const QString kBirthdayPattern =
        QStringLiteral("^[1-9][0-9]{3}(?:-)(1[0-2]|(?:0)[1-9])(?:-)(3[0-1]|[1-2][0-9]|(?:0)[1-9])$");

    explicit RegisterViewController(QObject *parent = nullptr);
    ~RegisterViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setRegisterDelegate(LoginDelegate *delegate) { m_registerDelegate.set(delegate); }
    // The day the age is counted from; by default the clock's.
    void setToday(const QDateTime &today) { m_today = today; }

    ScrollView *contentView() const { return m_contentView; }
    TableView *tableView() const { return m_tableView; }
    // The field of a form row by its view tag (100–103); null before the view has loaded.
    TextField *formField(int tag) const;
    QString gender() const { return m_genderDic.value(QStringLiteral("UserGender")).toString(); }
    bool isAgreed() const { return m_isAgreed; }
    const UserMessageModel &userModel() const { return m_userModel; }

    void registerClick();
    bool checkEmail();
    bool checkInputPwd();
    bool checkGender();
    bool checkInputBirthday();
    void btnClick(int tag);
    void agreementClick();
    void userRegisterWithEmail(const QString &email, const QString &pwd, const QString &gender,
                               const QString &birthday);
    void loginWithUserID(const QString &userId, const QString &pwd, const QString &isAuto);
    void getLoginTokenWithCode(const QString &code);
    void backView();

    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    // Every busy HUD goes; the request layer shows its own toast.
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override;

    int numberOfSections(TableView *) override { return 2; }
    int numberOfRows(TableView *, int section) override;
    TableViewCell *cellForRow(TableView *table, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *, const IndexPath &) override { return 46; }
    qreal heightForHeader(TableView *, int section) override { return section == 0 ? 20 : 13; }
    qreal heightForFooter(TableView *, int section) override { return section == 0 ? 0.1 : 95; }
    QWidget *viewForFooter(TableView *table, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;
    bool canEditRow(TableView *, const IndexPath &) override { return false; }

    void userCellUp(int row) override;
    void userCellDown(int row) override;
    void nextResponder(int tag) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void registerReceived(const QJsonValue &reply);
    void loginReceived(const QJsonValue &reply);
    void tokenReceived(const QJsonValue &reply);
    void rememberAccount();
    void fail(const QString &message, TextField *focus);
    void showMark(Button *button, bool marked);
    void endEditing();
    QString fieldText(const QPointer<TextField> &field) const;

    WeakDelegate<LoginDelegate> m_registerDelegate;
    QPointer<ScrollView> m_contentView;
    QPointer<TableView> m_tableView;
    QVariantMap m_genderDic;
    bool m_isAgreed = false;
    QPointer<TextField> m_emailFiled;
    QPointer<TextField> m_pwdField;
    QPointer<TextField> m_rePwdField;
    QPointer<TextField> m_birthdayField;
    QPointer<Button> m_agreementBtn;
    UserMessageModel m_userModel;
    QDateTime m_today;
};
