#pragma once

#include "View.h"

#include <QString>

// Who hears of a programme on air picked in the side bar (the player).
class MovieHotLiveDelegate
{
public:
    virtual ~MovieHotLiveDelegate() = default;
    virtual void movieHotLiveSelectWithChannelId(const QString &channelId) = 0;
};

// The live side bar's list of programmes on air now.
class MovieHotLiveView : public View
{
    Q_OBJECT
public:
    // initWithFrame:
    explicit MovieHotLiveView(const QRectF &frame, QWidget *parent = nullptr);

    void setMovieHotLiveDelegate(MovieHotLiveDelegate *delegate) { m_movieHotLiveDelegate.set(delegate); }
    MovieHotLiveDelegate *movieHotLiveDelegate() const { return m_movieHotLiveDelegate.get(); }

private:
    WeakDelegate<MovieHotLiveDelegate> m_movieHotLiveDelegate;
};
