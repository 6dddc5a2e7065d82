/*
 * Each function builds and returns a fixed QStringList, read by index. Several lists are read in
 * parallel: the recommend titles with their short words, and the tab bar's normal and pressed
 * images, so lengths and orders must stay matched.
 */
#include "RecommendDefault.h"

QStringList RecommendDefault::guideScrollText()
{
    return {"私人", "定制", "DIY您的个性影院"};
}

QStringList RecommendDefault::guideItemOneBackGroundType()
{
    return {"Guide_item_1", "Guide_item_2"};
}

QStringList RecommendDefault::guideItemTwoBackGroundType()
{
    return {"Guide_item_3", "Guide_item_4"};
}

// Four backgrounds here, against two in each of the other guide items.
QStringList RecommendDefault::guideItemThreeBackGroundType()
{
    return {"Guide_item_5", "Guide_item_6", "Guide_item_7", "Guide_item_8"};
}

QStringList RecommendDefault::guideSelectImageType()
{
    return {"Guide_itemSelect_sure", "Guide_itemSelect_ignore"};
}

QStringList RecommendDefault::guideSelectTitleType()
{
    return {"确定", "忽略"};
}

QStringList RecommendDefault::recommendMovieType()
{
    return {"新闻", "电影", "电视剧", "综艺", "动漫", "纪录片", "儿童", "老年"};
}

QStringList RecommendDefault::recommendMovieAbbreviationsType()
{
    // Eight words, one per recommendMovieType title at the same index.
    return {"news", "film", "tv", "arts", "anime", "documentary", "childTech", "older"};
}

// Same as allModuleTypeNormal except that index 0 is already the pressed image, so the first tab
// starts out selected.
QStringList RecommendDefault::initAllModuleTypeNormal()
{
    return {"TabBar_recommend_press", "TabBar_category", "TabBar_live", "TabBar_parsonal"};
}

QStringList RecommendDefault::allModuleTypeNormal()
{
    return {"TabBar_recommend", "TabBar_category", "TabBar_live", "TabBar_parsonal"};
}

QStringList RecommendDefault::allModuleTypePress()
{
    return {"TabBar_recommend_press", "TabBar_category_press", "TabBar_live_Press", "TabBar_parsonal_press"};
}

// The three-tab set lacks the TabBar_live entry, so every index from 2 on points at a different
// tab than in the four-tab set.
QStringList RecommendDefault::initPartModuleTypeNormal()
{
    return {"TabBar_recommend_press", "TabBar_category", "TabBar_parsonal"};
}

QStringList RecommendDefault::partModuleTypeNormal()
{
    return {"TabBar_recommend", "TabBar_category", "TabBar_parsonal"};
}

QStringList RecommendDefault::partModuleTypePress()
{
    return {"TabBar_recommend_press", "TabBar_category_press", "TabBar_parsonal_press"};
}
