/*
 * Gives each module page under the player its title, fixed height and white background. It also
 * passes every load a page records to one observer shared by all pages, which stays empty until
 * setLoadObserver is given one.
 */
#include "VideoModules.h"

#include "Controls.h"
#include "ProcessEnd.h"

namespace {

VideoModulePage::LoadObserver &loadObserver()
{
    static Immortal<VideoModulePage::LoadObserver> observer;
    return *observer;
}

} // namespace

VideoModulePage::VideoModulePage(const QString &name, qreal height, QObject *parent)
    : ViewController(parent)
    , m_height(height)
{
    setTitle(name);
}

void VideoModulePage::viewDidLoad()
{
    ViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
}

void VideoModulePage::setLoadObserver(LoadObserver observer)
{
    loadObserver() = std::move(observer);
}

void VideoModulePage::record(const QString &operation, const QStringList &args)
{
    // An empty std::function tests false, so no text is built until an observer is set;
    // record("star", {"a", "b"}) sends "star a, b".
    if (const LoadObserver &observer = loadObserver())
        observer(this, operation + u' ' + args.join(QStringLiteral(", ")));
}
