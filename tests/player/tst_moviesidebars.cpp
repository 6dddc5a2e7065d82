// The player's side bars on the fake back-end: the right bars and their slide, the tabs, the
// episode panel, what the player does with a pick, and its own requests (the signed detail of
// a related video, the favourite and recommend records of the top bar).
#include "AppManager.h"
#include "AppSettings.h"
#include "BehaviorRecord.h"
#include "CollectionView.h"
#include "FakeMoviePlayer.h"
#include "MovieCommentView.h"
#include "MovieRelateRecommendView.h"
#include "NimboMovieViewController.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ViewTestHelpers.h"
#include "WallClock.h"
#include "Window.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The three VOD tabs carry consecutive tags starting from the right bar's base tag. Live mode uses
// its own single hot-channel tab instead.
constexpr int kEpisodes = NimboMovieViewController::kRightBarBtnTag;
constexpr int kComments = kEpisodes + 1;
constexpr int kRelated = kEpisodes + 2;
constexpr int kHot = NimboMovieViewController::kLiveRightBarBtnTag;

// Implements the base delegate and the three optional ones. Each callback the tests care about
// appends one text line to calls, so a test can compare what was reported and in what order.
class Host : public QObject,
             public NimboMovieDelegate,
             public NimboMovieDelegate::MoviePlaySourceData,
             public NimboMovieDelegate::MoviePlayVideoChange,
             public NimboMovieDelegate::MovieSelectHotLive
{
public:
    QStringList calls;
    void changeViewOrientationToPortrait() override {}
    void changeViewOrientationToLangscape() override {}
    // The bool becomes 0 or 1, so hiding the status bar shows up as "status 0".
    void showStatusBar(bool show) override { calls << u"status %1"_s.arg(show); }
    void currentMoviePlayDidFinish() override {}
    void moviePlaySeriesChangeWithData(const MoviePlayDetailModel &episode, int section, int index) override
    {
        calls << u"series %1 %2 %3"_s.arg(RecordJson::keyText(episode.ids)).arg(section).arg(index);
    }
    void moviePlaySourceSelectWithIndex(int) override {}
    void showAirPlayControlViewWithData(const QVariantMap &) override {}
    void moviePlaySourceData(const MoviePlayDetailModel &episode) override
    {
        calls << u"episode "_s + RecordJson::keyText(episode.key_en) + u" "_s + RecordJson::keyText(episode.ids);
    }
    void moviePlayVideoChangeWithData(const MovieListModel &video) override
    {
        calls << u"video "_s + RecordJson::keyText(video.title);
    }
    void movieSelectHotLiveWithChannelId(const QString &channelId) override { calls << u"channel "_s + channelId; }
};

// Episodes numbered from 1, each with its number in ids and a title for list rows.
QList<MoviePlayDetailModel> episodes(int count)
{
    QList<MoviePlayDetailModel> list;
    for (int i = 1; i <= count; ++i)
        list << MoviePlayDetailModel(QJsonObject{
            {"id", QString::number(i)}, {"deTitle", QString::number(i)}, {"descriptions", u"第%1期"_s.arg(i)}});
    return list;
}

// A full-screen player of the given mode on a 568 × 320 landscape screen, under virtual time.
struct Stage
{
    // The player lives in a unique_ptr so tests can compare its raw pointer with the delegate
    // pointers that panels hold.
    explicit Stage(const QString &mode = MovieType::kVod)
    {
        window->setRootViewController(std::make_unique<ViewController>());
        window->rotateTo(Orientation::LandscapeRight);
        player = std::make_unique<NimboMovieViewController>();
        player->movieCateType = mode;
        player->movieVideoName = u"长河岁月"_s;
        player->setNimboMovieDelegate(&host);
        ui::addSubview(window->rootViewController()->view(), player->view());
        player->isPortrait = false;
        player->resetControlFrame();
    }

    // The first fake the factory made, which is the player's back-end. It is null if the player
    // made none.
    FakeMoviePlayer *backEnd() const { return fakes.created().value(0); }
    QWidget *controls() const { return player->controlView(); }
    QWidget *tagged(int tag) const { return ui::viewWithTag(controls(), tag); }
    // Null when the tagged view is missing or is not a Button.
    Button *button(int tag) const { return qobject_cast<Button *>(tagged(tag)); }
    QWidget *bar() const { return tagged(NimboMovieViewController::kRightBarTag); }
    QWidget *holder() const { return player->rightBarView(); }
    // The panels in the holder now (those closed are on their way out).
    QList<QWidget *> panels() const
    {
        QList<QWidget *> shown;
        for (QWidget *child : holder()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (qobject_cast<View *>(child) && !child->isHidden())
                shown << child;
        return shown;
    }
    // Returns whether the tap reached the tagged view; a missing view gives false, so
    // QVERIFY(press) catches absent tabs.
    bool press(int tag) const { return ViewTest::tap(tagged(tag), __FILE__, __LINE__); }
    // Advances the virtual clock by 0.6 s. That is past the end of the bar's slide, which is still
    // midway at 0.25 s.
    void slide() { ViewTest::advance(clock, 0.6); }

    // The clock and the fake factory are declared before the player, so they exist when it is
    // built and outlive it.
    TestClock clock;
    FakeMoviePlayers fakes;
    Host host;
    ViewTest::TestWindow window;
    std::unique_ptr<NimboMovieViewController> player;
};

// An episode panel on its own, shown in a window, with a delegate (a QObject, as delegates are
// held weakly) that notes its picks.
struct Panel : QObject, SeriesDelegate
{
    // Builds a 320 × 300 panel under the window's root view, with count numbered episodes, the
    // playing section and index, and the class type that selects grid or list.
    Panel(int count, int section, int index, const QString &classType)
    {
        window->setRootViewController(std::make_unique<ViewController>());
        view = new MovieSeriesView(QRectF(0, 0, 320, 300), episodes(count), section, index, classType,
                                   window->rootViewController()->view());
        view->setSeriesDelegate(this);
        view->show();
    }
    // Records ids, section and index as one line, for example "37 1 6".
    void movieSeriesSelectWithData(const MoviePlayDetailModel &episode, int section, int index) override
    {
        picks << u"%1 %2 %3"_s.arg(RecordJson::keyText(episode.ids)).arg(section).arg(index);
    }
    // Section buttons carry tags 200, 201 and so on. The loop's condition declares the button, so
    // the loop stops at the first missing tag.
    QStringList stripTitles() const
    {
        QStringList titles;
        for (int i = 0; auto *b = ui::viewWithTag<Button>(view->scrollView(), 200 + i); ++i)
            titles << b->titleForState(Button::Normal);
        return titles;
    }
    // A section counts as green when its normal title colour is the mark green, the colour of the
    // section that holds the playing episode.
    QStringList greenSections() const
    {
        QStringList green;
        for (int i = 0; auto *b = ui::viewWithTag<Button>(view->scrollView(), 200 + i); ++i)
            if (b->titleColorForState(Button::Normal) == SeriesColors::markGreen())
                green << b->titleForState(Button::Normal);
        return green;
    }
    // The grid's buttons (or the list's rows) as shown, a "*" after the marked one.
    QStringList shown() const
    {
        QStringList texts;
        if (CollectionView *grid = view->collectionView()) {
            auto cells = grid->visibleCells();
            std::sort(cells.begin(), cells.end(),
                      [](auto *a, auto *b) { return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x()); });
            for (CollectionViewCell *cell : cells) {
                Button *b = static_cast<SeriesCollectionViewCell *>(cell)->seriesBtn();
                texts << b->titleForState(Button::Normal) + (b->isSelected() ? u"*"_s : QString());
            }
        }
        return texts;
    }
    // Searches only the visible cells, so a title scrolled out of view gives null.
    Button *episodeButton(const QString &title) const
    {
        for (CollectionViewCell *cell : view->collectionView()->visibleCells()) {
            Button *b = static_cast<SeriesCollectionViewCell *>(cell)->seriesBtn();
            if (b->titleForState(Button::Normal) == title)
                return b;
        }
        return nullptr;
    }

    QStringList picks;
    TestClock clock;
    ViewTest::TestWindow window;
    // A QPointer, so a panel deleted by its window reads as null instead of dangling.
    QPointer<MovieSeriesView> view;
};

} // namespace

class MovieSideBarsTest : public QObject, public ScreenTest
{
    Q_OBJECT

    QString path(const char *name) const { return service.serviceUrl(QString::fromLatin1(name)).path(); }

private slots:
    void initTestCase();
    void init();

    void barsAndTheirSlide_data();
    void barsAndTheirSlide();
    void tabsSwitchAndClose();
    void otherWaysToClose();
    void hotTabMakesANewPanelEachTime();

    void sectionStrip_data();
    void sectionStrip();
    void opensOnThePlayingSection_data();
    void opensOnThePlayingSection();
    void picksReportEntryAndPosition();
    void indexesOutsideTheListDoNothing();
    void emptyListShowsNothing();

    void episodePickPlaysIt();
    void relatedPickFetchesTheVideo_data();
    void relatedPickFetchesTheVideo();
    void relatedPickWithoutAnyIdSendsNothing();
    void panelsLoadTheVideoAndAPosterSwitchesIt();
    void starNamesOfADetail_data();
    void starNamesOfADetail();
    void hotPickHandsOverTheChannel();
    void topBarRecords_data();
    void topBarRecords();
};

// The added user is the account that the signed-in rows of topBarRecords sign in with.
void MovieSideBarsTest::initTestCase()
{
    QVERIFY(startService());
    service.addUser(u"bar@tolva.test"_s, u"secret1"_s);
}

void MovieSideBarsTest::init()
{
    // The stages keep their own clock and window.
    AppManager &app = AppManager::instance();
    // The token is cleared so each test starts signed out. Reply overrides and the request log are
    // cleared so that request counts belong to one test.
    app.prepareData();
    app.accessToken = QString();
    service.clearReplyBodies();
    service.clearRequestLog();
}

// The bars ----------------------------------------------------------------------------------------

void MovieSideBarsTest::barsAndTheirSlide_data()
{
    // built is the bar's integer geometry as first laid out; open and closed are its float slide
    // frames. On the 568-point-wide screen the 48-wide bar is built at 568 − 48 = 520. It opens to
    // 200 = 248 − 48, next to the 320-wide holder at 568 − 320 = 248.
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("tab");
    QTest::addColumn<QRect>("built");
    QTest::addColumn<QRectF>("open");
    QTest::addColumn<QRectF>("closed");
    QTest::newRow("on demand") << QString(MovieType::kVod) << kEpisodes << QRect(520, 76, 48, 188)
                               << QRectF(200, 76, 48, 188) << QRectF(520, 76, 48, 188);
    // The live bar settles 1.5 points lower at its first slide.
    QTest::newRow("live") << QString(MovieType::kLive) << kHot << QRect(520, 146, 48, 45) << QRectF(200, 147.5, 48, 45)
                          << QRectF(520, 147.5, 48, 45);
}

void MovieSideBarsTest::barsAndTheirSlide()
{
    QFETCH(QString, mode);
    QFETCH(int, tab);
    QFETCH(QRect, built);
    QFETCH(QRectF, open);
    QFETCH(QRectF, closed);
    Stage stage(mode);
    QVERIFY(stage.bar());
    QCOMPARE(stage.bar()->geometry(), built);
    QCOMPARE(stage.holder()->geometry(), QRect(568, 20, 320, 300));
    QCOMPARE(ui::backgroundColor(stage.holder()), QColor(28, 28, 28));
    // The opposite mode's tab must be absent: live has no episodes tab and VOD has no hot tab.
    QVERIFY(!ui::viewWithTag(stage.controls(), mode == MovieType::kLive ? kEpisodes : kHot));

    QVERIFY(stage.press(tab));
    QCOMPARE(stage.player->rightBarSlideFrame(true), open);
    ViewTest::advance(stage.clock, 0.25);
    QVERIFY(stage.holder()->x() < 568 && stage.holder()->x() > 248); // on its way, not there at once
    stage.slide();
    // toRect rounds the live row's 147.5 y to a whole point before the comparison.
    QCOMPARE(stage.bar()->geometry(), open.toRect());
    QCOMPARE(stage.holder()->geometry(), QRect(248, 20, 320, 300));
    // The one open panel fills the holder at its origin.
    QCOMPARE(stage.panels().size(), 1);
    QCOMPARE(stage.panels().first()->geometry(), QRect(0, 0, 320, 300));

    QVERIFY(stage.press(tab));
    stage.slide();
    QCOMPARE(stage.player->rightBarSlideFrame(false), closed);
    QCOMPARE(stage.bar()->geometry(), closed.toRect());
    QCOMPARE(stage.holder()->geometry(), QRect(568, 20, 320, 300));
    QVERIFY(stage.panels().isEmpty());
    // Closing the panel also unselects its tab.
    QVERIFY(!stage.button(tab)->isSelected());
}

void MovieSideBarsTest::tabsSwitchAndClose()
{
    Stage stage;
    stage.player->movieSeriesArr = episodes(3);
    QVERIFY(stage.press(kEpisodes));
    stage.slide();
    QVERIFY(stage.player->seriesView());
    // The current index is the open tab's tag.
    QCOMPARE(stage.player->currentRightBarIndex(), kEpisodes);

    // Another tab: the panel changes in place, nothing slides.
    QVERIFY(stage.press(kComments));
    QCOMPARE(stage.holder()->geometry(), QRect(248, 20, 320, 300));
    ViewTest::advance(stage.clock, 0.1);
    QCOMPARE(stage.holder()->geometry(), QRect(248, 20, 320, 300));
    QCOMPARE(stage.panels(), QList<QWidget *>{stage.player->commmentView()});
    QVERIFY(stage.button(kComments)->isSelected());
    QVERIFY(!stage.button(kEpisodes)->isSelected());

    QVERIFY(stage.press(kRelated));
    QCOMPARE(stage.panels(), QList<QWidget *>{stage.player->recommendView()});
    // The related panel reports its picks to the player itself.
    QCOMPARE(stage.player->recommendView()->movieReleatedDelegate(),
             static_cast<MovieReleatedDelegate *>(stage.player.get()));

    // The open tab again closes it and unselects it.
    QVERIFY(stage.press(kRelated));
    stage.slide();
    // An index of 0 means no tab is open.
    QCOMPARE(stage.player->currentRightBarIndex(), 0);
    QVERIFY(!stage.button(kRelated)->isSelected());
    QVERIFY(stage.panels().isEmpty());

    // Every opening makes a new panel.
    QVERIFY(stage.press(kEpisodes));
    // Held as a QPointer: if the first panel is deleted, it reads as null, which still differs
    // from the new panel.
    QPointer<MovieSeriesView> first = stage.player->seriesView();
    QVERIFY(stage.press(kComments));
    QVERIFY(stage.press(kEpisodes));
    stage.slide();
    QVERIFY(stage.player->seriesView() && stage.player->seriesView() != first);
}

void MovieSideBarsTest::otherWaysToClose()
{
    Stage stage;
    QVERIFY(stage.press(kEpisodes));
    stage.slide();
    // A tap on the picture closes the panel and nothing else: the controls stay.
    stage.player->viewTapGesture(stage.player->tapRecognizer());
    stage.slide();
    QCOMPARE(stage.player->currentRightBarIndex(), 0);
    QVERIFY(stage.panels().isEmpty());
    QVERIFY(stage.tagged(NimboMovieViewController::kTopBarTag)->isVisible());
    // No "status 0" means the tap did not hide the controls and the status bar along with the
    // panel.
    QVERIFY(!stage.host.calls.contains(u"status 0"_s));

    // The settings button closes the panel before its own opens; a tab removes the settings.
    QVERIFY(stage.press(kComments));
    stage.slide();
    QVERIFY(stage.press(NimboMovieViewController::kSetBtnTag));
    QVERIFY(stage.tagged(NimboMovieViewController::kSettingPanelTag));
    // Opening the settings panel closed the open tab at once and unselected it, even before the
    // slide ran.
    QCOMPARE(stage.player->currentRightBarIndex(), 0);
    QVERIFY(!stage.button(kComments)->isSelected());
    stage.slide();
    QVERIFY(stage.panels().isEmpty());
    QVERIFY(stage.press(kRelated));
    QVERIFY(!stage.tagged(NimboMovieViewController::kSettingPanelTag));

    // Hiding the controls, or turning to portrait and back, leaves an open panel open.
    stage.slide();
    // Shows and then hides the landscape controls to check that the open panel survives both.
    stage.player->showLangscapeControls(true);
    stage.player->showLangscapeControls(false);
    stage.player->isPortrait = true;
    stage.player->resetControlFrame();
    // In portrait the holder is hidden. Back in landscape it returns open at the same place, with
    // the same tab and one panel.
    QVERIFY(stage.holder()->isHidden());
    stage.player->isPortrait = false;
    stage.player->resetControlFrame();
    QCOMPARE(stage.player->currentRightBarIndex(), kRelated);
    QCOMPARE(stage.panels().size(), 1);
    QVERIFY(stage.holder()->isVisible());
    QCOMPARE(stage.holder()->geometry(), QRect(248, 20, 320, 300));
}

void MovieSideBarsTest::hotTabMakesANewPanelEachTime()
{
    Stage stage(MovieType::kLive);
    QVERIFY(stage.press(kHot));
    QVERIFY(stage.button(kHot)->isSelected());
    QPointer<MovieHotLiveView> first = stage.player->hotLiveView();
    QVERIFY(first);
    // The hot panel reports its channel picks to the player.
    QCOMPARE(first->movieHotLiveDelegate(), static_cast<MovieHotLiveDelegate *>(stage.player.get()));
    stage.slide();
    QVERIFY(stage.press(kHot));
    stage.slide();
    QVERIFY(!stage.button(kHot)->isSelected());
    QCOMPARE(stage.player->currentRightBarIndex(), 0);
    QVERIFY(stage.panels().isEmpty());
    QVERIFY(stage.press(kHot));
    // Reopening the hot tab builds a new panel rather than reusing the closed one.
    QVERIFY(stage.player->hotLiveView() && stage.player->hotLiveView() != first);
    QCOMPARE(stage.panels().size(), 1);
}

// The episode panel -------------------------------------------------------------------------------

void MovieSideBarsTest::sectionStrip_data()
{
    // Sections hold 30 entries. A last section with a single entry is titled with its number alone
    // ("31", "61"), and a short last section ends at the count, as "181-200" does for 200. Among
    // these rows, only "arts" lays the entries out as a list.
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("classType");
    QTest::newRow("30") << 30 << QStringList{"1-30"} << u"tv"_s;
    QTest::newRow("31") << 31 << QStringList{"1-30", "31"} << u"tv"_s;
    QTest::newRow("61, list") << 61 << QStringList{"1-30", "31-60", "61"} << u"arts"_s;
    QTest::newRow("200") << 200 << QStringList{"1-30", "31-60", "61-90", "91-120", "121-150", "151-180", "181-200"}
                         << u"anime"_s;
}

void MovieSideBarsTest::sectionStrip()
{
    QFETCH(int, count);
    QFETCH(QStringList, titles);
    QFETCH(QString, classType);
    Panel panel(count, 0, 0, classType);
    QCOMPARE(panel.stripTitles(), titles);
    QCOMPARE(panel.view->seriesTotalPages, titles.size());
    // 75 points a section: wider than the panel, the strip scrolls.
    QCOMPARE(panel.view->scrollView()->contentSize(), QSizeF(75.0 * titles.size(), 35));
    QCOMPARE(panel.view->scrollView()->geometry(), QRect(0, 0, 320, 35));
    const bool list = classType == u"arts"_s;
    QCOMPARE(bool(panel.view->tableView()), list);
    QCOMPARE(bool(panel.view->collectionView()), !list);
}

void MovieSideBarsTest::opensOnThePlayingSection_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("last");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("marked");
    QTest::addColumn<QStringList>("green");
    // Section 2 holds entries 61 to 90, and index 4 within it is entry 61 + 4 = 65. With 70
    // entries that section stops at 70, so only 10 are shown.
    QTest::newRow("third of 95") << 95 << 2 << 4 << u"61"_s << u"90"_s << 30 << u"65*"_s << QStringList{"61-90"};
    QTest::newRow("third of 70") << 70 << 2 << 4 << u"61"_s << u"70"_s << 10 << u"65*"_s << QStringList{"61-70"};
    // A section the list does not have: the first section, nothing marked or green.
    QTest::newRow("no such section") << 40 << 5 << 4 << u"1"_s << u"30"_s << 30 << QString() << QStringList();
}

void MovieSideBarsTest::opensOnThePlayingSection()
{
    QFETCH(int, count);
    QFETCH(int, section);
    QFETCH(int, index);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(int, shown);
    QFETCH(QString, marked);
    QFETCH(QStringList, green);
    Panel panel(count, section, index, u"tv"_s);
    // Scrolls to the top so that the first visible cell is the section's first entry.
    panel.view->collectionView()->setContentOffset(QPointF(0, 0));
    QCOMPARE(panel.view->currentPageCount, shown);
    QCOMPARE(panel.view->originSeries, first);
    const QStringList buttons = panel.shown();
    QCOMPARE(buttons.value(0).remove(u'*'), first);
    QStringList starred = buttons.filter(u"*"_s);
    QCOMPARE(starred, marked.isEmpty() ? QStringList() : QStringList{marked});
    QCOMPARE(panel.greenSections(), green);
    // The last button is only checked when the section is short enough to be all in view.
    if (shown <= 20) // all in view
        QCOMPARE(buttons.last(), last);
}

void MovieSideBarsTest::picksReportEntryAndPosition()
{
    // Grid: choosing a section reports nothing and moves the green; the mark stays in its section.
    Panel grid(61, 0, 2, u"tv"_s);
    QCOMPARE(grid.shown().value(2), u"3*"_s);
    // Tag 201 is the second section's button.
    TAP(ui::viewWithTag(grid.view->scrollView(), 201));
    QVERIFY(grid.picks.isEmpty());
    QCOMPARE(grid.greenSections(), QStringList{"31-60"});
    QVERIFY(grid.shown().filter(u"*"_s).isEmpty());
    Button *button = grid.episodeButton(u"37"_s);
    QVERIFY(button);
    TAP(button);
    // Entry 37 lies in section 1 at index 37 − 31 = 6.
    QCOMPARE(grid.picks, QStringList{"37 1 6"});
    QCOMPARE(grid.shown().value(6), u"37*"_s);

    // List: the first row of the second section is the 31st entry.
    Panel list(61, 0, 0, u"documentary"_s);
    TAP(ui::viewWithTag(list.view->scrollView(), 201));
    QVERIFY(list.picks.isEmpty());
    // With 61 entries, the second section has 30 rows.
    QCOMPARE(list.view->tableView()->numberOfRows(0), 30);
    TableViewCell *row = list.view->tableView()->cellForRow(IndexPath{0, 0});
    QVERIFY(row);
    TAP(row);
    QCOMPARE(list.picks, QStringList{"31 1 0"});
}

void MovieSideBarsTest::indexesOutsideTheListDoNothing()
{
    // With 31 entries there are only two sections, tags 200 and 201. The stray button's tag 207
    // matches neither.
    Panel grid(31, 0, 0, u"tv"_s);
    grid.view->selectWithSeriesIndex(0, 10);  // a button without a number
    grid.view->selectWithSeriesIndex(32, 10); // past the end
    grid.view->selectWithSeriesIndex(5, 45);  // a tag outside the section
    auto *stray = new Button(QRectF(0, 0, 10, 10));
    ui::setTag(stray, 207); // a tag without a section
    grid.view->seriesSectionChooseClick(stray);
    delete stray;
    QVERIFY(grid.picks.isEmpty());
    // None of these calls picked anything or moved the current section from 0.
    QCOMPARE(grid.view->currentSeriesIndex, 0);

    // A list whose section claims more rows than the list holds.
    Panel list(31, 1, 0, u"arts"_s);
    // Claims entries 31 to 40 for section 1, but the list holds only entry 31. Row 5 would be
    // entry 36, which does not exist, so selecting it does nothing. Row 0 still picks entry 31.
    list.view->seriesSectionSelect(u"31-40"_s, 1);
    list.view->didSelectRow(list.view->tableView(), IndexPath{0, 5});
    // Draws an empty row; the table is not asked, so the row is the test's to delete.
    std::unique_ptr<TableViewCell> drawn(list.view->cellForRow(list.view->tableView(), IndexPath{0, 5}));
    QVERIFY(drawn && !drawn->parent());
    QVERIFY(list.picks.isEmpty());
    list.view->didSelectRow(list.view->tableView(), IndexPath{0, 0});
    QCOMPARE(list.picks, QStringList{"31 1 0"});
}

void MovieSideBarsTest::emptyListShowsNothing()
{
    Panel panel(0, 0, 0, u"tv"_s);
    QVERIFY(panel.stripTitles().isEmpty());
    // No entries means no sections, a zero-width strip, a zero count and no cells.
    QCOMPARE(panel.view->scrollView()->contentSize().width(), 0.0);
    QCOMPARE(panel.view->currentPageCount, 0);
    QVERIFY(panel.shown().isEmpty());
}

// The picks ---------------------------------------------------------------------------------------

void MovieSideBarsTest::episodePickPlaysIt()
{
    Stage stage;
    // The playing spot is section 2, index 0, so the panel must open on section 2.
    stage.player->movieSeriesArr = episodes(61);
    stage.player->movieClassIds = u"tv"_s;
    stage.player->movieSectionIndex = 2;
    stage.player->movieSeriesIndex = 0;
    stage.backEnd()->setContentUrl(u"http://x/61.mp4"_s);
    stage.backEnd()->play();
    QVERIFY(stage.press(kEpisodes));
    stage.slide();
    MovieSeriesView *panel = stage.player->seriesView();
    QCOMPARE(panel->seriesDelegate(), static_cast<SeriesDelegate *>(stage.player.get()));
    QCOMPARE(panel->currentSeriesIndex, 2);
    // Cleared so the stop call checked below is the first call after the pick.
    stage.backEnd()->calls.clear();

    panel->seriesSectionSelect(u"31-60"_s, 1);
    // Picks entry 37, which is index 37 − 31 = 6 of section 1.
    panel->selectWithSeriesIndex(37, 16);
    // Stopped at once, before the host has an address; the panel closes.
    QCOMPARE(stage.backEnd()->calls.value(0), u"stop"_s);
    QVERIFY(stage.backEnd()->contentUrl().isEmpty());
    QCOMPARE(stage.host.calls, QStringList{"series 37 1 6"});
    QCOMPARE(stage.player->movieSectionIndex, 1);
    QCOMPARE(stage.player->movieSeriesIndex, 6);
    QCOMPARE(stage.player->currentRightBarIndex(), 0);
    stage.slide();
    QVERIFY(stage.panels().isEmpty());

    // The next panel opens where the pick was.
    QVERIFY(stage.press(kEpisodes));
    // The section and the selection count both follow the player's new section and index.
    QCOMPARE(stage.player->seriesView()->currentSeriesIndex, 1);
    QCOMPARE(stage.player->seriesView()->currentSelectCount, 6);
}

void MovieSideBarsTest::relatedPickFetchesTheVideo_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QString>("videoId");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("columnType");
    QTest::addColumn<QString>("sentId");
    // These rows show the id rule: ids is sent when present, and videoId only when ids is empty.
    // The letter M is paired with film, T with tv, and an unknown letter with an empty column
    // type.
    QTest::newRow("film by ids") << SampleService::longSeriesId() << u"vd1"_s << u"M"_s << u"film"_s
                                 << SampleService::longSeriesId();
    QTest::newRow("videoId when ids is empty")
        << QString() << SampleService::longSeriesId() << u"T"_s << u"tv"_s << SampleService::longSeriesId();
    QTest::newRow("unknown letter") << SampleService::longSeriesId() << QString() << u"Q"_s << QString()
                                    << SampleService::longSeriesId();
}

void MovieSideBarsTest::relatedPickFetchesTheVideo()
{
    QFETCH(QString, ids);
    QFETCH(QString, videoId);
    QFETCH(QString, letter);
    QFETCH(QString, columnType);
    QFETCH(QString, sentId);
    // Fixes the wall clock so that st is predictable and stKey can be checked against the
    // service's signature of that same time.
    const WallClock::Fixed fixed(QDateTime(QDate(2015, 3, 1), QTime(9, 5, 7)));
    Stage stage;
    stage.player->movieVideoIds = u"old"_s;
    stage.player->movieSourceArr = episodes(5);
    stage.player->movieSourceIndex = 3;
    stage.player->movieSeriesIndex = 4;
    AppManager::instance().starNameArray = QStringList{u"旧演员"_s};
    QVERIFY(stage.press(kRelated));
    stage.slide();
    QJsonObject record{{"title", "新的视频"}, {"classId", letter}};
    // A null QString in a row leaves the key out of the record entirely, rather than sending an
    // empty value.
    if (!ids.isNull())
        record["id"] = ids;
    if (!videoId.isNull())
        record["videoId"] = videoId;
    stage.player->recommendView()->movieReleatedDelegate()->movieRelatedVideoChangeWithData(MovieListModel(record));

    // The detail was synchronous: it is handled when the pick returns.
    const QList<ServerRequest> details = service.requestsTo(path("video.detail"));
    QCOMPARE(details.size(), 1);
    QStringList keys;
    for (const auto &pair : details.first().queryPairs)
        keys << pair.first;
    // The query must carry exactly these keys, in this order.
    QCOMPARE(keys, (QStringList{"appKey", "appScrect", "columnType", "id", "st", "stKey"}));
    QCOMPARE(details.first().param(u"columnType"_s), columnType);
    QCOMPARE(details.first().param(u"id"_s), sentId);
    QCOMPARE(details.first().param(u"st"_s), u"2015-03-01 09:05:07"_s);
    QCOMPARE(details.first().param(u"stKey"_s), SampleService::playSignatureKey(u"2015-03-01 09:05:07"_s));
    QCOMPARE(stage.backEnd()->calls.value(0), u"stop"_s);
    QCOMPARE(stage.player->movieClassIds, columnType);
    QCOMPARE(stage.player->movieVideoIds, sentId);
    QCOMPARE(stage.player->movieSourceArr.size(), 2); // the sample series' two sources
    QCOMPARE(stage.player->movieSourceIndex, 0);
    // The star names are replaced by the fetched detail's actors, not added to the old list.
    QCOMPARE(AppManager::instance().starNameArray, (QStringList{u"林若溪"_s, u"何子墨"_s}));
    QCOMPARE(stage.player->currentRightBarIndex(), 0);

    // Then the first source's episodes, and the first episode goes to the host.
    QTRY_COMPARE_WITH_TIMEOUT(stage.host.calls.size(), 2, 5000);
    QCOMPARE(stage.host.calls.first(), u"video 新的视频"_s);
    QCOMPARE(stage.host.calls.last(), u"episode qingcheng %1-qingcheng-1"_s.arg(sentId));
    const QList<ServerRequest> dramas = service.requestsTo(path("video.drama"));
    QCOMPARE(dramas.size(), 1);
    QCOMPARE(dramas.first().param(u"columnType"_s), columnType);
    QCOMPARE(dramas.first().param(u"id"_s), sentId);
    // The episode request asks for the first source's key.
    QCOMPARE(dramas.first().param(u"key_en"_s), u"qingcheng"_s);
    QCOMPARE(stage.player->movieSeriesArr.size(), 61);
    QCOMPARE(stage.player->movieSeriesIndex, 0);
}

// The bar's real panels, end to end against the service: the comment tab shows the playing
// video's comments, the related tab its related videos, and a poster tapped in that panel turns
// the player to the poster's video.
void MovieSideBarsTest::panelsLoadTheVideoAndAPosterSwitchesIt()
{
    Stage stage;
    const QString videoId = service.sampleVideoId(u"tv"_s);
    stage.player->movieClassIds = u"tv"_s;
    stage.player->movieVideoIds = videoId;

    QVERIFY(stage.press(kComments));
    stage.slide();
    // SETTLE lets the service's replies arrive and be handled.
    SETTLE();
    const QList<ServerRequest> comments = service.requestsTo(path("video.comment"));
    QCOMPARE(comments.size(), 1);
    QCOMPARE(comments.first().param(u"videoId"_s), videoId);
    QCOMPARE(comments.first().param(u"columnType"_s), u"tv"_s);
    QVERIFY(stage.player->commmentView());
    QVERIFY(!stage.player->commmentView()->commentArr().isEmpty());

    QVERIFY(stage.press(kRelated));
    SETTLE();
    // Switching tabs dropped the comment panel.
    QVERIFY(!stage.player->commmentView());
    MovieRelateRecommendView *related = stage.player->recommendView();
    QVERIFY(related);
    const QList<ServerRequest> asked = service.requestsTo(path("recmd.iti"));
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.first().param(u"videoId"_s), videoId);
    QVERIFY(related->relatedArr().size() > 1);
    // Moves virtual time past the busy indicator's fade before tapping.
    ViewTest::advance(stage.clock, ProgressHUD::kFadeSeconds + 0.1); // the busy indicator fades

    const MovieListModel poster = related->relatedArr().at(1);
    CollectionViewCell *cell = related->collectionView()->cellForItem(IndexPath::forItem(1, 0));
    QVERIFY(cell);
    TAP(cell);
    const QList<ServerRequest> details = service.requestsTo(path("video.detail"));
    QCOMPARE(details.size(), 1);
    // Follows the same rule as the pick: ids when it is non-empty, otherwise videoId.
    const QString posterId = RecordJson::keyText(poster.ids).isEmpty() ? RecordJson::keyText(poster.videoId)
                                                                       : RecordJson::keyText(poster.ids);
    QCOMPARE(details.first().param(u"id"_s), posterId);
    QCOMPARE(stage.player->movieVideoIds, posterId);
}

void MovieSideBarsTest::relatedPickWithoutAnyIdSendsNothing()
{
    Stage stage;
    stage.player->movieVideoIds = u"old"_s;
    stage.player->movieClassIds = u"tv"_s;
    stage.backEnd()->setContentUrl(u"http://x/old.mp4"_s);
    stage.backEnd()->play();
    stage.backEnd()->calls.clear();
    QVERIFY(stage.press(kRelated));
    stage.slide();
    // A record with neither ids nor videoId. Nothing is sent, nothing is stopped and no field
    // changes, but the panel still closes.
    stage.player->movieRelatedVideoChangeWithData(MovieListModel(QJsonObject{{"title", "无编号"}, {"classId", "M"}}));
    SETTLE();
    QVERIFY(service.requestsTo(path("video.detail")).isEmpty());
    QVERIFY(stage.host.calls.isEmpty());
    QVERIFY(!stage.backEnd()->calls.contains(u"stop"_s));
    QCOMPARE(stage.player->movieVideoIds, u"old"_s);
    QCOMPARE(stage.player->movieClassIds, u"tv"_s);
    QCOMPARE(stage.player->currentRightBarIndex(), 0);
}

void MovieSideBarsTest::starNamesOfADetail_data()
{
    QTest::addColumn<QJsonValue>("actor");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("three") << QJsonValue(u"林若溪|何子墨|周远"_s) << QStringList{"林若溪", "何子墨", "周远"};
    // The actor text is split on "|" with empty pieces kept. An empty or missing actor gives an
    // empty list, not one empty name.
    QTest::newRow("empty pieces kept") << QJsonValue(u"|林若溪|"_s) << QStringList{"", "林若溪", ""};
    QTest::newRow("one") << QJsonValue(u"林若溪"_s) << QStringList{"林若溪"};
    QTest::newRow("empty") << QJsonValue(u""_s) << QStringList();
    QTest::newRow("missing") << QJsonValue() << QStringList();
}

void MovieSideBarsTest::starNamesOfADetail()
{
    QFETCH(QJsonValue, actor);
    QFETCH(QStringList, names);
    QJsonObject detail{{"id", "1"}};
    // A default QJsonValue is Null, so the missing row leaves the actor key out.
    if (!actor.isNull())
        detail["actor"] = actor;
    QCOMPARE(MovieListModel(detail).starNames(), names);
}

void MovieSideBarsTest::hotPickHandsOverTheChannel()
{
    Stage stage(MovieType::kLive);
    QVERIFY(stage.press(kHot));
    stage.slide();
    // The pick goes through the panel's delegate, which is the player. The player hands the
    // channel to the host and closes the panel.
    stage.player->hotLiveView()->movieHotLiveDelegate()->movieHotLiveSelectWithChannelId(u"cctv1"_s);
    QCOMPARE(stage.host.calls, QStringList{"channel cctv1"});
    QVERIFY(!stage.button(kHot)->isSelected());
    stage.slide();
    QVERIFY(stage.panels().isEmpty());
}

// The top bar's records ---------------------------------------------------------------------------

void MovieSideBarsTest::topBarRecords_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<int>("tag");
    QTest::addColumn<QByteArray>("reply"); // empty: the sample service's own answer
    QTest::addColumn<QString>("type");     // empty: nothing sent
    QTest::addColumn<QStringList>("shown");
    const QString vod = MovieType::kVod;
    // Signed out: nothing is sent and the sign-in toast is shown. News mode sends nothing and
    // shows nothing, even when signed in.
    QTest::newRow("signed out") << vod << false << 401 << QByteArray() << QString()
                                << QStringList{u"您还没有登陆澜图哦~~"_s};
    QTest::newRow("news") << QString(MovieType::kNews) << true << 400 << QByteArray() << QString() << QStringList();
    QTest::newRow("favourite") << vod << true << 401 << QByteArray() << u"collect"_s << QStringList{u"收藏成功"_s};
    QTest::newRow("recommend") << vod << true << 400 << QByteArray() << u"recommend"_s << QStringList{u"推荐成功"_s};
    // A refusal's own message is shown as the toast.
    QTest::newRow("refused") << vod << true << 401 << R"({"responseStatus": {"code": "1", "msg": "已经收藏过了"}})"_ba
                             << u"collect"_s << QStringList{u"已经收藏过了"_s};
    // Only "操作成功" itself is a success.
    QTest::newRow("near success") << vod << true << 400 << R"({"responseStatus": {"code": "0", "msg": "操作成功!"}})"_ba
                                  << u"recommend"_s << QStringList{u"操作成功!"_s};
    // A reply without a response status shows no toast.
    QTest::newRow("no status") << vod << true << 401 << R"({"tolva": {}})"_ba << u"collect"_s << QStringList();
}

void MovieSideBarsTest::topBarRecords()
{
    QFETCH(QString, mode);
    QFETCH(bool, signedIn);
    QFETCH(int, tag);
    QFETCH(QByteArray, reply);
    QFETCH(QString, type);
    QFETCH(QStringList, shown);
    // Signing in sets both the token and the login flag, before the stage is built.
    if (signedIn) {
        AppManager::instance().accessToken = service.signIn(u"bar@tolva.test"_s);
        AppManager::instance().isUserLogin = true;
    }
    // The reply override must be in place before the tap sends the record.
    if (!reply.isEmpty())
        service.setReplyBody(path("behavior.addBehavioral"), reply);
    Stage stage(mode);
    stage.player->movieVideoIds = SampleService::longSeriesId();
    stage.player->movieClassIds = u"tv"_s;
    QVERIFY(stage.press(tag));
    SETTLE();
    const QList<ServerRequest> sent = service.requestsTo(path("behavior.addBehavioral"));
    QCOMPARE(sent.size(), type.isEmpty() ? 0 : 1);
    if (!type.isEmpty()) {
        QCOMPARE(sent.first().param(u"behaviorType"_s), type);
        QCOMPARE(sent.first().param(u"token"_s), AppManager::instance().accessToken);
        // The record sent as behaviorJson names the video and class, with subTitle "1" and empty
        // source and breakPoint.
        const QJsonObject record = QJsonDocument::fromJson(sent.first().param(u"behaviorJson"_s).toUtf8()).object();
        QCOMPARE(record, (QJsonObject{{"videoId", SampleService::longSeriesId()},
                                      {"classId", "tv"},
                                      {"subTitle", "1"},
                                      {"source", ""},
                                      {"breakPoint", ""}}));
    }
    // Waits until the shown toast texts match the row's list.
    QTRY_COMPARE(ViewTest::toastTexts(stage.player->view()), shown);
}

QTEST_MAIN(MovieSideBarsTest)
#include "tst_moviesidebars.moc"
