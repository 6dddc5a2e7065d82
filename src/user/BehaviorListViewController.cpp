/*
 * Shows the user's videos for one behaviour type as a poster grid of one or more sections, paged
 * through a PagedList, with an edit mode for deleting. viewDidLoad builds the edit button, the
 * hidden delete bar and the grid, then sets up the pages and loads the first. The paged list
 * builds each request through setup.query and turns each reply into a step that replaces or
 * appends the section lists. In edit mode each cell shows a mark whose tag encodes its section and
 * item, and marked entries collect in m_deleteDict. A delete posts through the shared request
 * manager with this screen as delegate, and only a reply carrying the success message removes
 * entries locally.
 */
#include "BehaviorListViewController.h"

#include "Animation.h"
#include "AppManager.h"
#include "BusyHUD.h"
#include "CommonMethod.h"
#include "ControlViewController.h"
#include "Controls.h"
#include "CustomControls.h"
#include "DeviceProfile.h"
#include "Images.h"
#include "PagedList.h"
#include "ParsonalDefault.h"
#include "PlayModels.h"
#include "PosterGridView.h"
#include "ProgressHUD.h"
#include "RefreshControl.h"
#include "RemoteServerManager.h"
#include "RequestQuery.h"
#include "ServiceConstants.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBehaviorList, "tolva.user.behaviorlist")

namespace {

const QString kCellIdentifier = QStringLiteral("RecommendCell");
const QString kNothingSelected = QStringLiteral("请选择您要删除的影片");
// Sent as the class and video ids of a delete-all, together with delAll=1.
const QString kDeleteAllClassId = QStringLiteral("1314");
const QString kDeleteAllVideoId = QStringLiteral("M");

// Gives from at t 0 and to at t 1; for example, from 568 to 519 at t 0.5 gives 543.5.
qreal lerp(qreal from, qreal to, double t)
{
    return from + (to - from) * t;
}

} // namespace

BehaviorListViewController::BehaviorListViewController(const QString &type, const QString &title, const Twin &twin,
                                                       QObject *parent)
    : CustomViewController(parent)
    , m_type(type)
    , m_viewTitle(title)
    , m_twin(twin)
    , m_lists(qMax(1, twin.sections))
{}

BehaviorListViewController::~BehaviorListViewController() = default;

const QList<MovieListModel> &BehaviorListViewController::list(int section) const
{
    // An out-of-range section reads as a shared empty list, so numberOfItems returns 0 for it.
    static const QList<MovieListModel> none;
    return section >= 0 && section < m_lists.size() ? m_lists.at(section) : none;
}

quint64 BehaviorListViewController::pageCount() const
{
    // Without pages the counter reads 1 and the total 0.
    return m_pages ? m_pages->pageCount() : 1;
}

quint64 BehaviorListViewController::lTotalPage() const
{
    return m_pages ? m_pages->totalPage() : 0;
}

RefreshControl *BehaviorListViewController::headerControl() const
{
    return m_pages ? m_pages->header() : nullptr;
}

RefreshControl *BehaviorListViewController::footerControl() const
{
    return m_pages ? m_pages->footer() : nullptr;
}

void BehaviorListViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    setNaviBarTitle(m_viewTitle);
    // Starts out of edit mode, with freshly sized section lists and no marks.
    m_isEditToDelete = false;
    createEditButton();
    setNaviBarRightBtn(m_editButton);
    m_lists = QList<QList<MovieListModel>>(qMax(1, m_twin.sections));
    m_deleteDict.clear();
    createDeleteBar();
    createCollectionView();
    // The pull controls attach to the grid, so the pages are set up after createCollectionView;
    // load then asks for the first page.
    setupPages();
    m_pages->load();
}

void BehaviorListViewController::viewWillAppear(bool animated)
{
    CustomViewController::viewWillAppear(animated);
    setNaviBarToolViewHidden();
}

void BehaviorListViewController::viewWillDisappear(bool animated)
{
    CustomViewController::viewWillDisappear(animated);
    // The busy indicator is removed on leaving, since a delete's reply may come later.
    hideBusy();
}

// Building ---------------------------------------------------------------------------------

void BehaviorListViewController::createEditButton()
{
    m_editButton = new Button(QRectF(0, 0, 44, 44));
    ui::setBackgroundColor(m_editButton, Qt::transparent);
    // The selected title is shown in edit mode, because deleteMovieState toggles the button's
    // selection.
    m_editButton->setTitle(QStringLiteral("编辑"), Button::Normal);
    m_editButton->setTitle(QStringLiteral("取消"), Button::Selected);
    m_editButton->setTitleColor(Qt::white, Button::Normal);
    ui::setTag(m_editButton, kEditButtonTag);
    connect(m_editButton, &Button::clicked, this, &BehaviorListViewController::deleteMovieState);
}

void BehaviorListViewController::createDeleteBar()
{
    const DeviceProfile &screen = DeviceProfile::current();
    const qreal w = screen.width;
    // Just below the visible area until the edit mode slides it in.
    m_deleteBar = CustomControls::createImgView(QRectF(0, screen.height, w, kBarHeight),
                                                Images::named(QStringLiteral("Media_play_bottom")), kDeleteBarTag);
    ui::setUserInteractionEnabled(m_deleteBar, true);
    ui::addSubview(view(), m_deleteBar);

    auto *divider = new View(QRectF(w / 2 - 0.5, 10, 1, kBarHeight - 20), m_deleteBar);
    ui::setBackgroundColor(divider, QColor::fromRgbF(0.5, 0.5, 0.5));

    const QStringList titles = ParsonalDefault::deleteMovieType();
    // Titles are read in the same order as these tags, so the left half deletes all and the right
    // half deletes the marked entries.
    const int tags[] = {kDeleteAllTag, kDeleteSelectionTag};
    for (int i = 0; i < 2; ++i) {
        auto *button = new Button(QRectF(w / 2 * i, 0, w / 2, kBarHeight), m_deleteBar);
        ui::setBackgroundColor(button, Qt::transparent);
        button->setTitle(titles.value(i));
        button->setTitleColor(ui::rgb(253, 59, 47));
        ui::setTag(button, tags[i]);
        connect(button, &Button::clicked, this, [this, button] { deleteChoose(button); });
    }
}

void BehaviorListViewController::createCollectionView()
{
    // Section headers and the like are registered before the grid is laid on the view.
    m_collectionView = new PosterGridView(QRectF(0, kTop, DeviceProfile::current().width, view()->height() - kTop),
                                          kCellIdentifier, this, this);
    registerViews(m_collectionView);
    ui::addSubview(view(), m_collectionView);
}

void BehaviorListViewController::setupPages()
{
    PagedList::Setup setup(QStringLiteral("behavior.behavioral"), kPageSize,
                           {kListType, kListRefreshType, kListMoreType});
    // Each page is asked with the token, the page number and size, this list's behaviour type and
    // every video type.
    setup.query = [this](RequestQuery &query, quint64 page, int pageSize) {
        query.keyPair()
            .token()
            .add(QStringLiteral("pageSize"), pageSize)
            .add(QStringLiteral("pageNo"), qint64(page))
            .add(QStringLiteral("behaviorType"), m_type)
            .add(QStringLiteral("videoType"), QStringLiteral("all"));
    };
    setup.read = [this](const QJsonValue &reply) {
        const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
        // The reply is split into sections now but applied only when the paged list calls the
        // returned step: true appends each section's new entries, false replaces them.
        return PagedList::Page{model.totalPage, [this, lists = sectionsOf(model)](bool append) {
                                   for (int s = 0; s < m_lists.size(); ++s) {
                                       if (append)
                                           m_lists[s].append(lists.value(s));
                                       else
                                           m_lists[s] = lists.value(s);
                                   }
                                   // The marks named positions in the old lists: they would
                                   // now name other videos.
                                   if (!append)
                                       m_deleteDict.clear();
                               }};
    };
    // The paged list treats the grid as having rows while any section is non-empty.
    setup.showsRows = [this] { return !listsEmpty(); };
    setup.rowsChanged = [this] { m_collectionView->reloadData(); };
    // How long the footer stays after the last page depends on the twin.
    setup.timings.footerEnd = m_twin.lastPageFooterClose;
    setup.busyView = view();
    m_pages = new PagedList(this, setup);
    m_pages->addPullControls(
        m_collectionView, [this] { headRefreshing(); }, [this] { footRefreshing(); });
}

// Requests ---------------------------------------------------------------------------------

void BehaviorListViewController::requestDelete(const QString &classIds, const QString &videoIds, bool all,
                                               const QString &identity)
{
    // showBusy clears any earlier indicator first, so only one shows.
    showBusy();
    RemoteServerManager &manager = RemoteServerManager::shareInstance();
    // The ids are escaped like every value: a comma travels as %2C.
    RequestQuery query(manager.baseRequestURLString(QStringLiteral("behavior.delBehavioral")));
    query.keyPair()
        .token()
        .add(QStringLiteral("behaviorType"), m_twin.deleteBehaviorType.isEmpty() ? m_type : m_twin.deleteBehaviorType)
        .add(QStringLiteral("classId"), classIds)
        .add(QStringLiteral("videoId"), videoIds);
    if (all)
        query.add(QStringLiteral("delAll"), QStringLiteral("1"));
    // The screen replaces whatever delegate the layer had; replies are routed below by identity.
    manager.setRemoteDelegate(this);
    manager.asyncPostRequestWithString(query.url(), {}, identity);
}

void BehaviorListViewController::didReceiveResponse(const QJsonValue &reply, const QString &identity)
{
    // Only the two delete identities are handled; any other reply reaching this delegate is
    // ignored.
    if (identity != kDeleteType && identity != kDeleteAllType)
        return;
    hideBusy();
    // Whatever the reply, its page count (none: 0) decides whether pull-ups ask on.
    m_pages->readTotal(MovieModel(CommonMethod::validateResult(reply, QStringLiteral("tolva"))).totalPage);
    const ResponseModel status(CommonMethod::validateResult(reply, QStringLiteral("responseStatus")));
    // A refused delete changes nothing and says nothing.
    if (RecordJson::keyText(status.msg) == QString::fromUtf8(ServiceConstants::successMessage))
        deleteSucceeded(identity);
}

void BehaviorListViewController::didFailReceiveRemoteResponseWithError(const RemoteError &, const QString &identity)
{
    // The layer has shown its toast; nothing the delete started may stay up.
    if (identity == kDeleteType || identity == kDeleteAllType)
        hideBusy();
}

void BehaviorListViewController::deleteSucceeded(const QString &identity)
{
    // A successful delete in a twin that marks history changes raises the app-wide flag.
    if (m_twin.marksHistoryChange)
        AppManager::instance().isHistoryChange = true;
    if (identity == kDeleteAllType) {
        // A delete-all empties every section locally, with no new request for the list.
        for (QList<MovieListModel> &list : m_lists)
            list.clear();
        m_deleteDict.clear();
        m_collectionView->reloadData();
        CustomControls::showProgressSuccessInView(view(), QStringLiteral("全部删除成功"));
        return;
    }
    // What was sent goes, wherever a reply since then has put it.
    const QList<std::pair<QString, QString>> deleted = std::exchange(m_deleting, {});
    for (QList<MovieListModel> &list : m_lists)
        list.removeIf([&deleted](const MovieListModel &item) {
            // Entries are matched by their pair of class and video id, so every entry with a sent
            // pair goes, in any section, duplicates included.
            return deleted.contains({RecordJson::keyText(item.classId), RecordJson::keyText(item.videoId)});
        });
    m_deleteDict.clear();
    m_collectionView->reloadData();
    CustomControls::showProgressSuccessInView(view(), QStringLiteral("删除成功"));
}

// Edit mode --------------------------------------------------------------------------------

void BehaviorListViewController::deleteMovieState()
{
    if (!m_editButton)
        return;
    // The button's selection is the edit flag: one tap enters edit mode, and the next leaves it
    // and drops all marks.
    const bool editing = !m_editButton->isSelected();
    m_editButton->setSelected(editing);
    m_isEditToDelete = editing;
    showDeleteOption(editing);
    if (!editing)
        m_deleteDict.clear();
    // A reload shows or hides the marks on every visible cell.
    m_collectionView->reloadData();
}

void BehaviorListViewController::showDeleteOption(bool show)
{
    if (!m_deleteBar || !m_collectionView)
        return;
    // A running slide is cancelled, so quick taps do not fight; the new slide starts from wherever
    // the bar and the grid are now.
    ui::cancelAnimation(m_slide);
    const qreal screenHeight = DeviceProfile::current().height;
    // Shown, the bar's top is at the screen height minus kBarHeight; hidden, it is at the screen
    // height, just off the bottom. The grid's height shrinks or grows by the same kBarHeight.
    const qreal fromY = ui::frame(m_deleteBar).y(), toY = show ? screenHeight - kBarHeight : screenHeight;
    const qreal fromH = ui::frame(m_collectionView).height(), toH = view()->height() - kTop - (show ? kBarHeight : 0);
    QPointer<ImageView> bar = m_deleteBar;
    QPointer<CollectionView> grid = m_collectionView;
    // The step captures QPointers, so it skips a bar or grid that has since been destroyed.
    m_slide = ui::animate(this, 0.3, [=](double t) {
        if (bar) {
            QRectF frame = ui::frame(bar);
            frame.moveTop(lerp(fromY, toY, t));
            ui::setFrame(bar, frame);
        }
        if (grid) {
            QRectF frame = ui::frame(grid);
            frame.setHeight(lerp(fromH, toH, t));
            ui::setFrame(grid, frame);
        }
    });
}

void BehaviorListViewController::deleteChoose(Button *button)
{
    const int tag = ui::tag(button);
    if (tag == kDeleteSelectionTag) {
        if (m_deleteDict.isEmpty()) {
            // With nothing marked, the message depends on whether there is anything to delete at
            // all.
            CustomControls::showProgressMessageInView(view(), listsEmpty() ? m_twin.nothingToDelete : kNothingSelected);
            return;
        }
        const QList<MovieListModel> items = m_deleteDict.values();
        // The sent pairs are kept apart from the marks, and deleteSucceeded matches against them.
        m_deleting.clear();
        for (const MovieListModel &item : items)
            m_deleting.append({RecordJson::keyText(item.classId), RecordJson::keyText(item.videoId)});
        const QHash<QString, QString> ids = selectMovieWithData(items);
        requestDelete(ids.value(QStringLiteral("MovieClassId")), ids.value(QStringLiteral("MovieVideoId")), false,
                      kDeleteType);
    } else if (tag == kDeleteAllTag) {
        if (listsEmpty()) {
            CustomControls::showProgressMessageInView(view(), m_twin.nothingToDelete);
            return;
        }
        // Refused locally when the lists are already empty, so no request is made.
        requestDelete(kDeleteAllClassId, kDeleteAllVideoId, true, kDeleteAllType);
    }
}

// Two items (5, 100) and (6, 200) give MovieClassId "5,6" and MovieVideoId "100,200", each list in
// the same item order.
QHash<QString, QString> BehaviorListViewController::selectMovieWithData(const QList<MovieListModel> &items)
{
    QStringList classIds, videoIds;
    for (const MovieListModel &item : items) {
        classIds << RecordJson::keyText(item.classId);
        videoIds << RecordJson::keyText(item.videoId);
    }
    return {{QStringLiteral("MovieClassId"), classIds.join(u',')},
            {QStringLiteral("MovieVideoId"), videoIds.join(u',')}};
}

int BehaviorListViewController::markTag(const IndexPath &indexPath) const
{
    // The tag is the section's base plus the item: item 3 of the second section gets
    // kSecondSectionMarkTag + 3.
    return (indexPath.section == 0 ? kFirstSectionMarkTag : kSecondSectionMarkTag) + indexPath.item();
}

std::optional<IndexPath> BehaviorListViewController::indexPathForMarkTag(int tag) const
{
    // One section: every mark counts from the first section's base.
    const bool first = tag < kSecondSectionMarkTag || m_lists.size() == 1;
    const IndexPath path =
        IndexPath::forItem(tag - (first ? kFirstSectionMarkTag : kSecondSectionMarkTag), first ? 0 : 1);
    // A tag that decodes outside the current lists gives no path, so it selects nothing.
    return validIndexPath(path) ? std::optional<IndexPath>(path) : std::nullopt;
}

// index is the mark's tag as set in cellForItem.
void BehaviorListViewController::itemHasSelect(bool selected, int index)
{
    if (const std::optional<IndexPath> path = indexPathForMarkTag(index))
        toggleSelection(*path, selected);
}

void BehaviorListViewController::toggleSelection(const IndexPath &indexPath, bool selected)
{
    // Keeps a copy of the entry under its path; selecting it again overwrites the copy, and
    // removing an unmarked path does nothing.
    if (selected)
        m_deleteDict.insert(indexPath, m_lists.at(indexPath.section).at(indexPath.item()));
    else
        m_deleteDict.remove(indexPath);
}

// Pulls ------------------------------------------------------------------------------------

void BehaviorListViewController::headRefreshing()
{
    // Marked entries would lose their places: no new lists while some are marked.
    if (m_isEditToDelete && !m_deleteDict.isEmpty()) {
        // The pull-down ends after the twin's delay, and the pull-up below ends at once, without
        // any request.
        m_pages->endLater(m_pages->header(), m_twin.refusedPullDownClose);
        return;
    }
    m_pages->pullDown();
}

void BehaviorListViewController::footRefreshing()
{
    if (m_isEditToDelete && !m_deleteDict.isEmpty()) {
        m_pages->endLater(m_pages->footer(), 0);
        return;
    }
    m_pages->pullUp();
}

// Grid -------------------------------------------------------------------------------------

int BehaviorListViewController::numberOfSections(CollectionView *)
{
    return int(m_lists.size());
}

int BehaviorListViewController::numberOfItems(CollectionView *, int section)
{
    return int(list(section).size());
}

CollectionViewCell *BehaviorListViewController::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    auto *cell =
        static_cast<MovieCollectionViewCell *>(collectionView->dequeueReusableCell(kCellIdentifier, indexPath));
    // A path outside the lists returns the cell as it was dequeued.
    if (!validIndexPath(indexPath))
        return cell;
    if (Button *mark = cell->deleteMovieBtn()) {
        mark->setVisible(m_isEditToDelete);
        // A mark shows as selected only in edit mode and only for a marked path.
        mark->setSelected(m_isEditToDelete && m_deleteDict.contains(indexPath));
        // The tag is set again on each reuse, so the mark always names this cell's current path.
        ui::setTag(mark, markTag(indexPath));
    }
    cell->setMovieCellEditDelegate(this);
    const MovieListModel &item = m_lists.at(indexPath.section).at(indexPath.item());
    cell->setCollectionCellDataWithImage(item.bpic, RecordJson::keyText(item.title), RecordJson::keyText(item.allcount),
                                         ui::rgb(43, 43, 43));
    return cell;
}

void BehaviorListViewController::didSelectItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    if (!validIndexPath(indexPath))
        return;
    if (!m_isEditToDelete) {
        openVideo(m_lists.at(indexPath.section).at(indexPath.item()));
        return;
    }
    // The visible mark is updated directly, with no reload; a cell that is off screen gives null
    // and is updated by cellForItem later.
    const bool selected = !m_deleteDict.contains(indexPath);
    toggleSelection(indexPath, selected);
    if (auto *cell = static_cast<MovieCollectionViewCell *>(collectionView->cellForItem(indexPath)))
        if (Button *mark = cell->deleteMovieBtn())
            mark->setSelected(selected);
}

void BehaviorListViewController::openVideo(const MovieListModel &item)
{
    if (!navigationController())
        return;
    auto video = VideoPlayViewController::forListItem(item, this);
    video->hidesBottomBarWhenPushed = true;
    navigationController()->pushViewController(std::move(video), true);
}

void BehaviorListViewController::showBeamoControlViewWithData(const QVariantMap &videoDict)
{
    ControlViewController::pushWithVideo(navigationController(), videoDict);
}

// Small parts ------------------------------------------------------------------------------

void BehaviorListViewController::showBusy()
{
    hideBusy();
    BusyHUD(view(), true);
}

void BehaviorListViewController::hideBusy()
{
    hideBusyHUDs(view());
}

bool BehaviorListViewController::listsEmpty() const
{
    // True when every section is empty; there is always at least one section.
    return std::all_of(m_lists.begin(), m_lists.end(), [](const QList<MovieListModel> &l) { return l.isEmpty(); });
}

bool BehaviorListViewController::validIndexPath(const IndexPath &indexPath) const
{
    // Both the section and the item must lie inside the current lists.
    return indexPath.section >= 0 && indexPath.section < m_lists.size() && indexPath.item() >= 0 &&
           indexPath.item() < m_lists.at(indexPath.section).size();
}
