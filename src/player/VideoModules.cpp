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

RelatedRecommendViewController::RelatedRecommendViewController(qreal height, QObject *parent)
    : VideoModulePage(QStringLiteral("RelatedRecommendViewController"), height, parent)
{}

void RelatedRecommendViewController::requestRelatedRecommendWithType(const QString &type, const QString &videoId,
                                                                     const QString &identity)
{
    record(QStringLiteral("requestRelatedRecommendWithType"), {type, videoId, identity});
}

StarInfoViewController::StarInfoViewController(qreal height, const QString &movieType, QObject *parent)
    : VideoModulePage(QStringLiteral("StarInfoViewController"), height, parent)
    , m_movieType(movieType)
{}

void StarInfoViewController::setVideoType(const QString &type)
{
    record(QStringLiteral("setVideoType"), {type});
}

void StarInfoViewController::requestStarInfoWithName(const QString &names, const QString &identity)
{
    record(QStringLiteral("requestStarInfoWithName"), {names, identity});
}
