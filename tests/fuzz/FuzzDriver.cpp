// A small, deterministic mutation fuzzer for the targets of this folder (each defines
// LLVMFuzzerTestOneInput, so the same targets also build with libFuzzer where a compiler has it).
// It runs every seed, then mutated seeds until the time or run budget is spent. An input that
// crashes, trips a sanitizer or runs longer than the hang limit is saved in the crash folder.
//
//   fuzz_<target> [--seconds S] [--runs N] [--seed K] [--crashes DIR] SEED_FILE_OR_FOLDER...
//
// QUORVEL_FUZZ_SECONDS and QUORVEL_FUZZ_SEED in the environment override the budget and the seed.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Weak, so the address is null when no sanitizer runtime is linked in; main() tests it before the
// call.
extern "C" void __sanitizer_set_death_callback(void (*)(void)) __attribute__((weak));

namespace {

namespace fs = std::filesystem;
using Input = std::vector<std::uint8_t>;

// Applies to each input by itself, through the alarm that main() sets around it.
constexpr unsigned hangSeconds = 10;

// Set only while an input runs, and not owned. The signal handler and the sanitizer callback find
// the bytes to save through it.
const Input* current = nullptr;
// A fixed buffer, filled by main() before the handlers are installed, so that saving needs no
// allocation in a process whose heap may be broken.
char crashPath[4096] = "crash-input";

// Async-signal-safe enough: plain write(2) of the input being run.
void saveCurrent() {
    // Null when the process dies between inputs, for instance while seeds are loading; there is
    // nothing to save then.
    if (!current) return;
    int fd = ::open(crashPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return;
    std::size_t done = 0;
    // write() may take fewer bytes than asked for, so the rest is offered again until it is all
    // out or an error stops it. An empty input still leaves an empty file.
    while (done < current->size()) {
        ssize_t n = ::write(fd, current->data() + done, current->size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    static const char message[] = "\nfuzz: the input was saved as ";
    [[maybe_unused]] ssize_t a = ::write(2, message, sizeof message - 1);
    [[maybe_unused]] ssize_t b = ::write(2, crashPath, std::strlen(crashPath));
    [[maybe_unused]] ssize_t c = ::write(2, "\n", 1);
}

// Saves the input, then restores the default action and raises the signal again, so the process
// still ends as a crash for whoever started it. A hang goes on as SIGABRT, whose handler is this
// one too: it saves the same bytes a second time and then ends the process.
void onFatalSignal(int signal) {
    if (signal == SIGALRM) {
        static const char message[] = "\nfuzz: an input ran longer than the hang limit\n";
        [[maybe_unused]] ssize_t n = ::write(2, message, sizeof message - 1);
    }
    saveCurrent();
    ::signal(signal, SIG_DFL);
    ::raise(signal == SIGALRM ? SIGABRT : signal);
}

// Takes the files directly inside a folder, without going deeper, and reads other paths as single
// files. The order of the paths is kept.
std::vector<Input> loadSeeds(const std::vector<std::string>& paths) {
    std::vector<Input> seeds;
    auto load = [&](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    for (const std::string& path : paths) {
        if (fs::is_directory(path)) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(path)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
            // The order of a directory listing is unspecified. Seeds are picked by index, so
            // without the sort one seed number could give different inputs on different machines.
            std::sort(files.begin(), files.end());
            for (const fs::path& file : files) load(file);
        } else {
            load(path);
        }
    }
    // The mutator indexes into the seeds, so there must be at least one, even if it is empty.
    if (seeds.empty()) seeds.emplace_back();
    return seeds;
}

// Tokens that matter to the formats fuzzed here: JSON, XML and the binary property list. The
// XML ones include markup that readers end in different places.
const std::vector<std::string>& tokens() {
    // Strings with a length rather than plain pointers, since one entry is a single null byte that
    // would otherwise read as empty.
    static const std::vector<std::string> list = {"{",
                                                  "}",
                                                  "[",
                                                  "]",
                                                  "\"",
                                                  ",",
                                                  ":",
                                                  "null",
                                                  "true",
                                                  "1e400",
                                                  "-0",
                                                  "1.5",
                                                  "99999999999999999999",
                                                  "\\u0000",
                                                  "\\ud800",
                                                  "<array>",
                                                  "</array>",
                                                  "<dict>",
                                                  "</dict>",
                                                  "<key>",
                                                  "</key>",
                                                  "<string>",
                                                  "<integer>",
                                                  "<real>",
                                                  "<date>",
                                                  "<data>",
                                                  "&#0;",
                                                  "&#x10FFFF;",
                                                  "<![CDATA[",
                                                  "]]>",
                                                  "<!--",
                                                  "-->",
                                                  "<!-->",
                                                  "<?>",
                                                  "<?x ",
                                                  "?>",
                                                  "'",
                                                  "<!DOCTYPE plist [",
                                                  "<!ENTITY e \"<dict>\">",
                                                  "]>",
                                                  "<plist>",
                                                  "<array a=\"/>\">",
                                                  "bplist00",
                                                  std::string(1, '\0'),
                                                  "\xFF",
                                                  "\xC3\xA9",
                                                  "\xF0\x9F\x98\x80",
                                                  "{\"i\":",
                                                  "{\"r\":",
                                                  "{\"t\":1e12}",
                                                  "{\"o\":{",
                                                  "{\"a\":[",
                                                  "\"persistent-apps\"",
                                                  "\"tilesize\""};
    return list;
}

// Makes new inputs from the seeds. Its one generator also serves main()'s choice of seed, so the
// whole sequence follows from the seed number, and one extra draw anywhere changes all later
// inputs.
class Mutator {
public:
    explicit Mutator(std::uint64_t seed) : random_(seed) {}

    // Stacks one to six random steps on a copy of the base; the seeds themselves stay unchanged.
    Input mutate(const Input& base, const std::vector<Input>& seeds) {
        Input out = base;
        int rounds = 1 + static_cast<int>(below(6));
        for (int i = 0; i < rounds; ++i) step(out, seeds);
        // Caps the result at 4 MiB (4194304 bytes), as steps that repeat or splice can make it
        // grow.
        if (out.size() > (1u << 22)) out.resize(1u << 22);
        return out;
    }

    // A number from 0 to n - 1. Zero is handled apart because n - 1 would wrap round to the
    // largest size. The standard leaves the distribution's method open, so another library may
    // draw other numbers from the same seed.
    std::size_t below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

private:
    void step(Input& out, const std::vector<Input>& seeds) {
        static const std::uint8_t interesting[] = {0x00, 0x01, 0x0F, 0x10, 0x13, 0x14,
                                                   0x33, 0x5F, 0x6F, 0x7F, 0x80, 0xA0,
                                                   0xAF, 0xD0, 0xDF, 0xFE, 0xFF};
        // May equal the size, which lets the inserting cases append and work on an empty input.
        // The cases that read or erase from here first check that it lies inside.
        std::size_t at = below(out.size() + 1);
        // Nine equally likely steps: 0 to 7, and 8 as the default.
        switch (below(9)) {
            case 0:
                if (!out.empty())
                    out[below(out.size())] ^= static_cast<std::uint8_t>(1u << below(8));
                break;
            case 1:
                if (!out.empty()) out[below(out.size())] = interesting[below(sizeof interesting)];
                break;
            case 2: {
                std::size_t n = 1 + below(8);
                for (std::size_t i = 0; i < n; ++i) {
                    out.insert(out.begin() + static_cast<std::ptrdiff_t>(at),
                               static_cast<std::uint8_t>(below(256)));
                }
                break;
            }
            case 3:
                if (at < out.size()) {
                    // Limited by what is left: at position 98 of 100 bytes, one or two can go.
                    std::size_t n = 1 + below(std::min<std::size_t>(out.size() - at, 64));
                    out.erase(out.begin() + static_cast<std::ptrdiff_t>(at),
                              out.begin() + static_cast<std::ptrdiff_t>(at + n));
                }
                break;
            case 4:
                if (at < out.size()) {
                    std::size_t n = 1 + below(std::min<std::size_t>(out.size() - at, 256));
                    // A copy, because inserting a vector's own range into itself is not allowed:
                    // its iterators would not stay valid.
                    Input chunk(out.begin() + static_cast<std::ptrdiff_t>(at),
                                out.begin() + static_cast<std::ptrdiff_t>(at + n));
                    // Up to 64 further copies of up to 256 bytes, at most 16384 more. Repeating an
                    // opening token this way gives deeply nested input.
                    std::size_t times = 1 + below(64);
                    for (std::size_t i = 0; i < times; ++i) {
                        out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), chunk.begin(),
                                   chunk.end());
                    }
                }
                break;
            case 5: {
                // Splices in a piece of a seed, possibly the one this input started from. The
                // source is the seed and not `out`, so no copy is needed.
                const Input& other = seeds[below(seeds.size())];
                if (other.empty()) break;
                std::size_t from = below(other.size());
                std::size_t n = 1 + below(other.size() - from);
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(at),
                           other.begin() + static_cast<std::ptrdiff_t>(from),
                           other.begin() + static_cast<std::ptrdiff_t>(from + n));
                break;
            }
            case 6:
                // A big-endian number near a boundary, where tables and counts sit.
                if (out.size() >= 8) {
                    // One, two, four or eight bytes; the size check above keeps the subtraction
                    // for `place` from wrapping.
                    std::size_t width = std::size_t{1} << below(4);
                    // Either a run of one to 64 set bits, such as 255 after a shift by 56, or a
                    // small number up to 299. Bits that do not fit the width are dropped.
                    std::uint64_t value = below(2) ? ~std::uint64_t{0} >> below(64) : below(300);
                    std::size_t place = below(out.size() - width + 1);
                    for (std::size_t i = 0; i < width; ++i) {
                        // Highest byte first: 300 in four bytes becomes 00 00 01 2C.
                        out[place + i] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
                    }
                }
                break;
            case 7: {
                const std::string& token = tokens()[below(tokens().size())];
                out.insert(out.begin() + static_cast<std::ptrdiff_t>(at), token.begin(),
                           token.end());
                break;
            }
            default:
                // Always shorter than before, and possibly empty.
                if (!out.empty()) out.resize(below(out.size()));
                break;
        }
    }

    std::mt19937_64 random_;
};

}  // namespace

int main(int argc, char** argv) {
    // Zero means no limit, here and for `runs`.
    double seconds = 0;
    std::uint64_t runs = 0;
    std::uint64_t seed = 1;
    std::string crashes = ".";
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Moves `i` on, so that an option's value is not taken for a seed path too. A missing
        // value reads as empty, which the number options turn into 0.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--seconds") {
            seconds = std::atof(next().c_str());
        } else if (arg == "--runs") {
            runs = std::strtoull(next().c_str(), nullptr, 10);
        } else if (arg == "--seed") {
            seed = std::strtoull(next().c_str(), nullptr, 10);
        } else if (arg == "--crashes") {
            crashes = next();
        } else {
            paths.push_back(arg);
        }
    }
    // The longer runs of scripts/fuzz reuse the tests' command lines with a time budget instead.
    if (const char* budget = std::getenv("QUORVEL_FUZZ_SECONDS"); budget && *budget) {
        // The time budget replaces a run count from the command line; keeping both would stop at
        // whichever came first.
        seconds = std::atof(budget);
        runs = 0;
    }
    if (const char* chosen = std::getenv("QUORVEL_FUZZ_SEED"); chosen && *chosen) {
        seed = std::strtoull(chosen, nullptr, 10);
    }
    // With neither limit set the loop below would never end.
    if (seconds <= 0 && runs == 0) runs = 1000;
    // Must exist before a crash, since saveCurrent() creates only the file.
    fs::create_directories(crashes);
    // For a program called fuzz_x, seed 1 and the default folder this gives ./crash-fuzz_x-1. The
    // same seed writes to the same file again.
    std::snprintf(crashPath, sizeof crashPath, "%s/crash-%s-%llu", crashes.c_str(),
                  fs::path(argv[0]).filename().c_str(), static_cast<unsigned long long>(seed));
    for (int s : {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGALRM}) ::signal(s, onFatalSignal);
    // A sanitizer may end the process without raising one of these signals, so it gets its own way
    // to saveCurrent().
    if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(saveCurrent);

    const std::vector<Input> seeds = loadSeeds(paths);
    // The pointer is set before the alarm starts and cleared after it stops, so a timeout always
    // finds its input. An exception that leaves the target ends in abort() and is saved through
    // SIGABRT.
    auto run = [&](const Input& input) {
        current = &input;
        ::alarm(hangSeconds);
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ::alarm(0);
        current = nullptr;
    };
    // The seeds run unchanged first and count towards neither budget.
    for (const Input& input : seeds) run(input);

    Mutator mutator(seed);
    // Starts after the seeds have run, and is looked at only when a time was given.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::uint64_t done = 0;
    // With both limits set, the first one reached ends the loop. The clock is read between inputs,
    // so the last one may run past the deadline.
    while ((runs == 0 || done < runs) &&
           (seconds <= 0 || std::chrono::steady_clock::now() < deadline)) {
        Input input = mutator.mutate(seeds[mutator.below(seeds.size())], seeds);
        run(input);
        ++done;
    }
    // Reached only when nothing failed, as a crash, hang or sanitizer report ends the process
    // earlier.
    std::printf("%s: %zu seeds and %llu mutated inputs, no failure\n",
                fs::path(argv[0]).filename().c_str(), seeds.size(),
                static_cast<unsigned long long>(done));
    return 0;
}
