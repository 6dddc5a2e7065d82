#pragma once

#include <QStringList>

// Fixed titles and request words of the Live tab, read by index; every call returns a new list.
class LiveDefault
{
public:
    static QStringList liveTopBarType();          // top-bar buttons, tags 10, 11, 12
    static QStringList liveChannelType();         // channel list tabs 0, 1, 2
    static QStringList liveChannelCategoryType(); // typeIds of those tabs
    static QStringList liveHotRequestType();      // columnType of the picks grid, by its kind
};
