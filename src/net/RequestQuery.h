#pragma once

#include <QList>
#include <QString>

#include <utility>

// The one builder of request addresses and form bodies. Every query value goes through the
// full component escaping (everything but A-Z a-z 0-9 - . _ ~), so "&", "=", "+", "/" or a
// blank inside a value can never add keys or turn into something else on the server.
//
//   RequestQuery(base).keyPair().add("pageNo", 1).token().url()
//     -> base?appKey=...&appScrect=...&pageNo=1&token=...
//
// The order of the calls is the order of the keys; a sender that needs its own keys before
// the key pair simply adds them first.
class RequestQuery
{
public:
    using Items = QList<std::pair<QString, QString>>;

    explicit RequestQuery(QString base = QString());

    RequestQuery &add(const QString &key, const QString &value);
    RequestQuery &add(const QString &key, qint64 value);
    // The client key pair "appKey" and "appScrect"; firstKey renames the first key for the
    // one form that spells it "AppKey".
    RequestQuery &keyPair(const QString &firstKey = QStringLiteral("appKey"));
    // "token" with the signed-in user's access token.
    RequestQuery &token();
    // An item with neither key nor value: the query gets "&&" at this place. Some services
    // are asked with one; a form body leaves it out.
    RequestQuery &emptyItem();

    // base, "?" (or "&" when the base has a query already), then the pairs. With no pairs
    // the base comes back unchanged.
    QString url() const;
    // The pairs alone, for a form post (the form writer escapes them the same way).
    const Items &items() const { return pairs; }

    // "k=v&k=v", every key and value escaped.
    static QString encode(const Items &items);

private:
    QString base;
    Items pairs;
    // For each empty item, how many pairs come before it.
    QList<qsizetype> emptyItems;
};
