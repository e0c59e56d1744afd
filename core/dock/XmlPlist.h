#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/dock/PlistDomain.h"
#include "core/dock/PlistError.h"

namespace quorvel {

// The XML property-list format, read and written by libplist. Its parser recurses once per
// nesting level and asserts on some texts, so bytes reach it only after a scan of our own:
// elements nested deeper than our values may be, NUL bytes and character references to U+0000 or
// beyond Unicode are refused first, as no XML property list has them, and so is markup whose end
// the scan and the parser could find in different places.
namespace XmlPlist {

// Throws PlistError(parse) when the scan refuses the bytes.
void check(std::span<const std::uint8_t> bytes);

// A text-keyed dictionary at the root. Throws PlistError(parse) for bytes that are no property
// list, PlistError(readCorrupt) for a root of another kind.
PlistDomain readDomain(std::span<const std::uint8_t> bytes);

// Throws PlistError(write) when a value has no exact libplist form (a date beyond its 32-bit
// seconds, a text or key holding a NUL).
std::vector<std::uint8_t> write(const DomainDictionary& domain);

}  // namespace XmlPlist

}  // namespace quorvel
