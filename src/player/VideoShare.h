#pragma once

#include "MovieModel.h"
#include "ShareKit.h"
#include "SharePanelView.h"
#include "TopicModels.h"

#include <QObject>
#include <QPointer>
#include <QString>

// What one share of the playing video carries, built at each opening of the panel.
struct VideoShareTexts
{
    QString sentence;    // the sentence of the interface shares
    QString title;       // the record's title (Sina Weibo builds its own sentence from it)
    QString picture;     // the picture's address
    QString description; // the video's description, or the news item's title
    QString link;
};

// The share panel of the player (top-bar button 402) and of the video screen (bottom-bar
// button 13): four services, the share through ShareKit, the result toast and the resume.
// A screen derives from it and answers the hooks where the two screens differ.
class VideoShare
{
public:
    static inline const QString kDefaultContent = QStringLiteral("分享了一个视频");
    static inline const QString kSuccess = QStringLiteral("分享成功");
    static inline const QString kFailure = QStringLiteral("分享失败");
    static constexpr int kVideoMedia = 4;
    static constexpr int kImageMedia = 1;
    // The panel's service buttons carry the tags 1…4 in the order of the table.
    static constexpr int kFirstServiceTag = 1;

    virtual ~VideoShare();

    // Opens the panel (made on the first opening, reused after) for the video playing now.
    void initAllSharePlat();
    // Through the service's interface: QZone 6, WeChat 22, moments 23.
    void sendShareVideoWithType(qint64 type, const QString &title, const QString &content, const QString &image,
                                const QString &videoUrl);
    // Through the Sina Weibo client: the text is the sentence and the link on a second line.
    void sendVideoMessageInSinaWithTitle(const QString &title, const QString &image, const QString &videoUrl,
                                         const QString &content);

    SharePanelView *sharePanel() const { return activityView; }
    // The texts of the latest opening.
    const VideoShareTexts &currentShareTexts() const { return m_texts; }

    // The sentence about a title; the player writes an ASCII comma before 快去试试吧, the video
    // screen and every news share a full-width one.
    static QString shareSentence(const QString &title, bool fullWidthComma);
    // The texts of a video record, or of a news item in news mode.
    static VideoShareTexts textsFor(const MovieListModel &video, const InformationListModel &news, bool newsMode,
                                    bool fullWidthComma);

protected:
    // The view the panel and the toasts go over, and the object whose life bounds the answer.
    virtual QWidget *shareReferView() = 0;
    virtual const QObject *shareAsker() const = 0;
    virtual VideoShareTexts shareTexts() const = 0;
    // Playback stops for the share.
    virtual void pauseForShare() = 0;
    // The panel's delegate (told when the user closes it without choosing); none by default.
    virtual SharePanelDelegate *sharePanelDelegate() { return nullptr; }
    // A service button was tapped, before its share.
    virtual void shareServiceChosen() {}
    // Every state of an interface share, and of a Sina Weibo share, ends here after its toast.
    virtual void interfaceShareDidEnd() = 0;
    virtual void clientShareDidEnd() = 0;

    QPointer<SharePanelView> activityView;

private:
    void reportShare(ShareKit::ShareState state);

    VideoShareTexts m_texts;
};
