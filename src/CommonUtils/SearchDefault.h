#pragma once

#include <QStringList>

// Fixed texts of the search screens, read by index. Every call returns a new list.
class SearchDefault
{
public:
    // The results screen's type tabs: titles, and the columnType word of each, in the same order.
    static QStringList searchResultCategoryType();
    static QStringList searchResultMovieType();
    // The search screen's two tab titles (hot words, history), blanks included.
    static QStringList searchTitleType();
    // The hot-word row titles, row r for the words of group 100 + r (M, T, E, C, D).
    static QStringList searchCategoryType();
};
