/*
 * Builds one catalogue column's screen. viewDidLoad fills the tag list from AppManager's cached
 * table or from a blocking request, fetches the filter table if it is missing, then creates the
 * pager, whose data source callbacks make one page per tag and record it in m_cateDic. Changing
 * tabs closes any filter UI and tells the chosen page which tag to load. The filter button toggles
 * a sheet whose rows slide down behind the tab strip; finishing it slides them back up, removes
 * the sheet and lays a FilterListViewController over the pages. m_isFilter, m_slide and
 * m_filterListVC are the state these paths share and check.
 */
#include "MovieViewController.h"

#include "AppManager.h"
#include "AppTheme.h"
#include "BusyHUD.h"
#include "CartoonMovieViewController.h"
#include "CategoryDefault.h"
#include "CommonMethod.h"
#include "ControlViewController.h"
#include "DeviceProfile.h"
#include "FilterListViewController.h"
#include "RemoteServerManager.h"
#include "ReplyRelay.h"
#include "RequestQuery.h"
#include "StarDetailViewController.h"

#include "Animation.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcColumn, "tolva.browse.column")

namespace {

// Heights of the navigation bar and of the pager's tab strip; the sheet and filtered-list frames
// are laid out from them.
constexpr qreal kNaviBarHeight = 64;
constexpr qreal kTabStripHeight = 44;

// Blends two rectangles component by component; for example x going from 0 to 100 at t = 0.5 gives
// 50.
QRectF lerp(const QRectF &from, const QRectF &to, double t)
{
    auto mix = [t](qreal a, qreal b) { return a + (b - a) * t; };
    return {mix(from.x(), to.x()), mix(from.y(), to.y()), mix(from.width(), to.width()),
            mix(from.height(), to.height())};
}

} // namespace

MovieViewController::MovieViewController(const QString &type, QObject *parent)
    : CustomViewController(parent)
    , m_mType(type)
{}

MovieViewController::~MovieViewController() = default;

void MovieViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    setNaviBarLeftTitle(CategoryDefault::categoryMovieChineseType().value(m_mType));
    // Both lists are emptied first, so a second load neither appends the tags twice nor keeps
    // pages keyed to old tabs.
    m_cateDic.clear();
    m_itemsArray.clear();
    AppManager &app = AppManager::instance();
    // With the shared table filled, the column's tags come from it; otherwise the request's
    // callback appends them before the call returns, so the pager below sees the tags either way.
    if (!app.itemDictionary.isEmpty())
        m_itemsArray.append(app.itemDictionary.value(m_mType));
    else
        requestAllSubItems();
    // The filter request runs before the read below, so a first visit still gets this column's
    // filter rows.
    if (app.allFilerDictionary.isEmpty())
        requestAllFilterData();
    m_filterArray = app.allFilerDictionary.value(m_mType);
    // The pager is made last, once the tag count is known, because it asks numberOfTabsForTabPager
    // for its tabs.
    createMovieScrollView();
}

// The column's tags and filters ------------------------------------------------------------

void MovieViewController::requestAllSubItems()
{
    syncRequest(QStringLiteral("edit.feature.config"), true, kSubItemType);
}

void MovieViewController::requestAllFilterData()
{
    syncRequest(QStringLiteral("video.column.category"), false, kFilterType);
}

// Runs a blocking POST: the relay becomes the manager's delegate, its callback handles the reply,
// and the identity picks which table the payload fills. Only the sub-item request adds
// columnType=all.
void MovieViewController::syncRequest(const QString &service, bool columnTypeAll, const QString &identity)
{
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    RequestQuery query(manager.baseRequestURLString(service));
    query.keyPair();
    if (columnTypeAll)
        query.add(QStringLiteral("columnType"), QStringLiteral("all"));
    BusyHUD(view(), true);
    auto *relay = new ReplyRelay(this, [this, identity](const QJsonValue &reply, QObject *) {
        const QJsonValue payload = CommonMethod::validateResult(reply, QStringLiteral("tolva"));
        // Only this column's entry of the sub-item payload is kept, appended to the tags.
        if (identity == kSubItemType) {
            m_itemsArray.append(SubItemModel(payload).itemsDic.value(m_mType));
        } else {
            const FilterModel filters(payload); // building it fills AppManager's filter table
            Q_UNUSED(filters);
        }
    });
    manager.setRemoteDelegate(relay);
    manager.syncPostRequestWithString(query.url(), {}, identity);
    // Answered or failed, the request is over: its indicator goes (a failure leaves the column
    // without tabs or filter rows, and the request layer's toast says why).
    hideBusyHUDs(view(), true);
}

// The pager ----------------------------------------------------------------------------------

void MovieViewController::createMovieScrollView()
{
    // The "older" column gets no filter button (width 0, no title); every other column gets the
    // 65-wide titled button.
    auto pager = std::make_unique<TabPagerController>();
    if (m_mType == QLatin1String("older")) {
        pager->filterWidth = 0;
    } else {
        pager->filterWidth = kFilterWidth;
        pager->filterTitle = kFilterTitle;
    }
    pager->setDataSource(this);
    pager->setDelegate(this);
    // Held as a QPointer while addBelowBar takes ownership, so the screen sees null once the pager
    // is gone.
    m_movieScrollView = pager.get();
    TabPagerController::addBelowBar(this, std::move(pager));
}

// childTech skips keys 12 and 13: tab 0 gives 10, tab 1 gives 11, tab 2 gives 14, tab 3 gives 15.
// Every other column uses tab + 10, so its tab 3 gives 13.
int MovieViewController::pageKey(int tab) const
{
    if (m_mType == QLatin1String("childTech")) {
        if (tab == 0)
            return 10;
        if (tab == 1)
            return 11;
        return tab + 12;
    }
    return tab + 10;
}

QString MovieViewController::tabTitle(const QString &tag) const
{
    // A six-character documentary tag shows only its last four characters; a tag of five or fewer
    // characters shows whole.
    if (m_mType == QLatin1String("documentary") && tag.size() > 5)
        return tag.right(4);
    return tag;
}

int MovieViewController::numberOfTabsForTabPager(TabPagerController *)
{
    return int(m_itemsArray.size());
}

QWidget *MovieViewController::viewForTabAtIndex(TabPagerController *, int index)
{
    return TabPagerController::titleTab(tabTitle(m_itemsArray.value(index)), kFirstTabTag + index);
}

std::unique_ptr<ViewController> MovieViewController::contentViewControllerForTabAtIndex(TabPagerController *, int index)
{
    std::unique_ptr<ViewController> page;
    // The star column has a celebrity list on every tab; childTech's second tab is the cartoon
    // figures list; all other tabs are tag pages, with the first one flagged.
    if (m_mType == QLatin1String("star")) {
        auto stars = std::make_unique<StarListViewController>();
        stars->setStarShowDelegate(this);
        page = std::move(stars);
    } else if (m_mType == QLatin1String("childTech") && index == 1) {
        auto figures = std::make_unique<CartoonListController>(m_mType, true);
        figures->setCartoonListDelegate(this);
        page = std::move(figures);
    } else {
        auto tags = std::make_unique<CategoryTemplateController>(m_mType);
        tags->setCategoryTemplateDelegate(this);
        tags->setIsFirstItem(index == 0);
        page = std::move(tags);
    }
    // Recorded without ownership; the returned pointer hands the page to the pager.
    m_cateDic.insert(pageKey(index), page.get());
    return page;
}

std::optional<qreal> MovieViewController::valueForOption(TabPagerController *, int option, qreal)
{
    // The older column's tabs are a third of the screen wide, so three fit across; other columns
    // use 80.
    return TabPagerController::columnOption(
        option, m_mType == QLatin1String("older") ? qreal(DeviceProfile::current().width) / 3 : kTabWidth);
}

std::optional<QColor> MovieViewController::colorForComponent(TabPagerController *, int component, const QColor &)
{
    return AppTheme::pagerColor(component);
}

void MovieViewController::didChangeTabToIndex(TabPagerController *, int index)
{
    // Any tab change closes the sheet and the filtered list first, even when the index then turns
    // out invalid.
    hideFilterView();
    // There is nothing to tell before any page exists, or for an index outside the tag list.
    if (m_cateDic.isEmpty() || index < 0 || index >= m_itemsArray.size())
        return;
    const QString tag = m_itemsArray.at(index);
    qCDebug(lcColumn) << "column" << m_mType << "tab" << index << tag;
    ViewController *page = m_cateDic.value(pageKey(index));
    // The page escapes the tag (once) when it asks; a page that holds its list asks nothing.
    if (auto *stars = qobject_cast<StarListViewController *>(page))
        stars->requestWithItemType(tag, StarListViewController::kStarType);
    else if (auto *figures = qobject_cast<CartoonListController *>(page))
        figures->requestWithItemType(tag, CartoonListController::kCateMovieType);
    else if (auto *tags = qobject_cast<CategoryTemplateController *>(page))
        tags->requestWithItemType(tag, CategoryTemplateController::kCateMovieType);
}

// The sheet and the filtered list -------------------------------------------------------------

FilterViewController *MovieViewController::filterSheet() const
{
    if (!m_movieScrollView)
        return nullptr;
    // When several sheets are children, the last one found is returned.
    FilterViewController *last = nullptr;
    for (ViewController *child : m_movieScrollView->childViewControllers())
        if (auto *sheet = qobject_cast<FilterViewController *>(child))
            last = sheet;
    return last;
}

void MovieViewController::updateFilterLook()
{
    if (m_movieScrollView)
        m_movieScrollView->setFilterClick(filterSheet() || m_filterListVC);
}

void MovieViewController::removeFilterList()
{
    if (!m_filterListVC)
        return;
    // The member is cleared before the removal, so a nested call during it finds no list and
    // returns.
    FilterListViewController *list = m_filterListVC;
    m_filterListVC = nullptr;
    // Hidden at once, so it leaves the screen before its deferred deletion.
    if (list->isViewLoaded())
        list->view()->hide();
    // The controller and its view go once the current event is over.
    std::unique_ptr<ViewController> gone = list->removeFromParentViewController();
    if (gone)
        gone.release()->deleteLater();
}

void MovieViewController::removeSheet(FilterViewController *sheet)
{
    if (!sheet)
        return;
    if (sheet->isViewLoaded())
        sheet->view()->hide();
    // Deferred deletion here too, so a sheet removed from inside its own slide's completion is not
    // deleted while that completion still runs.
    std::unique_ptr<ViewController> gone = sheet->removeFromParentViewController();
    if (gone)
        gone.release()->deleteLater();
}

void MovieViewController::slideSheet(FilterViewController *sheet, const QRectF &to, double seconds,
                                     std::function<void()> done)
{
    // The sheet's rows are animated, not the sheet's view; without rows nothing slides and done is
    // never called, so m_isFilter keeps its value.
    QPointer<CollectionView> rows = sheet ? sheet->collectionView() : nullptr;
    if (!rows)
        return;
    const QRectF from = ui::frame(rows);
    // Only one slide runs at a time: a new one starts from the rows' current frame, so a close
    // during the opening slide picks up from mid-way.
    ui::cancelAnimation(m_slide);
    m_slide = ui::animate(
        rows, seconds,
        [rows, from, to](double t) {
            // Checked on every frame, since the rows can be destroyed while the animation still
            // runs.
            if (rows)
                ui::setFrame(rows, lerp(from, to, ui::easeInOut(t)));
        },
        std::move(done));
}

void MovieViewController::tabViewFilterSelect()
{
    if (!m_movieScrollView)
        return;
    // m_isFilter is set only when the opening slide ends, so a press while the sheet is still
    // sliding in takes the opening path, and the loop below replaces the sliding sheet.
    if (m_isFilter) {
        hideFilterView();
        updateFilterLook();
        return;
    }
    // Any filtered list and leftover sheets go before a new sheet is built from the column's
    // filters and the last choices in m_filterTypesDic.
    removeFilterList();
    for (ViewController *child : m_movieScrollView->childViewControllers())
        if (auto *old = qobject_cast<FilterViewController *>(child))
            removeSheet(old);

    const DeviceProfile &device = DeviceProfile::current();
    auto made = std::make_unique<FilterViewController>(m_filterArray, m_filterTypesDic);
    made->setFilterDelegate(this);
    FilterViewController *sheet = made.get();
    QWidget *sheetView = sheet->view();
    // With an 800-high device, the sheet view is 756 high from y = 44; its rows start at y = -756,
    // fully above it, and slide to y = 0 with height 800 - 64 - 44 = 692.
    const qreal h = device.height - kTabStripHeight;
    ui::setFrame(sheetView, QRectF(0, kTabStripHeight, device.width, h));
    // Taps on the sheet view outside the rows close it through viewTaped;
    // gestureRecognizerShouldReceiveTouch keeps taps on the rows away from it.
    auto *outside = new TapGestureRecognizer(sheetView);
    outside->setDelegate(this);
    connect(outside, &TapGestureRecognizer::tapped, this, &MovieViewController::viewTaped);
    sheet->createCollectionViewWithFrame(QRectF(0, -h, device.width, h));
    // The rows come down from behind the tab strip.
    ui::addSubview(m_movieScrollView->view(), sheetView);
    if (QWidget *strip = m_movieScrollView->tabsView())
        sheetView->stackUnder(strip);
    m_movieScrollView->addChildViewController(std::move(made));
    updateFilterLook();
    slideSheet(sheet, QRectF(0, 0, device.width, device.height - kNaviBarHeight - kTabStripHeight), kSheetSlideSeconds,
               [this] { m_isFilter = true; });
}

void MovieViewController::hideFilterView()
{
    removeFilterList();
    FilterViewController *sheet = filterSheet();
    if (!sheet) {
        updateFilterLook();
        return;
    }
    const DeviceProfile &device = DeviceProfile::current();
    // Held as a QPointer, since the sheet may be gone by the time the slide ends; removeSheet
    // returns on null.
    QPointer<FilterViewController> closing = sheet;
    slideSheet(
        sheet,
        QRectF(0, -(device.height - kTabStripHeight), device.width, device.height - kNaviBarHeight - kTabStripHeight),
        kSheetSlideSeconds, [this, closing] {
            m_isFilter = false;
            removeSheet(closing);
            updateFilterLook();
        });
}

void MovieViewController::viewTaped()
{
    hideFilterView();
}

bool MovieViewController::gestureRecognizerShouldReceiveTouch(TapGestureRecognizer *recognizer, QWidget *touchedView,
                                                              const QPointF &point)
{
    FilterViewController *sheet = filterSheet();
    CollectionView *rows = sheet ? sheet->collectionView() : nullptr;
    // With no rows to protect, every tap reaches the recognizer and closes the sheet.
    if (!rows || !touchedView || !recognizer->view())
        return true;
    // Taps on the rows stay with the rows.
    const QPointF inSheet = touchedView->mapTo(recognizer->view(), point.toPoint());
    // The touch point is mapped into the recognizer's view before it is compared with the rows'
    // frame.
    return !ui::frame(rows).contains(inSheet);
}

void MovieViewController::filterFinishWithData(const QMap<QString, QString> &data, const QMap<int, QString> &selectData)
{
    // The choices are stored after the close has started; the next sheet is built with them, so
    // reopening it shows the last selection.
    completeActionWithData(data);
    m_filterTypesDic = selectData;
}

void MovieViewController::completeActionWithData(const QMap<QString, QString> &data)
{
    FilterViewController *sheet = filterSheet();
    // With no sheet open, no filtered list is made.
    if (!sheet)
        return;
    const DeviceProfile &device = DeviceProfile::current();
    QPointer<FilterViewController> closing = sheet;
    slideSheet(
        sheet,
        QRectF(0, -(device.height - kTabStripHeight), device.width, device.height - kNaviBarHeight - kTabStripHeight),
        kFinishSlideSeconds, [this, closing, data, device] {
            m_isFilter = false;
            removeSheet(closing);
            // Any previous filtered list is removed, so only one lies over the pages.
            removeFilterList();
            auto list = std::make_unique<FilterListViewController>(data, m_mType);
            m_filterListVC = list.get();
            QWidget *listView = list->view();
            // With the 800-high example device, the list sits at y = 108 and is 692 high, just
            // below the bar and the strip.
            ui::setFrame(listView, QRectF(0, kNaviBarHeight + kTabStripHeight, device.width,
                                          device.height - kNaviBarHeight - kTabStripHeight));
            // Over the pages, under the bar.
            ui::addSubview(view(), listView);
            listView->raise();
            // Raised after the list, so the bar stays above it.
            if (CustomNaviBarView *bar = m_viewNaviBar())
                bar->raise();
            addChildViewController(std::move(list));
            updateFilterLook();
        });
}

// Taps from the pages ------------------------------------------------------------------------

void MovieViewController::categoryTemplateItemClickWithData(const MovieListModel &item)
{
    // This screen is the video screen's delegate, so that screen's control requests come back to
    // showBeamoControlViewWithData.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(VideoPlayViewController::forListItem(item, this), true);
}

void MovieViewController::cartoonFigureSelectWithData(const QString &title)
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    auto films = std::make_unique<CartoonMovieViewController>(title);
    // The figure's films, like the celebrity detail below, hide the bottom bar; without a
    // navigation controller nothing is pushed.
    films->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(films), true);
}

void MovieViewController::starChooseWithData(const QString &name)
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    auto detail = std::make_unique<StarDetailViewController>(name);
    detail->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(detail), true);
}

void MovieViewController::showBeamoControlViewWithData(const QVariantMap &videoDict)
{
    ControlViewController::pushWithVideo(navigationController(), videoDict);
}
