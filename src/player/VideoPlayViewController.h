#pragma once

#include "CustomViewController.h"
#include "View.h"

#include <QString>
#include <QVariantMap>

// What the video screen tells the screen that opened it.
class VideoPlayDelegate
{
public:
    virtual ~VideoPlayDelegate() = default;
    // The playing video went over to the dongle and the video screen has closed itself.
    virtual void showBeamoControlViewWithData(const QVariantMap &videoDict) = 0;
};

// The video screen. For now a titled screen that keeps what its opener gave it.
class VideoPlayViewController : public CustomViewController
{
    Q_OBJECT
public:
    // movieType: the player mode ("VOD_TYPE" for an on-demand video).
    explicit VideoPlayViewController(const QString &movieType, QObject *parent = nullptr);
    static std::unique_ptr<VideoPlayViewController> initWithMovieType(const QString &movieType);

    void viewDidLoad() override;

    void setVideoPlayDelegate(VideoPlayDelegate *delegate) { m_delegate.set(delegate); }
    VideoPlayDelegate *videoPlayDelegate() const { return m_delegate.get(); }
    void setPlayVideoName(const QString &name) { playVideoName = name; }
    void setPlayIds(const QString &ids) { playIds = ids; }
    void setPlayVideoIds(const QString &videoIds) { playVideoIds = videoIds; }
    void setPlayClassIds(const QString &classIds) { playClassIds = classIds; }
    void setPlayLinkUrl(const QString &linkUrl) { playLinkUrl = linkUrl; }

    QString movieType;
    QString playVideoName, playIds, playVideoIds, playClassIds, playLinkUrl;

private:
    WeakDelegate<VideoPlayDelegate> m_delegate;
};
