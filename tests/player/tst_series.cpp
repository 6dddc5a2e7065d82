// The episodes module against the sample service: the detail and episode requests and what
// the screen is told, the grid, the episode list and the film's source list, the section
// titles, the choices and their bounds, the cells, and the celebrity names of the detail.
#include "AppManager.h"
#include "AppSettings.h"
#include "EpisodeSections.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "SeriesCells.h"
#include "SeriesViewController.h"
#include "ServiceConstants.h"
#include "ViewTestHelpers.h"
#include "WallClock.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The video screen's side: every report in order.
class Screen : public QObject, public SeriesPlayDelegate
{
public:
    // Each delegate call appends one line, such as "sources 2 61", "series 1 6" or "play e37", so
    // a case can compare the whole order of reports.
    QStringList events;
    // Each episode the module asked to play, in order.
    QList<MoviePlayDetailModel> played;
    // The latest detail reported.
    MovieListModel detail;
    void movieDetailMessage(const MovieListModel &record) override
    {
        events << u"detail"_s;
        detail = record;
    }
    void movieToPlayWithData(const MoviePlayUrlListModel &) override { events << u"toPlay"_s; }
    void moviePlaySourceData(const MoviePlayDetailModel &episode) override
    {
        events << u"play "_s + RecordJson::keyText(episode.ids);
        played << episode;
    }
    void moviePlayWithSourceType(const QList<MoviePlayDetailModel> &sources,
                                 const QList<MoviePlayDetailModel> &series) override
    {
        events << u"sources %1 %2"_s.arg(sources.size()).arg(series.size());
    }
    void movieChangeSourceWithIndex(int index) override { events << u"source %1"_s.arg(index); }
    void movieChangeSeriesWithSectionIndex(int section, int position) override
    {
        events << u"series %1 %2"_s.arg(section).arg(position);
    }
};

// The episodes reply of n entries numbered from 1, with their titles.
QByteArray episodesBody(int count, const QString &description = u"第%1集"_s, const QJsonValue &deTitle = {})
{
    // Episodes e1…en, all on source qingcheng. A description containing "%1" is numbered per
    // episode; any other, an empty one included, is used as is. deTitle defaults to the episode
    // number as a string; otherwise every entry gets the same value, e.g. 12 for all three in
    // issueTitleFromDeTitle.
    QJsonArray list;
    for (int n = 1; n <= count; ++n)
        list.append(QJsonObject{{"id", u"e%1"_s.arg(n)},
                                {"key_en", "qingcheng"},
                                {"link", u"http://127.0.0.1:9/site/e%1.html"_s.arg(n)},
                                {"description", description.contains(u"%1"_s) ? description.arg(n) : description},
                                {"deTitle", deTitle.isUndefined() ? QJsonValue(QString::number(n)) : deTitle}});
    return QJsonDocument(QJsonObject{{"tolva", QJsonObject{{"list", list}}}}).toJson(QJsonDocument::Compact);
}

// A detail reply for video 190061 with one source, qingcheng, and the given actor value.
QByteArray detailBody(const QJsonValue &actor)
{
    const QJsonArray details{QJsonObject{{"key", "青橙视频"}, {"key_en", "qingcheng"}}};
    return QJsonDocument(QJsonObject{{"video", QJsonObject{{"id", "190061"}, {"actor", actor}, {"details", details}}}})
        .toJson(QJsonDocument::Compact);
}

// Keys in the order they were sent, so a comparison also checks their order.
QStringList keysOf(const ServerRequest &request)
{
    QStringList keys;
    for (const auto &pair : request.queryPairs)
        keys << pair.first;
    return keys;
}

// Reads the buttons tagged tagBase, tagBase + 1, … and stops at the first missing tag, so the tags
// must run without gaps. Titles drawn in the mark green are appended to *green, which keeps
// earlier entries across calls.
QStringList stripTitles(QWidget *root, int tagBase, QStringList *green = nullptr)
{
    QStringList titles;
    for (int i = 0;; ++i) {
        auto *button = ui::viewWithTag<Button>(root, tagBase + i);
        if (!button)
            return titles;
        titles << button->titleForState(Button::Normal);
        if (green && button->titleColorForState(Button::Normal) == SeriesColors::markGreen())
            *green << titles.last();
    }
}

} // namespace

class SeriesTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sectionTitles_data();
    void sectionTitles();
    void detailThenEpisodesThenPlay();
    void sourcesAreLoadedOnce();
    void failedDetailAsksAgainNextTime();
    void failedEpisodesKeepTheOldList();

    void gridOfTwoSourcesAnd45Episodes();
    void episodeListShowsTheChosenSection();
    void issueTitleFromDeTitle();
    void positionOutlivesSourceChange_data();
    void positionOutlivesSourceChange();
    void filmSourceList();
    void castButtonChoosesSourceWithoutReload();
    void playerPickShowsItsSection();
    void outOfRangeDoesNothing_data();
    void outOfRangeDoesNothing();

    void episodeCellLooks();
    void cellTapsNeedADelegate();
    void starNames_data();
    void starNames();

private:
    SeriesViewController *open(const QString &classType);
    // Asks for the sources and waits for the episodes reply (and its play report).
    bool load(const QString &videoId, const char *file, int line);
    bool waitForEvent(const QString &event);
    QString detailPath() const { return service.serviceUrl(u"video.detail"_s).path(); }
    QString dramaPath() const { return service.serviceUrl(u"video.drama"_s).path(); }
    SeriesCollectionViewCell *gridCell(int position) const;
    SeriesTableViewCell *row(int r) const;

    std::unique_ptr<Screen> screen;
    QPointer<SeriesViewController> module;
};

void SeriesTest::initTestCase()
{
    QVERIFY(startService());
}

void SeriesTest::init()
{
    resetState();
    screen = std::make_unique<Screen>();
}

void SeriesTest::cleanup()
{
    tearDown();
    screen.reset();
    AppManager::instance().isBeamoPlay = false;
}

SeriesViewController *SeriesTest::open(const QString &classType)
{
    openWindow();
    // 289 is the module's height. The class type picks the layout the cases check: "T" a grid, "E"
    // an episode list with a section header, "M" a list of sources.
    auto page = std::make_unique<SeriesViewController>(289, classType);
    page->setSeriesPlayDelegate(screen.get());
    module = page.get();
    (*window)->setRootViewController(std::move(page));
    clock->advance(0.1);
    return module;
}

bool SeriesTest::waitForEvent(const QString &event)
{
    return QTest::qWaitFor([&] { return screen->events.contains(event); }, 15000);
}

bool SeriesTest::load(const QString &videoId, const char *file, int line)
{
    // The load counts as done once any "sources" report arrives.
    module->requestSourceWithType(u"tv"_s, videoId, u"DETAIL_TYPE"_s);
    const bool ok = QTest::qWaitFor(
        [&] {
            return std::any_of(screen->events.begin(), screen->events.end(),
                               [](const QString &e) { return e.startsWith(u"sources"_s); });
        },
        15000);
    clock->advance(0.1);
    if (!ok)
        QTest::qFail("the episodes never arrived", file, line);
    return ok;
}
#define LOAD(id) QVERIFY(load(id, __FILE__, __LINE__))

SeriesCollectionViewCell *SeriesTest::gridCell(int position) const
{
    // Null when the grid shows no cell at that position or the cell is of another type.
    return qobject_cast<SeriesCollectionViewCell *>(
        module->collectionView()->cellForItem(IndexPath::forItem(position, 0)));
}

SeriesTableViewCell *SeriesTest::row(int r) const
{
    return qobject_cast<SeriesTableViewCell *>(module->tableView()->cellForRow(IndexPath::forRow(r, 0)));
}

// Sections ----------------------------------------------------------------------------------------

void SeriesTest::sectionTitles_data()
{
    // 30 episodes to a section; the last section holds the remainder, and a section of one episode
    // is titled with its number alone, e.g. 31 gives "1-30" and "31".
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("none") << 0 << QStringList{};
    QTest::newRow("one") << 1 << QStringList{"1"};
    QTest::newRow("30") << 30 << QStringList{"1-30"};
    QTest::newRow("31") << 31 << QStringList{"1-30", "31"};
    QTest::newRow("45") << 45 << QStringList{"1-30", "31-45"};
    QTest::newRow("60") << 60 << QStringList{"1-30", "31-60"};
    QTest::newRow("61") << 61 << QStringList{"1-30", "31-60", "61"};
}

void SeriesTest::sectionTitles()
{
    QFETCH(int, count);
    QFETCH(QStringList, titles);
    QCOMPARE(EpisodeSections::titles(count), titles);
    // Each title reads back as the run of episodes it names.
    int next = 1;
    for (const QString &title : titles) {
        const EpisodeSections::Range range = EpisodeSections::fromTitle(title);
        QCOMPARE(range.origin, QString::number(next));
        next += range.count;
    }
    QCOMPARE(next, count + 1);
}

// Requests ----------------------------------------------------------------------------------------

void SeriesTest::detailThenEpisodesThenPlay()
{
    open(u"T"_s);
    // A fixed wall clock makes the st parameter known in advance, so the expected stKey can be
    // computed from it.
    const WallClock::Fixed fixed(QDateTime(QDate(2015, 3, 1), QTime(9, 5, 7)));
    LOAD(SampleService::longSeriesId());
    // The detail comes first, then both sources with the 61 episodes, then the first episode
    // plays.
    QCOMPARE(screen->events, (QStringList{"detail", "sources 2 61", "play 190061-qingcheng-1"}));
    QCOMPARE(RecordJson::keyText(screen->detail.ids), SampleService::longSeriesId());

    const QList<ServerRequest> details = service.requestsTo(detailPath());
    QCOMPARE(details.size(), 1);
    // The detail is signed with st and stKey; the episode request below carries neither.
    QCOMPARE(keysOf(details.first()), (QStringList{"appKey", "appScrect", "columnType", "id", "st", "stKey"}));
    QCOMPARE(details.first().param(u"appKey"_s), QString(ServiceConstants::appKey));
    QCOMPARE(details.first().param(u"columnType"_s), u"tv"_s);
    QCOMPARE(details.first().param(u"id"_s), SampleService::longSeriesId());
    QCOMPARE(details.first().param(u"st"_s), u"2015-03-01 09:05:07"_s);
    QCOMPARE(details.first().param(u"stKey"_s), SampleService::playSignatureKey(u"2015-03-01 09:05:07"_s));
    const QList<ServerRequest> dramas = service.requestsTo(dramaPath());
    QCOMPARE(dramas.size(), 1);
    QCOMPARE(keysOf(dramas.first()), (QStringList{"appKey", "appScrect", "columnType", "id", "key_en"}));
    QCOMPARE(dramas.first().param(u"id"_s), SampleService::longSeriesId());
    // key_en is the detail's first source.
    QCOMPARE(dramas.first().param(u"key_en"_s), u"qingcheng"_s);
    // The detail was synchronous: it went out on the calling turn, before any episode request.
    const QList<RemoteServerManager::SentRequest> sent = RemoteServerManager::shareInstance().sentRequests();
    QVERIFY(sent.size() >= 2);
    QVERIFY(sent.at(sent.size() - 2).synchronous);
    QVERIFY(!sent.last().synchronous);
}

void SeriesTest::sourcesAreLoadedOnce()
{
    open(u"T"_s);
    LOAD(SampleService::longSeriesId());
    service.clearRequestLog();
    screen->events.clear();
    // The same video a second time: no request and no report.
    module->requestSourceWithType(u"tv"_s, SampleService::longSeriesId(), u"DETAIL_TYPE"_s);
    SETTLE();
    QVERIFY(service.requestsTo(detailPath()).isEmpty());
    QVERIFY(service.requestsTo(dramaPath()).isEmpty());
    QVERIFY(screen->events.isEmpty());
}

void SeriesTest::failedDetailAsksAgainNextTime()
{
    open(u"T"_s);
    HttpFault fault;
    fault.status = 500;
    service.setFault(detailPath(), fault);
    // With the detail failing (500) there are no sources and no report, and no episode request is
    // sent.
    module->requestSourceWithType(u"tv"_s, SampleService::longSeriesId(), u"DETAIL_TYPE"_s);
    SETTLE();
    QVERIFY(module->sourceArr.isEmpty());
    QVERIFY(screen->events.isEmpty());
    QVERIFY(service.requestsTo(dramaPath()).isEmpty());
    service.clearFault(detailPath());
    LOAD(SampleService::longSeriesId());
    // The failure did not count as a load, so the next request asks for the detail again.
    QCOMPARE(service.requestsTo(detailPath()).size(), 2);
    QCOMPARE(module->sourceArr.size(), 2);
}

void SeriesTest::failedEpisodesKeepTheOldList()
{
    open(u"T"_s);
    // Source 0 of this video has 20 episodes and source 1 has 5.
    LOAD(SampleService::unevenSeriesId());
    HttpFault fault;
    fault.status = 500;
    service.setFault(dramaPath(), fault);
    screen->events.clear();
    module->updateSourceInfoWithIndex(1);
    SETTLE();
    // Only the source change is reported; the failed episode request brings no list and no play.
    QCOMPARE(screen->events, QStringList{"source 1"});
    // The old 20 episodes stay while the chosen source index is already 1.
    QCOMPARE(module->seriesArr().size(), 20);
    QCOMPARE(module->currentSourceIndex, 1);
    // Choosing it again asks again.
    service.clearFault(dramaPath());
    // Choosing source 1 again sends a new request, which now brings its 5 episodes.
    module->updateSourceInfoWithIndex(1);
    QVERIFY(waitForEvent(u"sources 2 5"_s));
}

// Layouts -----------------------------------------------------------------------------------------

void SeriesTest::gridOfTwoSourcesAnd45Episodes()
{
    open(u"T"_s);
    service.setReplyBody(dramaPath(), episodesBody(45));
    LOAD(SampleService::longSeriesId());
    QVERIFY(module->collectionView());
    QVERIFY(!module->tableView());
    QCOMPARE(screen->events.last(), u"play e1"_s);

    auto *header = qobject_cast<SeriesHeadReusableView *>(
        module->collectionView()->supplementaryView(CollectionElementKind::Header, 0));
    QVERIFY(header);
    QStringList green;
    // Source buttons are tagged from 100 and section buttons from 200; the first source and the
    // first section are marked green.
    QCOMPARE(stripTitles(header->sourceView(), 100, &green), (QStringList{"青橙视频", "蓝鲸影院"}));
    QCOMPARE(stripTitles(header->seriesView(), 200, &green), (QStringList{"1-30", "31-45"}));
    QCOMPARE(green, (QStringList{"青橙视频", "1-30"}));
    QCOMPARE(ui::viewWithTag<Label>(header, 1)->text(), u"来源:"_s);
    QCOMPARE(ui::viewWithTag<Label>(header, 2)->text(), u"集数:"_s);
    QCOMPARE(module->collectionView()->numberOfItems(0), 30);
    QCOMPARE(gridCell(0)->seriesBtn()->titleForState(Button::Normal), u"1"_s);
    QCOMPARE(ui::frame(gridCell(0)->seriesBtn()), QRectF(0, 0, 52, 31));
    QVERIFY(gridCell(0)->seriesBtn()->isSelected());
    QVERIFY(!gridCell(1)->seriesBtn()->isSelected());

    // The second section: 15 buttons, 31 to 45, and nothing plays.
    screen->events.clear();
    // Tag 201 is the second section; choosing it redraws the grid but reports nothing.
    QVERIFY(ViewTest::tap(ui::viewWithTag(header->seriesView(), 201), __FILE__, __LINE__));
    clock->advance(0.1);
    QVERIFY(screen->events.isEmpty());
    QCOMPARE(module->collectionView()->numberOfItems(0), 15);
    QCOMPARE(gridCell(0)->seriesBtn()->titleForState(Button::Normal), u"31"_s);
    QCOMPARE(gridCell(14)->seriesBtn()->titleForState(Button::Normal), u"45"_s);
    // Position 6 of "31-45" is episode 37; its tap reports section 1, position 6, then plays e37 =
    // 31 + 6.
    QCOMPARE(ui::tag(gridCell(6)->seriesBtn()), 16);
    QVERIFY(ViewTest::tap(gridCell(6)->seriesBtn(), __FILE__, __LINE__));
    QCOMPARE(screen->events, (QStringList{"series 1 6", "play e37"}));
    QVERIFY(gridCell(6)->seriesBtn()->isSelected());
}

void SeriesTest::episodeListShowsTheChosenSection()
{
    open(u"E"_s);
    LOAD(SampleService::longSeriesId());
    QVERIFY(module->tableView());
    QVERIFY(!module->collectionView());
    QWidget *header = module->tableView()->headerView(0);
    QVERIFY(header);
    // The list's header has tag 33; for 61 episodes its sections are 1-30, 31-60 and 61.
    QCOMPARE(ui::tag(header), 33);
    QVERIFY(ui::viewWithTag(header, 30)->isVisibleTo(header));
    QCOMPARE(stripTitles(header, 200), (QStringList{"1-30", "31-60", "61"}));
    QCOMPARE(module->tableView()->numberOfRows(0), 30);

    screen->events.clear();
    QVERIFY(ViewTest::tap(ui::viewWithTag(header, 201), __FILE__, __LINE__));
    clock->advance(0.1);
    QVERIFY(screen->events.isEmpty());
    QCOMPARE(module->tableView()->numberOfRows(0), 30);
    QCOMPARE(ui::viewWithTag<Label>(row(0), 10)->text(), u"第31集"_s);
    QVERIFY(ViewTest::tap(row(0), __FILE__, __LINE__));
    // Row 0 of section 1 is episode 31; its tap reports section and row, then plays it, and only
    // that row turns green.
    QCOMPARE(screen->events, (QStringList{"series 1 0", "play 190061-qingcheng-31"}));
    QCOMPARE(ui::viewWithTag<Label>(row(0), 10)->textColor(), SeriesColors::markGreen());
    QCOMPARE(ui::viewWithTag<Label>(row(1), 10)->textColor(), SeriesColors::systemGrey());
    // The last section holds one episode.
    QVERIFY(ViewTest::tap(ui::viewWithTag(module->tableView()->headerView(0), 202), __FILE__, __LINE__));
    clock->advance(0.1);
    QCOMPARE(module->tableView()->numberOfRows(0), 1);
}

void SeriesTest::issueTitleFromDeTitle()
{
    open(u"E"_s);
    // An empty description with a deTitle of 12: the row's title is built from deTitle.
    service.setReplyBody(dramaPath(), episodesBody(3, QString(), 12));
    LOAD(SampleService::longSeriesId());
    QCOMPARE(ui::viewWithTag<Label>(row(0), 10)->text(), u"第12期"_s);
}

void SeriesTest::positionOutlivesSourceChange_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("toSource");
    QTest::addColumn<QString>("plays");
    // Source 0 has 20 episodes and source 1 has 5. Position 7 is the eighth episode: on 5 episodes
    // the last one plays; position 3 plays the fourth; choosing source 0 again keeps the eighth.
    QTest::newRow("past the end of 5: the last") << 7 << 1 << u"190025-feiyu-5"_s;
    QTest::newRow("within 5: the same position") << 3 << 1 << u"190025-feiyu-4"_s;
    QTest::newRow("back on 20: the eighth") << 7 << 0 << u"190025-qingcheng-8"_s;
}

void SeriesTest::positionOutlivesSourceChange()
{
    QFETCH(int, position);
    QFETCH(int, toSource);
    QFETCH(QString, plays);
    open(u"T"_s);
    LOAD(SampleService::unevenSeriesId());
    QVERIFY(ViewTest::tap(gridCell(position)->seriesBtn(), __FILE__, __LINE__));
    screen->events.clear();
    auto *header = qobject_cast<SeriesHeadReusableView *>(
        module->collectionView()->supplementaryView(CollectionElementKind::Header, 0));
    // Source buttons are tagged 100 + index.
    QVERIFY(ViewTest::tap(ui::viewWithTag(header->sourceView(), 100 + toSource), __FILE__, __LINE__));
    QVERIFY(waitForEvent(u"play "_s + plays));
    // The source change is reported before anything else.
    QCOMPARE(screen->events.first(), u"source %1"_s.arg(toSource));
    // The tapped position is kept even when a shorter source plays its last episode instead; the
    // section returns to 0.
    QCOMPARE(module->currentSelectCount, position);
    QCOMPARE(module->currentSeriesIndex, 0);
}

void SeriesTest::filmSourceList()
{
    open(u"M"_s);
    LOAD(SampleService::longSeriesId());
    QCOMPARE(module->tableView()->numberOfRows(0), 2);
    QVERIFY(!module->tableView()->headerView(0));
    // Cast button tags are 10000 + row.
    QCOMPARE(ui::tag(row(0)->beamoBtn()), 10000);
    QCOMPARE(ui::tag(row(1)->beamoBtn()), 10001);
    QCOMPARE(ui::viewWithTag<Label>(row(0), 10)->text(), u"青橙视频"_s);
    QCOMPARE(ui::viewWithTag<Label>(row(0), 10)->textColor(), SeriesColors::markGreen());
    QCOMPARE(ui::viewWithTag<Label>(row(1), 10)->textColor(), SeriesColors::systemGrey());

    screen->events.clear();
    QVERIFY(ViewTest::tap(ui::viewWithTag<Label>(row(1), 10), __FILE__, __LINE__));
    QVERIFY(waitForEvent(u"play 190061-lanjing-1"_s));
    // Tapping a source row reports section 0 position 0, the source, the new episode list and the
    // first episode's play, and moves the green mark to that row.
    QCOMPARE(screen->events, (QStringList{"series 0 0", "source 1", "sources 2 61", "play 190061-lanjing-1"}));
    QCOMPARE(ui::viewWithTag<Label>(row(1), 10)->textColor(), SeriesColors::markGreen());
}

void SeriesTest::castButtonChoosesSourceWithoutReload()
{
    open(u"M"_s);
    LOAD(SampleService::longSeriesId());
    screen->events.clear();
    // The cast button sets isBeamoPlay; cleanup clears it so that outOfRangeDoesNothing can expect
    // it unset.
    QVERIFY(ViewTest::tap(row(1)->beamoBtn(), __FILE__, __LINE__));
    QVERIFY(AppManager::instance().isBeamoPlay);
    QVERIFY(waitForEvent(u"play 190061-lanjing-1"_s));
    // Unlike a row tap, this reports no "series 0 0".
    QCOMPARE(screen->events, (QStringList{"source 1", "sources 2 61", "play 190061-lanjing-1"}));
    // While casting the list is not redrawn: the phone's row stays marked.
    QCOMPARE(module->currentSourceIndex, 1);
    QCOMPARE(ui::viewWithTag<Label>(row(0), 10)->textColor(), SeriesColors::markGreen());
}

void SeriesTest::playerPickShowsItsSection()
{
    open(u"T"_s);
    LOAD(SampleService::longSeriesId());
    screen->events.clear();
    // The player picks section 1, position 4; nothing is reported back to the screen.
    module->updateSeriesInfoWithSection(1, 4);
    clock->advance(0.1);
    QVERIFY(screen->events.isEmpty());
    // Decided: the section on show follows the pick, so strip and mark agree.
    QCOMPARE(module->originSeries, u"31"_s);
    QCOMPARE(module->collectionView()->numberOfItems(0), 30);
    QVERIFY(gridCell(4)->seriesBtn()->isSelected());
    // Position 4 of "31-60" is episode 35.
    QCOMPARE(gridCell(4)->seriesBtn()->titleForState(Button::Normal), u"35"_s);
    auto *header = qobject_cast<SeriesHeadReusableView *>(
        module->collectionView()->supplementaryView(CollectionElementKind::Header, 0));
    QStringList green;
    stripTitles(header->seriesView(), 200, &green);
    QCOMPARE(green, QStringList{"31-60"});
}

void SeriesTest::outOfRangeDoesNothing_data()
{
    QTest::addColumn<QString>("classType");
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    // call 0: grid button (episode, tag); 1: list row of a section past the end; 2: source index;
    // 3: cast row; 4: player's section pick.
    QTest::newRow("grid title not a number") << u"T"_s << 0 << 0 << 10;
    QTest::newRow("grid episode past the end") << u"T"_s << 0 << 62 << 10;
    QTest::newRow("grid tag outside the section") << u"T"_s << 0 << 5 << 45;
    QTest::newRow("row past the end") << u"E"_s << 1 << 3 << 0;
    QTest::newRow("source past the end") << u"T"_s << 2 << 2 << 0;
    QTest::newRow("source below zero") << u"E"_s << 2 << -1 << 0;
    QTest::newRow("cast row past the end") << u"M"_s << 3 << 5 << 0;
    QTest::newRow("player's section past the end") << u"T"_s << 4 << 3 << 0;
}

void SeriesTest::outOfRangeDoesNothing()
{
    QFETCH(QString, classType);
    QFETCH(int, call);
    QFETCH(int, a);
    QFETCH(int, b);
    open(classType);
    LOAD(SampleService::longSeriesId());
    // "61-70" is section index 2, but the list ends at 61, so that section has only row 0 and row
    // 3 lies past the end.
    if (call == 1) // a section that reaches past the list's end
        module->seriesSectionSelect(u"61-70"_s, 2);
    DRAIN();
    // The logs are cleared and the state is saved after setup has drained, so only the
    // out-of-range call below is measured.
    service.clearRequestLog();
    screen->events.clear();
    const qint64 source = module->currentSourceIndex, section = module->currentSeriesIndex,
                 position = module->currentSelectCount;
    const QString origin = module->originSeries;
    switch (call) {
    case 0:
        module->selectWithSeriesIndex(a, b);
        break;
    case 1:
        module->didSelectRow(module->tableView(), IndexPath::forRow(a, 0));
        break;
    case 2:
        module->updateSourceInfoWithIndex(a);
        break;
    case 3:
        module->videoPlayOnAirPlayWithIndex(a);
        break;
    default:
        module->updateSeriesInfoWithSection(a, 1);
        break;
    }
    DRAIN();
    // No report, no request, no cast, and source, section, position and origin are all unchanged.
    QVERIFY(screen->events.isEmpty());
    QVERIFY(service.requestLog().isEmpty());
    QVERIFY(!AppManager::instance().isBeamoPlay);
    QCOMPARE(module->currentSourceIndex, source);
    QCOMPARE(module->currentSeriesIndex, section);
    QCOMPARE(module->currentSelectCount, position);
    QCOMPARE(module->originSeries, origin);
}

// Cells ---------------------------------------------------------------------------------------------

void SeriesTest::episodeCellLooks()
{
    SeriesCollectionViewCell cell;
    // Selected: a white title on mark green with a green border 0.5 wide. Unselected: the given
    // title colour, a clear background and a grey border.
    cell.updataCellContentWithData(u"7"_s, true, SeriesColors::textDarkGrey());
    Button *button = cell.seriesBtn();
    QVERIFY(button->isSelected());
    QCOMPARE(button->currentTitleColor(), QColor(Qt::white));
    QCOMPARE(ui::backgroundColor(button), SeriesColors::markGreen());
    QCOMPARE(button->layer().borderColor, SeriesColors::markGreen());
    QCOMPARE(button->layer().borderWidth, 0.5);
    cell.updataCellContentWithData(u"8"_s, false, Qt::white);
    QVERIFY(!button->isSelected());
    QCOMPARE(button->currentTitleColor(), QColor(Qt::white));
    QCOMPARE(ui::backgroundColor(button).alpha(), 0);
    QCOMPARE(button->layer().borderColor, SeriesColors::borderGrey());

    // "E" cells have no cast button and a title 310 wide, 320 − 2 × 5. "M" cells put a 44 × 44
    // cast button at x 256 and a title 256 wide from x 10.
    SeriesTableViewCell plain(u"id"_s, 320, u"E"_s);
    QVERIFY(!plain.beamoBtn());
    QCOMPARE(ui::frame(ui::viewWithTag(&plain, 10)), QRectF(5, 0, 310, 44));
    SeriesTableViewCell film(u"id"_s, 320, u"M"_s);
    QVERIFY(film.beamoBtn());
    QCOMPARE(ui::frame(film.beamoBtn()), QRectF(256, 0, 44, 44));
    QCOMPARE(ui::frame(ui::viewWithTag(&film, 10)), QRectF(10, 0, 256, 44));
}

void SeriesTest::cellTapsNeedADelegate()
{
    struct Owner : QObject, SeriesCellDelegate, SeriesAirPlayDelegate
    {
        QList<std::pair<int, int>> episodes;
        QList<int> casts;
        void selectWithSeriesIndex(int episode, int tag) override { episodes << std::pair{episode, tag}; }
        void videoPlayOnAirPlayWithIndex(int row) override { casts << row; }
    };
    SeriesCollectionViewCell cell;
    cell.updataCellContentWithData(u"第x集"_s, false, Qt::black);
    ui::setTag(cell.seriesBtn(), 13);
    // Clicks before any delegate is set must not fail; the owner only sees the clicks made after
    // it is set.
    cell.btnClick(); // no delegate: nothing
    SeriesTableViewCell film(u"id"_s, 320, u"M"_s);
    ui::setTag(film.beamoBtn(), 10004);
    film.airPlayClick();
    Owner owner;
    cell.setSeriesCellDelegate(&owner);
    film.setSeriesAirPlayDelegate(&owner);
    cell.btnClick();
    film.airPlayClick();
    // The title "第x集" is reported as episode 0 along with its tag 13; the cast button tagged 10004
    // reports row 4 = 10004 − 10000.
    QCOMPARE(owner.episodes, (QList<std::pair<int, int>>{{0, 13}}));
    QCOMPARE(owner.casts, QList<int>{4});
}

// The detail's names ------------------------------------------------------------------------------

void SeriesTest::starNames_data()
{
    QTest::addColumn<QJsonValue>("actor");
    QTest::addColumn<QStringList>("names");
    // The actor value is split on '|' and empty pieces are kept: "A|B|" gives A, B and an empty
    // name, while an empty value gives no names.
    QTest::newRow("three") << QJsonValue(u"A|B|C"_s) << QStringList{"A", "B", "C"};
    QTest::newRow("one") << QJsonValue(u"A"_s) << QStringList{"A"};
    QTest::newRow("empty") << QJsonValue(u""_s) << QStringList{};
    QTest::newRow("trailing bar keeps the empty piece") << QJsonValue(u"A|B|"_s) << QStringList{"A", "B", ""};
}

void SeriesTest::starNames()
{
    QFETCH(QJsonValue, actor);
    QFETCH(QStringList, names);
    // Preset so the case shows that the detail replaces the list, even with an empty one.
    AppManager::instance().starNameArray = QStringList{u"old"_s};
    open(u"T"_s);
    service.setReplyBody(detailPath(), detailBody(actor));
    LOAD(SampleService::longSeriesId());
    QCOMPARE(AppManager::instance().starNameArray, names);
}

QTEST_MAIN(SeriesTest)
#include "tst_series.moc"
