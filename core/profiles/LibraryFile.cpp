#include "core/profiles/LibraryFile.h"

#include <malloc.h>
#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <ctime>
#include <string>
#include <string_view>
#include <system_error>

#include "base/Files.h"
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

[[noreturn]] void fail(std::string_view what, const fs::path& path, int error) {
    throw fs::filesystem_error(std::string(what), path,
                               std::error_code(error, std::generic_category()));
}

// The time as ISO 8601 in UTC, whole seconds, with "-" for ":" so it can stand in a file name.
std::string fileStamp(ReferenceDate now) {
    double unixSeconds = std::floor(unixSecondsOf(now));
    if (!std::isfinite(unixSeconds)) unixSeconds = 0;
    auto seconds = static_cast<std::time_t>(unixSeconds);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H-%M-%SZ", &parts);
    return text;
}

void releaseFreedMemory() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

}  // namespace

LibraryFile::Header LibraryFile::Header::fromJson(const nlohmann::json& json) {
    return Header{ProfileJsonDecoding::decodeLibraryVersion(NlohmannNode(json))};
}

LibraryFile::LibraryFile(fs::path url, Clock clock)
    : url_(std::move(url)), clock_(std::move(clock)) {}

LibraryFile LibraryFile::inApplicationSupport(std::string_view folder, Clock clock) {
    const fs::path dataFolder = files::dataHome();
    fs::create_directories(dataFolder);
    return LibraryFile(dataFolder / fs::path(folder) / "profiles.json", std::move(clock));
}

ReferenceDate LibraryFile::now() const {
    return clock_ ? clock_() : referenceDateNow();
}

ProfileLibrary LibraryFile::load() const {
    struct stat info {};
    if (::stat(url_.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ProfileLibrary();
        fail(readFailure, url_, errno);
    }
    std::optional<ProfileJsonText::LibraryContent> content;
    {
        // Read with room past its end, so that it can be parsed in place.
        const std::string data = files::readWhole(url_, readFailure, ProfileJsonText::padding());
        content = ProfileJsonText::library(data, now());
    }
    // Reading a large file leaves much freed memory behind; hand it back to the system.
    releaseFreedMemory();
    if (content) {
        if (content->version && *content->version > ProfileLibrary::currentVersion) {
            throw LibraryFileError::newerVersion(*content->version);
        }
        if (content->library) return std::move(*content->library);
    }
    throw LibraryFileError::damaged(moveAside());
}

fs::path LibraryFile::moveAside() const {
    const std::string stamp = fileStamp(now());
    const fs::path folder = url_.parent_path();
    for (int n = 1;; ++n) {
        std::string name = "profiles (damaged " + stamp;
        if (n > 1) name += " " + std::to_string(n);
        name += ").json";
        fs::path candidate = folder / name;
        if (files::moveAside(url_, candidate, moveFailure)) return candidate;
    }
}

void LibraryFile::removeStaleTemporaries() const {
    const fs::path target = files::linkTarget(url_);
    files::removeStaleTemporaries(target.parent_path(), files::temporaryPrefix(target));
}

void LibraryFile::save(const ProfileLibrary& library) const {
    // Encoded first: a value that cannot be written leaves everything on disk as it was.
    write(encoded(library));
}

std::string LibraryFile::encoded(const ProfileLibrary& library) {
    JsonOutput out(jsonOptions);
    library.writeJson(out);
    return out.take();
}

void LibraryFile::write(const std::string& text) const {
    files::replaceAtomically(url_, text, 0644, writeFailure);
}

}  // namespace quorvel
