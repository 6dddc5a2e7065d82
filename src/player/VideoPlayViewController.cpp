#include "VideoPlayViewController.h"

#include "Controls.h"
#include "DeviceProfile.h"
#include "Images.h"

std::unique_ptr<VideoPlayViewController> VideoPlayViewController::forListItem(const MovieListModel &item,
                                                                              VideoPlayDelegate *delegate)
{
    auto video = std::make_unique<VideoPlayViewController>(kVodType);
    video->setVideoPlayDelegate(delegate);
    video->setPlayVideoName(item.title);
    video->setPlayIds(item.ids);
    video->setPlayVideoIds(item.videoId);
    video->setPlayClassIds(item.classId);
    return video;
}

VideoPlayViewController::VideoPlayViewController(const QString &movieType, QObject *parent)
    : ViewController(parent)
    , m_movieType(movieType)
{}

VideoPlayViewController::VideoPlayViewController(const QString &movieType, const QString &cateType,
                                                 const QString &itemType, QObject *parent)
    : ViewController(parent)
    , m_movieType(movieType)
    , m_infoType(cateType)
    , m_infoSubType(itemType)
{}

void VideoPlayViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    const qreal w = DeviceProfile::current().width;
    // The status-bar strip and the player's band, dark until a player fills them.
    auto *band = new View(QRectF(0, 0, w, 200), view());
    ui::setBackgroundColor(band, Qt::black);

    auto *title = new Label(QRectF(10, 210, w - 20, 24), view());
    title->setFont(ui::systemFont(17));
    title->setText(RecordJson::keyText(m_playVideoName));
    ui::setTag(title, kTitleTag);

    // Without its bottom bar yet, the screen still needs a way back.
    auto *back = new Button(view());
    back->setImage(Images::named(QStringLiteral("NavBtn_Back")));
    ui::setFrame(back, QRectF(2, 22, 40, 40));
    ui::setTag(back, kBackTag);
    connect(back, &Button::clicked, this, [this] {
        if (NavigationController *nav = navigationController())
            nav->popViewController(true);
    });
}
