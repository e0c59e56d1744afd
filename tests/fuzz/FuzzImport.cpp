// Any bytes as a file to import.
#include <string_view>

#include "core/profiles/ProfileFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    try {
        ProfileFile::profiles(std::string_view(reinterpret_cast<const char*>(data), size),
                              787000000.0);
    } catch (const ProfileFileError&) {
    }
    return 0;
}
