/*
 * Builds the toolkit's demo app: a tab bar controller holding two navigation stacks, one around a
 * home screen and one around a grouped table screen. The home screen shows three buttons and a
 * two-section poster grid of DemoPosterCell; its buttons open an alert, show a busy box or push
 * the detail screen of controls. Both screens act as their own data sources, so the grid and table
 * call back into them after reloadData(). Views the tour taps carry the ToolkitDemo tags, and the
 * header label and poster subviews carry fixed tags so they can be found again in reused views.
 */
#include "ToolkitDemo.h"

#include "AlertView.h"
#include "AppTheme.h"
#include "Controls.h"
#include "Images.h"
#include "ProgressHUD.h"
#include "RefreshControl.h"
#include "Scheduler.h"
#include "TableView.h"
#include "ViewController.h"
#include "Window.h"

namespace {

// Titles cycled by cellForItem through n % size; with six entries, item n = 6 reuses the first
// title with the suffix " 7".
const QStringList kTitles = {QStringLiteral("山海之间"),   QStringLiteral("晚风与灯火"), QStringLiteral("长安夜雨"),
                             QStringLiteral("少年的夏天"), QStringLiteral("星河彼岸"),   QStringLiteral("小城故事")};

// The bar spans the parent's width at a height of 64, and the label is inset by 65 on each side
// (width - 130), which leaves room for a back button at x 2 to 42. Widths are read once, so the
// parent must already have its final width.
View *makeBar(QWidget *parent, const QString &title)
{
    auto *bar = new View(QRectF(0, 0, parent->width(), 64), parent);
    ui::setBackgroundColor(bar, AppTheme::barGreen());
    auto *label = new Label(QRectF(65, 22, parent->width() - 130, 40), bar);
    label->setTextColor(Qt::white);
    label->setFont(ui::systemFont(19));
    label->setTextAlignment(Qt::AlignHCenter);
    label->setText(title);
    return bar;
}

class DetailScreen : public ViewController
{
public:
    // Set in the constructor so that it already holds when the screen is pushed.
    DetailScreen() { hidesBottomBarWhenPushed = true; }
    void viewDidLoad() override
    {
        QWidget *v = view();
        ui::setBackgroundColor(v, Qt::white);
        View *bar = makeBar(v, QStringLiteral("控件一览"));
        auto *back = new Button(QRectF(2, 22, 40, 40), bar);
        back->setImage(Images::named(QStringLiteral("NavBtn_Back")));
        // The back button pops only while the screen sits in a navigation stack; otherwise a tap
        // does nothing.
        QObject::connect(back, &Button::clicked, this, [this] {
            if (navigationController())
                navigationController()->popViewController(true);
        });
        // y is a running cursor: each control adds its height plus a gap, e.g. the 29-high
        // segmented control advances it by 45.
        int y = 80;
        auto *intro = new Label(QRectF(15, y, v->width() - 30, 60), v);
        intro->setNumberOfLines(0);
        intro->setFont(ui::systemFont(14));
        intro->setText(QStringLiteral("这一页由工具箱的控件拼成：分段控件、开关、滑块、页码和输入框。"));
        y += 70;
        auto *segments =
            new SegmentedControl({QStringLiteral("简介"), QStringLiteral("剧集"), QStringLiteral("评论")}, v);
        ui::setFrame(segments, 15, y, v->width() - 30, 29);
        segments->setSelectedSegmentIndex(1);
        y += 45;
        auto *switchLabel = new Label(QRectF(15, y, 150, 31), v);
        switchLabel->setText(QStringLiteral("自动播放"));
        auto *toggle = new Switch(v);
        toggle->move(v->width() - 66, y);
        toggle->setOn(true);
        y += 47;
        auto *slider = new Slider(v);
        ui::setFrame(slider, 15, y, v->width() - 30, 31);
        slider->setValue(0.4f);
        y += 47;
        auto *pages = new PageControl(v);
        ui::setFrame(pages, 0, y, v->width(), 20);
        pages->setNumberOfPages(5);
        pages->setCurrentPage(2);
        pages->pageIndicatorTintColor = QColor(200, 200, 200);
        pages->currentPageIndicatorTintColor = AppTheme::selectionGreen();
        y += 36;
        auto *field = new TextField(QRectF(15, y, v->width() - 30, 34), v);
        field->setBorderVisible(true);
        field->setPlaceholderText(QStringLiteral("请输入昵称"));
    }
};

// The home screen serves as its own grid data source and delegate, and it owns the grid only
// through the view tree; m_grid is a plain pointer.
class HomeScreen : public ViewController, public CollectionViewDataSource, public CollectionViewDelegate
{
public:
    void viewDidLoad() override
    {
        QWidget *v = view();
        ui::setBackgroundColor(v, Qt::white);
        makeBar(v, QStringLiteral("工具箱演示"));
        const QStringList labels = {QStringLiteral("提示"), QStringLiteral("加载"), QStringLiteral("详情")};
        // tags[i] pairs with labels[i] and with buttonTapped(i): index 0 opens the alert, 1 the
        // busy box and 2 the detail screen.
        const int tags[] = {ToolkitDemo::kAlertButton, ToolkitDemo::kBusyButton, ToolkitDemo::kDetailButton};
        // Three buttons with 10 of margin at both edges and 10 between them, four gaps in all
        // (40). On a 320-wide view w is about 93.3, and button i starts at 10 + i * 103.3.
        const qreal w = (v->width() - 40) / 3.0;
        for (int i = 0; i < 3; ++i) {
            auto *b = new Button(QRectF(10 + i * (w + 10), 72, w, 32), v);
            ui::setTag(b, tags[i]);
            b->setTitle(labels[i]);
            b->setTitleColor(AppTheme::selectionGreen());
            b->setTitleColor(Qt::white, Button::Highlighted);
            b->layer().borderWidth = 1;
            b->layer().borderColor = AppTheme::selectionGreen();
            b->layer().cornerRadius = 4;
            // i is captured by value so that each button keeps its own index after the loop ends.
            QObject::connect(b, &Button::clicked, this, [this, i] { buttonTapped(i); });
        }
        FlowLayout layout;
        layout.itemSize = QSizeF(97, 164);
        layout.sectionInset = QMarginsF(7, 10, 7, 10);
        layout.minimumLineSpacing = 8;
        layout.minimumInteritemSpacing = 4;
        layout.headerReferenceSize = QSizeF(0, 30);
        // The grid starts at 112, below the 64-high bar and the button row (72 + 32 = 104) with 8
        // to spare.
        m_grid = new CollectionView(QRectF(0, 112, v->width(), v->height() - 112), layout, v);
        ui::setTag(m_grid, ToolkitDemo::kGrid);
        // cellForItem casts dequeued "MovieCell" cells to DemoPosterCell, so this identifier must
        // stay paired with this factory.
        m_grid->registerClass(QStringLiteral("MovieCell"), [] { return new DemoPosterCell; });
        m_grid->registerSupplementaryClass(CollectionElementKind::Header, QStringLiteral("Header"), [] {
            auto *header = new CollectionReusableView;
            auto *label = new Label(QRectF(10, 0, 300, 30), header);
            label->setFont(ui::systemFont(17));
            label->setTextColor(QColor(82, 182, 30));
            // Tag 1 is how viewForSupplementaryElement finds this label again in a reused header.
            ui::setTag(label, 1);
            return header;
        });
        m_grid->setDataSource(this);
        m_grid->setDelegate(this);
        m_grid->reloadData();
        // A pull ends itself 0.5 seconds of scheduler time after it starts refreshing.
        RefreshControl *header = RefreshControl::addHeader(m_grid);
        QObject::connect(header, &RefreshControl::refreshing, this,
                         [header] { Scheduler::after(0.5, header, [header] { header->endRefreshing(); }); });
    }

    void viewWillAppear(bool animated) override
    {
        ViewController::viewWillAppear(animated);
        // The grid leaves room for the tab bar, which this screen keeps.
        if (m_grid)
            m_grid->resize(view()->width(), view()->height() - 112);
    }

    int numberOfSections(CollectionView *) override { return 2; }
    int numberOfItems(CollectionView *, int section) override { return section == 0 ? 6 : 24; }
    CollectionViewCell *cellForItem(CollectionView *cv, const IndexPath &p) override
    {
        auto *cell = static_cast<DemoPosterCell *>(cv->dequeueReusableCell(QStringLiteral("MovieCell"), p));
        // n runs on across sections: section 0 rows 0 to 5 give n 0 to 5, and section 1 row r
        // gives 6 + r, up to 29. For n = 10 the title is kTitles[4] + " 11" and the count reads
        // "2.0万次播放" (10 % 9 + 1 = 2, 10 % 10 = 0).
        const int n = p.section * 6 + p.row;
        cell->fill(kTitles[n % kTitles.size()] + QStringLiteral(" %1").arg(n + 1),
                   QStringLiteral("%1.%2万次播放").arg(n % 9 + 1).arg(n % 10));
        return cell;
    }
    CollectionReusableView *viewForSupplementaryElement(CollectionView *cv, const QString &kind,
                                                        const IndexPath &p) override
    {
        auto *header = cv->dequeueReusableSupplementaryView(kind, QStringLiteral("Header"), p);
        // When the tagged label is missing, the header is returned without text.
        if (auto *label = ui::viewWithTag<Label>(header, 1))
            label->setText(p.section == 0 ? QStringLiteral("热门电影") : QStringLiteral("猜你喜欢"));
        return header;
    }
    // Selecting any grid item opens the detail screen, as the third button does.
    void didSelectItem(CollectionView *, const IndexPath &) override { buttonTapped(2); }

private:
    void buttonTapped(int index)
    {
        if (index == 0) {
            auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("这是一个不会阻塞界面的提示框。"),
                                        nullptr, QStringLiteral("取消"), {QStringLiteral("确定")});
            // The button at index 1 is tagged so the tour can find and tap it.
            ui::setTag(alert->buttonAtIndex(1), ToolkitDemo::kAlertConfirm);
            // The alert is deleted here only when show() reports false.
            if (!alert->show())
                delete alert;
        } else if (index == 1) {
            ProgressHUD *hud = ProgressHUD::showHUDAddedTo(view(), true);
            hud->setLabelText(QStringLiteral("正在加载..."));
            // The HUD hides itself after 2 seconds and then leaves the view, so no caller keeps or
            // deletes it.
            hud->removeFromSuperViewOnHide = true;
            hud->hide(true, 2.0);
        } else if (navigationController()) {
            // The detail screen is pushed only when this screen is inside a navigation stack.
            navigationController()->pushViewController(std::make_unique<DetailScreen>(), true);
        }
    }

    CollectionView *m_grid = nullptr;
};

class MineScreen : public ViewController, public TableViewDataSource
{
public:
    void viewDidLoad() override
    {
        QWidget *v = view();
        makeBar(v, QStringLiteral("个人中心"));
        // The table starts below the 64-high bar and fills the rest of the view.
        auto *table = new TableView(QRectF(0, 64, v->width(), v->height() - 64), TableView::Style::Grouped, v);
        table->setDataSource(this);
        table->reloadData();
    }
    int numberOfSections(TableView *) override { return 2; }
    int numberOfRows(TableView *, int section) override { return section == 0 ? 3 : 2; }
    QString titleForHeader(TableView *, int section) override
    {
        return section == 0 ? QStringLiteral("我的内容") : QStringLiteral("设置");
    }
    TableViewCell *cellForRow(TableView *tv, const IndexPath &p) override
    {
        TableViewCell *cell = tv->dequeueReusableCell(QStringLiteral("Cell"));
        // A new cell is made only when no "Cell" cell is waiting for reuse.
        if (!cell)
            cell = new TableViewCell(QStringLiteral("Cell"));
        static const QStringList rows[] = {
            {QStringLiteral("观看历史"), QStringLiteral("我的收藏"), QStringLiteral("我的推荐")},
            {QStringLiteral("设置"), QStringLiteral("关于我们")}};
        // value(p.row) yields an empty string for a row past the list; the section index is not
        // checked, and numberOfRows keeps rows within 3 and 2.
        cell->textLabel()->setText(rows[p.section].value(p.row));
        return cell;
    }
};

} // namespace

// Subviews get tags 10, 11 and 12 and no geometry here; resizeEvent lays them out once the cell
// has a size.
DemoPosterCell::DemoPosterCell(QWidget *parent)
    : CollectionViewCell(parent)
{
    m_picture = new ImageView(this);
    ui::setTag(m_picture, 10);
    m_picture->setImage(Images::named(QStringLiteral("Tolva_Default_Small")));
    m_picture->setContentMode(ImageView::ContentMode::ScaleAspectFill);
    m_title = new Label(this);
    ui::setTag(m_title, 11);
    m_title->setFont(ui::systemFont(12));
    m_title->setTextColor(ui::rgb(43, 43, 43));
    m_count = new Label(this);
    ui::setTag(m_count, 12);
    m_count->setFont(ui::systemFont(11));
    m_count->setTextColor(QColor(128, 128, 128));
}

void DemoPosterCell::fill(const QString &title, const QString &count)
{
    m_title->setText(title);
    m_count->setText(count);
}

void DemoPosterCell::resizeEvent(QResizeEvent *event)
{
    CollectionViewCell::resizeEvent(event);
    const int w = width(), h = height();
    // The bottom 34 pixels hold the text: the title is 18 high at h - 34 and the count is 14 high
    // at h - 16. For a 97 x 164 grid item, the picture is 97 x 130, the title sits at y 130 and
    // the count at y 148.
    m_picture->setGeometry(0, 0, w, h - 34);
    m_title->setGeometry(0, h - 34, w, 18);
    m_count->setGeometry(0, h - 16, w, 14);
}

namespace ToolkitDemo {

std::unique_ptr<ViewController> make()
{
    // Each tab is a navigation stack around one screen, and its tab bar item carries normal and
    // pressed images. The push order into list sets the tab order, with home first.
    auto home = std::make_unique<NavigationController>(std::make_unique<HomeScreen>());
    home->tabBarItem = {
        {}, Images::named(QStringLiteral("TabBar_recommend")), Images::named(QStringLiteral("TabBar_recommend_press"))};
    auto mine = std::make_unique<NavigationController>(std::make_unique<MineScreen>());
    mine->tabBarItem = {
        {}, Images::named(QStringLiteral("TabBar_parsonal")), Images::named(QStringLiteral("TabBar_parsonal_press"))};
    auto tabs = std::make_unique<TabBarController>();
    std::vector<std::unique_ptr<ViewController>> list;
    list.push_back(std::move(home));
    list.push_back(std::move(mine));
    tabs->setViewControllers(std::move(list));
    return tabs;
}

} // namespace ToolkitDemo
