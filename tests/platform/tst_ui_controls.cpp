/*
 * Qt Test cases for the basic controls: per-state button titles and colours, natural sizes, taps
 * on switches, segmented controls and page controls, tag lookup, child visibility, theme
 * propagation and whether an opaque cover stops what lies below from being painted. Each `_data`
 * slot adds rows that QFETCH reads back in the test of the same name, once per row. The Covered
 * helper builds a shown window with a red view fully under a given cover. The two paint tests read
 * both Qt's visible region for that red view and a grabbed picture of the window, so they can
 * check the paint shortcut and the result on screen together.
 */
#include "Controls.h"
#include "Images.h"
#include "ScopedTheme.h"
#include "Touch.h"
#include "ViewController.h"
#include "ViewTestHelpers.h"

#include <QSignalSpy>
#include <QTest>

class UiControlsTest : public QObject
{
    Q_OBJECT
private slots:
    void buttonFallsBackToTheNormalState_data();
    void buttonFallsBackToTheNormalState();
    void buttonTakesItsNaturalSizeFromItsPicture();
    void tapsChangeSwitchSegmentsAndPages();
    void tagsAreFoundDepthFirstRootIncluded();
    void viewsMadeInsideAShownViewShow();
    void installedThemeReachesTheControls();
    void opaqueViewsHideWhatLiesBelowFromThePaint_data();
    void opaqueViewsHideWhatLiesBelowFromThePaint();
    void roundingACoverThroughItsLayerShowsWhatLiesBelowAtOnce();
};

namespace {

// A window with a red view under a cover as large as the window, shown and painted.
struct Covered
{
    // Covered owns the window by value, and the window owns both child views through Qt parenting,
    // so they are deleted when the scene goes out of scope.
    View window;
    View *below = nullptr;
    View *cover = nullptr;

    // Takes over coverView by reparenting it into the window. The red view is made first, so the
    // cover, added later, stacks above it.
    explicit Covered(View *coverView)
        : cover(coverView)
    {
        window.resize(120, 120);
        ui::setBackgroundColor(&window, Qt::white);
        below = new View(QRectF(0, 0, 120, 120), &window);
        ui::setBackgroundColor(below, Qt::red);
        // QWidget::setParent hides the widget, which is why the cover is shown again explicitly
        // below.
        cover->setParent(&window);
        ui::setFrame(cover, 0, 0, 120, 120);
        cover->show();
        window.show();
    }
};

} // namespace

// Only normal, Selected, Highlighted and Disabled values are set, so each row checks a fallback.
// "selected and pressed" takes its title from Selected, which has a title but no colour, and its
// colour from Highlighted, which has a colour but no title.
void UiControlsTest::buttonFallsBackToTheNormalState_data()
{
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("pressed");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("normal") << false << false << true << "收藏" << QColor(Qt::black);
    QTest::newRow("pressed") << false << true << true << "收藏" << QColor(Qt::green);
    QTest::newRow("selected") << true << false << true << "已收藏" << QColor(Qt::black);
    QTest::newRow("selected and pressed") << true << true << true << "已收藏" << QColor(Qt::green);
    QTest::newRow("disabled") << false << false << false << "收藏" << QColor(Qt::gray);
}

void UiControlsTest::buttonFallsBackToTheNormalState()
{
    QFETCH(bool, selected);
    QFETCH(bool, pressed);
    QFETCH(bool, enabled);
    QFETCH(QString, title);
    QFETCH(QColor, colour);
    // The values are set before the state flags, so the current title and colour are worked out
    // from the state at the time they are read.
    Button b;
    b.setTitle("收藏");
    b.setTitle("已收藏", Button::Selected);
    b.setTitleColor(Qt::black);
    b.setTitleColor(Qt::green, Button::Highlighted);
    b.setTitleColor(Qt::gray, Button::Disabled);
    b.setSelected(selected);
    b.setHighlighted(pressed);
    b.setEnabled(enabled);
    QCOMPARE(b.currentTitle(), title);
    QCOMPARE(b.currentTitleColor(), colour);
}

void UiControlsTest::buttonTakesItsNaturalSizeFromItsPicture()
{
    Button b;
    b.setBackgroundImage(Images::named("Home_search"));
    b.setBackgroundImage(Images::named("Home_search_press"), Button::Highlighted);
    b.sizeToFit();
    // 26 × 26 is the natural size of the normal background picture. The Highlighted picture does
    // not change the fitted size.
    QCOMPARE(b.size(), QSize(26, 26));
    // A picture beside a title: as wide as both.
    Button withTitle;
    withTitle.setImage(Images::named("Category_arrowDown"));
    withTitle.setTitle("筛选");
    withTitle.setFont(ui::systemFont(16));
    const QSizeF s = withTitle.sizeThatFits();
    // The 10-point image plus a title wider than 30 points at 16 px.
    QVERIFY(s.width() > 10 + 30);
    QCOMPARE(withTitle.imageRect().width(), 10.0);
    // The title starts at or after the image's right edge, with half a point allowed for rounding.
    QVERIFY(withTitle.titleRect().left() >= withTitle.imageRect().right() - 0.5);
}

void UiControlsTest::tapsChangeSwitchSegmentsAndPages()
{
    ViewTest::TestWindow window;
    auto *toggle = new Switch(window.get());
    toggle->move(20, 100);
    toggle->show();
    QSignalSpy toggled(toggle, &Switch::valueChanged);
    TAP(toggle);
    // A switch starts off, so one tap turns it on and emits exactly one change.
    QVERIFY(toggle->isOn());
    QCOMPARE(toggled.size(), 1);

    auto *segments = new SegmentedControl({"简介", "剧集", "评论"}, window.get());
    ui::setFrame(segments, 10, 200, 300, 30);
    segments->show();
    QSignalSpy chosen(segments, &SegmentedControl::valueChanged);
    // ui::simulateTap aims at the centre, and x 150 of a 300-wide control lands on the second of
    // the three segments.
    QVERIFY(ui::simulateTap(segments)); // the middle one
    QCOMPARE(segments->selectedSegmentIndex(), 1);
    QCOMPARE(chosen.size(), 1);
    QVERIFY(ui::simulateTap(segments)); // the same again: no change event
    QCOMPARE(chosen.size(), 1);

    auto *pages = new PageControl(window.get());
    ui::setFrame(pages, 0, 300, 320, 20);
    pages->setNumberOfPages(3);
    pages->show();
    // This child only gives TAP a target. Its centre, x 220 of the 320-wide control, lies in the
    // right half, and each tap there moves one page on.
    auto *rightHalf = new View(QRectF(200, 0, 40, 20), pages);
    rightHalf->show();
    QSignalSpy paged(pages, &PageControl::valueChanged);
    TAP(rightHalf);
    QCOMPARE(pages->currentPage(), 1);
    TAP(rightHalf);
    // From page 2, the last of 3 pages, the third tap changes nothing and emits nothing, so the
    // spy holds 2 signals.
    TAP(rightHalf); // already on the last page
    QCOMPARE(pages->currentPage(), 2);
    QCOMPARE(paged.size(), 2);
}

// The root is checked before its children, and a subtree is searched fully before its next
// sibling.
void UiControlsTest::tagsAreFoundDepthFirstRootIncluded()
{
    View root;
    ui::setTag(&root, 5);
    auto *first = new View(&root);
    auto *nested = new Label(first);
    ui::setTag(nested, 777);
    auto *later = new Label(&root);
    ui::setTag(later, 777);
    QCOMPARE(ui::viewWithTag(&root, 5), &root);
    QCOMPARE(ui::viewWithTag(&root, 777), nested); // depth first: the nested one comes first
    // Searching from `first` with a class filter still finds the nested Label.
    QCOMPARE(ui::viewWithTag<Label>(first, 777), nested);
    QVERIFY(!ui::viewWithTag(&root, 778));
    // The typed lookup skips views of another class even when the tag matches.
    QVERIFY(!ui::viewWithTag<Button>(&root, 777)); // wrong class
}

void UiControlsTest::viewsMadeInsideAShownViewShow()
{
    // A module built after a reply arrives, into a screen already on view.
    ViewTest::TestWindow window;
    auto *screen = new View(QRectF(0, 0, 320, 568), window.get());
    QVERIFY(screen->isVisible());
    // In plain Qt, a child created under an already visible parent stays hidden until it is shown.
    // Here the children are expected to be visible without a show() call.
    auto *title = new Label(QRectF(7, 12, 150, 15), screen);
    auto *more = new Button(QRectF(260, 5, 50, 30), screen);
    auto *field = new TextField(QRectF(10, 40, 200, 30), screen);
    QVERIFY(title->isVisible());
    QVERIFY(more->isVisible());
    QVERIFY(field->isVisible());
    auto *mark = new ImageView(screen);
    mark->hide(); // hidden on purpose stays hidden
    QVERIFY(!mark->isVisible());
}

void UiControlsTest::installedThemeReachesTheControls()
{
    ui::Theme theme;
    theme.fontFamily = "DejaVu Serif";
    theme.tintColor = QColor(10, 20, 30);
    // The theme is in force for the lifetime of `scoped`, so every control below is built while it
    // applies.
    ScopedTheme scoped(theme);
    QCOMPARE(ui::systemFont(15).family(), QString("DejaVu Serif"));
    QCOMPARE(ui::systemFont(15).pixelSize(), 15);
    Label label;
    QCOMPARE(label.font().family(), QString("DejaVu Serif"));
    Button button;
    QCOMPARE(button.font().family(), QString("DejaVu Serif"));
    // Temporaries built after the install pick up the theme's tint as well.
    QCOMPARE(Switch().onTintColor, theme.tintColor);
    QCOMPARE(Slider().minimumTrackTintColor, theme.tintColor);
    QCOMPARE(SegmentedControl({"a", "b"}).tintColor, theme.tintColor);
    TabBarController tabs;
    QCOMPARE(tabs.tabBar()->tintColor, theme.tintColor);
}

// Qt paints nothing under a view that paints every pixel of its frame (the home page under the
// first-launch guide); under any other cover what lies below is painted as before.
void UiControlsTest::opaqueViewsHideWhatLiesBelowFromThePaint_data()
{
    QTest::addColumn<QString>("cover");
    QTest::addColumn<bool>("hides");
    QTest::newRow("opaque, square corners") << "opaque" << true;
    QTest::newRow("opaque, rounded corners") << "rounded" << false;
    QTest::newRow("see-through background") << "see-through" << false;
    QTest::newRow("opaque, drawn at half alpha") << "half alpha" << false;
    QTest::newRow("draws only its own shapes") << "shapes" << false;
}

// Every row builds one cover. The "shapes" row uses a PageControl, which paints only its own marks
// over its background.
void UiControlsTest::opaqueViewsHideWhatLiesBelowFromThePaint()
{
    QFETCH(QString, cover);
    QFETCH(bool, hides);
    // The static_cast gives both branches of the conditional the same type.
    View *view = cover == u"shapes" ? static_cast<View *>(new PageControl) : new View;
    ui::setBackgroundColor(view, cover == u"see-through" ? QColor(0, 0, 255, 128) : QColor(Qt::blue));
    if (cover == u"rounded")
        view->layer().cornerRadius = 30;
    if (cover == u"half alpha")
        ui::setAlpha(view, 0.5);
    Covered scene(view);
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    // coversFrame is expected to be true for the half-alpha cover as well, yet that row still
    // expects the red view to be painted. The flag alone does not decide hiding. QTRY waits until
    // the flag has settled after the first paint.
    QTRY_COMPARE(view->coversFrame(), cover == u"opaque" || cover == u"half alpha");
    // Lets pending updates run before the red view's visible region is read.
    QCoreApplication::processEvents();

    // Where Qt may paint what lies below: nowhere under a cover that hides it.
    QCOMPARE(scene.below->visibleRegion().isEmpty(), hides);
    // And the picture is right either way: red shows through in the corner unless it is hidden.
    QCOMPARE(scene.window.grab().toImage().pixelColor(1, 1).red() > 0, !hides);
}

// A cover rounded through its layer after it was found to cover: its corners show what lies
// below in the very next picture.
void UiControlsTest::roundingACoverThroughItsLayerShowsWhatLiesBelowAtOnce()
{
    // The plain blue cover first covers its frame. It is then rounded, so its corners no longer
    // cover.
    auto *cover = new View;
    ui::setBackgroundColor(cover, Qt::blue);
    Covered scene(cover);
    QVERIFY(QTest::qWaitForWindowExposed(&scene.window));
    // Waits until the cover has been marked as painting its whole frame, which is what lets Qt
    // skip painting the red view.
    QTRY_VERIFY(cover->testAttribute(Qt::WA_OpaquePaintEvent));
    QCOMPARE(scene.window.grab().toImage().pixelColor(1, 1), QColor(Qt::blue));

    cover->layer().cornerRadius = 30;
    // The grab straight after the radius change already shows red at (1, 1), inside the
    // rounded-off corner.
    QCOMPARE(scene.window.grab().toImage().pixelColor(1, 1), QColor(Qt::red));
    QVERIFY(!cover->coversFrame());
    QCoreApplication::processEvents();
    // The opaque-paint attribute is cleared by the time queued events have run.
    QVERIFY(!cover->testAttribute(Qt::WA_OpaquePaintEvent));
}

QTEST_MAIN(UiControlsTest)
#include "tst_ui_controls.moc"
