/*
 * Builds a picture over a 19-point title strip once, then fills both through their view tags. The
 * picture loads through the poster cell's loader and placeholder, so news and poster cells share
 * that behaviour.
 */
#include "InformationCollectionViewCell.h"

#include "Controls.h"
#include "CustomControls.h"
#include "MovieCollectionViewCell.h"

InformationCollectionViewCell::InformationCollectionViewCell(const QRectF &frame, QWidget *parent)
    : CollectionViewCell(parent)
{
    ui::setFrame(this, frame);
    createCellControls();
}

void InformationCollectionViewCell::createCellControls()
{
    // The sizes come from the frame set just before in the constructor; a 100×80 cell gets a
    // 100×61 picture and a title strip at y 61.
    const qreal w = width(), h = height();
    ImageView *picture =
        CustomControls::createImgView(QRectF(0, 0, w, h - 19), MovieCollectionViewCell::placeholder(), kPictureTag);
    ui::setUserInteractionEnabled(picture, true);
    ui::addSubview(this, picture);

    Label *title = CustomControls::createLabelWithFrame(QRectF(0, h - 19, w, 19), ui::systemFont(12),
                                                        ui::rgb(43, 43, 43), kTitleTag);
    title->setTextAlignment(Qt::AlignLeft);
    ui::addSubview(this, title);
}

void InformationCollectionViewCell::updateInfoCellWithImage(const QJsonValue &image, const QString &title)
{
    // A missing picture view is passed on as null, and loadPicture then returns without loading.
    MovieCollectionViewCell::loadPicture(ui::viewWithTag<ImageView>(this, kPictureTag), image);
    if (auto *label = ui::viewWithTag<Label>(this, kTitleTag))
        label->setText(title);
}
