/*
 * Builds a cartoon cell from two image views that share the picture area and a name label in the
 * band below. It then fills them from a picture address and a title, and the figure flag picks
 * which image view gets the picture.
 */
#include "CartoonCollectionViewCell.h"

#include "Controls.h"
#include "CustomControls.h"
#include "Images.h"
#include "MovieCollectionViewCell.h"

CartoonCollectionViewCell::CartoonCollectionViewCell(const QRectF &frame, QWidget *parent)
    : CollectionViewCell(parent)
{
    ui::setFrame(this, frame);
    createCellControls();
}

void CartoonCollectionViewCell::createCellControls()
{
    const qreal w = width(), h = height();
    // With the 97 by 150 cell size, the picture area is 97 by 129 and the name band starts at y
    // 129.
    const QRectF pictureFrame(0, 0, w, h - kNameHeight);
    ui::addSubview(this, CustomControls::createImgView(
                             pictureFrame, Images::named(QStringLiteral("Category_cartoonBg")), kBackgroundTag));
    // Added after the background, so this empty overlay draws above it.
    ui::addSubview(this, CustomControls::createImgView(pictureFrame, QPixmap(), kOverlayTag));
    Label *name = CustomControls::createLabelWithFrame(QRectF(0, h - kNameHeight, w, kNameHeight), ui::systemFont(12),
                                                       ui::rgb(43, 43, 43), kNameTag);
    ui::addSubview(this, name);
}

void CartoonCollectionViewCell::setCollectionCellDataWithImage(const QJsonValue &image, const QString &title,
                                                               bool figure)
{
    MovieCollectionViewCell::loadPicture(ui::viewWithTag<ImageView>(this, figure ? kBackgroundTag : kOverlayTag),
                                         image);
    if (auto *name = ui::viewWithTag<Label>(this, kNameTag))
        name->setText(title);
}
