/*
 * Cuts an episode count into titled sections of kSectionSize episodes, and reads such a title back
 * into its first number and its length.
 */
#include "EpisodeSections.h"

#include <QRegularExpression>

namespace EpisodeSections {

QStringList titles(qsizetype count)
{
    QStringList list;
    if (count <= 0)
        return list;
    const qsizetype whole = count / kSectionSize;
    for (qsizetype i = 0; i < whole; ++i)
        list << QStringLiteral("%1-%2").arg(kSectionSize * i + 1).arg(kSectionSize * i + kSectionSize);
    // Worked example: count 61 gives whole 2 ("1-30", "31-60"), rest 1 and first 61, so the last
    // title is "61"; count 45 gives "1-30", then rest 15 and "31-45".
    const qsizetype rest = count % kSectionSize;
    const qsizetype first = kSectionSize * whole + 1;
    if (rest == 1)
        list << QString::number(first);
    else if (rest >= 2)
        list << QStringLiteral("%1-%2").arg(first).arg(first + rest - 1);
    return list;
}

int integerValue(const QString &text)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = leading.match(text);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

Range fromTitle(const QString &title)
{
    const qsizetype dash = title.indexOf(u'-');
    if (dash < 0)
        return {title, 1};
    const QString first = title.left(dash);
    const QString last = title.mid(dash + 1).section(u'-', 0, 0);
    // For "31-45" this gives 45 - 31 + 1 = 15; a title with no dash covers one episode.
    return {first, integerValue(last) - integerValue(first) + 1};
}

} // namespace EpisodeSections
