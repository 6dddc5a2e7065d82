#include "DesignListViewController.h"

#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "HomeStyle.h"
#include "MovieCollectionViewCell.h"
#include "PosterGridView.h"

namespace {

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
    m_collectionView = new PosterGridView(
        QRectF(0, 0, DeviceProfile::current().width, view()->height() - kTabBarHeight - kNaviBarHeight),
        kCellIdentifier, this, this, view());

    PagedList::Setup setup;
    // The stored address goes out as it is: it holds the key pair and the tag already.
    setup.address = [this](quint64) { return urlString; };
    setup.identities = {kDesignType, {}, {}};
    setup.read = [this](const QJsonValue &reply) {
        const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        return PagedList::rowsInto(designArr, model.listArray, model.totalPage);
    };
    setup.showsRows = [this] { return !designArr.isEmpty(); };
    setup.rowsChanged = [this] {
        if (m_collectionView)
            m_collectionView->reloadData();
    };
    setup.busyView = view();
    m_pages = new PagedList(this, setup);
}

void DesignListViewController::requestDesgignWithItemString(const QString &url, const QString &)
{
    // A filled page keeps its grid; one still waiting for its reply keeps its one indicator. A
    // failed one is left empty: the next visit to the tab asks again, under a fresh indicator.
    view(); // the grid and its pages
    if (!m_pages || !designArr.isEmpty() || m_pages->isLoading())
        return;
    urlString = url;
    m_pages->load();
}

int DesignListViewController::numberOfItems(CollectionView *, int)
{
    return int(designArr.size());
}

CollectionViewCell *DesignListViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    return MovieCollectionViewCell::dequeuePoster(collectionView, kCellIdentifier, indexPath, designArr,
                                                  HomeStyle::darkGrey());
}

void DesignListViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    if (indexPath.item() < 0 || indexPath.item() >= designArr.size())
        return;
    if (DesignListDelegate *delegate = m_delegate.get())
        delegate->designListSelectWithData(designArr.at(indexPath.item()));
}
