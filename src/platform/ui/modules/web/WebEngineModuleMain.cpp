// The web module: the web view's engine on Qt WebEngine.

#include "PlatformModules.h"
#include "ProcessEnd.h"
#include "WebEngineModule.h"
#include "WebView.h"

#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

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

// Navigations the page starts go to the client; a page that asks for a new window gets a
// stand-in whose first navigation is treated like a link in the page itself.
class Page : public QWebEnginePage
{
public:
    Page(QWidget *owner, WebEngineClient *client, QObject *parent)
        : QWebEnginePage(parent)
        , m_owner(owner)
        , m_client(client)
    {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        if (!isMainFrame || type == NavigationTypeTyped || !m_owner)
            return true;
        return m_client->engineAllowsNavigation(url);
    }
    QWebEnginePage *createWindow(WebWindowType) override;

private:
    QPointer<QWidget> m_owner;
    WebEngineClient *m_client;
};

// Takes a new window's first address and goes away.
class WindowCatcher : public QWebEnginePage
{
public:
    WindowCatcher(QWidget *owner, WebEngineClient *client)
        : QWebEnginePage(owner)
        , m_owner(owner)
        , m_client(client)
    {}

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        if (isMainFrame && !m_handled) {
            m_handled = true;
            if (m_owner && m_client->engineAllowsNavigation(url))
                m_client->engineOpensWindow(url);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_owner;
    WebEngineClient *m_client;
    bool m_handled = false;
};

QWebEnginePage *Page::createWindow(WebWindowType)
{
    return m_owner ? new WindowCatcher(m_owner, m_client) : nullptr;
}

class Engine : public WebEngine
{
public:
    Engine(QWidget *owner, WebEngineClient *client)
    {
        m_view = new QWebEngineView(owner);
        auto *page = new Page(owner, client, m_view);
        m_page = page;
        page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        // A page's icon is shown nowhere: no request for it.
        page->settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        m_view->setPage(page);
        m_view->setGeometry(owner->rect());
        QObject::connect(page, &QWebEnginePage::loadingChanged, owner,
                         [owner, client](const QWebEngineLoadingInfo &info) {
                             switch (info.status()) {
                             case QWebEngineLoadingInfo::LoadStartedStatus:
                                 client->engineLoadStarted();
                                 break;
                             case QWebEngineLoadingInfo::LoadSucceededStatus:
                                 client->engineLoadEnded(true, {});
                                 break;
                             case QWebEngineLoadingInfo::LoadFailedStatus:
                                 if (info.errorCode() != WebError::kNavigationAborted) {
                                     client->engineLoadEnded(false, errorOf(info));
                                     break;
                                 }
                                 [[fallthrough]];
                             case QWebEngineLoadingInfo::LoadStoppedStatus:
                                 QMetaObject::invokeMethod(
                                     owner, [client] { client->engineLoadCancelled(); }, Qt::QueuedConnection);
                                 break;
                             }
                         });
    }

    QWidget *widget() override { return m_view; }
    void load(const QUrl &url) override
    {
        if (m_view)
            m_view->load(url);
    }
    void stop() override
    {
        if (m_view)
            m_view->stop();
    }
    QUrl url() const override { return m_view ? m_view->url() : QUrl(); }
    bool isLoading() const override { return m_page && m_page->isLoading(); }

private:
    QPointer<QWebEngineView> m_view;
    QPointer<QWebEnginePage> m_page;
};

class Module : public WebEngineModule
{
public:
    std::unique_ptr<WebEngine> createEngine(QWidget *parent, WebEngineClient *client) override
    {
        return std::make_unique<Engine>(parent, client);
    }
};

} // namespace

extern "C" Q_DECL_EXPORT void *tolva_module_entry(int version)
{
    // Objects the module made may still use it while the program ends.
    static Immortal<Module> module;
    return version == PlatformModuleAbi::kVersion ? static_cast<WebEngineModule *>(&*module) : nullptr;
}
