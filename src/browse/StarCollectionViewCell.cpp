/*
 * Builds a celebrity cell from two tagged subviews, a full-size portrait and a name label over a
 * translucent dark band, and later finds them again by tag to fill them; displayName picks the
 * text that the lists show and pass on.
 */
#include "StarCollectionViewCell.h"

#include "Controls.h"
#include "CustomControls.h"
#include "MovieCollectionViewCell.h"

StarCollectionViewCell::StarCollectionViewCell(const QRectF &frame, QWidget *parent)
    : CollectionViewCell(parent)
{
    ui::setFrame(this, frame);
    createCellControls();
}

void StarCollectionViewCell::createCellControls()
{
    const qreal w = width(), h = height();
    ui::addSubview(this, CustomControls::createImgView(QRectF(0, 0, w, h), QPixmap(), kPortraitTag));
    // The band takes the bottom kNameHeight points and is added after the portrait, so it lies
    // over it: in a 97 × 129 cell it spans y 114 to 129.
    Label *name = CustomControls::createLabelWithFrame(QRectF(0, h - kNameHeight, w, kNameHeight), ui::systemFont(12),
                                                       Qt::white, kNameTag);
    ui::setBackgroundColor(name, QColor::fromRgbF(0.2, 0.2, 0.2, 0.7));
    ui::addSubview(this, name);
}

void StarCollectionViewCell::setCollectionCellDataWithImage(const QJsonValue &image, const QString &title)
{
    MovieCollectionViewCell::loadPicture(ui::viewWithTag<ImageView>(this, kPortraitTag), image);
    if (auto *name = ui::viewWithTag<Label>(this, kNameTag))
        name->setText(title);
}

QString StarCollectionViewCell::displayName(const MovieListModel &star)
{
    const QString title = RecordJson::keyText(star.title);
    return title.isEmpty() ? RecordJson::keyText(star.name) : title;
}
