/*
 * Fixed tables for the player screens: tab titles, picture names, settings labels, a category map
 * and the weekday tabs. Each call builds a new container. Every normal list has the same length as
 * its pressed list, so a button at index i takes entry i from both.
 */
#include "MediaPlayDefault.h"

QStringList MediaPlayDefault::videoPlayItemType()
{
    return {QStringLiteral("详情·评论"), QStringLiteral("剧集"), QStringLiteral("相关推荐"), QStringLiteral("明星秀")};
}

// Both tab lists hold four titles, with the same first and last entries, so those two indexes mean
// the same tab in either mode.
QStringList MediaPlayDefault::liveVideoPlayItemType()
{
    return {QStringLiteral("详情·评论"), QStringLiteral("直播"), QStringLiteral("点播"), QStringLiteral("明星秀")};
}

QStringList MediaPlayDefault::videoPlayBottomNormalType()
{
    return {"Media_back_normal", "Media_recommended_normal", "Media_collection_normal", "Media_share_normal"};
}

QStringList MediaPlayDefault::videoPlayBottomPressType()
{
    return {"Media_back_press", "Media_recommended_press", "Media_collection_press", "Media_share_press"};
}

// In news mode the normal pictures swap the middle two entries for their "un" pictures; back and
// share keep their indexes.
QStringList MediaPlayDefault::videoPlayBottomNewsNormalType()
{
    return {"Media_back_normal", "Media_unrecommended_normal", "Media_uncollection_normal", "Media_share_normal"};
}

QStringList MediaPlayDefault::videoPlayBottomNewsPressType()
{
    // A news item cannot be recommended or kept: those two keep their grey picture.
    return {"Media_back_press", "Media_unrecommended_normal", "Media_uncollection_normal", "Media_share_press"};
}

QStringList MediaPlayDefault::moviePlayTopNormalType()
{
    return {"Media_playRecommend_normal", "Media_playCollect_normal", "Media_playShare_normal"};
}

QStringList MediaPlayDefault::moviePlayTopPressType()
{
    return {"Media_playRecommend_press", "Media_playCollect_press", "Media_playShare_press"};
}

// Like the news bottom bar, the pressed list keeps the first two entries at their normal pictures,
// so only share changes on a press.
QStringList MediaPlayDefault::moviePlayTopNewsNormalType()
{
    return {"Media_playunRecommend_normal", "Media_playunCollect_normal", "Media_playShare_normal"};
}

QStringList MediaPlayDefault::moviePlayTopNewsPressType()
{
    return {"Media_playunRecommend_normal", "Media_playunCollect_normal", "Media_playShare_press"};
}

// These titles line up index for index with the three top-bar picture lists.
QStringList MediaPlayDefault::moviePlayTopTitleType()
{
    return {QStringLiteral("推荐"), QStringLiteral("收藏"), QStringLiteral("分享")};
}

QStringList MediaPlayDefault::moviePlayMiddleNormalType()
{
    return {"Media_set_normal", "Media_retreat_normal", "Media_vPlay_normal", "Media_forward_normal",
            "Media_voice_normal"};
}

QStringList MediaPlayDefault::moviePlayMiddlePressType()
{
    return {"Media_set_press", "Media_retreat_press", "Media_vPlay_press", "Media_forward_press", "Media_voice_press"};
}

// The local lists drop the settings entry at index 0, so every later button sits one index lower:
// play/pause is index 2 in the middle lists and index 1 here.
QStringList MediaPlayDefault::moviePlayLocalMiddleNormalType()
{
    return {"Media_retreat_normal", "Media_vPlay_normal", "Media_forward_normal", "Media_voice_normal"};
}

QStringList MediaPlayDefault::moviePlayLocalMiddlePressType()
{
    return {"Media_retreat_press", "Media_vPlay_press", "Media_forward_press", "Media_voice_press"};
}

// The live bar is the middle set without its play/pause entry.
QStringList MediaPlayDefault::movieLiveBottomNormalType()
{
    return {"Media_set_normal", "Media_retreat_normal", "Media_forward_normal", "Media_voice_normal"};
}

QStringList MediaPlayDefault::movieLiveBottomPressType()
{
    return {"Media_set_press", "Media_retreat_press", "Media_forward_press", "Media_voice_press"};
}

QStringList MediaPlayDefault::playSettingType()
{
    return {QStringLiteral("播放源:"), QStringLiteral("清晰度:"), QStringLiteral("画面尺寸:")};
}

// The live labels drop the middle row and the news labels drop the first, so the same index names
// a different row in each mode.
QStringList MediaPlayDefault::playLiveSettingType()
{
    return {QStringLiteral("播放源:"), QStringLiteral("画面尺寸:")};
}

QStringList MediaPlayDefault::playNewsSettingType()
{
    return {QStringLiteral("清晰度:"), QStringLiteral("画面尺寸:")};
}

QStringList MediaPlayDefault::playImageScaleType()
{
    return {QStringLiteral("原始比例"), QStringLiteral("全屏")};
}

QStringList MediaPlayDefault::playRightBarNormalType()
{
    return {"Media_moviePlay_series_normal", "Media_movieComment_normal", "Media_movieRecommend_normal"};
}

QStringList MediaPlayDefault::playRightBarPressType()
{
    return {"Media_moviePlay_series_press", "Media_movieComment_press", "Media_movieRecommend_press"};
}

QStringList MediaPlayDefault::playSourceAndSeriesType()
{
    return {QStringLiteral("来源:"), QStringLiteral("集数:")};
}

// Keys are single letters; looking up an absent letter with QMap::value returns an empty QString.
QMap<QString, QString> MediaPlayDefault::getMovieClassType()
{
    return {{"T", "tv"}, {"M", "film"}, {"E", "arts"}, {"C", "anime"}, {"D", "documentary"}};
}

QMap<int, QStringList> MediaPlayDefault::allWeekSortType()
{
    // Sunday is 1, as the calendar counts weekdays.
    const QStringList names{QStringLiteral("周日"), QStringLiteral("周一"), QStringLiteral("周二"),
                            QStringLiteral("周三"), QStringLiteral("周四"), QStringLiteral("周五"),
                            QStringLiteral("周六")};
    QMap<int, QStringList> table;
    for (int today = 1; today <= 7; ++today) {
        // Worked example: with today = 1 (Sunday), (1 + 5) % 7 = 6 picks 周六 as yesterday, and the
        // five days ahead are indexes 1 to 5. With today = 7, yesterday is index 5, and the days
        // ahead wrap round to Sunday at index 0.
        QStringList row{names.at((today + 5) % 7), QStringLiteral("今天")};
        for (int ahead = 1; ahead <= 5; ++ahead)
            row << names.at((today - 1 + ahead) % 7);
        // Each of the seven rows holds seven tabs.
        table.insert(today, row);
    }
    return table;
}
