#include "core/profiles/LibraryFile.h"

#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "base/Parallel.h"
#include "core/dock/CodingError.h"
#include "core/dock/JsonNode.h"
#include "core/dock/JsonOutput.h"
#include "core/profiles/ProfileJsonDecoding.h"
#include "core/profiles/ProfileJsonText.h"

namespace quorvel {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view readFailure = "Cannot read the profile library";
constexpr std::string_view writeFailure = "Cannot write the profile library";
constexpr std::string_view moveFailure = "Cannot move the damaged profile library aside";

// The time in whole seconds as `format` writes it, in UTC or in the local time zone; for file
// names, so no ":" in the format.
std::string fileStamp(ReferenceDate now, const char* format, bool local) {
    double unixSeconds = std::floor(unixSecondsOf(now));
    if (!std::isfinite(unixSeconds)) unixSeconds = 0;
    auto seconds = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    if (local) {
        localtime_r(&seconds, &parts);
    } else {
        gmtime_r(&seconds, &parts);
    }
    char text[64];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

// ISO 8601 in UTC with "-" for ":": 2026-12-15T11-31-30Z.
std::string damagedStamp(ReferenceDate now) {
    return fileStamp(now, "%Y-%m-%dT%H-%M-%SZ", false);
}

// The local time: 2026-12-18 10.15.02.
std::string besideStamp(ReferenceDate now) {
    return fileStamp(now, "%Y-%m-%d %H.%M.%S", true);
}

// A file that did not decode and changed on every read since: it is being written, so it is
// neither loaded nor judged damaged.
class ChangingCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "quorvel.library"; }
    std::string message(int) const override { return "The file kept changing while it was read"; }
};

std::error_code keptChanging() {
    static const ChangingCategory category;
    return std::error_code(1, category);
}

bool isNewer(const std::optional<std::int64_t>& version) {
    return version && *version > ProfileLibrary::currentVersion;
}

// Whether the reading alone says what the load gives: a library, or a version too new.
bool conclusive(const LibraryFile::Reading& reading) {
    return reading.content && (reading.content->library || isNewer(reading.content->version));
}

// The pieces as one text with the room past its end that reading it in place needs; each piece
// is let go once copied.
std::string joined(std::vector<std::string> pieces) {
    std::size_t size = 0;
    for (const std::string& piece : pieces) size += piece.size();
    std::string text;
    text.reserve(size + ProfileJsonText::padding());
    for (std::string& piece : pieces) {
        text += piece;
        std::string().swap(piece);
    }
    return text;
}

}  // namespace

LibraryFile::Header LibraryFile::Header::fromJson(const nlohmann::json& json) {
    return Header{ProfileJsonDecoding::decodeLibraryVersion(NlohmannNode(json))};
}

LibraryFile::LibraryFile(fs::path url, Clock clock, Wait wait)
    : url_(std::move(url)), clock_(std::move(clock)), wait_(std::move(wait)) {}

fs::path LibraryFile::pathInApplicationSupport(std::string_view folder) {
    return files::dataHome() / fs::path(folder) / "profiles.json";
}

LibraryFile LibraryFile::inApplicationSupport(std::string_view folder, Clock clock) {
    fs::create_directories(files::dataHome());
    return LibraryFile(pathInApplicationSupport(folder), std::move(clock));
}

ReferenceDate LibraryFile::now() const {
    return clock_ ? clock_() : referenceDateNow();
}

ProfileLibrary LibraryFile::load() const {
    return settle(read()).library;
}

LibraryFile::Loaded LibraryFile::loadWithIdentity() const {
    return settle(read());
}

LibraryFile::Reading LibraryFile::read() const {
    Reading reading;
    files::PageBuffer text;
    struct stat info {};
    try {
        // Read with room past its end, so that it can be parsed in place, into memory that goes
        // back to the system once the library is decoded from it.
        text = files::readWholeInPages(url_, readFailure, ProfileJsonText::padding(), info);
    } catch (const fs::filesystem_error& error) {
        if (error.code() != std::errc::no_such_file_or_directory &&
            error.code() != std::errc::not_a_directory) {
            throw;
        }
        reading.missing = true;
        return reading;
    }
    reading.identity = Identity::of(info, text.view());
    reading.content = ProfileJsonText::library(text.view(), now());
    if (!conclusive(reading)) reading.bytes = std::string(text.view());
    return reading;
}

bool LibraryFile::Reading::sameAs(const Reading& other) const {
    if (missing || other.missing) return missing == other.missing;
    return !conclusive(*this) && !conclusive(other) && identity == other.identity &&
           bytes == other.bytes;
}

LibraryFile::Loaded LibraryFile::settle(Reading reading) const {
    std::optional<Waiting> waiting;
    if (std::optional<Loaded> loaded = look(std::move(reading), waiting, {})) {
        return std::move(*loaded);
    }
    for (std::chrono::milliseconds waited{0};;) {
        if (waited >= longestWait) {
            throw fs::filesystem_error(std::string(readFailure), url_, keptChanging());
        }
        if (wait_) {
            wait_(settlePause);
        } else {
            std::this_thread::sleep_for(settlePause);
        }
        waited += settlePause;
        if (std::optional<Loaded> loaded = lookAgain(waiting, settlePause)) {
            return std::move(*loaded);
        }
    }
}

std::optional<LibraryFile::Loaded> LibraryFile::look(Reading reading,
                                                     std::optional<Waiting>& waiting,
                                                     std::chrono::milliseconds sinceLast) const {
    if (reading.missing) {
        waiting.reset();
        return Loaded{};
    }
    if (reading.content) {
        if (isNewer(reading.content->version)) {
            throw LibraryFileError::newerVersion(*reading.content->version);
        }
        if (reading.content->library) {
            waiting.reset();
            return Loaded{std::move(*reading.content->library), reading.identity};
        }
    }
    // Sync tools and scripts write in place, in pieces and with pauses, and a read in the middle
    // of that finds half a file. So a file that does not decode is damaged only once nobody is
    // writing it: it had not been modified for a while when it was read (an old damaged file is
    // so moved aside at once), or it stayed the same while it was looked at for as long (which a
    // modification time the clock cannot be trusted with comes to as well).
    if (waiting && reading.sameAs(waiting->last)) {
        waiting->unchanged += sinceLast;
    } else {
        waiting = Waiting{std::move(reading), std::chrono::milliseconds{0}};
    }
    return judgeWhenQuiet(waiting);
}

std::optional<LibraryFile::Loaded> LibraryFile::lookAgain(
    std::optional<Waiting>& waiting, std::chrono::milliseconds sinceLast) const {
    if (waiting && waiting->last.identity.sameStatusAt(url_)) {
        waiting->unchanged += sinceLast;
        return judgeWhenQuiet(waiting);
    }
    return look(read(), waiting, sinceLast);
}

std::optional<LibraryFile::Loaded> LibraryFile::judgeWhenQuiet(
    std::optional<Waiting>& waiting) const {
    if (waiting->unchanged < quietTime && waiting->last.identity.unmodifiedFor() < quietTime) {
        return std::nullopt;
    }
    const Reading judged = std::move(waiting->last);
    waiting.reset();
    if (std::optional<fs::path> aside = moveAside(judged)) {
        throw LibraryFileError::damaged(*aside);
    }
    // Another program's file was in its place and is back: it is looked at afresh.
    return std::nullopt;
}

fs::path LibraryFile::takeSideName(const std::string& words,
                                   const std::function<bool(const fs::path&)>& take) const {
    const fs::path folder = url_.parent_path();
    for (int n = 1;; ++n) {
        std::string name = "profiles (" + words;
        if (n > 1) name += " " + std::to_string(n);
        name += ").json";
        fs::path candidate = folder / name;
        if (take(candidate)) return candidate;
    }
}

std::optional<fs::path> LibraryFile::moveAside(const Reading& judged) const {
    const fs::path aside = takeSideName(
        "damaged " + damagedStamp(now()),
        [&](const fs::path& name) { return files::moveAside(url_, name, moveFailure); });
    // The move takes whatever is at the place now: another program may have put its file there
    // since the reading, by a rename over it or by writing it anew. Only the very file that was
    // judged, holding the very bytes, stays aside.
    struct stat info {};
    std::string bytes;
    try {
        bytes = files::readWhole(aside, moveFailure, 0, info);
    } catch (const fs::filesystem_error&) {
        return aside;  // nothing there to put back
    }
    if (Identity::of(info, bytes).sameFileAs(judged.identity) && bytes == judged.bytes) {
        return aside;
    }
    // The library's name is anyone's: the put-back never replaces. Where the file system cannot
    // refuse in the rename, nothing is put back and the load stops with both files kept.
    if (!files::moveToFreeName(aside, url_, moveFailure)) {
        // Yet another file took the place meanwhile: this one is kept under the side name, and
        // the load stops there rather than guess which of the two is the library.
        throw fs::filesystem_error(std::string(moveFailure), aside, url_,
                                   std::make_error_code(std::errc::file_exists));
    }
    return std::nullopt;
}

void LibraryFile::removeStaleTemporaries() const {
    const fs::path target = files::linkTarget(url_);
    files::removeStaleTemporaries(target.parent_path(), files::temporaryPrefix(target));
}

LibraryFile::Identity LibraryFile::write(const ProfileLibrary& library,
                                         const Placing& place) const {
    // Encoded first: a value that cannot be written leaves everything on disk as it was.
    std::error_code unknown;
    const std::uintmax_t present = fs::file_size(url_, unknown);
    const std::string text = joined(encodedInPieces(library, unknown ? 0 : present));
    // Read as the next start will read it: a text that would not give this very library back
    // never replaces the file, which would then be judged damaged and moved aside.
    const ReferenceDate date = now();
    std::uint64_t hash = 0;
    const auto readBack = [&] {
        const std::optional<ProfileJsonText::LibraryContent> back =
            ProfileJsonText::library(text, date);
        if (!back || !back->library || !ProfileJsonText::readsBackAs(*back->library, library)) {
            throw LibraryFileError::readBackDiffers();
        }
        hash = Identity::hashOf(text);
    };
    // The text is read back (and hashed for its identity) while it is written and flushed, which
    // takes as long; it takes the file's place only once it has read back.
    std::future<void> checked;
    try {
        checked = std::async(std::launch::async, readBack);
    } catch (const std::system_error&) {
        // No thread to spare: read back before the write instead.
    }
    if (!checked.valid()) readBack();
    const struct stat written = place(text, [&] {
        if (checked.valid()) checked.get();
    });
    return Identity::of(written, hash);
}

LibraryFile::Identity LibraryFile::save(const ProfileLibrary& library,
                                        const Identity& expected) const {
    return write(library, [&](std::string_view text, const std::function<void()>& readBack) {
        if (!expected.present()) {
            try {
                return files::createAtomically(url_, text, 0644, writeFailure, readBack);
            } catch (const fs::filesystem_error& error) {
                if (error.code() == std::errc::file_exists) {
                    throw LibraryFileError::changedElsewhere();
                }
                throw;
            }
        }
        return files::replaceAtomically(url_, text, 0644, writeFailure, [&] {
            readBack();
            if (!expected.stillAt(url_)) throw LibraryFileError::changedElsewhere();
        });
    });
}

LibraryFile::Identity LibraryFile::save(const ProfileLibrary& library) const {
    return write(library, [&](std::string_view text, const std::function<void()>& readBack) {
        return files::replaceAtomically(url_, text, 0644, writeFailure, readBack);
    });
}

fs::path LibraryFile::createBeside(std::string_view words, std::string_view bytes,
                                   struct stat& written) const {
    // Its temporary files are named as the library's, so that what a kill leaves goes with
    // theirs.
    const std::string prefix = files::temporaryPrefix(url_);
    return takeSideName(std::string(words) + " " + besideStamp(now()), [&](const fs::path& name) {
        try {
            written = files::createAtomically(
                name, bytes, 0644, writeFailure, [] {}, prefix);
            return true;
        } catch (const fs::filesystem_error& error) {
            if (error.code() == std::errc::file_exists) return false;
            throw;
        }
    });
}

fs::path LibraryFile::saveBeside(const ProfileLibrary& library) const {
    fs::path beside;
    write(library, [&](std::string_view text, const std::function<void()>& readBack) {
        readBack();
        struct stat written {};
        beside = createBeside("Quorvel", text, written);
        return written;
    });
    return beside;
}

std::optional<LibraryFile::Kept> LibraryFile::keepBeside(std::string_view words) const {
    struct stat info {};
    std::string bytes;
    try {
        bytes = files::readWhole(url_, readFailure, 0, info);
    } catch (const fs::filesystem_error& error) {
        if (error.code() == std::errc::no_such_file_or_directory ||
            error.code() == std::errc::not_a_directory) {
            return std::nullopt;
        }
        throw;
    }
    struct stat written {};
    return Kept{createBeside(words, bytes, written), Identity::of(info, bytes)};
}

std::string LibraryFile::encoded(const ProfileLibrary& library) {
    return joined(encodedInPieces(library));
}

std::vector<std::string> LibraryFile::encodedInPieces(const ProfileLibrary& library,
                                                      std::uintmax_t expectedSize) {
    // The file without its profiles, and where in it each profile goes: what stands between two
    // marks is what separates two profiles.
    const std::size_t count = library.profiles.size();
    std::vector<std::size_t> marks;
    marks.reserve(count);
    JsonOutput frameOut(jsonOptions);
    ProfileLibrary::writeJson(frameOut, library.version, library.activeID, count,
                              [&](JsonOutput& to, std::size_t) { marks.push_back(to.size()); });
    const std::string frame = frameOut.take();
    if (count == 0) return {frame};
    const auto between = [&](std::size_t from, std::size_t to) {
        return frame.substr(from, to - from);
    };

    // Each part of the list is laid out where it stands, the parts at once; a part's text is kept
    // at its first profile.
    std::vector<std::optional<std::string>> texts(count);
    parallel::forEachPart(
        count, ProfileLibrary::profilesPerPart, ProfileLibrary::mostParts,
        [&](std::size_t from, std::size_t to) {
            JsonOutput out(jsonOptions, ProfileLibrary::profileDepth);
            out.reserve(static_cast<std::size_t>(expectedSize / count * (to - from) * 11 / 10));
            for (std::size_t i = from; i < to; ++i) {
                if (i > from) out.encoded(between(marks[i - 1], marks[i]));
                library.profiles[i].writeJson(out);
            }
            texts[from] = out.take();
        });

    std::vector<std::string> pieces{between(0, marks[0])};
    for (std::size_t i = 0; i < count; ++i) {
        if (!texts[i]) continue;
        if (i > 0) pieces.push_back(between(marks[i - 1], marks[i]));
        pieces.push_back(std::move(*texts[i]));
    }
    pieces.push_back(between(marks[count - 1], frame.size()));
    return pieces;
}

}  // namespace quorvel
