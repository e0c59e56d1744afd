#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/profiles/ProfileCache.h"
#include "core/profiles/ProfileLibrary.h"

namespace quorvel {

// The library file's text put together from each profile's encoded text, kept until that
// profile changes: after a switch, which changes only the active profile's identifier, the file
// is assembled without encoding a single profile. The owner reports changes as to ProfileCache.
class LibraryTextCache {
public:
    using Piece = ProfileCache<std::string>::Kept;

    // What the file is made of at one moment. It shares nothing that changes, so its text can be
    // assembled on another thread while the library is edited.
    struct Snapshot {
        std::int64_t version = ProfileLibrary::currentVersion;
        std::optional<Uuid> activeID;
        // Each profile's text in list order, compact: the file's layout is added by text().
        std::vector<Piece> profiles;

        // Byte for byte what LibraryFile::encoded() writes for the library.
        std::string text() const;
    };

    void changed(const Uuid& id) { pieces_.changed(id); }
    void changedAll() { pieces_.changedAll(); }

    // Encodes, on this thread, every profile that changed since it was last encoded. Throws
    // EncodingError for a value the file cannot hold; what was encoded before it is kept.
    Snapshot snapshot(const ProfileLibrary& library);

    // Encodes ahead, on this thread, the profiles from index `from` on that have no kept text,
    // for as long as `keepGoing()` says so, so that a later snapshot finds them made. Returns the
    // index to go on from: the library's size when every profile has its text. Throws as
    // snapshot() does.
    std::size_t prepare(const ProfileLibrary& library, std::size_t from,
                        const std::function<bool()>& keepGoing);

private:
    ProfileCache<std::string> pieces_;
};

}  // namespace quorvel
