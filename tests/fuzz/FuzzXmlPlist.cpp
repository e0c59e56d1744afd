// Any bytes through the XML property-list reader (our scan, then libplist); whatever it reads must
// go through the binary form, the library file and the export unchanged.
#include <cstdlib>

#include "core/dock/BinaryPlist.h"
#include "core/dock/PlistCoding.h"
#include "core/dock/XmlPlist.h"
#include "tests/fuzz/ProfileRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorvel;
    std::span<const std::uint8_t> bytes(data, size);
    try {
        PlistDomain domain = XmlPlist::readDomain(bytes);
        if (!identical(BinaryPlist::readDomain(BinaryPlist::write(domain)), domain)) std::abort();
        PlistCoding::domain(PlistCoding::xmlData(domain.values));
        fuzz::requireDomainRoundTrip(domain.values);
    } catch (const PlistError&) {
    }
    return 0;
}
