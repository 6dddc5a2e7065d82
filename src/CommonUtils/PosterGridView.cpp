/*
 * Builds the lists' vertical poster grid. posterLayout gives a flow layout whose items are
 * kCellSize, with kSpacing on every edge inset and between items and lines. The constructor
 * applies that layout, registers the cell factory, wires the source and delegate, and lays the
 * grid on host when one is given.
 */
#include "PosterGridView.h"

#include "MovieCollectionViewCell.h"

FlowLayout PosterGridView::posterLayout()
{
    FlowLayout layout;
    layout.scrollDirection = FlowLayout::Direction::Vertical;
    layout.itemSize = kCellSize;
    layout.sectionInset = QMarginsF(kSpacing, kSpacing, kSpacing, kSpacing);
    layout.minimumInteritemSpacing = kSpacing;
    layout.minimumLineSpacing = kSpacing;
    return layout;
}

PosterGridView::PosterGridView(const QRectF &frame, const QString &cellIdentifier, CollectionViewDataSource *dataSource,
                               CollectionViewDelegate *delegate, QWidget *host)
    : CollectionView(frame, posterLayout())
{
    ui::setBackgroundColor(this, Qt::transparent);
    // Each new cell is made at kCellSize, the same size the layout gives its items.
    registerClass(cellIdentifier, [] { return new MovieCollectionViewCell(QRectF(QPointF(0, 0), kCellSize)); });
    setDataSource(dataSource);
    setDelegate(delegate);
    if (host)
        ui::addSubview(host, this);
}
