#pragma once

#include "CollectionView.h"

#include <QSizeF>
#include <QString>

// The poster grid of the lists: 97 × 164 poster cells (MovieCollectionViewCell) spaced 7 points
// from each other and from the edges, on a transparent ground, scrolling down.
class PosterGridView : public CollectionView
{
    Q_OBJECT
public:
    static constexpr QSizeF kCellSize{97, 164};
    static constexpr qreal kSpacing = 7;

    static FlowLayout posterLayout();

    // A grid at frame whose cells come under cellIdentifier; laid on host when one is given.
    // The source and delegate are held weakly, as by every collection view.
    PosterGridView(const QRectF &frame, const QString &cellIdentifier, CollectionViewDataSource *dataSource,
                   CollectionViewDelegate *delegate, QWidget *host = nullptr);
};
