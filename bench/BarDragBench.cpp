// What a user waits for while dragging a tile along a row of 40 tiles (offscreen): each drag
// move event delivered through the row's window, with whatever it starts (leaving one tile and
// entering the next, the insertion indicator, the outline) and the repaint it asks for, next to
// a bare Qt widget with 40 plain children that accept the same drag and repaint on each enter.
// Prints the median, the 99th percentile and the slowest event of each, and the ratios.

#include <stdlib.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/bars/BarContent.h"
#include "app/bars/BarState.h"
#include "app/bars/BarTile.h"
#include "app/bars/BarView.h"
#include "app/bars/TileDragData.h"
#include "bench/BenchRow.h"

namespace quorvel {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int tileCount = 40;
constexpr int sweeps = 5;

struct Figures {
    double median = 0;
    double p99 = 0;
    double slowest = 0;
    long over2ms = 0;  // events that took longer than 2 ms
};

// Enters `window` at the first point, then times each move along `path`, each followed by the
// repaint it asked for; the drag leaves the window at the end.
Figures timeMoves(QWidget& window, const std::vector<QPoint>& path, QMimeData& data) {
    QWindow* handle = window.windowHandle();
    QDragEnterEvent enter(path.front(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    std::vector<double> samples;
    samples.reserve(path.size());
    for (const QPoint& point : path) {
        const auto start = Clock::now();
        QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(handle, &move);
        QCoreApplication::processEvents();
        samples.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(handle, &leave);
    QCoreApplication::processEvents();
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples[samples.size() * 99 / 100], samples.back(),
            std::count_if(samples.begin(), samples.end(), [](double us) { return us > 2000; })};
}

// Every second point along the middle of `widget`, from end to end, `sweeps` times.
std::vector<QPoint> sweep(const QWidget& widget) {
    std::vector<QPoint> path;
    for (int round = 0; round < sweeps; ++round) {
        for (int x = 1; x < widget.width() - 1; x += 2) path.emplace_back(x, widget.height() / 2);
    }
    return path;
}

// The bare anchor: 40 children 48 points wide, 6 apart, that take the drag and repaint their
// parent when it enters them.
class BareTile : public QWidget {
public:
    explicit BareTile(QWidget* parent) : QWidget(parent) { setAcceptDrops(true); }

protected:
    void dragEnterEvent(QDragEnterEvent* event) override {
        event->acceptProposedAction();
        parentWidget()->update();
    }
    void dragMoveEvent(QDragMoveEvent* event) override { event->acceptProposedAction(); }
    void dragLeaveEvent(QDragLeaveEvent*) override { parentWidget()->update(); }
};

void rowDrag() {
    std::vector<PlistValue> tiles;
    for (int i = 0; i < tileCount; ++i) {
        tiles.push_back(DockTile::app("App" + std::to_string(i),
                                      "/Applications/App" + std::to_string(i) + ".app",
                                      "com.example.app" + std::to_string(i)));
    }
    bench::BenchRow row(DockLayout::make(tiles, {}, 48.0));
    BarView& view = row.view();
    BarState& state = row.state();
    view.show();
    QCoreApplication::processEvents();
    if (view.content()->tiles().size() != tileCount) std::printf("the row lost its tiles\n");

    state.setDragging(BarState::Dragged{row.row(), row.profile(), DockSection::apps, 0});
    QCoreApplication::processEvents();
    std::unique_ptr<QMimeData> data(TileDragData::tileItemProvider());
    const Figures drag = timeMoves(view, sweep(view), *data);
    state.setDragging(std::nullopt);

    QWidget bare;
    bare.resize(view.size());
    for (int i = 0; i < tileCount; ++i) {
        (new BareTile(&bare))->setGeometry(80 + i * 54, (bare.height() - 54) / 2, 48, 54);
    }
    bare.show();
    QCoreApplication::processEvents();
    const Figures anchor = timeMoves(bare, sweep(bare), *data);

    std::printf(
        "drag move events over a row of %d tiles (%zu moves): median %.0f us, p99 %.0f us, "
        "slowest %.0f us, %ld over 2 ms; bare Qt widget with %d children: median %.0f us, p99 "
        "%.0f us, slowest %.0f us, %ld over 2 ms; ratios: median %.2f, p99 %.2f\n",
        tileCount, sweep(view).size(), drag.median, drag.p99, drag.slowest, drag.over2ms, tileCount,
        anchor.median, anchor.p99, anchor.slowest, anchor.over2ms, drag.median / anchor.median,
        drag.p99 / anchor.p99);
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    quorvel::rowDrag();
    return 0;
}
