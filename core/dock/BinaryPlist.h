#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/dock/PlistDomain.h"
#include "core/dock/PlistError.h"

namespace quorvel {

// The binary property-list format ("bplist00"), read and written straight to and from our values.
// Reading trusts nothing in the bytes: the trailer's tables are checked against the file's size,
// every offset, count and reference is bounds-checked, references that loop back are refused,
// nesting stops at PlistValue::maximumDepth, UTF-16 must be well formed, and a file that expands
// far beyond its size through shared objects is refused. Texts and keys are kept exactly (a NUL is
// just a character), dates keep their full 64-bit value.
namespace BinaryPlist {

// Whether the bytes claim to be a binary property list (any version).
bool isBinary(std::span<const std::uint8_t> bytes);

// A text-keyed dictionary at the root. Throws PlistError(parse) for bytes that are no binary
// property list or break a limit, PlistError(readCorrupt) for a root of another kind or with a key
// that is no text.
PlistDomain readDomain(std::span<const std::uint8_t> bytes);

// Any root value of ours; a value without a PlistValue form is PlistError(readCorrupt).
PlistValue readValue(std::span<const std::uint8_t> bytes);

// Whether the bytes read back as exactly the domain (identical(), extras included), with every
// check of readDomain() but without building the values: the proof of bytes just written by
// write(), whose member order it expects. Throws PlistError(parse) as readDomain() does.
bool holds(std::span<const std::uint8_t> bytes, const PlistDomain& domain);

// The domain as one dictionary. Throws PlistError(write) for a value nested beyond
// PlistValue::maximumDepth, the only thing the format holds that our reader would refuse.
std::vector<std::uint8_t> write(const PlistDomain& domain);
std::vector<std::uint8_t> write(const DomainDictionary& domain);

}  // namespace BinaryPlist

}  // namespace quorvel
