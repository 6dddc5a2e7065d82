#pragma once

#include "CustomViewController.h"
#include "ShareKit.h"
#include "WebView.h"

#include <QDateTime>
#include <QPointer>

class Button;
class SharePanelView;

// "有奖活动": the promotion site's lottery page for this device and day in a web view, and a
// share button that offers the activity to four services. Opened by a "PRIZE" banner poster
// and by the personal centre; it sends no API request.
class ActivityViewController : public CustomViewController, public WebViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kWebViewTag = 800;
    static constexpr int kShareButtonTag = 801;
    static constexpr int kFirstServiceTag = 810; // the panel's four buttons, in order

    explicit ActivityViewController(QObject *parent = nullptr);
    ~ActivityViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The day the page is asked for; by default the clock's. Set before the view loads.
    void setToday(const QDateTime &today) { m_today = today; }

    WebView *webView() const { return m_webView; }
    SharePanelView *activityView() const;

    Button *createActivityShareBtn();
    void loadActivityWebWithPhoneType(const QString &phoneType, const QString &time);
    void shareBtnClick();
    void initAllSharePlat();
    void sendShareVideoWithType(qint64 type, const QString &title, const QString &content, const QString &image,
                                const QString &videoUrl);
    void sendVideoMessageInSinaWithTitle(const QString &title, const QString &image, const QString &videoUrl,
                                         const QString &content);

    // The toast of a failed load: our own words for the error's domain and code.
    static QString loadErrorText(const WebError &error);

    // WebViewDelegate
    bool webViewShouldStartLoad(WebView *webView, const QUrl &url) override;
    void webViewDidStartLoad(WebView *webView) override;
    void webViewDidFinishLoad(WebView *webView) override;
    void webViewDidFailLoadWithError(WebView *webView, const WebError &error) override;

private:
    QString shareLink() const;
    void shareEnded(ShareKit::ShareState state);

    QDateTime m_today;
    QPointer<WebView> m_webView;
    QPointer<SharePanelView> m_activityView;
};
