#pragma once

#include "MovieModel.h"
#include "MovieType.h"
#include "RemoteModel.h"
#include "View.h"
#include "ViewController.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <memory>

// Told by the video screen, once it has closed itself, that the dongle took over the video.
class VideoPlayDelegate
{
public:
    virtual ~VideoPlayDelegate() = default;
    // videoDict: videoId, videoType, videoName, cateType, videoSeries, videoSource, seriesIndex,
    // sourceIndex, clearIndex.
    virtual void showBeamoControlViewWithData(const QVariantMap &videoDict) { Q_UNUSED(videoDict); }
};

// The video screen every list opens: an on-demand video ("VOD_TYPE"), a live channel or a
// news item ("NEWS_TYPE"). For now it keeps what its opener gave it and shows the name.
//
// The setters keep the values as the opener's records hold them (text, number or null); a
// value that was never given stays undefined, so "not sent" differs from "sent empty".
class VideoPlayViewController : public ViewController
{
    Q_OBJECT
public:
    static inline const QString kVodType = MovieType::kVod;
    static inline const QString kNewsType = MovieType::kNews;

    // initWithMovieType:
    explicit VideoPlayViewController(const QString &movieType, QObject *parent = nullptr);
    // initWithMovieType:withCateType:withItemType: (news mode, with no news items yet)
    VideoPlayViewController(const QString &movieType, const QString &cateType, const QString &itemType,
                            QObject *parent = nullptr);

    // The on-demand screen of a list's item, as every list and grid opens it.
    static std::unique_ptr<VideoPlayViewController> forListItem(const MovieListModel &item,
                                                                VideoPlayDelegate *delegate);

    void viewDidLoad() override;
    int supportedInterfaceOrientations() const override { return OrientationMask::Portrait; }

    void setVideoPlayDelegate(VideoPlayDelegate *delegate) { m_videoPlayDelegate.set(delegate); }
    VideoPlayDelegate *videoPlayDelegate() const { return m_videoPlayDelegate.get(); }
    void setPlayVideoName(const QJsonValue &name) { m_playVideoName = name; }
    void setPlayIds(const QJsonValue &ids) { m_playIds = ids; }
    void setPlayVideoIds(const QJsonValue &videoIds) { m_playVideoIds = videoIds; }
    void setPlayClassIds(const QJsonValue &classIds) { m_playClassIds = classIds; }
    void setPlayLinkUrl(const QJsonValue &linkUrl) { m_playLinkUrl = linkUrl; }

    QString movieType() const { return m_movieType; }
    QString infoType() const { return m_infoType; }
    QString infoSubType() const { return m_infoSubType; }
    FieldValue playVideoName() const { return m_playVideoName; }
    FieldValue playIds() const { return m_playIds; }
    FieldValue playVideoIds() const { return m_playVideoIds; }
    FieldValue playClassIds() const { return m_playClassIds; }
    FieldValue playLinkUrl() const { return m_playLinkUrl; }

    static constexpr int kBackTag = 10;
    static constexpr int kTitleTag = 11;

private:
    QString m_movieType, m_infoType, m_infoSubType;
    FieldValue m_playVideoName, m_playIds, m_playVideoIds, m_playClassIds, m_playLinkUrl;
    WeakDelegate<VideoPlayDelegate> m_videoPlayDelegate;
};
