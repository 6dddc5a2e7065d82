/*
 * Builds the header above a column's first tag page. It creates a picture and two labels once, in
 * the constructor, each with a tag. setReusableViewData finds these views again by tag to fill
 * them, so reuse only changes their contents. A tap on the picture goes to the weakly held
 * delegate.
 */
#include "CollectionHeadReusableView.h"

#include "CommonMethod.h"
#include "Controls.h"
#include "HomeStyle.h"
#include "Images.h"
#include "MovieCollectionViewCell.h"

CollectionHeadReusableView::CollectionHeadReusableView(const QRectF &frame, QWidget *parent)
    : CollectionReusableView(parent)
{
    ui::setFrame(this, frame);
    createViews();
}

QPixmap CollectionHeadReusableView::placeholder()
{
    return Images::named(QStringLiteral("Tolva_Default_Middle"));
}

void CollectionHeadReusableView::createViews()
{
    // There is a 7-point margin on each side; the stack runs picture 7–167, title 167–187 and
    // count 187–203, inside the 205-point header height.
    const qreal w = width() - 14;
    auto *picture = new ImageView(this);
    ui::setFrame(picture, QRectF(7, 7, w, 160));
    ui::setTag(picture, kPictureTag);
    ui::setBackgroundColor(picture, Qt::transparent);
    ui::setUserInteractionEnabled(picture, true);
    picture->setImage(placeholder());
    // The picture has interaction enabled above, so its taps reach topMovieClick.
    connect(picture, &ImageView::tapped, this, &CollectionHeadReusableView::topMovieClick);
    ui::showInParent(picture);

    auto *title = new Label(QRectF(7, 167, w, 20), this);
    ui::setTag(title, kTitleTag);
    title->setFont(ui::systemFont(13));
    title->setTextColor(HomeStyle::darkGrey());
    title->setTextAlignment(Qt::AlignLeft);
    ui::setBackgroundColor(title, Qt::transparent);
    ui::showInParent(title);

    auto *count = new Label(QRectF(7, 187, w, 16), this);
    ui::setTag(count, kPlayCountTag);
    count->setFont(ui::systemFont(12));
    count->setTextColor(HomeStyle::grey());
    count->setTextAlignment(Qt::AlignLeft);
    ui::setBackgroundColor(count, Qt::transparent);
    ui::showInParent(count);
}

void CollectionHeadReusableView::setReusableViewData(const MovieListModel *item)
{
    // A null item sends an empty link, with the placeholder given as the fallback picture.
    MovieCollectionViewCell::loadPicture(ui::viewWithTag<ImageView>(this, kPictureTag),
                                         item ? QJsonValue(item->imageLink) : QJsonValue(), placeholder());
    if (auto *title = ui::viewWithTag<Label>(this, kTitleTag))
        title->setText(item ? RecordJson::keyText(item->title) : QString());
    // Not the video's own count: a number drawn for every fill.
    if (auto *count = ui::viewWithTag<Label>(this, kPlayCountTag))
        count->setText(CommonMethod::normPlayCountWithString(
            QString::number(CommonMethod::getRandomNumber(kPlayCountFrom, kPlayCountTo))));
}

void CollectionHeadReusableView::topMovieClick()
{
    // If the delegate is gone, the tap does nothing.
    if (MovieCollectionHeadDelegate *delegate = m_movieCollectionHeadDelegate.get())
        delegate->movieCollectionHeadClick();
}
