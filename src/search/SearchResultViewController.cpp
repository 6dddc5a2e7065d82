/*
 * Shows search results: the shared header, a strip of category tabs, and a poster grid fed by a
 * PagedList that asks "video.q" for pages of 30 with the current columnType and key.
 * searchFirstPage is the one way a new query starts: it empties the rows, recolours the tabs,
 * stores the type and restarts paging. The tabs, the bar's search button and the last voice result
 * all go through it. While the bar is being edited, a translucent overlay covers the content;
 * tapping it, a voice tap or the search button closes it. Picking a poster pushes its video
 * screen.
 */
#include "SearchResultViewController.h"
#include "AppTheme.h"

#include "Animation.h"
#include "CommonMethod.h"
#include "ControlViewController.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "MovieCollectionViewCell.h"
#include "PagedList.h"
#include "PosterGridView.h"
#include "RefreshControl.h"
#include "RemoteModel.h"
#include "SearchDefault.h"
#include "TapGestureRecognizer.h"
#include "ToolUtil.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSearch, "tolva.search")

namespace {

const QString kCellIdentifier = QStringLiteral("SearchResultCell");
constexpr int kPageSize = 30;

QColor green()
{
    return AppTheme::selectionGreen();
}

QColor platformGrey()
{
    return QColor::fromRgbF(0.5, 0.5, 0.5);
}

} // namespace

SearchResultViewController::SearchResultViewController(const QString &searchKey, QObject *parent)
    : CustomViewController(parent)
    , searchTextKey(searchKey)
{}

std::unique_ptr<SearchResultViewController> SearchResultViewController::initWithSearchKey(const QString &searchKey)
{
    return std::make_unique<SearchResultViewController>(searchKey);
}

// The pages' requests are answered to their own relays, which go with the screen; a delegate
// another screen set since is left alone.
SearchResultViewController::~SearchResultViewController() = default;

void SearchResultViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), ui::rgb(238, 237, 243));
    // The results start empty before the grid or the pages first ask for them.
    resultArr.clear();

    m_header = new SearchHeader(this, this);
    m_header->createSearchBarView(searchTextKey);
    // With a word already given, the voice button starts hidden; the header's rule or
    // disableSearchStatus brings it back.
    if (!searchTextKey.isEmpty())
        m_header->voiceSearchBtn()->hide();
    m_header->createBackBtn();

    createSearchHeadView();
    createCollectionView();
    setupPages();
    m_header->createRecognizerView();

    // value(0) gives an empty type instead of failing when the list is empty.
    searchFirstPage(SearchDefault::searchResultMovieType().value(0));
}

void SearchResultViewController::createSearchHeadView()
{
    const qreal w = DeviceProfile::current().width;
    m_typeStrip = new View(QRectF(0, 64, w, 44));
    ui::setBackgroundColor(m_typeStrip, Qt::transparent);
    ui::addSubview(view(), m_typeStrip);
    auto *underline = new View(QRectF(0, 43, w, 1), m_typeStrip);
    ui::setBackgroundColor(underline, green());

    const QStringList titles = SearchDefault::searchResultCategoryType();
    // Each tab is a sixth of the width: on a 360-wide screen, tab 2 sits at x 120 and is 60 wide.
    // btnClick turns the tag back into an index into searchResultMovieType, so that list must
    // match these titles in order.
    for (int i = 0; i < titles.size(); ++i) {
        auto *tab = new Button(QRectF(w / 6 * i, 0, w / 6, 44), m_typeStrip);
        ui::setTag(tab, kFirstTabTag + i);
        ui::setBackgroundColor(tab, Qt::transparent);
        tab->setTitleFont(ui::systemFont(16));
        tab->setTitle(titles.at(i));
        // The first tab starts green because viewDidLoad first searches the first type.
        tab->setTitleColor(i == 0 ? green() : platformGrey());
        connect(tab, &Button::clicked, this, [this, tab] { btnClick(tab); });
        m_tabs.append(tab);
    }
}

void SearchResultViewController::createCollectionView()
{
    // The grid starts at 108, below the 64 of the navigation area and the 44-high tab strip.
    m_collectionView = new PosterGridView(QRectF(0, 108, DeviceProfile::current().width, view()->height() - 108),
                                          kCellIdentifier, this, this, view());
}

void SearchResultViewController::setupPages()
{
    PagedList::Setup setup(QStringLiteral("video.q"), kPageSize,
                           {kSearchResultType, kSearchResultRefreshType, kSearchResultMoreType});
    // PagedList supplies the page number and page size. The type and the key are read each time a
    // request is built, so a restart uses the new values.
    setup.query = [this](RequestQuery &query, quint64 page, int pageSize) {
        query.keyPair()
            .add(QStringLiteral("pageNo"), qint64(page))
            .add(QStringLiteral("pageSize"), pageSize)
            .add(QStringLiteral("columnType"), searchType)
            .add(QStringLiteral("key"), searchTextKey);
    };
    setup.read = [this](const QJsonValue &reply) {
        const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        // The reply is checked first, and its rows and total page count then go through rowsInto
        // into resultArr.
        return PagedList::rowsInto(resultArr, model.listArray, model.totalPage);
    };
    setup.showsRows = [this] { return !resultArr.isEmpty(); };
    setup.rowsChanged = [this] { m_collectionView->reloadData(); };
    // The indicator covers the back button too: it goes at once with its request.
    setup.busy = PagedList::Busy::Plain;
    setup.busyView = view();
    setup.busyEndAnimated = false;
    m_pages = new PagedList(this, setup);
    m_pages->addPullControls(
        m_collectionView, [this] { headRefreshing(); }, [this] { footRefreshing(); });
}

void SearchResultViewController::searchFirstPage(const QString &type)
{
    resultArr.clear();
    if (m_collectionView)
        m_collectionView->reloadData();
    // A type that is not in the list gives -1, which leaves every tab grey.
    const int chosen = int(SearchDefault::searchResultMovieType().indexOf(type));
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs.at(i))
            m_tabs.at(i)->setTitleColor(i == chosen ? green() : platformGrey());
    searchType = type;
    // Another type or word: what the earlier requests bring is not wanted any more.
    if (m_pages)
        m_pages->restart();
}

void SearchResultViewController::btnClick(Button *tab)
{
    // A tag outside the range of types is ignored.
    const int index = ui::tag(tab) - kFirstTabTag;
    const QStringList types = SearchDefault::searchResultMovieType();
    if (index < 0 || index >= types.size())
        return;
    searchFirstPage(types.at(index));
}

RefreshControl *SearchResultViewController::headerControl() const
{
    return m_pages ? m_pages->header() : nullptr;
}

RefreshControl *SearchResultViewController::footerControl() const
{
    return m_pages ? m_pages->footer() : nullptr;
}

void SearchResultViewController::headRefreshing()
{
    if (m_pages)
        m_pages->pullDown();
}

void SearchResultViewController::footRefreshing()
{
    if (m_pages)
        m_pages->pullUp();
}

void SearchResultViewController::cancelSearch()
{
    disableSearchStatus();
}

void SearchResultViewController::disableSearchStatus()
{
    SearchBar *bar = searchBar();
    // The overlay is faded out only while it is visible and the bar is being edited; otherwise
    // only the voice button's opacity is restored.
    if (m_searchKeyView && ui::alpha(m_searchKeyView) > 0 && bar && bar->isEditing()) {
        // The QPointer copes with an overlay deleted during the fade. The member is cleared only
        // if it still refers to this overlay, so a newer overlay is kept.
        QPointer<ScrollView> overlay = m_searchKeyView;
        ui::animate(
            overlay, 0.2, [overlay](double t) { ui::setAlpha(overlay, 0.98 * (1 - t)); },
            [this, overlay] {
                if (overlay)
                    ui::removeFromSuperview(overlay);
                if (m_searchKeyView == overlay)
                    m_searchKeyView = nullptr;
            });
        bar->endEditing();
    }
    if (m_header && m_header->voiceSearchBtn())
        ui::setAlpha(m_header->voiceSearchBtn(), 1);
}

int SearchResultViewController::numberOfItems(CollectionView *, int)
{
    return int(resultArr.size());
}

CollectionViewCell *SearchResultViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    return MovieCollectionViewCell::dequeuePoster(collectionView, kCellIdentifier, indexPath, resultArr,
                                                  ui::rgb(43, 43, 43));
}

void SearchResultViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
    // An index outside the results, or a missing navigation controller, does nothing.
    if (indexPath.item() < 0 || indexPath.item() >= resultArr.size() || !navigationController())
        return;
    const MovieListModel &item = resultArr.at(indexPath.item());
    auto video = VideoPlayViewController::forListItem(item, this);
    video->hidesBottomBarWhenPushed = true;
    navigationController()->pushViewController(std::move(video), true);
}

void SearchResultViewController::prepareVoiceSearch()
{
    disableSearchStatus();
}

void SearchResultViewController::finishVoiceSearch(const QString &text)
{
    // The voice text becomes the key and goes into the history, even when it is empty.
    searchTextKey = text;
    searchFirstPage(SearchDefault::searchResultMovieType().value(0));
    ToolUtil::writeSearchHistoryPlist(text);
}

void SearchResultViewController::backView()
{
    // Editing ends before the screen is popped.
    if (SearchBar *bar = searchBar(); bar && bar->isEditing())
        bar->endEditing();
    if (navigationController())
        navigationController()->popViewController(true);
}

void SearchResultViewController::searchBarTextDidBeginEditing(SearchBar *)
{
    // Only one overlay is made at a time, however often editing begins.
    if (m_searchKeyView)
        return;
    m_searchKeyView = new ScrollView(QRectF(0, 64, view()->width(), view()->height() - 64));
    ui::setBackgroundColor(m_searchKeyView, QColor::fromRgbF(0.5, 0.5, 0.5, 0.5));
    // The content is one point taller than the frame, so the overlay can scroll.
    m_searchKeyView->setContentSize(QSizeF(DeviceProfile::current().width, m_searchKeyView->height() + 1));
    auto *tap = new TapGestureRecognizer(m_searchKeyView);
    connect(tap, &TapGestureRecognizer::tapped, this, &SearchResultViewController::cancelSearch);
    ui::setAlpha(m_searchKeyView, 0);
    ui::addSubview(view(), m_searchKeyView);
    QPointer<ScrollView> overlay = m_searchKeyView;
    // Fades in to 0.98 opacity over 0.2.
    ui::animate(overlay, 0.2, [overlay](double t) { ui::setAlpha(overlay, 0.98 * t); });
}

void SearchResultViewController::searchBarSearchButtonClicked(SearchBar *bar)
{
    // Here the overlay is removed at once, without the fade.
    if (m_searchKeyView) {
        bar->endEditing();
        ui::removeFromSuperview(m_searchKeyView);
        m_searchKeyView = nullptr;
    }
    // The bar's text is saved to the history and used as the new key, even when it is empty.
    ToolUtil::writeSearchHistoryPlist(bar->text());
    searchTextKey = bar->text();
    searchFirstPage(SearchDefault::searchResultMovieType().value(0));
}

void SearchResultViewController::showBeamoControlViewWithData(const QVariantMap &videoDict)
{
    ControlViewController::pushWithVideo(navigationController(), videoDict);
}
