#pragma once

#include "IndexPath.h"
#include "ScrollView.h"
#include "Theme.h"

#include <QHash>
#include <QMap>

#include <functional>
#include <vector>

class Button;
class ImageView;
class Label;
class TableView;

class TableViewCell : public View
{
    Q_OBJECT
public:
    enum class EditingStyle { None, Delete, Insert };

    explicit TableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    // Sub-views go here; it moves aside for the editing mark.
    View *contentView() const { return m_content; }
    Label *textLabel();
    Label *detailTextLabel();
    ImageView *imageView();

    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted);
    bool selectionEnabled = true;
    QColor selectedBackgroundColor = QColor(217, 217, 217);

    EditingStyle editingStyle() const { return m_editingStyle; }
    // The round mark at the left edge while editing, and the "delete" button it reveals.
    Button *editingControl() const { return m_editControl; }
    Button *deleteConfirmationButton() const { return m_confirm; }
    bool isShowingDeleteConfirmation() const;

    virtual void prepareForReuse() {}

    static constexpr int kEditIndent = 38;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class TableView;
    void setEditingStyle(EditingStyle style, const QString &confirmTitle);
    void layoutParts();

    QString m_reuseIdentifier;
    View *m_content = nullptr;
    Label *m_text = nullptr;
    Label *m_detail = nullptr;
    ImageView *m_image = nullptr;
    Button *m_editControl = nullptr;
    Button *m_confirm = nullptr;
    EditingStyle m_editingStyle = EditingStyle::None;
    bool m_selected = false;
    bool m_highlighted = false;
};

class TableViewDataSource
{
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView *) { return 1; }
    virtual int numberOfRows(TableView *, int section) = 0;
    // A cell for the row: dequeued from the table or new; the table keeps it.
    virtual TableViewCell *cellForRow(TableView *, const IndexPath &indexPath) = 0;
    virtual QString titleForHeader(TableView *, int) { return {}; }
    virtual QString titleForFooter(TableView *, int) { return {}; }
    virtual bool canEditRow(TableView *, const IndexPath &) { return true; }
    virtual void commitEditingStyle(TableView *, TableViewCell::EditingStyle, const IndexPath &) {}
};

// Heights below 0 mean "the table's default".
class TableViewDelegate : public ScrollViewDelegate
{
public:
    virtual qreal heightForRow(TableView *, const IndexPath &) { return -1; }
    virtual qreal heightForHeader(TableView *, int) { return -1; }
    virtual qreal heightForFooter(TableView *, int) { return -1; }
    // A view of the caller's for a section's header or footer; the table keeps it.
    virtual QWidget *viewForHeader(TableView *, int) { return nullptr; }
    virtual QWidget *viewForFooter(TableView *, int) { return nullptr; }
    virtual void didSelectRow(TableView *, const IndexPath &) {}
    virtual void didDeselectRow(TableView *, const IndexPath &) {}
    virtual TableViewCell::EditingStyle editingStyleForRow(TableView *, const IndexPath &)
    {
        return TableViewCell::EditingStyle::Delete;
    }
    virtual QString titleForDeleteConfirmation(TableView *, const IndexPath &) { return ui::theme().deleteTitle; }
};

// Rows in sections, plain or grouped. Only the rows in view have cells; cells that leave
// the view wait under their reuse identifier for the next row.
class TableView : public ScrollView
{
    Q_OBJECT
public:
    enum class Style { Plain, Grouped };
    explicit TableView(Style style = Style::Plain, QWidget *parent = nullptr);
    TableView(const QRectF &frame, Style style, QWidget *parent = nullptr);
    ~TableView() override;

    Style style() const { return m_style; }
    qreal rowHeight = 44;
    qreal sectionHeaderHeight = -1; // default: 22 plain with a title, else 0; grouped 10
    qreal sectionFooterHeight = -1;
    bool allowsSelection = true;
    bool allowsSelectionDuringEditing = false;
    QColor separatorColor = QColor(224, 224, 224);
    qreal separatorInsetLeft = 15; // where a row's separator line starts

    void setDataSource(TableViewDataSource *dataSource) { m_dataSource.set(dataSource); }
    void setDelegate(TableViewDelegate *delegate);
    void setTableHeaderView(QWidget *view);
    void setTableFooterView(QWidget *view);

    void registerClass(const QString &identifier, std::function<TableViewCell *()> factory);
    // A waiting cell of that identifier, a new one from the registered factory, or null.
    TableViewCell *dequeueReusableCell(const QString &identifier);
    void reloadData();
    void reloadRows(const QList<IndexPath> &rows)
    {
        Q_UNUSED(rows);
        reloadData();
    }
    void deleteRows(const QList<IndexPath> &rows)
    {
        Q_UNUSED(rows);
        reloadData();
    }
    void insertRows(const QList<IndexPath> &rows)
    {
        Q_UNUSED(rows);
        reloadData();
    }

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRows(int section) const;
    TableViewCell *cellForRow(const IndexPath &indexPath) const; // only rows in view
    std::vector<TableViewCell *> visibleCells() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell *cell) const;
    QRectF rectForRow(const IndexPath &indexPath) const;
    QRectF rectForHeader(int section) const;
    QWidget *headerView(int section) const;
    void scrollToRow(const IndexPath &indexPath, bool animated);
    // Scrolls so the row's top stands at the top of the view, as far as the content allows;
    // a section's first row brings its header along (headers do not float).
    void scrollToRowAtTop(const IndexPath &indexPath, bool animated);

    void selectRow(const std::optional<IndexPath> &indexPath, bool animated = false);
    void deselectRow(const IndexPath &indexPath, bool animated = false);
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }

    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);

    int createdCellCount() const { return m_created; }

protected:
    void layoutVisibleContent() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TableViewCell;
    struct Section
    {
        qreal headerY = 0, headerH = 0, footerY = 0, footerH = 0;
        std::vector<qreal> rowY, rowH;
        QPointer<QWidget> header, footer;
    };
    void computeLayout();
    void enqueue(TableViewCell *cell);
    void configureEditing(TableViewCell *cell, const IndexPath &indexPath);
    void cellTapped(TableViewCell *cell);
    void editControlTapped(TableViewCell *cell);
    void confirmTapped(TableViewCell *cell);
    bool validIndexPath(const IndexPath &p) const;

    Style m_style;
    WeakDelegate<TableViewDataSource> m_dataSource;
    WeakDelegate<TableViewDelegate> m_tableDelegate;
    std::vector<Section> m_sections;
    QPointer<QWidget> m_tableHeader, m_tableFooter;
    QMap<IndexPath, QPointer<TableViewCell>> m_visible;
    QHash<QString, std::vector<QPointer<TableViewCell>>> m_pool;
    QHash<QString, std::function<TableViewCell *()>> m_factories;
    std::optional<IndexPath> m_selected;
    bool m_editing = false;
    bool m_laying = false;
    int m_created = 0;
};
