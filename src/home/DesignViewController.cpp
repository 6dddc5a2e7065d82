/*
 * Builds the custom channel screen: a tab pager whose tabs come from the chosen-tag file, one list
 * page per tab, and a tag order editor that slides down over the pages. The pager asks this
 * controller for its tab count, labels, pages, sizes and colours. Each page is recorded in
 * designDic under its index + 10, so a tab change can ask that page to load its tag's videos. The
 * editor is a child of the pager, and m_editor moves Closed → Opening → Open → Closing → Closed.
 * Every slide goes through slideEditor, whose handle m_slide lets a turn-back cancel it. Closing
 * through backAction saves both areas, then throws the pager away and builds a new one so the tabs
 * follow the new order.
 */
#include "DesignViewController.h"
#include "AppTheme.h"

#include "Animation.h"
#include "AppManager.h"
#include "ControlViewController.h"
#include "Controls.h"
#include "DeviceProfile.h"
#include "HomeStyle.h"
#include "OrderViewController.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcDesign, "tolva.home.design")

namespace {

constexpr qreal kNaviBarHeight = 64;
constexpr qreal kTabStripHeight = 44;

qreal screenWidth()
{
    return DeviceProfile::current().width;
}

qreal screenHeight()
{
    return DeviceProfile::current().height;
}

// Eases each of x, y, width and height by the same fraction. For example, going from y -668 to y
// 44 with an eased value of 0.5 gives y -312.
QRectF between(const QRectF &from, const QRectF &to, double t)
{
    const double e = ui::easeInOut(t);
    return {from.x() + (to.x() - from.x()) * e, from.y() + (to.y() - from.y()) * e,
            from.width() + (to.width() - from.width()) * e, from.height() + (to.height() - from.height()) * e};
}

} // namespace

DesignViewController::DesignViewController(QObject *parent)
    : CustomViewController(parent)
{}

DesignViewController::~DesignViewController() = default;

// For S = 800 the hidden frame is y -668 and 712 high, so its bottom lies at 44, the bottom of the
// tab strip. The open frame lies at y 44 and is as high, so its bottom is at 756.
QRectF DesignViewController::editorHiddenFrame()
{
    const qreal s = screenHeight();
    return {0, 132 - s, screenWidth(), s - 88};
}

QRectF DesignViewController::editorOpenFrame()
{
    return {0, 44, screenWidth(), screenHeight() - 88};
}

// For S = 800 this is y -712 and 756 high, so its bottom also rests at 44. It is 44 higher than
// the hidden frame.
QRectF DesignViewController::editorSavedFrame()
{
    const qreal s = screenHeight();
    return {0, 88 - s, screenWidth(), s - 44};
}

void DesignViewController::viewDidLoad()
{
    CustomViewController::viewDidLoad();
    ui::setBackgroundColor(view(), Qt::white);
    setNaviBarLeftTitle(QStringLiteral("私人定制"));
    // Cleared before the pager exists, because each page registers itself here as the pager asks
    // for it.
    designDic.clear();
    // Read before createShowScrollView, since the pager calls the data source for designArr as
    // soon as it loads.
    designArr = TagFiles::read(TagFiles::chosenPath());
    createShowScrollView();
}

void DesignViewController::createShowScrollView()
{
    auto pager = std::make_unique<TabPagerController>();
    pager->filterWidth = kFilterWidth;
    pager->filterTitle = QStringLiteral("管理");
    pager->setDataSource(this);
    pager->setDelegate(this);
    // Taken before the std::move below, after which the unique_ptr no longer gives the pager.
    m_designScrollView = pager.get();
    // Loading the pager's view builds the tabs and asks for the first tab's page.
    TabPagerController::addBelowBar(this, std::move(pager));
}

void DesignViewController::removeShowScrollView()
{
    designDic.clear();
    if (!m_designScrollView)
        return;
    // Deleted now, from the end of a slide: no widget of the pager is on the stack.
    std::unique_ptr<ViewController> old = m_designScrollView->removeFromParentViewController();
    // The local `old` deletes the pager when the function returns. Until createShowScrollView
    // runs, the tab callbacks and the filter button see no pager.
    m_designScrollView = nullptr;
}

// The tabs ---------------------------------------------------------------------------------

int DesignViewController::numberOfTabsForTabPager(TabPagerController *)
{
    return int(designArr.size());
}

QWidget *DesignViewController::viewForTabAtIndex(TabPagerController *, int index)
{
    // QList::value gives an empty model for an index out of range, so a stray index gets an empty
    // title. The label's tag is 400 + index.
    return TabPagerController::titleTab(designArr.value(index).title, kFirstTabTag + index);
}

std::unique_ptr<ViewController> DesignViewController::contentViewControllerForTabAtIndex(TabPagerController *,
                                                                                         int index)
{
    auto page = std::make_unique<DesignListViewController>();
    page->setDesignListDelegate(this);
    // Keyed as pageAtIndex looks it up. A page built again for the same index replaces the earlier
    // entry.
    designDic.insert(index + 10, page.get());
    return page;
}

std::optional<qreal> DesignViewController::valueForOption(TabPagerController *, int option, qreal)
{
    return TabPagerController::columnOption(option, 50);
}

std::optional<QColor> DesignViewController::colorForComponent(TabPagerController *, int component, const QColor &)
{
    return AppTheme::pagerColor(component);
}

void DesignViewController::didChangeTabToIndex(TabPagerController *pager, int index)
{
    // Only the pager on screen speaks for the tabs.
    if (pager != m_designScrollView)
        return;
    // A tab change closes any open or opening editor without saving before the new tab loads.
    hideManagerView();
    if (index < 0 || index >= designArr.size())
        return;
    // Null when the page was never made or has been deleted, since the map holds QPointers.
    if (DesignListViewController *page = pageAtIndex(index))
        page->requestDesgignWithItemString(designArr.at(index).urlString, kDesignType);
}

// The editor -------------------------------------------------------------------------------

OrderViewController *DesignViewController::orderViewController() const
{
    if (!m_designScrollView)
        return nullptr;
    const std::vector<ViewController *> children = m_designScrollView->childViewControllers();
    // Searched from the end, so the most recently added editor is the one found.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (auto *editor = qobject_cast<OrderViewController *>(*it))
            return editor;
    }
    return nullptr;
}

void DesignViewController::tabViewFilterSelect()
{
    switch (m_editor) {
    case Editor::Closed:
        openManagerView();
        break;
    case Editor::Open:
        backAction();
        break;
    case Editor::Opening:
    case Editor::Closing:
        break; // a second editor, or a second close, would follow
    }
    // Runs after either branch, so the button turns pressed as soon as opening starts.
    showEditorStateOnFilterButton();
}

void DesignViewController::openManagerView()
{
    TabPagerController *pager = m_designScrollView;
    if (!pager)
        return;
    const AppManager &app = AppManager::instance();
    // Filled from the app-wide tag and URL lists before its view is loaded. On a first opening,
    // the editor writes these lists to the others file.
    auto owned = std::make_unique<OrderViewController>();
    owned->setTitleArr(app.tagsArray);
    owned->setUrlStringArr(app.tagsUrlArray);
    OrderViewController *editor = owned.get();
    QWidget *editorView = editor->view();
    // Starts in the hidden frame so the slide comes down from behind the tab strip.
    ui::setFrame(editorView, editorHiddenFrame());
    ui::setBackgroundColor(editorView, ui::rgb(239, 239, 239));
    if (Button *back = editor->backButton()) {
        // The editor places it by its full-screen size; here it goes to the corner of the part
        // that shows under the tab strip, where a finger can reach it.
        const qreal shown = (screenHeight() - kNaviBarHeight) - editorOpenFrame().y();
        // For S = 800, shown = (800 - 64) - 44 = 692, so the 56 × 44 button sits at y 648 on the
        // right edge.
        ui::setFrame(back, QRectF(screenWidth() - 56, shown - 44, 56, 44));
        connect(back, &Button::clicked, this, &DesignViewController::backAction);
    }
    ui::addSubview(pager->view(), editorView);
    if (pager->tabsView())
        editorView->stackUnder(pager->tabsView()); // it slides out from behind the strip
    // Ownership passes to the pager; listed among its children, the editor is found by
    // orderViewController.
    pager->addChildViewController(std::move(owned));

    // Set before the slide starts, so taps during it fall into the ignored cases of
    // tabViewFilterSelect.
    m_editor = Editor::Opening;
    slideEditor(editor, editorOpenFrame(), [this] {
        m_editor = Editor::Open;
        isManager = true;
    });
}

void DesignViewController::backAction()
{
    // The back button also reaches here while the editor slides: only an open one closes.
    if (m_editor != Editor::Open)
        return;
    OrderViewController *editor = orderViewController();
    if (!editor)
        return;
    AppManager::instance().isCustomItemChange = true;
    m_editor = Editor::Closing;
    // If the editor is gone when the slide ends, nothing is saved or removed, but the pager is
    // still built again.
    QPointer<OrderViewController> guard = editor;
    slideEditor(editor, editorSavedFrame(), [this, guard] {
        isManager = false;
        m_editor = Editor::Closed;
        if (guard) {
            saveTags(guard);
            removeEditor(guard);
        }
        removeShowScrollView();
        // The new pager reads designArr as saveTags left it, not the file.
        createShowScrollView();
    });
    showEditorStateOnFilterButton();
}

void DesignViewController::hideManagerView()
{
    OrderViewController *editor = orderViewController();
    if (!editor || m_editor == Editor::Closed || m_editor == Editor::Closing)
        return;
    // Turned back mid-way: the opening slide stops where it is and never marks it open.
    ui::cancelAnimation(m_slide);
    m_editor = Editor::Closing;
    QPointer<OrderViewController> guard = editor;
    // Slides back from wherever the editor stopped. Without saveTags, designArr, the files and the
    // pager stay as they were.
    slideEditor(editor, editorHiddenFrame(), [this, guard] {
        isManager = false;
        m_editor = Editor::Closed;
        if (guard)
            removeEditor(guard);
        // The callback runs after the slide, when the state is Closed again, so the button is
        // refreshed once more.
        showEditorStateOnFilterButton();
    });
    showEditorStateOnFilterButton();
}

void DesignViewController::slideEditor(OrderViewController *editor, const QRectF &to, std::function<void()> done)
{
    // A QPointer, so steps after the view is deleted do nothing. The start is the current frame,
    // so a reversed slide begins mid-way.
    QPointer<QWidget> editorView = editor->view();
    const QRectF from = ui::frame(editorView);
    m_slide = ui::animate(
        this, kSlideSeconds,
        [editorView, from, to](double t) {
            if (editorView)
                ui::setFrame(editorView, between(from, to, t));
        },
        std::move(done));
}

void DesignViewController::saveTags(const OrderViewController *editor)
{
    // The tabs take the first area's order at once. The pager is built from this list right after.
    designArr = editor->firstAreaTags();
    // Both files, changed or not. A file that cannot be written leaves the tabs in the new
    // order for now while the next launch reads the old one.
    const bool chosen = TagFiles::write(TagFiles::chosenPath(), designArr);
    // Written even when the first write failed, so each file stands or fails on its own.
    const bool others = TagFiles::write(TagFiles::othersPath(), editor->secondAreaTags());
    if (!chosen || !others)
        qCWarning(lcDesign) << "the new tag order shows now but was not stored; the next launch shows the old one";
}

void DesignViewController::removeEditor(OrderViewController *editor)
{
    // Deleted now, from the end of a slide: the back button's click has long returned.
    std::unique_ptr<ViewController> gone = editor->removeFromParentViewController();
}

void DesignViewController::showEditorStateOnFilterButton()
{
    if (m_designScrollView)
        m_designScrollView->setFilterClick(m_editor == Editor::Opening || m_editor == Editor::Open);
}

// Taps -------------------------------------------------------------------------------------

void DesignViewController::designListSelectWithData(const MovieListModel &item)
{
    auto video = VideoPlayViewController::forListItem(item, this);
    push(std::move(video));
}

void DesignViewController::showBeamoControlViewWithData(const QVariantMap &videoDict)
{
    ControlViewController::pushWithVideo(navigationController(), videoDict);
}

void DesignViewController::push(std::unique_ptr<ViewController> screen)
{
    NavigationController *nav = navigationController();
    if (!nav)
        return;
    // Without a navigation controller the screen is dropped, as `screen` is destroyed on return.
    screen->hidesBottomBarWhenPushed = true;
    nav->pushViewController(std::move(screen), true);
}
