// Any bytes as the library file, loaded as at start-up from a folder of its own.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/profiles/LibraryFile.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    static const fs::path folder = [] {
        fs::path made =
            fs::temp_directory_path() / ("quorvel-fuzz-library-" + std::to_string(::getpid()));
        fs::create_directories(made);
        return made;
    }();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        fs::remove(entry.path(), ignored);
    std::ofstream(folder / "profiles.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    try {
        LibraryFile(folder / "profiles.json", [] { return 787000000.0; }).load();
    } catch (const LibraryFileError&) {
    } catch (const fs::filesystem_error&) {
    }
    return 0;
}
