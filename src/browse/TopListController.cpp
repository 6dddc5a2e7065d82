#include "TopListController.h"

#include "BusyHUD.h"
#include "CategoryDefault.h"
#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "MovieCollectionViewCell.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "Scheduler.h"

namespace {

const QSizeF kCellSize(97, 164);
constexpr qreal kNaviBarHeight = 64;
constexpr qreal kTabStripHeight = 44;

QColor titleGrey()
{
    return ui::rgb(43, 43, 43);
}

} // namespace

TopListController::TopListController(const QString &type, QObject *parent)
    : ViewController(parent)
    , topListType(type)
{}

TopListController::~TopListController() = default;

void TopListController::viewDidLoad()
{
    ViewController::viewDidLoad();
    createCollectionView();
    setupRefresh();
}

void TopListController::createCollectionView()
{
    FlowLayout layout;
    layout.scrollDirection = FlowLayout::Direction::Vertical;
    layout.itemSize = kCellSize;
    layout.sectionInset = QMarginsF(7, 7, 7, 7);
    layout.minimumInteritemSpacing = 7;
    layout.minimumLineSpacing = 7;
    const qreal w = DeviceProfile::current().width;
    m_collectionView = new CollectionView(QRectF(0, 0, w, view()->height() - kNaviBarHeight - kTabStripHeight), layout);
    ui::setBackgroundColor(m_collectionView, Qt::transparent);
    m_collectionView->registerClass(kCellIdentifier,
                                    [] { return new MovieCollectionViewCell(QRectF(QPointF(0, 0), kCellSize)); });
    m_collectionView->registerSupplementaryClass(CollectionElementKind::Header, kHeadIdentifier, [w] {
        return new TopHeadReusableView(QRectF(0, 0, w, TopHeadReusableView::kHeight));
    });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    ui::addSubview(view(), m_collectionView);
}

void TopListController::setupRefresh()
{
    // The pull texts are the app's (AppTheme). No footer: every list is one page.
    m_refreshHeader = RefreshControl::addHeader(m_collectionView);
    connect(m_refreshHeader, &RefreshControl::refreshing, this, &TopListController::headRefreshing);
}

void TopListController::headRefreshing()
{
    isRefresh = true;
    requstTopListMethodsWithType(0, true);
}

void TopListController::requstTopListMethodsWithType(int, bool refresh)
{
    if (!topDict.isEmpty() && !refresh)
        return;
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString base = manager.baseRequestURLString(QStringLiteral("top.cmmr"));
    for (int section = 0; section < kSectionCount; ++section) {
        // The property decides, not the argument: a tab shown again during a pull-down asks
        // under the refresh identities too.
        const QString identity = isRefresh ? CategoryDefault::categoryTopListRefreshIdentity().value(section)
                                           : CategoryDefault::categoryTopListIdentity().value(section);
        const QString url =
            RequestQuery(base)
                .keyPair()
                .add(QStringLiteral("columnType"), CategoryDefault::categoryTopIdentity().value(section))
                .add(QStringLiteral("dimension"), topListType)
                .add(QStringLiteral("pageSize"), kPageSize)
                .add(QStringLiteral("pageNo"), 1)
                .url();
        manager.setRemoteDelegate(this);
        manager.asyncPostRequestWithString(url, {}, identity);
    }
    if (!isRefresh)
        BusyHUD(view(), true);
}

void TopListController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    const TopModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
    const int first = int(CategoryDefault::categoryTopListIdentity().indexOf(identity));
    const int refreshed = int(CategoryDefault::categoryTopListRefreshIdentity().indexOf(identity));
    if (first >= 0) {
        storeList(first, model.dataArray);
    } else if (refreshed >= 0) {
        Scheduler::after(0, this, [this, refreshed, list = model.dataArray] {
            isRefresh = false;
            storeList(refreshed, list);
            // The programmes' list is the last one asked for: its reply ends the pull-down.
            if (refreshed == kSectionCount - 1 && m_refreshHeader && m_refreshHeader->isRefreshing())
                m_refreshHeader->endRefreshing();
        });
    }
    hideBusyHUDs(view());
}

void TopListController::didFailReceiveRemoteResponseWithError(const RemoteError &, const QString &identity)
{
    // The request layer shows its own toast. Nothing of a failed request may stay busy: the
    // indicator goes, and a pull-down ends rather than spinning until some later reply.
    hideBusyHUDs(view());
    if (CategoryDefault::categoryTopListRefreshIdentity().contains(identity)) {
        isRefresh = false;
        if (m_refreshHeader && m_refreshHeader->isRefreshing())
            m_refreshHeader->endRefreshing();
    }
}

void TopListController::storeList(int section, const QList<TopListModel> &list)
{
    topDict.insert(section + kListKeyOffset, list);
    if (m_collectionView)
        m_collectionView->reloadData();
}

const TopListModel *TopListController::itemAt(int section, int index) const
{
    const auto found = topDict.constFind(section + kListKeyOffset);
    if (found == topDict.constEnd() || index < 0 || index >= found->size())
        return nullptr;
    return &found->at(index);
}

CollectionViewCell *TopListController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell =
        static_cast<MovieCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell)
        return cell;
    const int row = indexPath.item();
    const TopListModel *item = itemAt(indexPath.section, row + 1);
    if (!item) {
        // A cell comes back from other places: without an item it shows none of theirs.
        cell->setCollectionCellDataWithImage(QJsonValue(), QString(), QString(), titleGrey());
        if (ImageView *mark = cell->markImgView())
            mark->setImage(QPixmap());
        return cell;
    }
    // The rate reads "<tab title> <value>"; the cell shows such a text as it is, since it
    // does not start with a number.
    cell->setCollectionCellDataWithImage(item->imageLink, RecordJson::keyText(item->title),
                                         QStringLiteral("%1 %2").arg(topCateType, RecordJson::keyText(item->value)),
                                         titleGrey());
    // The cell never clears its mark itself: every fill sets it or clears it.
    const QStringList marks = CategoryDefault::categoryTopMarkType();
    if (ImageView *mark = cell->markImgView())
        mark->setImage(row < marks.size() ? Images::named(marks.at(row)) : QPixmap());
    return cell;
}

CollectionReusableView *TopListController::viewForSupplementaryElement(CollectionView *collectionView,
                                                                       const QString &kind, const IndexPath &indexPath)
{
    if (kind != CollectionElementKind::Header)
        return nullptr;
    auto *header = static_cast<TopHeadReusableView *>(
        collectionView->dequeueReusableSupplementaryView(kind, kHeadIdentifier, indexPath));
    if (!header)
        return header;
    const int section = indexPath.section;
    header->setTopHeadDelegate(this);
    ui::setBackgroundColor(header, Qt::transparent);
    const TopListModel *first = itemAt(section, 0);
    if (!first) {
        // Forgets the index too, so an empty section opens nothing after scrolling.
        header->clearHeadCellData();
        if (header->typeLbl())
            header->typeLbl()->setText(topCateType);
        return header;
    }
    header->updataHeadCellData(*first, topCateType);
    if (header->typeLbl())
        header->typeLbl()->setText(CategoryDefault::categoryTopNameType().value(section));
    header->topIndex = section + kHeadIndexOffset;
    if (header->markImgView())
        header->markImgView()->setImage(Images::named(QStringLiteral("Category_topOne")));
    return header;
}

QSizeF TopListController::referenceSizeForHeader(CollectionView *, const FlowLayout &, int)
{
    return {qreal(DeviceProfile::current().width), TopHeadReusableView::kHeight};
}

void TopListController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    if (const TopListModel *item = itemAt(indexPath.section, indexPath.item() + 1))
        openItem(*item);
}

void TopListController::topHeadMovieSelectedWithIndex(int index)
{
    // topIndex is section + 20; its list lies under section + 10.
    const int section = index - kHeadIndexOffset;
    if (section < 0 || section >= kSectionCount)
        return;
    if (const TopListModel *item = itemAt(section, 0))
        openItem(*item);
}

void TopListController::openItem(const TopListModel &item)
{
    // The screen may push another over this page: hand it a copy.
    const TopListModel copy = item;
    if (TopListDelegate *delegate = m_topListDelegate.get())
        delegate->topListVideoClickWithData(copy);
}
