// Frame time of scrolling a 200-cell poster grid offscreen: each frame moves the grid by
// 12 points (720 points a second at 60 frames) and paints the whole window.
#include "CollectionView.h"
#include "ToolkitDemo.h"
#include "Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

class PosterGrid : public QObject, public CollectionViewDataSource
{
public:
    int numberOfItems(CollectionView *, int) override { return 200; }
    CollectionViewCell *cellForItem(CollectionView *cv, const IndexPath &p) override
    {
        auto *cell = static_cast<DemoPosterCell *>(cv->dequeueReusableCell(QStringLiteral("MovieCell"), p));
        cell->fill(QStringLiteral("示例影片 %1").arg(p.row + 1),
                   QStringLiteral("%1.%2万次播放").arg(p.row % 9 + 1).arg(p.row % 10));
        return cell;
    }
};

void BM_ScrollPosterGrid(benchmark::State &state)
{
    Window window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    FlowLayout layout;
    layout.itemSize = QSizeF(97, 164);
    layout.sectionInset = QMarginsF(7, 10, 7, 10);
    layout.minimumInteritemSpacing = 4;
    layout.minimumLineSpacing = 8;
    CollectionView grid(QRectF(0, 64, 320, 568 - 64 - 49), layout, &window);
    grid.registerClass(QStringLiteral("MovieCell"), [] { return new DemoPosterCell; });
    PosterGrid source;
    grid.setDataSource(&source);
    grid.reloadData();
    grid.show();
    QImage frame(window.size() * 2, QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(2);
    const qreal bottom = grid.maximumOffset().y();
    qreal y = 0;
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        y = y + 12 > bottom ? 0 : y + 12;
        grid.setContentOffset(QPointF(0, y));
        {
            QPainter painter(&frame);
            window.render(&painter);
        }
        times.push_back(timer.nsecsElapsed() / 1e6);
        benchmark::DoNotOptimize(frame.bits());
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["cells_made"] = grid.createdCellCount();
}
BENCHMARK(BM_ScrollPosterGrid)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
