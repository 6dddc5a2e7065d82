// The Category tab: its cover bar, the fourteen entries, the press and the delayed opening of
// each entry's screen, and the tool buttons acting through the bar.
#include "AppManager.h"
#include "CategoryCollectionViewCell.h"
#include "CategoryViewController.h"
#include "ControlViewController.h"
#include "CustomNavigationController.h"
#include "HistoryViewController.h"
#include "Images.h"
#include "InformationViewController.h"
#include "LoginViewController.h"
#include "MovieViewController.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ViewTestHelpers.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The Category tab as the root of its stack, inside a tab bar, in a window.
struct CategoryTab
{
    // Builds the whole chain the tab lives in: the category screen as the root of a custom
    // navigation stack, that stack as the only tab of a tab bar, and the bar as the window's root.
    // Each raw pointer is taken before its unique_ptr is moved on to the next owner; they are held
    // as QPointers, so a controller that has been destroyed reads as null. By default the window
    // is the 320 x 568 profile; other tests pass their own width and height.
    explicit CategoryTab(const DeviceProfile &profile = DeviceProfile::iPhone4Inch())
        : window(profile)
    {
        auto root = std::make_unique<CategoryViewController>();
        tab = root.get();
        auto stack = std::make_unique<CustomNavigationController>(std::move(root));
        nav = stack.get();
        auto bar = std::make_unique<TabBarController>();
        tabs = bar.get();
        std::vector<std::unique_ptr<ViewController>> list;
        list.push_back(std::move(stack));
        bar->setViewControllers(std::move(list));
        window->setRootViewController(std::move(bar));
        window->activateWindow();
    }

    CollectionView *grid() const { return tab->categoryCollectView(); }
    // The cell of the entry, scrolled into view.
    CategoryCollectionViewCell *cell(int row) const
    {
        // Rows far down the grid, up to 13, are scrolled into view first so that cellForItem has a
        // cell to return; the scroll is not animated, so it takes effect at once.
        grid()->scrollToItem(IndexPath::forItem(row, 0), false);
        // qobject_cast yields null for a cell of any other class, which the callers catch with
        // QVERIFY.
        return qobject_cast<CategoryCollectionViewCell *>(grid()->cellForItem(IndexPath::forItem(row, 0)));
    }
    // The cover's tool button, not the bar's beneath it.
    Button *coverButton(int tag) const
    {
        // The bar's tool view holds buttons with the same tags; any button inside it is skipped,
        // so only the cover's button is returned, or null if none matches.
        CustomNaviBarView *bar = tab->m_viewNaviBar();
        for (Button *b : bar->findChildren<Button *>())
            if (ui::tag(b) == tag && !bar->toolView()->isAncestorOf(b))
                return b;
        return nullptr;
    }

    ViewTest::TestWindow window;
    QPointer<TabBarController> tabs;
    QPointer<NavigationController> nav;
    QPointer<CategoryViewController> tab;
};

// A null picture never matches, so a missing image fails even when the other side is null too.
bool samePicture(const QPixmap &a, const QPixmap &b)
{
    return !a.isNull() && a.toImage() == b.toImage();
}

// Half a point of slack on position and size, because frames built from thirds (320 / 3 = 106.67)
// are not whole numbers.
bool near(const QRectF &actual, const QRectF &expected)
{
    return qAbs(actual.x() - expected.x()) <= 0.5 && qAbs(actual.y() - expected.y()) <= 0.5 &&
           qAbs(actual.width() - expected.width()) <= 0.5 && qAbs(actual.height() - expected.height()) <= 0.5;
}

// Used as the QVERIFY2 failure message, so a mismatch prints the frame that was actually found.
QString describe(const QRectF &r)
{
    return u"(%1, %2, %3 x %4)"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class CategoryTabTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void coverBar_data();
    void coverBar();
    void gridShowsTheFourteenEntries();
    void pressShrinksTheIconAndSnapsBack();
    void entryOpensItsScreen_data();
    void entryOpensItsScreen();
    void twoQuickTapsPushTwoScreens();
    void toolButtons_data();
    void toolButtons();

private:
};

// Every test starts from the reset state and signed out; toolButtons sets its own sign-in state
// after this.
void CategoryTabTest::init()
{
    resetState();
    AppManager::instance().isUserLogin = false;
    // The column screens opened here find their tables filled and without their column: they
    // show no tabs and ask no server (this test runs none).
    AppManager::instance().itemDictionary.insert(u"none"_s, {});
    AppManager::instance().allFilerDictionary.insert(u"none"_s, {});
}

void CategoryTabTest::cleanup()
{
    tearDown();
}

// The cover spans the full width and its buttons are placed from the right edge, so two widths are
// checked.
void CategoryTabTest::coverBar_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("320 x 568") << 320 << 568;
    QTest::newRow("375 x 667") << 375 << 667;
}

void CategoryTabTest::coverBar()
{
    QFETCH(int, width);
    QFETCH(int, height);
    CategoryTab category({width, height, 2});
    // Half a second on the test clock is let pass before any frame or colour is read.
    ViewTest::advance(*clock, 0.5);
    CustomNaviBarView *bar = category.tab->m_viewNaviBar();
    QVERIFY(bar);
    QCOMPARE(ui::backgroundColor(category.tab->view()), QColor(Qt::white));
    // The tab's root screen shows no left button on its bar.
    QVERIFY(!bar->m_btnLeft());

    Label *title = nullptr;
    // The title is found by its text among the bar's labels, keeping the last one visible within
    // the bar; hidden labels with the same text are ignored.
    for (Label *label : bar->findChildren<Label *>())
        if (label->text() == u"分类"_s && label->isVisibleTo(bar))
            title = label;
    QVERIFY(title);
    QVERIFY2(near(ui::frame(title), QRectF(7.5, 0, 60, 44)), qPrintable(describe(ui::frame(title))));
    QCOMPARE(title->textColor(), QColor(Qt::white));
    QCOMPARE(title->font().pixelSize(), 19);
    QCOMPARE(title->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    // The title's parent is the cover: it starts at y 20, spans the full width, is 44 high and
    // fully opaque.
    QWidget *cover = title->parentWidget();
    QCOMPARE(ui::frame(cover), QRectF(0, 20, width, 44));
    QCOMPARE(ui::alpha(cover), 1.0);

    const QStringList normal{u"Home_history"_s, u"Home_search"_s, u"Home_dongle"_s};
    const QStringList pressed{u"Home_history_press"_s, u"Home_search_press"_s, u"Home_dongle_press"_s};
    // Tags 777, 778 and 779 are the history, search and remote-control buttons; at width 375 their
    // centres fall at x 256, 302 and 348.
    for (int i = 0; i < 3; ++i) {
        Button *button = category.coverButton(777 + i);
        QVERIFY(button);
        QCOMPARE(button->parentWidget(), cover);
        // 119, 73 and 27 points left of the right edge, on the cover's middle line.
        QCOMPARE(ui::frame(button).center(), QPointF(width - 119 + 46 * i, 22));
        // Each button is exactly its normal image's point size, so the image is drawn unscaled.
        QCOMPARE(ui::frame(button).size(), Images::pointSize(Images::named(normal.at(i))));
        QVERIFY(samePicture(button->backgroundImageForState(Button::Normal), Images::named(normal.at(i))));
        QVERIFY(samePicture(button->backgroundImageForState(Button::Highlighted), Images::named(pressed.at(i))));
    }
}

void CategoryTabTest::gridShowsTheFourteenEntries()
{
    CategoryTab category;
    CollectionView *grid = category.grid();
    QVERIFY(grid);
    // On the 320 x 568 window the grid starts at y 44 and is 568 − 44 − 49 = 475 high.
    QCOMPARE(ui::frame(grid), QRectF(0, 44, 320, 568 - 44 - 49));
    // The grid starts under the bar; the status bar's inset puts its first row just below it.
    QCOMPARE(category.cell(0)->mapTo(category.window.get(), QPoint(0, 0)).y(), 64);
    QCOMPARE(grid->numberOfSections(), 1);
    QCOMPARE(grid->numberOfItems(0), 14);

    // Titles and image names are in row order; some image names keep a space after "Category_" or
    // an "@2x" suffix, and they are passed to Images::named exactly as written.
    const QStringList titles{u"排行榜"_s, u"电视剧"_s, u"电影"_s, u"综艺"_s, u"动漫"_s,   u"纪录片"_s, u"儿童"_s,
                             u"老年"_s,   u"专题"_s,   u"资讯"_s, u"体育"_s, u"明星秀"_s, u"娱乐"_s,   u"私人定制"_s};
    const QStringList icons{u"Category_List"_s,           u"Category_TV"_s,     u"Category_Movie"_s,
                            u"Category_ variety"_s,       u"Category_ Anime"_s, u"Category_Documentary@2x"_s,
                            u"Category_ Children"_s,      u"Category_Old"_s,    u"Category_ Project"_s,
                            u"Category_ Information"_s,   u"Category_Sports"_s, u"Category_Star"_s,
                            u"Category_ Entertainment"_s, u"Category_custom"_s};
    // A column is a third of 320 points, about 106.67.
    const double third = 320.0 / 3;
    for (int row = 0; row < 14; ++row) {
        // Three to a row of 108 points: four full rows, then two, which the flow layout
        // spreads over the row as it does every line (the second at the right edge).
        const int column = row == 13 ? 2 : row % 3;
        // Worked rows: row 7 gives column 1 and y 7 / 3 × 108 = 216; row 13 gives column 2, not 1,
        // and y 4 × 108 = 432.
        const QRectF expected(column * third, row / 3 * 108, third, 108);
        const QRectF frame = grid->frameForItem(IndexPath::forItem(row, 0));
        QVERIFY2(near(frame, expected), qPrintable(u"entry %1 at %2"_s.arg(row).arg(describe(frame))));

        CategoryCollectionViewCell *cell = category.cell(row);
        QVERIFY2(cell, qPrintable(u"entry %1 has no cell"_s.arg(row)));
        TAKE_VIEW(ImageView, icon, cell, 20);
        TAKE_VIEW(Label, title, cell, 21);
        QCOMPARE(title->text(), titles.at(row));
        QVERIFY2(samePicture(icon->image(), Images::named(icons.at(row))), qPrintable(icons.at(row)));
        QCOMPARE(ui::backgroundColor(icon), QColor(Qt::transparent));
        // The icon: 60 x 60 about (cell width / 2, 49); the title: the cell's last 26 points.
        const QRectF iconFrame = ui::frame(icon);
        QCOMPARE(iconFrame.size(), QSizeF(60, 60));
        // The horizontal centre is allowed half a point because half the cell width is fractional
        // (53.33); the vertical centre must be exactly 49.
        QVERIFY2(qAbs(iconFrame.center().x() - cell->width() / 2.0) <= 0.5 && iconFrame.center().y() == 49,
                 qPrintable(describe(iconFrame)));
        // With a cell height of 108 the title runs from y 82 to 108.
        QCOMPARE(ui::frame(title), QRectF(0, cell->height() - 26, cell->width(), 26));
        QCOMPARE(cell->height(), 108);
        QCOMPARE(title->textColor(), ui::rgb(59, 59, 59));
        QCOMPARE(title->textAlignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(title->font().pixelSize(), 18);
    }
}

void CategoryTabTest::pressShrinksTheIconAndSnapsBack()
{
    CategoryTab category;
    CategoryCollectionViewCell *cell = category.cell(4);
    QVERIFY(cell);
    TAKE_VIEW(ImageView, icon, cell, 20);
    const QPointF centre = ui::frame(icon).center();
    TAP(cell);

    // 0.15 s after the tap the icon is part way down: strictly between 40 and 60, still square and
    // still centred.
    ViewTest::advance(*clock, 0.15);
    const double midway = ui::frame(icon).width();
    QVERIFY2(midway > 40 && midway < 60, qPrintable(QString::number(midway)));
    QCOMPARE(ui::frame(icon).height(), midway);
    QVERIFY(qAbs(ui::frame(icon).center().x() - centre.x()) <= 0.5);

    // The screen opens while the icon is still at two thirds of its side...
    ViewTest::advance(*clock, 0.14);
    // 0.29 s after the tap the new screen is on the stack, the same moment entryOpensItsScreen
    // checks, and the icon is at its smallest, 40 x 40, about its old centre.
    QCOMPARE(category.nav->count(), 2);
    QCOMPARE(ui::frame(icon).size(), QSizeF(40, 40));
    QVERIFY(qAbs(ui::frame(icon).center().x() - centre.x()) <= 0.5);
    QVERIFY(qAbs(ui::frame(icon).center().y() - centre.y()) <= 0.5);
    // ... and the icon is whole again once the press has ended.
    ViewTest::advance(*clock, 0.05);
    QCOMPARE(ui::frame(icon).size(), QSizeF(60, 60));
    QCOMPARE(ui::frame(icon).center(), centre);
}

void CategoryTabTest::entryOpensItsScreen_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("word");
    QTest::newRow("0 top lists") << 0 << u"TopViewController"_s << QString();
    QTest::newRow("1 tv") << 1 << u"MovieViewController"_s << u"tv"_s;
    QTest::newRow("2 film") << 2 << u"MovieViewController"_s << u"film"_s;
    QTest::newRow("3 arts") << 3 << u"MovieViewController"_s << u"arts"_s;
    QTest::newRow("4 anime") << 4 << u"MovieViewController"_s << u"anime"_s;
    QTest::newRow("5 documentary") << 5 << u"MovieViewController"_s << u"documentary"_s;
    QTest::newRow("6 childTech") << 6 << u"MovieViewController"_s << u"childTech"_s;
    QTest::newRow("7 older") << 7 << u"MovieViewController"_s << u"older"_s;
    QTest::newRow("8 topics") << 8 << u"SpecialViewController"_s << QString();
    QTest::newRow("9 information") << 9 << u"InformationViewController"_s << u"information"_s;
    QTest::newRow("10 sports") << 10 << u"InformationViewController"_s << u"sports"_s;
    QTest::newRow("11 star, the last movie word") << 11 << u"MovieViewController"_s << u"star"_s;
    QTest::newRow("12 joy, the last news word") << 12 << u"InformationViewController"_s << u"joy"_s;
    QTest::newRow("13 custom channel") << 13 << u"DesignViewController"_s << QString();
}

void CategoryTabTest::entryOpensItsScreen()
{
    QFETCH(int, row);
    QFETCH(QString, screen);
    QFETCH(QString, word);
    CategoryTab category;
    CategoryCollectionViewCell *cell = category.cell(row);
    QVERIFY(cell);
    TAP(cell);
    // The tap leaves no item selected in the grid.
    QVERIFY(!category.grid()->selectedItem());

    // The push is delayed: at 0.28 s only the root is on the stack, and after another 0.01 s it
    // has grown to two. The extra 1e-6 keeps the floating-point sum 0.28 + 0.01 from landing just
    // short of the deadline.
    ViewTest::advance(*clock, 0.28);
    QCOMPARE(category.nav->count(), 1);
    ViewTest::advance(*clock, 0.01 + 1e-6);
    QCOMPARE(category.nav->count(), 2);
    ViewController *top = category.nav->topViewController();
    // The screen is identified by its meta-object class name, so a row can name any class.
    QCOMPARE(QString::fromLatin1(top->metaObject()->className()), screen);
    QVERIFY(top->hidesBottomBarWhenPushed);
    // Another half second lets the push finish, after which the tab bar must be hidden because the
    // pushed screen asks for it.
    ViewTest::advance(*clock, 0.5);
    QVERIFY(category.tabs->isTabBarHidden());
    // Movie screens carry their word in mType and news screens in iType; every other screen has no
    // word, so its row leaves it empty.
    if (auto *movie = qobject_cast<MovieViewController *>(top))
        QCOMPARE(movie->mType(), word);
    else if (auto *news = qobject_cast<InformationViewController *>(top))
        QCOMPARE(news->iType(), word);
    else
        QVERIFY(word.isEmpty());
}

// The second tap comes 0.1 s after the first, before the first screen has opened; both delayed
// pushes still happen, in tap order, so the stack ends as root, tv, film.
void CategoryTabTest::twoQuickTapsPushTwoScreens()
{
    CategoryTab category;
    TAP(category.cell(1));
    ViewTest::advance(*clock, 0.1);
    TAP(category.cell(2));
    ViewTest::advance(*clock, 0.5);
    QCOMPARE(category.nav->count(), 3);
    const std::vector<ViewController *> stack = category.nav->viewControllers();
    QCOMPARE(qobject_cast<MovieViewController *>(stack.at(1))->mType(), u"tv"_s);
    QCOMPARE(qobject_cast<MovieViewController *>(stack.at(2))->mType(), u"film"_s);

    // A row outside the grid opens nothing.
    for (int row : {-1, 14}) {
        // The selection handler is called directly with rows just outside 0 to 13; the stack stays
        // at three.
        category.tab->itemSelectedWithIndex(IndexPath::forItem(row, 0));
        QCOMPARE(category.nav->count(), 3);
    }
}

void CategoryTabTest::toolButtons_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("pushed");
    // Only history depends on sign-in: signed out, it presents the login sheet instead of pushing
    // a screen.
    QTest::newRow("history, signed out: the login sheet") << 777 << false << 320 << QString();
    QTest::newRow("history, signed in") << 777 << true << 320 << u"HistoryViewController"_s;
    QTest::newRow("search") << 778 << false << 320 << u"SearchViewController"_s;
    QTest::newRow("remote control") << 779 << false << 320 << u"ControlViewController"_s;
    QTest::newRow("history, signed in, wider screen") << 777 << true << 375 << u"HistoryViewController"_s;
    QTest::newRow("remote control, wider screen") << 779 << true << 375 << u"ControlViewController"_s;
}

void CategoryTabTest::toolButtons()
{
    QFETCH(int, tag);
    QFETCH(bool, signedIn);
    QFETCH(int, width);
    QFETCH(QString, pushed);
    AppManager::instance().isUserLogin = signedIn;
    // The height follows the width: 320 gives 568, anything else gives 667.
    CategoryTab category({width, width == 320 ? 568 : 667, 2});
    Button *button = category.coverButton(tag);
    QVERIFY(button);
    TAP(button);
    ViewTest::advance(*clock, 0.5);

    // An empty pushed column means the login sheet is expected: a form sheet presented from the
    // tab, sliding up, with no login delegate set.
    if (pushed.isEmpty()) {
        auto *login = qobject_cast<LoginViewController *>(category.tab->presentedViewController());
        QVERIFY(login);
        QCOMPARE(login->modalPresentationStyle, ViewController::ModalPresentationStyle::FormSheet);
        QCOMPARE(login->modalTransitionStyle, ViewController::ModalTransitionStyle::CoverVertical);
        QVERIFY(!login->loginDelegate());
        // Signing in opens nothing by itself: the user taps the button again.
        AppManager::instance().isUserLogin = true;
        ViewTest::advance(*clock, 0.5);
        // Half a second after the sign-in flag is set, the stack still holds only the root.
        QCOMPARE(category.nav->count(), 1);
        return;
    }
    // When a screen is pushed, nothing is presented from the tab and exactly one screen sits on
    // top of the root.
    QVERIFY(!category.tab->presentedViewController());
    QCOMPARE(category.nav->count(), 2);
    ViewController *top = category.nav->topViewController();
    QCOMPARE(QString::fromLatin1(top->metaObject()->className()), pushed);
    QVERIFY(top->hidesBottomBarWhenPushed);
    QVERIFY(category.tabs->isTabBarHidden());
    if (auto *history = qobject_cast<HistoryViewController *>(top)) {
        // History opened from this button gets the type "history" and its own title on the bar.
        QCOMPARE(history->historyType(), u"history"_s);
        QCOMPARE(history->m_viewNaviBar()->m_labelTitle()->text(), u"观看历史"_s);
    }
    if (auto *remote = qobject_cast<ControlViewController *>(top))
        QVERIFY(remote->videoDict().isEmpty());
}

QTEST_MAIN(CategoryTabTest)
#include "tst_categorytab.moc"
