#pragma once

#include "AppManager.h"
#include "RemoteModel.h"
#include "TestSupport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

// Helpers of the record tests: replies from fixture files and small inline dictionaries.
namespace ModelFixtures {

// The decoded fixture, unwrapped at root (the whole reply when root is empty).
inline QJsonValue reply(const QString &name, const QString &root = QStringLiteral("tolva"))
{
    const QJsonDocument doc = QJsonDocument::fromJson(TestSupport::fixture(QStringLiteral("model/fixtures/") + name));
    if (root.isEmpty())
        return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
    return doc.object().value(root);
}

// An inline dictionary written as JSON text.
inline QJsonValue json(const char *text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("bad inline JSON: %s", qPrintable(error.errorString()));
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// One field of every record of a list, as texts (numbers in decimal).
template<class R>
QStringList texts(const QList<R> &records, FieldValue R::*field)
{
    QStringList out;
    for (const R &record : records)
        out << RecordJson::keyText(record.*field);
    return out;
}

inline QJsonValue text(const char *utf8)
{
    return QJsonValue(QString::fromUtf8(utf8));
}

} // namespace ModelFixtures
