// News mode of the video screen against the sample service, on the fake back-end under virtual
// time: the column's list per column word, the marked row, a tapped row, and the next clip when
// one ends.
#include "AppManager.h"
#include "AppSettings.h"
#include "CustomNavigationController.h"
#include "CustomViewController.h"
#include "FakeMoviePlayer.h"
#include "NewsTableViewCell.h"
#include "ProgressHUD.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "ScreenTest.h"
#include "ServiceConstants.h"
#include "VideoPlayViewController.h"
#include "ViewTestHelpers.h"

#include <QTest>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// Runs the video play screen in news mode against the sample service, with fake movie players and
// a virtual clock. Each test opens the screen through openNews, which pushes it in a window,
// advances the clock half a second and settles. The test then reads the service's request log, the
// screen's infoArr and its table. The checks cover the list request for each column word, the
// marked row's colour and scroll offset, and what a finished clip or a tapped row sends to the
// play API. A list load that fails must still clear its busy indicator. fakes is made fresh in
// init and dropped in cleanup, and backEnd reads its last player.
const QString kInformation = u"/api/v1/compose/information.json"_s;
// The sports list is asked for with GET, while information uses POST, as the data table of
// listRequestPerColumn sets out.
const QString kSports = u"/api/v1/compose/sports.json"_s;

} // namespace

// video is a QPointer, so it reads null once the screen object is destroyed, for instance by
// tearDown.
class VideoNewsTest : public QObject, public ScreenTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listRequestPerColumn_data();
    void listRequestPerColumn();
    void escapedTagReachesTheServerEscapedOnce();
    void listUnderThePlayer();
    void openedOnARowMarksItAtTheTop_data();
    void openedOnARowMarksItAtTheTop();
    void clipEndPlaysTheNextRow();
    void nothingAfterTheLastRow();
    void rowTapSendsItsSite();
    void failedListHidesTheBusyIndicator();

private:
    VideoPlayViewController *openNews(const QString &column, const QString &tag, int row = 0, bool withRecord = false);
    // Only the last player in fakes is inspected, so tests call this after openNews has made the
    // screen's player.
    FakeMoviePlayer *backEnd() const { return fakes->last(); }
    // Tests clear the service's request log before an action when they want only the plays that
    // action causes.
    QList<ServerRequest> plays() const { return service.requestsTo(QString(ServiceConstants::playApiPath)); }
    NewsTableViewCell *cellAt(int row) const
    {
        // qobject_cast yields null when no cell comes back for the row or it is not a
        // NewsTableViewCell, so callers QVERIFY the result before use.
        return qobject_cast<NewsTableViewCell *>(video->tableView()->cellForRow(IndexPath::forRow(row, 0)));
    }
    static Label *titleOf(NewsTableViewCell *cell)
    {
        // The tests read this label's text and colour to tell which row is marked.
        return ui::viewWithTag<Label>(cell->contentView(), NewsTableViewCell::kTitleTag);
    }

    std::unique_ptr<FakeMoviePlayers> fakes;
    QPointer<VideoPlayViewController> video;
};

void VideoNewsTest::initTestCase()
{
    // Started once for the whole run; if it fails here, Qt Test runs none of the test functions.
    QVERIFY(startService());
    // The screen starts its loads on the clock; its busy indicators fade on it.
    settleSteps = {0.1, 0.5};
}

void VideoNewsTest::init()
{
    resetState();
    // A fresh set per test keeps backEnd from returning a player made in an earlier test.
    fakes = std::make_unique<FakeMoviePlayers>();
}

void VideoNewsTest::cleanup()
{
    // tearDown runs while fakes still exists; fakes is released last.
    tearDown();
    fakes.reset();
}

// As the catalogue's lists open a clip: column, tag, the clip's address, its row and record;
// the home's news section gives no row and no record.
VideoPlayViewController *VideoNewsTest::openNews(const QString &column, const QString &tag, int row, bool withRecord)
{
    // The news type, with a column word and a tag, is what makes the screen ask the server for a
    // list.
    auto screen = std::make_unique<VideoPlayViewController>(MovieType::kNews, column, tag);
    // The clip's address lies under the sample service's base URL, so the request goes to the
    // service.
    screen->setPlayLinkUrl(service.baseUrl().toString() + u"/site/news/700001.html"_s);
    // The row given here is the one marked green and scrolled to the top; 0 is the home's case.
    screen->setSelectInfoCount(row);
    // The share record is set only for the catalogue's case; its title is read back later from
    // movieNewsShareModel.
    if (withRecord) {
        InformationListModel record;
        record.title = u"首条"_s;
        record.url = u"http://127.0.0.1:9/first"_s;
        screen->setNewsShareModel(record);
    }
    video = screen.get();
    // The push is animated, so the clock must move before the screen is fully shown.
    pushInWindow(std::move(screen), true);
    // Half a second of virtual time covers the push and lets the timed list load start; settle
    // then runs it to the end.
    clock->advance(0.5);
    (void)settle(); // a failure fails the test; the caller goes on with what there is
    return video;
}

void VideoNewsTest::listRequestPerColumn_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QStringList>("values"); // columnTag, typeName, tagName (sports only)
    QTest::newRow("information") << u"information"_s << u"国内"_s << kInformation << QByteArray("POST")
                                 << QStringList{u"国内"_s};
    // With one part, only columnTag is filled, and typeName and tagName are compared against null
    // strings.
    QTest::newRow("sports, one part") << u"sports"_s << u"足球"_s << kSports << QByteArray("GET")
                                      << QStringList{u"足球"_s, QString(), QString()};
    // "足球-英超" split at the dash gives columnTag "足球" and tagName "英超", with typeName left empty.
    QTest::newRow("sports, two parts") << u"sports"_s << u"足球-英超"_s << kSports << QByteArray("GET")
                                       << QStringList{u"足球"_s, QString(), u"英超"_s};
    // Three parts fill columnTag, typeName and tagName in that order.
    QTest::newRow("sports, three parts") << u"sports"_s << u"足球-足球-英超"_s << kSports << QByteArray("GET")
                                         << QStringList{u"足球"_s, u"足球"_s, u"英超"_s};
}

void VideoNewsTest::listRequestPerColumn()
{
    QFETCH(QString, column);
    QFETCH(QString, tag);
    QFETCH(QString, path);
    QFETCH(QByteArray, method);
    QFETCH(QStringList, values);
    openNews(column, tag);
    const QList<ServerRequest> asked = service.requestsTo(path);
    // One opening sends exactly one list request.
    QCOMPARE(asked.size(), 1);
    const ServerRequest &request = asked.first();
    QCOMPARE(request.method, method);
    QCOMPARE(request.param(u"columnType"_s), column);
    QCOMPARE(request.param(u"columnTag"_s), values.at(0));
    // Information rows carry only columnTag, so typeName and tagName are checked only for the
    // sports rows.
    if (values.size() > 1) {
        QCOMPARE(request.param(u"typeName"_s), values.at(1));
        QCOMPARE(request.param(u"tagName"_s), values.at(2));
    }
    // The whole list is asked for as a single page: page 1 with 300 entries.
    QCOMPARE(request.param(u"pageSize"_s), u"300"_s);
    QCOMPARE(request.param(u"pageNo"_s), u"1"_s);
    // The reply filled infoArr, which the first play request below depends on.
    QVERIFY(!video->infoArr().isEmpty());
    // The first clip is asked for at once, with no source key.
    QCOMPARE(plays().size(), 1);
    QCOMPARE(plays().first().param(u"source"_s), QString());
    QCOMPARE(plays().first().param(u"videoType"_s), QString());
}

// The home's news section hands the tag over escaped; the server must not see "%25".
void VideoNewsTest::escapedTagReachesTheServerEscapedOnce()
{
    // toPercentEncoding gives the tag as %XX bytes; a second encoding would turn each "%" into
    // "%25".
    openNews(u"information"_s, QString::fromLatin1(QUrl::toPercentEncoding(u"国内"_s)));
    const ServerRequest request = service.requestsTo(kInformation).value(0);
    QCOMPARE(request.param(u"columnTag"_s), u"国内"_s);
    QVERIFY(!request.rawQuery.contains("%25"));
    // The sample service's information list has 12 entries; listUnderThePlayer counts the same 12
    // rows.
    QCOMPARE(video->infoArr().size(), 12);
}

void VideoNewsTest::listUnderThePlayer()
{
    openNews(u"information"_s, u"国内"_s);
    TableView *table = video->tableView();
    QVERIFY(table);
    // The table starts under the 20-point strip and the 180-point player (20 + 180 = 200) and
    // stops above the 44-point bar (568 - 200 - 44 = 324).
    QCOMPARE(ui::frame(table), QRectF(0, 200, 320, 324));
    QCOMPARE(table->numberOfRows(0), 12);
    // Rows are 78 points high and the section header is 40, which the scroll offsets in the later
    // tests depend on.
    QCOMPARE(table->rectForRow(IndexPath::forRow(0, 0)).height(), 78);
    QCOMPARE(table->rectForHeader(0).height(), 40);
    QWidget *header = table->headerView(0);
    QVERIFY(header);
    auto *label = header->findChild<Label *>();
    QCOMPARE(label->text(), u"相关推荐"_s);
    NewsTableViewCell *cell = cellAt(1);
    QVERIFY(cell);
    QCOMPARE(titleOf(cell)->text(), RecordJson::keyText(video->infoArr().at(1).title));
    QCOMPARE(ui::frame(ui::viewWithTag(cell->contentView(), NewsTableViewCell::kImageTag)), QRectF(8, 8, 98, 62));
    // Once the list has loaded, no busy indicator is left on the table.
    QCOMPARE(ViewTest::busyIndicators(table), 0);
}

void VideoNewsTest::openedOnARowMarksItAtTheTop_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("withRecord");
    QTest::newRow("catalogue, row 5") << 5 << true;
    QTest::newRow("home, row 0") << 0 << false;
}

void VideoNewsTest::openedOnARowMarksItAtTheTop()
{
    QFETCH(int, row);
    QFETCH(bool, withRecord);
    openNews(u"information"_s, u"国内"_s, row, withRecord);
    TableView *table = video->tableView();
    // Row 0 brings the "相关推荐" header along.
    QCOMPARE(table->contentOffset().y(), row ? table->rectForRow(IndexPath::forRow(row, 0)).top() : 0);
    for (TableViewCell *cell : table->visibleCells()) {
        const int index = table->indexPathForCell(cell)->row;
        // Only the marked row's title is green; the other visible titles are gray.
        QCOMPARE(titleOf(qobject_cast<NewsTableViewCell *>(cell))->textColor(),
                 index == row ? ui::rgb(79, 181, 19) : QColor(Qt::gray));
    }
    // Without a record, the player's share title stays empty.
    QCOMPARE(RecordJson::keyText(video->moviePlayer()->movieNewsShareModel.title), withRecord ? u"首条"_s : QString());
}

void VideoNewsTest::clipEndPlaysTheNextRow()
{
    openNews(u"information"_s, u"国内"_s, 5, true);
    // Clearing the log leaves only the plays caused by the clip's end.
    service.clearRequestLog();
    // The end of playback moves selectInfoCount from 5 to 6 and plays row 6's address.
    backEnd()->raiseFinish(MoviePlayer::FinishReason::PlaybackEnded);
    SETTLE();
    QCOMPARE(video->selectInfoCount(), 6);
    const InformationListModel &next = video->infoArr().at(6);
    QCOMPARE(plays().size(), 1);
    QCOMPARE(plays().first().param(u"linkUrl"_s), RecordJson::keyText(next.url));
    // Automatic plays carry no source, unlike the tapped row in rowTapSendsItsSite.
    QCOMPARE(plays().first().param(u"source"_s), QString());
    // The share record now follows the clip that is playing.
    QCOMPARE(video->moviePlayer()->movieNewsShareModel.title, next.title);
    // Row 6 is marked and has glided to the top.
    QCOMPARE(video->tableView()->contentOffset().y(), video->tableView()->rectForRow(IndexPath::forRow(6, 0)).top());
    // Row 6 has a built cell because it was scrolled into view.
    QVERIFY(cellAt(6));
    QCOMPARE(titleOf(cellAt(6))->textColor(), ui::rgb(79, 181, 19));
    QCOMPARE(titleOf(cellAt(7))->textColor(), QColor(Qt::gray));
    // Played and not recorded: news keeps no history.
    QVERIFY(service.requestsTo(service.serviceUrl(u"behavior.addBehavioral"_s).path()).isEmpty());
}

void VideoNewsTest::nothingAfterTheLastRow()
{
    // Row 11 is the last of the 12 rows.
    openNews(u"information"_s, u"国内"_s, 11, true);
    service.clearRequestLog();
    backEnd()->raiseFinish(MoviePlayer::FinishReason::PlaybackEnded);
    SETTLE();
    QVERIFY(plays().isEmpty());
    // With no row after it, the marked row stays at 11.
    QCOMPARE(video->selectInfoCount(), 11);
    // A row beyond the list the server gave neither advances nor reads out of range.
    video->setSelectInfoCount(40);
    // This calls the finish handler directly, with no back-end event.
    video->currentMoviePlayDidFinish();
    SETTLE();
    QVERIFY(plays().isEmpty());
}

void VideoNewsTest::rowTapSendsItsSite()
{
    openNews(u"information"_s, u"国内"_s, 0, true);
    service.clearRequestLog();
    NewsTableViewCell *cell = cellAt(2);
    QVERIFY(ViewTest::tap(cell, __FILE__, __LINE__));
    SETTLE();
    QCOMPARE(video->selectInfoCount(), 2);
    const InformationListModel &tapped = video->infoArr().at(2);
    QCOMPARE(plays().size(), 1);
    QCOMPARE(plays().first().param(u"linkUrl"_s), RecordJson::keyText(tapped.url));
    // A tapped row sends its website_en as the source key.
    QCOMPARE(plays().first().param(u"source"_s), RecordJson::keyText(tapped.website_en));
    // This makes sure the comparison above is not between two empty strings.
    QVERIFY(!RecordJson::keyText(tapped.website_en).isEmpty());
    // The share record stays the first clip's.
    QCOMPARE(RecordJson::keyText(video->moviePlayer()->movieNewsShareModel.title), u"首条"_s);
    QCOMPARE(video->tableView()->contentOffset().y(), video->tableView()->rectForRow(IndexPath::forRow(2, 0)).top());
}

void VideoNewsTest::failedListHidesTheBusyIndicator()
{
    // Points the API at an address where the list request fails, which is what this test needs.
    RemoteServerManager::shareInstance().setApiServer(QUrl(u"http://127.0.0.1:9"_s));
    auto screen = std::make_unique<VideoPlayViewController>(MovieType::kNews, u"information"_s, u"国内"_s);
    video = screen.get();
    // The push is not animated and the clock is not advanced, so the indicator can be seen before
    // any load finishes.
    pushInWindow(std::move(screen), false);
    QVERIFY(video->tableView());
    // While the list is loading, the table shows one busy indicator.
    QCOMPARE(ViewTest::busyIndicators(video->tableView()), 1);
    SETTLE();
    // The API server is set back before the checks, so a failed check does not leave later tests
    // on the failing address.
    RemoteServerManager::shareInstance().setApiServer(service.baseUrl());
    QCOMPARE(ViewTest::busyIndicators(video->tableView()), 0);
    QVERIFY(video->infoArr().isEmpty());
}

QTEST_MAIN(VideoNewsTest)
#include "tst_videonews.moc"
