#include "core/profiles/LibraryTextCache.h"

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
    for (const Profile& profile : library.profiles) {
        result.profiles.push_back(pieces_.get(profile, encode));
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
