#pragma once

#include "AlertView.h"
#include "RemoteSearverDelegate.h"
#include "ShareKit.h"
#include "StartupModels.h"
#include "TabBarShell.h"
#include "Window.h"

#include <QPointer>

#include <optional>

class ImageView;

// The application delegate: runs the start sequence (server table, tags, module switches,
// outside components, version check, automatic sign-in, tabs, loading image) and then stays
// the receiver of application-wide events: the two failure notifications, the share
// component's account event, the URLs the app is opened with and tab selections.
class AppDelegate : public TabBarShell,
                    public ApplicationDelegate,
                    public RemoteSearverDelegate,
                    public AlertViewDelegate,
                    public ShareResponseReceiver
{
    Q_OBJECT
public:
    AppDelegate();
    ~AppDelegate() override;

    // The start sequence, in its order; the start-up requests block one after another.
    bool didFinishLaunching(const QVariantMap &options) override;
    // Every URL the app is opened with goes to the share component, whose answer is returned.
    bool openURL(const QUrl &url, const QString &sourceApplication) override;
    bool handleOpenURL(const QUrl &url);
    bool openURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation);
    int supportedInterfaceOrientationsForWindow(Window *window) override;
    // The launch artwork for the screen: shown while the start sequence runs, and the loading
    // image's placeholder.
    QPixmap launchImage() const override;
    // The launch picture's name for this screen size.
    static QString launchImageName();

    // The start-up requests' replies, dispatched by identity.
    void didReceiveResponse(const QJsonValue &reply, const QString &identity) override;
    void didReceiveDataResponse(const QByteArray &data, const QString &identity) override;

    void getLoadingMovieImage();
    void getBaseRequestUrl();
    void getAllCustomTagItem();
    void requestInitializeModules();

    void registerSpeech();
    // Puts the speech component of this machine in place, with the language and model folder
    // of the settings; main() calls it before launch (tests install their own instead).
    static void installSpeechRecognizer();
    void registerStats();
    void initializeSharePlat();

    void checkShouldAutoLogin();
    void loginWithUserID(const QString &userId, const QString &pwd, const QString &isAuto);
    void getLoginTokenWithCode(const QString &code);

    void showWebErrorAlertView();
    void showTimeOut();

    // Offers an update when the store has a greater version than this app's.
    void checkVersion();
    void alertViewClickedButtonAtIndex(AlertView *alertView, int index) override;
    // The share component's account event: the nickname goes into authListCache.plist.
    void userInfoUpdateHandler(qint64 platform, const ShareKit::AccountUser &user);

    void showLoadingImageView();
    void removeLoadingView();

    // The loading-image configuration; none when its request failed.
    std::optional<LoadImageModel> loadModel;
    QPointer<ImageView> loadImageView;

    static constexpr int kVersionAlertTag = 1000;
    static constexpr double kLoadingImageSeconds = 3.0;
    // The remembered account that the login screen writes and the automatic sign-in reads: the
    // switch and the account name are user defaults, the password lives in the secret store
    // under kRememberedPasswordKey (an old settings entry of that name is removed).
    static inline const QString kAutoLoginKey = QStringLiteral("AutoLoginID");
    static inline const QString kRememberedAccountKey = QStringLiteral("userEmailRem");
    static inline const QString kRememberedPasswordKey = QStringLiteral("userPassRem");

    // The app's marketing version as the store compares it.
    static QString appVersion();

private:
    void showToast(const QString &text);

    // Made by the version check during launch, shown once the window stands.
    QPointer<AlertView> pendingVersionAlert;
};
