/*
 * Shows a three-page horizontal guide in a paging scroll view. Pages 0 and 1 are pictures. Page 2
 * is either a picture that closes the guide when tapped or, for the tag choice guide, a page of up
 * to eight tag tiles with confirm and ignore buttons. Pictures and the tag page are built only
 * when scrolling brings them near view, and two dots mark pages 0 and 1. Tile taps toggle names in
 * the selection list. Confirm or ignore reports that list once to the delegate and removes the
 * guide, and m_finished stops any further report.
 */
#include "GuideScrollView.h"

#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "RecommendDefault.h"

#include <cmath>

namespace {

struct TilePlace
{
    // Positions in points for up to eight tiles; the tile row's top comes from the screen height
    // in buildTagChoicePage.
    qreal x, dy, w, h; // dy: below the first tile row
};

constexpr TilePlace kTiles[GuideScrollView::kTileCount] = {
    {18, 0, 123, 115}, {18, 120, 123, 115}, {146, 0, 75, 115},  {146, 120, 75, 115},
    {226, 0, 75, 55},  {226, 60, 75, 55},   {226, 120, 75, 55}, {226, 180, 75, 55},
};

QStringList tilePictures()
{
    // The three lists are joined so that tile i takes picture i.
    return RecommendDefault::guideItemOneBackGroundType() + RecommendDefault::guideItemTwoBackGroundType() +
           RecommendDefault::guideItemThreeBackGroundType();
}

} // namespace

GuideScrollView::GuideScrollView(const QRectF &frame, const QStringList &data, int type, QWidget *parent)
    : View(frame, parent)
    , m_currentGuideType(type)
    , m_itemArr(data)
{
    // Tags count up from kFirstTileTag, so a tile's tag gives both its name and its index into
    // kTiles and the pictures.
    ui::setBackgroundColor(this, Qt::white);
    // Only the names given get a tile; the page has room for eight.
    for (int i = 0; i < kTileCount && i < m_itemArr.size(); ++i)
        m_selectDic.insert(kFirstTileTag + i, m_itemArr.at(i));
    buildPages();
    showIndex(0);
}

QString GuideScrollView::pictureName(int page) const
{
    return DeviceProfile::current().is640x1136() ? QStringLiteral("LanchGuide_%1").arg(page)
                                                 : QStringLiteral("LanchGuide_4s_%1").arg(page);
}

void GuideScrollView::buildPages()
{
    const qreal w = DeviceProfile::current().width, h = DeviceProfile::current().height;
    m_scrollView = new ScrollView(QRectF(0, 0, width(), height()), this);
    // Three screen widths wide, one per page.
    m_scrollView->setContentSize({w * 3, qreal(height())});
    m_scrollView->bounces = false;
    m_scrollView->pagingEnabled = true;
    m_scrollView->showsHorizontalScrollIndicator = false;
    m_scrollView->setDelegate(this);
    m_scrollView->show();

    for (int page = 0; page < 2; ++page) {
        auto *picture = new ImageView;
        ui::setFrame(picture, page * w, 0, w, h);
        m_scrollView->addSubview(picture);
        m_pictures[page] = picture;
    }
    // For the tag choice guide, page 2 has no picture and is left to buildTagChoicePage.
    if (m_currentGuideType != kTagChoiceGuide) {
        auto *last = new ImageView;
        ui::setFrame(last, 2 * w, 0, w, h);
        ui::setUserInteractionEnabled(last, true);
        connect(last, &ImageView::tapped, this, &GuideScrollView::removeGuideView);
        m_scrollView->addSubview(last);
        m_pictures[2] = last;
    }
    showPagesAt(0);
}

void GuideScrollView::showPagesAt(qreal offsetX)
{
    const qreal w = DeviceProfile::current().width;
    for (int page = 0; page < 3; ++page) {
        // A page counts as in view when it lies less than one width from the offset. For example,
        // with w = 320 and offset 100, pages 0 (distance 100) and 1 (220) load, while page 2 (540)
        // does not.
        if (std::abs(page * w - offsetX) >= w)
            continue; // not even partly in view
        // A picture is loaded only once, when its image is still empty.
        if (ImageView *picture = m_pictures[page]; picture && picture->image().isNull())
            picture->setImage(Images::named(pictureName(page)));
        // The tag page is built once, on the first scroll that brings page 2 near.
        if (page == 2 && m_currentGuideType == kTagChoiceGuide && !m_customView)
            buildTagChoicePage(QRectF(2 * w, 0, w, DeviceProfile::current().height));
    }
}

void GuideScrollView::buildTagChoicePage(const QRectF &frame)
{
    const bool tall = DeviceProfile::current().is640x1136();
    // Top margin, tile top and bottom gap, chosen for the taller screen or the shorter one.
    const qreal m = tall ? 58 : 45, t = tall ? 157 : 115, b = tall ? 78 : 68;
    const qreal w = frame.width(), h = frame.height();
    m_customView = new View(frame);
    ui::setBackgroundColor(m_customView, Qt::white);
    m_scrollView->addSubview(m_customView);

    const QStringList texts = RecommendDefault::guideScrollText();
    auto *own = new Label(QRectF(0, m, w / 2, 25), m_customView);
    own->setFont(ui::systemFont(25));
    own->setTextAlignment(Qt::AlignRight);
    own->setTextColor(ui::rgb(252, 106, 49));
    own->setText(texts.value(0));
    auto *made = new Label(QRectF(w / 2, m, w / 2, 25), m_customView);
    made->setFont(ui::systemFont(25));
    made->setTextAlignment(Qt::AlignLeft);
    made->setText(texts.value(1));
    auto *sub = new Label(QRectF(0, m + 34, w, 25), m_customView);
    sub->setFont(ui::systemFont(18));
    sub->setTextColor(QColor::fromRgbF(0.5, 0.5, 0.5));
    sub->setTextAlignment(Qt::AlignHCenter);
    sub->setText(texts.value(2));
    ui::setTag(sub, kSubHeadingTag);

    const QStringList pictures = tilePictures();
    // Tiles are placed in tag order, and each tag fixes the tile's place and picture.
    for (auto it = m_selectDic.cbegin(); it != m_selectDic.cend(); ++it) {
        const int i = it.key() - kFirstTileTag;
        const TilePlace &p = kTiles[i];
        Button *tile = CustomControls::createBtnWithFrame(QRectF(p.x, t + p.dy, p.w, p.h), QColor(Qt::white),
                                                          Images::named(pictures.value(i)), it.value(), uint(it.key()));
        connect(tile, &Button::clicked, this, [this, tile] { itemClick(tile); });
        ui::addSubview(m_customView, tile);
    }

    const QStringList images = RecommendDefault::guideSelectImageType();
    const QStringList titles = RecommendDefault::guideSelectTitleType();
    const qreal xs[] = {36, 200};
    const int tags[] = {kSureTag, kIgnoreTag};
    // Both buttons are placed at the same distance above the bottom, sized to their images.
    for (int i = 0; i < 2; ++i) {
        const QPixmap image = Images::named(images.value(i));
        const QSizeF size = Images::pointSize(image);
        Button *button =
            CustomControls::createBtnWithFrame(QRectF(xs[i], h - size.height() - b, size.width(), size.height()),
                                               ui::systemFont(22), image, titles.value(i), uint(tags[i]));
        connect(button, &Button::clicked, this, [this, button] { itemSureOrIgnoreClick(button); });
        ui::addSubview(m_customView, button);
    }
}

void GuideScrollView::itemClick(Button *tile)
{
    const int g = ui::tag(tile);
    QWidget *mark = ui::viewWithTag(tile, g + kMarkTagOffset);
    // Taps on a tile without a mark view or without a name are ignored.
    if (!mark || !m_selectDic.contains(g))
        return;
    mark->setVisible(mark->isHidden());
    // A visible mark adds the name and a hidden one removes it. With duplicate names, removeOne
    // drops the first occurrence.
    if (!mark->isHidden())
        m_selectArr.append(m_selectDic.value(g));
    else
        m_selectArr.removeOne(m_selectDic.value(g));
}

void GuideScrollView::itemSureOrIgnoreClick(Button *button)
{
    const int tag = ui::tag(button);
    if ((tag != kSureTag && tag != kIgnoreTag) || m_finished)
        return;
    // The guide reports once, even when a second tap comes before it is gone.
    m_finished = true;
    // Ignore sends an empty list, whatever was marked.
    if (tag == kIgnoreTag)
        m_selectArr.clear();
    if (GuideScrolldelegate *d = m_guideSelectDelegate.get())
        d->selectItemData(m_selectArr);
    removeGuideView();
}

void GuideScrollView::showIndex(int page)
{
    // A repeat for the same page returns early while its dots stand, or when the page has no dots
    // to show.
    if (page == m_shownPage && (m_pageView || page > 1))
        return;
    m_shownPage = page;
    if (m_pageView)
        ui::removeFromSuperview(m_pageView);
    m_pageView = nullptr;
    // Only pages 0 and 1 show dots; any other page leaves them removed.
    if (page > 1 || page < 0)
        return;
    const qreal w = DeviceProfile::current().width;
    m_pageView = new View(QRectF(0, height() - 60, w, 20));
    for (int dot = 0; dot < 2; ++dot) {
        auto *image = new ImageView(m_pageView);
        image->setContentMode(ImageView::ContentMode::ScaleAspectFit);
        image->setImage(
            Images::named(dot == page ? QStringLiteral("Dot_selected.png") : QStringLiteral("Dot_unselected.png")));
        // Two 5-point dots, 10 points either side of the centre.
        ui::setFrame(image, dot == 0 ? w / 2 - 10 : w / 2 + 10, 0, 5, 5);
        image->show();
    }
    // The dots let touches through to the scroll view underneath.
    ui::setUserInteractionEnabled(m_pageView, false);
    ui::addSubview(this, m_pageView);
}

void GuideScrollView::scrollViewDidScroll(ScrollView *scrollView)
{
    const qreal w = DeviceProfile::current().width;
    // The width guard keeps the page division below from dividing by zero.
    if (w <= 0)
        return;
    showPagesAt(scrollView->contentOffset().x());
    // The page is the truncated offset divided by the width. For example, with offset 319.9 and w
    // = 320, 319 / 320 gives page 0, and with offset 700 the result is page 2, which removes the
    // dots.
    showIndex(int(std::trunc(std::trunc(scrollView->contentOffset().x()) / w)));
}

void GuideScrollView::removeGuideView()
{
    // Also set on the closing picture's path, so a confirm tap that arrives afterwards reports
    // nothing.
    m_finished = true;
    ui::removeFromSuperview(this);
}
