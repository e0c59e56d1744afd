#pragma once

#include <chrono>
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
    // Lets the time go by between two reads of a file that did not decode.
    using Wait = std::function<void(std::chrono::milliseconds)>;

    // A file that does not decode is read again after this pause, and is judged damaged only
    // when the same bytes fail through this many pauses in a row: another program may be writing
    // it in place, and on a busy machine a writer can stall for longer than one pause between
    // cutting the file short and writing it again. While it keeps changing it is read again, at
    // most this many times.
    static constexpr std::chrono::milliseconds settlePause{100};
    static constexpr int stillPauses = 5;
    static constexpr int mostRereads = 30;

    // Only the version, read before the whole library so a newer file is recognised even when
    // the rest would not decode.
    struct Header {
        std::optional<std::int64_t> version;
        // Throws DecodingError for a non-object or a "version" that is not an integer.
        static Header fromJson(const nlohmann::json& json);
    };

    // `clock` dates decoded profiles that lack "created" and stamps damaged files; the system
    // clock when empty. `wait` makes the pause between two reads; sleeping when empty.
    explicit LibraryFile(std::filesystem::path url, Clock clock = {}, Wait wait = {});

    // "<data folder>/<folder>/profiles.json", the data folder being $XDG_DATA_HOME (when absolute)
    // or ~/.local/share. The data folder is created when missing; `folder` is not. Throws
    // std::filesystem::filesystem_error when it cannot be found or created.
    static LibraryFile inApplicationSupport(std::string_view folder, Clock clock = {});

    // The same file's place, without creating anything.
    static std::filesystem::path pathInApplicationSupport(std::string_view folder);

    const std::filesystem::path& url() const { return url_; }

    // An empty library when there is no file. Throws LibraryFileError::newerVersion (file
    // untouched), LibraryFileError::damaged (file moved to "profiles (damaged <stamp>).json"),
    // or std::filesystem::filesystem_error for a read or move failure, or for a file that kept
    // changing while it did not decode (file untouched). A file that does not decode is read
    // again after a pause, and waited for while it changes, so may take a few seconds: call it
    // off the event loop.
    ProfileLibrary load() const;

    // The two halves of load(). read() only reads: what the file held, or that there was none.
    // Throws std::filesystem::filesystem_error for a read failure. settle() then does what load()
    // does with it, reading the file again as load() does when it did not decode.
    struct Reading {
        bool missing = false;
        std::optional<ProfileJsonText::LibraryContent> content;  // none: no JSON document
        // Kept only when the bytes did not decode: what was read, and the file's size and time
        // then, so that a later read can tell whether the file is still the same.
        std::string bytes;
        std::uintmax_t size = 0;
        std::int64_t modifiedNs = 0;

        // Whether it is the same file as `other` was: both missing, or the same undecodable
        // bytes with the same size and time.
        bool sameAs(const Reading& other) const;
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
    // The same text as pieces to be put together in order, a long list encoded in parts at once;
    // `expectedSize`, the size the text is likely to have (the file's present one), lets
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
    Wait wait_;
};

}  // namespace quorvel
