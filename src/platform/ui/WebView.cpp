#include "WebView.h"

#include "PlatformModules.h"
#include "ProcessEnd.h"
#include "Scheduler.h"
#include "UiLog.h"

#include <QResizeEvent>

namespace {

// The views whose load is under way, from the request on.
QList<WebView *> &loading()
{
    static Immortal<QList<WebView *>> views;
    return *views;
}

} // namespace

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

bool WebView::ensureEngine()
{
    if (!m_engine) {
        if (WebEngineModule *module = PlatformModules::web())
            m_engine = module->createEngine(this, this);
    }
    return bool(m_engine);
}

void WebView::loadRequest(const QUrl &url)
{
    // Under way from the request on: the engine reports the start later (its first start takes
    // a while), and a waiter must not see the page idle in between.
    if (!loading().contains(this))
        loading().append(this);
    if (!ensureEngine()) {
        // Told on a later turn, as an engine would: a start, then the failure.
        QMetaObject::invokeMethod(this, &WebView::failWithoutEngine, Qt::QueuedConnection);
        return;
    }
    m_engine->load(url);
}

void WebView::failWithoutEngine()
{
    if (!loading().contains(this))
        return; // stopped in between
    engineLoadStarted();
    engineLoadEnded(false,
                    {WebError::Domain::Internal, 0, QStringLiteral("no web engine: ") + PlatformModules::webError()});
}

void WebView::stopLoading()
{
    loading().removeOne(this);
    if (!m_engine)
        return;
    if (m_loading) {
        m_loading = false;
        Scheduler::cancel(m_timeout);
    }
    m_engine->stop();
}

QUrl WebView::url() const
{
    return m_engine ? m_engine->url() : QUrl();
}

bool WebView::isShowingPage() const
{
    return m_engine && m_showingPage;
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
    if (m_engine && m_engine->widget())
        m_engine->widget()->setGeometry(rect());
}

bool WebView::engineAllowsNavigation(const QUrl &url)
{
    WebViewDelegate *d = m_delegate.get();
    return !d || d->webViewShouldStartLoad(this, url);
}

void WebView::engineLoadStarted()
{
    if (m_loading)
        return;
    m_loading = true;
    if (!loading().contains(this))
        loading().append(this);
    if (m_engine && m_engine->widget())
        m_engine->widget()->show();
    if (m_loadTimeout > 0) {
        m_timeout = Scheduler::after(m_loadTimeout, this, [this] {
            m_timeout = 0;
            if (!m_loading)
                return;
            qCInfo(lcUi) << "web view: no end of the load after" << m_loadTimeout << "s";
            stopLoading();
            engineLoadEnded(false, {WebError::Domain::TimedOut, 0, QStringLiteral("timed out")});
        });
    }
    if (WebViewDelegate *d = m_delegate.get())
        d->webViewDidStartLoad(this);
}

void WebView::engineLoadCancelled()
{
    // Cancelled: replaced by a newer navigation, or refused by the delegate. Once the engine
    // has nothing else in flight, the load ends with what the view shows.
    if (!m_engine || m_engine->isLoading())
        return;
    if (!m_loading) {
        // A request cancelled before its start ends nothing, but is no longer under way.
        loading().removeOne(this);
        return;
    }
    engineLoadEnded(m_showingPage,
                    {WebError::Domain::Internal, WebError::kNavigationAborted, QStringLiteral("cancelled")});
}

void WebView::engineLoadEnded(bool ok, const WebError &error)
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
    m_showingPage = ok;
    if (!ok) {
        // Whatever the engine drew (an error status's body) stays out of sight.
        if (m_engine && m_engine->widget())
            m_engine->widget()->hide();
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
