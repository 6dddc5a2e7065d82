#pragma once

#include <QStringList>

// Fixed texts of the search screens, read by index. Every call returns a new list.
class SearchDefault
{
public:
    // The results screen's type tabs: titles, and the columnType word of each, in the same order.
    static QStringList searchResultCategoryType();
    static QStringList searchResultMovieType();
};
