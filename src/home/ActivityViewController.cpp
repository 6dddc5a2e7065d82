/*
 * Shows the promotion site's lottery page in a web view that fills the screen below the navigation
 * bar. The page is asked for with the vendor identifier, made upper-case with underscores, and the
 * day of the month. The delegate methods keep navigation on the promotion site and send other
 * addresses to the system. They keep one busy indicator up while a load runs, and turn a failed
 * load into a toast. The share panel is made on the first tap and reused. A choice of Sina Weibo
 * goes through the client-share path, every other service through shareContent, and both report
 * back through shareEnded.
 */
#include "ActivityViewController.h"

#include "AppSettings.h"
#include "BusyHUD.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "ProgressHUD.h"
#include "RequestQuery.h"
#include "ServiceConstants.h"
#include "SharePanelView.h"
#include "Window.h"

namespace {

const QString kShareMessage = QStringLiteral("我正在玩澜图影视有奖活动,小伙伴们快去试试吧~~~");
const QString kDefaultContent = QStringLiteral("分享了一个活动");
const QString kSharePicture = QStringLiteral("Parsonal_activityShare.jpg");
const QLatin1StringView kSharePath("/WeiXin/choujiang/tolva.html");
constexpr int kNewsMedia = 2;

bool sameSite(const QUrl &a, const QUrl &b)
{
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(a.scheme() == QLatin1String("https") ? 443 : 80) ==
               b.port(b.scheme() == QLatin1String("https") ? 443 : 80);
}

} // namespace

ActivityViewController::ActivityViewController(QObject *parent)
    : CustomViewController(parent)
{}

ActivityViewController::~ActivityViewController() = default;

SharePanelView *ActivityViewController::activityView() const
{
    return m_activityView;
}

void ActivityViewController::viewDidLoad()
{
    // Runs first, so the view and the navigation bar exist before anything is added.
    CustomViewController::viewDidLoad();
    setNaviBarTitle(QStringLiteral("有奖活动"));
    setNaviBarRightBtn(createActivityShareBtn());

    const QSize screen = DeviceProfile::current().pointSize();
    // The frame starts 44 points down and is 44 points shorter than the screen. On a 375×667
    // screen that is (0, 44, 375, 623).
    m_webView = new WebView(QRectF(0, 44, screen.width(), screen.height() - 44));
    ui::setTag(m_webView, kWebViewTag);
    m_webView->setDelegate(this);
    m_webView->setLoadTimeout(AppSettings::activityPageTimeout());
    ui::addSubview(view(), m_webView);
    // The web view was added after the bar and would cover it, so the bar is raised back on top.
    if (m_viewNaviBar())
        m_viewNaviBar()->raise();

    // The device as the promotion site knows it, and the two-digit day of the month.
    const QString phoneType = AppSettings::vendorIdentifier().toUpper().replace(u'-', u'_');
    // A day set through setToday wins; an invalid or unset one falls back to the current clock.
    const QDateTime today = m_today.isValid() ? m_today : QDateTime::currentDateTime();
    // Keeps the date text from its ninth character on, which is the day part sent as "time".
    loadActivityWebWithPhoneType(phoneType, CommonMethod::getTodaySystemData(today).mid(8));
}

void ActivityViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    // Repeated on every appearance, not only on the first load.
    setNaviBarToolViewHidden();
}

Button *ActivityViewController::createActivityShareBtn()
{
    auto *button = new Button;
    ui::setFrame(button, 0, 0, 40, 40);
    ui::setBackgroundColor(button, Qt::transparent);
    button->setImage(Images::named(QStringLiteral("Parsonal_shareBtn")));
    ui::setTag(button, kShareButtonTag);
    // A tap only opens the share panel; nothing is shared until a service is picked.
    connect(button, &Button::clicked, this, &ActivityViewController::shareBtnClick);
    return button;
}

void ActivityViewController::loadActivityWebWithPhoneType(const QString &phoneType, const QString &time)
{
    const QString page = AppSettings::address(AppSettings::promotionSite(), ServiceConstants::prizePagePath);
    const QString url = RequestQuery(page)
                            .add(QStringLiteral("g"), QStringLiteral("Wap"))
                            .add(QStringLiteral("m"), QStringLiteral("Lottery"))
                            .add(QStringLiteral("a"), QStringLiteral("index"))
                            .add(QStringLiteral("token"), AppSettings::activityToken())
                            .add(QStringLiteral("type"), QStringLiteral("1"))
                            .add(QStringLiteral("wecha_id"), phoneType)
                            .add(QStringLiteral("time"), time)
                            .add(QStringLiteral("id"), QStringLiteral("9"))
                            .url();
    // StrictMode makes a malformed address an invalid QUrl instead of one Qt quietly corrected.
    m_webView->loadRequest(QUrl(url, QUrl::StrictMode));
}

void ActivityViewController::shareBtnClick()
{
    initAllSharePlat();
}

void ActivityViewController::initAllSharePlat()
{
    // Made once; the QPointer goes null if the panel is destroyed, and the next tap then builds a
    // new one.
    if (!m_activityView) {
        m_activityView = SharePanelView::withShareServices(view(), kFirstServiceTag, [this](qint64 platform) {
            // Weibo gets the message and link in its text. Every other service gets the link as
            // the content's URL, with empty content.
            if (platform == ShareKit::SinaWeibo)
                sendVideoMessageInSinaWithTitle(kShareMessage, QString(), shareLink(), QString());
            else
                sendShareVideoWithType(platform, kShareMessage, QString(), QString(), shareLink());
        });
    }
    m_activityView->show();
}

QString ActivityViewController::shareLink() const
{
    return AppSettings::address(AppSettings::mobilePromotionSite(), kSharePath);
}

void ActivityViewController::sendShareVideoWithType(qint64 type, const QString &title, const QString &content,
                                                    const QString &image, const QString &videoUrl)
{
    // The picture is always kSharePicture, whatever is passed here.
    Q_UNUSED(image);
    ShareKit::ShareContent share;
    share.content = content;
    share.defaultContent = kDefaultContent;
    share.image = kSharePicture;
    share.imageQuality = 1.0;
    share.title = title;
    share.url = videoUrl;
    share.mediaType = kNewsMedia;
    ShareKit &kit = ShareKit::shared();
    const ShareKit::AuthOptions options = kit.authOptions(true, true, 2);
    // Only the final state is used; the platform argument of the callback is ignored.
    kit.shareContent(type, share, options, false, this,
                     [this](qint64, ShareKit::ShareState state) { shareEnded(state); });
}

void ActivityViewController::sendVideoMessageInSinaWithTitle(const QString &title, const QString &image,
                                                             const QString &videoUrl, const QString &content)
{
    Q_UNUSED(image);
    ShareKit::ShareContent share;
    // The title and the link share one text, with " \r\n" between them; the title field is then
    // always kShareMessage.
    share.content = title + QStringLiteral(" \r\n") + videoUrl;
    share.defaultContent = kDefaultContent;
    share.image = kSharePicture;
    share.imageQuality = 1.0;
    share.title = kShareMessage;
    share.description = content;
    share.mediaType = kNewsMedia;
    // This path takes no auth options, unlike sendShareVideoWithType.
    ShareKit::shared().clientShareContent(ShareKit::SinaWeibo, share, false, this,
                                          [this](qint64, ShareKit::ShareState state) { shareEnded(state); });
}

void ActivityViewController::shareEnded(ShareKit::ShareState state)
{
    // Only success and failure show a toast; any other state shows nothing.
    if (state == ShareKit::ShareSuccess)
        CustomControls::showProgressSuccessInView(view(), QStringLiteral("分享成功"));
    else if (state == ShareKit::ShareFail)
        CustomControls::showProgressFailedInView(view(), QStringLiteral("分享失败"));
}

bool ActivityViewController::webViewShouldStartLoad(WebView *, const QUrl &url)
{
    // The activity stays on the promotion site; anything else is for the system browser.
    if (sameSite(url, AppSettings::promotionSite()))
        return true;
    // The web view's own load is cancelled by returning false. A promotion-site link on another
    // scheme or port also ends up here.
    Application::shared().openURL(url);
    return false;
}

void ActivityViewController::webViewDidStartLoad(WebView *)
{
    // A script redirect starts again before or after the first finish: one indicator at a time.
    for (ProgressHUD *hud : ProgressHUD::allHUDsForView(view())) {
        // Only a shown indeterminate HUD counts, so a success or message toast still on screen
        // does not hold back the busy indicator.
        if (hud->mode() == ProgressHUD::Mode::Indeterminate && hud->isShown())
            return;
    }
    BusyHUD(view(), true);
}

void ActivityViewController::webViewDidFinishLoad(WebView *)
{
    // Hides every HUD on the view, a share toast included, not only the busy one.
    ProgressHUD::hideAllHUDsForView(view(), true);
}

void ActivityViewController::webViewDidFailLoadWithError(WebView *, const WebError &error)
{
    ProgressHUD::hideAllHUDsForView(view(), true);
    // Shown after the hide, so the busy indicator never covers the error.
    CustomControls::showProgressMessageInView(view(), loadErrorText(error));
}

// Example: an Http error with code 404 gives the "cannot open" text ending in "(错误 404)". A Dns
// error and a kNameNotResolved connection code give the same text.
QString ActivityViewController::loadErrorText(const WebError &error)
{
    switch (error.domain) {
    case WebError::Domain::TimedOut:
        return QStringLiteral("活动页面载入超时,请稍后再试");
    case WebError::Domain::Http:
        return QStringLiteral("活动页面暂时打不开(错误 %1)").arg(error.code);
    case WebError::Domain::Dns:
        return QStringLiteral("找不到活动页面的服务器");
    case WebError::Domain::Certificate:
        return QStringLiteral("活动页面的安全证书有误");
    case WebError::Domain::Connection:
        switch (error.code) {
        case WebError::kConnectionRefused:
        case WebError::kConnectionFailed:
            return QStringLiteral("无法连接到活动页面,请稍后再试");
        case WebError::kConnectionClosed:
        case WebError::kConnectionReset:
        case WebError::kConnectionAborted:
        case WebError::kEmptyResponse:
            return QStringLiteral("连接已中断,请稍后再试");
        case WebError::kNameNotResolved:
            return QStringLiteral("找不到活动页面的服务器");
        case WebError::kInternetDisconnected:
            return QStringLiteral("网络连接已断开,请检查设置");
        // Connection codes not listed here fall through to the general text with the code.
        default:
            break;
        }
        break;
    default:
        break;
    }
    // Reached for unmapped domains and codes; it always shows the raw code.
    return QStringLiteral("活动页面载入失败(错误 %1)").arg(error.code);
}
