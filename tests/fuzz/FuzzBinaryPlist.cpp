// Any bytes through the binary property-list reader; whatever it reads must write and read back
// the same, and the in-place check of the written bytes must agree. The bytes as they came are
// checked too: the check must not fail on them in any other way than the reader does. What it
// reads must also go through the library file and the export as it was.
#include <cstdlib>

#include "core/dock/BinaryPlist.h"
#include "tests/fuzz/ProfileRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    std::span<const std::uint8_t> bytes(data, size);
    try {
        PlistDomain domain = BinaryPlist::readDomain(bytes);
        const std::vector<std::uint8_t> written = BinaryPlist::write(domain);
        if (!identical(BinaryPlist::readDomain(written), domain)) std::abort();
        if (!BinaryPlist::holds(written, domain)) std::abort();
        BinaryPlist::holds(bytes, domain);
        fuzz::requireDomainRoundTrip(domain.values);
    } catch (const PlistError&) {
    }
    try {
        BinaryPlist::readValue(bytes);
    } catch (const PlistError&) {
    }
    return 0;
}
