// Any bytes through the binary property-list reader; whatever it reads must write and read back
// the same.
#include <cstdlib>

#include "core/dock/BinaryPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    std::span<const std::uint8_t> bytes(data, size);
    try {
        PlistDomain domain = BinaryPlist::readDomain(bytes);
        if (!identical(BinaryPlist::readDomain(BinaryPlist::write(domain)), domain)) std::abort();
    } catch (const PlistError&) {
    }
    try {
        BinaryPlist::readValue(bytes);
    } catch (const PlistError&) {
    }
    return 0;
}
