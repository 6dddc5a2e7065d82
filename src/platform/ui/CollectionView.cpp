/*
 * Implements a scrolling collection of reusable cells, headers and footers placed by a flow
 * layout. reloadData recycles every shown view into pools keyed by kind and reuse identifier.
 * computeLayout then asks the data source and delegate, or default delegate values, for counts,
 * sizes, insets and spacing, and stores one frame per item plus optional header and footer frames
 * per section. layoutVisibleContent keeps, fetches or recycles views so that only those meeting
 * the visible rect sit in the content view. The dequeue methods prefer pooled views and otherwise
 * call registered factories. Taps go from a cell up to its collection, which updates the selection
 * and tells the delegate.
 */
#include "CollectionView.h"

#include "UiLog.h"

#include <QMouseEvent>

namespace {

// Marks a cell already counted in m_created, so a pooled cell that comes back is not counted
// again.
constexpr char kKnown[] = "tolvaKnownCell";
const QString kCellKind = QStringLiteral("cell");

// Cells and supplementary views share one key space, and cells use the kind "cell".
QString poolKey(const QString &kind, const QString &identifier)
{
    return kind + u'/' + identifier;
}

// A placed cell sits under the content view, so its collection is found by walking up the parents.
CollectionView *owningCollection(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (auto *c = qobject_cast<CollectionView *>(w))
            return c;
    }
    return nullptr;
}

} // namespace

CollectionReusableView::CollectionReusableView(QWidget *parent)
    : View(parent)
{}

CollectionViewCell::CollectionViewCell(QWidget *parent)
    : CollectionReusableView(parent)
{}

void CollectionViewCell::mousePressEvent(QMouseEvent *event)
{
    // Accepting stops the press from reaching the parent widgets; the highlight lasts while the
    // press is held.
    event->accept();
    setHighlighted(true);
}

void CollectionViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    setHighlighted(false);
    // A release outside the cell ends the highlight without a tap, so dragging off cancels it.
    if (!rect().contains(event->position().toPoint()))
        return;
    if (CollectionView *c = owningCollection(this))
        c->cellTapped(this);
}

CollectionView::CollectionView(const FlowLayout &layout, QWidget *parent)
    : ScrollView(parent)
    , m_layout(layout)
{}

CollectionView::CollectionView(const QRectF &frame, const FlowLayout &layout, QWidget *parent)
    : CollectionView(layout, parent)
{
    ui::setFrame(this, frame);
}

CollectionView::~CollectionView() = default;

void CollectionView::setLayout(const FlowLayout &layout)
{
    // A new layout recomputes every frame through reloadData, which also recycles the shown views.
    m_layout = layout;
    reloadData();
}

void CollectionView::setDelegate(CollectionViewDelegate *delegate)
{
    m_collectionDelegate.set(delegate);
    // The collection reads the flow callbacks and didSelectItem from its own copy; the ScrollView
    // base gets the same object.
    ScrollView::setDelegate(delegate);
}

void CollectionView::registerClass(const QString &identifier, std::function<CollectionViewCell *()> factory)
{
    m_factories.insert(identifier, std::move(factory));
}

void CollectionView::registerSupplementaryClass(const QString &kind, const QString &identifier,
                                                std::function<CollectionReusableView *()> factory)
{
    m_supplementaryFactories.insert(poolKey(kind, identifier), std::move(factory));
}

CollectionViewCell *CollectionView::dequeueReusableCell(const QString &identifier, const IndexPath &)
{
    // operator[] creates an empty pool the first time an identifier is used.
    auto &pool = m_pool[poolKey(kCellKind, identifier)];
    while (!pool.empty()) {
        QPointer<CollectionReusableView> view = pool.back();
        pool.pop_back();
        // Pooled entries are QPointers, so cells destroyed while pooled come back null and are
        // skipped. Selection and highlight are cleared before prepareForReuse runs.
        if (auto *cell = qobject_cast<CollectionViewCell *>(view.data())) {
            cell->setSelected(false);
            cell->setHighlighted(false);
            cell->prepareForReuse();
            return cell;
        }
    }
    // With the pool empty, the factory makes a new cell. The recorded identifier sends the cell
    // back to this same pool later.
    auto factory = m_factories.value(identifier);
    if (!factory) {
        qCWarning(lcUi) << "no cell class registered for" << identifier;
        return nullptr;
    }
    CollectionViewCell *cell = factory();
    if (cell)
        cell->m_reuseIdentifier = identifier;
    return cell;
}

CollectionReusableView *CollectionView::dequeueReusableSupplementaryView(const QString &kind, const QString &identifier,
                                                                         const IndexPath &)
{
    const QString key = poolKey(kind, identifier);
    auto &pool = m_pool[key];
    while (!pool.empty()) {
        QPointer<CollectionReusableView> view = pool.back();
        pool.pop_back();
        if (view) {
            view->prepareForReuse();
            return view;
        }
    }
    // Supplementary factories are keyed by kind and identifier together, so a header and a footer
    // may share an identifier.
    auto factory = m_supplementaryFactories.value(key);
    if (!factory) {
        qCWarning(lcUi) << "no supplementary view registered for" << key;
        return nullptr;
    }
    CollectionReusableView *view = factory();
    if (view) {
        view->m_reuseIdentifier = identifier;
        view->setProperty("tolvaKind", kind);
    }
    return view;
}

int CollectionView::numberOfItems(int section) const
{
    // Counts come from the computed layout, not from the data source, so they change only when the
    // layout is recomputed.
    return section >= 0 && section < numberOfSections() ? int(m_sections[size_t(section)].items.size()) : 0;
}

bool CollectionView::validIndexPath(const IndexPath &p) const
{
    return p.row >= 0 && p.row < numberOfItems(p.section);
}

void CollectionView::reloadData()
{
    // Every shown view is hidden and pooled first, so layoutVisibleContent asks the data source
    // afresh for all of them.
    for (auto &cell : m_visible) {
        if (cell) {
            cell->hide();
            m_pool[poolKey(kCellKind, cell->reuseIdentifier())].emplace_back(cell.data());
        }
    }
    m_visible.clear();
    for (auto it = m_visibleSupplementary.begin(); it != m_visibleSupplementary.end(); ++it) {
        if (it.value()) {
            it.value()->hide();
            m_pool[poolKey(it.key().first, it.value()->reuseIdentifier())].emplace_back(it.value());
        }
    }
    m_visibleSupplementary.clear();
    computeLayout();
    // A selection beyond the new counts is dropped. One still in range stays, even if the data
    // under it has moved.
    if (m_selected && !validIndexPath(*m_selected))
        m_selected.reset();
    layoutVisibleContent();
}

void CollectionView::computeLayout()
{
    CollectionViewDataSource *ds = m_dataSource.get();
    CollectionViewDelegate *d = m_collectionDelegate.get();
    // Without a delegate, a default-constructed CollectionViewDelegate supplies the base class's
    // sizes, insets and spacing.
    CollectionViewDelegate defaults;
    CollectionViewDelegate &flow = d ? *d : defaults;
    const bool vertical = m_layout.scrollDirection == FlowLayout::Direction::Vertical;
    const qreal crossExtent = vertical ? width() : height();
    // Work in (main, cross) axes: main is the scrolling direction.
    const auto rectOf = [vertical](qreal main, qreal cross, qreal mainSize, qreal crossSize) {
        return vertical ? QRectF(cross, main, crossSize, mainSize) : QRectF(main, cross, mainSize, crossSize);
    };
    std::vector<Section> sections;
    // Negative counts count as zero. Because count is zero without a data source,
    // ds->numberOfItems below is reached only when ds exists.
    const int count = ds ? qMax(0, ds->numberOfSections(this)) : 0;
    qreal main = 0;
    for (int s = 0; s < count; ++s) {
        Section sec;
        const QSizeF headerSize = flow.referenceSizeForHeader(this, m_layout, s);
        const qreal headerMain = vertical ? headerSize.height() : headerSize.width();
        // A header with no positive extent gets no frame and takes no space. A header frame spans
        // the whole cross extent and ignores the insets.
        if (headerMain > 0)
            sec.header = rectOf(main, 0, headerMain, crossExtent);
        main += qMax(0.0, headerMain);
        const QMarginsF inset = flow.insetForSection(this, m_layout, s);
        const qreal crossStart = vertical ? inset.left() : inset.top();
        const qreal crossEnd = vertical ? inset.right() : inset.bottom();
        const qreal available = crossExtent - crossStart - crossEnd;
        const qreal interitem = flow.minimumInteritemSpacingForSection(this, m_layout, s);
        const qreal lineSpacing = flow.minimumLineSpacingForSection(this, m_layout, s);
        main += vertical ? inset.top() : inset.left();
        const int items = qMax(0, ds->numberOfItems(this, s));
        std::vector<QSizeF> sizes;
        sizes.reserve(size_t(items));
        for (int i = 0; i < items; ++i)
            sizes.push_back(flow.sizeForItem(this, m_layout, {s, i}));
        sec.items.resize(size_t(items));
        int first = 0;
        bool firstLine = true;
        while (first < items) {
            // Fill a line greedily; an item wider than the line still gets a line of its own.
            int last = first;
            qreal used = vertical ? sizes[size_t(first)].width() : sizes[size_t(first)].height();
            qreal lineMain = vertical ? sizes[size_t(first)].height() : sizes[size_t(first)].width();
            while (last + 1 < items) {
                const QSizeF next = sizes[size_t(last + 1)];
                const qreal cross = vertical ? next.width() : next.height();
                // The 1e-6 slack keeps exact fits on the line: three 100-point items with 10-point
                // spacing fit in 320 points.
                if (used + interitem + cross > available + 1e-6)
                    break;
                used += interitem + cross;
                lineMain = qMax(lineMain, vertical ? next.height() : next.width());
                ++last;
            }
            if (!firstLine)
                main += lineSpacing;
            firstLine = false;
            const int n = last - first + 1;
            qreal sumCross = 0;
            for (int i = first; i <= last; ++i)
                sumCross += vertical ? sizes[size_t(i)].width() : sizes[size_t(i)].height();
            // Leftover cross space is spread between the items, so the line is justified. For
            // example, 3 items of 100 in 340 points get gaps of 20, at 0, 120 and 240 past
            // crossStart. A lone item is centred instead, so interitem acts only as a minimum.
            const qreal gap = n > 1 ? (available - sumCross) / (n - 1) : 0;
            qreal cross = n > 1 ? crossStart : crossStart + (available - sumCross) / 2;
            for (int i = first; i <= last; ++i) {
                const QSizeF sz = sizes[size_t(i)];
                const qreal itemMain = vertical ? sz.height() : sz.width();
                const qreal itemCross = vertical ? sz.width() : sz.height();
                // An item shorter than its line along the main axis is centred within the line.
                sec.items[size_t(i)] = rectOf(main + (lineMain - itemMain) / 2, cross, itemMain, itemCross);
                cross += itemCross + gap;
            }
            main += lineMain;
            first = last + 1;
        }
        main += vertical ? inset.bottom() : inset.right();
        const QSizeF footerSize = flow.referenceSizeForFooter(this, m_layout, s);
        const qreal footerMain = vertical ? footerSize.height() : footerSize.width();
        if (footerMain > 0)
            sec.footer = rectOf(main, 0, footerMain, crossExtent);
        main += qMax(0.0, footerMain);
        sections.push_back(std::move(sec));
    }
    m_sections = std::move(sections);
    // While m_laying is raised, any call of layoutVisibleContent made during setContentSize
    // returns at once.
    m_laying = true;
    setContentSize(vertical ? QSizeF(width(), main) : QSizeF(main, height()));
    m_laying = false;
}

void CollectionView::place(CollectionReusableView *view, const QRectF &frame)
{
    // A view reparents only on its first placement; a pooled view keeps its parent and is moved
    // and shown again.
    if (view->parentWidget() != contentView())
        view->setParent(contentView());
    ui::setFrame(view, frame);
    view->show();
}

void CollectionView::layoutVisibleContent()
{
    CollectionViewDataSource *ds = m_dataSource.get();
    if (m_laying || !ds)
        return;
    m_laying = true;
    // The visible area in content coordinates is the content offset combined with the view's own
    // size.
    const QRectF visible(contentOffset(), QSizeF(size()));
    QMap<IndexPath, QPointer<CollectionViewCell>> shown;
    QMap<std::pair<QString, int>, QPointer<CollectionReusableView>> shownSupplementary;
    for (int s = 0; s < numberOfSections(); ++s) {
        const Section &sec = m_sections[size_t(s)];
        for (const auto &[kind, frame] : {std::pair{CollectionElementKind::Header, sec.header},
                                          std::pair{CollectionElementKind::Footer, sec.footer}}) {
            if (frame.isEmpty() || !frame.intersects(visible))
                continue;
            const auto key = std::pair{kind, s};
            // take removes the view from the old map, so whatever remains there after the loop has
            // scrolled out of view.
            QPointer<CollectionReusableView> view = m_visibleSupplementary.take(key);
            if (!view)
                view = ds->viewForSupplementaryElement(this, kind, {s, 0});
            if (!view)
                continue;
            place(view, frame);
            shownSupplementary.insert(key, view);
        }
        for (int i = 0; i < int(sec.items.size()); ++i) {
            const QRectF &frame = sec.items[size_t(i)];
            if (!frame.intersects(visible))
                continue;
            const IndexPath p{s, i};
            // An on-screen cell is kept, so the data source is asked only for items that have just
            // come into view.
            QPointer<CollectionViewCell> cell = m_visible.take(p);
            if (!cell) {
                cell = ds->cellForItem(this, p);
                if (!cell) {
                    qCWarning(lcUi) << "collection data source gave no cell for" << p;
                    continue;
                }
                if (!cell->property(kKnown).toBool()) {
                    cell->setProperty(kKnown, true);
                    ++m_created;
                }
                // Selection is set only on newly fetched cells; kept cells already carry their
                // state.
                cell->setSelected(m_selected == p);
            }
            place(cell, frame);
            shown.insert(p, cell);
        }
    }
    // Cells still left in m_visible were not taken, so they are now off screen; they are hidden
    // and pooled by reuse identifier.
    for (auto &cell : m_visible) {
        if (cell) {
            cell->hide();
            m_pool[poolKey(kCellKind, cell->reuseIdentifier())].emplace_back(cell.data());
        }
    }
    for (auto it = m_visibleSupplementary.begin(); it != m_visibleSupplementary.end(); ++it) {
        if (it.value()) {
            it.value()->hide();
            m_pool[poolKey(it.key().first, it.value()->reuseIdentifier())].emplace_back(it.value());
        }
    }
    m_visible = shown;
    m_visibleSupplementary = shownSupplementary;
    m_laying = false;
}

void CollectionView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    // Before the first layout there is nothing to redo. After that, a size change recomputes the
    // frames, because the cross extent comes from the width or height.
    if (!m_sections.empty()) {
        computeLayout();
        layoutVisibleContent();
    }
}

QRectF CollectionView::frameForItem(const IndexPath &p) const
{
    return validIndexPath(p) ? m_sections[size_t(p.section)].items[size_t(p.row)] : QRectF();
}

QRectF CollectionView::frameForSupplementaryElement(const QString &kind, int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section &sec = m_sections[size_t(section)];
    // Any kind other than the header kind reads the footer frame.
    return kind == CollectionElementKind::Header ? sec.header : sec.footer;
}

CollectionViewCell *CollectionView::cellForItem(const IndexPath &p) const
{
    return m_visible.value(p);
}

CollectionReusableView *CollectionView::supplementaryView(const QString &kind, int section) const
{
    return m_visibleSupplementary.value(std::pair{kind, section});
}

std::vector<CollectionViewCell *> CollectionView::visibleCells() const
{
    return liveCells(m_visible);
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell *cell) const
{
    return indexPathOf(m_visible, cell);
}

std::optional<IndexPath> CollectionView::indexPathForItemAt(const QPointF &point) const
{
    // A linear search over the item frames in content coordinates; the first frame that contains
    // the point wins.
    for (int s = 0; s < numberOfSections(); ++s) {
        const auto &items = m_sections[size_t(s)].items;
        for (int i = 0; i < int(items.size()); ++i) {
            if (items[size_t(i)].contains(point))
                return IndexPath{s, i};
        }
    }
    return std::nullopt;
}

void CollectionView::scrollToItem(const IndexPath &indexPath, bool animated)
{
    if (validIndexPath(indexPath))
        scrollRectToVisible(frameForItem(indexPath), animated);
}

void CollectionView::selectItem(const std::optional<IndexPath> &indexPath)
{
    // The old cell is unmarked only if it is on screen; cells fetched later take their state from
    // m_selected.
    if (m_selected)
        if (CollectionViewCell *old = cellForItem(*m_selected))
            old->setSelected(false);
    // A path that is null or out of range clears the selection instead of being stored.
    m_selected = indexPath && validIndexPath(*indexPath) ? indexPath : std::nullopt;
    if (m_selected)
        if (CollectionViewCell *cell = cellForItem(*m_selected))
            cell->setSelected(true);
}

void CollectionView::cellTapped(CollectionViewCell *cell)
{
    const auto p = indexPathForCell(cell);
    // A cell that is no longer shown has no index path, so its tap, like any tap while
    // allowsSelection is off, is ignored.
    if (!p || !allowsSelection)
        return;
    selectItem(p);
    if (auto *d = m_collectionDelegate.get())
        d->didSelectItem(this, *p);
}
