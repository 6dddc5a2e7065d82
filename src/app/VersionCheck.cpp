/*
 * Compares dotted version strings and reads the store's lookup answer into a version with its
 * release notes. isUpdateOffered turns both strings into number lists through parts, and
 * storeRelease parses the JSON and keeps only its last result. Neither function keeps any state.
 */
#include "VersionCheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

namespace VersionCheck {

namespace {

// Splits at every dot, so "1..2" gives 1, 0, 2 and an empty string gives a single 0.
QList<qint64> parts(const QString &version)
{
    QList<qint64> numbers;
    for (const QString &part : version.trimmed().split(u'.')) {
        qint64 n = 0;
        // Leading digits only ("3b" is 3); capped so a long run of digits cannot overflow.
        for (const QChar c : part) {
            // Only ASCII digits count: other Unicode digits pass isDigit but lie above '9'.
            if (!c.isDigit() || c.unicode() > '9')
                break;
            n = std::min<qint64>(n * 10 + (c.unicode() - '0'), qint64(1) << 40);
        }
        numbers.append(n);
    }
    return numbers;
}

} // namespace

bool isUpdateOffered(const QString &appVersion, const QString &storeVersion)
{
    const QList<qint64> app = parts(appVersion);
    const QList<qint64> store = parts(storeVersion);
    // Runs to the length of the longer list, and value(i, 0) pads the shorter, so "2.0b" against
    // "2.0" compares 2, 0 with 2, 0 and offers nothing.
    for (qsizetype i = 0; i < std::max(app.size(), store.size()); ++i) {
        const qint64 a = app.value(i, 0);
        const qint64 s = store.value(i, 0);
        if (a != s)
            return s > a;
    }
    return false;
}

std::optional<StoreRelease> storeRelease(const QByteArray &lookupAnswer)
{
    const QString text = QString::fromUtf8(lookupAnswer);
    if (text.isEmpty())
        return std::nullopt;
    const QJsonObject answer = QJsonDocument::fromJson(text.toUtf8()).object();
    const QJsonValue count = answer.value(QStringLiteral("resultCount"));
    // The count may come as text or as a number; a missing count, as in an answer that is not
    // JSON, reads 0 and stops here.
    if ((count.isString() ? count.toString().toLongLong() : count.toInteger()) <= 0)
        return std::nullopt;
    const QJsonArray results = answer.value(QStringLiteral("results")).toArray();
    if (results.isEmpty())
        return std::nullopt;
    const QJsonObject last = results.last().toObject();
    const QJsonValue version = last.value(QStringLiteral("version"));
    StoreRelease release;
    // A numeric version is written back as text, so 2.5 becomes "2.5".
    if (version.isString())
        release.version = version.toString();
    else if (version.isDouble())
        release.version = QString::number(version.toDouble());
    else
        return std::nullopt;
    release.releaseNotes = last.value(QStringLiteral("releaseNotes")).toString();
    return release;
}

} // namespace VersionCheck
