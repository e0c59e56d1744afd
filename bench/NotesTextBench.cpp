// How long the update bar's release-notes conversion takes on a 512 KiB description: a hostile
// one (thousands of unclosed script elements and tags) and an ordinary list of changes, against
// the anchor of one plain tag-stripping pass of Qt's regular expressions over the ordinary one.
// Prints the medians and the ratios at the end.

#include <benchmark/benchmark.h>

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/MedianTime.h"
#include "update-banner/UpdateBannerLogic.h"

namespace quorvel {
namespace {

// Counted in UTF-16 units of QString: 524,288 characters, which take 1 MiB in memory.
constexpr qsizetype size = 512 * 1024;

// Appends whole pieces until the size is reached, then cuts, so the text may end inside a tag. The
// hostile piece has 57 characters: 9,198 of them make 524,286, and the last two characters are
// "<s". `piece` must not be empty, or the loop would not end.
QString repeatedTo(const QString& piece) {
    QString text;
    text.reserve(size + piece.size());
    while (text.size() < size) text += piece;
    return text.left(size);
}

// Built on the first call, which lies inside the first timed iteration; the median of 21 samples
// keeps that one from counting.
const QString& hostile() {
    static const QString text =
        repeatedTo(QStringLiteral("<script type=\"x\">alert(1)<style><li<br &#x1F600 &amp;lt; "));
    return text;
}

const QString& ordinary() {
    static const QString text = repeatedTo(QStringLiteral(
        "<h2>Version 2.1</h2><ul><li>Rows follow the Dock&rsquo;s size&nbsp;again.</li>"
        "<li>Scrolling over the Dock is <b>faster</b>.</li></ul><p>Thanks &amp; enjoy!</p>\n"));
    return text;
}

std::vector<double> hostileSamples, ordinarySamples, anchorSamples;

// The result of `work` is a temporary that dies before the second clock reading, so freeing it is
// timed, alike for all three benchmarks.
template <typename Work>
void timed(benchmark::State& state, std::vector<double>& samples, Work work) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(work());
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        samples.push_back(seconds);
        state.SetIterationTime(seconds);
    }
}

void HostileNotes(benchmark::State& state) {
    timed(state, hostileSamples,
          [] { return UpdateBannerLogic::notesText(hostile(), QStringLiteral("html")); });
}
void OrdinaryNotes(benchmark::State& state) {
    timed(state, ordinarySamples,
          [] { return UpdateBannerLogic::notesText(ordinary(), std::nullopt); });
}
// Removes tags only: "<b>faster</b>" becomes "faster", while entities such as "&amp;" stay. The
// replacement works on a copy that detaches when changed, so the shared ordinary text remains
// intact for the other benchmark.
void StripTagsAnchor(benchmark::State& state) {
    static const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    timed(state, anchorSamples, [] { return QString(ordinary()).replace(tag, QString()); });
}

BENCHMARK(StripTagsAnchor)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OrdinaryNotes)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(HostileNotes)->Iterations(21)->UseManualTime()->Unit(benchmark::kMillisecond);

using quorvel::bench::median;

}  // namespace
}  // namespace quorvel

int main(int argc, char** argv) {
    using namespace quorvel;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The median of no samples is 0, so the check below also covers an anchor that was filtered
    // out and keeps the ratios from dividing by zero.
    const double anchor = median(anchorSamples);
    if (anchor > 0 && !hostileSamples.empty() && !ordinarySamples.empty()) {
        std::printf(
            "\nmedians: hostile %.2f ms, ordinary %.2f ms, one tag-stripping pass %.2f ms\n",
            median(hostileSamples) * 1000, median(ordinarySamples) * 1000, anchor * 1000);
        // With an anchor of 4 ms, a conversion of 6 ms prints as 1.50.
        std::printf("ratio to one tag-stripping pass: hostile %.2f, ordinary %.2f\n",
                    median(hostileSamples) / anchor, median(ordinarySamples) / anchor);
    }
}
