#include "RequestQuery.h"

#include "AppManager.h"
#include "ServiceConstants.h"
#include "Text.h"

RequestQuery::RequestQuery(QString base)
    : base(std::move(base))
{
}

RequestQuery &RequestQuery::add(const QString &key, const QString &value)
{
    pairs.append({key, value});
    return *this;
}

RequestQuery &RequestQuery::add(const QString &key, qint64 value)
{
    return add(key, QString::number(value));
}

RequestQuery &RequestQuery::keyPair(const QString &firstKey)
{
    add(firstKey, QString(ServiceConstants::appKey));
    return add(QStringLiteral("appScrect"), QString(ServiceConstants::appScrect));
}

RequestQuery &RequestQuery::token()
{
    return add(QStringLiteral("token"), AppManager::instance().accessToken);
}

QString RequestQuery::encode(const Items &items)
{
    QString text;
    for (const auto &[key, value] : items) {
        if (!text.isEmpty())
            text += u'&';
        text += Text::escapeComponent(key) + u'=' + Text::escapeComponent(value);
    }
    return text;
}

QString RequestQuery::url() const
{
    if (pairs.isEmpty())
        return base;
    QString separator = QStringLiteral("?");
    if (base.contains(u'?'))
        separator = (base.endsWith(u'?') || base.endsWith(u'&')) ? QString() : QStringLiteral("&");
    return base + separator + encode(pairs);
}

QByteArray RequestQuery::formBody() const
{
    return encode(pairs).toLatin1();
}
