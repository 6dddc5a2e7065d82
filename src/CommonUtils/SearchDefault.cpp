#include "SearchDefault.h"

QStringList SearchDefault::searchResultCategoryType()
{
    // The blanks in " 综艺" and "动漫 " are part of the titles.
    return {QStringLiteral("全部"),  QStringLiteral("电影"),  QStringLiteral("电视剧"),
            QStringLiteral(" 综艺"), QStringLiteral("动漫 "), QStringLiteral("纪录片")};
}

QStringList SearchDefault::searchResultMovieType()
{
    return {QStringLiteral("all"),  QStringLiteral("film"),  QStringLiteral("tv"),
            QStringLiteral("arts"), QStringLiteral("anime"), QStringLiteral("documentary")};
}

QStringList SearchDefault::searchTitleType()
{
    // The blanks push the two titles apart, towards the divider.
    return {QStringLiteral("   热门搜索"), QStringLiteral("搜索历史   ")};
}

QStringList SearchDefault::searchCategoryType()
{
    return {QStringLiteral("热搜电影"), QStringLiteral("热搜电视剧"), QStringLiteral("热搜综艺"),
            QStringLiteral("热搜动漫"), QStringLiteral("热搜纪录片")};
}
