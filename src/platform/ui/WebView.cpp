#include "WebView.h"

#include "Scheduler.h"
#include "UiLog.h"

#include <QResizeEvent>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// The views whose load is under way, from the request on.
QList<WebView *> &loading()
{
    static QList<WebView *> views;
    return views;
}

// The network layer's "the navigation was cancelled": a newer one took its place, or the
// delegate refused it. Neither ends the load.
constexpr int kAborted = -3;

WebError errorOf(const QWebEngineLoadingInfo &info)
{
    WebError error;
    error.code = info.errorCode();
    error.engineText = info.errorString();
    switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::InternalErrorDomain:
        error.domain = WebError::Domain::Internal;
        break;
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
        error.domain = WebError::Domain::Connection;
        break;
    case QWebEngineLoadingInfo::CertificateErrorDomain:
        error.domain = WebError::Domain::Certificate;
        break;
    case QWebEngineLoadingInfo::HttpErrorDomain:
        // The network layer's HTTP protocol errors (an empty answer, a broken one): the
        // connection did not bring a page.
        error.domain = WebError::Domain::Connection;
        break;
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:
        error.domain = WebError::Domain::Http;
        // For an error status the engine's text is an HTML fragment; keep it off the console.
        error.engineText = QStringLiteral("HTTP %1").arg(error.code);
        break;
    case QWebEngineLoadingInfo::DnsErrorDomain:
        error.domain = WebError::Domain::Dns;
        break;
    default:
        error.domain = WebError::Domain::Other;
        break;
    }
    return error;
}

} // namespace

// The engine's page and view, made with the first load. Navigations the page starts go to the
// web view's delegate; a page that asks for a new window gets a stand-in whose first
// navigation is treated like a link in the page itself.
class WebView::Engine
{
public:
    class Page : public QWebEnginePage
    {
    public:
        Page(WebView *owner, QObject *parent)
            : QWebEnginePage(parent)
            , owner(owner)
        {}

    protected:
        bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
        {
            if (!isMainFrame || type == NavigationTypeTyped || !owner)
                return true;
            return owner->allowNavigation(url);
        }
        QWebEnginePage *createWindow(WebWindowType) override;

    private:
        QPointer<WebView> owner;
    };

    // Takes a new window's first address and goes away.
    class WindowCatcher : public QWebEnginePage
    {
    public:
        WindowCatcher(WebView *owner, QObject *parent)
            : QWebEnginePage(parent)
            , owner(owner)
        {}

    protected:
        bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
        {
            if (isMainFrame && !handled) {
                handled = true;
                if (owner && owner->allowNavigation(url))
                    owner->loadRequest(url);
                deleteLater();
            }
            return false;
        }

    private:
        QPointer<WebView> owner;
        bool handled = false;
    };

    explicit Engine(WebView *owner)
    {
        view = new QWebEngineView(owner);
        auto *page = new Page(owner, view);
        page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        // A page's icon is shown nowhere: no request for it.
        page->settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        view->setPage(page);
        view->setGeometry(owner->rect());
        QObject::connect(
            page, &QWebEnginePage::loadingChanged, owner, [owner, page](const QWebEngineLoadingInfo &info) {
                switch (info.status()) {
                case QWebEngineLoadingInfo::LoadStartedStatus:
                    owner->loadStarted();
                    break;
                case QWebEngineLoadingInfo::LoadSucceededStatus:
                    owner->loadEnded(true, {});
                    break;
                case QWebEngineLoadingInfo::LoadFailedStatus:
                    if (info.errorCode() != kAborted) {
                        owner->loadEnded(false, errorOf(info));
                        break;
                    }
                    [[fallthrough]];
                case QWebEngineLoadingInfo::LoadStoppedStatus:
                    // Cancelled: replaced by a newer navigation, or refused by the delegate. Once the
                    // engine has nothing else in flight, the load ends with what the view shows.
                    QMetaObject::invokeMethod(
                        owner,
                        [owner, page] {
                            // A request cancelled before its start ends nothing, but is no
                            // longer under way.
                            if (!owner->m_loading && !page->isLoading())
                                loading().removeOne(owner);
                            if (owner->m_loading && !page->isLoading())
                                owner->loadEnded(owner->m_engine->showingPage,
                                                 {WebError::Domain::Internal, kAborted, QStringLiteral("cancelled")});
                        },
                        Qt::QueuedConnection);
                    break;
                }
            });
    }

    QPointer<QWebEngineView> view;
    bool showingPage = false;
};

QWebEnginePage *WebView::Engine::Page::createWindow(WebWindowType)
{
    return owner ? new WindowCatcher(owner, owner) : nullptr;
}

WebView::WebView(QWidget *parent)
    : View(parent)
{
    ui::setBackgroundColor(this, Qt::white);
}

WebView::WebView(const QRectF &frame, QWidget *parent)
    : WebView(parent)
{
    ui::setFrame(this, frame);
}

WebView::~WebView()
{
    loading().removeOne(this);
    Scheduler::cancel(m_timeout);
}

void WebView::ensureEngine()
{
    if (!m_engine)
        m_engine = std::make_unique<Engine>(this);
}

void WebView::loadRequest(const QUrl &url)
{
    ensureEngine();
    // Under way from the request on: the engine reports the start later (its first start takes
    // a while), and a waiter must not see the page idle in between.
    if (!loading().contains(this))
        loading().append(this);
    m_engine->view->load(url);
}

void WebView::stopLoading()
{
    if (!m_engine)
        return;
    loading().removeOne(this);
    if (m_loading) {
        m_loading = false;
        Scheduler::cancel(m_timeout);
    }
    m_engine->view->stop();
}

QUrl WebView::url() const
{
    return m_engine ? m_engine->view->url() : QUrl();
}

bool WebView::isShowingPage() const
{
    return m_engine && m_engine->showingPage;
}

QImage WebView::snapshot()
{
    return grab().toImage();
}

int WebView::loadsInProgress()
{
    return int(loading().size());
}

double WebView::longestLoadTimeout()
{
    double longest = 0;
    for (const WebView *view : std::as_const(loading()))
        longest = std::max(longest, view->m_loadTimeout > 0 ? view->m_loadTimeout : kDefaultLoadTimeout);
    return longest;
}

void WebView::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    if (m_engine && m_engine->view)
        m_engine->view->setGeometry(rect());
}

bool WebView::allowNavigation(const QUrl &url)
{
    WebViewDelegate *d = m_delegate.get();
    return !d || d->webViewShouldStartLoad(this, url);
}

void WebView::loadStarted()
{
    if (m_loading)
        return;
    m_loading = true;
    if (!loading().contains(this))
        loading().append(this);
    m_engine->view->show();
    if (m_loadTimeout > 0) {
        m_timeout = Scheduler::after(m_loadTimeout, this, [this] {
            m_timeout = 0;
            if (!m_loading)
                return;
            qCInfo(lcUi) << "web view: no end of the load after" << m_loadTimeout << "s";
            stopLoading();
            loadEnded(false, {WebError::Domain::TimedOut, 0, QStringLiteral("timed out")});
        });
    }
    if (WebViewDelegate *d = m_delegate.get())
        d->webViewDidStartLoad(this);
}

void WebView::loadEnded(bool ok, const WebError &error)
{
    // The time-out has already stopped the load and counted it off.
    const bool timedOut = error.domain == WebError::Domain::TimedOut;
    if (!m_loading && !timedOut)
        return;
    loading().removeOne(this);
    if (m_loading) {
        m_loading = false;
        Scheduler::cancel(m_timeout);
        m_timeout = 0;
    }
    m_engine->showingPage = ok;
    if (!ok) {
        // Whatever the engine drew (an error status's body) stays out of sight.
        m_engine->view->hide();
        qCInfo(lcUi).noquote() << "web view: load failed:" << error.engineText;
    }
    WebViewDelegate *d = m_delegate.get();
    if (!d)
        return;
    if (ok)
        d->webViewDidFinishLoad(this);
    else
        d->webViewDidFailLoadWithError(this, error);
}
