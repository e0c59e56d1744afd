#include "core/profiles/LibraryTextCache.h"

#include "core/dock/JsonOutput.h"
#include "core/profiles/LibraryFile.h"

namespace quorvel {

std::string LibraryTextCache::Snapshot::text() const {
    std::size_t size = 256;
    for (const Piece& piece : profiles) size += piece->size() + 8;
    JsonOutput out(LibraryFile::jsonOptions);
    out.reserve(size);
    ProfileLibrary::writeJson(
        out, version, activeID, profiles.size(),
        [&](JsonOutput& to, std::size_t index) { to.encoded(*profiles[index]); });
    return out.take();
}

LibraryTextCache::Snapshot LibraryTextCache::snapshot(const ProfileLibrary& library) {
    Snapshot result{library.version, library.activeID, {}};
    result.profiles.reserve(library.profiles.size());
    pieces_.begin(library);
    for (const Profile& profile : library.profiles) {
        result.profiles.push_back(pieces_.get(profile, [](const Profile& changed) {
            JsonOutput out(LibraryFile::jsonOptions, ProfileLibrary::profileDepth);
            changed.writeJson(out);
            return out.take();
        }));
    }
    return result;
}

}  // namespace quorvel
