#include "core/profiles/LibraryTextCache.h"

#include <algorithm>
#include <cstdint>
#include <exception>

#include "base/Parallel.h"
#include "core/dock/JsonIndent.h"
#include "core/dock/JsonOutput.h"
#include "core/profiles/LibraryFile.h"

namespace quorvel {

namespace {

// The kept pieces are compact; they are laid out as the file is put together.
constexpr JsonOutput::Options compactOptions{
    .pretty = false, .escapeSlashes = LibraryFile::jsonOptions.escapeSlashes};

std::string encode(const Profile& profile) {
    JsonOutput out(compactOptions);
    profile.writeJson(out);
    return out.take();
}

// Many profiles to encode (the first save, or after an edit of them all) are encoded in parts at
// once; a few are not worth a thread.
constexpr std::size_t profilesPerPart = 16;
constexpr std::size_t mostParts = 4;

// A profile that could not be encoded, by list index.
struct Failure {
    std::size_t index = SIZE_MAX;
    std::exception_ptr error;
};

}  // namespace

std::string LibraryTextCache::Snapshot::text() const {
    std::size_t size = 256;
    for (const Piece& piece : profiles) size += piece->size() * 2 + 8;
    JsonOutput out(LibraryFile::jsonOptions);
    out.reserve(size);
    std::string laidOut;
    ProfileLibrary::writeJson(
        out, version, activeID, profiles.size(), [&](JsonOutput& to, std::size_t index) {
            laidOut.clear();
            JsonIndent::appendPretty(laidOut, *profiles[index], ProfileLibrary::profileDepth);
            to.encoded(laidOut);
        });
    return out.take();
}

LibraryTextCache::Snapshot LibraryTextCache::snapshot(const ProfileLibrary& library) {
    Snapshot result{library.version, library.activeID, {}};
    result.profiles.reserve(library.profiles.size());
    pieces_.begin(library);

    std::vector<std::size_t> missing;
    for (std::size_t i = 0; i < library.profiles.size(); ++i) {
        if (!pieces_.isKept(library.profiles[i])) missing.push_back(i);
    }
    std::vector<std::string> texts(library.profiles.size());
    const std::size_t parts = parallel::partsFor(missing.size(), profilesPerPart, mostParts);
    std::vector<Failure> failures(parts);
    parallel::inParts(parts, [&](std::size_t part) {
        // Each part stops at its first failure.
        const std::size_t to = parallel::partStart(missing.size(), parts, part + 1);
        for (std::size_t k = parallel::partStart(missing.size(), parts, part); k < to; ++k) {
            const std::size_t index = missing[k];
            try {
                texts[index] = encode(library.profiles[index]);
            } catch (...) {
                failures[part] = {index, std::current_exception()};
                return;
            }
        }
    });
    const Failure first =
        *std::min_element(failures.begin(), failures.end(),
                          [](const Failure& a, const Failure& b) { return a.index < b.index; });

    // What comes before the first failure is kept, as when the profiles are encoded in order.
    for (std::size_t i = 0; i < library.profiles.size(); ++i) {
        if (i == first.index) std::rethrow_exception(first.error);
        result.profiles.push_back(
            pieces_.get(library.profiles[i], [&](const Profile&) { return std::move(texts[i]); }));
    }
    return result;
}

std::size_t LibraryTextCache::prepare(const ProfileLibrary& library, std::size_t from,
                                      const std::function<bool()>& keepGoing) {
    pieces_.begin(library);
    std::size_t next = from;
    for (; next < library.profiles.size() && keepGoing(); ++next) {
        pieces_.get(library.profiles[next], encode);
    }
    return next;
}

}  // namespace quorvel
