#pragma once

#include "AlertView.h"
#include "Controls.h"
#include "CustomViewController.h"
#include "ImagePickerController.h"
#include "LeafScrollView.h"
#include "ProgressHUD.h"
#include "RemoteSearverDelegate.h"
#include "StartupModels.h"
#include "TableView.h"
#include "View.h"

#include <QImage>
#include <QPointer>

#include <memory>
#include <optional>

// Told of a sign-out and of every user record refreshed after a change.
class IntroDelegate
{
public:
    virtual ~IntroDelegate() = default;
    virtual void userHasLogout() {}
    virtual void LoginSuccess(const UserMessageModel &model) { Q_UNUSED(model); }
};

// The signed-in user's profile ("个人信息"): the record in three groups of rows, the nickname,
// password and avatar changes of an own account (each followed by a sign-in again that fetches
// the new record, keeping the token) and the sign-out, which every user has.
class IntroViewController : public CustomViewController,
                            public RemoteSearverDelegate,
                            public TableViewDataSource,
                            public TableViewDelegate,
                            public AlertViewDelegate,
                            public ActionSheetDelegate,
                            public ImagePickerControllerDelegate
{
    Q_OBJECT
public:
    // View tags. The avatar and the sign-out button carry tags of their own, for the tour.
    static constexpr int kHeadTipsTag = 13;
    static constexpr int kNicknameAlertTag = 99;
    static constexpr int kPasswordAlertTag = 100;
    static constexpr int kAvatarSheetTag = 100;
    static constexpr int kHeadBtnTag = 120;
    static constexpr int kLogoutTag = 121;
    static constexpr double kResultSeconds = 3.0;

    explicit IntroViewController(const UserMessageModel &model, QObject *parent = nullptr);
    static std::unique_ptr<IntroViewController> initWithData(const UserMessageModel &model);
    ~IntroViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setIntroDelegate(IntroDelegate *delegate) { m_introDelegate.set(delegate); }
    IntroDelegate *introDelegate() const { return m_introDelegate.get(); }

    LeafScrollView *scrollView() const { return m_scrollView; }
    TableView *tableView() const { return m_tableView; }
    ImageView *headView() const { return m_headView; }
    Button *headBtn() const { return m_headBtn; }
    const UserMessageModel &userModel() const { return m_userModel; }
    QString uploadImagePath() const { return m_uploadImagePath; }
    ProgressHUD *HUD() const { return m_HUD; }
    ImagePickerController *imagePicker() const { return m_picker.get(); }

    // The avatar's file in Documents: "<userId>.jpg" when the id is a safe file name, else
    // the MD5 of the id in its place.
    static QString avatarFileName(const QString &userId);
    // The re-login password: the code's part after its last "$", or the whole code.
    static QString reloginPassword(const QString &code);

    void requestChangeNickNameWithName(const QString &name);
    void requestChangePassword();
    void requestUserLogout();
    void loginWithUserID(const QString &userId, const QString &pwd, const QString &isAuto);
    void backView();
    void logoutBtnClick();
    void headBtnClick();
    void setUserHeadImage();
    void chooseImageFromTakePhoto();
    void chooseImageFormAlbum();
    bool saveImage(const QImage &image, const QString &name);
    static QImage imageWithImageSimple(const QImage &image, const QSize &newSize);
    void showProgressHudWithText(const QString &text);
    void upLoadUserImage();
    void showProgressEndWithImage(const QString &imageName, const QString &text);

    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    // A failed exchange ends the busy indicator; the request layer shows its own toast.
    void didFailReceiveRemoteResponseWithError(const RemoteError &error, const QString &identity) override;

    int numberOfSections(TableView *) override { return 3; }
    int numberOfRows(TableView *, int section) override;
    TableViewCell *cellForRow(TableView *, const IndexPath &indexPath) override;
    qreal heightForRow(TableView *, const IndexPath &) override { return 45; }
    qreal heightForHeader(TableView *, int section) override { return section == 0 ? 0.1 : 10; }
    qreal heightForFooter(TableView *, int section) override { return section == 2 ? 50 : 0.1; }
    QWidget *viewForFooter(TableView *, int section) override;
    void didSelectRow(TableView *table, const IndexPath &indexPath) override;
    bool canEditRow(TableView *, const IndexPath &) override { return false; }

    void alertViewClickedButtonAtIndex(AlertView *alertView, int index) override;
    void actionSheetClickedButtonAtIndex(ActionSheet *sheet, int index) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController *picker,
                                                            const ImagePickerInfo &info) override;
    void imagePickerControllerDidCancel(ImagePickerController *picker) override;

private:
    enum class Change { None, Nickname, Password };

    void buildHeader();
    void buildTable();
    QString rowValue(const IndexPath &indexPath) const;
    void changeReceived(const QJsonValue &reply);
    void logoutReceived(const QJsonValue &reply);
    void reloginReceived(const QJsonValue &reply);
    void uploadFinished(const std::optional<QString> &replyText);
    void reloginWithRecord();
    void rememberChangedPassword(const QString &password);
    void presentPicker(bool camera);
    QWidget *hudHost() const;
    void toast(const QString &text);

    WeakDelegate<IntroDelegate> m_introDelegate;
    QPointer<LeafScrollView> m_scrollView;
    QPointer<TableView> m_tableView;
    QPointer<ImageView> m_headView;
    QPointer<Button> m_headBtn;
    UserMessageModel m_userModel;
    QString m_uploadImagePath;
    QPointer<ProgressHUD> m_HUD;
    QPointer<TextField> m_pwdFiled;
    QPointer<TextField> m_rePwdFiled;
    std::unique_ptr<ImagePickerController> m_picker;
    Change m_change = Change::None;
    QString m_newPassword; // only until the change's reply: it replaces a remembered one
};
