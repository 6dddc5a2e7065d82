/*
 * Builds the about page once, in viewDidLoad, as a scroll view under the 44-point navigation bar.
 * The page holds a header picture, a section title, two pictures with captions, a titled
 * disclaimer with a line above it, and a group title followed by its number. Every vertical
 * position is an offset from the header picture's height h. The disclaimer's height T is measured
 * from its text, so the page is h + T + 197.5 high, and the scroll content is enlarged only when
 * that exceeds the scroll view.
 */
#include "AboutUsViewController.h"
#include "AppTheme.h"

#include "AppSettings.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "ParsonalDefault.h"

namespace {

QColor green()
{
    return AppTheme::selectionGreen();
}

Label *label(QWidget *parent, const QRectF &frame, qreal points, const QColor &colour, const QString &text, int tag = 0)
{
    // The tag defaults to 0 and is passed on as unsigned.
    Label *l = CustomControls::createLabelWithFrame(frame, ui::systemFont(points), colour, uint(tag));
    ui::setBackgroundColor(l, Qt::transparent);
    // Left-aligned: the group number is placed right after the width of its title's text.
    l->setTextAlignment(Qt::AlignLeft);
    l->setText(text);
    ui::addSubview(parent, l);
    return l;
}

} // namespace

AboutUsViewController::AboutUsViewController(QObject *parent)
    : CustomViewController(parent)
{}

QString AboutUsViewController::disclaimer()
{
    return QStringLiteral("     澜图影视所聚合的视频均来自互联网公开分享链接，自身不存储、控制、修改被链接的内容，"
                          "也不提供任何上传及下载服务。\"澜图影视\"高度重视知识产权的保护。如发现本软件发布的信息包含有"
                          "侵犯其著作权的链接内容时，请及时联系我们，我们将依法采取措施移出相关内容或屏蔽相关链接。");
}

void AboutUsViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    setNaviBarTitle(QStringLiteral("关于我们"));
    buildContent();
}

void AboutUsViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    setNaviBarToolViewHidden();
}

void AboutUsViewController::buildContent()
{
    const DeviceProfile &screen = DeviceProfile::current();
    const qreal W = screen.width;
    // Starts 44 points down, below the navigation bar, and does not bounce.
    auto *scroll = new ScrollView(QRectF(0, 44, W, screen.height - 44));
    ui::setBackgroundColor(scroll, Qt::transparent);
    scroll->bounces = false;
    ui::addSubview(view(), scroll);
    m_contentView = scroll;
    QWidget *content = scroll->contentView();

    const QPixmap headerPicture = Images::named(QStringLiteral("About_Tips_bg"));
    const qreal h = Images::pointSize(headerPicture).height();
    // Kept for topViewHeight(), which exposes the offset every other row is placed from.
    m_topViewHeight = h;
    ImageView *header = CustomControls::createImgView(QRectF(0, 0, W, h), headerPicture, kHeaderTag);
    ui::addSubview(content, header);

    label(content, QRectF(14, h + 4, W - 28, 17), 15, green(), QStringLiteral("分享给好友"));

    const QStringList pictures = ParsonalDefault::aboutUsImageType();
    const QStringList captions = ParsonalDefault::aboutUsTitleType();
    for (int i = 0; i < 2; ++i) {
        // Two 105-point pictures, each 20 points from the centre: with a width of 320 they sit at
        // x 35 and x 180.
        const qreal x = i == 0 ? W / 2 - 20 - 105 : W / 2 + 20;
        ImageView *picture = CustomControls::createImgView(QRectF(x, h + 25, 105, 105),
                                                           Images::named(pictures.value(i)), kFirstPictureTag + i);
        ui::setBackgroundColor(picture, Qt::yellow);
        ui::addSubview(content, picture);
        Label *caption =
            label(content, QRectF(x, h + 130, 105, 17), 13, Qt::gray, captions.value(i), kFirstCaptionTag + i);
        caption->setTextAlignment(Qt::AlignHCenter);
    }

    label(content, QRectF(14, h + 153, W - 28, 20), 15, green(), QStringLiteral("免责声明"));
    auto *line = new View(QRectF(14, h + 173, W - 28, 1));
    ui::setBackgroundColor(line, Qt::gray);
    ui::addSubview(content, line);

    const QFont font = ui::systemFont(15);
    // T is the disclaimer's height when wrapped to the label width; the height bound of 10000
    // never limits it in practice.
    const qreal T = CommonMethod::sizeWithText(disclaimer(), QSizeF(W - 28, 10000), font).height();
    Label *text = label(content, QRectF(14, h + 174.5, W - 28, T), 15, Qt::gray, disclaimer(), kDisclaimerTag);
    // No line limit, so the label shows the whole measured text.
    text->setNumberOfLines(0);

    const QString groupTitle = QStringLiteral("QQ交流群:");
    const qreal groupY = h + 177.5 + T;
    label(content, QRectF(14, groupY, W - 28, 20), 15, green(), groupTitle, kGroupTitleTag);
    // The number starts 2.8 points past the end of the title's text, which begins at x 14; for
    // example, a 70-point title puts the number at x 86.8.
    const qreal numberX = CommonMethod::sizeWithText(groupTitle, font).width() + 16.8;
    label(content, QRectF(numberX, groupY, W - numberX - 14, 20), 15, Qt::gray, AppSettings::qqGroupNumber(),
          kGroupNumberTag);

    // The group row ends at h + 177.5 + T + 20, which is h + T + 197.5.
    const qreal pageHeight = T + h + 197.5;
    // Only a page taller than the scroll view gets a content size, one point above the page
    // height.
    if (ui::frame(scroll).height() < pageHeight)
        scroll->setContentSize(QSizeF(W, pageHeight + 1));
}
