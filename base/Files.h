#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::files {

// The program's one way to read and write whole files and to find the user's folders. Every
// failure throws std::filesystem::filesystem_error with the path(s) and the system's error, its
// text beginning with `what` (e.g. "Cannot write the profile library").

// The whole content of a regular file; a folder is refused (EISDIR). The string keeps at least
// `spareCapacity` bytes of room past its end (for a parser that reads a little beyond the text).
std::string readWhole(const std::filesystem::path& path, std::string_view what,
                      std::size_t spareCapacity = 0);

// Writes every byte to the open descriptor, retrying interrupted and partial writes; a write
// that makes no progress fails (EIO) instead of trying again forever.
void writeAll(int fd, std::string_view bytes, const std::filesystem::path& path,
              std::string_view what);

// Replaces the file with `bytes` all at once: written in full under a temporary name in the same
// folder, flushed to the disk, then renamed over the file, so a reader sees the old content or
// the new, never a mix. The file keeps its permission bits; a new one gets `newFileMode`. The
// folder is made when missing. On failure the file is left as it was.
void replaceAtomically(const std::filesystem::path& path, std::string_view bytes,
                       mode_t newFileMode, std::string_view what);

// Puts a new file with `bytes` at `path`, never replacing one there (EEXIST): written in full
// and flushed under a hidden temporary name first, so nobody sees half a file under the name.
// The folder is made when missing.
void publish(const std::filesystem::path& path, std::string_view bytes, std::string_view what);

// Gives `from` the name `to` unless `to` is taken: false then, and nothing moved.
bool moveAside(const std::filesystem::path& from, const std::filesystem::path& to,
               std::string_view what);

// The user's home: $HOME, else the password database's entry. Without either there is no home,
// and every folder below fails alike (ENOENT, "no home folder").
std::filesystem::path homeFolder();
// $XDG_DATA_HOME, else ~/.local/share; $XDG_CONFIG_HOME, else ~/.config; $XDG_CACHE_HOME, else
// ~/.cache. A relative or empty variable is ignored, as the base-directory rules say.
std::filesystem::path dataHome();
std::filesystem::path configHome();
std::filesystem::path cacheHome();

}  // namespace quorvel::files
