/*
 * Builds the texts of one share of a video or news item and runs the share panel around them.
 * initAllSharePlat asks the derived screen to pause, keeps a fresh copy of the texts in m_texts,
 * makes the panel only when none exists and shows it. A service tap calls the shareServiceChosen
 * hook, then sends Sina Weibo through its client and every other service through the interface
 * share. Both paths show a toast for success or failure, then call the screen's matching end hook.
 */
#include "VideoShare.h"

#include "AppSettings.h"
#include "CustomControls.h"
#include "Images.h"

namespace {

// Every text field of a share goes through RecordJson::keyText, so each record value is turned
// into text the same way.
QString text(const QJsonValue &value)
{
    return RecordJson::keyText(value);
}

} // namespace

VideoShare::~VideoShare() = default;

QString VideoShare::shareSentence(const QString &title, bool fullWidthComma)
{
    // The two forms differ only in the comma before 快去试试吧; the title goes between 《 and 》.
    return (fullWidthComma ? QStringLiteral("我正在用澜图影视看《%1》，快去试试吧！")
                           : QStringLiteral("我正在用澜图影视看《%1》,快去试试吧！"))
        .arg(title);
}

VideoShareTexts VideoShare::textsFor(const MovieListModel &video, const InformationListModel &news, bool newsMode,
                                     bool fullWidthComma)
{
    VideoShareTexts texts;
    // News mode ignores fullWidthComma and always uses the full-width comma, and its description
    // repeats the title.
    if (newsMode) {
        texts.title = text(news.title);
        texts.sentence = shareSentence(texts.title, true);
        texts.picture = text(news.image);
        texts.description = texts.title;
    } else {
        texts.title = text(video.title);
        texts.sentence = shareSentence(texts.title, fullWidthComma);
        texts.picture = text(video.bpic);
        texts.description = text(video.desc);
    }
    // The link is the app's share link from AppSettings, not the video's own address.
    texts.link = AppSettings::videoShareLink();
    return texts;
}

void VideoShare::initAllSharePlat()
{
    pauseForShare();
    // The texts are taken again at each opening, so a reused panel shares what was playing when it
    // was last shown.
    m_texts = shareTexts();
    // activityView is a QPointer, so a panel that has been destroyed reads as null and is built
    // again here.
    if (!activityView) {
        auto *panel = SharePanelView::withShareServices(shareReferView(), kFirstServiceTag, [this](qint64 platform) {
            shareServiceChosen();
            // The texts of the opening that showed the panel.
            const VideoShareTexts texts = m_texts;
            // Sina Weibo gets the bare title and builds its own sentence; every other service gets
            // the prepared sentence.
            if (platform == ShareKit::SinaWeibo)
                sendVideoMessageInSinaWithTitle(texts.title, texts.picture, texts.link, texts.description);
            else
                sendShareVideoWithType(platform, texts.sentence, texts.description, texts.picture, texts.link);
        });
        panel->setActivityDelegate(sharePanelDelegate());
        activityView = panel;
    }
    activityView->show();
}

void VideoShare::sendShareVideoWithType(qint64 type, const QString &title, const QString &content, const QString &image,
                                        const QString &videoUrl)
{
    ShareKit::ShareContent share;
    share.content = content;
    share.defaultContent = kDefaultContent;
    share.imageUrl = image;
    share.title = title;
    share.url = videoUrl;
    share.mediaType = kVideoMedia;
    ShareKit &kit = ShareKit::shared();
    const ShareKit::AuthOptions options = kit.authOptions(true, true, 2);
    // Whatever the state, the callback shows its toast and then hands over to
    // interfaceShareDidEnd.
    kit.shareContent(type, share, options, false, shareAsker(), [this](qint64, ShareKit::ShareState state) {
        reportShare(state);
        interfaceShareDidEnd();
    });
}

void VideoShare::sendVideoMessageInSinaWithTitle(const QString &title, const QString &image, const QString &videoUrl,
                                                 const QString &content)
{
    ShareKit::ShareContent share;
    // The sentence here has no comma before 快去试试吧, and the link follows on a second line after
    // "\r\n"; the media type is image, not video.
    share.content = QStringLiteral("我正在用澜图影视看《%1》快去试试吧！\r\n%2").arg(title, videoUrl);
    share.defaultContent = kDefaultContent;
    share.imageUrl = image;
    share.title = title;
    share.description = content;
    share.mediaType = kImageMedia;
    ShareKit::shared().clientShareContent(ShareKit::SinaWeibo, share, false, shareAsker(),
                                          [this](qint64, ShareKit::ShareState state) {
                                              reportShare(state);
                                              clientShareDidEnd();
                                          });
}

void VideoShare::reportShare(ShareKit::ShareState state)
{
    // Any other state, such as a cancel, shows no toast.
    if (state == ShareKit::ShareSuccess)
        CustomControls::showProgressSuccessInView(shareReferView(), kSuccess);
    else if (state == ShareKit::ShareFail)
        CustomControls::showProgressFailedInView(shareReferView(), kFailure);
}
