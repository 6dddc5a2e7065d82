/*
 * Builds a poster cell's picture, corner mark, hidden delete toggle, title and play count once,
 * then fills them per row. Labels and picture are found again through their view tags. The toggle
 * reports taps to a weakly held delegate.
 */
#include "MovieCollectionViewCell.h"

#include "CommonMethod.h"
#include "CustomControls.h"
#include "Images.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// The whole number a text starts with, as the play counts are read: "" and "abc" give 0.
qint64 integerValue(const QString &text)
{
    // Only a leading run of digits counts, so "12万" reads as 12 and "abc" as 0.
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const QRegularExpressionMatch m = leading.match(text);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

} // namespace

MovieCollectionViewCell::MovieCollectionViewCell(const QRectF &frame, QWidget *parent)
    : CollectionViewCell(parent)
{
    ui::setFrame(this, frame);
    createCellControls();
}

QPixmap MovieCollectionViewCell::placeholder()
{
    return Images::named(QStringLiteral("Tolva_Default_Small"));
}

void MovieCollectionViewCell::createCellControls()
{
    const qreal w = width(), h = height();
    // The picture leaves 34 points below it: an 18-point title line and a 14-point play-count line
    // starting at h-16.
    ImageView *picture = CustomControls::createImgView(QRectF(0, 0, w, h - 34), placeholder(), kPictureTag);
    ui::setUserInteractionEnabled(picture, true);
    ui::addSubview(this, picture);

    // As a child of the picture, the mark sits over the picture's top-left corner.
    m_markImgView = new ImageView(picture);
    ui::setFrame(m_markImgView, 0, 0, 22, 18);
    m_markImgView->show();

    const QPixmap unselected = Images::named(QStringLiteral("Parsonal_delete_unselected"));
    const QSizeF size = Images::pointSize(unselected);
    // The toggle is sized from its image's point size and placed at the picture's top-right
    // corner.
    m_deleteMovieBtn = new Button(QRectF(picture->width() - size.width(), 0, size.width(), size.height()), picture);
    m_deleteMovieBtn->setBackgroundImage(unselected, Button::Normal);
    m_deleteMovieBtn->setBackgroundImage(Images::named(QStringLiteral("Parsonal_delete_selected")), Button::Selected);
    ui::setTag(m_deleteMovieBtn, kDeleteTag);
    m_deleteMovieBtn->hide();
    connect(m_deleteMovieBtn, &Button::clicked, this, &MovieCollectionViewCell::deleteSelected);

    Label *title = CustomControls::createLabelWithFrame(QRectF(0, h - 34, w, 18), ui::systemFont(12),
                                                        ui::rgb(43, 43, 43), kTitleTag);
    title->setTextAlignment(Qt::AlignLeft);
    ui::addSubview(this, title);

    Label *count = CustomControls::createLabelWithFrame(QRectF(0, h - 16, w, 14), ui::systemFont(11),
                                                        QColor::fromRgbF(0.5, 0.5, 0.5), kPlayCountTag);
    count->setTextAlignment(Qt::AlignLeft);
    ui::addSubview(this, count);
}

void MovieCollectionViewCell::loadPicture(ImageView *picture, const QJsonValue &address, const QPixmap &placeholder)
{
    if (!picture)
        return;
    // A non-string or blank address gives an empty URL, so the placeholder shows.
    const QString text = address.isString() ? address.toString().trimmed() : QString();
    picture->setImageWithUrl(text.isEmpty() ? QUrl() : QUrl(text),
                             placeholder.isNull() ? MovieCollectionViewCell::placeholder() : placeholder);
}

void MovieCollectionViewCell::setCollectionCellDataWithImage(const QJsonValue &image, const QString &title,
                                                             const QString &rate, const QColor &color)
{
    loadPicture(ui::viewWithTag<ImageView>(this, kPictureTag), image);
    if (auto *label = ui::viewWithTag<Label>(this, kTitleTag)) {
        label->setTextColor(color);
        label->setText(title);
    }
    if (auto *label = ui::viewWithTag<Label>(this, kPlayCountTag))
        label->setText(integerValue(rate) < 1 ? rate : CommonMethod::normPlayCountWithString(rate));
}

void MovieCollectionViewCell::deleteSelected()
{
    // Only the toggle the edit mode shows takes taps.
    if (!m_deleteMovieBtn || m_deleteMovieBtn->isHidden())
        return;
    m_deleteMovieBtn->setSelected(!m_deleteMovieBtn->isSelected());
    // The delegate gets the toggle's state after the flip and the toggle's current tag, which is
    // kDeleteTag unless a caller has retagged it.
    if (MovieCellEditDelegate *d = m_movieCellEditDelegate.get())
        d->itemHasSelect(m_deleteMovieBtn->isSelected(), ui::tag(m_deleteMovieBtn));
}

CollectionViewCell *MovieCollectionViewCell::dequeuePoster(CollectionView *view, const QString &identifier,
                                                           const IndexPath &indexPath,
                                                           const QList<MovieListModel> &rows, const QColor &titleColor,
                                                           FieldValue MovieListModel::*picture)
{
    // The cast assumes identifier was registered for this cell class.
    auto *cell = static_cast<MovieCollectionViewCell *>(view->dequeueReusableCell(identifier, indexPath));
    // A null cell or an index outside rows returns the cell unfilled.
    if (!cell || indexPath.item() < 0 || indexPath.item() >= rows.size())
        return cell;
    const MovieListModel &row = rows.at(indexPath.item());
    // The member pointer picks which picture field of the row is shown.
    cell->setCollectionCellDataWithImage(row.*picture, RecordJson::keyText(row.title),
                                         RecordJson::keyText(row.playCount), titleColor);
    return cell;
}
