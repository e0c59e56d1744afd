#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/dock/PlistDomain.h"
#include "core/dock/PlistError.h"

namespace quorvel {

// The XML property-list format, read and written by libplist. It recurses once per nesting level
// of what it reads and asserts on some texts, so bytes reach it only after a check of our own:
// NUL bytes and character references to U+0000 or beyond Unicode are refused, as no XML property
// list has them, and so are bytes that could nest deeper than our values may be, however the
// parser reads their markup (XmlPlistCheck.cpp says why the bound holds).
namespace XmlPlist {

// Throws PlistError(parse) when the check refuses the bytes.
void check(std::span<const std::uint8_t> bytes);

// A text-keyed dictionary at the root. Throws PlistError(parse) for bytes that are no property
// list, PlistError(readCorrupt) for a root of another kind.
PlistDomain readDomain(std::span<const std::uint8_t> bytes);

// Throws PlistError(write) when a value has no exact libplist form (a date beyond its 32-bit
// seconds, a text or key holding a NUL).
std::vector<std::uint8_t> write(const DomainDictionary& domain);

}  // namespace XmlPlist

}  // namespace quorvel
