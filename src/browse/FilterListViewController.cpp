/*
 * Shows what a column's filter sheet found, as a paged grid: portraits for the "star" column and
 * posters for every other column. viewDidLoad builds a hidden notice label, the grid and a
 * PagedList, then loads the first page at once. serviceFor and fieldsFor choose the service and
 * the ordered query fields from the column word, and the query builder takes their values from the
 * sheet's choices map. Replies fill m_filterDataArray. After the first page or a refresh, the
 * notice is shown only if nothing came back. A tap pushes either a celebrity's detail or the video
 * player, with this page as the player's delegate.
 */
#include "FilterListViewController.h"

#include "CommonMethod.h"
#include "ControlViewController.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "MovieCollectionViewCell.h"
#include "PosterGridView.h"
#include "StarCollectionViewCell.h"
#include "StarDetailViewController.h"
#include "StarListViewController.h"

namespace {

// The list lies under the app's bar and the tab strip's height above the tab bar.
constexpr double kBarsHeight = 64 + 49;

} // namespace

FilterListViewController::FilterListViewController(const QMap<QString, QString> &choices, const QString &type,
                                                   QObject *parent)
    : ViewController(parent)
    , m_typesDic(choices)
    , m_mType(type)
{}

FilterListViewController::~FilterListViewController() = default;

// For example, "star" uses "top.star", "childTech" uses "video.channel.childTech", and any other
// word, including an empty one, uses "video.channel".
QString FilterListViewController::serviceFor(const QString &column)
{
    if (column == QLatin1String("star"))
        return QStringLiteral("top.star");
    if (column == QLatin1String("childTech"))
        return QStringLiteral("video.channel.childTech");
    return QStringLiteral("video.channel");
}

QStringList FilterListViewController::fieldsFor(const QString &column)
{
    if (column == QLatin1String("star"))
        return {QStringLiteral("type"), QStringLiteral("region"), QStringLiteral("firstLetter")};
    if (column == QLatin1String("childTech"))
        return {QStringLiteral("type"), QStringLiteral("year"), QStringLiteral("region"), QStringLiteral("ageSeg"),
                QStringLiteral("firstLetter")};
    // The default field list, for every column that is neither "star" nor "childTech".
    return {QStringLiteral("source"), QStringLiteral("type"), QStringLiteral("year"), QStringLiteral("region")};
}

void FilterListViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    m_filterDataArray.clear();
    createTipsLbl();
    createCollectionView();
    setupRefresh();
    // Unlike the tag pages, the first page is requested as soon as the view loads.
    m_pages->load();
}

void FilterListViewController::createTipsLbl()
{
    Label *tips = CustomControls::createLabelWithFrame(
        QRectF(DeviceProfile::current().width / 2.0 - 75, view()->height() / 3.0 - 30, 150, 60), ui::systemFont(15),
        Qt::gray, kTipsTag);
    tips->setText(kNothingFound);
    ui::addSubview(view(), tips);
    // The label stays hidden until a non-appending page has been applied.
    tips->hide();
}

void FilterListViewController::createCollectionView()
{
    const QRectF frame(0, 0, DeviceProfile::current().width, view()->height() - kBarsHeight);
    // Both grids use the same cell identifier; cellForItem tells the two cell types apart by
    // casting.
    if (isStarColumn())
        m_collectionView = StarListViewController::createStarGrid(frame, kCellIdentifier, this, this, view());
    else
        m_collectionView = new PosterGridView(frame, kCellIdentifier, this, this, view());
}

void FilterListViewController::setupRefresh()
{
    PagedList::Setup setup(serviceFor(m_mType), kPageSize, {kFilterListType, kFilterRefreshType, kFilterMoreType});
    // The keys in the order the service documents for the column. A field the column's sheet
    // has no row for goes out empty, in its place.
    setup.query = [this](RequestQuery &query, quint64 page, int size) {
        query.keyPair().add(QStringLiteral("columnType"), m_mType);
        // Only "video.channel" columns send orderNo. For example, column "movie" sends columnType,
        // orderNo 0, pageSize, pageNo, source, type, year and region, in that order.
        if (serviceFor(m_mType) == QLatin1String("video.channel"))
            query.add(QStringLiteral("orderNo"), qint64(0));
        query.add(QStringLiteral("pageSize"), size).add(QStringLiteral("pageNo"), qint64(page));
        for (const QString &field : fieldsFor(m_mType))
            query.add(field, m_typesDic.value(field));
    };
    setup.read = [this](const QJsonValue &reply) {
        const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        PagedList::Page page = PagedList::rowsInto(m_filterDataArray, model.listArray, model.totalPage);
        // The notice follows the first page and every refresh, not a further page.
        page.apply = [this, apply = std::move(page.apply)](bool append) {
            // The original apply runs first, so the rows are already in place when the notice
            // checks whether the list is empty.
            apply(append);
            if (!append)
                showTipsOrHidden();
        };
        return page;
    };
    setup.showsRows = [this] { return !m_filterDataArray.isEmpty(); };
    // Reloads the grid that createCollectionView built just before this.
    setup.rowsChanged = PagedList::reloads(m_collectionView.data());
    setup.busyView = view();
    m_pages = new PagedList(this, std::move(setup));
    m_pages->addHeader(m_collectionView, [this] { headRefreshing(); });
    m_pages->addFooter(m_collectionView, [this] { footRefreshing(); });
}

void FilterListViewController::headRefreshing()
{
    // Before the view has loaded there is no PagedList, and the pull does nothing.
    if (m_pages)
        m_pages->pullDown();
}

void FilterListViewController::footRefreshing()
{
    if (m_pages)
        m_pages->pullUp();
}

void FilterListViewController::showTipsOrHidden()
{
    if (auto *tips = ui::viewWithTag<Label>(view(), kTipsTag))
        tips->setVisible(m_filterDataArray.isEmpty());
}

int FilterListViewController::numberOfItems(CollectionView *, int)
{
    return int(m_filterDataArray.size());
}

CollectionViewCell *FilterListViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    CollectionViewCell *cell = collectionView->dequeueReusableCell(kCellIdentifier, indexPath);
    // A failed dequeue or an index outside the rows returns the cell unfilled.
    if (!cell || indexPath.item() < 0 || indexPath.item() >= m_filterDataArray.size())
        return cell;
    const MovieListModel &item = m_filterDataArray.at(indexPath.item());
    // The cell's type, not the column word, decides how it is filled.
    if (auto *star = qobject_cast<StarCollectionViewCell *>(cell))
        star->setCollectionCellDataWithImage(item.imageLink, StarCollectionViewCell::displayName(item));
    else if (auto *poster = qobject_cast<MovieCollectionViewCell *>(cell))
        poster->setCollectionCellDataWithImage(item.bpic, RecordJson::keyText(item.title),
                                               RecordJson::keyText(item.playCount), ui::rgb(43, 43, 43));
    return cell;
}

void FilterListViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    NavigationController *nav = navigationController();
    if (!nav || indexPath.item() < 0 || indexPath.item() >= m_filterDataArray.size())
        return;
    const MovieListModel &item = m_filterDataArray.at(indexPath.item());
    if (isStarColumn()) {
        // The detail asks by the person's name; one without a name is asked by what the cell shows.
        const QString name = RecordJson::keyText(item.name);
        auto detail = std::make_unique<StarDetailViewController>(
            name.isEmpty() ? StarCollectionViewCell::displayName(item) : name);
        nav->pushViewController(std::move(detail), true);
        return;
    }
    // The player gets this page as its delegate, so its control-view request arrives at
    // showBeamoControlViewWithData.
    nav->pushViewController(VideoPlayViewController::forListItem(item, this), true);
}

void FilterListViewController::showBeamoControlViewWithData(const QVariantMap &videoDict)
{
    ControlViewController::pushWithVideo(navigationController(), videoDict);
}
