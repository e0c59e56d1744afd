// Any bytes as the library file, loaded as at start-up from a folder of its own; a library it
// gives is saved and must load again as it was.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/profiles/LibraryFile.h"
#include "tests/fuzz/ProfileRoundTrip.h"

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
    // Nothing else writes the file here, so the pauses before a damaged file is judged pass at
    // once.
    const LibraryFile file(
        folder / "profiles.json", [] { return fuzz::now; }, [](std::chrono::milliseconds) {});
    ProfileLibrary library;
    try {
        library = file.load();
    } catch (const LibraryFileError&) {
        return 0;
    } catch (const fs::filesystem_error&) {
        return 0;
    }
    fuzz::requireLibraryRoundTrip(library);
    // The save reads its text back itself; a library it refuses is one the file cannot hold.
    try {
        file.save(library);
        if (!ProfileJsonText::readsBackAs(file.load(), library)) std::abort();
    } catch (...) {
        std::abort();
    }
    return 0;
}
