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
#include "core/profiles/LibraryIdentity.h"
#include "core/profiles/Profile.h"
#include "core/profiles/ProfileJsonText.h"
#include "core/profiles/ProfileLibrary.h"

namespace quorvel {

// The profile library's JSON file: loaded once at start-up, saved after changes. A file of a
// newer version is refused untouched; an unreadable one is moved aside, never overwritten; one
// that another program changed since it was read or written is never replaced.
class LibraryFile {
public:
    using Identity = LibraryIdentity;
    using Clock = std::function<ReferenceDate()>;
    // Lets the time go by between two reads of a file that did not decode.
    using Wait = std::function<void(std::chrono::milliseconds)>;

    // A file that does not decode is judged damaged only once nobody is writing it: when it had
    // not been modified for this long as it was read, or when it stays the same through looks this
    // far apart. Until then it is taken for another program's write in progress (a sync tool, a
    // script writing in pieces with pauses), waited for, and neither moved aside nor written over.
    static constexpr std::chrono::milliseconds quietTime{3000};
    // The pause between two looks at such a file, where load() waits for it.
    static constexpr std::chrono::milliseconds settlePause{100};
    // How long load() waits for a file that keeps changing before it gives up, the file untouched.
    static constexpr std::chrono::milliseconds longestWait{60000};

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
    // changing for longestWait while it did not decode (file untouched). A file another program
    // put in the damaged one's place while it was being moved aside is put back and read; should
    // a third take the place meanwhile, the second stays under the damaged name and that is the
    // move's failure (EEXIST, both paths named); so it is where the file system cannot refuse to
    // replace in a rename (files::cannotMoveWithoutReplacing()). A file that does not decode is
    // waited for while
    // it may still be being written (see quietTime), so the load may take seconds: call it off
    // the event loop, or look() step by step.
    ProfileLibrary load() const;
    // The library with the identity of the text it came from (absent when there was no file);
    // after LibraryFileError::damaged there is no file at the place either.
    struct Loaded {
        ProfileLibrary library;
        Identity identity;
    };
    Loaded loadWithIdentity() const;

    // The two halves of load(). read() only reads: what the file held, or that there was none.
    // Throws std::filesystem::filesystem_error for a read failure. settle() then does what load()
    // does with it, reading the file again as load() does when it did not decode.
    struct Reading {
        bool missing = false;
        std::optional<ProfileJsonText::LibraryContent> content;  // none: no JSON document
        // The file as read (absent when missing), so that a later look can tell whether it is
        // still the same.
        Identity identity;
        // Kept only when the bytes did not decode: what was read, so that a file moved aside as
        // damaged can be told to be the one that was judged.
        std::string bytes;

        // Whether it is the same file as `other` was: both missing, or the same undecodable
        // bytes in the same file.
        bool sameAs(const Reading& other) const;
    };
    Reading read() const;
    Loaded settle(Reading reading) const;

    // What one look at a file that does not decode leaves for the next: that reading, and how
    // long the file has stayed as it is, by the time between the looks.
    struct Waiting {
        Reading last;
        std::chrono::milliseconds unchanged{0};
    };
    // One look at `reading`, never waiting itself: the library when that can be told now (empty
    // when there is no file), or LibraryFileError::newerVersion or ::damaged as load() throws
    // them. None while the file does not decode and may still be being written, or when another
    // program's file turned out to be in the damaged one's place and was put back: look again
    // at a new reading later. `waiting` carries what the next look compares with; `sinceLast` is
    // the time since the look before.
    std::optional<Loaded> look(Reading reading, std::optional<Waiting>& waiting,
                               std::chrono::milliseconds sinceLast) const;
    // The next look: reads the file again only when its status changed since the last reading,
    // as a file that does not decode costs far more to read than a whole one.
    std::optional<Loaded> lookAgain(std::optional<Waiting>& waiting,
                                    std::chrono::milliseconds sinceLast) const;

    // Pretty JSON, sorted keys, "/" written as "\/", replacing the file atomically, only while it
    // is still `expected` (as last read or written; when absent, only where no file is): checked
    // once the new text is on the disk, just before it takes the file's place. The folder is
    // created when missing. The text is read back first, as load() reads it. Answers the identity
    // of what it wrote. Throws LibraryFileError::changedElsewhere (another program changed the
    // file), EncodingError (a non-finite number, say), LibraryFileError::readBackDiffers (the
    // text would not read back as `library`) or std::filesystem::filesystem_error; in every case
    // the previous file stays complete and no temporary file is left.
    Identity save(const ProfileLibrary& library, const Identity& expected) const;
    // The same over whatever the file holds now: for a caller that made it itself.
    Identity save(const ProfileLibrary& library) const;
    // Writes the library as a new file beside this one, never replacing anything, read back
    // first as save() does: "profiles (Quorvel <local date and time>).json", the time as
    // "2026-12-18 10.15.02", with " 2", " 3"… before ")" when that name is taken. For changes
    // that must not replace what another program wrote. Answers its path; throws as save() does.
    std::filesystem::path saveBeside(const ProfileLibrary& library) const;
    // Copies what the file holds now, whatever it is, to a new file beside it, never replacing
    // anything: "profiles (<words> <local date and time>).json", numbered as saveBeside() numbers.
    // For another program's version that the user chose to replace. Answers the copy's place and
    // the identity of the text copied, which the save that replaces it then expects at the file;
    // none when there is no file. Throws std::filesystem::filesystem_error.
    struct Kept {
        std::filesystem::path path;
        Identity identity;
    };
    std::optional<Kept> keepBeside(std::string_view words) const;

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
    // Moves the file judged damaged aside and answers where; none when what was moved turned out
    // to be another file that took its place after the reading, which is put back to be read.
    std::optional<std::filesystem::path> moveAside(const Reading& judged) const;
    // The first of "profiles (<words>).json", "profiles (<words> 2).json"… in the file's folder
    // that `take` manages to take (false: the name is taken).
    std::filesystem::path takeSideName(
        const std::string& words,
        const std::function<bool(const std::filesystem::path&)>& take) const;
    // Puts `bytes` at the first free "profiles (<words> <local date and time>[ n]).json";
    // `written` is its status as written.
    // Judges the file waited for once it has been quiet for long enough.
    std::optional<Loaded> judgeWhenQuiet(std::optional<Waiting>& waiting) const;
    std::filesystem::path createBeside(std::string_view words, std::string_view bytes,
                                       struct stat& written) const;
    // Encodes the library, then has `place` put the text where it goes while the text is read
    // back; `place` calls the check it is given just before the text takes its place.
    using Placing =
        std::function<struct stat(std::string_view text, const std::function<void()>& checked)>;
    Identity write(const ProfileLibrary& library, const Placing& place) const;

    std::filesystem::path url_;
    Clock clock_;
    Wait wait_;
};

}  // namespace quorvel
