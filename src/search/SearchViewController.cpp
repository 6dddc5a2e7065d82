/*
 * Builds the screen where every search starts and runs its two kinds of request. viewDidLoad lays
 * out the header, the two tabs, the history and hot-word pages and the voice view, then asks for
 * the hot words. Each request is a new SearchRequest set as the request layer's delegate; it
 * forwards the reply or the failure to the screen while the screen lives, then deletes itself.
 * Editing the bar opens a suggestion overlay, and each change of text asks again; a reply for text
 * the bar no longer holds is dropped. Every way of starting a search ends in pushResults, and all
 * except a history row also record the word in the stored history.
 */
#include "SearchViewController.h"
#include "AppTheme.h"

#include "Animation.h"
#include "AppSettings.h"
#include "CommonMethod.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "ProgressHUD.h"
#include "RemoteModel.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "SearchDefault.h"
#include "SearchResultViewController.h"
#include "ServiceConstants.h"
#include "ToolUtil.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSearch)

namespace {

QColor green()
{
    return AppTheme::selectionGreen();
}

QColor pageColour()
{
    return ui::rgb(238, 237, 243);
}

QColor platformGrey()
{
    return QColor::fromRgbF(0.5, 0.5, 0.5);
}

RemoteServerManager &manager()
{
    // Every request and every change of delegate in this file goes through this one shared
    // manager.
    return RemoteServerManager::shareInstance();
}

} // namespace

// Parented to the screen, so Qt deletes a still-pending request along with the screen; the
// screen's destructor first clears the layer's delegate if it is still one of these.
SearchRequest::SearchRequest(SearchViewController *screen, QString identity, QString key)
    : QObject(screen)
    , identity(std::move(identity))
    , key(std::move(key))
    , m_screen(screen)
{}

void SearchRequest::didReceiveResponse(const QJsonValue &reply, const QString &)
{
    // m_screen is a QPointer: once the screen is gone it reads null and the reply is simply
    // dropped.
    if (m_screen)
        m_screen->didReceiveResponse(*this, reply);
    // deleteLater rather than delete: the request layer is the caller of this method, so the
    // object must outlive its return.
    deleteLater();
}

void SearchRequest::didFailReceiveRemoteResponseWithError(const RemoteError &, const QString &)
{
    if (m_screen)
        m_screen->didFail(*this);
    // A failed request is disposed of the same way as an answered one.
    deleteLater();
}

SearchViewController::SearchViewController(QObject *parent)
    : CustomViewController(parent)
{}

SearchViewController::~SearchViewController()
{
    // Only our own receiver is cleared: another screen may have taken the request layer since.
    if (auto *object = dynamic_cast<QObject *>(manager().remoteDelegate()); object && object->parent() == this)
        manager().setRemoteDelegate(nullptr);
}

int SearchViewController::suggestionPageSize()
{
    return DeviceProfile::current().is640x1136() ? 11 : 9;
}

void SearchViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), pageColour());
    // Starts without earlier hot words, history or suggestions each time the view is loaded.
    searchKeyArray.clear();
    historyArr.clear();
    hotSearchDict.clear();

    // Set before anything else: searchBar(), which every search callback uses, reads through
    // m_header.
    m_header = new SearchHeader(this, this);
    m_header->createSearchBarView(QString());
    m_header->createBackBtn();

    createHeadView();
    // The hot page is added after the history page, so it lies above it and shows first, matching
    // the hot tab that createHeadView colours green. The voice view comes after both, and the
    // request comes last so its indicator covers everything.
    createHistorySearchView();
    createHotSearchView();
    m_header->createRecognizerView();
    requestHotSearchMovie();
}

void SearchViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    // The base raises the navigation bar; the hot-word indicator stays over it, back button and all.
    for (ProgressHUD *hud : ProgressHUD::allHUDsForView(view()))
        hud->raise();
}

void SearchViewController::createHeadView()
{
    const qreal w = DeviceProfile::current().width;
    const QStringList titles = SearchDefault::searchTitleType();
    // Two half-width tabs under the 64-point header: index 0 is the hot tab, green, and index 1
    // the history tab. For example, a width of 320 gives two 160-wide tabs at x 0 and x 160.
    for (int i = 0; i < 2; ++i) {
        auto *tab = new Button(QRectF(w / 2 * i, 64, w / 2, 44));
        ui::setTag(tab, kHotTabTag + i);
        ui::setBackgroundColor(tab, Qt::transparent);
        // value() gives an empty title when the title list has fewer than two entries.
        tab->setTitle(titles.value(i));
        tab->setTitleColor(i == 0 ? green() : Qt::black);
        connect(tab, &Button::clicked, this, [this, tab] { searchTypeClick(tab); });
        ui::addSubview(view(), tab);
        (i == 0 ? m_hotTab : m_historyTab) = tab;
    }
    // The underline is the strip's last row (64 + 44 = 108 is where the pages begin), and the
    // divider is centred at 64 + 22 = 86.
    auto *underline = new View(QRectF(0, 107, w, 1));
    ui::setBackgroundColor(underline, green());
    ui::addSubview(view(), underline);
    auto *divider = new View(QRectF(0, 0, 1, 20));
    ui::setCenter(divider, QPointF(w / 2, 86));
    ui::setBackgroundColor(divider, platformGrey());
    ui::addSubview(view(), divider);
}

// All three tables share this screen as data source and delegate, so the table methods tell them
// apart by comparing pointers; the tag only labels them.
TableView *SearchViewController::createTable(const QRectF &frame, int tag)
{
    auto *table = new TableView(frame, TableView::Style::Grouped);
    ui::setTag(table, tag);
    ui::setBackgroundColor(table, Qt::transparent);
    table->separatorColor = Qt::transparent;
    table->setDataSource(this);
    table->setDelegate(this);
    return table;
}

void SearchViewController::createHistorySearchView()
{
    const qreal w = DeviceProfile::current().width, h = DeviceProfile::current().height;
    // Starts at 108, just under the tabs, and fills the rest of the screen; the hot page uses the
    // same frame.
    m_historySearchView = new View(QRectF(0, 108, w, h - 108));
    ui::setBackgroundColor(m_historySearchView, pageColour());
    ui::addSubview(view(), m_historySearchView);
    createDeleteAllHistoryBtn(m_historySearchView);
    // Stops 44 points above the page's bottom, where createDeleteAllHistoryBtn has just placed the
    // clear button.
    m_historySearchTable = createTable(QRectF(0, 0, w, m_historySearchView->height() - 44), kHistoryTableTag);
    m_historySearchTable->registerClass(SearchHistoryTableViewCell::kIdentifier,
                                        [] { return new SearchHistoryTableViewCell; });
    ui::addSubview(m_historySearchView, m_historySearchTable);
}

void SearchViewController::createDeleteAllHistoryBtn(QWidget *page)
{
    const qreal w = DeviceProfile::current().width;
    m_deleteButton = new Button(QRectF(0, page->height() - 44, w, 44));
    ui::setBackgroundColor(m_deleteButton, Qt::white);
    m_deleteButton->setTitle(QStringLiteral("清除所有历史记录"));
    m_deleteButton->setTitleColor(ui::rgb(255, 58, 49));
    // A one-point line along the button's top edge, made a child of the button so it moves with
    // it.
    auto *line = new View(QRectF(0, 0, w, 1), m_deleteButton);
    ui::setBackgroundColor(line, platformGrey());
    connect(m_deleteButton, &Button::clicked, this, &SearchViewController::deleteBtnClick);
    ui::addSubview(page, m_deleteButton);
}

void SearchViewController::createHotSearchView()
{
    const qreal w = DeviceProfile::current().width, h = DeviceProfile::current().height;
    m_hotSearchView = new View(QRectF(0, 108, w, h - 108));
    ui::setBackgroundColor(m_hotSearchView, pageColour());
    ui::addSubview(view(), m_hotSearchView);
    m_hotSearchTable = createTable(QRectF(0, 0, w, m_hotSearchView->height()), kHotTableTag);
    m_hotSearchTable->registerClass(SearchTableViewCell::kIdentifier, [] { return new SearchTableViewCell; });
    ui::addSubview(m_hotSearchView, m_hotSearchTable);
    // Five blank rows until the hot words arrive.
    m_hotSearchTable->reloadData();
}

void SearchViewController::createSearchKeyTableView()
{
    // Created with an empty frame: each matching reply sizes it to 44 points per suggestion, so 9
    // suggestions make it 396 high.
    m_searchKeyTable = createTable(QRectF(), kSearchKeyTableTag);
    // The table never scrolls itself; the overlay scroll view that holds it does.
    m_searchKeyTable->scrollEnabled = false;
    m_searchKeyTable->registerClass(SearchKeyTableViewCell::kIdentifier, [] { return new SearchKeyTableViewCell; });
    m_searchKeyView->addSubview(m_searchKeyTable);
}

// Requests ---------------------------------------------------------------------------------

void SearchViewController::requestHotSearchMovie()
{
    // Over everything, the back button included, until the reply or the failure.
    ProgressHUD::showHUDAddedTo(view(), true);
    // The hot-word address comes from the settings' api server, whereas suggestions use the
    // manager's base URL.
    const QString url =
        RequestQuery(AppSettings::address(AppSettings::servers().api, ServiceConstants::allWordsPath)).keyPair().url();
    // The delegate is replaced before the post, and the same identity goes with both, so the reply
    // reaches this request's hot-word branch.
    manager().setRemoteDelegate(new SearchRequest(this, kHotSearchType, QString()));
    manager().asyncPostRequestWithString(url, {}, kHotSearchType);
}

void SearchViewController::requestSearchWithKey(const QString &key)
{
    // Always asks for page 1 across all column types, with pageSize from suggestionPageSize, so on
    // a 640 x 1136 device up to 11 suggestions are requested for the typed key.
    const QString url = RequestQuery(manager().baseRequestURLString(QStringLiteral("video.q")))
                            .keyPair()
                            .add(QStringLiteral("pageNo"), 1)
                            .add(QStringLiteral("pageSize"), suggestionPageSize())
                            .add(QStringLiteral("columnType"), QStringLiteral("all"))
                            .add(QStringLiteral("key"), key)
                            .url();
    // Stores the key so that the reply can be matched against the bar's text when it arrives.
    manager().setRemoteDelegate(new SearchRequest(this, kSearchType, key));
    manager().asyncPostRequestWithString(url, {}, kSearchType);
}

void SearchViewController::didReceiveResponse(const SearchRequest &request, const QJsonValue &reply)
{
    const QJsonValue content = CommonMethod::validateResult(reply, QStringLiteral("tolva"));
    if (request.identity == kHotSearchType) {
        ProgressHUD::hideAllHUDsForView(view(), true);
        const HotSeachModel model(content);
        // Merges rather than replaces: groups in the reply overwrite groups with the same number,
        // and groups the reply lacks keep their earlier words.
        for (auto it = model.hotSearchDic.cbegin(); it != model.hotSearchDic.cend(); ++it)
            hotSearchDict.insert(it.key(), it.value());
        if (m_hotSearchTable)
            m_hotSearchTable->reloadData();
        return;
    }
    // Any identity other than the two known ones is ignored.
    if (request.identity != kSearchType)
        return;
    // An older text's list must not replace the one for what the bar holds now.
    if (!searchBar() || request.key != searchBar()->text()) {
        qCDebug(lcSearch) << "dropped suggestions for a text the bar no longer holds";
        return;
    }
    // A matching reply replaces the whole suggestion list.
    searchKeyArray = MovieModel(content).listArray;
    if (m_searchKeyTable) {
        ui::setFrame(m_searchKeyTable, QRectF(0, 0, DeviceProfile::current().width, 44.0 * searchKeyArray.size()));
        m_searchKeyTable->reloadData();
    }
}

// A failed suggestion request changes nothing, so the table keeps the list it had before.
void SearchViewController::didFail(const SearchRequest &request)
{
    // The indicator covers the back button too: it must not outlive its request.
    if (request.identity == kHotSearchType)
        ProgressHUD::hideAllHUDsForView(view(), true);
}

// Tabs and history -------------------------------------------------------------------------

void SearchViewController::searchTypeClick(Button *tab)
{
    // The chosen tab turns green and the other black.
    const bool history = tab == m_historyTab;
    if (m_hotTab)
        m_hotTab->setTitleColor(history ? Qt::black : green());
    if (m_historyTab)
        m_historyTab->setTitleColor(history ? green() : Qt::black);
    // The hot page keeps its rows; only the history tab reads storage again.
    if (!history) {
        if (m_hotSearchView)
            m_hotSearchView->raise();
        return;
    }
    historyArr.clear();
    if (m_historySearchView)
        m_historySearchView->raise();
    // Read here only: a search made meanwhile shows at the next tap on this tab.
    const QStringList stored = ToolUtil::readSearchHistoryPlist();
    // Shown only when the stored list is non-empty and its first entry is too; otherwise
    // historyArr stays empty from the clear above.
    if (!stored.isEmpty() && !stored.first().isEmpty())
        historyArr = stored;
    // Also when nothing is stored: rows of an earlier reading must not outlive the list.
    if (m_historySearchTable)
        m_historySearchTable->reloadData();
}

void SearchViewController::deleteBtnClick()
{
    // Storage is cleared before the rows, so the next tap on the history tab finds nothing either.
    ToolUtil::removeSearchHistoryPlist();
    historyArr.clear();
    if (m_historySearchTable)
        m_historySearchTable->reloadData();
}

// The suggestion overlay -------------------------------------------------------------------

void SearchViewController::searchBarTextDidBeginEditing(SearchBar *)
{
    // Builds the overlay only once: while it exists, further editing starts do nothing, and
    // closeSearchKeyView resets the pointer so that the next start builds a new one.
    if (m_searchKeyView)
        return;
    m_searchKeyView = new ScrollView(QRectF(0, 64, view()->width(), view()->height() - 64));
    ui::setBackgroundColor(m_searchKeyView, pageColour());
    // Content one point taller than the overlay, so the overlay can scroll even when empty; any
    // scroll ends editing through scrollViewDidScroll.
    m_searchKeyView->setContentSize(QSizeF(DeviceProfile::current().width, m_searchKeyView->height() + 1));
    m_searchKeyView->setDelegate(this);
    auto *tap = new TapGestureRecognizer(m_searchKeyView);
    tap->setDelegate(this);
    // A tap outside the suggestion rows closes editing through cancelSearch.
    connect(tap, &TapGestureRecognizer::tapped, this, &SearchViewController::cancelSearch);
    ui::setAlpha(m_searchKeyView, 0);
    ui::addSubview(view(), m_searchKeyView);
    createSearchKeyTableView();
    // The fade holds a QPointer, so if the overlay is closed during the 0.2 s the step sees null
    // instead of a deleted widget; the fade ends at an alpha of 0.98.
    QPointer<ScrollView> overlay = m_searchKeyView;
    ui::animate(overlay, 0.2, [overlay](double t) { ui::setAlpha(overlay, 0.98 * t); });
}

void SearchViewController::searchBarTextDidChange(SearchBar *, const QString &text)
{
    // Asks again on every change of text, with no delay and no minimum length, so an empty text is
    // sent as well.
    requestSearchWithKey(text);
}

bool SearchViewController::gestureRecognizerShouldReceiveTouch(TapGestureRecognizer *, QWidget *, const QPointF &point)
{
    // The point is in the touched view's own coordinates: a row's views are small, so a touch
    // on a row always lies inside the table's frame and goes to the table alone.
    return !(m_searchKeyTable && ui::frame(m_searchKeyTable).contains(point));
}

void SearchViewController::cancelSearch()
{
    disableSearchStatus();
}

void SearchViewController::disableSearchStatus()
{
    SearchBar *bar = searchBar();
    // Editing is ended only while the overlay is visible and the bar is editing. The voice button
    // is shown again whenever the header has one.
    if (m_searchKeyView && ui::alpha(m_searchKeyView) > 0 && bar && bar->isEditing())
        bar->endEditing();
    if (m_header && m_header->voiceSearchBtn())
        ui::setAlpha(m_header->voiceSearchBtn(), 1);
}

void SearchViewController::scrollViewDidScroll(ScrollView *)
{
    if (SearchBar *bar = searchBar(); bar && bar->isEditing())
        bar->endEditing();
}

void SearchViewController::closeSearchKeyView()
{
    if (SearchBar *bar = searchBar(); bar && bar->isEditing())
        bar->endEditing();
    // Both pointers are cleared, so that the next editing start builds a fresh overlay and the
    // table methods no longer match the old table.
    if (m_searchKeyView)
        ui::removeFromSuperview(m_searchKeyView);
    m_searchKeyView = nullptr;
    m_searchKeyTable = nullptr;
}

// Tables -----------------------------------------------------------------------------------

int SearchViewController::numberOfRows(TableView *table, int)
{
    // The hot table always has kHotRows rows, filled or blank.
    if (table == m_hotSearchTable)
        return kHotRows;
    if (table == m_historySearchTable)
        return int(historyArr.size());
    if (table == m_searchKeyTable)
        return int(searchKeyArray.size());
    return 0;
}

TableViewCell *SearchViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const int row = indexPath.row;
    if (table == m_hotSearchTable) {
        auto *cell = static_cast<SearchTableViewCell *>(table->dequeueReusableCell(SearchTableViewCell::kIdentifier));
        cell->setHotSearchDelegate(this);
        // Row r shows hot-word group kFirstHotGroup + r: row 0 reads group 100 and row 4 reads
        // group 104. A group the reply lacks leaves the cell as it was dequeued.
        const QList<HotSearchListModel> words = hotSearchDict.value(kFirstHotGroup + row);
        if (!words.isEmpty())
            cell->updataSearchCellWithData(words, SearchDefault::searchCategoryType().value(row));
        return cell;
    }
    if (table == m_historySearchTable) {
        auto *cell = static_cast<SearchHistoryTableViewCell *>(
            table->dequeueReusableCell(SearchHistoryTableViewCell::kIdentifier));
        // value() gives an empty text for a row beyond the list.
        cell->updataHistoryCellData(historyArr.value(row));
        return cell;
    }
    // Any table that is neither of the two above is taken to be the suggestion table; a row
    // outside the list keeps whatever the reused cell held.
    auto *cell = static_cast<SearchKeyTableViewCell *>(table->dequeueReusableCell(SearchKeyTableViewCell::kIdentifier));
    if (row >= 0 && row < searchKeyArray.size())
        cell->updataCellSearchKeyWithString(RecordJson::keyText(searchKeyArray.at(row).title));
    return cell;
}

qreal SearchViewController::heightForRow(TableView *table, const IndexPath &)
{
    // Hot rows are 160 points high; history and suggestion rows are 44.
    return table == m_hotSearchTable ? 160 : 44;
}

void SearchViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    const int row = indexPath.row;
    if (table == m_searchKeyTable) {
        if (row < 0 || row >= searchKeyArray.size())
            return;
        // Read before the overlay is closed. The bar is emptied only after the push, so the screen
        // the user comes back to shows the tabs and an empty bar.
        const QString title = RecordJson::keyText(searchKeyArray.at(row).title);
        closeSearchKeyView();
        ToolUtil::writeSearchHistoryPlist(title);
        pushResults(title);
        emptySearchBar();
    } else if (table == m_historySearchTable) {
        // Not recorded again, so the word keeps its place in the history.
        if (row >= 0 && row < historyArr.size())
            pushResults(historyArr.at(row));
    }
}

// Starting a search ------------------------------------------------------------------------

void SearchViewController::pushResults(const QString &word)
{
    // Without a navigation controller nothing is pushed, but callers still record the word.
    if (!navigationController())
        return;
    auto results = SearchResultViewController::initWithSearchKey(word);
    results->hidesBottomBarWhenPushed = true;
    navigationController()->pushViewController(std::move(results), true);
}

void SearchViewController::emptySearchBar()
{
    if (SearchBar *bar = searchBar())
        bar->setText(QString());
    // The voice button shows again because the bar is now empty.
    if (m_header)
        m_header->setVoiceButtonShown(true);
}

void SearchViewController::searchBarSearchButtonClicked(SearchBar *bar)
{
    // The text is taken as it stands, empty included, and the overlay is closed only if it is
    // open.
    const QString text = bar->text();
    if (m_searchKeyView)
        closeSearchKeyView();
    ToolUtil::writeSearchHistoryPlist(text);
    pushResults(text);
    emptySearchBar();
}

void SearchViewController::hotSearchClickWithKey(const QString &key)
{
    // The push comes before the recording here, the reverse of the bar and suggestion paths; both
    // happen either way.
    pushResults(key);
    ToolUtil::writeSearchHistoryPlist(key);
}

void SearchViewController::prepareVoiceSearch()
{
    // Voice input starts with no editing and no overlay left on screen.
    if (SearchBar *bar = searchBar(); bar && bar->isEditing())
        bar->endEditing();
    if (m_searchKeyView)
        closeSearchKeyView();
}

void SearchViewController::finishVoiceSearch(const QString &text)
{
    pushResults(text);
    ToolUtil::writeSearchHistoryPlist(text);
    emptySearchBar();
}

void SearchViewController::backView()
{
    // The first back closes an open overlay; only a back with no overlay pops the screen.
    if (m_searchKeyView) {
        closeSearchKeyView();
        return;
    }
    if (navigationController())
        navigationController()->popViewController(true);
}
