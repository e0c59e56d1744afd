// What a user waits for when a row of 40 tiles follows a change of its profile (offscreen): the
// model's change, the row's queued rebuild, its layout and one painting of the row, next to a
// bare Qt widget whose 40 labels are made again, laid out and painted. The change moves the first
// tile to the end, so every tile shows another app than before. Prints medians and the ratio.

#include <stdlib.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "app/bars/BarContent.h"
#include "app/bars/BarLauncher.h"
#include "app/bars/BarState.h"
#include "app/bars/BarView.h"
#include "app/model/AppModel.h"
#include "app/views/TileIcons.h"
#include "bench/BenchModel.h"
#include "bench/MedianTime.h"
#include "platform/fake/MemoryFileIcons.h"
#include "platform/fake/MemoryWindowScanner.h"
#include "platform/fake/MemoryWorkspace.h"
#include "tests/support/TempFolder.h"

namespace quorvel {
namespace {

constexpr int tileCount = 40;
constexpr int runs = 300;

// The queued work a change leaves: the view's refresh, then the layout requests it posts.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

void rowRebuild() {
    test::TempFolder apps;
    auto icons = std::make_shared<MemoryFileIcons>();
    std::vector<PlistValue> tiles;
    for (int i = 0; i < tileCount; ++i) {
        const std::filesystem::path path = apps.path() / ("App" + std::to_string(i) + ".app");
        std::filesystem::create_directories(path);
        QPixmap picture(128, 128);
        picture.fill(QColor::fromHsv(i * 9, 200, 220));
        icons->setIcon(QString::fromStdString(path.string()), QIcon(picture));
        tiles.push_back(DockTile::app("App" + std::to_string(i), path.string(),
                                      "com.example.app" + std::to_string(i)));
    }
    TileIcons::install(std::make_shared<TileIcons>(icons));
    std::vector<PlistValue> moved(tiles.begin() + 1, tiles.end());
    moved.push_back(tiles.front());
    const DockLayout first = DockLayout::make(tiles, {}, 48.0);
    const DockLayout second = DockLayout::make(moved, {}, 48.0);

    bench::BenchModel made;
    AppModel& model = made.model();
    Uuid profile = Uuid::random();
    model.editLibrary([&](ProfileLibrary& library) {
        library.profiles.push_back(Profile(profile, "Forty", "dock.rectangle", first, 0));
    });
    Uuid row;
    model.editSettings([&](AppSettings& settings) {
        settings.bars.showRows = true;
        row = settings.bars.rows().front().id;
    });

    BarState state;
    state.setAvailableLength(3000);
    MemoryWorkspace workspace;
    MemoryWindowScanner windows;
    BarLauncher launcher({model, [&workspace] { return &workspace; }, windows, [] {}});
    BarView view({model, state, launcher}, row);
    view.resize(view.sizeHint());
    settle();
    QPixmap canvas(view.sizeHint());

    bool flip = false;
    const double rebuild = bench::medianMicros(runs, [&] {
        flip = !flip;
        model.replaceLayout(profile, flip ? second : first);
        settle();
        view.render(&canvas);
    });
    if (view.content()->tiles().size() != tileCount) std::printf("the row lost its tiles\n");

    QWidget bare;
    auto* layout = new QHBoxLayout(&bare);
    std::vector<QLabel*> labels;
    QPixmap square(48, 48);
    square.fill(Qt::darkCyan);
    const double anchor = bench::medianMicros(runs, [&] {
        for (QLabel* label : labels) delete label;
        labels.clear();
        for (int i = 0; i < tileCount; ++i) {
            auto* label = new QLabel(&bare);
            label->setPixmap(square);
            layout->addWidget(label);
            labels.push_back(label);
        }
        bare.resize(bare.sizeHint());
        settle();
        bare.render(&canvas);
    });
    std::printf(
        "row of %d tiles after a library change (rebuild, layout, paint): median %.0f us; bare Qt "
        "widget with %d labels made again: median %.0f us; ratio %.2f\n",
        tileCount, rebuild, tileCount, anchor, rebuild / anchor);
    TileIcons::install(nullptr);
}

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    quorvel::rowRebuild();
    return 0;
}
