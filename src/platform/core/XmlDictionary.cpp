/*
 * Walks an XML document once with QXmlStreamReader, keeping a stack of open elements. Each start
 * element pushes an entry that collects its attributes, child maps and text. Each end element pops
 * its entry, adds the trimmed text under kTextKey, and files the map under its name in the parent,
 * or in the result for the root. addValue is the single place where a repeated key turns into a
 * list.
 */
#include "XmlDictionary.h"

#include <QLoggingCategory>
#include <QVariantList>
#include <QXmlStreamReader>

#include <vector>

Q_LOGGING_CATEGORY(lcXml, "tolva.platform.xml")

namespace {

// Adds a value under a key; a second value under the same key turns the entry into a list.
void addValue(QVariantMap &map, const QString &key, const QVariant &value)
{
    // Example: adding "1", "2" and "3" under one key stores "1", then ["1", "2"], then ["1", "2",
    // "3"].
    auto it = map.find(key);
    if (it == map.end()) {
        map.insert(key, value);
        return;
    }
    if (it->typeId() == QMetaType::QVariantList) {
        QVariantList list = it->toList();
        list.append(value);
        *it = list;
        return;
    }
    *it = QVariantList{*it, value};
}

struct Open
{
    QString name;
    QVariantMap map;
    QString text;
};

} // namespace

namespace XmlDictionary {

QVariantMap read(const QByteArray &xml, bool *ok)
{
    // Cleared first, so that every early exit below leaves *ok false.
    if (ok)
        *ok = false;
    QXmlStreamReader reader(xml);
    std::vector<Open> stack;
    QVariantMap result;
    bool refused = false;

    // Stops at the first refused token; a reader error ends the loop through atEnd.
    while (!reader.atEnd() && !refused) {
        switch (reader.readNext()) {
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
            // A DTD may declare entities, internal or external; neither is expanded here.
            refused = true;
            break;
        case QXmlStreamReader::StartElement: {
            Open open{reader.qualifiedName().toString(), {}, {}};
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute &attribute : attributes)
                addValue(open.map, u'_' + attribute.qualifiedName().toString(), attribute.value().toString());
            stack.push_back(std::move(open));
            break;
        }
        case QXmlStreamReader::Characters:
            // Text outside any element has no owner and is dropped.
            if (!stack.empty())
                stack.back().text += reader.text();
            break;
        case QXmlStreamReader::EndElement: {
            // Example: <a x="1"><b>hi</b><b>yo</b></a> yields {"a": {"_x": "1", "b": [{"text":
            // "hi"}, {"text": "yo"}]}}.
            Open done = std::move(stack.back());
            stack.pop_back();
            const QString text = done.text.trimmed();
            if (!text.isEmpty())
                addValue(done.map, QString(kTextKey), text);
            // The root goes straight into result; every other element is added to its parent's
            // map.
            if (stack.empty())
                result.insert(done.name, done.map);
            else
                addValue(stack.back().map, done.name, done.map);
            break;
        }
        default:
            break;
        }
    }

    // Input with no element at all, such as empty bytes, leaves result empty and is treated as
    // malformed.
    if (refused || reader.hasError() || result.isEmpty()) {
        if (refused)
            qCWarning(lcXml) << "refused XML with a DTD or an entity reference";
        else
            qCWarning(lcXml) << "malformed XML at line" << reader.lineNumber() << reader.errorString();
        return {};
    }
    if (ok)
        *ok = true;
    return result;
}

} // namespace XmlDictionary
