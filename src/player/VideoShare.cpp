#include "VideoShare.h"

#include "AppSettings.h"
#include "CustomControls.h"
#include "Images.h"

namespace {

struct ShareService
{
    const char16_t *name;
    qint64 platform;
    const char *icon; // under Icon_7 of the bundle "Resource"
};
constexpr ShareService kServices[] = {
    {u"新浪微博", ShareKit::SinaWeibo, "sns_icon_1"},
    {u"QQ空间", ShareKit::QZone, "sns_icon_6"},
    {u"微信", ShareKit::WeChatSession, "sns_icon_22"},
    {u"微信朋友圈", ShareKit::WeChatTimeline, "sns_icon_23"},
};

QString text(const QJsonValue &value)
{
    return RecordJson::keyText(value);
}

} // namespace

VideoShare::~VideoShare() = default;

QString VideoShare::shareSentence(const QString &title, bool fullWidthComma)
{
    return (fullWidthComma ? QStringLiteral("我正在用澜图影视看《%1》，快去试试吧！")
                           : QStringLiteral("我正在用澜图影视看《%1》,快去试试吧！"))
        .arg(title);
}

VideoShareTexts VideoShare::textsFor(const MovieListModel &video, const InformationListModel &news, bool newsMode,
                                     bool fullWidthComma)
{
    VideoShareTexts texts;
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
    texts.link = AppSettings::videoShareLink();
    return texts;
}

void VideoShare::initAllSharePlat()
{
    pauseForShare();
    m_texts = shareTexts();
    if (!activityView) {
        auto *panel = new SharePanelView(kPanelTitle, shareReferView());
        panel->setNumberOfButtonPerLine(4);
        panel->setActivityDelegate(sharePanelDelegate());
        int tag = kFirstServiceTag;
        for (const ShareService &service : kServices) {
            const qint64 platform = service.platform;
            auto *button = new ButtonView(
                QString::fromUtf16(service.name),
                Images::named(QStringLiteral("Resource.bundle/Icon_7/%1.png").arg(QLatin1String(service.icon))),
                [this, platform](ButtonView *) {
                    shareServiceChosen();
                    // The texts of the opening that showed the panel.
                    const VideoShareTexts texts = m_texts;
                    if (platform == ShareKit::SinaWeibo)
                        sendVideoMessageInSinaWithTitle(texts.title, texts.picture, texts.link, texts.description);
                    else
                        sendShareVideoWithType(platform, texts.sentence, texts.description, texts.picture, texts.link);
                });
            ui::setTag(button, tag++);
            panel->addButtonView(button);
        }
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
    kit.shareContent(type, share, options, false, shareAsker(), [this](qint64, ShareKit::ShareState state) {
        reportShare(state);
        interfaceShareDidEnd();
    });
}

void VideoShare::sendVideoMessageInSinaWithTitle(const QString &title, const QString &image, const QString &videoUrl,
                                                 const QString &content)
{
    ShareKit::ShareContent share;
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
    if (state == ShareKit::ShareSuccess)
        CustomControls::showProgressSuccessInView(shareReferView(), kSuccess);
    else if (state == ShareKit::ShareFail)
        CustomControls::showProgressFailedInView(shareReferView(), kFailure);
}
