// Any bytes as a file to import; the profiles it gives must export and import again as they were.
#include <string_view>

#include "core/profiles/ProfileFile.h"
#include "tests/fuzz/ProfileRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    std::vector<Profile> profiles;
    try {
        profiles = ProfileFile::profiles(
            std::string_view(reinterpret_cast<const char*>(data), size), fuzz::now);
    } catch (const ProfileFileError&) {
        return 0;
    }
    try {
        fuzz::requireExportRoundTrip(profiles);
        fuzz::requireLibraryRoundTrip(ProfileLibrary(profiles, std::nullopt));
    } catch (...) {
        std::abort();
    }
    return 0;
}
