/*
 * Thin wrappers over Qt's MD5 hashing, UUID creation and percent-encoding, each turning the result
 * back into a QString.
 */
#include "Text.h"

#include <QCryptographicHash>
#include <QUrl>
#include <QUuid>

namespace Text {

QString md5(const QString &text)
{
    return md5(text.toUtf8());
}

QString md5(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
}

QString uuid()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

QString escapeComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString escapeUrlText(const QString &text)
{
    // Passed as the exclude set, so these bytes survive encoding; "%" is not among them, so an
    // existing "%20" becomes "%2520".
    static const QByteArray reserved = QByteArrayLiteral(":/?#[]@!$&'()*+,;=");
    return QString::fromLatin1(QUrl::toPercentEncoding(text, reserved));
}

QString unescape(const QString &text)
{
    // The decoded bytes are read back as UTF-8.
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace Text
