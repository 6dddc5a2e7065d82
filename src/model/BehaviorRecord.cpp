/*
 * Turns a history, favourite or recommendation record into a behavior.addBehavioral request and
 * sends it through the shared request manager. toJson builds the five-key body, and compactJson
 * flattens it into the behaviorJson query value. requestUrl puts the address together around it.
 * send makes the caller the reply delegate before it issues the GET, so the reply comes back to
 * that sender under the given identity.
 */
#include "BehaviorRecord.h"

#include "RemoteServerManager.h"
#include "RequestQuery.h"

#include <QJsonDocument>

QJsonObject BehaviorRecord::toJson() const
{
    // A missing value is written as "": the server expects text in every key.
    const auto text = [](const QString &value) { return value.isNull() ? QStringLiteral("") : value; };
    return QJsonObject{{QStringLiteral("videoId"), text(videoId)},
                       {QStringLiteral("classId"), text(classId)},
                       {QStringLiteral("subTitle"), text(subTitle)},
                       {QStringLiteral("source"), QStringLiteral("")},
                       {QStringLiteral("breakPoint"), QStringLiteral("")}};
}

QString BehaviorRecord::compactJson() const
{
    // Compact output has no newlines or indentation, which keeps the single query value short.
    return QString::fromUtf8(QJsonDocument(toJson()).toJson(QJsonDocument::Compact));
}

QString BehaviorRecord::requestUrl(const QString &behaviorType, const BehaviorRecord &record)
{
    const QString base =
        RemoteServerManager::shareInstance().baseRequestURLString(QStringLiteral("behavior.addBehavioral"));
    return RequestQuery(base)
        .keyPair()
        .token()
        .add(QStringLiteral("behaviorType"), behaviorType)
        .add(QStringLiteral("behaviorJson"), record.compactJson())
        .url();
}

void BehaviorRecord::send(RemoteSearverDelegate *sender, const QString &behaviorType, const BehaviorRecord &record,
                          const QString &identity)
{
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString url = requestUrl(behaviorType, record);
    // The delegate is set on the shared manager before the request goes out, so the reply of this
    // GET reaches this sender.
    manager.setRemoteDelegate(sender);
    manager.asyncGetRequestWithString(url, identity);
}
