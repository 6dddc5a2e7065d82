/*
 * Builds the Category tab's root screen: a white view with no back button, a cover laid over the
 * navigation bar, and a three-column grid of fourteen fixed entries. Each entry's icon name and
 * title are read from CategoryDefault's tables by row whenever a cell is filled. A tap clears the
 * selection, plays the cell's press animation, and schedules itemSelectedWithIndex a little later.
 * That method asks screenForRow for the row's screen and pushes it with the bottom bar hidden.
 */
#include "CategoryViewController.h"

#include "CategoryCollectionViewCell.h"
#include "CategoryDefault.h"
#include "DesignViewController.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "InformationViewController.h"
#include "MovieViewController.h"
#include "Scheduler.h"
#include "SpecialViewController.h"
#include "TopViewController.h"

#include <memory>

namespace {

constexpr double kGridTop = 44;
constexpr double kTabBarHeight = 49;

// The screen an entry opens; null for a row outside the grid.
std::unique_ptr<ViewController> screenForRow(int row)
{
    const QStringList movieWords = CategoryDefault::categoryMovieType();
    const QStringList newsWords = CategoryDefault::categoryInfomationType();
    // For example, row 3 opens the movie screen for movieWords[2], row 11 the last movie word, row
    // 10 newsWords[1] and row 12 the last news word. QStringList::value gives an empty word for an
    // index past the list.
    switch (row) {
    case 0:
        return std::make_unique<TopViewController>();
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return std::make_unique<MovieViewController>(movieWords.value(row - 1));
    case 11:
        return std::make_unique<MovieViewController>(movieWords.value(movieWords.size() - 1));
    case 8:
        return std::make_unique<SpecialViewController>();
    case 9:
    case 10:
        return std::make_unique<InformationViewController>(newsWords.value(row - 9));
    case 12:
        return std::make_unique<InformationViewController>(newsWords.value(newsWords.size() - 1));
    case 13:
        return std::make_unique<DesignViewController>();
    default:
        return nullptr;
    }
}

} // namespace

CategoryViewController::CategoryViewController(QObject *parent)
    : CustomViewController(parent)
{}

CategoryViewController::~CategoryViewController() = default;

void CategoryViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    setNaviBarLeftBtn(nullptr); // a tab root has nowhere to go back to
    naviBarAddCoverView(createNavBarView());
    createCollectionView();
}

QWidget *CategoryViewController::createNavBarView()
{
    // Its tool buttons lie over the bar's own; a tap goes to the bar, which holds the gate
    // and the pushes.
    CustomNaviBarView *bar = m_viewNaviBar();
    return bar ? bar->createTitleCover(QStringLiteral("分类")) : nullptr;
}

void CategoryViewController::createCollectionView()
{
    const DeviceProfile &device = DeviceProfile::current();
    FlowLayout layout;
    layout.scrollDirection = FlowLayout::Direction::Vertical;
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = 0;
    layout.sectionInset = QMarginsF();
    // Three cells per row with no spacing or insets; on a 375-point-wide device each cell is 125
    // by 108, and the 14 entries make five rows, the last holding two.
    layout.itemSize = QSizeF(device.width / 3.0, kRowHeight);
    m_categoryCollectView =
        new CollectionView(QRectF(0, kGridTop, device.width, device.height - kGridTop - kTabBarHeight), layout);
    ui::setBackgroundColor(m_categoryCollectView, Qt::transparent);
    ui::setTag(m_categoryCollectView, kCollectionTag);
    const QSizeF cellSize = layout.itemSize;
    m_categoryCollectView->registerClass(
        kCellIdentifier, [cellSize] { return new CategoryCollectionViewCell(QRectF(QPointF(0, 0), cellSize)); });
    m_categoryCollectView->setDataSource(this);
    m_categoryCollectView->setDelegate(this);
    ui::addSubview(view(), m_categoryCollectView);
    // Reloaded only after the data source, the delegate and the parent are in place.
    m_categoryCollectView->reloadData();
}

int CategoryViewController::numberOfItems(CollectionView *, int)
{
    return kItemCount;
}

QSizeF CategoryViewController::sizeForItem(CollectionView *, const FlowLayout &, const IndexPath &)
{
    // Must match layout.itemSize in createCollectionView, or cells would be drawn at a size other
    // than the one they were built with.
    return {DeviceProfile::current().width / 3.0, kRowHeight};
}

CollectionViewCell *CategoryViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell =
        static_cast<CategoryCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    // A failed dequeue is passed back as null, unfilled.
    if (!cell)
        return cell;
    ui::setBackgroundColor(cell, Qt::transparent);
    // The tables are read at every use, as the grid has no data of its own.
    const int row = indexPath.item();
    cell->setCellDataWithImage(Images::named(CategoryDefault::categoryTipsImageType().value(row)),
                               CategoryDefault::categoryTipsTitleType().value(row));
    return cell;
}

void CategoryViewController::didSelectItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    collectionView->selectItem(std::nullopt);
    // A cell that is not on screen gives null; the animation is then skipped, but the opening is
    // still scheduled.
    if (auto *cell = qobject_cast<CategoryCollectionViewCell *>(collectionView->cellForItem(indexPath)))
        cell->btnClickAnim();
    // Every tap opens its own screen, even one that follows another before it has opened.
    Scheduler::after(kOpenDelaySeconds, this, [this, indexPath] { itemSelectedWithIndex(indexPath); });
}

void CategoryViewController::itemSelectedWithIndex(const IndexPath &indexPath)
{
    std::unique_ptr<ViewController> screen = screenForRow(indexPath.item());
    NavigationController *nav = navigationController();
    // An unknown row or a missing navigation controller opens nothing, and the screen just made is
    // destroyed here.
    if (!screen || !nav)
        return;
    // Set before the push so the new screen opens without the tab bar.
    screen->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(screen), true);
}
