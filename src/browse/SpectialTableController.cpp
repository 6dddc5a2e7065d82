/*
 * Shows one topic column's albums as a paged table. viewDidLoad builds the table, then a PagedList
 * that sends the requests, pages and handles pull-to-refresh. requestSpecialWithType only records
 * the column word and passes an identity to that list. The list builds each query from m_specType
 * and merges each reply into m_specDataArr. Rows are drawn and selected from m_specDataArr, and a
 * tap goes to the delegate. Requests before the view loads do nothing, because m_pages is made
 * there.
 */
#include "SpectialTableController.h"

#include "CommonMethod.h"
#include "DeviceProfile.h"
#include "RemoteModel.h"

namespace {

// The page lies under the app's bar and above the tab bar's height.
constexpr qreal kBarsHeight = 64 + 49;

} // namespace

SpectialTableController::SpectialTableController(const QString &type, QObject *parent)
    : ViewController(parent)
    , m_specType(type)
{}

SpectialTableController::~SpectialTableController() = default;

void SpectialTableController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_specDataArr.clear();
    createTableView();
    setupRefresh();
}

void SpectialTableController::createTableView()
{
    const DeviceProfile &device = DeviceProfile::current();
    // The height leaves room for the 64 bar and the 49 tab bar; on a 667-high screen the table is
    // 554 high.
    m_tableView = new TableView(QRectF(0, 0, device.width, device.height - kBarsHeight), TableView::Style::Grouped);
    ui::setBackgroundColor(m_tableView, Qt::transparent);
    m_tableView->separatorColor = Qt::transparent;
    m_tableView->scrollsToTop = false;
    m_tableView->rowHeight = kRowHeight;
    m_tableView->registerClass(kCellIdentifier, [] { return new SpecialTableViewCell(kCellIdentifier); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    ui::addSubview(view(), m_tableView);
}

void SpectialTableController::setupRefresh()
{
    // The three identities this list answers to are the first load, the pull-down and the pull-up.
    PagedList::Setup setup(QStringLiteral("edit.album"), kPageSize, {kSpecialType, kSpecRefreshType, kSpecMoreType});
    // The query reads m_specType when it runs, so a later requestSpecialWithType with another word
    // changes what the following pages ask for.
    setup.query = [this](RequestQuery &query, quint64 page, int size) {
        query.keyPair()
            .add(QStringLiteral("columnType"), m_specType)
            .add(QStringLiteral("pageNo"), qint64(page))
            .add(QStringLiteral("pageSize"), size);
    };
    setup.read = [this](const QJsonValue &reply) {
        const SpecialModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        return PagedList::rowsInto(m_specDataArr, model.specArr, model.totalPage);
    };
    setup.showsRows = [this] { return !m_specDataArr.isEmpty(); };
    setup.rowsChanged = PagedList::reloads(m_tableView.data());
    setup.timings.apply = kPullDelay;
    setup.timings.footerEnd = kPullDelay;
    setup.busyView = view();
    m_pages = new PagedList(this, std::move(setup));
    m_pages->addPullControls(
        m_tableView, [this] { headRefreshing(); }, [this] { footRefreshing(); });
}

void SpectialTableController::requestSpecialWithType(const QString &type, const QString &identity)
{
    if (!m_pages)
        return;
    // The word is stored before asking, so the query closure builds this request with it.
    m_specType = type;
    m_pages->ask(identity);
}

void SpectialTableController::headRefreshing()
{
    requestSpecialWithType(m_specType, kSpecRefreshType);
}

void SpectialTableController::footRefreshing()
{
    requestSpecialWithType(m_specType, kSpecMoreType);
}

// This is plain text replacement of every occurrence. For example, ".../x-c-478x634.jpg" becomes
// ".../x-b-478x312.jpg", and an address with neither piece comes back unchanged.
QString SpectialTableController::rowPictureAddress(const QString &normalImgLink)
{
    QString address = normalImgLink;
    address.replace(QStringLiteral("478x634"), QStringLiteral("478x312"));
    address.replace(QStringLiteral("-c-"), QStringLiteral("-b-"));
    return address;
}

TableViewCell *SpectialTableController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    return drawSpecialCellInTableView(tableView, indexPath);
}

TableViewCell *SpectialTableController::drawSpecialCellInTableView(TableView *tableView, const IndexPath &indexPath)
{
    // A cell the table cannot reuse is made here; rows outside the data come back blank rather
    // than failing.
    auto *cell = static_cast<SpecialTableViewCell *>(tableView->dequeueReusableCell(kCellIdentifier));
    if (!cell)
        cell = new SpecialTableViewCell(kCellIdentifier);
    const int row = indexPath.row;
    if (row >= 0 && row < m_specDataArr.size()) {
        const SpecialListModel &album = m_specDataArr.at(row);
        cell->updataCellWithImageString(rowPictureAddress(RecordJson::keyText(album.normalImgLink)),
                                        RecordJson::keyText(album.name));
    }
    return cell;
}

void SpectialTableController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath);
    const int row = indexPath.row;
    // Taps on rows outside the data, such as after a reload emptied it, are ignored.
    if (row < 0 || row >= m_specDataArr.size())
        return;
    // The screen pushes another over this page: hand it a copy.
    const SpecialListModel album = m_specDataArr.at(row);
    if (SpecialListDelegate *delegate = m_specialListDelegate.get())
        delegate->specialCategorySelectWithData(album);
}
