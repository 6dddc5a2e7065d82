/*
 * A home module: a title row button across the top and, below it, a non-scrolling single-section
 * collection view with this view as its data source and delegate. The cell count depends only on
 * the type and on whether the list is empty. cellForItem fills cells from m_movieArray by row and
 * blanks the rest. updateTemplateViewWithData swaps the list and reloads. Taps on the row report
 * the type, and taps on filled cells report row and type, both to a weakly held delegate.
 */
#include "MovieTemplateView.h"

#include "CustomControls.h"
#include "DeviceProfile.h"
#include "HomeStyle.h"
#include "MovieCollectionViewCell.h"

namespace {

constexpr int kCustomCells = 3;
constexpr int kOtherCells = 6;
const QSizeF kCellSize(97, 164);

} // namespace

MovieTemplateView::MovieTemplateView(const QRectF &frame, const QString &title, const QList<MovieListModel> &data,
                                     const QString &type, QWidget *parent)
    : View(frame, parent)
    , m_moreTitle(title)
    , m_movieType(type)
    , m_movieArray(data)
{
    ui::setBackgroundColor(this, Qt::white);
    createMoreBtn();
    createCollectionView();
}

void MovieTemplateView::createMoreBtn()
{
    const qreal w = DeviceProfile::current().width;
    Button *row = CustomControls::createBtnWithFrame(QRectF(7, 6, w - 14, 22), ui::systemFont(17), QPixmap(), QString(),
                                                     kMoreButtonTag);
    row->setAdjustsImageWhenHighlighted(false);
    connect(row, &Button::clicked, this, [this, row] { moreMovieClick(row); });
    ui::addSubview(this, row);

    // The title takes the first third and "更多" the last; the middle stays blank. With w = 375 the
    // row is 361 wide and each third about 120.3.
    const qreal third = row->width() / 3.0;
    Label *title = CustomControls::createLabelWithFrame(QRectF(0, 0, third, 22), ui::systemFont(17), HomeStyle::green(),
                                                        kTitleLabelTag);
    title->setTextAlignment(Qt::AlignLeft);
    title->setText(m_moreTitle);
    ui::addSubview(row, title);

    Label *more = CustomControls::createLabelWithFrame(QRectF(third * 2, 0, third, 22), ui::systemFont(17),
                                                       HomeStyle::grey(), kMoreLabelTag);
    more->setTextAlignment(Qt::AlignRight);
    more->setText(QStringLiteral("更多"));
    ui::addSubview(row, more);
}

void MovieTemplateView::createCollectionView()
{
    FlowLayout layout;
    layout.scrollDirection = FlowLayout::Direction::Vertical;
    layout.minimumInteritemSpacing = 7;
    layout.minimumLineSpacing = 5;
    // Starts under the 28-high title band, whose row spans y 6 to 28.
    m_collectionView =
        new CollectionView(QRectF(0, kTitleRowHeight, width(), height() - kTitleRowHeight), layout, this);
    ui::setBackgroundColor(m_collectionView, Qt::transparent);
    // With scrolling off, cells that fall outside the frame cannot be reached.
    m_collectionView->scrollEnabled = false;
    m_collectionView->registerClass(kCellIdentifier,
                                    [] { return new MovieCollectionViewCell(QRectF(QPointF(0, 0), kCellSize)); });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    // Reloaded only after the data source is set, so the first load asks this view.
    m_collectionView->reloadData();
}

void MovieTemplateView::updateTemplateViewWithData(const QList<MovieListModel> &data)
{
    m_movieArray = data;
    if (m_collectionView)
        m_collectionView->reloadData();
}

void MovieTemplateView::moreMovieClick(Button *)
{
    if (MovieTemplateDelegate *d = m_movieTemplateDelegate.get())
        d->movieMoreClickWithType(m_movieType);
}

int MovieTemplateView::numberOfItems(CollectionView *, int)
{
    // The grid keeps its shape whatever the number of items; only an empty module has none.
    if (m_movieArray.isEmpty())
        return 0;
    // For example, "custom" with one item gives 3 cells: one filled and two placeholders.
    return m_movieType == kCustomType ? kCustomCells : kOtherCells;
}

CollectionViewCell *MovieTemplateView::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    // The cast relies on kCellIdentifier being registered only with MovieCollectionViewCell.
    auto *cell =
        static_cast<MovieCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell)
        return nullptr;
    if (indexPath.row < m_movieArray.size()) {
        const MovieListModel &item = m_movieArray.at(indexPath.row);
        cell->setCollectionCellDataWithImage(item.bpic, RecordJson::keyText(item.title),
                                             RecordJson::keyText(item.playCount), HomeStyle::darkGrey());
    } else {
        // A cell beyond the list: the placeholder, also in a cell that showed an item before.
        cell->setCollectionCellDataWithImage(QJsonValue(), QString(), QString(), HomeStyle::darkGrey());
    }
    return cell;
}

QSizeF MovieTemplateView::sizeForItem(CollectionView *, const FlowLayout &, const IndexPath &)
{
    return kCellSize;
}

QMarginsF MovieTemplateView::insetForSection(CollectionView *, const FlowLayout &, int)
{
    return QMarginsF(7, 5, 7, 5);
}

void MovieTemplateView::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    // Placeholder cells lie past the end of the list, so their taps stop here.
    if (indexPath.row < 0 || indexPath.row >= m_movieArray.size())
        return;
    if (MovieTemplateDelegate *d = m_movieTemplateDelegate.get())
        d->movieItemSelectWithIndex(indexPath.row, m_movieType);
}
