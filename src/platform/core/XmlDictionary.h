#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

// Reads an XML document into nested maps, the shape the ad server's reply is read in:
// - the root element is the one key of the result, its value a QVariantMap;
// - an attribute becomes the key "_" + its name, with its text as value;
// - an element's own text (character data and CDATA, trimmed; whitespace-only text is
//   ignored) goes under the key "text" (kTextKey);
// - a child element goes under its name; a name met twice turns into a QVariantList of the
//   values in document order (a key that clashes with an attribute or "text" does the same,
//   so nothing is lost).
// Entities are never expanded: a document with a DTD, or with an entity reference other than
// the five predefined ones and character references, is refused. Malformed or refused input
// gives an empty map and *ok = false.
namespace XmlDictionary {

inline constexpr QLatin1StringView kTextKey{"text"};

QVariantMap read(const QByteArray &xml, bool *ok = nullptr);

} // namespace XmlDictionary
