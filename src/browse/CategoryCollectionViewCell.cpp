/*
 * Builds a category cell with an icon near the top and a title along the bottom, and plays a press
 * animation on the icon. The icon is looked up by its tag each time. setIconSide resizes it around
 * the fixed centre from iconCentre, so the animation changes its size in place.
 */
#include "CategoryCollectionViewCell.h"

#include "Animation.h"
#include "Controls.h"
#include "CustomControls.h"

namespace {

// At full size the icon's top edge sits 19 points down.
constexpr double kIconCentreY = 19 + CategoryCollectionViewCell::kIconSide / 2;
constexpr double kTitleHeight = 26;

} // namespace

CategoryCollectionViewCell::CategoryCollectionViewCell(const QRectF &frame, QWidget *parent)
    : CollectionViewCell(parent)
{
    ui::setFrame(this, frame);
    createCellControls();
}

void CategoryCollectionViewCell::createCellControls()
{
    auto *icon = new ImageView(this);
    ui::setTag(icon, kIconTag);
    ui::setBackgroundColor(icon, Qt::transparent);
    // Runs after the tag is set, because setIconSide finds the icon by its tag.
    setIconSide(kIconSide);
    ui::showInParent(icon);
    // Cells are made at their final size, so the frame's width is the cell's.
    const QRectF bounds(QPointF(0, 0), QSizeF(frameGeometry().size()));
    Label *title =
        CustomControls::createLabelWithFrame(QRectF(0, bounds.height() - kTitleHeight, bounds.width(), kTitleHeight),
                                             ui::systemFont(18), ui::rgb(59, 59, 59), kTitleTag);
    ui::addSubview(this, title);
}

QPointF CategoryCollectionViewCell::iconCentre() const
{
    return {width() / 2.0, kIconCentreY};
}

void CategoryCollectionViewCell::setIconSide(double side)
{
    if (auto *icon = ui::viewWithTag(this, kIconTag)) {
        ui::setFrame(icon, QRectF(0, 0, side, side));
        ui::setCenter(icon, iconCentre());
    }
}

void CategoryCollectionViewCell::setCellDataWithImage(const QPixmap &image, const QString &title)
{
    if (auto *icon = ui::viewWithTag<ImageView>(this, kIconTag))
        icon->setImage(image);
    if (auto *label = ui::viewWithTag<Label>(this, kTitleTag))
        label->setText(title);
}

void CategoryCollectionViewCell::btnClickAnim()
{
    QWidget *icon = ui::viewWithTag(this, kIconTag);
    if (!icon)
        return;
    // Each step moves the side from kIconSide toward kPressedIconSide by the eased time, so an
    // eased value of 0.5 puts it halfway. The end callback restores the full size.
    ui::animate(
        icon, kPressSeconds,
        [this](double t) { setIconSide(kIconSide + (kPressedIconSide - kIconSide) * ui::easeInOut(t)); },
        [this] { setIconSide(kIconSide); });
}
