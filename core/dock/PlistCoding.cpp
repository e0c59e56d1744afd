/*
 * Passes a whole domain to the XML or binary property-list code: the caller picks the form when
 * writing, the bytes decide it when reading.
 */
#include "core/dock/PlistCoding.h"

#include "core/dock/BinaryPlist.h"
#include "core/dock/XmlPlist.h"

namespace quorvel::PlistCoding {

std::vector<std::uint8_t> xmlData(const DomainDictionary& domain) {
    return XmlPlist::write(domain);
}

std::vector<std::uint8_t> binaryData(const DomainDictionary& domain) {
    return BinaryPlist::write(domain);
}

DomainDictionary domain(std::span<const std::uint8_t> bytes) {
    PlistDomain read =
        BinaryPlist::isBinary(bytes) ? BinaryPlist::readDomain(bytes) : XmlPlist::readDomain(bytes);
    // The returned dictionary has no place for extras, so a single one fails the read.
    if (!read.extras.empty()) throw PlistError::readCorrupt();
    return std::move(read.values);
}

}  // namespace quorvel::PlistCoding
