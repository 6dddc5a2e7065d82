#pragma once

#include "CollectionView.h"
#include "Controls.h"
#include "MovieModel.h"

#include <QJsonValue>
#include <QPointer>

class MovieCellEditDelegate
{
public:
    virtual ~MovieCellEditDelegate() = default;
    // The delete toggle's new selected state and its view tag.
    virtual void itemHasSelect(bool selected, int index) = 0;
};

// The poster cell of every grid: picture, optional mark over its top-left corner, title,
// play count, and the delete toggle of the personal lists' edit mode. Sub-views are built
// once from the frame given at construction.
class MovieCollectionViewCell : public CollectionViewCell
{
    Q_OBJECT
public:
    static constexpr int kPictureTag = 10;
    static constexpr int kTitleTag = 11;
    static constexpr int kPlayCountTag = 12;
    static constexpr int kDeleteTag = 13;

    explicit MovieCollectionViewCell(const QRectF &frame, QWidget *parent = nullptr);

    ImageView *markImgView() const { return m_markImgView; }
    Button *deleteMovieBtn() const { return m_deleteMovieBtn; }
    void setMovieCellEditDelegate(MovieCellEditDelegate *delegate) { m_movieCellEditDelegate.set(delegate); }

    // image: the picture's address; the null marker, a missing or an empty one shows the
    // placeholder. rate: the play count as decimal digits.
    void setCollectionCellDataWithImage(const QJsonValue &image, const QString &title, const QString &rate,
                                        const QColor &color);
    void deleteSelected();

    // Loads the address into the picture over the placeholder (the poster's, unless another
    // is given); without an address the placeholder shows and a load still under way for the
    // view's earlier address is dropped.
    static void loadPicture(ImageView *picture, const QJsonValue &address, const QPixmap &placeholder = {});
    static QPixmap placeholder();

    // The poster cell of a row of a list of videos, dequeued under identifier and filled from
    // the row: its picture (the field given), title and play count, the title in titleColor.
    // A row outside the list leaves the cell as it came.
    static CollectionViewCell *dequeuePoster(CollectionView *view, const QString &identifier,
                                             const IndexPath &indexPath, const QList<MovieListModel> &rows,
                                             const QColor &titleColor,
                                             FieldValue MovieListModel::*picture = &MovieListModel::bpic);

private:
    void createCellControls();

    QPointer<ImageView> m_markImgView;
    QPointer<Button> m_deleteMovieBtn;
    WeakDelegate<MovieCellEditDelegate> m_movieCellEditDelegate;
};
