#pragma once

#include "View.h"
#include "WebEngineModule.h"

#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class WebView;

// Why a load failed, in the engine's own terms: the domain and the code within it (the
// network layer's negative error numbers, or the HTTP status). The text is the engine's
// untranslated name of the error, for the console only; screens build their own words.
struct WebError
{
    enum class Domain {
        Internal,    // the engine itself, or no engine at all
        Connection,  // refused, dropped, reset, unreachable
        Certificate, //
        Http,        // an answer with an error status: code is the status
        Dns,         // the host name did not resolve
        TimedOut,    // no end within the view's load time-out: code 0
        Other,
    };
    Domain domain = Domain::Other;
    int code = 0;
    QString engineText;

    // The network layer's numbers the screens tell apart.
    static constexpr int kConnectionClosed = -100;
    static constexpr int kConnectionReset = -101;
    static constexpr int kConnectionRefused = -102;
    static constexpr int kConnectionAborted = -103;
    static constexpr int kConnectionFailed = -104;
    static constexpr int kNameNotResolved = -105;
    static constexpr int kInternetDisconnected = -106;
    static constexpr int kEmptyResponse = -324;
    // The navigation was cancelled: a newer one took its place, or the delegate refused it.
    static constexpr int kNavigationAborted = -3;
    // The engine could not be started (its module is missing or does not load): code 0.
};

class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() = default;
    // Asked for every navigation the page or the user starts (not for the view's own
    // loadRequest); false keeps the view where it is.
    virtual bool webViewShouldStartLoad(WebView *webView, const QUrl &url)
    {
        Q_UNUSED(webView);
        Q_UNUSED(url);
        return true;
    }
    virtual void webViewDidStartLoad(WebView *webView) { Q_UNUSED(webView); }
    virtual void webViewDidFinishLoad(WebView *webView) { Q_UNUSED(webView); }
    virtual void webViewDidFailLoadWithError(WebView *webView, const WebError &error)
    {
        Q_UNUSED(webView);
        Q_UNUSED(error);
    }
};

// A web page in a view, on the embedded browser engine. The engine (a module of its own, see
// PlatformModules) starts with the first load, not before; without it every load fails at once
// with an internal error. A start is reported once and then exactly one end (finish or fail);
// a navigation that replaces one still loading (a script redirect) belongs to the same load,
// and one the page starts after its finish is a load of its own. A load that has not ended
// after the time-out is stopped and fails. A failed load leaves the view empty: the engine's
// own error page is off. The delegate is held weakly.
class WebView : public View, private WebEngineClient
{
    Q_OBJECT
public:
    static constexpr double kDefaultLoadTimeout = 60;

    explicit WebView(QWidget *parent = nullptr);
    WebView(const QRectF &frame, QWidget *parent = nullptr);
    ~WebView() override;

    void setDelegate(WebViewDelegate *delegate) { m_delegate.set(delegate); }
    WebViewDelegate *delegate() const { return m_delegate.get(); }
    // Seconds a load may take, on the Scheduler; 0 or less waits for ever.
    void setLoadTimeout(double seconds) { m_loadTimeout = seconds; }
    double loadTimeout() const { return m_loadTimeout; }

    void loadRequest(const QUrl &url);
    void stopLoading();
    bool isLoading() const { return m_loading; }
    // The address of the page shown (after redirects); empty before the first load.
    QUrl url() const;
    // Whether a page is shown: false before the first load and after a failed one.
    bool isShowingPage() const;
    // The rendered page; the engine paints on its own time, so a picture taken right as the
    // load finishes may still be blank.
    QImage snapshot();

    // Loads in progress in the whole app, each from its request on (before the engine reports
    // its start), for the tour's waits; and the longest time-out among them, in seconds.
    static int loadsInProgress();
    static double longestLoadTimeout();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool ensureEngine();
    void failWithoutEngine();
    bool engineAllowsNavigation(const QUrl &url) override;
    void engineOpensWindow(const QUrl &url) override { loadRequest(url); }
    void engineLoadStarted() override;
    void engineLoadEnded(bool ok, const WebError &error) override;
    void engineLoadCancelled() override;

    WeakDelegate<WebViewDelegate> m_delegate;
    double m_loadTimeout = kDefaultLoadTimeout;
    bool m_loading = false;
    quint64 m_timeout = 0;
    std::unique_ptr<WebEngine> m_engine;
    bool m_showingPage = false;
};
