#pragma once

#include "CollectionView.h"
#include "CustomViewController.h"

#include <QPointer>

// The Category tab's root: the bar with "分类" and the three tool buttons, over the fixed grid
// of the fourteen catalogue entries. A tap plays the entry's press and opens its screen a
// moment later.
class CategoryViewController : public CustomViewController,
                               public CollectionViewDataSource,
                               public CollectionViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kCellIdentifier = QStringLiteral("MovieCell");
    static constexpr int kItemCount = 14;
    static constexpr double kRowHeight = 108;
    // The opening waits for most of the press animation.
    static constexpr double kOpenDelaySeconds = 0.29;
    // The grid's view tag, for the tour and tests.
    static constexpr int kCollectionTag = 60;

    explicit CategoryViewController(QObject *parent = nullptr);
    ~CategoryViewController() override;

    void viewDidLoad() override;

    CollectionView *categoryCollectView() const { return m_categoryCollectView; }

    // The cover laid over the bar: the title and the tool buttons, which act through the bar.
    QWidget *createNavBarView();
    void createCollectionView();
    // Opens the entry of the row; a row outside the grid opens nothing.
    void itemSelectedWithIndex(const IndexPath &indexPath);

    // The grid.
    int numberOfItems(CollectionView *, int section) override;
    CollectionViewCell *cellForItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    void didSelectItem(CollectionView *collectionView, const IndexPath &indexPath) override;
    QSizeF sizeForItem(CollectionView *, const FlowLayout &layout, const IndexPath &) override;

private:
    QPointer<CollectionView> m_categoryCollectView;
};
