#pragma once

#include <QString>
#include <QStringList>

// The cutting of an episode list into sections of 30 consecutive episodes, and their titles
// ("1-30", "31-45", "61" for a last section of one episode). The episodes module and the
// player's episode panel both cut their lists here, so their strips always agree.
namespace EpisodeSections {

inline constexpr int kSectionSize = 30;

// The titles of the sections of a list of count episodes; none for an empty list.
QStringList titles(qsizetype count);

// The episodes a section title covers: the first episode's number as the title gives it
// ("1", "31" ...) and how many episodes follow from it.
struct Range
{
    QString origin;
    int count = 0;
};
Range fromTitle(const QString &title);

// The whole number a text starts with, as episode numbers are read: "12" 12, "x" and "" 0.
int integerValue(const QString &text);

// How many episodes the first section shows.
inline int firstSectionCount(qsizetype count)
{
    return int(count < kSectionSize ? count : kSectionSize);
}

} // namespace EpisodeSections
