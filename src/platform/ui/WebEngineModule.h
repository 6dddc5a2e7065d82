#pragma once

#include <QUrl>

#include <memory>

class QWidget;
struct WebError;

// What the web view hears from its engine, on the GUI thread.
class WebEngineClient
{
public:
    virtual ~WebEngineClient() = default;
    // A navigation the page or the user starts (never the view's own load); false refuses it.
    virtual bool engineAllowsNavigation(const QUrl &url) = 0;
    // A page opened a new window: its first address, already allowed, goes to the view itself.
    virtual void engineOpensWindow(const QUrl &url) = 0;
    virtual void engineLoadStarted() = 0;
    virtual void engineLoadEnded(bool ok, const WebError &error) = 0;
    // A navigation was cancelled (replaced by a newer one, or refused); sent on a later turn.
    virtual void engineLoadCancelled() = 0;
};

// One page of the embedded browser engine, in a widget of its own inside the web view.
class WebEngine
{
public:
    virtual ~WebEngine() = default;
    virtual QWidget *widget() = 0;
    virtual void load(const QUrl &url) = 0;
    virtual void stop() = 0;
    virtual QUrl url() const = 0;
    virtual bool isLoading() const = 0;
};

// The web module's component: makes engines for web views.
class WebEngineModule
{
public:
    virtual ~WebEngineModule() = default;
    // The engine's widget is a child of parent; the client outlives the engine.
    virtual std::unique_ptr<WebEngine> createEngine(QWidget *parent, WebEngineClient *client) = 0;
};
