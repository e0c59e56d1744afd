#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace quorvel {

// Reading files that are not ours to trust. The file is opened without blocking, so that a FIFO
// put in its place cannot hang the application, and only a regular file is read: a FIFO, socket,
// device or folder is an error of its own.
namespace RegularFile {

// The error of a path that names something other than a regular file.
std::error_code notRegularFile();

// Every byte of the file (symbolic links followed). Throws std::filesystem::filesystem_error
// carrying `what`, the path and the cause (the system's, or notRegularFile()).
std::vector<std::uint8_t> read(const std::filesystem::path& file, const std::string& what);
std::string readText(const std::filesystem::path& file, const std::string& what);

// Where a write that replaces the file must go: the final target of a chain of symbolic links,
// so that the temporary file is made beside the target and renamed over it, and the links stay.
// The path itself when it is no link.
std::filesystem::path linkTarget(const std::filesystem::path& file);

}  // namespace RegularFile

}  // namespace quorvel
