#pragma once

#include "IndexPath.h"
#include "ScrollView.h"

#include <QHash>
#include <QMap>

#include <functional>
#include <optional>
#include <vector>

class CollectionView;

// A view that stays in a collection for reuse: cells and section headers and footers.
class CollectionReusableView : public View
{
    Q_OBJECT
public:
    explicit CollectionReusableView(QWidget *parent = nullptr);
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    virtual void prepareForReuse() {}

private:
    friend class CollectionView;
    QString m_reuseIdentifier;
};

class CollectionViewCell : public CollectionReusableView
{
    Q_OBJECT
public:
    explicit CollectionViewCell(QWidget *parent = nullptr);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected) { m_selected = selected; }
    bool isHighlighted() const { return m_highlighted; }
    virtual void setHighlighted(bool highlighted) { m_highlighted = highlighted; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected = false;
    bool m_highlighted = false;
};

// The flow layout's numbers. Items fill a line (a row when scrolling vertically) from the
// section's inset; a line with several items is spread over the whole width, its first
// item on the left inset and its last on the right one; a line with one item centres it.
// Items in a line are centred on the line's height; lines are minimumLineSpacing apart.
struct FlowLayout
{
    enum class Direction { Vertical, Horizontal };
    QSizeF itemSize{50, 50};
    QMarginsF sectionInset;
    qreal minimumInteritemSpacing = 10;
    qreal minimumLineSpacing = 10;
    QSizeF headerReferenceSize;
    QSizeF footerReferenceSize;
    Direction scrollDirection = Direction::Vertical;
};

namespace CollectionElementKind {
inline const QString Header = QStringLiteral("header");
inline const QString Footer = QStringLiteral("footer");
} // namespace CollectionElementKind

class CollectionViewDataSource
{
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView *) { return 1; }
    virtual int numberOfItems(CollectionView *, int section) = 0;
    // Usually dequeueReusableCell(identifier, indexPath) filled for the item.
    virtual CollectionViewCell *cellForItem(CollectionView *, const IndexPath &indexPath) = 0;
    virtual CollectionReusableView *viewForSupplementaryElement(CollectionView *, const QString &kind,
                                                                const IndexPath &indexPath)
    {
        Q_UNUSED(kind);
        Q_UNUSED(indexPath);
        return nullptr;
    }
};

// Selection and the flow layout's numbers per item or section; the defaults read the layout.
class CollectionViewDelegate : public ScrollViewDelegate
{
public:
    virtual void didSelectItem(CollectionView *, const IndexPath &) {}
    virtual QSizeF sizeForItem(CollectionView *, const FlowLayout &layout, const IndexPath &)
    {
        return layout.itemSize;
    }
    virtual QMarginsF insetForSection(CollectionView *, const FlowLayout &layout, int) { return layout.sectionInset; }
    virtual qreal minimumLineSpacingForSection(CollectionView *, const FlowLayout &layout, int)
    {
        return layout.minimumLineSpacing;
    }
    virtual qreal minimumInteritemSpacingForSection(CollectionView *, const FlowLayout &layout, int)
    {
        return layout.minimumInteritemSpacing;
    }
    virtual QSizeF referenceSizeForHeader(CollectionView *, const FlowLayout &layout, int)
    {
        return layout.headerReferenceSize;
    }
    virtual QSizeF referenceSizeForFooter(CollectionView *, const FlowLayout &layout, int)
    {
        return layout.footerReferenceSize;
    }
};

// Items in sections placed by a flow layout. Only items in view have cells; a cell that
// leaves the view waits under its reuse identifier for the next item.
class CollectionView : public ScrollView
{
    Q_OBJECT
public:
    explicit CollectionView(const FlowLayout &layout = {}, QWidget *parent = nullptr);
    CollectionView(const QRectF &frame, const FlowLayout &layout, QWidget *parent = nullptr);
    ~CollectionView() override;

    const FlowLayout &layout() const { return m_layout; }
    void setLayout(const FlowLayout &layout);
    void setDataSource(CollectionViewDataSource *dataSource) { m_dataSource.set(dataSource); }
    void setDelegate(CollectionViewDelegate *delegate);

    void registerClass(const QString &identifier, std::function<CollectionViewCell *()> factory);
    void registerSupplementaryClass(const QString &kind, const QString &identifier,
                                    std::function<CollectionReusableView *()> factory);
    // A waiting cell or a new one from the registered factory; null for an unknown identifier.
    CollectionViewCell *dequeueReusableCell(const QString &identifier, const IndexPath &indexPath);
    CollectionReusableView *dequeueReusableSupplementaryView(const QString &kind, const QString &identifier,
                                                             const IndexPath &indexPath);
    void reloadData();

    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfItems(int section) const;
    // Frames in content coordinates, from the layout (also for items not in view).
    QRectF frameForItem(const IndexPath &indexPath) const;
    QRectF frameForSupplementaryElement(const QString &kind, int section) const;
    CollectionViewCell *cellForItem(const IndexPath &indexPath) const; // only items in view
    CollectionReusableView *supplementaryView(const QString &kind, int section) const;
    std::vector<CollectionViewCell *> visibleCells() const;
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell *cell) const;
    std::optional<IndexPath> indexPathForItemAt(const QPointF &contentPoint) const;
    void scrollToItem(const IndexPath &indexPath, bool animated);

    void selectItem(const std::optional<IndexPath> &indexPath);
    std::optional<IndexPath> selectedItem() const { return m_selected; }
    bool allowsSelection = true;

    int createdCellCount() const { return m_created; }

protected:
    void layoutVisibleContent() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class CollectionViewCell;
    struct Section
    {
        QRectF header, footer;
        std::vector<QRectF> items;
    };
    void computeLayout();
    void cellTapped(CollectionViewCell *cell);
    void place(CollectionReusableView *view, const QRectF &frame);
    bool validIndexPath(const IndexPath &p) const;

    FlowLayout m_layout;
    WeakDelegate<CollectionViewDataSource> m_dataSource;
    WeakDelegate<CollectionViewDelegate> m_collectionDelegate;
    std::vector<Section> m_sections;
    QMap<IndexPath, QPointer<CollectionViewCell>> m_visible;
    QMap<std::pair<QString, int>, QPointer<CollectionReusableView>> m_visibleSupplementary;
    QHash<QString, std::vector<QPointer<CollectionReusableView>>> m_pool; // by kind + identifier
    QHash<QString, std::function<CollectionViewCell *()>> m_factories;
    QHash<QString, std::function<CollectionReusableView *()>> m_supplementaryFactories;
    std::optional<IndexPath> m_selected;
    bool m_laying = false;
    int m_created = 0;
};
