/*
 * Builds a request address from a base and ordered key-value pairs, escaping each pair through the
 * form writer, and can insert empty items that show up as "&&" in the query. Calls chain because
 * each adder returns the builder, and the order of the calls is the order of the keys in url().
 */
#include "RequestQuery.h"

#include "AppManager.h"
#include "HttpClient.h"
#include "ServiceConstants.h"

#include <QStringList>

RequestQuery::RequestQuery(QString base)
    : base(std::move(base))
{}

RequestQuery &RequestQuery::add(const QString &key, const QString &value)
{
    pairs.append({key, value});
    return *this;
}

RequestQuery &RequestQuery::add(const QString &key, qint64 value)
{
    return add(key, QString::number(value));
}

// Both keys are added in one step, so the app key and its companion always sit next to each other
// in that order.
RequestQuery &RequestQuery::keyPair(const QString &firstKey)
{
    add(firstKey, QString(ServiceConstants::appKey));
    return add(QStringLiteral("appScrect"), QString(ServiceConstants::appScrect));
}

RequestQuery &RequestQuery::token()
{
    return add(QStringLiteral("token"), AppManager::instance().accessToken);
}

RequestQuery &RequestQuery::emptyItem()
{
    // Records only the current pair count, so the gap lands right after the pairs added so far; no
    // entry goes into pairs, which is why items() never sees it.
    emptyItems.append(pairs.size());
    return *this;
}

QString RequestQuery::encode(const Items &items)
{
    // The form writer's encoding is the query's: both escape every key and value in full.
    return QString::fromLatin1(HttpBody::form(items));
}

QString RequestQuery::url() const
{
    if (pairs.isEmpty() && emptyItems.isEmpty())
        return base;
    QStringList pieces;
    qsizetype next = 0;
    // Pairs [a=1, b=2] with emptyItems [1] give the pieces "a=1", "", "b=2", which join to
    // "a=1&&b=2".
    for (qsizetype before : emptyItems) {
        for (; next < before; ++next)
            pieces << encode({pairs.at(next)});
        pieces << QString();
    }
    for (; next < pairs.size(); ++next)
        pieces << encode({pairs.at(next)});
    QString separator = QStringLiteral("?");
    // Base "x" gives "x?a=1", base "x?" or "x?y=1&" needs no separator, and base "x?y=1" gives
    // "x?y=1&a=1".
    if (base.contains(u'?'))
        separator = (base.endsWith(u'?') || base.endsWith(u'&')) ? QString() : QStringLiteral("&");
    return base + separator + pieces.join(u'&');
}
