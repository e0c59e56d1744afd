#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/dock/PlistError.h"
#include "core/dock/PlistValue.h"

namespace quorvel {

// A whole domain to and from property-list bytes, the form of backup files.
namespace PlistCoding {
// XML property list whose root dictionary holds every key. Throws PlistError(write) when a value
// has no exact XML form here (PlistValue::hasPropertyListForm), so nothing is stored wrong.
std::vector<std::uint8_t> xmlData(const DomainDictionary& domain);
// A binary or an XML property list. Throws PlistError(parse) when the bytes are no property list
// (or break a limit of the readers), PlistError(readCorrupt) when the root is not a text-keyed
// dictionary or a value has no PlistValue form.
DomainDictionary domain(std::span<const std::uint8_t> bytes);
// Binary property list, the form of the preferences store. Holds every value exactly; throws
// PlistError(write) only for a value nested beyond PlistValue::maximumDepth.
std::vector<std::uint8_t> binaryData(const DomainDictionary& domain);
}  // namespace PlistCoding

}  // namespace quorvel
