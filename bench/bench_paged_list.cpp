// Applying a page to a paged poster grid: thirty pages of 30 posters, the first by a pull-down and
// the others by pull-ups, against the sample service. What is timed is the delayed apply step
// alone (the rows appended or replaced and the grid redrawn), on the test clock; the requests
// are out of the timing. Appending the thirtieth page must not cost much more than the first
// (goal: at most 1.5 times), whatever the rows already shown.
#include "BenchSupport.h"
#include "CommonMethod.h"
#include "MovieCollectionViewCell.h"
#include "MovieModel.h"
#include "PagedList.h"
#include "PosterGridView.h"
#include "RefreshControl.h"
#include "RemoteServerManager.h"
#include "SampleService.h"
#include "Scheduler.h"
#include "Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// The reply reports totalPage = kPages, so pull-ups keep loading until thirty pages. Each page
// brings kRows rows, so a full run should end with 30 × 30 = 900 rows, which the benchmark checks
// after the last page.
constexpr int kPages = 30;
constexpr int kRows = 30;

// Every request gets this same body, whatever its pageNo, with ids 1 to 30 each time. The 900-row
// check therefore only passes if each page is appended as it arrives.
QByteArray pageBody()
{
    QJsonArray list;
    for (int i = 1; i <= kRows; ++i)
        list.append(QJsonObject{{"title", QStringLiteral("示例影片 %1").arg(i)},
                                {"id", QString::number(i)},
                                {"playCount", 1000 + i},
                                {"bpic", ""}});
    // The rows and totalPage sit under "tolva", the key that read passes to
    // CommonMethod::validateResult.
    return QJsonDocument(QJsonObject{{"tolva", QJsonObject{{"totalPage", kPages}, {"list", list}}}})
        .toJson(QJsonDocument::Compact);
}

// The grid asks this object for item counts and cells. The PagedList fills rows through read and
// makes the grid reload through rowsChanged, so rows is the state both sides share.
class GridList : public QObject, public CollectionViewDataSource
{
public:
    explicit GridList(QWidget *host)
    {
        // The grid sits 64 points down and is 568 − 64 − 49 = 455 points tall.
        grid = new PosterGridView(QRectF(0, 64, 320, 568 - 64 - 49), QStringLiteral("Cell"), this, nullptr, host);
        PagedList::Setup setup;
        setup.service = QStringLiteral("video.q");
        setup.pageSize = kRows;
        setup.identities = {QStringLiteral("SEARCH_RESULT_TYPE"), QStringLiteral("SEARCH_RESULT_REFRESH_TYPE"),
                            QStringLiteral("SEARCH_RESULT_MORE_TYPE")};
        // Called for each page request with that page's number and the configured size of kRows.
        setup.query = [](RequestQuery &query, quint64 page, int size) {
            query.keyPair()
                .add(QStringLiteral("pageNo"), qint64(page))
                .add(QStringLiteral("pageSize"), size)
                .add(QStringLiteral("columnType"), QStringLiteral("all"))
                .add(QStringLiteral("key"), QStringLiteral("星光"));
        };
        // Builds a MovieModel from the validated "tolva" value, hands its list and totalPage to
        // PagedList::rowsInto together with rows, and returns that call's result to the PagedList.
        setup.read = [this](const QJsonValue &reply) {
            const MovieModel model(CommonMethod::validateResult(reply, QStringLiteral("tolva")));
            return PagedList::rowsInto(rows, model.listArray, model.totalPage);
        };
        setup.showsRows = [this] { return !rows.isEmpty(); };
        setup.rowsChanged = [this] { grid->reloadData(); };
        setup.busy = PagedList::Busy::None;
        pages = new PagedList(this, setup);
        // Attaching the header and footer to the grid gives the RefreshControls that header() and
        // footer() return; timedApply pulls those to request the first page and the later ones.
        pages->addHeader(grid);
        pages->addFooter(grid);
    }

    int numberOfItems(CollectionView *, int) override { return int(rows.size()); }
    CollectionViewCell *cellForItem(CollectionView *view, const IndexPath &path) override
    {
        auto *cell = static_cast<MovieCollectionViewCell *>(view->dequeueReusableCell(QStringLiteral("Cell"), path));
        // Paths outside rows get the dequeued cell back without data instead of reading past the
        // end of the list.
        if (path.item() >= 0 && path.item() < rows.size()) {
            const MovieListModel &item = rows.at(path.item());
            cell->setCollectionCellDataWithImage(item.bpic, RecordJson::keyText(item.title),
                                                 RecordJson::keyText(item.playCount), Qt::darkGray);
        }
        return cell;
    }

    QList<MovieListModel> rows;
    PosterGridView *grid = nullptr;
    PagedList *pages = nullptr;
};

bool settle()
{
    // Waits up to 10 s for the request count to reach zero, returning false if it never does.
    return QTest::qWaitFor([] { return RemoteServerManager::shareInstance().activeRequestCount() == 0; }, 10000);
}

// Pulls, waits for the reply, then times the apply the clock runs.
double timedApply(TestClock &clock, RefreshControl *control)
{
    // The pull sends the request and settle waits for the reply. The apply happens only when the
    // test clock is advanced by kApplyDelay, so the timer measures that step alone, in
    // milliseconds, or gives −1 when the reply never came.
    control->beginRefreshing();
    if (!settle())
        return -1;
    QElapsedTimer timer;
    timer.start();
    clock.advance(PagedList::kApplyDelay);
    return timer.nsecsElapsed() / 1e6;
}

void BM_ApplyThirtyPages(benchmark::State &state)
{
    SampleService service;
    if (!service.start()) {
        state.SkipWithError("the sample service did not start");
        return;
    }
    // All requests go to the local service, and toasts are swallowed so nothing pops up during the
    // run.
    RemoteServerManager::shareInstance().setApiServer(service.baseUrl());
    RemoteServerManager::setToastPresenter([](const QString &) {});
    service.setReplyBody(service.serviceUrl(QStringLiteral("video.q")).path(), pageBody());
    Window window;
    // The window is shown, and so laid out and painted, without appearing on screen.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    std::vector<double> first, last;
    for (auto _ : state) {
        // A fresh clock and list each iteration, so every run starts from an empty grid.
        TestClock clock;
        GridList list(&window);
        list.grid->show();
        std::vector<double> applies;
        // Page 1 comes from the header (pull-down); pages 2 to 30, 29 in all, come from the footer
        // (pull-up).
        applies.push_back(timedApply(clock, list.pages->header()));
        for (int page = 2; page <= kPages; ++page)
            applies.push_back(timedApply(clock, list.pages->footer()));
        if (list.rows.size() != kPages * kRows) {
            state.SkipWithError("not every page was applied");
            return;
        }
        first.push_back(applies.front());
        last.push_back(applies.back());
    }
    // Takes a copy, sorts it and returns the middle element, index 7 of the 15 samples; an empty
    // vector gives 0.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["apply_1st_ms"] = median(first);
    state.counters["apply_30th_ms"] = median(last);
    // A first-page median of 0 gives a ratio of 0 rather than a division by zero.
    state.counters["ratio_30th_to_1st"] = median(first) > 0 ? median(last) / median(first) : 0;
}
BENCHMARK(BM_ApplyThirtyPages)->Unit(benchmark::kMillisecond)->Iterations(15);

} // namespace

int main(int argc, char **argv)
{
    // Startup and the benchmark run are left to runWidgetBenchmarks.
    return runWidgetBenchmarks(argc, argv);
}
