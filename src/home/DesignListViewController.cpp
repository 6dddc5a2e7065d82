#include "DesignListViewController.h"

#include "BusyHUD.h"
#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "HomeStyle.h"
#include "MovieCollectionViewCell.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"

namespace {

const QSizeF kCellSize(97, 164);
// The page's view less the tab bar and the navigation bar.
constexpr qreal kTabBarHeight = 49;
constexpr qreal kNaviBarHeight = 64;

} // namespace

DesignListViewController::DesignListViewController(QObject *parent)
    : ViewController(parent)
{}

DesignListViewController::~DesignListViewController() = default;

void DesignListViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    designArr.clear();
    createCollectionView();
}

void DesignListViewController::createCollectionView()
{
    FlowLayout layout;
    layout.scrollDirection = FlowLayout::Direction::Vertical;
    layout.itemSize = kCellSize;
    layout.sectionInset = QMarginsF(7, 7, 7, 7);
    layout.minimumInteritemSpacing = 7;
    layout.minimumLineSpacing = 7;
    m_collectionView = new CollectionView(
        QRectF(0, 0, DeviceProfile::current().width, view()->height() - kTabBarHeight - kNaviBarHeight), layout);
    ui::setBackgroundColor(m_collectionView, Qt::transparent);
    m_collectionView->registerClass(kCellIdentifier,
                                    [] { return new MovieCollectionViewCell(QRectF(QPointF(0, 0), kCellSize)); });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    ui::addSubview(view(), m_collectionView);
}

void DesignListViewController::requestDesgignWithItemString(const QString &url, const QString &identity)
{
    // A filled page keeps its grid; one still waiting for its reply keeps its one indicator.
    if (!designArr.isEmpty() || m_loading)
        return;
    urlString = url;
    m_loading = true;
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    manager.setRemoteDelegate(this);
    manager.asyncPostRequestWithString(urlString, {}, identity);
    BusyHUD(view(), true);
}

void DesignListViewController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
    if (identity != kDesignType)
        return;
    m_loading = false;
    designArr = model.listArray;
    if (m_collectionView)
        m_collectionView->reloadData();
    ProgressHUD::hideAllHUDsForView(view(), true);
}

void DesignListViewController::didFailReceiveRemoteResponseWithError(const RemoteError &, const QString &identity)
{
    if (identity != kDesignType)
        return;
    // Left empty: the next visit to the tab asks again, under a fresh indicator.
    m_loading = false;
    ProgressHUD::hideAllHUDsForView(view(), true);
}

int DesignListViewController::numberOfItems(CollectionView *, int)
{
    return int(designArr.size());
}

CollectionViewCell *DesignListViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell =
        static_cast<MovieCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    if (!cell || indexPath.item() < 0 || indexPath.item() >= designArr.size())
        return cell;
    const MovieListModel &item = designArr.at(indexPath.item());
    cell->setCollectionCellDataWithImage(item.bpic, RecordJson::keyText(item.title),
                                         RecordJson::keyText(item.playCount), HomeStyle::darkGrey());
    return cell;
}

void DesignListViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    if (indexPath.item() < 0 || indexPath.item() >= designArr.size())
        return;
    if (DesignListDelegate *delegate = m_delegate.get())
        delegate->designListSelectWithData(designArr.at(indexPath.item()));
}
