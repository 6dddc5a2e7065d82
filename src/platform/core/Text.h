#pragma once

#include <QByteArray>
#include <QString>

// Small text services: hashing, identifiers and percent-escaping.
namespace Text {

// MD5 of the UTF-8 bytes, as 32 lower-case hex digits.
QString md5(const QString &text);
QString md5(const QByteArray &bytes);

// A new UUID as text, upper case with dashes (8-4-4-4-12).
QString uuid();

// Full component escaping: everything but the unreserved characters A-Z a-z 0-9 - . _ ~
// is percent-encoded from UTF-8. Every query value the client builds goes through this.
QString escapeComponent(const QString &text);

// URL-text escaping: like the above, but the reserved characters ":/?#[]@!$&'()*+,;=" stay
// as they are, so a whole address keeps its shape. "%" itself is escaped.
QString escapeUrlText(const QString &text);

// Reverses percent-escaping ("%E4%B8%AD" -> "中"); "+" stays "+".
QString unescape(const QString &text);

} // namespace Text
