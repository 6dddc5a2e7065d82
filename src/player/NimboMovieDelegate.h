#pragma once

#include "MovieModel.h"

#include <QString>
#include <QVariantMap>

// What the movie player asks of its host (the video screen). The player sends a message only
// while a host is set, and an optional one only when the host also derives from that
// message's interface below.
class NimboMovieDelegate
{
public:
    virtual ~NimboMovieDelegate() = default;

    // The top bar's back button and the bottom bar's to-portrait button.
    virtual void changeViewOrientationToPortrait() = 0;
    // The portrait bar's full-screen button.
    virtual void changeViewOrientationToLangscape() = 0;
    // The full-screen controls appeared (true) or disappeared (false).
    virtual void showStatusBar(bool show) = 0;
    // Playback ended; the player is already stopped and emptied.
    virtual void currentMoviePlayDidFinish() = 0;
    // An episode was picked in the full-screen episode panel.
    virtual void moviePlaySeriesChangeWithData(const MoviePlayDetailModel &episode, int sectionIndex,
                                               int seriesIndex) = 0;
    // A play source was picked in the settings panel.
    virtual void moviePlaySourceSelectWithIndex(int index) = 0;
    // The video went to the dongle; videoDict describes it for the remote control.
    virtual void showAirPlayControlViewWithData(const QVariantMap &videoDict) = 0;

    class MovieNextEpgToPlay
    {
    public:
        virtual ~MovieNextEpgToPlay() = default;
        virtual void movieNextEpgToPlay() = 0;
    };
    class MovieForwardEpgToPlay
    {
    public:
        virtual ~MovieForwardEpgToPlay() = default;
        virtual void movieForwardEpgToPlay() = 0;
    };
    class MoviePlayVideoChange
    {
    public:
        virtual ~MoviePlayVideoChange() = default;
        // A related video was picked in the full-screen panel.
        virtual void moviePlayVideoChangeWithData(const MovieListModel &video) = 0;
    };
    class MoviePlaySourceData
    {
    public:
        virtual ~MoviePlaySourceData() = default;
        // The player's own episode request delivered this first episode.
        virtual void moviePlaySourceData(const MoviePlayDetailModel &episode) = 0;
    };
    class MovieSelectHotLive
    {
    public:
        virtual ~MovieSelectHotLive() = default;
        virtual void movieSelectHotLiveWithChannelId(const QString &channelId) = 0;
    };
    class WriteMoviePlayMessage
    {
    public:
        virtual ~WriteMoviePlayMessage() = default;
        // Playback paused: the host stores the position.
        virtual void writeMoviePlayMessage() = 0;
    };
    class ReductionMovieState
    {
    public:
        virtual ~ReductionMovieState() = default;
        // The application came back to the foreground.
        virtual void reductionMovieState() = 0;
    };
};
