/*
 * Builds a top list's section header once, then switches it between two states: updataHeadCellData
 * shows a first place, and clearHeadCellData returns it to the new-header look with topIndex at
 * kNoIndex. The picture, title and value labels are found again by tag; the section label and the
 * mark are reached through guarded pointers. A tap on the picture reports the header's current
 * topIndex to the delegate. updataHeadCellData leaves topIndex alone, so it is set from outside.
 */
#include "TopHeadReusableView.h"

#include "ColumnModels.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"

#include <QUrl>

TopHeadReusableView::TopHeadReusableView(const QRectF &frame, QWidget *parent)
    : CollectionReusableView(parent)
{
    ui::setFrame(this, frame);
    createHeadCellControls();
}

QPixmap TopHeadReusableView::placeholder()
{
    return Images::named(QStringLiteral("Tolva_Default_Middle"));
}

void TopHeadReusableView::createHeadCellControls()
{
    const qreal w = DeviceProfile::current().width;

    m_typeLbl = CustomControls::createLabelWithFrame(QRectF(9, 0, w / 2, 30), ui::systemFont(16), ui::rgb(43, 43, 43),
                                                     kTypeLabelTag);
    m_typeLbl->setTextAlignment(Qt::AlignLeft);
    ui::addSubview(this, m_typeLbl);
    m_typeLbl->hide(); // until the header holds a first place

    ImageView *picture = CustomControls::createImgView(QRectF(7.5, 30, w - 15, 160), QPixmap(), kPictureTag);
    connect(picture, &ImageView::tapped, this, &TopHeadReusableView::topOneMovieSelect);
    ui::addSubview(this, picture);

    m_markImgView = new ImageView;
    ui::setFrame(m_markImgView, 0, 0, 52, 43);
    ui::setBackgroundColor(m_markImgView, Qt::transparent);
    // The mark is a child of the picture, so it sits at the picture's top-left corner and moves
    // with it; within these methods its image is only ever cleared.
    ui::addSubview(picture, m_markImgView);

    Label *title = CustomControls::createLabelWithFrame(QRectF(7.5, 190, w - 15, 20), ui::systemFont(14),
                                                        QColor(Qt::black), kTitleLabelTag);
    title->setTextAlignment(Qt::AlignLeft);
    ui::addSubview(this, title);

    Label *value = CustomControls::createLabelWithFrame(QRectF(7.5, 210, w - 15, 20), ui::systemFont(11),
                                                        QColor::fromRgbF(0.5, 0.5, 0.5), kValueLabelTag);
    value->setTextAlignment(Qt::AlignLeft);
    ui::addSubview(this, value);
}

ImageView *TopHeadReusableView::pictureView() const
{
    // The cast only lets the const getter call viewWithTag, which takes a non-const view.
    return ui::viewWithTag<ImageView>(const_cast<TopHeadReusableView *>(this), kPictureTag);
}

void TopHeadReusableView::updataHeadCellData(const TopListModel &item, const QString &cateType)
{
    if (m_typeLbl)
        m_typeLbl->show();
    // An hpic that is not a string, or is blank after trimming, passes an empty URL along with the
    // placeholder.
    const QString address = item.hpic.isString() ? item.hpic.toString().trimmed() : QString();
    if (ImageView *picture = pictureView())
        picture->setImageWithUrl(address.isEmpty() ? QUrl() : QUrl(address), placeholder());
    if (auto *title = ui::viewWithTag<Label>(this, kTitleLabelTag))
        title->setText(RecordJson::keyText(item.title));
    if (auto *value = ui::viewWithTag<Label>(this, kValueLabelTag))
        value->setText(QStringLiteral("%1 %2").arg(cateType, RecordJson::keyText(item.value)));
}

void TopHeadReusableView::clearHeadCellData()
{
    topIndex = kNoIndex;
    if (m_typeLbl)
        m_typeLbl->hide();
    // An empty address also drops a load still under way for the earlier first place.
    if (ImageView *picture = pictureView())
        picture->setImageWithUrl(QUrl(), QPixmap());
    if (m_markImgView)
        m_markImgView->setImage(QPixmap());
    if (auto *title = ui::viewWithTag<Label>(this, kTitleLabelTag))
        title->setText(QString());
    if (auto *value = ui::viewWithTag<Label>(this, kValueLabelTag))
        value->setText(QString());
}

void TopHeadReusableView::topOneMovieSelect()
{
    // A cleared header still reports, with kNoIndex; without a delegate the tap is dropped.
    if (TopHeadDelegate *delegate = m_topHeadDelegate.get())
        delegate->topHeadMovieSelectedWithIndex(topIndex);
}
