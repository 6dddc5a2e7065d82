/*
 * Builds a column's news-list address: the API server with its path replaced by the fixed prefix,
 * the column and ".json".
 */
#include "NewsListAddress.h"

#include "RemoteServerManager.h"
#include "ServiceConstants.h"

#include <QUrl>

QString composeListUrl(const QString &column)
{
    QUrl url = RemoteServerManager::shareInstance().apiServer();
    url.setPath(QString(ServiceConstants::composePathPrefix) + column + QStringLiteral(".json"));
    return url.toString();
}
