/*
 * Walks one folder without descending into subfolders, and unlinks an entry only after its name,
 * then its file type, then its age have passed. Errors skip the entry or end the walk, keeping the
 * count so far.
 */
#include "base/TemporaryFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <string>
#include <system_error>

namespace quorvel::TemporaryFiles {

namespace {

bool isTemporaryName(const std::string& name, std::string_view prefix) {
    if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) return false;
    // The cast matters for bytes above 127, as in UTF-8 names: isalnum is undefined for negative
    // values.
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

std::size_t removeStale(const std::filesystem::path& folder, std::string_view prefix,
                        std::chrono::seconds age) {
    std::size_t removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    if (error) return 0;
    const std::time_t limit = std::time(nullptr) - static_cast<std::time_t>(age.count());
    for (std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
        if (error) break;
        const std::filesystem::path& path = entries->path();
        if (!isTemporaryName(path.filename().string(), prefix)) continue;
        struct stat info {};
        // An entry that vanished since it was listed fails here and is skipped.
        if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
        // With the clock at 1000 and an age of 60, the limit is 940: a file changed at 940 stays,
        // one at 939 goes.
        if (info.st_mtime >= limit) continue;
        if (::unlink(path.c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace quorvel::TemporaryFiles
