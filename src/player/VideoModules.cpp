#include "VideoModules.h"

#include "Controls.h"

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

void VideoModulePage::record(const QString &operation, const QStringList &args)
{
    loads << operation + u' ' + args.join(QStringLiteral(", "));
}
