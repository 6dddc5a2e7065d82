/*
 * Tests GuideScrollView, a three-page guide. Type 0 ends on a page of tag tiles with sure and
 * ignore buttons, and type 1 shows pictures only. Home records each list of names the guide
 * reports. openTagPage builds the guide over the test window and scrolls it to the third page.
 * gone runs pending deletions and tells whether the guide has deleted itself. The tests cover
 * selection order, ignore, tile limits, page dots, layout per screen height and when page contents
 * are filled.
 */
#include "GuideScrollView.h"
#include "Images.h"
#include "Scheduler.h"
#include "ViewTestHelpers.h"

#include <QTest>

namespace {

// The home tab's role: what the guide reports.
class Home : public QObject, public GuideScrolldelegate
{
public:
    QList<QStringList> reports;
    void selectItemData(const QStringList &names) override { reports << names; }
};

// Names such that tile g shows "name<g>".
QStringList names(int count)
{
    QStringList n;
    for (int i = 0; i < count; ++i)
        n << QStringLiteral("name%1").arg(GuideScrollView::kFirstTileTag + i);
    return n;
}

struct Shown
{
    // QPointer turns null once the guide is deleted, which gone relies on.
    QPointer<GuideScrollView> guide;
    Home home;
};

// The guide over the window, turned to its tag page.
void openTagPage(Shown &s, ViewTest::TestWindow &window, const QStringList &tagNames, int type = 0)
{
    s.guide = new GuideScrollView(QRectF(QPointF(0, 0), window->size()), tagNames, type, window.get());
    s.guide->setGuideSelectDelegate(&s.home);
    s.guide->show();
    // Offset 2 * width is the third page; picturesComeWithTheirPages shows the tag page is only
    // built once the offset passes one page width.
    s.guide->scrollView()->setContentOffset({2.0 * window->width(), 0});
}

bool gone(const QPointer<GuideScrollView> &guide)
{
    // Runs any deleteLater still pending, so a guide that closed itself is deleted before the
    // pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return guide.isNull();
}

QList<int> tileTags(QWidget *page)
{
    QList<int> tags;
    // Tags 1..39 are scanned, keeping those from kFirstTileTag up to but not including kSureTag
    // that exist on the page.
    for (int tag = 1; tag < 40; ++tag) {
        if (tag >= GuideScrollView::kFirstTileTag && tag < GuideScrollView::kSureTag && ui::viewWithTag(page, tag))
            tags << tag;
    }
    return tags;
}

} // namespace

class GuideTest : public QObject
{
    Q_OBJECT
private slots:
    void choiceIsReportedInOrder();
    void ignoreReportsNothing();
    void tilesFollowTheNames_data();
    void tilesFollowTheNames();
    void pageDots();
    void layoutByScreen_data();
    void layoutByScreen();
    void pictureGuideClosesOnTap();
    void picturesComeWithTheirPages();
};

void GuideTest::choiceIsReportedInOrder()
{
    TestClock clock;
    ViewTest::TestWindow window;
    Shown s;
    openTagPage(s, window, names(8));
    // Tile 11 is tapped twice and so ends up unselected. The report keeps the order in which tiles
    // were selected: 13, then 16. The selection mark of tile t is the view tagged 100 + t, so 111
    // is hidden and 113 shown.
    for (int tag : {13, 11, 16, 11}) {
        TAKE_VIEW(Button, tile, s.guide->customView(), tag);
        TAP(tile);
    }
    QVERIFY(!ui::viewWithTag(s.guide->customView(), 111)->isVisible());
    QVERIFY(ui::viewWithTag(s.guide->customView(), 113)->isVisible());
    TAKE_VIEW(Button, sure, s.guide->customView(), GuideScrollView::kSureTag);
    TAP(sure);
    QCOMPARE(s.home.reports, (QList<QStringList>{{"name13", "name16"}}));
    // After sure, the button is hidden, the guide deletes itself, and exactly one report was made.
    QVERIFY(!sure->isVisible());
    QVERIFY(gone(s.guide));
    QCOMPARE(s.home.reports.size(), 1);
}

void GuideTest::ignoreReportsNothing()
{
    TestClock clock;
    ViewTest::TestWindow window;
    Shown s;
    openTagPage(s, window, names(8));
    TAKE_VIEW(Button, tile, s.guide->customView(), 12);
    TAP(tile);
    GuideScrollView *guide = s.guide;
    TAKE_VIEW(Button, ignore, guide->customView(), GuideScrollView::kIgnoreTag);
    // A second tap before the guide is gone still reports once.
    guide->itemSureOrIgnoreClick(ignore);
    guide->itemSureOrIgnoreClick(ignore);
    // Ignore reports an empty list even though tile 12 was selected.
    QCOMPARE(s.home.reports, (QList<QStringList>{{}}));
    QVERIFY(gone(s.guide));
}

void GuideTest::tilesFollowTheNames_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("tiles");
    QTest::newRow("no names") << 0 << 0;
    QTest::newRow("one name") << 1 << 1;
    QTest::newRow("five names") << 5 << 5;
    QTest::newRow("seven names") << 7 << 7;
    // Only the first eight names get tiles.
    QTest::newRow("twelve names: the first eight") << 12 << 8;
}

void GuideTest::tilesFollowTheNames()
{
    QFETCH(int, count);
    QFETCH(int, tiles);
    TestClock clock;
    ViewTest::TestWindow window;
    Shown s;
    openTagPage(s, window, names(count));
    QList<int> expected;
    for (int i = 0; i < tiles; ++i)
        expected << GuideScrollView::kFirstTileTag + i;
    QCOMPARE(tileTags(s.guide->customView()), expected);
    // selectDic has one key per tile, keyed by tile tag.
    QCOMPARE(s.guide->selectDic().keys(), expected);
    for (int tag : expected) {
        TAKE_VIEW(Button, tile, s.guide->customView(), tag);
        QCOMPARE(tile->titleForState(Button::Normal), QStringLiteral("name%1").arg(tag));
        TAP(tile);
    }
    TAKE_VIEW(Button, sure, s.guide->customView(), GuideScrollView::kSureTag);
    TAP(sure);
    // Every tile is selected in tag order, so the report is all the names in that order.
    QCOMPARE(s.home.reports, QList<QStringList>{names(tiles)});
    QVERIFY(gone(s.guide));
}

void GuideTest::pageDots()
{
    TestClock clock;
    ViewTest::TestWindow window;
    auto *guide = new GuideScrollView(QRectF(0, 0, 320, 568), names(8), 0, window.get());
    guide->show();
    const QImage selected = Images::named(QStringLiteral("Dot_selected.png")).toImage();
    // On pages 0 and 1 the dots strip is 320x20 at y = 568 - 60 = 508 and holds two 5x5 dots. Only
    // the current dot, at x 150 on page 0 and x 170 on page 1, uses the selected image. On page 2
    // pageView is null, and going back to page 1 shows the dots again.
    for (int page : {0, 1, 2, 1}) {
        guide->scrollView()->setContentOffset({320.0 * page, 0});
        QWidget *dots = guide->pageView();
        if (page == 2) {
            QVERIFY(!dots);
            continue;
        }
        QVERIFY(dots);
        QCOMPARE(ui::frame(dots), QRectF(0, 568 - 60, 320, 20));
        const QList<ImageView *> images = dots->findChildren<ImageView *>();
        QCOMPARE(images.size(), 2);
        for (ImageView *dot : images) {
            const bool isCurrent = ui::frame(dot).x() == (page == 0 ? 150 : 170);
            QCOMPARE(dot->size(), QSize(5, 5));
            QCOMPARE(dot->image().toImage() == selected, isCurrent);
        }
    }
}

void GuideTest::layoutByScreen_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<qreal>("headingCentreY");
    QTest::addColumn<qreal>("firstRowY");
    QTest::addColumn<qreal>("buttonGap");
    // Expected positions per height. For 568, the sub-heading top is 70.5 - 12.5 + 34 = 92, the
    // last tile row is at 157 + 180 = 337, and the sure button ends at 568 - 78 = 490.
    QTest::newRow("640 x 1136") << 568 << 70.5 << 157.0 << 78.0;
    QTest::newRow("640 x 960") << 480 << 57.5 << 115.0 << 68.0;
}

void GuideTest::layoutByScreen()
{
    QFETCH(int, height);
    QFETCH(qreal, headingCentreY);
    QFETCH(qreal, firstRowY);
    QFETCH(qreal, buttonGap);
    TestClock clock;
    ViewTest::TestWindow window(DeviceProfile{320, height, 2});
    Shown s;
    openTagPage(s, window, names(8));
    QWidget *page = s.guide->customView();
    // The tag page is the third page, at x = 2 * 320.
    QCOMPARE(ui::frame(page), QRectF(640, 0, 320, height));
    QList<Label *> heading;
    // Direct children only; the two heading labels are picked out by their text.
    for (auto *label : page->findChildren<Label *>(Qt::FindDirectChildrenOnly)) {
        if (label->text() == QStringLiteral("私人") || label->text() == QStringLiteral("定制"))
            heading << label;
    }
    QCOMPARE(heading.size(), 2);
    for (Label *label : heading)
        QCOMPARE(ui::frame(label).center().y(), headingCentreY);
    TAKE_VIEW(Label, sub, page, GuideScrollView::kSubHeadingTag);
    QCOMPARE(sub->text(), QStringLiteral("DIY您的个性影院"));
    QCOMPARE(ui::frame(sub).y(), headingCentreY - 12.5 + 34);
    TAKE_VIEW(Button, first, page, 11);
    QCOMPARE(ui::frame(first), QRectF(18, firstRowY, 123, 115));
    TAKE_VIEW(Button, last, page, 18);
    QCOMPARE(ui::frame(last), QRectF(226, firstRowY + 180, 75, 55));
    TAKE_VIEW(Button, sure, page, GuideScrollView::kSureTag);
    QCOMPARE(ui::frame(sure).x(), 36.0);
    QCOMPARE(ui::frame(sure).bottom(), height - buttonGap);
    TAKE_VIEW(Button, ignore, page, GuideScrollView::kIgnoreTag);
    QCOMPARE(ui::frame(ignore).x(), 200.0);
    ViewTest::grabPng(window.get(), QStringLiteral("guide-%1").arg(height));
}

void GuideTest::pictureGuideClosesOnTap()
{
    TestClock clock;
    ViewTest::TestWindow window;
    Shown s;
    // Type 1 with no names has no tag page and no sure button. Its last picture fills the third
    // page, and tapping it closes the guide with no report.
    openTagPage(s, window, {}, 1);
    QVERIFY(!s.guide->customView());
    QVERIFY(!ui::viewWithTag(s.guide, GuideScrollView::kSureTag));
    auto pictures = s.guide->scrollView()->contentView()->findChildren<ImageView *>();
    QCOMPARE(pictures.size(), 3);
    ImageView *last = pictures.last();
    QCOMPARE(ui::frame(last), QRectF(640, 0, 320, 568));
    TAP(last);
    QVERIFY(gone(s.guide));
    QVERIFY(s.home.reports.isEmpty());
}

// A launch shows the first picture only; each other page, the tag page included, is filled
// as a swipe brings it in.
void GuideTest::picturesComeWithTheirPages()
{
    TestClock clock;
    ViewTest::TestWindow window;
    auto *guide = new GuideScrollView(QRectF(0, 0, 320, 568), {}, 1, window.get());
    guide->show();
    const auto pictures = guide->scrollView()->contentView()->findChildren<ImageView *>();
    QCOMPARE(pictures.size(), 3);
    const auto shown = [&] {
        QList<bool> has;
        for (ImageView *picture : pictures)
            has << !picture->image().isNull();
        return has;
    };
    QCOMPARE(shown(), (QList<bool>{true, false, false}));
    // A page is filled once the offset passes the start of the page before it: offset 1 fills page
    // 1, and 640 fills page 2.
    guide->scrollView()->setContentOffset({1, 0});
    QCOMPARE(shown(), (QList<bool>{true, true, false}));
    guide->scrollView()->setContentOffset({640, 0});
    QCOMPARE(shown(), (QList<bool>{true, true, true}));
    for (int page = 0; page < 3; ++page)
        QCOMPARE(pictures[page]->image().toImage(), Images::named(QStringLiteral("LanchGuide_%1").arg(page)).toImage());

    auto *tagGuide = new GuideScrollView(QRectF(0, 0, 320, 568), names(8), 0, window.get());
    tagGuide->show();
    QVERIFY(!tagGuide->customView());
    // The tag page follows the same rule: at exactly 320 it is still absent, and at 321 it exists
    // with all eight tiles.
    tagGuide->scrollView()->setContentOffset({320, 0});
    QVERIFY(!tagGuide->customView());
    tagGuide->scrollView()->setContentOffset({321, 0});
    QVERIFY(tagGuide->customView());
    QCOMPARE(tileTags(tagGuide->customView()).size(), 8);
}

QTEST_MAIN(GuideTest)
#include "tst_guide.moc"
