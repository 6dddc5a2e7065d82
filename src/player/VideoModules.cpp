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

DetailsAndCommentsViewController::DetailsAndCommentsViewController(qreal height, QObject *parent)
    : VideoModulePage(QStringLiteral("DetailsAndCommentsViewController"), height, parent)
{}

void DetailsAndCommentsViewController::requestDetailsWithType(const QString &type, const QString &videoId,
                                                              const QString &identity)
{
    record(QStringLiteral("requestDetailsWithType"), {type, videoId, identity});
}

void DetailsAndCommentsViewController::requestUserCommentsWithType(const QString &type, const QString &videoId,
                                                                   const QString &identity)
{
    record(QStringLiteral("requestUserCommentsWithType"), {type, videoId, identity});
}
