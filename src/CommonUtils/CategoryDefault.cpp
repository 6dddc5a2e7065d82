/*
 * Holds fixed lookup tables for the category screens; each function builds a fresh list or map on
 * every call and keeps no state. The lists come in families of equal length: both categoryTips
 * lists hold fourteen entries, every categoryTop list holds three. The QMap tables iterate sorted
 * by key, not in the order written.
 */
#include "CategoryDefault.h"

// Some icon names carry a blank after the underscore: they are the artwork's file names.
QStringList CategoryDefault::categoryTipsImageType()
{
    return {"Category_List",           "Category_TV",     "Category_Movie",
            "Category_ variety",       "Category_ Anime", "Category_Documentary@2x",
            "Category_ Children",      "Category_Old",    "Category_ Project",
            "Category_ Information",   "Category_Sports", "Category_Star",
            "Category_ Entertainment", "Category_custom"};
}

// Fourteen titles, as many as categoryTipsImageType has names.
QStringList CategoryDefault::categoryTipsTitleType()
{
    return {"排行榜", "电视剧", "电影", "综艺", "动漫",   "纪录片", "儿童",
            "老年",   "专题",   "资讯", "体育", "明星秀", "娱乐",   "私人定制"};
}

QStringList CategoryDefault::categoryMovieType()
{
    // The same eight keys as categoryMovieChineseType; categoryBigImageType covers all of them but
    // star.
    return {"tv", "film", "arts", "anime", "documentary", "childTech", "older", "star"};
}

QStringList CategoryDefault::categoryInfomationType()
{
    return {"information", "sports", "joy"};
}

QStringList CategoryDefault::categoryTopType()
{
    return {"网媒关注度", "微博提及量", "视频点击量"};
}

QStringList CategoryDefault::categoryTopListType()
{
    return {"N", "W", "P"};
}

QStringList CategoryDefault::categoryTopNameType()
{
    return {"电视剧", "综艺", "栏目"};
}

QStringList CategoryDefault::categoryTopIdentity()
{
    return {"T", "E", "Z"};
}

QStringList CategoryDefault::categoryTopListIdentity()
{
    return {"TOP_TV_TYPE", "TOP_ZY_TYPE", "TOP_LM_TYPE"};
}

QStringList CategoryDefault::categoryTopListRefreshIdentity()
{
    return {"TOP_TVRefresh_TYPE", "TOP_ZYRefresh_TYPE", "TOP_LMRefresh_TYPE"};
}

QStringList CategoryDefault::categoryTopMarkType()
{
    return {"Category_topTwo", "Category_topThree", "Category_topFour"};
}

QStringList CategoryDefault::categorySpecialType()
{
    // The same eight values cateMovieClassType maps to, in another order; unlike categoryMovieType
    // it has wards and no star.
    return {"film", "tv", "anime", "arts", "documentary", "older", "childTech", "wards"};
}

QStringList CategoryDefault::designColorType()
{
    // Eighteen colours as text with a 0x prefix, not as numbers.
    return {"0x845d9d", "0xe25b4e", "0xd56b1d", "0xe69ebc", "0x5799bc", "0xd41d5c", "0x76c2bd", "0xb7a793", "0xf2a8a0",
            "0xf2784a", "0x86d47b", "0x59ace3", "0xf3b452", "0xf64845", "0x00b369", "0x535350", "0x19a59f", "0xd3537f"};
}

QMap<QString, QString> CategoryDefault::categoryMovieChineseType()
{
    // Iterates anime, arts, childTech, documentary, film, older, star, tv, because QMap orders by
    // key.
    return {{"tv", "电视剧"},          {"film", "电影"},      {"arts", "综艺"},  {"anime", "动漫"},
            {"documentary", "纪录片"}, {"childTech", "儿童"}, {"older", "老年"}, {"star", "明星秀"}};
}

QMap<QString, QString> CategoryDefault::categoryInfomationChineseType()
{
    return {{"information", "资讯"}, {"sports", "体育"}, {"joy", "娱乐"}};
}

QMap<QString, QString> CategoryDefault::categoryBigImageType()
{
    return {{"tv", "tv"},
            {"film", "movie"},
            {"arts", "arts"},
            {"anime", "comic"},
            {"documentary", "documentary"},
            {"childTech", "children"},
            {"older", "older"}};
}

QMap<QString, QString> CategoryDefault::cateMovieClassType()
{
    // CT is the one two-letter key; T and E also appear in categoryTopIdentity, Z does not appear
    // here.
    return {{"T", "tv"},          {"M", "film"},  {"E", "arts"},       {"C", "anime"},
            {"D", "documentary"}, {"O", "older"}, {"CT", "childTech"}, {"W", "wards"}};
}
