// What the user waits for in the more-apps list: validating a full feed (200 entries, 262 144
// bytes) next to Python's json.loads of the same document, and opening the window to its first
// painted frame next to a bare Qt window with one label. Prints the medians and both ratios.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProcess>
#include <QTemporaryFile>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <vector>

#include "bench/MedianTime.h"
#include "more-apps/MoreAppsList.h"
#include "more-apps/MoreAppsListView.h"
#include "more-apps/MoreAppsValidator.h"
#include "more-apps/MoreAppsView.h"

namespace {

using Clock = std::chrono::steady_clock;
using quorvel::MoreAppsValidator::maxBytes;

// Samples in seconds, one per iteration; the benchmarks fill these and main reads them once all
// have run. A benchmark left out by a filter leaves its vector empty.
std::vector<double> validateSamples, pythonSamples, windowSamples, bareSamples;

// 200 entries with long texts in several languages, filled out to exactly the byte limit.
QByteArray fullFeed() {
    nlohmann::json apps = nlohmann::json::array();
    for (int index = 0; index < 200; ++index) {
        const std::string id = "app-" + std::to_string(index);
        nlohmann::json localized = nlohmann::json::object();
        for (const char* language : {"es", "fr", "de", "it"}) {
            // Texts mix ASCII with a two-byte UTF-8 letter, so lengths are in bytes: each
            // localized detail is 100 + 1 + 2 + 2 = 105 bytes.
            localized[language] = {{"name", std::string("Nombre ") + language + " " + id},
                                   {"detail", std::string(100, 'd') + " " + language + "é"}};
        }
        apps.push_back({{"id", id},
                        {"name", "Name of " + id},
                        {"detail", std::string(110, 'x') + " détail"},
                        {"symbol", "star"},
                        {"tint", "teal"},
                        {"url", "https://kestrelworks.test/mac/" + id},
                        {"bundleId", "test.kestrelworks." + id},
                        {"localized", localized}});
    }
    QByteArray document =
        QByteArray::fromStdString(nlohmann::json({{"schema", 1}, {"apps", apps}}).dump());
    // Index 1 is just behind the opening brace, where JSON ignores spaces, so the padding changes
    // the size but not the content. A document already over the limit is left as it is, and the
    // size check in Validate reports it.
    if (document.size() < maxBytes) document.insert(1, QByteArray(maxBytes - document.size(), ' '));
    return document;
}

using quorvel::bench::median;

// Times decode alone: the feed is built before the loop, and the decoded result is destroyed only
// after the clock has been read.
void Validate(benchmark::State& state) {
    const QByteArray document = fullFeed();
    // After SkipWithError the loop below runs no iteration, so no sample of a wrong size gets into
    // the medians.
    if (document.size() != maxBytes) state.SkipWithError("the feed is not at the byte limit");
    for (auto _ : state) {
        const auto start = Clock::now();
        auto feed = quorvel::MoreAppsValidator::decode(document, 200);
        benchmark::DoNotOptimize(feed);
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        validateSamples.push_back(seconds);
    }
}
BENCHMARK(Validate)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

// Python's json.loads of the same bytes, median of 15 runs of 20 loads each.
void PythonJsonLoads(benchmark::State& state) {
    QTemporaryFile file;
    // A short write or an error (-1) both differ from maxBytes, so Python does not get a truncated
    // document.
    if (!file.open() || file.write(fullFeed()) != maxBytes) {
        state.SkipWithError("cannot write the feed");
        return;
    }
    // Python opens the file by name in another process, so bytes still in Qt's write buffer have
    // to reach the file first.
    file.flush();
    // The file is read before the timing starts. Each of the 15 results is the total of 20 loads,
    // hence the division: a median total of 0.04 s prints 0.002 s per load.
    const QString program = QStringLiteral(
        "import json, statistics, timeit, sys\n"
        "d = open(sys.argv[1], 'rb').read()\n"
        "t = timeit.repeat(lambda: json.loads(d), number=20, repeat=15)\n"
        "print(statistics.median(t) / 20)\n");
    for (auto _ : state) {
        QProcess python;
        python.start(QStringLiteral("python3"), {QStringLiteral("-c"), program, file.fileName()});
        // Waits up to a minute; the result is also false when python3 cannot be started.
        if (!python.waitForFinished(60000) || python.exitCode() != 0) {
            state.SkipWithError("python3 did not run");
            return;
        }
        const double seconds = python.readAllStandardOutput().trimmed().toDouble();
        state.SetIterationTime(seconds);
        pythonSamples.push_back(seconds);
    }
}
// Three iterations are enough, as each one is already a median of 15 timings.
BENCHMARK(PythonJsonLoads)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// Seconds from making a window to the first paint of anything in it.
class FirstPaint : public QObject {
public:
    // Null until the window has been made, so paints that happen during its making match nothing.
    QWidget* window = nullptr;
    bool painted = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        // The filter sits on the application and sees events of all kinds of objects, so the
        // widget check has to come before the cast. Comparing window() lets a paint of a child
        // widget count too.
        if (event->type() == QEvent::Paint && object->isWidgetType() &&
            static_cast<QWidget*>(object)->window() == window)
            painted = true;
        // Lets the event go on to its receiver. The flag is thus set just before the painting, but
        // the waiting loop reads it only after event processing has returned, so the painting is
        // part of the time.
        return false;
    }
};

// `make` returns a new top-level window, which this function owns and deletes. The filter is
// installed before the clock starts, since a paint may arrive while show() is still running. The
// wait ends only with a paint, so the window must be one that can be shown.
template <typename Make>
double timeToFirstPaint(Make make) {
    FirstPaint watch;
    qApp->installEventFilter(&watch);
    const auto start = Clock::now();
    watch.window = make();
    watch.window->show();
    while (!watch.painted) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    qApp->removeEventFilter(&watch);
    delete watch.window;
    // Handles events left over from the deletion here, outside the timed span, so that they do not
    // burden the next opening.
    QCoreApplication::processEvents();
    return seconds;
}

// The shell shared by both sides: same flags, size and layout, so the ratio compares only what is
// put inside. The caller takes ownership.
QWidget* fixedWindow() {
    auto* window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                            Qt::WindowCloseButtonHint);
    window->setFixedSize(440, 400);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    return window;
}

void OpenMoreAppsWindow(benchmark::State& state) {
    for (auto _ : state) {
        // Every opening starts as the first of the process does: from the fallback feed.
        quorvel::MoreAppsList::memory().reset();
        // The clock starts inside timeToFirstPaint, so the reset above is not timed, while
        // building the view is.
        const double seconds = timeToFirstPaint([] {
            QWidget* window = fixedWindow();
            window->setWindowTitle(quorvel::MoreAppsListView::title());
            window->layout()->addWidget(
                new quorvel::MoreAppsListView(quorvel::MoreAppsView::config(), window));
            return window;
        });
        state.SetIterationTime(seconds);
        windowSamples.push_back(seconds);
    }
}

void OpenBareWindow(benchmark::State& state) {
    for (auto _ : state) {
        const double seconds = timeToFirstPaint([] {
            QWidget* window = fixedWindow();
            window->setWindowTitle(QStringLiteral("Bare"));
            window->layout()->addWidget(new QLabel(QStringLiteral("One label"), window));
            return window;
        });
        state.SetIterationTime(seconds);
        bareSamples.push_back(seconds);
    }
}
// Benchmarks run in the order of registration, so the bare window bears what the first window of
// the process costs. With 30 samples one slow opening hardly moves the median.
BENCHMARK(OpenBareWindow)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenMoreAppsWindow)->Iterations(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Has to precede QApplication, whose constructor chooses the platform plugin. A platform set
    // by the user is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Both sides are needed: with --benchmark_filter=Validate there are no Python samples, their
    // median would be 0 and the ratio would divide by it.
    if (!validateSamples.empty() && !pythonSamples.empty()) {
        std::printf(
            "\nvalidate 200 entries, 262144 bytes: median %.2f ms; python json.loads %.2f ms; "
            "ratio %.2f\n",
            median(validateSamples) * 1000, median(pythonSamples) * 1000,
            median(validateSamples) / median(pythonSamples));
    }
    // Seconds become milliseconds for printing; a ratio above 1 means the app's window takes
    // longer than the bare one.
    if (!windowSamples.empty() && !bareSamples.empty()) {
        std::printf(
            "open to first paint: More Mac Apps %.2f ms; bare Qt window %.2f ms; ratio %.2f\n",
            median(windowSamples) * 1000, median(bareSamples) * 1000,
            median(windowSamples) / median(bareSamples));
    }
    return 0;
}
