/*
 * Implements a scrolling table of sections and rows fed by a data source and a delegate.
 * computeLayout asks them for section counts, titles and heights and caches every row's y and
 * height per section. layoutVisibleContent then requests cells only for rows that intersect the
 * viewport, keeps cells already on screen, and returns the rest to per-identifier pools that
 * dequeueReusableCell draws from. Cells report taps, edit-control taps and delete-confirmation
 * taps to their enclosing TableView, which holds the single selected index path and the editing
 * mode and forwards outcomes to the delegate and data source. m_laying keeps the two layout passes
 * from re-entering each other.
 */
#include "TableView.h"

#include "Controls.h"
#include "UiLog.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// A dynamic property set on a cell the first time layout receives it, so m_created counts distinct
// cells rather than every cellForRow call.
constexpr char kKnown[] = "tolvaKnownCell";

// Draws at twice the 22-point size and sets device pixel ratio 2, so the badge stays sharp on
// dense screens. It is a filled disc in the insert or the delete colour with a white horizontal
// bar; Insert adds a vertical bar, making a plus.
QPixmap editMark(bool insert)
{
    const int scale = 2;
    QPixmap pix(22 * scale, 22 * scale);
    pix.fill(Qt::transparent);
    {
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.setPen(Qt::NoPen);
        p.setBrush(insert ? QColor(76, 217, 100) : QColor(255, 59, 48));
        p.drawEllipse(QRectF(1, 1, 20, 20));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 10, 11, 2));
        if (insert)
            p.drawRect(QRectF(10, 5.5, 2, 11));
    }
    pix.setDevicePixelRatio(scale);
    return pix;
}

// Walks up the parent chain, because cells are parented to the table's content view rather than to
// the table. A cell inside no table yields null, and its taps then do nothing.
TableView *owningTable(QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        if (auto *t = qobject_cast<TableView *>(w))
            return t;
    }
    return nullptr;
}

} // namespace

// ---------------------------------------------------------------- TableViewCell

TableViewCell::TableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : View(parent)
    , m_reuseIdentifier(reuseIdentifier)
{
    // The table is looked up at click time rather than stored, so a cell that is pooled or moved
    // reports to whichever table holds it then. m_content carries the text, detail and image and
    // is shifted right in editing mode; the edit control and confirm button sit beside it.
    ui::setBackgroundColor(this, Qt::white);
    m_content = new View(this);
    ui::setUserInteractionEnabled(m_content, true);
    m_editControl = new Button(this);
    m_editControl->hide();
    m_confirm = new Button(this);
    m_confirm->setFont(ui::systemFont(15));
    ui::setBackgroundColor(m_confirm, QColor(255, 59, 48));
    m_confirm->hide();
    connect(m_editControl, &Button::clicked, this, [this] {
        if (TableView *t = owningTable(this))
            t->editControlTapped(this);
    });
    connect(m_confirm, &Button::clicked, this, [this] {
        if (TableView *t = owningTable(this))
            t->confirmTapped(this);
    });
}

Label *TableViewCell::textLabel()
{
    // Parts are created on first access, and each creation relayouts the cell. A cell that never
    // asks for a detail label has none, and layoutParts skips it.
    if (!m_text) {
        m_text = new Label(m_content);
        m_text->setFont(ui::systemFont(17));
        m_text->show();
        layoutParts();
    }
    return m_text;
}

Label *TableViewCell::detailTextLabel()
{
    if (!m_detail) {
        m_detail = new Label(m_content);
        m_detail->setFont(ui::systemFont(15));
        m_detail->setTextColor(QColor(142, 142, 147));
        m_detail->setTextAlignment(Qt::AlignRight);
        m_detail->show();
        layoutParts();
    }
    return m_detail;
}

ImageView *TableViewCell::imageView()
{
    if (!m_image) {
        m_image = new ImageView(m_content);
        m_image->setContentMode(ImageView::ContentMode::Center);
        m_image->show();
        layoutParts();
    }
    return m_image;
}

void TableViewCell::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void TableViewCell::setHighlighted(bool highlighted)
{
    m_highlighted = highlighted;
    update();
}

bool TableViewCell::isShowingDeleteConfirmation() const
{
    // Uses isVisibleTo(this) rather than isVisible, so the answer follows the button's own shown
    // state even while the cell itself is hidden in a reuse pool.
    return m_confirm->isVisibleTo(const_cast<TableViewCell *>(this));
}

// Any style change also hides a pending delete confirmation. layoutParts then moves the content
// right to make room for the control, or gives back the full width.
void TableViewCell::setEditingStyle(EditingStyle style, const QString &confirmTitle)
{
    m_editingStyle = style;
    m_confirm->setTitle(confirmTitle);
    m_confirm->hide();
    if (style == EditingStyle::None) {
        m_editControl->hide();
    } else {
        m_editControl->setImage(editMark(style == EditingStyle::Insert));
        m_editControl->show();
    }
    layoutParts();
}

void TableViewCell::layoutParts()
{
    const int indent = m_editingStyle == EditingStyle::None ? 0 : kEditIndent;
    m_content->setGeometry(indent, 0, width() - indent, height());
    m_editControl->setGeometry(0, 0, kEditIndent, height());
    // The 82-wide confirm button is pinned to the right edge and raised so that it covers the
    // content beneath it.
    m_confirm->setGeometry(width() - 82, 0, 82, height());
    m_confirm->raise();
    // Example: with a 20-wide image, x becomes 15 + 20 + 15 = 50, and the text label spans from 50
    // to 15 short of the content's right edge; without an image the text starts at 15.
    qreal x = 15;
    if (m_image && !m_image->image().isNull()) {
        const QSizeF s = m_image->image().deviceIndependentSize();
        m_image->setGeometry(15, int((height() - s.height()) / 2), int(s.width()), int(s.height()));
        x = 15 + s.width() + 15;
    }
    if (m_text)
        m_text->setGeometry(int(x), 0, int(m_content->width() - x - 15), height());
    // The detail label takes the right half of the content less a 15 margin, right-aligned,
    // whatever the text label's width.
    if (m_detail)
        m_detail->setGeometry(int(m_content->width() / 2), 0, int(m_content->width() / 2 - 15), height());
}

void TableViewCell::resizeEvent(QResizeEvent *event)
{
    View::resizeEvent(event);
    layoutParts();
}

void TableViewCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintLayer(p);
    // The highlight or selection tint is drawn over the layer only when selectionEnabled. The
    // separator runs along the bottom pixel row from the table's separatorInsetLeft to the right
    // edge.
    if ((m_selected || m_highlighted) && selectionEnabled)
        p.fillRect(rect(), selectedBackgroundColor);
    if (TableView *t = owningTable(this)) {
        p.setPen(t->separatorColor);
        p.drawLine(QPointF(t->separatorInsetLeft, height() - 1), QPointF(width(), height() - 1));
    }
}

void TableViewCell::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press makes this cell receive the matching release.
    event->accept();
    setHighlighted(true);
}

void TableViewCell::mouseReleaseEvent(QMouseEvent *event)
{
    // The highlight clears on every release. A release outside the cell's rect counts as an
    // abandoned tap and selects nothing.
    setHighlighted(false);
    if (!rect().contains(event->position().toPoint()))
        return;
    if (TableView *t = owningTable(this))
        t->cellTapped(this);
}

// ---------------------------------------------------------------- TableView

TableView::TableView(Style style, QWidget *parent)
    : ScrollView(parent)
    , m_style(style)
{
    alwaysBounceVertical = true;
    ui::setBackgroundColor(this, style == Style::Grouped ? QColor(239, 239, 244) : QColor(Qt::white));
}

TableView::TableView(const QRectF &frame, Style style, QWidget *parent)
    : TableView(style, parent)
{
    ui::setFrame(this, frame);
}

TableView::~TableView() = default;

void TableView::setDelegate(TableViewDelegate *delegate)
{
    // The same object is kept twice: as the table delegate for table callbacks, and in ScrollView
    // for scrolling callbacks.
    m_tableDelegate.set(delegate);
    ScrollView::setDelegate(delegate);
}

void TableView::setTableHeaderView(QWidget *view)
{
    // A replaced header is detached from the content view, while setting the same view again keeps
    // it. Layout is recomputed because every section's y starts below the header's height.
    if (m_tableHeader && m_tableHeader != view)
        ui::removeFromSuperview(m_tableHeader);
    m_tableHeader = view;
    if (view)
        ui::addSubview(contentView(), view);
    computeLayout();
    layoutVisibleContent();
}

void TableView::setTableFooterView(QWidget *view)
{
    if (m_tableFooter && m_tableFooter != view)
        ui::removeFromSuperview(m_tableFooter);
    m_tableFooter = view;
    if (view)
        ui::addSubview(contentView(), view);
    computeLayout();
    layoutVisibleContent();
}

void TableView::registerClass(const QString &identifier, std::function<TableViewCell *()> factory)
{
    m_factories.insert(identifier, std::move(factory));
}

TableViewCell *TableView::dequeueReusableCell(const QString &identifier)
{
    // Pooled cells are held by QPointer, so any cell destroyed while pooled shows up as null and
    // is skipped.
    auto &pool = m_pool[identifier];
    while (!pool.empty()) {
        QPointer<TableViewCell> cell = pool.back();
        pool.pop_back();
        // A reused cell has its selection and highlight cleared before prepareForReuse, so it
        // never carries the previous row's look.
        if (cell) {
            cell->m_selected = false;
            cell->m_highlighted = false;
            cell->prepareForReuse();
            return cell;
        }
    }
    // The registered factory runs only when the identifier's pool is empty. With no factory, the
    // result is null.
    auto factory = m_factories.value(identifier);
    if (!factory)
        return nullptr;
    TableViewCell *cell = factory();
    // The identifier is stamped on the new cell so that enqueue later returns it to the pool it
    // was asked from.
    if (cell)
        cell->m_reuseIdentifier = identifier;
    return cell;
}

int TableView::numberOfRows(int section) const
{
    // Counts come from the cached layout, not the data source, so they reflect the last
    // computeLayout; an out-of-range section has 0 rows.
    return section >= 0 && section < numberOfSections() ? int(m_sections[size_t(section)].rowY.size()) : 0;
}

bool TableView::validIndexPath(const IndexPath &p) const
{
    return p.row >= 0 && p.row < numberOfRows(p.section);
}

void TableView::reloadData()
{
    // Every visible cell returns to its pool first, so the data source's dequeue calls during the
    // following layout get those same cells back.
    for (auto it = m_visible.begin(); it != m_visible.end(); ++it) {
        if (it.value())
            enqueue(it.value());
    }
    m_visible.clear();
    computeLayout();
    // A selection whose row no longer exists after the reload is dropped.
    if (m_selected && !validIndexPath(*m_selected))
        m_selected.reset();
    layoutVisibleContent();
}

void TableView::computeLayout()
{
    TableViewDataSource *ds = m_dataSource.get();
    TableViewDelegate *d = m_tableDelegate.get();
    // Header and footer views of the previous layout are detached; they are re-added below if the
    // data source or delegate returns them again.
    for (Section &old : m_sections) {
        ui::removeFromSuperview(old.header);
        ui::removeFromSuperview(old.footer);
    }
    std::vector<Section> sections;
    // A negative section or row count from the data source is treated as 0.
    const int count = ds ? qMax(0, ds->numberOfSections(this)) : 0;
    // y accumulates down the content: the table header, then per section the header height, its
    // rows and the footer height, then the table footer.
    qreal y = m_tableHeader ? m_tableHeader->height() : 0;
    if (m_tableHeader)
        m_tableHeader->setGeometry(0, 0, width(), m_tableHeader->height());
    // Title labels are indented by two spaces, with an opaque background in Plain style and a
    // transparent one in Grouped.
    const auto makeTitle = [this](const QString &text) {
        auto *label = new Label;
        label->setText(QStringLiteral("  ") + text);
        label->setFont(ui::systemFont(14));
        label->setTextColor(QColor(109, 109, 114));
        ui::setBackgroundColor(label, m_style == Style::Plain ? QColor(247, 247, 247) : QColor(Qt::transparent));
        return label;
    };
    for (int s = 0; s < count; ++s) {
        Section sec;
        const QString headerTitle = ds->titleForHeader(this, s);
        const QString footerTitle = ds->titleForFooter(this, s);
        QWidget *header = d ? d->viewForHeader(this, s) : nullptr;
        if (!header && !headerTitle.isEmpty())
            header = makeTitle(headerTitle);
        QWidget *footer = d ? d->viewForFooter(this, s) : nullptr;
        if (!footer && !footerTitle.isEmpty())
            footer = makeTitle(footerTitle);
        // A negative delegate height, or no delegate, falls back to sectionHeaderHeight when it is
        // non-negative. Otherwise Plain uses 22 with a header view and 0 without, and Grouped uses
        // 38 and 10. Example: Grouped with no title and no override still leaves a 10-high gap
        // before the rows.
        qreal hh = d ? d->heightForHeader(this, s) : -1;
        if (hh < 0)
            hh = sectionHeaderHeight >= 0  ? sectionHeaderHeight
                 : m_style == Style::Plain ? (header ? 22 : 0)
                                           : (header ? 38 : 10);
        qreal fh = d ? d->heightForFooter(this, s) : -1;
        if (fh < 0)
            fh = sectionFooterHeight >= 0  ? sectionFooterHeight
                 : m_style == Style::Plain ? (footer ? 22 : 0)
                                           : (footer ? 38 : 10);
        sec.headerY = y;
        sec.headerH = hh;
        y += hh;
        const int rows = qMax(0, ds->numberOfRows(this, s));
        for (int r = 0; r < rows; ++r) {
            // Example: in Plain with a 22-high header starting at 0, rows of heights 44 and 60 get
            // rowY 22 and 66, and the footer starts at 126.
            qreal rh = d ? d->heightForRow(this, {s, r}) : -1;
            if (rh < 0)
                rh = rowHeight;
            sec.rowY.push_back(y);
            sec.rowH.push_back(rh);
            y += rh;
        }
        sec.footerY = y;
        sec.footerH = fh;
        y += fh;
        // Headers and footers span the full width at their cached y in content coordinates; unlike
        // cells, they are not pooled.
        for (auto [view, top, h] : {std::tuple{header, sec.headerY, hh}, std::tuple{footer, sec.footerY, fh}}) {
            if (!view)
                continue;
            ui::addSubview(contentView(), view);
            view->setGeometry(0, int(top), width(), int(h));
        }
        sec.header = header;
        sec.footer = footer;
        sections.push_back(std::move(sec));
    }
    if (m_tableFooter) {
        m_tableFooter->setGeometry(0, int(y), width(), m_tableFooter->height());
        y += m_tableFooter->height();
    }
    m_sections = std::move(sections);
    // The flag makes any layoutVisibleContent that the content-size change triggers return at
    // once; callers run it themselves after computeLayout.
    m_laying = true;
    setContentSize(QSizeF(width(), y));
    m_laying = false;
}

void TableView::enqueue(TableViewCell *cell)
{
    // The cell stays parented while hidden, which keeps it alive for dequeueReusableCell.
    cell->hide();
    m_pool[cell->reuseIdentifier()].emplace_back(cell);
}

void TableView::configureEditing(TableViewCell *cell, const IndexPath &p)
{
    // Without editing mode, or when the data source refuses the row, the style is None. Otherwise
    // the delegate picks the style and confirmation title; with no delegate they are Delete and
    // the theme's deleteTitle.
    TableViewCell::EditingStyle style = TableViewCell::EditingStyle::None;
    QString confirm = ui::theme().deleteTitle;
    TableViewDataSource *ds = m_dataSource.get();
    if (m_editing && ds && ds->canEditRow(this, p)) {
        TableViewDelegate *d = m_tableDelegate.get();
        style = d ? d->editingStyleForRow(this, p) : TableViewCell::EditingStyle::Delete;
        if (d)
            confirm = d->titleForDeleteConfirmation(this, p);
    }
    cell->setEditingStyle(style, confirm);
}

void TableView::layoutVisibleContent()
{
    // Also set during computeLayout's content-size change, so scrolling signals raised inside a
    // layout pass cannot start a nested one.
    if (m_laying)
        return;
    TableViewDataSource *ds = m_dataSource.get();
    if (!ds)
        return;
    m_laying = true;
    const qreal top = contentOffset().y(), bottom = top + height();
    QMap<IndexPath, QPointer<TableViewCell>> shown;
    for (int s = 0; s < numberOfSections(); ++s) {
        const Section &sec = m_sections[size_t(s)];
        for (int r = 0; r < int(sec.rowY.size()); ++r) {
            const qreal y = sec.rowY[size_t(r)], h = sec.rowH[size_t(r)];
            // A row is laid out when it overlaps [top, bottom). Example: with the offset at 100
            // and a height of 400, a row at 480 and 44 high is shown, but one at 500 is not.
            // Zero-height rows never get cells.
            if (y + h <= top || y >= bottom || h <= 0)
                continue;
            const IndexPath p{s, r};
            // take removes rows still on screen from m_visible, so whatever remains after the loop
            // has scrolled out and is returned to the pools.
            QPointer<TableViewCell> cell = m_visible.take(p);
            if (!cell) {
                cell = ds->cellForRow(this, p);
                if (!cell) {
                    qCWarning(lcUi) << "table data source gave no cell for" << p;
                    continue;
                }
                // Cells from the data source may come from anywhere, such as a pool or a factory,
                // so ownership by the content view is enforced here.
                if (!cell->property(kKnown).toBool()) {
                    cell->setProperty(kKnown, true);
                    ++m_created;
                }
                if (cell->parentWidget() != contentView())
                    cell->setParent(contentView());
                // Selection and editing style are applied only to newly obtained cells. Cells kept
                // on screen are updated directly by selectRow, deselectRow and setEditing.
                cell->setSelected(m_selected == p);
                configureEditing(cell, p);
            }
            // Geometry is set on every pass, kept cells included, because computeLayout may have
            // moved or resized their row.
            cell->setGeometry(0, int(y), width(), int(h));
            cell->show();
            shown.insert(p, cell);
        }
    }
    for (auto it = m_visible.begin(); it != m_visible.end(); ++it) {
        if (it.value())
            enqueue(it.value());
    }
    m_visible = shown;
    m_laying = false;
}

void TableView::resizeEvent(QResizeEvent *event)
{
    ScrollView::resizeEvent(event);
    // Runs only once data has been laid out, recomputing section positions and header widths for
    // the new width.
    if (!m_sections.empty()) {
        computeLayout();
        // Visible cells take the new width at once, keeping their height; the following pass then
        // sets their full geometry.
        for (auto &cell : m_visible) {
            if (cell)
                cell->resize(width(), cell->height());
        }
        layoutVisibleContent();
    }
}

TableViewCell *TableView::cellForRow(const IndexPath &indexPath) const
{
    // Only rows currently on screen have a cell; any other path yields null.
    return m_visible.value(indexPath);
}

std::vector<TableViewCell *> TableView::visibleCells() const
{
    return liveCells(m_visible);
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell *cell) const
{
    return indexPathOf(m_visible, cell);
}

QRectF TableView::rectForRow(const IndexPath &p) const
{
    if (!validIndexPath(p))
        return {};
    const Section &sec = m_sections[size_t(p.section)];
    return {0, sec.rowY[size_t(p.row)], qreal(width()), sec.rowH[size_t(p.row)]};
}

QRectF TableView::rectForHeader(int section) const
{
    if (section < 0 || section >= numberOfSections())
        return {};
    const Section &sec = m_sections[size_t(section)];
    return {0, sec.headerY, qreal(width()), sec.headerH};
}

QWidget *TableView::headerView(int section) const
{
    return section >= 0 && section < numberOfSections() ? m_sections[size_t(section)].header.data() : nullptr;
}

void TableView::scrollToRow(const IndexPath &indexPath, bool animated)
{
    if (validIndexPath(indexPath))
        scrollRectToVisible(rectForRow(indexPath), animated);
}

void TableView::scrollToRowAtTop(const IndexPath &indexPath, bool animated)
{
    if (!validIndexPath(indexPath))
        return;
    const QMarginsF inset = contentInset();
    // lowest is the largest allowed offset, but never less than -inset.top() for content shorter
    // than the view. Example: content 1000 high in a 400-high view with no insets bounds the
    // offset to 0..600, so a row at 900 is scrolled to 600.
    const qreal lowest = qMax(-inset.top(), contentSize().height() + inset.bottom() - height());
    // Row 0 scrolls to its section's header, so the header stays in view too.
    const qreal top = indexPath.row == 0 ? rectForHeader(indexPath.section).top() : rectForRow(indexPath).top();
    const qreal y = qBound(-inset.top(), top, lowest);
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

void TableView::selectRow(const std::optional<IndexPath> &indexPath, bool)
{
    if (m_selected)
        if (TableViewCell *old = cellForRow(*m_selected))
            old->setSelected(false);
    // A missing or invalid path clears the selection. Only on-screen cells are repainted; others
    // pick up the state when layout next creates them.
    m_selected = indexPath && validIndexPath(*indexPath) ? indexPath : std::nullopt;
    if (m_selected)
        if (TableViewCell *cell = cellForRow(*m_selected))
            cell->setSelected(true);
}

void TableView::deselectRow(const IndexPath &indexPath, bool)
{
    // Only the currently selected path can be deselected; any other path leaves the selection as
    // it is.
    if (m_selected != indexPath)
        return;
    if (TableViewCell *cell = cellForRow(indexPath))
        cell->setSelected(false);
    m_selected.reset();
}

void TableView::setEditing(bool editing, bool)
{
    // Visible cells are reconfigured at once; rows laid out later receive the style in
    // configureEditing.
    m_editing = editing;
    for (auto it = m_visible.begin(); it != m_visible.end(); ++it) {
        if (it.value())
            configureEditing(it.value(), it.key());
    }
}

void TableView::cellTapped(TableViewCell *cell)
{
    const auto p = indexPathForCell(cell);
    if (!p)
        return;
    // Taps from cells not visible in this table were ignored above. While a delete confirmation
    // shows, a tap only dismisses it and does not select.
    if (cell->isShowingDeleteConfirmation()) {
        cell->m_confirm->hide();
        return;
    }
    if (!allowsSelection || (m_editing && !allowsSelectionDuringEditing))
        return;
    // The delegate hears didDeselectRow for the old row before didSelectRow. Tapping the already
    // selected row fires didSelectRow again with no deselect.
    if (m_selected && *m_selected != *p) {
        const IndexPath old = *m_selected;
        deselectRow(old);
        if (auto *d = m_tableDelegate.get())
            d->didDeselectRow(this, old);
    }
    selectRow(p);
    if (auto *d = m_tableDelegate.get())
        d->didSelectRow(this, *p);
}

void TableView::editControlTapped(TableViewCell *cell)
{
    const auto p = indexPathForCell(cell);
    TableViewDataSource *ds = m_dataSource.get();
    if (!p || !ds)
        return;
    // Insert commits immediately. Delete only toggles the confirm button, and the data source
    // hears of the delete from confirmTapped.
    if (cell->editingStyle() == TableViewCell::EditingStyle::Insert) {
        ds->commitEditingStyle(this, TableViewCell::EditingStyle::Insert, *p);
        return;
    }
    cell->m_confirm->setVisible(!cell->m_confirm->isVisibleTo(cell));
}

void TableView::confirmTapped(TableViewCell *cell)
{
    const auto p = indexPathForCell(cell);
    // The button is hidden in every case; the delete is committed only for a cell on screen when a
    // data source is set.
    cell->m_confirm->hide();
    if (p)
        if (TableViewDataSource *ds = m_dataSource.get())
            ds->commitEditingStyle(this, TableViewCell::EditingStyle::Delete, *p);
}
