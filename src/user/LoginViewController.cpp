/*
 * The login screen: a two-row form for account and password, a remember mark, a forgotten-password
 * prompt and two social sign-in buttons. An account login posts the typed values under kLoginType.
 * A social sign-in first fetches the platform's user through ShareKit, then posts that user as
 * JSON under the same identity, so both logins end in loginReceived. A returned user record is
 * stored in AppManager, and the account is remembered or forgotten according to the mark. A token
 * is then requested with the record's code; a token marks the user signed in and, after
 * kCloseSeconds, hands the record to the delegate and dismisses the screen. Every request makes
 * this screen the shared manager's remote delegate just before it is sent, and replies are told
 * apart by their identity string.
 */
#include "LoginViewController.h"
#include "AppTheme.h"

#include "AppDelegate.h"
#include "AppManager.h"
#include "AppSettings.h"
#include "BusyHUD.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "CustomControls.h"
#include "CustomNaviBarView.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "ParsonalDefault.h"
#include "PlayModels.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "Scheduler.h"
#include "SecretStore.h"
#include "ServiceConstants.h"
#include "SocialModels.h"
#include "UserDefaults.h"
#include "UserMessageCell.h"
#include "Window.h"

#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QRegularExpression>

// Only a failed social sign-in and a secret-store error are logged under this category.
Q_LOGGING_CATEGORY(lcLogin, "tolva.user.login")

namespace {

// Identities sent with each request and handed back with its reply; the account and the social
// login share kLoginType, so both replies take the same path.
const QString kLoginType = QStringLiteral("LOGIN_TYPE");
const QString kGetTokenType = QStringLiteral("GET_TOKEN_TYPE");
const QString kFindUserPwdType = QStringLiteral("FIND_USER_PWD_TYPE");
// Registered with the table in viewDidLoad and used again by cellForRow to dequeue.
const QString kCellId = QStringLiteral("LoginCellID");

RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

QString text(const QJsonValue &value)
{
    return RecordJson::keyText(value);
}

// Blanks and tabs at both ends only; the login sends what the user typed between them.
QString trimmed(const QString &typed)
{
    // Two indices close in from the ends, e.g. "  ab c\t" gives first 2 and last 6 and returns "ab
    // c". An all-blank string ends with first == last and yields an empty string. Newlines and
    // other whitespace are kept.
    qsizetype first = 0, last = typed.size();
    auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (first < last && blank(typed.at(first)))
        ++first;
    while (last > first && blank(typed.at(last - 1)))
        --last;
    return typed.mid(first, last - first);
}

// Entries of m_shareTypeArray are maps keyed "type"; an entry that is not such a map, or whose
// type is not numeric, gives -1.
qint64 typeOf(const QVariant &entry)
{
    bool ok = false;
    const qint64 type = entry.toMap().value(QStringLiteral("type")).toLongLong(&ok);
    return ok ? type : -1;
}

} // namespace

LoginViewController::LoginViewController(QObject *parent)
    : CustomViewController(parent)
{
    // The form is framed below the bar already, and the controls start where its rows end
    // (y 186): the status bar's inset would push the second row over them.
    automaticallyAdjustsScrollViewInsets = false;
}

LoginViewController::~LoginViewController()
{
    // The account event and the request layer let go of a freed screen by themselves.
    if (isViewLoaded())
        ProgressHUD::hideAllHUDsForView(view(), false);
}

// Building ------------------------------------------------------------------------------

void LoginViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), ui::rgb(238, 237, 243));
    setNaviBarTitle(QStringLiteral("登 陆"));
    // Presented, not pushed: the back button closes the screen instead of popping a stack.
    if (Button *back = m_viewNaviBar()->m_btnBack()) {
        // Every connection from the back button to the bar is cut first, so a click only closes
        // this screen and does not also run the bar's own action.
        disconnect(back, &Button::clicked, m_viewNaviBar(), nullptr);
        connect(back, &Button::clicked, this, &LoginViewController::backForwardView);
    }

    const qreal width = DeviceProfile::current().width;
    // Scrolling is off, so the two rows stay put under the controls, which buildControls places
    // from kFormHeight.
    auto *table = new TableView(QRectF(0, kFormY, width, kFormHeight), TableView::Style::Grouped);
    ui::setBackgroundColor(table, Qt::transparent);
    table->scrollEnabled = false;
    table->rowHeight = 46;
    table->sectionHeaderHeight = 20;
    table->sectionFooterHeight = 10;
    // The factory is registered, but cellForRow still builds a cell itself when dequeue returns
    // none.
    table->registerClass(kCellId, [] { return new UserMessageCell(kCellId); });
    table->setDataSource(this);
    table->setDelegate(this);
    ui::addSubview(view(), table);
    // Kept so formField can find the rows' cells later; the reload comes after the data source is
    // set, which builds the two rows.
    m_tableView = table;
    table->reloadData();

    buildControls();
    // A touch on the screen outside the fields ends editing.
    view()->installEventFilter(this);
    // Runs after the social buttons exist, but those buttons act only on the entries this fills
    // in.
    initThirdLoginData();
}

void LoginViewController::buildControls()
{
    const qreal width = DeviceProfile::current().width;
    const QColor green = AppTheme::selectionGreen();

    // Only these first rows follow kFormHeight; the separator and the social buttons sit at fixed
    // y values (288 and 321).
    auto *forgot = new Button(QRectF(14, kFormHeight + 54, 66, 20));
    forgot->setTitle(QStringLiteral("忘记密码?"));
    forgot->setTitleFont(ui::systemFont(13));
    forgot->setTitleColor(green);
    ui::setBackgroundColor(forgot, Qt::transparent);
    ui::setTag(forgot, kForgotPwdTag);
    connect(forgot, &Button::clicked, this, &LoginViewController::forgotPwdClick);
    ui::addSubview(view(), forgot);

    auto *remember = new Button(QRectF(width - 100, kFormHeight + 54, 86, 20));
    remember->setTitle(QStringLiteral("自动登录"));
    remember->setTitleColor(Qt::black);
    remember->setTitleFont(ui::systemFont(13));
    remember->setImage(Images::named(QStringLiteral("Parsonal_unMark")));
    ui::setBackgroundColor(remember, Qt::transparent);
    ui::setTag(remember, kRememberTag);
    connect(remember, &Button::clicked, this, &LoginViewController::autoLoginClick);
    ui::addSubview(view(), remember);
    m_autoLoginBtn = remember;

    // The login button and both social buttons all go to loginClick with themselves, which
    // dispatches on their tag.
    auto *login = new Button(QRectF(14, kFormHeight + 88, width - 28, 41));
    login->setBackgroundImage(Images::named(QStringLiteral("Parsonal_login")));
    login->setBackgroundImage(Images::named(QStringLiteral("Parsonal_login_press")), Button::Highlighted);
    ui::setTag(login, kLoginTag);
    connect(login, &Button::clicked, this, [this, login] { loginClick(login); });
    ui::addSubview(view(), login);

    const QPixmap line = Images::named(QStringLiteral("Parsonal_login_line"));
    auto *separator = new ImageView(line);
    ui::setCenter(separator, QPointF(width / 2, 288));
    ui::setTag(separator, kSeparatorTag);
    ui::addSubview(view(), separator);

    const QStringList normal = ParsonalDefault::thirdLoginNormalType();
    const QStringList pressed = ParsonalDefault::thirdLoginPressType();
    // Two buttons 155 apart: index 0 takes the first pair of images and kQQTag, index 1 the second
    // pair and kSinaTag. value(i) gives an empty name when a list is shorter.
    for (int i = 0; i < 2; ++i) {
        auto *social = new Button(QRectF(14 + 155 * i, 321, 135, 41));
        social->setBackgroundImage(Images::named(normal.value(i)));
        social->setBackgroundImage(Images::named(pressed.value(i)), Button::Highlighted);
        ui::setTag(social, i == 0 ? kQQTag : kSinaTag);
        connect(social, &Button::clicked, this, [this, social] { loginClick(social); });
        ui::addSubview(view(), social);
    }
}

void LoginViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    setNaviBarToolViewHidden();
    // Read again on every appearance, so the mark follows the stored account. Only the account
    // field is filled; the password field is left as it is.
    const QString remembered = UserDefaults::standard().stringForKey(AppDelegate::kRememberedAccountKey);
    m_isRemember = !remembered.isEmpty();
    showRememberMark();
    if (m_isRemember) {
        if (TextField *account = formField(0))
            account->setText(remembered);
    }
}

void LoginViewController::showRememberMark()
{
    if (m_autoLoginBtn)
        m_autoLoginBtn->setImage(
            Images::named(m_isRemember ? QStringLiteral("Parsonal_Mark") : QStringLiteral("Parsonal_unMark")));
}

TextField *LoginViewController::formField(int row) const
{
    if (!m_tableView)
        return nullptr;
    // Null when there is no table or no cell at that row, or when the cell has no field; every
    // caller checks for null.
    auto *cell = qobject_cast<UserMessageCell *>(m_tableView->cellForRow(IndexPath::forRow(row, 0)));
    return cell ? cell->textField() : nullptr;
}

int LoginViewController::numberOfRows(TableView *, int section)
{
    // Only section 0 has rows: row 0 is the account, row 1 the password.
    return section == 0 ? 2 : 0;
}

TableViewCell *LoginViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = qobject_cast<UserMessageCell *>(table->dequeueReusableCell(kCellId));
    if (!cell)
        cell = new UserMessageCell(kCellId);
    cell->selectionEnabled = false;
    ui::setBackgroundColor(cell, Qt::white);
    // Titles and placeholders are picked from the ParsonalDefault lists by row; row 1 hides what
    // is typed.
    cell->setCellTitle(ParsonalDefault::loginTitleType().value(indexPath.row),
                       ParsonalDefault::loginPlaceHolderType().value(indexPath.row), true);
    if (TextField *field = cell->textField())
        field->setSecureTextEntry(indexPath.row == 1);
    return cell;
}

void LoginViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // The rows are only holders of text fields, so a selection is dropped at once.
    table->deselectRow(indexPath, false);
}

bool LoginViewController::eventFilter(QObject *watched, QEvent *event)
{
    // A press on the root view takes focus from both fields. The event still goes on to the base
    // class, so it is not consumed here.
    if (isViewLoaded() && watched == view() && event->type() == QEvent::MouseButtonPress) {
        for (int row = 0; row < 2; ++row) {
            if (TextField *field = formField(row))
                field->clearFocus();
        }
    }
    return CustomViewController::eventFilter(watched, event);
}

// Remember mark and account login ----------------------------------------------------------

void LoginViewController::autoLoginClick()
{
    // Only the mark changes here; the defaults and the secret store are written in
    // rememberAccount, and only after a login succeeds.
    m_isRemember = !m_isRemember;
    showRememberMark();
}

void LoginViewController::loginClick(Button *sender)
{
    // Looked up again on every click and kept in members, because rememberAccount reads them when
    // the reply arrives.
    m_userNameField = formField(0);
    m_pwdField = formField(1);
    const int tag = sender ? ui::tag(sender) : 0;
    if (tag == kLoginTag) {
        if (!checkInputMessage())
            return;
        m_userNameField->clearFocus();
        m_pwdField->clearFocus();
        // The busy indicator stays up until the login reply, the token reply or a failure hides
        // it.
        BusyHUD(view(), true);
        loginWithUserID(trimmed(m_userNameField->text()), trimmed(m_pwdField->text()), QStringLiteral("1"));
        return;
    }
    // The social tags map to ShareKit platform types, and any other tag maps to -1. Each entry of
    // that type starts an authorization with its index, and socialUserFetched uses that index to
    // check the entry is still the same one.
    const qint64 type = tag == kQQTag ? qint64(ShareKit::QZone) : tag == kSinaTag ? qint64(ShareKit::SinaWeibo) : -1;
    // A platform the component does not offer has no entry: its button does nothing.
    for (int i = 0; i < m_shareTypeArray.size(); ++i) {
        if (typeOf(m_shareTypeArray.at(i)) == type)
            authOptionWithPlatType(type, i);
    }
}

bool LoginViewController::checkInputMessage()
{
    // As typed: a field of blanks passes here and is sent trimmed.
    if (!m_userNameField || m_userNameField->text().isEmpty()) {
        toast(QStringLiteral("请输入用户名"));
        if (m_userNameField)
            m_userNameField->setFocus();
        return false;
    }
    if (!m_pwdField || m_pwdField->text().isEmpty()) {
        toast(QStringLiteral("请输入密码"));
        if (m_pwdField)
            m_pwdField->setFocus();
        return false;
    }
    return true;
}

void LoginViewController::loginWithUserID(const QString &userId, const QString &pwd, const QString &isAuto)
{
    // Raw values: the query builder escapes each one once.
    const RequestQuery form = RequestQuery()
                                  .keyPair()
                                  .add(QStringLiteral("userId"), userId)
                                  .add(QStringLiteral("userpwd"), pwd)
                                  .add(QStringLiteral("isAuto"), isAuto);
    // Marks an account login, so rememberAccount stores what was typed rather than the returned
    // id.
    AppManager::instance().isThirdLogin = false;
    const QString url = manager().baseRequestURLString(QStringLiteral("behavior.login"));
    manager().setRemoteDelegate(this);
    // The reply comes back to didReceiveResponse under kLoginType.
    manager().asyncPostRequestWithString(url, form.items(), kLoginType);
}

// Social sign-in ---------------------------------------------------------------------------

void LoginViewController::initThirdLoginData()
{
    ShareKit &kit = ShareKit::shared();
    // Registered with this screen as owner; each account update refreshes that platform's
    // "username" in the list.
    kit.addAccountUpdateHandler(
        this, [this](qint64 platform, const ShareKit::AccountUser &user) { userInfoUpdateHandler(platform, user); });
    m_shareTypeArray.clear();
    // A connected platform gets an entry if it supports one-key share or is one of the two social
    // platforms; each new entry holds only its "type".
    for (const qint64 type : kit.connectedPlatforms()) {
        if (kit.supportsOneKeyShare(type) || type == ShareKit::SinaWeibo || type == ShareKit::QZone)
            m_shareTypeArray.append(QVariantMap{{QStringLiteral("type"), type}});
    }
    // On the first run the fresh list becomes the cache, so there is nothing to merge.
    if (!QFile::exists(AuthListCache::path())) {
        AuthListCache::write(m_shareTypeArray);
        return;
    }
    // Cached accounts bring back their nicknames (and "title"); other platforms' are ignored.
    for (const QVariant &cached : AuthListCache::read()) {
        // Non-map cache entries are skipped.
        if (cached.typeId() != QMetaType::QVariantMap)
            continue;
        const qint64 type = typeOf(cached);
        // The first entry of the same type is replaced by the cached map, which keeps that type. A
        // cached platform with no entry in the fresh list is dropped.
        for (QVariant &entry : m_shareTypeArray) {
            if (typeOf(entry) == type) {
                entry = cached.toMap();
                break;
            }
        }
    }
}

void LoginViewController::userInfoUpdateHandler(qint64 platform, const ShareKit::AccountUser &user)
{
    for (QVariant &entry : m_shareTypeArray) {
        if (typeOf(entry) != platform)
            continue;
        QVariantMap account = entry.toMap();
        // A null nickname is stored as an empty string, so the key is always there. This update is
        // not written to the cache.
        account.insert(QStringLiteral("username"), user.nickname.isNull() ? QStringLiteral("") : user.nickname);
        entry = account;
    }
}

void LoginViewController::authOptionWithPlatType(qint64 type, int entryIndex)
{
    ShareKit &kit = ShareKit::shared();
    // The user signs in afresh every time.
    kit.cancelAuth(type);
    const ShareKit::AuthOptions options = kit.authOptions(true, true, 2);
    // The callback runs with this screen as its context; the index is passed along for the check
    // in socialUserFetched.
    kit.getUserInfo(type, options, this, [this, type, entryIndex](const ShareKit::UserResult &result) {
        socialUserFetched(type, entryIndex, result);
    });
}

void LoginViewController::socialUserFetched(qint64 type, int entryIndex, const ShareKit::UserResult &result)
{
    // No busy indicator is up yet at this point, so a failure only logs.
    if (!result.success) {
        qCInfo(lcLogin) << "social sign-in of platform" << type << "ended:" << result.errorCode;
        return;
    }
    // The list can be rebuilt while the user is fetched, so the index is checked for bounds and
    // for type before the entry is touched.
    if (entryIndex < 0 || entryIndex >= m_shareTypeArray.size() || typeOf(m_shareTypeArray.at(entryIndex)) != type)
        return;
    QVariantMap entry = m_shareTypeArray.at(entryIndex).toMap();
    entry.insert(QStringLiteral("username"), result.user.nickname.isNull() ? QStringLiteral("") : result.user.nickname);
    m_shareTypeArray[entryIndex] = entry;
    // Written at once, so the nickname is still there after a restart even if the login that
    // follows fails.
    AuthListCache::write(m_shareTypeArray);
    m_thirdUserId = result.user.uid;

    // The platform's raw user data, read as JSON by the QQ and Sina models.
    const QJsonValue source(QJsonObject::fromVariantMap(result.user.sourceData));
    // Gender is sent as "1" for male and "0" otherwise. Any other platform posts nothing and shows
    // no busy indicator.
    if (type == ShareKit::QZone) {
        const QQLoginInfoModel qq(source);
        thirdUserInfoType(QStringLiteral("_qq"), result.user.uid, text(qq.figureurl_qq_1), text(qq.nickname),
                          qq.isMale() ? QStringLiteral("1") : QStringLiteral("0"));
    } else if (type == ShareKit::SinaWeibo) {
        const SinaLoginInfoModel sina(source);
        thirdUserInfoType(QStringLiteral("weibo_sina"), result.user.uid, text(sina.avatar_hd), text(sina.name),
                          sina.isMale() ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

void LoginViewController::thirdUserInfoType(const QString &type, const QString &uid, const QString &avatar,
                                            const QString &nickName, const QString &gender)
{
    // Up until loginReceived or a failed exchange hides it.
    BusyHUD(view(), true);
    // The email and password are sent blank for a social account.
    const QJsonObject info{
        {"sex", gender}, {"openid", uid}, {"avatar", avatar}, {"nickname", nickName}, {"email", ""}, {"password", ""},
    };
    thirdLoginWithType(type, info);
}

void LoginViewController::thirdLoginWithType(const QString &type, const QJsonObject &loginInfo)
{
    // The user is sent as one compact JSON field, which the query builder escapes once.
    const RequestQuery form = RequestQuery()
                                  .keyPair()
                                  .add(QStringLiteral("openName"), type)
                                  .add(QStringLiteral("userJson"),
                                       QString::fromUtf8(QJsonDocument(loginInfo).toJson(QJsonDocument::Compact)));
    // Marks a social login, so rememberAccount stores the returned id and the social password.
    AppManager::instance().isThirdLogin = true;
    // A fixed path on the API server, not a service of the table.
    QUrl url = AppSettings::servers().api;
    url.setPath(QString(ServiceConstants::openLoginPath));
    manager().setRemoteDelegate(this);
    // An empty server URL is passed on as an empty string.
    manager().asyncPostRequestWithString(url.isEmpty() ? QString() : url.toString(), form.items(), kLoginType);
}

// Replies ----------------------------------------------------------------------------------

void LoginViewController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    // Replies of any other identity are ignored.
    if (identity == kLoginType) {
        loginReceived(reply);
    } else if (identity == kGetTokenType) {
        tokenReceived(reply);
    } else if (identity == kFindUserPwdType) {
        // A forgotten-password reply only shows the status message it carries.
        const ResponseModel status(CommonMethod::validateResult(reply, QStringLiteral("responseStatus")));
        toast(text(status.msg));
    }
}

void LoginViewController::didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity)
{
    Q_UNUSED(error);
    Q_UNUSED(identity);
    // Both the busy indicator and any other HUD on the view are hidden, with animation.
    ProgressHUD::hideAllHUDsForView(view(), true);
}

void LoginViewController::loginReceived(const QJsonValue &reply)
{
    // A record with no userId means the login was refused.
    m_loginModel = UserMessageModel(CommonMethod::validateResult(reply, QStringLiteral("user")));
    if (text(m_loginModel.userId).isEmpty()) {
        // Refused: the login state, the defaults and the account cache stay as they were.
        ProgressHUD::hideAllHUDsForView(view(), true);
        const ResponseModel status(CommonMethod::validateResult(reply, QStringLiteral("responseStatus")));
        toast(text(status.msg));
        return;
    }
    AppManager &app = AppManager::instance();
    app.userLoginModel = m_loginModel;
    app.isHistoryChange = true;
    // The account is remembered before the token arrives, so it stays stored even if the token
    // request then fails.
    rememberAccount();
    // The busy indicator stays up for the token.
    getLoginTokenWithCode(text(m_loginModel.code));
}

void LoginViewController::rememberAccount()
{
    UserDefaults &defaults = UserDefaults::standard();
    // The account and the auto-login flag go to the defaults, the password to the secret store. A
    // failed store or removal is logged and does not stop the login.
    const SecretStore secrets;
    if (m_isRemember) {
        defaults.setBool(AppDelegate::kAutoLoginKey, true);
        QString account, password;
        if (AppManager::instance().isThirdLogin) {
            // Raw: the automatic sign-in's query builder escapes it.
            account = text(m_loginModel.userId);
            password = AppSettings::socialLoginPassword();
        } else {
            // As typed, blanks included; the login itself sent them trimmed.
            account = m_userNameField ? m_userNameField->text() : QString();
            password = m_pwdField ? m_pwdField->text() : QString();
        }
        defaults.setObject(AppDelegate::kRememberedAccountKey, account);
        const SecretStore::Result stored = secrets.set(AppDelegate::kRememberedPasswordKey, password);
        if (!stored.ok())
            qCWarning(lcLogin).noquote() << "the password is not remembered:" << stored.message;
    } else {
        defaults.setBool(AppDelegate::kAutoLoginKey, false);
        defaults.removeObjectForKey(AppDelegate::kRememberedAccountKey);
        const SecretStore::Result removed = secrets.remove(AppDelegate::kRememberedPasswordKey);
        if (!removed.ok())
            qCWarning(lcLogin).noquote() << "the remembered password stays:" << removed.message;
    }
    // Nothing of the password belongs in the settings file.
    defaults.removeObjectForKey(AppDelegate::kRememberedPasswordKey);
    // Written out at once, so a later automatic sign-in reads the new values.
    defaults.synchronize();
}

void LoginViewController::getLoginTokenWithCode(const QString &code)
{
    const QString base = manager().baseRequestURLString(QStringLiteral("oauth.accessToken"));
    // An empty base gives an empty URL, and the request is still sent with it.
    const QString url =
        base.isEmpty() ? QString() : RequestQuery(base).keyPair().add(QStringLiteral("code"), code).url();
    manager().setRemoteDelegate(this);
    manager().asyncGetRequestWithString(url, kGetTokenType);
}

bool LoginViewController::signInWithTokenReply(const QJsonValue &reply)
{
    // The token is read from the "VOauth" record. An empty token returns false before AppManager
    // is touched, although userLoginModel was already set in loginReceived.
    const VOauthModel oauth(CommonMethod::validateResult(reply, QStringLiteral("VOauth")));
    const QString token = text(oauth.token);
    if (token.isEmpty())
        return false;
    AppManager &app = AppManager::instance();
    app.accessToken = token;
    app.isUserLogin = true;
    return true;
}

void LoginViewController::tokenReceived(const QJsonValue &reply)
{
    // Hidden first, so the success or failure message that follows is the only thing shown.
    ProgressHUD::hideAllHUDsForView(view(), true);
    if (!signInWithTokenReply(reply)) {
        // The form stays for another try.
        CustomControls::showProgressFailedInView(view(), QStringLiteral("登录失败,请稍后再试"));
        return;
    }
    CustomControls::showProgressSuccessInView(view(), QStringLiteral("登录成功"));
    // The close waits kCloseSeconds so the success message can be read; this screen is the timer's
    // context.
    Scheduler::after(kCloseSeconds, this, [this] { backView(); });
}

// Forgotten password -------------------------------------------------------------------------

void LoginViewController::forgotPwdClick()
{
    // This screen is the alert's delegate; cancel is button 0 and confirm is button 1.
    auto *alert = new AlertView(QString(), QStringLiteral("请输入您的邮箱地址"), this, QStringLiteral("取消"),
                                {QStringLiteral("确定")});
    alert->setAlertViewStyle(AlertView::Style::PlainTextInput);
    // When show() reports failure, the alert is deleted here.
    if (!alert->show())
        delete alert;
}

void LoginViewController::alertViewClickedButtonAtIndex(AlertView *alertView, int index)
{
    // Only the confirm button (index 1) starts a request.
    if (index != 1 || !alertView)
        return;
    const TextField *field = alertView->textFieldAtIndex(0);
    const QString typed = field ? field->text() : QString();
    if (checkEmailWithText(typed))
        requestFindUserPasswardWithEmail(typed, kFindUserPwdType);
}

bool LoginViewController::checkEmailWithText(const QString &typed)
{
    if (typed.isEmpty()) {
        toast(QStringLiteral("请输入邮箱"));
        return false;
    }
    static const QRegularExpression address(
        QStringLiteral("\\b([a-zA-Z0-9%_.+\\-]+)@([a-zA-Z0-9.\\-]+?\\.[a-zA-Z]{2,6})\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (!address.match(typed).hasMatch()) {
        toast(QStringLiteral("请输入正确地邮箱地址"));
        return false;
    }
    return true;
}

void LoginViewController::requestFindUserPasswardWithEmail(const QString &email, const QString &identity)
{
    // The whole text as typed, escaped once: "&" or "#" in it stay part of the address.
    const QString base = manager().baseRequestURLString(QStringLiteral("behavior.pwdForget"));
    const QString url =
        base.isEmpty() ? QString() : RequestQuery(base).keyPair().add(QStringLiteral("email"), email).url();
    manager().setRemoteDelegate(this);
    // The address travels in the URL query, so the post body is empty.
    manager().asyncPostRequestWithString(url, {}, identity);
}

// Closing ------------------------------------------------------------------------------------

void LoginViewController::backView()
{
    // Only the success path passes through here, so the delegate hears of a login only when a
    // token was set.
    if (LoginDelegate *delegate = m_loginDelegate.get())
        delegate->LoginSuccess(m_loginModel);
    closeScreen();
}

void LoginViewController::backForwardView()
{
    closeScreen();
}

void LoginViewController::closeScreen()
{
    // Runs once the dismissal ends, on both paths: the status bar is shown light again and
    // isUserComment is cleared.
    dismissViewController(true, [] {
        Application &application = Application::shared();
        application.setStatusBarStyle(StatusBar::Style::LightContent);
        application.setStatusBarHidden(false);
        AppManager::instance().isUserComment = false;
    });
}

void LoginViewController::toast(const QString &message)
{
    // A reply without a message has nothing to show.
    if (!message.isEmpty())
        CustomControls::showProgressMessageInView(view(), message);
}
