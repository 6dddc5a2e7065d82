#include "SearchResultViewController.h"

#include "Animation.h"
#include "CommonMethod.h"
#include "ControlViewController.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "MovieCollectionViewCell.h"
#include "ProgressHUD.h"
#include "RefreshControl.h"
#include "RemoteModel.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "Scheduler.h"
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
    return ui::rgb(79, 181, 19);
}

QColor platformGrey()
{
    return QColor::fromRgbF(0.5, 0.5, 0.5);
}

} // namespace

SearchResultRequest::SearchResultRequest(SearchResultViewController *screen, QString identity, QString type,
                                         QString word, quint64 page)
    : QObject(screen)
    , identity(std::move(identity))
    , type(std::move(type))
    , word(std::move(word))
    , page(page)
    , m_screen(screen)
{}

void SearchResultRequest::didReceiveResponse(const QJsonValue &reply, const QString &)
{
    if (m_screen)
        m_screen->didReceiveResponse(asked(), reply);
    deleteLater();
}

void SearchResultRequest::didFailReceiveRemoteResponseWithError(const RemoteError &, const QString &)
{
    if (m_screen)
        m_screen->didFail(asked());
    deleteLater();
}

SearchResultViewController::SearchResultViewController(const QString &searchKey, QObject *parent)
    : CustomViewController(parent)
    , searchTextKey(searchKey)
{}

std::unique_ptr<SearchResultViewController> SearchResultViewController::initWithSearchKey(const QString &searchKey)
{
    return std::make_unique<SearchResultViewController>(searchKey);
}

SearchResultViewController::~SearchResultViewController()
{
    // Only our own delegate is cleared: another screen may have taken the request layer since.
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    if (auto *object = dynamic_cast<QObject *>(manager.remoteDelegate()); object && object->parent() == this)
        manager.setRemoteDelegate(nullptr);
}

void SearchResultViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), ui::rgb(238, 237, 243));
    resultArr.clear();
    pageCount = 1;
    lTotalPage = 0;

    m_header = new SearchHeader(this, this);
    m_header->createSearchBarView(searchTextKey);
    if (!searchTextKey.isEmpty())
        m_header->voiceSearchBtn()->hide();
    m_header->createBackBtn();

    createSearchHeadView();
    createCollectionView();
    setupRefresh();
    m_header->createRecognizerView();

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
    for (int i = 0; i < titles.size(); ++i) {
        auto *tab = new Button(QRectF(w / 6 * i, 0, w / 6, 44), m_typeStrip);
        ui::setTag(tab, kFirstTabTag + i);
        ui::setBackgroundColor(tab, Qt::transparent);
        tab->setTitleFont(ui::systemFont(16));
        tab->setTitle(titles.at(i));
        tab->setTitleColor(i == 0 ? green() : platformGrey());
        connect(tab, &Button::clicked, this, [this, tab] { btnClick(tab); });
        m_tabs.append(tab);
    }
}

void SearchResultViewController::createCollectionView()
{
    FlowLayout layout;
    layout.itemSize = QSizeF(97, 164);
    layout.sectionInset = QMarginsF(7, 7, 7, 7);
    layout.minimumInteritemSpacing = 7;
    layout.minimumLineSpacing = 7;
    m_collectionView =
        new CollectionView(QRectF(0, 108, DeviceProfile::current().width, view()->height() - 108), layout);
    ui::setBackgroundColor(m_collectionView, Qt::transparent);
    m_collectionView->registerClass(kCellIdentifier, [] { return new MovieCollectionViewCell(QRectF(0, 0, 97, 164)); });
    m_collectionView->setDataSource(this);
    m_collectionView->setDelegate(this);
    ui::addSubview(view(), m_collectionView);
}

void SearchResultViewController::setupRefresh()
{
    m_headControl = RefreshControl::addHeader(m_collectionView);
    connect(m_headControl, &RefreshControl::refreshing, this, &SearchResultViewController::headRefreshing);

    m_footControl = RefreshControl::addFooter(m_collectionView);
    connect(m_footControl, &RefreshControl::refreshing, this, &SearchResultViewController::footRefreshing);
}

void SearchResultViewController::searchFirstPage(const QString &type)
{
    resultArr.clear();
    if (m_collectionView)
        m_collectionView->reloadData();
    const int chosen = int(SearchDefault::searchResultMovieType().indexOf(type));
    for (int i = 0; i < m_tabs.size(); ++i)
        if (m_tabs.at(i))
            m_tabs.at(i)->setTitleColor(i == chosen ? green() : platformGrey());
    searchType = type;
    pageCount = 1;
    requestSearchResultWithItemString(type, kSearchResultType);
}

void SearchResultViewController::requestSearchResultWithItemString(const QString &type, const QString &identity)
{
    if (identity == kSearchResultType) {
        if (!resultArr.isEmpty())
            return;
        ProgressHUD::showHUDAddedTo(view(), true);
    }
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    const QString url = RequestQuery(manager.baseRequestURLString(QStringLiteral("video.q")))
                            .keyPair()
                            .add(QStringLiteral("pageNo"), qint64(pageCount))
                            .add(QStringLiteral("pageSize"), kPageSize)
                            .add(QStringLiteral("columnType"), type)
                            .add(QStringLiteral("key"), searchTextKey)
                            .url();
    // A receiver per request: its reply comes back to it, knowing what it asked for.
    auto *request = new SearchResultRequest(this, identity, type, searchTextKey, pageCount);
    manager.setRemoteDelegate(request);
    manager.asyncPostRequestWithString(url, {}, identity);
}

bool SearchResultViewController::isCurrent(const Asked &request) const
{
    if (request.type != searchType || request.word != searchTextKey)
        return false;
    // A pull-down since then started the pages again.
    return request.identity != kSearchResultMoreType || request.page == pageCount;
}

void SearchResultViewController::didReceiveResponse(const Asked &request, const QJsonValue &reply)
{
    const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
    if (!isCurrent(request)) {
        qCDebug(lcSearch) << "dropped a stale reply" << request.identity << request.type << request.page;
        if (request.identity == kSearchResultRefreshType && m_headControl)
            m_headControl->endRefreshing();
        if (request.identity == kSearchResultMoreType && m_footControl)
            m_footControl->endRefreshing();
        return;
    }
    lTotalPage = RecordJson::wholeNumber(model.totalPage);
    if (request.identity == kSearchResultType) {
        resultArr = model.listArray;
        m_collectionView->reloadData();
        ProgressHUD::hideAllHUDsForView(view(), false);
        return;
    }
    if (request.identity != kSearchResultRefreshType && request.identity != kSearchResultMoreType)
        return;
    // Checked again when it is applied: the choice may change meanwhile.
    Scheduler::after(0.5, this, [this, request, model] { applyPage(request, model); });
}

void SearchResultViewController::applyPage(const Asked &request, const MovieModel &model)
{
    const bool more = request.identity == kSearchResultMoreType;
    if (isCurrent(request)) {
        if (more)
            resultArr.append(model.listArray);
        else
            resultArr = model.listArray;
        m_collectionView->reloadData();
    } else {
        qCDebug(lcSearch) << "dropped a reply that went stale while it waited" << request.identity << request.type;
    }
    if (RefreshControl *control = more ? m_footControl : m_headControl)
        control->endRefreshing();
}

void SearchResultViewController::didFail(const Asked &request)
{
    const bool current = isCurrent(request);
    if (request.identity == kSearchResultType) {
        // The indicator covers the back button too; it must not outlive its request.
        if (current)
            ProgressHUD::hideAllHUDsForView(view(), false);
    } else if (request.identity == kSearchResultRefreshType) {
        if (m_headControl)
            m_headControl->endRefreshing();
    } else if (request.identity == kSearchResultMoreType) {
        // That page is asked again by the next pull-up.
        if (current && pageCount > 1)
            --pageCount;
        if (m_footControl)
            m_footControl->endRefreshing();
    }
}

void SearchResultViewController::btnClick(Button *tab)
{
    const int index = ui::tag(tab) - kFirstTabTag;
    const QStringList types = SearchDefault::searchResultMovieType();
    if (index < 0 || index >= types.size())
        return;
    searchFirstPage(types.at(index));
}

void SearchResultViewController::headRefreshing()
{
    pageCount = 1;
    requestSearchResultWithItemString(searchType, kSearchResultRefreshType);
}

void SearchResultViewController::footRefreshing()
{
    if (pageCount < lTotalPage) {
        ++pageCount;
        requestSearchResultWithItemString(searchType, kSearchResultMoreType);
        return;
    }
    Scheduler::after(0.3, this, [this] {
        if (m_footControl)
            m_footControl->endRefreshing();
    });
}

void SearchResultViewController::cancelSearch()
{
    disableSearchStatus();
}

void SearchResultViewController::disableSearchStatus()
{
    SearchBar *bar = searchBar();
    if (m_searchKeyView && ui::alpha(m_searchKeyView) > 0 && bar && bar->isEditing()) {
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
    auto *cell =
        static_cast<MovieCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    if (indexPath.item() < 0 || indexPath.item() >= resultArr.size())
        return cell;
    const MovieListModel &item = resultArr.at(indexPath.item());
    const qreal grey = 43 / 255.0;
    cell->setCollectionCellDataWithImage(item.bpic, RecordJson::keyText(item.title),
                                         RecordJson::keyText(item.playCount), QColor::fromRgbF(grey, grey, grey));
    return cell;
}

void SearchResultViewController::didSelectItem(CollectionView *, const IndexPath &indexPath)
{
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
    searchTextKey = text;
    searchFirstPage(SearchDefault::searchResultMovieType().value(0));
    ToolUtil::writeSearchHistoryPlist(text);
}

void SearchResultViewController::backView()
{
    if (SearchBar *bar = searchBar(); bar && bar->isEditing())
        bar->endEditing();
    if (navigationController())
        navigationController()->popViewController(true);
}

void SearchResultViewController::searchBarTextDidBeginEditing(SearchBar *)
{
    if (m_searchKeyView)
        return;
    m_searchKeyView = new ScrollView(QRectF(0, 64, view()->width(), view()->height() - 64));
    ui::setBackgroundColor(m_searchKeyView, QColor::fromRgbF(0.5, 0.5, 0.5, 0.5));
    m_searchKeyView->setContentSize(QSizeF(DeviceProfile::current().width, m_searchKeyView->height() + 1));
    auto *tap = new TapGestureRecognizer(m_searchKeyView);
    connect(tap, &TapGestureRecognizer::tapped, this, &SearchResultViewController::cancelSearch);
    ui::setAlpha(m_searchKeyView, 0);
    ui::addSubview(view(), m_searchKeyView);
    QPointer<ScrollView> overlay = m_searchKeyView;
    ui::animate(overlay, 0.2, [overlay](double t) { ui::setAlpha(overlay, 0.98 * t); });
}

void SearchResultViewController::searchBarSearchButtonClicked(SearchBar *bar)
{
    if (m_searchKeyView) {
        bar->endEditing();
        ui::removeFromSuperview(m_searchKeyView);
        m_searchKeyView = nullptr;
    }
    ToolUtil::writeSearchHistoryPlist(bar->text());
    searchTextKey = bar->text();
    searchFirstPage(SearchDefault::searchResultMovieType().value(0));
}

void SearchResultViewController::showBeamoControlViewWithData(const QVariantMap &videoDict)
{
    ControlViewController::pushWithVideo(navigationController(), videoDict);
}
