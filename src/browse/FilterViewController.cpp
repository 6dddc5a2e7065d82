/*
 * Builds and runs a filter sheet as a vertical collection view. Each section is one filter row,
 * shown under a header with the row's name, and each item is one of that row's values; only the
 * last section gets a footer, which holds the "完成" button. The choices live in m_selectDic, keyed
 * by row + 10, with the chosen index stored as text. viewDidLoad seeds the choices, cellForItem
 * paints the chosen cell, didSelectItem moves the mark and records it, and finishClick turns the
 * choices into field/value texts for the delegate. The owner must call
 * createCollectionViewWithFrame for the grid to exist, since registration, data source and the
 * first reload all happen there.
 */
#include "FilterViewController.h"

#include "AppTheme.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"

#include <QJsonArray>

// Cells and row views -----------------------------------------------------------------------

FilterCollectionViewCell::FilterCollectionViewCell(const QRectF &frame, QWidget *parent)
    : CollectionViewCell(parent)
{
    ui::setFrame(this, frame);
    // The label covers the whole cell, because it is built from the frame's size at the origin;
    // its text colour is set later by the sheet's paintCell.
    m_titleLbl = CustomControls::createLabelWithFrame(QRectF(QPointF(0, 0), frame.size()), ui::systemFont(13), Qt::gray,
                                                      kTitleTag);
    ui::addSubview(this, m_titleLbl);
}

void FilterCollectionViewCell::updataCellData(const QString &text)
{
    // m_titleLbl is a QPointer, so a label already destroyed reads as null and the text is
    // dropped.
    if (m_titleLbl)
        m_titleLbl->setText(text);
}

FilterHeadReusableView::FilterHeadReusableView(const QRectF &frame, QWidget *parent)
    : CollectionReusableView(parent)
{
    ui::setFrame(this, frame);
    const QPixmap picture = Images::named(QStringLiteral("Category_filterSelect"));
    const QSizeF size = Images::pointSize(picture);
    // The button is the picture's point size, 10 in from the left and resting on the header's
    // bottom edge: with a 25-high header and a 20-high picture it sits at y 5.
    auto *title = new Button(QRectF(10, frame.height() - size.height(), size.width(), size.height()), this);
    title->setBackgroundImage(picture);
    ui::setBackgroundColor(title, Qt::transparent);
    title->setTitleFont(ui::systemFont(15));
    title->setAdjustsImageWhenHighlighted(false);
    // No member keeps the button, so updataCellData finds it again by this tag.
    ui::setTag(title, kTitleTag);
    title->show();
}

void FilterHeadReusableView::updataCellData(const QString &title)
{
    // If no child with the tag is a Button, the title is dropped.
    if (auto *button = ui::viewWithTag<Button>(this, kTitleTag))
        button->setTitle(title);
}

FilterFootReusableView::FilterFootReusableView(const QRectF &frame, QWidget *parent)
    : CollectionReusableView(parent)
{
    ui::setFrame(this, frame);
    ui::setBackgroundColor(this, Qt::transparent);
}

// The sheet ---------------------------------------------------------------------------------

FilterViewController::FilterViewController(const QList<FilterDetailModel> &rows, const QMap<int, QString> &choices,
                                           QObject *parent)
    : ViewController(parent)
    , m_filterArr(rows)
    , m_selectDic(choices)
{}

FilterViewController::~FilterViewController() = default;

void FilterViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    // The first sheet of a column starts on every row's first value.
    if (m_selectDic.isEmpty())
        for (int row = 0; row < m_filterArr.size(); ++row)
            m_selectDic.insert(row + 10, QStringLiteral("0"));
    // A veil over the pages below the rows (also set here: the sheet is shown as a child of
    // the pager, which may not pass on its appearance).
    ui::setBackgroundColor(view(), QColor::fromRgbF(0.2, 0.2, 0.2, 0.2));
}

void FilterViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Reapplied on each appearance, on top of the colour set in viewDidLoad.
    ui::setBackgroundColor(view(), QColor::fromRgbF(0.2, 0.2, 0.2, 0.2));
}

QStringList FilterViewController::valuesOf(const FilterDetailModel &row)
{
    QStringList values;
    // A non-array value gives the row zero items, and finishClick then skips it.
    if (!row.valuesArray.isArray())
        return values;
    for (const QJsonValue &value : row.valuesArray.toArray())
        values << RecordJson::keyText(value);
    return values;
}

CollectionView *FilterViewController::createCollectionViewWithFrame(const QRectF &frame)
{
    FlowLayout layout;
    layout.itemSize = FilterCollectionViewCell::kCellSize;
    layout.sectionInset = QMarginsF(10, 10, 10, 10);
    layout.minimumInteritemSpacing = 10;
    layout.minimumLineSpacing = 10;
    layout.scrollDirection = FlowLayout::Direction::Vertical;
    auto *rows = new CollectionView(frame, layout);
    ui::setBackgroundColor(rows, ui::rgb(220, 216, 213));
    ui::setAlpha(rows, 0.98);
    rows->showsHorizontalScrollIndicator = false;
    rows->showsVerticalScrollIndicator = false;
    // These factories are what dequeueReusableCell and dequeueReusableSupplementaryView use to
    // build new views, so they must be registered before reloadData.
    rows->registerClass(kCellIdentifier, [] {
        return new FilterCollectionViewCell(QRectF(QPointF(0, 0), FilterCollectionViewCell::kCellSize));
    });
    // The width is read once here and captured, so headers and footers keep the device width
    // current at creation.
    const qreal width = DeviceProfile::current().width;
    rows->registerSupplementaryClass(CollectionElementKind::Header, kHeaderIdentifier, [width] {
        return new FilterHeadReusableView(QRectF(0, 0, width, FilterHeadReusableView::kHeight));
    });
    rows->registerSupplementaryClass(CollectionElementKind::Footer, kFooterIdentifier, [width] {
        return new FilterFootReusableView(QRectF(0, 0, width, FilterFootReusableView::kHeight));
    });
    rows->setDataSource(this);
    rows->setDelegate(this);
    ui::addSubview(view(), rows);
    m_collectionView = rows;
    // Reloads only after the cell classes, the data source and the delegate are in place, so the
    // first pass can dequeue cells.
    rows->reloadData();
    return rows;
}

int FilterViewController::chosenIndex(int row) const
{
    // Row 0 reads key 10. A missing key gives an empty string, and toInt turns that into 0, so a
    // row with no stored choice counts its first value as chosen.
    return m_selectDic.value(row + 10).toInt();
}

int FilterViewController::numberOfSections(CollectionView *)
{
    return int(m_filterArr.size());
}

int FilterViewController::numberOfItems(CollectionView *, int section)
{
    if (section < 0 || section >= m_filterArr.size())
        return 0;
    // valuesOf parses the row's JSON again on every call; there is no cache.
    return int(valuesOf(m_filterArr.at(section)).size());
}

void FilterViewController::paintCell(FilterCollectionViewCell *cell, bool chosen)
{
    // A null cell, or a cell whose label is gone, is left alone, so callers may pass whatever the
    // collection view returned.
    if (cell && cell->titleLbl())
        cell->titleLbl()->setTextColor(chosen ? AppTheme::selectionGreen() : QColor(Qt::black));
}

CollectionViewCell *FilterViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    // The static_cast depends on kCellIdentifier being registered only with the
    // FilterCollectionViewCell factory.
    auto *cell =
        static_cast<FilterCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    const int row = indexPath.section;
    // An index out of range still returns the dequeued cell, left as it was.
    if (!cell || row < 0 || row >= m_filterArr.size())
        return cell;
    const QStringList values = valuesOf(m_filterArr.at(row));
    if (indexPath.item() < 0 || indexPath.item() >= values.size())
        return cell;
    // Both colours are set explicitly, so a reused cell that was green for another row turns black
    // when it is not chosen here.
    paintCell(cell, indexPath.item() == chosenIndex(row));
    cell->updataCellData(values.at(indexPath.item()));
    return cell;
}

CollectionReusableView *FilterViewController::viewForSupplementaryElement(CollectionView *collectionView,
                                                                          const QString &kind,
                                                                          const IndexPath &indexPath)
{
    const int row = indexPath.section;
    if (row < 0 || row >= m_filterArr.size())
        return nullptr;
    // Every section gets a header. Any other kind gets nothing unless it is the footer of the last
    // section.
    if (kind == CollectionElementKind::Header) {
        auto *header = static_cast<FilterHeadReusableView *>(
            collectionView->dequeueReusableSupplementaryView(kind, kHeaderIdentifier, indexPath));
        if (header) {
            ui::setBackgroundColor(header, Qt::transparent);
            header->updataCellData(RecordJson::keyText(m_filterArr.at(row).name));
        }
        return header;
    }
    if (kind != CollectionElementKind::Footer || row != m_filterArr.size() - 1)
        return nullptr;
    auto *footer = collectionView->dequeueReusableSupplementaryView(kind, kFooterIdentifier, indexPath);
    // Only the first footer handed in gets the button and the line; after that createFinishButton
    // returns at once.
    if (footer)
        createFinishButton(footer);
    return footer;
}

void FilterViewController::createFinishButton(QWidget *footer)
{
    // Made once, in the first footer the sheet is given.
    if (m_backButton)
        return;
    const qreal width = DeviceProfile::current().width;
    // The button is 100 wide and centred, 38 high, at the footer's top: a 320-wide device puts it
    // at x 110.
    auto *button = new Button(QRectF(width / 2 - 50, 19 - 19, 100, 38), footer);
    ui::setBackgroundColor(button, Qt::transparent);
    button->setTitle(QStringLiteral("完成"));
    button->setTitleColor(Qt::gray);
    ui::setTag(button, kFinishTag);
    connect(button, &Button::clicked, this, &FilterViewController::finishClick);
    button->show();
    // Storing the button is what makes later calls return early.
    m_backButton = button;
    // A 1-point grey line across the footer's top, full device width.
    auto *line = new ImageView(footer);
    ui::setFrame(line, QRectF(0, 0, width, 1));
    ui::setBackgroundColor(line, Qt::gray);
    ui::setTag(line, kLineTag);
    line->show();
}

QSizeF FilterViewController::referenceSizeForHeader(CollectionView *, const FlowLayout &, int)
{
    return {qreal(DeviceProfile::current().width), FilterHeadReusableView::kHeight};
}

QSizeF FilterViewController::referenceSizeForFooter(CollectionView *, const FlowLayout &, int section)
{
    // Only the last section reserves footer space: with 4 rows, only section 3 gets a height of
    // 30, and the others get a zero size.
    if (section != m_filterArr.size() - 1)
        return {};
    return {qreal(DeviceProfile::current().width), FilterFootReusableView::kHeight};
}

void FilterViewController::didSelectItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    const int row = indexPath.section;
    // valuesOf is parsed here only to check the bounds.
    if (row < 0 || row >= m_filterArr.size() || indexPath.item() < 0 ||
        indexPath.item() >= valuesOf(m_filterArr.at(row)).size())
        return;
    const int before = chosenIndex(row);
    // The old cell is greyed only if it differs from the tapped one, so tapping the chosen value
    // just repaints it green.
    if (before != indexPath.item())
        paintCell(qobject_cast<FilterCollectionViewCell *>(collectionView->cellForItem(IndexPath{row, before})), false);
    paintCell(qobject_cast<FilterCollectionViewCell *>(collectionView->cellForItem(indexPath)), true);
    // Row 1, item 3 stores key 11 → "3". The change is held only here until finishClick reports
    // it.
    m_selectDic.insert(row + 10, QString::number(indexPath.item()));
}

void FilterViewController::finishClick()
{
    QMap<QString, QString> data;
    for (int row = 0; row < m_filterArr.size(); ++row) {
        const QStringList values = valuesOf(m_filterArr.at(row));
        const int chosen = chosenIndex(row);
        // A row without the chosen value (a dimension without values) sets nothing.
        if (chosen < 0 || chosen >= values.size())
            continue;
        // The key is the row's filed text, and QMap::insert replaces, so when two rows share a
        // field the later row's value wins.
        data.insert(RecordJson::keyText(m_filterArr.at(row).filed), values.at(chosen));
    }
    // m_delegate is weak. With no delegate, the choices stay only in m_selectDic; the delegate
    // also gets m_selectDic so it can reopen the sheet with the same marks.
    if (FilterDelegate *delegate = m_delegate.get())
        delegate->filterFinishWithData(data, m_selectDic);
}
