/*
 * Fixed lists of Live tab titles and request words, each built fresh per call. Callers index them,
 * so an entry's position ties a tab to its word; channel tab 2, for example, maps to PLACE.
 */
#include "LiveDefault.h"

QStringList LiveDefault::liveTopBarType()
{
    return {QStringLiteral("频道列表"), QStringLiteral("当前热播"), QStringLiteral("今日推荐")};
}

QStringList LiveDefault::liveChannelType()
{
    return {QStringLiteral("卫视"), QStringLiteral("央视"), QStringLiteral("地方台")};
}

QStringList LiveDefault::liveChannelCategoryType()
{
    return {QStringLiteral("SATELLITE"), QStringLiteral("CCTV"), QStringLiteral("PLACE")};
}

QStringList LiveDefault::liveHotRequestType()
{
    return {QStringLiteral("all"),  QStringLiteral("film"),  QStringLiteral("tv"),
            QStringLiteral("arts"), QStringLiteral("anime"), QStringLiteral("documentary")};
}
