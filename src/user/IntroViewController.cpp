/*
 * Runs the personal-information screen: a scroll view with an avatar band and a grouped table of
 * the user's record, dialogs that change the nickname or password, sign-out, and an avatar that is
 * picked, saved to Documents and uploaded. Every server call goes through the shared
 * RemoteServerManager with this controller as delegate, and didReceiveResponse routes each reply
 * by its identity string. A successful nickname, password or avatar change is followed by a
 * re-login with the stored user id. Its returned record replaces m_userModel, refreshes the table
 * and AppManager's login model, and goes to the intro delegate. m_change and m_newPassword carry a
 * pending change from request to reply.
 */
#include "IntroViewController.h"

#include "AppDelegate.h"
#include "AppManager.h"
#include "AppPaths.h"
#include "AppSettings.h"
#include "BusyHUD.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "FileUtil.h"
#include "Images.h"
#include "IntroTableViewCell.h"
#include "LeafScrollView.h"
#include "ParsonalDefault.h"
#include "PlayModels.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "Scheduler.h"
#include "SecretStore.h"
#include "ServiceConstants.h"
#include "Text.h"
#include "UserDefaults.h"
#include "Window.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QPainter>
#include <QRegularExpression>
#include <QThreadPool>

Q_LOGGING_CATEGORY(lcProfile, "tolva.user.profile")

namespace {

// Identity strings that tag each request. didReceiveResponse compares replies against them, and
// both change requests use kNickNameType.
const QString kLoginType = QStringLiteral("LOGIN_TYPE");
const QString kLogoutType = QStringLiteral("LOGOUT_TYPE");
const QString kNickNameType = QStringLiteral("NiCKNAME_TYPE");
const QString kCellId = QStringLiteral("IntroCell");
// A change or logout reply counts as successful when its message contains this text. An avatar
// upload must match it exactly.
const QString kSuccess = QString::fromUtf8(ServiceConstants::successMessage);

RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

QString text(const QJsonValue &value)
{
    return RecordJson::keyText(value);
}

// A fixed path on the API server, not a service of the table.
QString apiPath(QLatin1StringView path)
{
    // An empty API server setting gives an empty string, which callers pass on as an empty request
    // URL.
    QUrl url = AppSettings::servers().api;
    if (url.isEmpty())
        return {};
    // Replaces whatever path the configured server URL had and keeps the rest of that URL.
    url.setPath(QString(path));
    return url.toString();
}

QString responseMessage(const QJsonValue &reply)
{
    // Reads msg from the reply's responseStatus object; the callers compare this text with
    // kSuccess.
    return text(ResponseModel(CommonMethod::validateResult(reply, QStringLiteral("responseStatus"))).msg);
}

} // namespace

IntroViewController::IntroViewController(const UserMessageModel &model, QObject *parent)
    : CustomViewController(parent)
    , m_userModel(model)
{}

// Factory that returns an owned controller with no parent.
std::unique_ptr<IntroViewController> IntroViewController::initWithData(const UserMessageModel &model)
{
    return std::make_unique<IntroViewController>(model);
}

IntroViewController::~IntroViewController()
{
    // The upload's HUD lies over the navigation controller's view, which outlives the screen.
    delete m_HUD;
    // Checked first, so the HUD sweep only runs on a screen whose view exists.
    if (isViewLoaded())
        ProgressHUD::hideAllHUDsForView(view(), false);
}

// Building ------------------------------------------------------------------------------

void IntroViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), ui::rgb(237, 236, 244));
    setNaviBarTitle(QStringLiteral("个人信息"));

    const DeviceProfile &device = DeviceProfile::current();
    // Starts 44 points down, below the navigation bar, and fills the rest of the screen height.
    auto *scroll = new LeafScrollView(QRectF(0, 44, device.width, device.height - 44));
    ui::setBackgroundColor(scroll, Qt::transparent);
    scroll->showsVerticalScrollIndicator = false;
    // Nothing here reloads: a pull only stretches the background, and its spin ends at once.
    scroll->beginUpdatingBlock = [](LeafScrollView *leaf) { leaf->endUpdating(); };
    ui::addSubview(view(), scroll);
    m_scrollView = scroll;
    // Below the bar, which stays on top.
    scroll->lower();

    // Both builders use m_scrollView, so it must be stored before they run.
    buildHeader();
    buildTable();
}

void IntroViewController::buildHeader()
{
    const qreal width = DeviceProfile::current().width;
    // The band is 85 high and centred on y 60, so its top is 60 − 42.5 = 17.5.
    ImageView *head = m_scrollView->addHeaderBand(QRectF(0, 60 - 85 / 2.0, width, 85));
    m_headView = head;

    Button *avatar = LeafScrollView::createAvatarButton(head);
    avatar->setAdjustsImageWhenHighlighted(false);
    ui::setTag(avatar, kHeadBtnTag);
    // Loads from the user's avatar link, with the default profile picture as placeholder.
    avatar->setBackgroundImageWithUrl(QUrl(text(m_userModel.avatarImgLink)), Button::Normal,
                                      Images::named(QStringLiteral("Parsonal_userDefault")),
                                      ImageLoader::RefreshCached);
    // A social account's picture belongs to its platform.
    if (!AppManager::instance().isThirdLogin)
        connect(avatar, &Button::clicked, this, &IntroViewController::headBtnClick);
    m_headBtn = avatar;

    // The hint is added even for social accounts, whose avatar button has no click handler.
    auto *tips = new Label(QRectF(114, 35, width / 2, 15), head);
    tips->setFont(ui::systemFont(15));
    tips->setTextColor(Qt::white);
    tips->setTextAlignment(Qt::AlignLeft);
    ui::setBackgroundColor(tips, Qt::transparent);
    tips->setText(QStringLiteral("点击修改头像"));
    ui::setTag(tips, kHeadTipsTag);
}

void IntroViewController::buildTable()
{
    const qreal width = DeviceProfile::current().width;
    // The table container sits below the header band and is 440 high. The 560 content height
    // leaves 120 points below the container.
    m_scrollView->setContainerFrame(QRectF(0, LeafScrollView::kHeaderBand, width, 440));
    m_scrollView->setContentSize(QSizeF(width, 560));

    auto *table = new TableView(QRectF(0, 0, width, 430), TableView::Style::Grouped);
    ui::setBackgroundColor(table, Qt::transparent);
    // The table does not scroll itself; the outer scroll view carries it.
    table->scrollEnabled = false;
    table->rowHeight = 45;
    table->registerClass(kCellId, [] { return new IntroTableViewCell(kCellId); });
    // This controller supplies the rows, the cells and the sign-out footer, and handles selection.
    table->setDataSource(this);
    table->setDelegate(this);
    ui::addSubview(m_scrollView->containerView(), table);
    m_tableView = table;
    table->reloadData();
}

void IntroViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    setNaviBarToolViewHidden();
}

// Rows ---------------------------------------------------------------------------------------

int IntroViewController::numberOfRows(TableView *, int section)
{
    // There are three sections: 3 rows, then 2 and 2. Any other section index has none. Section
    // 2's footer holds the sign-out button.
    return section == 0 ? 3 : section <= 2 ? 2 : 0;
}

QString IntroViewController::rowValue(const IndexPath &indexPath) const
{
    const UserMessageModel &m = m_userModel;
    // Each row gets the key section × 10 + row; e.g. section 2 row 1 gives 21, the m.time value.
    // Keys without a case show a blank value, so the password row (11) has none.
    switch (indexPath.section * 10 + indexPath.row) {
    case 0: {
        const QString name = text(m.username);
        // A blank name, or the literal text "(null)", falls back to the user id.
        return name.isEmpty() || name == QLatin1String("(null)") ? text(m.userId) : name;
    }
    case 1:
        // Only a sex value of 1 reads as male. Anything else reads as female, including an empty
        // or non-numeric value, for which toInt gives 0.
        return text(m.sex).toInt() == 1 ? QStringLiteral("男") : QStringLiteral("女");
    case 2:
        return text(m.age);
    case 10:
        return text(m.email);
    case 20:
        // The registration time goes through CommonMethod's date formatting; the row below shows
        // m.time as stored.
        return CommonMethod::dataFormateWithString(text(m.registorTime));
    case 21:
        return text(m.time);
    default:
        return {};
    }
}

TableViewCell *IntroViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // Falls back to a new cell when the table has none to reuse or hands back a cell of another
    // class.
    auto *cell = qobject_cast<IntroTableViewCell *>(table->dequeueReusableCell(kCellId));
    if (!cell)
        cell = new IntroTableViewCell(kCellId);
    // Sized before the update, so layoutRow places the labels and the arrow against a 45-point
    // height.
    cell->resize(int(DeviceProfile::current().width), 45);
    ui::setBackgroundColor(cell, Qt::white);
    // Section 2 and any later section use the third title list. value() gives an empty title past
    // a list's end.
    const QStringList titles = indexPath.section == 0   ? ParsonalDefault::introSectionOneType()
                               : indexPath.section == 1 ? ParsonalDefault::introSectionTwoType()
                                                        : ParsonalDefault::introSectionThreeType();
    // The arrow marks the two rows that open a dialog in didSelectRow: nickname (0,0) and password
    // (1,1). It must be set before updataCellWithTips reads it.
    cell->isTipsShow = (indexPath.section == 0 && indexPath.row == 0) || (indexPath.section == 1 && indexPath.row == 1);
    cell->updataCellWithTips(titles.value(indexPath.row), rowValue(indexPath));
    return cell;
}

QWidget *IntroViewController::viewForFooter(TableView *, int section)
{
    if (section != 2)
        return nullptr;
    const qreal width = DeviceProfile::current().width;
    // A new footer is built on each call. Its button is centred horizontally at its image's point
    // size, 10 points below the top, and connected to logoutBtnClick.
    auto *footer = new View(QRectF(0, 0, width, 50));
    const QPixmap normal = Images::named(QStringLiteral("Parsonal_logout_normal"));
    const QSizeF size = Images::pointSize(normal);
    auto *logout = new Button(QRectF((width - size.width()) / 2, 10, size.width(), size.height()), footer);
    logout->setBackgroundImage(normal);
    logout->setBackgroundImage(Images::named(QStringLiteral("Parsonal_logout_press")), Button::Highlighted);
    ui::setTag(logout, kLogoutTag);
    connect(logout, &Button::clicked, this, &IntroViewController::logoutBtnClick);
    return footer;
}

void IntroViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, false);
    // Social accounts can change neither nickname nor password here, so the row is only
    // deselected.
    if (AppManager::instance().isThirdLogin)
        return;
    // The tag given to each dialog is how alertViewClickedButtonAtIndex tells the two apart.
    if (indexPath.section == 0 && indexPath.row == 0)
        CustomControls::showAlertViewWithTitle(
            QStringLiteral("修改昵称"), QStringLiteral("好的名字让你的朋友更容易记住你"), this, kNicknameAlertTag);
    else if (indexPath.section == 1 && indexPath.row == 1)
        CustomControls::showAlertViewWithTitle(QString(), QStringLiteral("修改密码"), this, kPasswordAlertTag);
}

// Dialogs and the change requests -------------------------------------------------------------

void IntroViewController::alertViewClickedButtonAtIndex(AlertView *alertView, int index)
{
    // Only the second button (index 1) acts. Index 0 and any other index do nothing here.
    if (index != 1 || !alertView)
        return;
    if (ui::tag(alertView) == kNicknameAlertTag) {
        const TextField *field = alertView->textFieldAtIndex(0);
        const QString name = field ? field->text() : QString();
        if (name.isEmpty())
            toast(QStringLiteral("请输入您的昵称"));
        else
            requestChangeNickNameWithName(name);
        return;
    }
    if (ui::tag(alertView) != kPasswordAlertTag)
        return;
    // Stored so requestChangePassword can read them again. The first field holds the current
    // password, the second the new one.
    m_pwdFiled = alertView->textFieldAtIndex(0);
    m_rePwdFiled = alertView->textFieldAtIndex(1);
    const QString present = m_pwdFiled ? m_pwdFiled->text() : QString();
    const QString fresh = m_rePwdFiled ? m_rePwdFiled->text() : QString();
    // Checks run in order: missing current password, missing new password, then identical
    // passwords. Only a pair that passes all three is sent.
    if (present.isEmpty())
        toast(QStringLiteral("请输入原密码"));
    else if (fresh.isEmpty())
        toast(QStringLiteral("请输入新密码"));
    else if (present == fresh)
        toast(QStringLiteral("新密码和旧密码一致，请再次输入新密码"));
    else
        requestChangePassword();
}

void IntroViewController::requestChangeNickNameWithName(const QString &name)
{
    // The busy indicator stays until a reply handler hides every HUD on this view.
    BusyHUD(view(), true);
    const QString base = apiPath(ServiceConstants::modifyNickPath);
    // Raw values: the query builder escapes each one once.
    const QString url =
        base.isEmpty() ? QString() : RequestQuery(base).keyPair().token().add(QStringLiteral("username"), name).url();
    // Recorded before the request so the reply knows which change it answers. A nickname change
    // also drops any password left from an earlier request.
    m_change = Change::Nickname;
    m_newPassword.clear();
    // Set before every request, so the shared manager reports the reply to this screen.
    manager().setRemoteDelegate(this);
    manager().asyncPostRequestWithString(url, {}, kNickNameType);
}

void IntroViewController::requestChangePassword()
{
    // The texts are read again from the stored dialog fields. A field that no longer exists counts
    // as empty.
    const QString present = m_pwdFiled ? m_pwdFiled->text() : QString();
    const QString fresh = m_rePwdFiled ? m_rePwdFiled->text() : QString();
    BusyHUD(view(), true);
    const QString base = apiPath(ServiceConstants::modifyPwdPath);
    const QString url = base.isEmpty() ? QString()
                                       : RequestQuery(base)
                                             .keyPair()
                                             .token()
                                             .add(QStringLiteral("old_userpwd"), present)
                                             .add(QStringLiteral("new_userpwd"), fresh)
                                             .url();
    m_change = Change::Password;
    // Kept until the reply, so a confirmed change can update the remembered password.
    m_newPassword = fresh;
    // Its reply is handled as the nickname's.
    manager().setRemoteDelegate(this);
    manager().asyncPostRequestWithString(url, {}, kNickNameType);
}

void IntroViewController::changeReceived(const QJsonValue &reply)
{
    ProgressHUD::hideAllHUDsForView(view(), true);
    // Both pending values are taken and reset in one step, so a second reply finds no change to
    // apply.
    const Change change = std::exchange(m_change, Change::None);
    const QString password = std::exchange(m_newPassword, QString());
    const QString msg = responseMessage(reply);
    // Any message lacking the success text counts as refused and is shown as it arrived; nothing
    // is re-fetched.
    if (!msg.contains(kSuccess)) {
        CustomControls::showProgressFailedInView(view(), msg);
        return;
    }
    if (change == Change::Password)
        rememberChangedPassword(password);
    // A fresh busy indicator covers the re-login that fetches the changed record.
    BusyHUD(view(), true);
    reloginWithRecord();
}

void IntroViewController::rememberChangedPassword(const QString &password)
{
    // The automatic sign-in would send the old password from now on.
    const QString remembered = UserDefaults::standard().stringForKey(AppDelegate::kRememberedAccountKey);
    // Nothing is updated without a remembered account or a new password.
    if (remembered.isEmpty() || password.isEmpty())
        return;
    const QString email = text(m_userModel.email);
    // Matches the remembered account by user id, or by email ignoring case. An empty email never
    // matches.
    const bool thisAccount = remembered == text(m_userModel.userId) ||
                             (!email.isEmpty() && remembered.compare(email, Qt::CaseInsensitive) == 0);
    if (!thisAccount)
        return;
    // A failed write is only logged; the server-side change stands either way.
    const SecretStore::Result stored = SecretStore().set(AppDelegate::kRememberedPasswordKey, password);
    if (!stored.ok())
        qCWarning(lcProfile).noquote() << "the remembered password stays the old one:" << stored.message;
}

// Re-login ----------------------------------------------------------------------------------

void IntroViewController::reloginWithRecord()
{
    // Signs in again as the same user, with isAuto "1" and the password taken from the stored
    // code.
    loginWithUserID(text(m_userModel.userId), reloginPassword(text(m_userModel.code)), QStringLiteral("1"));
}

QString IntroViewController::reloginPassword(const QString &code)
{
    // Returns the text after the last '$', or the whole code when there is none. E.g. "ab$cd$xyz"
    // gives "xyz", and "plain" stays "plain".
    const qsizetype dollar = code.lastIndexOf(u'$');
    return dollar < 0 ? code : code.mid(dollar + 1);
}

void IntroViewController::loginWithUserID(const QString &userId, const QString &pwd, const QString &isAuto)
{
    // The login screen's form; unlike it, the kind of account (isThirdLogin) stays as it is.
    const RequestQuery form = RequestQuery()
                                  .keyPair()
                                  .add(QStringLiteral("userId"), userId)
                                  .add(QStringLiteral("userpwd"), pwd)
                                  .add(QStringLiteral("isAuto"), isAuto);
    // Unlike the change requests, the fields go in the post body, and the URL comes from the
    // service table.
    const QString url = manager().baseRequestURLString(QStringLiteral("behavior.login"));
    manager().setRemoteDelegate(this);
    manager().asyncPostRequestWithString(url, form.items(), kLoginType);
}

void IntroViewController::reloginReceived(const QJsonValue &reply)
{
    // The user object is read from the reply. If its user id is empty, the re-login failed and the
    // old record stays.
    const UserMessageModel model(CommonMethod::validateResult(reply, QStringLiteral("user")));
    ProgressHUD::hideAllHUDsForView(view(), true);
    if (text(model.userId).isEmpty()) {
        CustomControls::showProgressFailedInView(view(), QStringLiteral("修改失败,请稍后再试"));
        return;
    }
    CustomControls::showProgressSuccessInView(view(), QStringLiteral("修改成功"));
    // From here on, later re-logins and avatar file names use the new record's values.
    m_userModel = model;
    if (m_tableView)
        m_tableView->reloadData();
    // The token stays: only the record is new.
    AppManager &app = AppManager::instance();
    app.userLoginModel = model;
    app.isHistoryChange = true;
    app.isUserLogin = true;
    // The delegate is optional; when none is set, only this screen and AppManager learn of the new
    // record.
    if (IntroDelegate *delegate = m_introDelegate.get())
        delegate->LoginSuccess(model);
}

// Sign-out ----------------------------------------------------------------------------------

void IntroViewController::logoutBtnClick()
{
    requestUserLogout();
}

void IntroViewController::requestUserLogout()
{
    BusyHUD(view(), true);
    const QString base = manager().baseRequestURLString(QStringLiteral("behavior.loginOut"));
    const QString url = base.isEmpty() ? QString() : RequestQuery(base).keyPair().token().url();
    manager().setRemoteDelegate(this);
    manager().asyncPostRequestWithString(url, {}, kLogoutType);
}

void IntroViewController::logoutReceived(const QJsonValue &reply)
{
    ProgressHUD::hideAllHUDsForView(view(), true);
    const QString msg = responseMessage(reply);
    if (!msg.contains(kSuccess)) {
        // Refused: the screen and the token stay.
        CustomControls::showProgressFailedInView(view(), msg);
        return;
    }
    CustomControls::showProgressSuccessInView(view(), QStringLiteral("退出登录成功"));
    // The token is cleared only after the server accepts the sign-out.
    AppManager::instance().accessToken = QString();
    // The next start must not sign the user back in; the remembered account and password
    // stay, so the login form still offers them.
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setBool(AppDelegate::kAutoLoginKey, false);
    defaults.synchronize();
    // The screen leaves after kResultSeconds, so the success message is seen first.
    Scheduler::after(kResultSeconds, this, [this] { backView(); });
}

void IntroViewController::backView()
{
    // The delegate is told before the pop, while this screen is still on the stack.
    if (IntroDelegate *delegate = m_introDelegate.get())
        delegate->userHasLogout();
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

// Replies -----------------------------------------------------------------------------------

void IntroViewController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    // Both change requests arrive as kNickNameType and reach changeReceived, which tells them
    // apart by m_change. Unknown identities are ignored.
    if (identity == kNickNameType)
        changeReceived(reply);
    else if (identity == kLogoutType)
        logoutReceived(reply);
    else if (identity == kLoginType)
        reloginReceived(reply);
}

void IntroViewController::didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity)
{
    Q_UNUSED(error);
    Q_UNUSED(identity);
    // Any failed request clears the pending change, so no new password is remembered after a
    // failure. The error itself is not shown; only the HUDs are hidden.
    m_change = Change::None;
    m_newPassword.clear();
    ProgressHUD::hideAllHUDsForView(view(), true);
}

// Avatar ------------------------------------------------------------------------------------

void IntroViewController::headBtnClick()
{
    setUserHeadImage();
}

void IntroViewController::setUserHeadImage()
{
    // The two choices match actionSheetClickedButtonAtIndex: index 0 takes a photo and index 1
    // opens the album.
    auto *sheet = new ActionSheet(QString(), this, QStringLiteral("取消"), QString(),
                                  {QStringLiteral("拍照"), QStringLiteral("从相册选择")});
    ui::setTag(sheet, kAvatarSheetTag);
    // A sheet that cannot be shown is deleted here.
    if (!sheet->showInView(view()))
        delete sheet;
}

void IntroViewController::actionSheetClickedButtonAtIndex(ActionSheet *, int index)
{
    if (index == 0)
        chooseImageFromTakePhoto();
    else if (index == 1)
        chooseImageFormAlbum();
}

void IntroViewController::chooseImageFromTakePhoto()
{
    presentPicker(true);
}

void IntroViewController::chooseImageFormAlbum()
{
    presentPicker(false);
}

void IntroViewController::presentPicker(bool camera)
{
    // Replacing m_picker releases any earlier picker.
    m_picker = std::make_unique<ImagePickerController>();
    m_picker->setDelegate(this);
    // Editing is allowed, so the finish handler can receive an edited image.
    m_picker->allowsEditing = true;
    using Source = ImagePickerController::SourceType;
    if (camera) {
        // Without a camera the picker keeps its own source, the library.
        if (ImagePickerController::isSourceTypeAvailable(Source::Camera)) {
            m_picker->setSourceType(Source::Camera);
            m_picker->mediaTypes = ImagePickerController::availableMediaTypesForSourceType(Source::Camera);
        }
    } else {
        m_picker->setSourceType(Source::PhotoLibrary);
        m_picker->modalTransitionStyle = ImagePickerController::TransitionStyle::CoverVertical;
    }
    // A picker that cannot be presented is released at once.
    if (!m_picker->presentIn(view()))
        m_picker.reset();
}

void IntroViewController::imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController *picker,
                                                                             const ImagePickerInfo &info)
{
    // Prefers the edited image over the original. If both are null, the button keeps its picture.
    const QImage edited = info.editedImage.isNull() ? info.originalImage : info.editedImage;
    if (m_headBtn && !edited.isNull()) {
        // Drawn at the button's size on the device's scale.
        const qreal scale = DeviceProfile::current().scale;
        // E.g. at scale 2 the picture becomes 96×96 pixels with a pixel ratio of 2, which shows as
        // 48 points.
        QPixmap shown =
            QPixmap::fromImage(edited.scaled(QSize(48, 48) * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        shown.setDevicePixelRatio(scale);
        m_headBtn->setImage(shown);
    }
    // The saved copy keeps the picture's full size, redrawn as premultiplied ARGB. A null picture
    // gives a null copy, which fails to encode and leaves no upload path.
    const QImage redrawn = imageWithImageSimple(edited, edited.size());
    // Cleared first, so a failed save leaves no stale path to upload.
    m_uploadImagePath.clear();
    saveImage(redrawn, avatarFileName(text(m_userModel.userId)));
    // The upload starts only after the picker is dismissed, and only if the save set a path.
    picker->dismiss([this] {
        if (!m_uploadImagePath.isEmpty())
            showProgressHudWithText(QStringLiteral("正在上传头像"));
    });
}

void IntroViewController::imagePickerControllerDidCancel(ImagePickerController *picker)
{
    // Cancelling shows the status bar again before dismissing; no upload starts.
    Application::shared().setStatusBarHidden(false);
    picker->dismiss();
}

QImage IntroViewController::imageWithImageSimple(const QImage &image, const QSize &newSize)
{
    // A null image or an empty size gives a null image.
    if (image.isNull() || newSize.isEmpty())
        return {};
    QImage drawn(newSize, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), newSize), image);
    return drawn;
}

QString IntroViewController::avatarFileName(const QString &userId)
{
    // The id names a file in Documents only when it cannot leave the folder or hide itself.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9._@-]+$"));
    const bool plain = safe.match(userId).hasMatch() && userId != QLatin1String(".") && userId != QLatin1String("..");
    // E.g. "user_42" names user_42.jpg. An empty id, an id with a slash, a space or any other
    // character, or exactly "." or "..", is hashed with MD5 first.
    return (plain ? userId : Text::md5(userId.toUtf8())) + QStringLiteral(".jpg");
}

bool IntroViewController::saveImage(const QImage &image, const QString &name)
{
    // PNG bytes whatever the name says; JPEG only for a picture PNG cannot hold.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || bytes.isEmpty()) {
        // PNG is tried first. On failure the bytes are emptied and the buffer rewound, so the JPEG
        // bytes start at offset zero.
        bytes.clear();
        buffer.seek(0);
        if (!image.save(&buffer, "JPEG", 100) || bytes.isEmpty()) {
            qCWarning(lcProfile) << "the avatar cannot be encoded";
            return false;
        }
    }
    // fileName() strips any folder part, so only a bare name lands in Documents.
    const QString path = AppPaths::documentsFile(QFileInfo(name).fileName());
    // On failure m_uploadImagePath keeps its value, which the picker handler has just cleared.
    if (!FileUtil::writeAtomically(path, bytes)) {
        qCWarning(lcProfile) << "the avatar cannot be saved";
        return false;
    }
    m_uploadImagePath = path;
    return true;
}

QWidget *IntroViewController::hudHost() const
{
    // The HUD goes on the navigation controller's view when there is one, so it stays visible
    // while this screen is popped. Otherwise it goes on this view, if loaded.
    if (NavigationController *nav = navigationController())
        return nav->view();
    return isViewLoaded() ? const_cast<IntroViewController *>(this)->view() : nullptr;
}

void IntroViewController::showProgressHudWithText(const QString &label)
{
    QWidget *host = hudHost();
    if (!host)
        return;
    // Any earlier HUD is deleted first, so at most one upload HUD exists at a time.
    delete m_HUD;
    auto *hud = new ProgressHUD(host);
    hud->color = CustomControls::blackHalf();
    hud->minSize = QSizeF(131, 85);
    hud->setLabelText(label);
    hud->removeFromSuperViewOnHide = true;
    ui::addSubview(host, hud);
    hud->show(true);
    m_HUD = hud;
    // Showing the HUD starts the upload, so each call sends the saved file once.
    upLoadUserImage();
}

void IntroViewController::upLoadUserImage()
{
    // An empty API setting gives an empty URL here as well.
    const QString url = apiPath(ServiceConstants::modifyAvatarPath);
    const QString path = m_uploadImagePath;
    const QString fileName = QFileInfo(path).fileName();
    // The token goes as it is: a multipart field needs no escaping.
    const RemoteServerManager::Parameters fields{{QStringLiteral("token"), AppManager::instance().accessToken}};
    // The guarded pointer lets the main-thread callback skip a screen that has already been
    // destroyed.
    QPointer<IntroViewController> self(this);
    // The upload blocks its own thread only; the answer comes back to the main thread, to a
    // screen that still exists.
    QThreadPool::globalInstance()->start([self, url, fields, path, fileName] {
        // Runs on a pool thread. An empty optional becomes empty text below and counts as a
        // failure.
        const std::optional<QString> reply = manager().postImageRequestWithURL(url, fields, path, fileName);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, reply] {
                if (self)
                    self->uploadFinished(reply);
            },
            Qt::QueuedConnection);
    });
}

void IntroViewController::uploadFinished(const std::optional<QString> &replyText)
{
    // Text that is not a JSON object is treated as a null reply.
    const QJsonDocument document = QJsonDocument::fromJson(replyText.value_or(QString()).toUtf8());
    const QJsonValue reply = document.isObject() ? QJsonValue(document.object()) : QJsonValue();
    // The upload asks for the exact text, unlike the other writes.
    const bool uploaded = responseMessage(reply) == kSuccess;
    if (uploaded)
        showProgressEndWithImage(QStringLiteral("CheckmarkSuccess.png"), QStringLiteral("上传成功"));
    else
        showProgressEndWithImage(QStringLiteral("CheckmarkFailed.png"), QStringLiteral("上传失败"));
    // After kResultSeconds the HUD hides. A successful upload then re-logs in to fetch the record
    // with the new avatar link.
    Scheduler::after(kResultSeconds, this, [this, uploaded] {
        if (m_HUD)
            m_HUD->hide(true);
        if (uploaded)
            reloginWithRecord();
    });
}

void IntroViewController::showProgressEndWithImage(const QString &imageName, const QString &label)
{
    // With no HUD, because it was deleted or never shown, the result is not displayed.
    if (!m_HUD)
        return;
    m_HUD->setCustomView(new ImageView(Images::named(imageName)));
    m_HUD->color = CustomControls::blackHalf();
    // Switching the mode replaces the spinner with the checkmark image.
    m_HUD->setMode(ProgressHUD::Mode::CustomView);
    m_HUD->setLabelText(label);
}

void IntroViewController::toast(const QString &message)
{
    CustomControls::showProgressMessageInView(view(), message);
}
