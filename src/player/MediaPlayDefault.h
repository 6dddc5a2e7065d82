#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Fixed texts and picture names of the video screen, the movie player and the modules under
// it, read by index: buttons take their tags from their place in these lists. Every call
// returns a new container. Image lists come in pairs of equal length, normal and pressed.
class MediaPlayDefault
{
public:
    // Tab titles of the modules under the player: on-demand, and every other mode.
    static QStringList videoPlayItemType();
    static QStringList liveVideoPlayItemType();

    // The video screen's bottom bar: back, recommend, favourite, share.
    static QStringList videoPlayBottomNormalType();
    static QStringList videoPlayBottomPressType();
    static QStringList videoPlayBottomNewsNormalType();
    static QStringList videoPlayBottomNewsPressType();

    // The player's top bar: recommend, favourite, share; in news mode the first two stay grey.
    static QStringList moviePlayTopNormalType();
    static QStringList moviePlayTopPressType();
    static QStringList moviePlayTopNewsNormalType();
    static QStringList moviePlayTopNewsPressType();
    static QStringList moviePlayTopTitleType();

    // The player's control bar: settings, back, play/pause, forward, volume; a local file has
    // no settings button.
    static QStringList moviePlayMiddleNormalType();
    static QStringList moviePlayMiddlePressType();
    static QStringList moviePlayLocalMiddleNormalType();
    static QStringList moviePlayLocalMiddlePressType();

    // The live bottom bar: settings, previous channel, next channel, volume.
    static QStringList movieLiveBottomNormalType();
    static QStringList movieLiveBottomPressType();

    // Row labels of the settings panel per mode, and the picture-size choices.
    static QStringList playSettingType();
    static QStringList playLiveSettingType();
    static QStringList playNewsSettingType();
    static QStringList playImageScaleType();

    // The right bar: episodes, comments, related videos (pressed = selected pictures).
    static QStringList playRightBarNormalType();
    static QStringList playRightBarPressType();

    // The two line labels of the episodes module's header.
    static QStringList playSourceAndSeriesType();

    // A video's category letter to the column word the requests take; any other letter has
    // no entry.
    static QMap<QString, QString> getMovieClassType();
    // The programme guide's seven day tabs keyed by today's weekday (1 Sunday … 7 Saturday):
    // yesterday, "今天", then the five days after today.
    static QMap<int, QStringList> allWeekSortType();
};
