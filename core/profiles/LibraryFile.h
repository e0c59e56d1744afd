#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "core/dock/JsonOutput.h"
#include "core/profiles/LibraryFileError.h"
#include "core/profiles/Profile.h"
#include "core/profiles/ProfileJsonText.h"
#include "core/profiles/ProfileLibrary.h"

namespace quorvel {

// The profile library's JSON file: loaded once at start-up, saved after changes. A file of a
// newer version is refused untouched; an unreadable one is moved aside, never overwritten.
class LibraryFile {
public:
    using Clock = std::function<ReferenceDate()>;

    // Only the version, read before the whole library so a newer file is recognised even when
    // the rest would not decode.
    struct Header {
        std::optional<std::int64_t> version;
        // Throws DecodingError for a non-object or a "version" that is not an integer.
        static Header fromJson(const nlohmann::json& json);
    };

    // `clock` dates decoded profiles that lack "created" and stamps damaged files; the system
    // clock when empty.
    explicit LibraryFile(std::filesystem::path url, Clock clock = {});

    // "<data folder>/<folder>/profiles.json", the data folder being $XDG_DATA_HOME (when absolute)
    // or ~/.local/share. The data folder is created when missing; `folder` is not. Throws
    // std::filesystem::filesystem_error when it cannot be found or created.
    static LibraryFile inApplicationSupport(std::string_view folder, Clock clock = {});

    // The same file's place, without creating anything.
    static std::filesystem::path pathInApplicationSupport(std::string_view folder);

    const std::filesystem::path& url() const { return url_; }

    // An empty library when there is no file. Throws LibraryFileError::newerVersion (file
    // untouched), LibraryFileError::damaged (file moved to "profiles (damaged <stamp>).json"),
    // or std::filesystem::filesystem_error for a read or move failure (file untouched).
    ProfileLibrary load() const;

    // The two halves of load(). read() only reads, so it may run before anything else is known
    // (whether another instance runs, say): what the file held, or that there was none. Throws
    // std::filesystem::filesystem_error for a read failure. settle() then does what load() does
    // with it; a damaged file that changed since it was read is read again, never moved aside
    // unseen.
    struct Reading {
        bool missing = false;
        std::optional<ProfileJsonText::LibraryContent> content;  // none: no JSON document
        std::uintmax_t size = 0;
        std::int64_t modifiedNs = 0;
    };
    Reading read() const;
    ProfileLibrary settle(Reading reading) const;

    // Pretty JSON, sorted keys, "/" written as "\/", replacing the file atomically; the folder is
    // created when missing. The text is read back first, as load() reads it. Throws
    // EncodingError (a non-finite number, say), LibraryFileError::readBackDiffers (the text would
    // not read back as `library`) or std::filesystem::filesystem_error; in every case the
    // previous file stays complete.
    void save(const ProfileLibrary& library) const;
    // The text save() writes (throws EncodingError); may run on any thread.
    static std::string encoded(const ProfileLibrary& library);
    // The same text as pieces to be written one after the other, a long list encoded in parts at
    // once; `expectedSize`, the size the text is likely to have (the file's present one), lets
    // each part take its room once.
    static std::vector<std::string> encodedInPieces(const ProfileLibrary& library,
                                                    std::uintmax_t expectedSize = 0);
    // How the file's text is written: pretty, "/" escaped.
    static constexpr JsonOutput::Options jsonOptions{.pretty = true, .escapeSlashes = true};

    // Removes what interrupted saves left beside the file ("." + name + ".XXXXXX", older than a
    // minute). Never fails.
    void removeStaleTemporaries() const;

private:
    ReferenceDate now() const;
    std::filesystem::path moveAside() const;

    std::filesystem::path url_;
    Clock clock_;
};

}  // namespace quorvel
