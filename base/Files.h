#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/PageBuffer.h"

namespace quorvel::files {

// The program's one way to read and write whole files and to find the user's folders. Every
// failure throws std::filesystem::filesystem_error with the path(s) and the system's error, its
// text beginning with `what` (e.g. "Cannot write the profile library").

// The whole content of a regular file (symbolic links followed). The file is opened without
// blocking, so that a FIFO put in its place cannot hang the application, and only a regular file
// is read: a FIFO, socket, device or folder fails with notRegularFile(). The string keeps at least
// `spareCapacity` zero bytes of room past its end (for a parser that reads a little beyond the
// text).
std::string readWhole(const std::filesystem::path& path, std::string_view what,
                      std::size_t spareCapacity = 0);
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path, std::string_view what);

// The same, with `info` the file's status as it was opened, so that a later read can tell
// whether the file changed in between.
std::string readWhole(const std::filesystem::path& path, std::string_view what,
                      std::size_t spareCapacity, struct stat& info);

// The same into memory of its own that goes back to the system with the buffer: for a large file
// read once and let go, whose bytes would otherwise stay with the process's heap.
PageBuffer readWholeInPages(const std::filesystem::path& path, std::string_view what,
                            std::size_t spareCapacity, struct stat& info);

// The same file handed to `take` in blocks of at most `blockSize` bytes, in order, through one
// buffer of that size: for a large file that is looked at once and not kept, so that reading it
// never makes room for the whole of it. `info` is its status as it was opened.
void readInBlocks(const std::filesystem::path& path, std::string_view what, std::size_t blockSize,
                  const std::function<void(std::string_view block)>& take, struct stat& info);

// The error of a path that names something other than a regular file ("Not a regular file").
std::error_code notRegularFile();

// Where a write that replaces the file must go: the final target of a chain of symbolic links,
// so that the temporary file is made beside the target and renamed over it, and the links stay.
// The path itself when it is no link.
std::filesystem::path linkTarget(const std::filesystem::path& path);

// Writes every byte to the open descriptor, retrying interrupted and partial writes; a write
// that makes no progress fails (EIO) instead of trying again forever.
void writeAll(int fd, std::string_view bytes, const std::filesystem::path& path,
              std::string_view what);

// Replaces the file with `bytes` all at once: written in full under a temporary name in the same
// folder, flushed to the disk, then renamed over the file, so a reader sees the old content or
// the new, never a mix. A symbolic link stays one: its final target is replaced. The file keeps
// its permission bits; a new one gets `newFileMode`. The folder is made when missing, and is
// flushed after the rename so the new name survives a power cut. On failure the file is left as
// it was, and the error names the file (for a link, its target), or the folder that could not be
// made: never the temporary file, which is gone by then.
void replaceAtomically(const std::filesystem::path& path, std::string_view bytes,
                       mode_t newFileMode, std::string_view what);
// The same, calling `beforeReplacing` once the bytes are on the disk under the temporary name and
// before they take the file's place: when it throws, the file stays as it was and the exception
// goes on to the caller. A check of the bytes, or of the file still being the one the caller
// knows, can so run while they are being written. Answers the new file's status as it was
// written (device, inode, size, modification time), taken before the rename so that a file put
// in its place a moment later is never taken for it.
struct stat replaceAtomically(const std::filesystem::path& path, std::string_view bytes,
                              mode_t newFileMode, std::string_view what,
                              const std::function<void()>& beforeReplacing);
// The same where no file is yet: the bytes take the place only when nothing is there (links
// followed, as the replace does), else it fails with EEXIST and nothing changes. The temporary
// name is `temporaryPrefix` followed by six characters; by default the one the replace uses.
struct stat createAtomically(const std::filesystem::path& path, std::string_view bytes,
                             mode_t newFileMode, std::string_view what,
                             const std::function<void()>& beforeCreating,
                             std::string_view temporaryPrefix = {});

// Whether a write makes the folder it writes into when the folder is missing. A folder that must
// be private is made only by privateFolder(): one made by the write would be open to others.
enum class MissingFolder { make, fail };

// Puts a new file with `bytes` at `path`, never replacing one there (EEXIST): written in full
// and flushed under a hidden temporary name first, so nobody sees half a file under the name.
// The folder is made when missing, unless `missingFolder` says to fail (ENOENT). The temporary
// name is `temporaryPrefix` followed by six characters; by default the one replaceAtomically
// uses. Failures name `path`, as replaceAtomically's name the file.
void publish(const std::filesystem::path& path, std::string_view bytes, std::string_view what,
             std::string_view temporaryPrefix = {},
             MissingFolder missingFolder = MissingFolder::make);

// The start of the temporary names that writes of `path` make beside it: ".<name>." (six letters
// or digits follow).
std::string temporaryPrefix(const std::filesystem::path& path);

// How old a temporary file must be before no running write can still own it.
inline constexpr std::chrono::seconds staleAge{60};

// Removes from `folder` the temporary files that interrupted writes (a kill, a power cut) left:
// regular files named `prefix` followed by exactly six letters or digits whose last change is
// older than `age`, and whose six `isOurs` accepts when it is given. Nothing else is touched,
// links are not followed, and nothing fails: the number removed.
std::size_t removeStaleTemporaries(const std::filesystem::path& folder, std::string_view prefix,
                                   std::chrono::seconds age = staleAge,
                                   bool (*isOurs)(std::string_view six) = nullptr);

// Gives `from` the name `to` unless `to` is taken: false then, and nothing moved. The file is
// moved in one step, so what another program renames over `from` meanwhile is never lost: either
// it is moved, or it stays at `from`. A file system that cannot refuse to replace in the rename
// itself gets `to` looked at first and a plain rename after: `to` must be a name only the caller
// makes, as a file made there in between would be replaced.
bool moveAside(const std::filesystem::path& from, const std::filesystem::path& to,
               std::string_view what);

// The same, where `to` is anyone's name: never replaces a file at `to`, whatever the file system.
// One that cannot refuse to replace in the rename moves nothing and fails with
// cannotMoveWithoutReplacing(), both names kept: every way around it (a look first, a hard link
// and the removal of `from`) could lose a file another program put at one of the names.
bool moveToFreeName(const std::filesystem::path& from, const std::filesystem::path& to,
                    std::string_view what);

// For tests alone: while on, the rename that refuses to replace fails as on a file system that
// cannot do it (EINVAL), so that the way around it runs on any file system. The program never
// turns it on.
void pretendRenameCannotRefuse(bool pretend);

// The user's home: $HOME, else the password database's entry. Without either there is no home,
// and every folder below fails alike (ENOENT, "no home folder").
std::filesystem::path homeFolder();
// $XDG_DATA_HOME, else ~/.local/share; $XDG_CONFIG_HOME, else ~/.config; $XDG_CACHE_HOME, else
// ~/.cache. A relative or empty variable is ignored, as the base-directory rules say.
std::filesystem::path dataHome();
std::filesystem::path configHome();
std::filesystem::path cacheHome();

// Whether `path` is a folder only the user can change: a real folder (not a link), the user's
// own, writable by nobody else. In any other folder another user could take a name first, or put
// something of theirs in the place of what the program left there.
bool isPrivateFolder(const std::filesystem::path& path);

// Whether others may look into a private folder (list it and reach what is in it).
enum class OthersMayRead { yes, no };

// `path` as a private folder (see isPrivateFolder), made with mode 0700 when missing; its parent
// must be there. With OthersMayRead::no a private folder that others may still read or enter
// loses those permissions, so what it holds is the user's alone. Anything else in its place (a
// link, a file, another user's folder, one that others may write to) is left as it is and fails
// with notPrivateFolder().
std::filesystem::path privateFolder(const std::filesystem::path& path, std::string_view what,
                                    OthersMayRead othersMayRead = OthersMayRead::yes);

// The error of a path that is not a private folder ("Not a folder only this user can reach").
std::error_code notPrivateFolder();

// The error of a move that the file system could make only at the risk of replacing a file
// ("The file system cannot move a file without the risk of replacing another").
std::error_code cannotMoveWithoutReplacing();

// The user's private folder in the temporary folder ($TMPDIR, else /tmp): "quorvel-<uid>", as
// privateFolder() makes it. For what must be the user's alone and has no better place.
std::filesystem::path privateTemporaryFolder(std::string_view what);

}  // namespace quorvel::files
