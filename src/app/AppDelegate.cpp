/*
 * Runs application start-up. It installs the theme and shared clients, sends the start-up requests
 * through the shared remote server manager, and wires up speech, analytics and sharing. It then
 * builds the tab controller and shows a timed loading image. Each request carries an identity
 * string, and replies return through didReceiveResponse or didReceiveDataResponse, which dispatch
 * on it and store results in fields such as plateDict and loadModel or in AppManager. Automatic
 * sign-in chains two requests, the login reply's code feeding the token request. A version offer
 * made too early waits in pendingVersionAlert and is shown at the end of didFinishLaunching.
 */
#include "AppDelegate.h"

#include "Analytics.h"
#include "AppManager.h"
#include "AppPaths.h"
#include "AppSettings.h"
#include "AppTheme.h"
#include "BaseUrlModel.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "CustomControls.h"
#include "CustomTagModel.h"
#include "DeviceProfile.h"
#include "HttpClient.h"
#include "ImageLoader.h"
#include "Images.h"
#include "LocalSpeechRecognizer.h"
#include "NotificationCenter.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "Scheduler.h"
#include "SecretStore.h"
#include "ServiceConstants.h"
#include "SocialModels.h"
#include "SpeechRecognizer.h"
#include "UserDefaults.h"
#include "VersionCheck.h"
#include "XmlDictionary.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcApp, "tolva.app")

namespace {

// Each request carries one of these identities, and the reply callbacks dispatch on it, so every
// value must differ from the others.
const QString kLoadImageType = QStringLiteral("LOAD_IMAGE_TYPE");
const QString kGetBaseUrl = QStringLiteral("GetBaseURL");
const QString kCustomType = QStringLiteral("CUSTOM_TYPE");
const QString kInitModuleKey = QStringLiteral("INIT_MODULE_KEY");
const QString kLoginType = QStringLiteral("LOGIN_TYPE");
const QString kGetTokenType = QStringLiteral("GET_TOKEN_TYPE");

const QString kShowWebErrorAlertView = QStringLiteral("showWebErrorAlertView");
const QString kShowTimeOut = QStringLiteral("showTimeOut");

RemoteServerManager &manager()
{
    return RemoteServerManager::shareInstance();
}

// Numbers, null and absent values all read as an empty string, which callers treat as no value.
QString text(const QJsonValue &value)
{
    return value.isString() ? value.toString() : QString();
}

} // namespace

AppDelegate::AppDelegate() = default;

// An alert that has a parent is left for that parent to delete.
AppDelegate::~AppDelegate()
{
    // The alert may still wait for the window; it has no parent until it is shown.
    if (pendingVersionAlert && !pendingVersionAlert->parent())
        delete pendingVersionAlert.data();
}

QString AppDelegate::appVersion()
{
    return QCoreApplication::applicationVersion();
}

bool AppDelegate::didFinishLaunching(const QVariantMap &options)
{
    Q_UNUSED(options);
    // The theme is installed before any widget below is built.
    AppTheme::install();
    // The shared URL cache: the HTTP client's 20 MiB on disk, the image loader's 4 MiB in memory.
    HttpClient::shared();
    ImageLoader::shared();
    // This is set before the start-up requests below, which all go through this manager.
    manager().setApiServer(AppSettings::servers().api);
    // Toasts reported through RemoteServerManager's presenter appear in the key window; when there
    // is no key window, the message only goes to the log.
    RemoteServerManager::setToastPresenter([](const QString &message) {
        if (Window *window = Application::shared().keyWindow())
            CustomControls::showProgressMessageInView(window, message);
        else
            qCInfo(lcApp) << "toast without a window:" << message;
    });
    AppManager::instance().prepareData();
    // Each start-up request sets this object as the manager's delegate, and its reply returns
    // through didReceiveResponse or didReceiveDataResponse under its identity.
    getLoadingMovieImage();
    registerSpeech();
    registerStats();
    getBaseRequestUrl();
    getAllCustomTagItem();
    requestInitializeModules();
    // The app is registered with ShareKit before its platforms are connected.
    ShareKit::shared().registerApp(AppSettings::shareAppKey());
    initializeSharePlat();
    // Account updates from any social platform refresh the cached nickname.
    ShareKit::shared().addAccountUpdateHandler(
        this, [this](qint64 platform, const ShareKit::AccountUser &user) { userInfoUpdateHandler(platform, user); });
    Application::shared().setStatusBarStyle(StatusBar::Style::LightContent);
    auto &center = NotificationCenter::defaultCenter();
    // Posting either name shows the matching toast in the key window.
    center.addObserver(this, kShowWebErrorAlertView, [this](const Notification &) { showWebErrorAlertView(); });
    center.addObserver(this, kShowTimeOut, [this](const Notification &) { showTimeOut(); });
    // An offer made while the key window or tab controller is missing waits in
    // pendingVersionAlert.
    checkVersion();
    checkShouldAutoLogin();
    // The loading image is added after the tab controller and raised, so it covers the controller
    // for kLoadingImageSeconds.
    initBaseTabController();
    showLoadingImageView();
    // The offer stays above everything, the loading image included, until a button is pressed.
    if (pendingVersionAlert)
        pendingVersionAlert->show();
    return true;
}

// Start-up requests -----------------------------------------------------------------------

void AppDelegate::getLoadingMovieImage()
{
    manager().setRemoteDelegate(this);
    // The ad server answers in XML, so the reply arrives as raw bytes in didReceiveDataResponse.
    const QString url = RequestQuery(AppSettings::address(AppSettings::servers().ad, ServiceConstants::adInfoPath))
                            .add(QStringLiteral("position"), QStringLiteral("bg_phone"))
                            .url();
    manager().syncPostRequestXMLWithString(url, {}, kLoadImageType);
}

void AppDelegate::getBaseRequestUrl()
{
    manager().setRemoteDelegate(this);
    // The reply builds BaseUrlModel in didReceiveResponse.
    manager().syncPostRequestWithString(AppSettings::address(AppSettings::servers().api, ServiceConstants::initPath),
                                        {}, kGetBaseUrl);
}

void AppDelegate::getAllCustomTagItem()
{
    manager().setRemoteDelegate(this);
    const QString url =
        RequestQuery(AppSettings::address(AppSettings::servers().api, ServiceConstants::allTagPath)).keyPair().url();
    manager().syncPostRequestWithString(url, {}, kCustomType);
}

void AppDelegate::requestInitializeModules()
{
    manager().setRemoteDelegate(this);
    const QString url = RequestQuery(AppSettings::address(AppSettings::servers().api, ServiceConstants::menuConfigPath))
                            .keyPair()
                            .add(QStringLiteral("columnType"), QStringLiteral("ios"))
                            .url();
    // The reply becomes plateDict.
    manager().syncPostRequestWithString(url, {}, kInitModuleKey);
}

void AppDelegate::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    if (identity == kGetBaseUrl) {
        // The model is built for its constructor's work; the object itself is not kept.
        BaseUrlModel(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
    } else if (identity == kCustomType) {
        // The tag video address is handed to CustomModel together with the tag list.
        const QString tagListUrl =
            RequestQuery(AppSettings::address(AppSettings::servers().api, ServiceConstants::tagVideoPath))
                .keyPair()
                .url();
        CustomModel(CommonMethod::validateResult(reply, QStringLiteral("tolva")), tagListUrl);
    } else if (identity == kInitModuleKey) {
        plateDict = InitModuleModel(CommonMethod::validateResult(reply, QStringLiteral("tolva"))).moduleDict;
    } else if (identity == kLoginType) {
        const UserMessageModel user(CommonMethod::validateResult(reply, QStringLiteral("user")));
        // An empty or non-string code means refusal and leaves the sign-in state untouched.
        const QString code = text(user.code);
        if (code.isEmpty()) {
            qCInfo(lcApp) << "automatic sign-in refused";
            return;
        }
        AppManager &app = AppManager::instance();
        // The user counts as signed in before the token arrives; the token request follows,
        // carrying the code.
        app.userLoginModel = user;
        app.isUserLogin = true;
        getLoginTokenWithCode(code);
    } else if (identity == kGetTokenType) {
        const VOauthModel oauth(CommonMethod::validateResult(reply, QStringLiteral("VOauth")));
        // A reply without a token (a refused code) leaves the token absent, as a failed request does.
        const QString token = text(oauth.token);
        if (!token.isEmpty())
            AppManager::instance().accessToken = token;
        else
            qCInfo(lcApp) << "no access token in the reply";
    }
}

void AppDelegate::didReceiveDataResponse(const QByteArray &data, const QString &identity)
{
    if (identity != kLoadImageType)
        return;
    // The XML becomes a variant map and then a JSON object, so the same validateResult check under
    // Background applies as for JSON replies.
    const QVariantMap xml = XmlDictionary::read(data);
    loadModel =
        LoadImageModel(CommonMethod::validateResult(QJsonObject::fromVariantMap(xml), QStringLiteral("Background")));
}

// Outside components ---------------------------------------------------------------------

void AppDelegate::installSpeechRecognizer()
{
    SpeechRecognizer::install(std::make_unique<LocalSpeechRecognizer>(
        SpeechOptions{AppSettings::speechLanguage(), AppSettings::speechModelDir()}));
}

void AppDelegate::registerSpeech()
{
    SpeechRecognizer &speech = SpeechRecognizer::shared();
    // Logs everything, echoes the log and writes log files under the caches folder. The utility
    // takes its app id and a time-out given as the text 20000 in one comma-separated string.
    speech.setLogLevel(SpeechRecognizer::LogLevel::All);
    speech.showLogcat(true);
    speech.setLogFilePath(AppPaths::caches());
    speech.createUtility(
        QStringLiteral("appid=%1,timeout=%2").arg(AppSettings::speechAppId(), QStringLiteral("20000")));
}

void AppDelegate::registerStats()
{
    Analytics &analytics = Analytics::shared();
    analytics.startWithAppkey(AppSettings::analyticsAppKey(), 6, QStringLiteral(""));
    analytics.setLogEnabled(true);
    analytics.setAppVersion(appVersion());
}

void AppDelegate::initializeSharePlat()
{
    ShareKit &kit = ShareKit::shared();
    // Builds a Connector holding only the keys, classes and URL scheme given; empty arguments
    // leave those fields empty.
    auto connection = [](ShareKit::Platform platform, const QString &key, const QString &secret,
                         const QString &redirect, const QStringList &classes, const QString &scheme) {
        ShareKit::Connector c;
        c.platform = platform;
        c.appKey = key;
        c.appSecret = secret;
        c.redirectUri = redirect;
        c.connectorClasses = classes;
        c.urlScheme = scheme;
        return c;
    };
    // The two services the login screen signs in with also get the addresses of their sign-in.
    auto signingIn = [](ShareKit::Connector c, const AppSettings::SignInAddresses &addresses) {
        c.authorizeUrl = addresses.authorize;
        c.tokenUrl = addresses.token;
        c.userInfoUrl = addresses.userInfo;
        return c;
    };
    const QString weiboKey = AppSettings::sinaWeiboAppKey();
    const QString weiboSecret = AppSettings::sinaWeiboAppSecret();
    const QString weiboRedirect = AppSettings::sinaWeiboRedirectUri();
    // URL schemes are the ids with a prefix: key 123 gives wb123, and QQ id 456 gives tencent456.
    const QString weiboScheme = QStringLiteral("wb") + weiboKey;
    const AppSettings::SignInAddresses weibo = AppSettings::sinaWeiboSignIn();
    const QString qqId = AppSettings::qqAppId();
    const QString qqScheme = QStringLiteral("tencent") + qqId;
    const QStringList qqClasses{QStringLiteral("qq-api"), QStringLiteral("qq-oauth")};
    // Shares go to the services' web share pages.
    auto sharing = [](ShareKit::Connector c, const QUrl &page) {
        c.sharePage = page;
        return c;
    };
    const QUrl weiboShare = AppSettings::sinaWeiboSharePage();
    kit.connect(sharing(
        signingIn(connection(ShareKit::SinaWeibo, weiboKey, weiboSecret, weiboRedirect, {}, weiboScheme), weibo),
        weiboShare));
    kit.connect(connection(ShareKit::QQ, qqId, {}, {}, qqClasses, qqScheme));
    kit.connect(sharing(signingIn(connection(ShareKit::SinaWeibo, weiboKey, weiboSecret, weiboRedirect,
                                             {QStringLiteral("weibo-client")}, weiboScheme),
                                  weibo),
                        weiboShare));
    // QZone takes the QQ application id and an application key of its own; QQ signs in through it.
    kit.connect(
        sharing(signingIn(connection(ShareKit::QZone, qqId, AppSettings::qzoneAppKey(), {}, qqClasses, qqScheme),
                          AppSettings::qqSignIn()),
                AppSettings::qzoneSharePage()));
    const QString wechatId = AppSettings::wechatAppId();
    // WeChat uses its app id itself as its URL scheme.
    kit.connect(connection(ShareKit::WeChatSession, wechatId, {}, {}, {QStringLiteral("wechat-api")}, wechatId));
}

bool AppDelegate::handleOpenURL(const QUrl &url)
{
    // Without a source application or annotation, ShareKit gets an empty QString and an invalid
    // QVariant.
    return ShareKit::shared().handleOpenURL(url, QString(), QVariant(), this);
}

bool AppDelegate::openURL(const QUrl &url, const QString &sourceApplication)
{
    // The two-argument form forwards with an empty annotation, so both forms end in ShareKit with
    // this object as delegate.
    return openURL(url, sourceApplication, QVariant());
}

bool AppDelegate::openURL(const QUrl &url, const QString &sourceApplication, const QVariant &annotation)
{
    return ShareKit::shared().handleOpenURL(url, sourceApplication, annotation, this);
}

int AppDelegate::supportedInterfaceOrientationsForWindow(Window *window)
{
    Q_UNUSED(window);
    // Every window allows all orientations.
    return OrientationMask::All;
}

// Automatic sign-in -----------------------------------------------------------------------

void AppDelegate::checkShouldAutoLogin()
{
    UserDefaults &defaults = UserDefaults::standard();
    // Sign-in is automatic only with the flag on, a non-empty remembered account and a readable
    // password. The first two gaps return silently; only a failed password read is logged.
    if (!defaults.boolForKey(kAutoLoginKey))
        return;
    const QString userId = defaults.stringForKey(kRememberedAccountKey);
    if (userId.isEmpty())
        return;
    // The remembered password lives in the secret store only, never in the settings file.
    const SecretStore::Result password = SecretStore().get(kRememberedPasswordKey);
    if (!password.ok()) {
        qCWarning(lcApp).noquote() << "automatic sign-in skipped: the remembered password cannot be read ("
                                   << password.message << ")";
        return;
    }
    loginWithUserID(userId, password.value, QStringLiteral("1"));
}

void AppDelegate::loginWithUserID(const QString &userId, const QString &pwd, const QString &isAuto)
{
    // When the manager has no base address for the method, the request is sent with an empty
    // address instead of a query built on nothing.
    const QString base = manager().baseRequestURLString(QStringLiteral("behavior.login"));
    // The query builder escapes the account name and the password whole, so neither can add
    // keys or change meaning on the server.
    const QString url = RequestQuery(base)
                            .keyPair()
                            .add(QStringLiteral("userId"), userId)
                            .add(QStringLiteral("userpwd"), pwd)
                            .add(QStringLiteral("isAuto"), isAuto)
                            .url();
    manager().setRemoteDelegate(this);
    manager().syncPostRequestWithString(base.isEmpty() ? QString() : url, {}, kLoginType);
}

void AppDelegate::getLoginTokenWithCode(const QString &code)
{
    const QString base = manager().baseRequestURLString(QStringLiteral("oauth.accessToken"));
    // The code comes from the login reply; the reply under kGetTokenType stores the token.
    const QString url = RequestQuery(base).keyPair().add(QStringLiteral("code"), code).url();
    manager().setRemoteDelegate(this);
    manager().syncPostRequestWithString(base.isEmpty() ? QString() : url, {}, kGetTokenType);
}

// Failure notifications -------------------------------------------------------------------

void AppDelegate::showWebErrorAlertView()
{
    showToast(QStringLiteral("请求出错"));
}

void AppDelegate::showTimeOut()
{
    showToast(QStringLiteral("请求超时,请稍后再试"));
}

void AppDelegate::showToast(const QString &message)
{
    // Without a key window the toast is dropped, and unlike the presenter, nothing is logged.
    if (Window *window = Application::shared().keyWindow())
        CustomControls::showProgressMessageInView(window, message);
}

// Version check ---------------------------------------------------------------------------

void AppDelegate::checkVersion()
{
    QUrl lookup = AppSettings::servers().storeLookup;
    // Without a store lookup address there is no version check.
    if (lookup.isEmpty())
        return;
    const QString url = RequestQuery(lookup.toString()).add(QStringLiteral("id"), AppSettings::storeId()).url();
    // A plain blocking read with the HTTP client's default time-out.
    const HttpResult answer = HttpClient::shared().sendSync(HttpRequest::get(QUrl(url)));
    // Any failure is logged and offers nothing; the launch goes on.
    if (!answer.ok()) {
        qCInfo(lcApp) << "version check: no answer:" << answer.errorString;
        return;
    }
    const auto release = VersionCheck::storeRelease(answer.body);
    // An unknown own version cannot be compared, so no offer is made.
    if (appVersion().isEmpty()) {
        qCWarning(lcApp) << "version check: the app's own version is unknown";
        return;
    }
    // The check ends here if the store answer is missing or unreadable, or if isUpdateOffered
    // refuses.
    if (!release || !VersionCheck::isUpdateOffered(appVersion(), release->version))
        return;
    // The first button, index 0, is the update; alertViewClickedButtonAtIndex opens the store page
    // only for that button.
    auto *alert = new AlertView(QStringLiteral("版本更新 v") + release->version, release->releaseNotes, this,
                                QStringLiteral("更新"), {QStringLiteral("取消")});
    // The tag lets the shared alert callback tell this alert apart from others sent to this
    // delegate.
    ui::setTag(alert, kVersionAlertTag);
    // A previous offer not yet shown is deleted, so only one offer waits.
    if (pendingVersionAlert && !pendingVersionAlert->parent())
        delete pendingVersionAlert.data();
    pendingVersionAlert = alert;
    // Before the window exists the alert waits for it (didFinishLaunching shows it).
    if (Application::shared().keyWindow() && tabBarController)
        alert->show();
}

void AppDelegate::alertViewClickedButtonAtIndex(AlertView *alertView, int index)
{
    // Any other alert or button does nothing.
    if (alertView && ui::tag(alertView) == kVersionAlertTag && index == 0)
        Application::shared().openURL(AppSettings::storePage());
}

// Social account cache --------------------------------------------------------------------

void AppDelegate::userInfoUpdateHandler(qint64 platform, const ShareKit::AccountUser &user)
{
    // Only the nickname is cached, one per platform.
    AuthListCache::updateAccount(platform, user.nickname);
}

// Loading image ---------------------------------------------------------------------------

QString AppDelegate::launchImageName()
{
    // The 640x1136 profile gets the tall launch picture; every other profile gets Default.png.
    return DeviceProfile::current().is640x1136() ? QStringLiteral("Default-568h@2x.png")
                                                 : QStringLiteral("Default.png");
}

QPixmap AppDelegate::launchImage() const
{
    return Images::named(launchImageName());
}

void AppDelegate::showLoadingImageView()
{
    Window *win = window();
    // Without a window nothing is shown and no removal is scheduled.
    if (!win)
        return;
    const DeviceProfile &screen = DeviceProfile::current();
    auto *view = new ImageView(win);
    // The view covers the full width and height of the current device profile.
    ui::setFrame(view, QRectF(0, 0, screen.width, screen.height));
    loadImageView = view;
    const QPixmap placeholder = launchImage();
    // Only a web address is loaded; anything else from the ad server leaves the placeholder.
    const QUrl url(loadModel ? text(loadModel->loadImageUrl).trimmed() : QString());
    const bool web = url.isValid() && !url.host().isEmpty() &&
                     (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    if (web)
        view->setImageWithUrl(url, placeholder);
    else
        view->setImage(placeholder);
    view->show();
    view->raise();
    // removeLoadingView runs after kLoadingImageSeconds, on a timer bound to this object.
    Scheduler::after(kLoadingImageSeconds, this, [this] { removeLoadingView(); });
}

void AppDelegate::removeLoadingView()
{
    // If the view is already gone, the image caches are left as they are.
    if (loadImageView) {
        // Neither the launch picture nor the ad comes back in this run.
        ImageLoader::shared().forget(loadImageView->imageUrl());
        ui::removeFromSuperview(loadImageView);
        Images::release(launchImageName());
    }
    // The pointer is cleared on both paths, so a second call does nothing.
    loadImageView.clear();
}
