/*
 * Runs the e-mail registration form and, when it succeeds, signs the new account straight in.
 * viewDidLoad builds a scroll view holding a two-section table whose cells are made afresh each
 * time and tagged, so that formField can find their text fields. The gender buttons and the
 * agreement mark keep their choice in m_genderDic and m_isAgreed. registerClick reads the fields,
 * runs the checks in order and sends the register request. Its reply starts a login request; that
 * reply stores the user and the remembered account and asks for the token, whose reply signs in
 * and pops the screen after a delay.
 */
#include "RegisterViewController.h"

#include "AppDelegate.h"
#include "AppManager.h"
#include "BusyHUD.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "ParsonalDefault.h"
#include "PlayModels.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "Scheduler.h"
#include "SecretStore.h"
#include "UserDefaults.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QRegularExpression>

Q_LOGGING_CATEGORY(lcRegister, "tolva.user.register")

namespace {

// Identities sent with each request and matched in didReceiveResponse, because all three requests
// share the manager's one delegate slot.
const QString kRegisterType = QStringLiteral("REGISTER_TYPE");
const QString kLoginType = QStringLiteral("LOGIN_TYPE");
const QString kGetTokenType = QStringLiteral("GET_TOKEN_TYPE");
const QString kCellId = QStringLiteral("LoginCellID");
// The only key ever written to m_genderDic.
const QString kGenderKey = QStringLiteral("UserGender");

RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

QString text(const QJsonValue &value)
{
    return RecordJson::keyText(value);
}

// Maps a field tag to its row: e-mail, password and repeat are rows 0 to 2 of section 0, and the
// birthday is row 1 of section 1. Any other tag gives a negative row, which formField treats as no
// field.
IndexPath rowOfField(int tag)
{
    switch (tag) {
    case RegisterViewController::kEmailTag:
        return IndexPath::forRow(0, 0);
    case RegisterViewController::kPwdTag:
        return IndexPath::forRow(1, 0);
    case RegisterViewController::kRePwdTag:
        return IndexPath::forRow(2, 0);
    case RegisterViewController::kBirthdayTag:
        return IndexPath::forRow(1, 1);
    default:
        return IndexPath::forRow(-1, -1);
    }
}

} // namespace

RegisterViewController::RegisterViewController(QObject *parent)
    : CustomViewController(parent)
{}

RegisterViewController::~RegisterViewController()
{
    // The request layer lets go of a freed screen by itself.
    if (isViewLoaded())
        ProgressHUD::hideAllHUDsForView(view(), false);
}

// Building ------------------------------------------------------------------------------

void RegisterViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), ui::rgb(238, 237, 243));
    setNaviBarTitle(QStringLiteral("注 册"));
    // The choices are reset each time the view loads, to match the unmarked buttons that the new
    // table draws.
    m_genderDic.clear();
    m_isAgreed = false;

    const DeviceProfile &device = DeviceProfile::current();
    auto *content = new ScrollView(QRectF(0, 44, device.width, device.height - 44));
    ui::setBackgroundColor(content, Qt::transparent);
    content->showsVerticalScrollIndicator = false;
    // The content is one point taller than the visible area (height - 43 against height - 44), so
    // it can scroll a little even when the form fits.
    content->setContentSize(QSizeF(device.width, device.height - 43));
    ui::addSubview(view(), content);
    // Below the bar, which stays on top.
    content->lower();
    m_contentView = content;

    // The table is a fixed 400 high and does not scroll itself; the form is moved only through the
    // scroll view's offset.
    auto *table = new TableView(QRectF(0, 0, device.width, 400), TableView::Style::Grouped);
    ui::setBackgroundColor(table, Qt::transparent);
    table->scrollEnabled = false;
    table->rowHeight = 46;
    table->setDataSource(this);
    table->setDelegate(this);
    ui::addSubview(content->contentView(), table);
    m_tableView = table;
    table->reloadData();

    // A touch on the screen outside the fields puts the form back and ends editing.
    view()->installEventFilter(this);
    content->installEventFilter(this);
    table->installEventFilter(this);
}

void RegisterViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    setNaviBarToolViewHidden();
}

int RegisterViewController::numberOfRows(TableView *, int section)
{
    // Section 0 holds e-mail, password and repeat; section 1 holds gender and birthday.
    return section == 0 ? 3 : section == 1 ? 2 : 0;
}

TableViewCell *RegisterViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    // Made afresh: the gender row gives up its field, so a row is never reused for another.
    auto *cell = new UserMessageCell(kCellId);
    cell->selectionEnabled = false;
    ui::setBackgroundColor(cell, Qt::white);
    cell->setUserMessageDelegate(this);
    if (indexPath.section == 0) {
        cell->setCellTitle(ParsonalDefault::registerSectionOneType().value(indexPath.row),
                           ParsonalDefault::registerSectionOnePlaceHolderType().value(indexPath.row), true);
        TextField *field = cell->textField();
        // Each field is tagged kEmailTag plus its row, and rowOfField must map those same tags
        // back to these rows.
        ui::setTag(field, kEmailTag + indexPath.row);
        // Rows 1 and 2 are the two password entries, so both are masked.
        field->setSecureTextEntry(indexPath.row > 0);
        field->setInputMethodHints(indexPath.row == 0 ? Qt::ImhEmailCharactersOnly : Qt::ImhNone);
        return cell;
    }
    const bool genderRow = indexPath.row == 0;
    cell->setCellTitle(ParsonalDefault::registerSectionTwoType().value(indexPath.row),
                       ParsonalDefault::registerSectionTwoPlaceHolderType().value(indexPath.row), !genderRow);
    if (!genderRow) {
        TextField *field = cell->textField();
        ui::setTag(field, kBirthdayTag);
        // The birthday field takes kBirthdayPattern, but checkInputBirthday still checks the year
        // on its own.
        field->setPattern(kBirthdayPattern);
        field->setInputMethodHints(Qt::ImhPreferNumbers);
        return cell;
    }
    const QStringList titles = ParsonalDefault::registerGenderType();
    for (int i = 0; i < 2; ++i) {
        const int tag = kFemaleTag + i;
        // The female and male buttons are 55 wide, placed at x 75 and 140, and start unmarked.
        auto *button = new Button(QRectF(75 + 65 * i, 0, 55, 46));
        ui::setBackgroundColor(button, Qt::transparent);
        button->setTitle(titles.value(i));
        button->setTitleFont(ui::systemFont(15));
        button->setTitleColor(Qt::gray);
        showMark(button, false);
        ui::setTag(button, tag);
        connect(button, &Button::clicked, this, [this, tag] { btnClick(tag); });
        ui::addSubview(cell->contentView(), button);
    }
    return cell;
}

// Every section gets a clear footer, but only section 1's holds the agreement and register
// buttons, in a 95-point band.
QWidget *RegisterViewController::viewForFooter(TableView *, int section)
{
    auto *footer = new View;
    ui::setBackgroundColor(footer, Qt::transparent);
    if (section != 1)
        return footer;
    const qreal width = DeviceProfile::current().width;
    ui::setFrame(footer, QRectF(0, 0, width, 95));

    auto *agreement = new Button(QRectF(16, 16, 162, 17), footer);
    ui::setBackgroundColor(agreement, Qt::transparent);
    agreement->setTitle(QStringLiteral("同意澜图注册协议"));
    agreement->setTitleColor(Qt::gray);
    agreement->setTitleFont(ui::systemFont(17));
    ui::setTag(agreement, kAgreementTag);
    connect(agreement, &Button::clicked, this, &RegisterViewController::agreementClick);
    // Kept so that agreementClick can redraw the mark. A rebuilt footer replaces it and draws the
    // current m_isAgreed.
    m_agreementBtn = agreement;
    showMark(agreement, m_isAgreed);

    const QPixmap normal = Images::named(QStringLiteral("Parsonal_register_normal"));
    auto *registerBtn = new Button(QRectF(QPointF(0, 0), Images::pointSize(normal)), footer);
    registerBtn->setBackgroundImage(normal);
    registerBtn->setBackgroundImage(Images::named(QStringLiteral("Parsonal_register_press")), Button::Highlighted);
    // The register button keeps its picture's size and is centred 46 points down the footer.
    ui::setCenter(registerBtn, QPointF(width / 2, 46));
    ui::setTag(registerBtn, kRegisterTag);
    connect(registerBtn, &Button::clicked, this, &RegisterViewController::registerClick);
    return footer;
}

void RegisterViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    // Rows do nothing when selected; the controls inside the cells act instead.
    table->deselectRow(indexPath, false);
}

TextField *RegisterViewController::formField(int tag) const
{
    // Finds only a cell the table currently has for that row. A missing cell or an unknown tag
    // gives null, which callers read as empty text or as no next field.
    const IndexPath path = rowOfField(tag);
    if (!m_tableView || path.row < 0)
        return nullptr;
    auto *cell = qobject_cast<UserMessageCell *>(m_tableView->cellForRow(path));
    return cell ? cell->textField() : nullptr;
}

// Gender and agreement ---------------------------------------------------------------------

void RegisterViewController::showMark(Button *button, bool marked)
{
    // Marked and unmarked are two pictures on the same button; a null button is ignored.
    if (button)
        button->setImage(Images::named(marked ? QStringLiteral("Parsonal_Mark") : QStringLiteral("Parsonal_unMark")));
}

void RegisterViewController::btnClick(int tag)
{
    if (tag != kFemaleTag && tag != kMaleTag)
        return;
    // Female is stored as "0" and male as "1", and a later tap overwrites the earlier choice.
    m_genderDic.insert(kGenderKey, tag == kFemaleTag ? QStringLiteral("0") : QStringLiteral("1"));
    if (!m_tableView)
        return;
    // Both buttons are found by tag inside the table and set opposite to each other, so the tapped
    // one shows marked and the other unmarked.
    showMark(ui::viewWithTag<Button>(m_tableView, tag), true);
    showMark(ui::viewWithTag<Button>(m_tableView, tag == kFemaleTag ? kMaleTag : kFemaleTag), false);
}

void RegisterViewController::agreementClick()
{
    // Each tap flips the agreement, and registration needs it on.
    m_isAgreed = !m_isAgreed;
    showMark(m_agreementBtn, m_isAgreed);
}

// Checks -----------------------------------------------------------------------------------

QString RegisterViewController::fieldText(const QPointer<TextField> &field) const
{
    // A field that is gone, or was never found, reads as empty.
    return field ? field->text() : QString();
}

void RegisterViewController::fail(const QString &message, TextField *focus)
{
    // Shows the message, then moves focus to the field at fault when one is given.
    CustomControls::showProgressMessageInView(view(), message);
    if (focus)
        focus->setFocus();
}

void RegisterViewController::registerClick()
{
    // The fields are looked up afresh on every tap, because cells are rebuilt and older pointers
    // may have become empty.
    m_emailFiled = formField(kEmailTag);
    m_pwdField = formField(kPwdTag);
    m_rePwdField = formField(kRePwdTag);
    m_birthdayField = formField(kBirthdayTag);
    for (TextField *field : {m_emailFiled.data(), m_pwdField.data(), m_rePwdField.data(), m_birthdayField.data()}) {
        if (field)
            field->clearFocus();
    }
    // The checks stop at the first failure, in form order, so only one message shows at a time;
    // the agreement is checked last.
    if (!checkEmail() || !checkInputPwd() || !checkGender() || !checkInputBirthday())
        return;
    if (!m_isAgreed) {
        fail(QStringLiteral("您必须同意澜图注册协议"), nullptr);
        return;
    }
    // The busy indicator stays up until a reply or a failure hides it.
    BusyHUD(view(), true);
    userRegisterWithEmail(fieldText(m_emailFiled), fieldText(m_pwdField), gender(), fieldText(m_birthdayField));
}

bool RegisterViewController::checkEmail()
{
    const QString email = fieldText(m_emailFiled);
    if (email.isEmpty()) {
        fail(QStringLiteral("请输入邮箱"), m_emailFiled);
        return false;
    }
    // Expects a local part of letters, digits and %_.+-, an @, and a domain ending in a dot and 2
    // to 6 letters. The pattern is not anchored, so it only has to match somewhere in the text.
    static const QRegularExpression address(
        QStringLiteral("\\b([a-zA-Z0-9%_.+\\-]+)@([a-zA-Z0-9.\\-]+?\\.[a-zA-Z]{2,6})\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (!address.match(email).hasMatch()) {
        // Unlike an empty address, a malformed one moves no focus.
        fail(QStringLiteral("请输入正确地邮箱地址"), nullptr);
        return false;
    }
    return true;
}

bool RegisterViewController::checkInputPwd()
{
    const QString pwd = fieldText(m_pwdField);
    if (pwd.isEmpty()) {
        fail(QStringLiteral("请输入密码"), m_pwdField);
        return false;
    }
    // Counted in UTF-16 units: lengths 6 to 16 pass, so 5 or 17 characters fail.
    if (pwd.size() < 6 || pwd.size() > 16) {
        fail(QStringLiteral("请确认密码长度在6~16之间"), m_pwdField);
        return false;
    }
    const QString again = fieldText(m_rePwdField);
    if (again.isEmpty()) {
        fail(QStringLiteral("请输入确认密码"), m_rePwdField);
        return false;
    }
    // The repeat is compared only after both entries have passed their own checks.
    if (again != pwd) {
        fail(QStringLiteral("两次输入的密码不一致"), m_rePwdField);
        return false;
    }
    return true;
}

bool RegisterViewController::checkGender()
{
    if (gender().isEmpty()) {
        fail(QStringLiteral("请选择性别"), nullptr);
        return false;
    }
    return true;
}

bool RegisterViewController::checkInputBirthday()
{
    const QString birthday = fieldText(m_birthdayField);
    if (birthday.isEmpty()) {
        fail(QStringLiteral("请输入您的出生年月日"), m_birthdayField);
        return false;
    }
    // Years only: the first four characters of the birthday and of today.
    bool ok = false;
    // Only the first four characters must form a number. A text shorter than four leaves ok false
    // and fails below.
    const int birthYear = birthday.size() >= 4 ? birthday.left(4).toInt(&ok) : 0;
    // A valid m_today is used as today instead of the clock.
    const QString today = CommonMethod::getTodaySystemData(m_today.isValid() ? m_today : QDateTime::currentDateTime());
    // The age is only the difference of the years, whatever the month and day: a birth year 16
    // years before the current one gives 16 and passes, while 15 years gives 15 and fails below.
    const int age = today.left(4).toInt() - birthYear;
    // A partly typed date without a whole year has no age to speak of.
    if (!ok || age < 0) {
        fail(QStringLiteral("您的出生年份有误\n请检查您的输入"), m_birthdayField);
        return false;
    }
    // Ages 0 to 15 fail, so 16 is the youngest accepted.
    if (age <= 15) {
        fail(QStringLiteral("您的年龄小于16岁\n还不满足澜图注册许可协议"), m_birthdayField);
        return false;
    }
    // Checked after the age tests; 1900 is the earliest birth year accepted.
    if (birthYear <= 1899) {
        fail(QStringLiteral("您的年龄超出了正常的范围\n请检查您的输入"), m_birthdayField);
        return false;
    }
    return true;
}

// Requests ---------------------------------------------------------------------------------

void RegisterViewController::userRegisterWithEmail(const QString &email, const QString &pwd, const QString &gender,
                                                   const QString &birthday)
{
    // Raw values: the form writer escapes each one once.
    const RequestQuery form = RequestQuery()
                                  .keyPair(QStringLiteral("AppKey"))
                                  .add(QStringLiteral("userId"), email)
                                  .add(QStringLiteral("userpwd"), pwd)
                                  .add(QStringLiteral("username"), email)
                                  .add(QStringLiteral("email"), email)
                                  .add(QStringLiteral("sex"), gender)
                                  .add(QStringLiteral("birthday"), birthday);
    // The address comes from the manager's "behavior.register" entry.
    const QString url = manager().baseRequestURLString(QStringLiteral("behavior.register"));
    // The manager keeps a single delegate, so this screen sets itself again just before each
    // request.
    manager().setRemoteDelegate(this);
    manager().asyncPostRequestWithString(url, form.items(), kRegisterType);
}

void RegisterViewController::loginWithUserID(const QString &userId, const QString &pwd, const QString &isAuto)
{
    // isAuto is sent as given; registerReceived passes "1".
    const RequestQuery form = RequestQuery()
                                  .keyPair()
                                  .add(QStringLiteral("userId"), userId)
                                  .add(QStringLiteral("userpwd"), pwd)
                                  .add(QStringLiteral("isAuto"), isAuto);
    // An own account: the profile offers its changes.
    AppManager::instance().isThirdLogin = false;
    const QString url = manager().baseRequestURLString(QStringLiteral("behavior.login"));
    manager().setRemoteDelegate(this);
    manager().asyncPostRequestWithString(url, form.items(), kLoginType);
}

void RegisterViewController::getLoginTokenWithCode(const QString &code)
{
    const QString base = manager().baseRequestURLString(QStringLiteral("oauth.accessToken"));
    // The code goes in the address and the body is empty. An empty base address gives an empty URL
    // instead of a query built on nothing.
    const QString url =
        base.isEmpty() ? QString() : RequestQuery(base).keyPair().add(QStringLiteral("code"), code).url();
    manager().setRemoteDelegate(this);
    manager().asyncPostRequestWithString(url, {}, kGetTokenType);
}

// Replies ----------------------------------------------------------------------------------

void RegisterViewController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    // Replies with any other identity are ignored.
    if (identity == kRegisterType)
        registerReceived(reply);
    else if (identity == kLoginType)
        loginReceived(reply);
    else if (identity == kGetTokenType)
        tokenReceived(reply);
}

void RegisterViewController::didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity)
{
    Q_UNUSED(error);
    Q_UNUSED(identity);
    // A failure only ends the busy indicator, and the form stays as it was.
    hideBusyHUDs(view());
}

void RegisterViewController::registerReceived(const QJsonValue &reply)
{
    // An empty user ID in the reply means the registration was refused.
    const UserMessageModel user(CommonMethod::validateResult(reply, QStringLiteral("user")));
    hideBusyHUDs(view());
    if (text(user.userId).isEmpty()) {
        const ResponseModel status(CommonMethod::validateResult(reply, QStringLiteral("responseStatus")));
        // The server's message is shown only when it has one; otherwise the form stays without a
        // message.
        if (const QString msg = text(status.msg); !msg.isEmpty())
            CustomControls::showProgressMessageInView(view(), msg);
        return;
    }
    CustomControls::showProgressSuccessInView(view(), QStringLiteral("注册成功"));
    ClearBusyHUD(view(), true);
    // Signs in with the e-mail and password as typed, read again through the kept field pointers.
    loginWithUserID(fieldText(m_emailFiled), fieldText(m_pwdField), QStringLiteral("1"));
}

void RegisterViewController::loginReceived(const QJsonValue &reply)
{
    const UserMessageModel user(CommonMethod::validateResult(reply, QStringLiteral("user")));
    if (text(user.userId).isEmpty()) {
        // The account exists; nobody is signed in and nothing is remembered.
        hideBusyHUDs(view());
        const ResponseModel status(CommonMethod::validateResult(reply, QStringLiteral("responseStatus")));
        if (const QString msg = text(status.msg); !msg.isEmpty())
            CustomControls::showProgressMessageInView(view(), msg);
        return;
    }
    // Kept for backView, which hands it to the delegate.
    m_userModel = user;
    AppManager &app = AppManager::instance();
    app.userLoginModel = user;
    app.isHistoryChange = true;
    rememberAccount();
    // Exchanges the user's code for the token. No indicator is hidden on this path, so it stays up
    // through the second request.
    getLoginTokenWithCode(text(user.code));
}

void RegisterViewController::rememberAccount()
{
    // As typed. The automatic sign-in switch is left alone: only the login screen sets it.
    UserDefaults &defaults = UserDefaults::standard();
    // The account key holds the e-mail exactly as typed.
    defaults.setObject(AppDelegate::kRememberedAccountKey, fieldText(m_emailFiled));
    const SecretStore::Result stored = SecretStore().set(AppDelegate::kRememberedPasswordKey, fieldText(m_pwdField));
    // A failed store is only logged, and the sign-in goes on without a remembered password.
    if (!stored.ok())
        qCWarning(lcRegister).noquote() << "the password is not remembered:" << stored.message;
    // Nothing of the password belongs in the settings file.
    defaults.removeObjectForKey(AppDelegate::kRememberedPasswordKey);
    defaults.synchronize();
}

void RegisterViewController::tokenReceived(const QJsonValue &reply)
{
    hideBusyHUDs(view());
    // Uses the login screen's token handling, so both paths sign in the same way.
    if (!LoginViewController::signInWithTokenReply(reply)) {
        // The form stays.
        CustomControls::showProgressFailedInView(view(), QStringLiteral("登录失败,请稍后再试"));
        return;
    }
    CustomControls::showProgressSuccessInView(view(), QStringLiteral("登录成功"));
    // Waits kCloseSeconds so the success message can be read before the screen leaves.
    Scheduler::after(kCloseSeconds, this, [this] { backView(); });
}

void RegisterViewController::backView()
{
    // The delegate hears of the new user before the screen is popped.
    if (LoginDelegate *delegate = m_registerDelegate.get())
        delegate->LoginSuccess(m_userModel);
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

// Keyboard and focus -----------------------------------------------------------------------

void RegisterViewController::userCellUp(int row)
{
    if (!m_contentView)
        return;
    // Rows 2 and 3 lift the form by 90 and 145 points so that their fields stay in view; other
    // rows leave the offset as it is.
    if (row == 2)
        m_contentView->setContentOffset(QPointF(0, 90), true);
    else if (row == 3)
        m_contentView->setContentOffset(QPointF(0, 145), true);
}

void RegisterViewController::userCellDown(int row)
{
    Q_UNUSED(row);
    // Any row puts the form back to -20, the same resting offset that the touch handler uses.
    if (m_contentView)
        m_contentView->setContentOffset(QPointF(0, -20), true);
}

void RegisterViewController::nextResponder(int tag)
{
    // From a tag inside the form, focus moves to the field of the next tag. When that tag has no
    // field, or when starting from the birthday field, editing ends.
    if (tag >= kEmailTag && tag < kBirthdayTag) {
        if (TextField *next = formField(tag + 1)) {
            next->setFocus();
            return;
        }
    }
    endEditing();
}

void RegisterViewController::endEditing()
{
    // Walks every tag in the range, skipping tags that rowOfField cannot place.
    for (int tag = kEmailTag; tag <= kBirthdayTag; ++tag) {
        if (TextField *field = formField(tag); field && field->hasFocus())
            field->clearFocus();
    }
}

bool RegisterViewController::eventFilter(QObject *watched, QEvent *event)
{
    // Only presses delivered to the screen, the scroll view or the table themselves are handled
    // here.
    if (isViewLoaded() && event->type() == QEvent::MouseButtonPress &&
        (watched == view() || watched == m_contentView || watched == m_tableView)) {
        if (m_contentView)
            m_contentView->setContentOffset(QPointF(0, -20), true);
        endEditing();
    }
    // The press is passed on to the base filter rather than swallowed here.
    return CustomViewController::eventFilter(watched, event);
}
