#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/profiles/ProfileFile.h"
#include "core/profiles/ProfileLibrary.h"

namespace quorvel {

// Reads the library file's and the export file's JSON text. A fast parser reads it straight
// into the system's values; a text that parser refuses (a number beyond 64 bits or beyond a
// double, a byte-order mark, nesting past its limit) is read again by the general parser, so
// that every text is accepted or refused exactly as that parser and the decoders' rules decide.
namespace ProfileJsonText {

// Spare capacity past the end of a text that lets it be parsed in place, without a copy.
std::size_t padding();

struct LibraryContent {
    // The version, read ahead of the library; none when missing or not an integer.
    std::optional<std::int64_t> version;
    // None when it does not decode; not decoded at all when the version is newer than this
    // build's.
    std::optional<ProfileLibrary> library;
};
// None when the text is no JSON document. The text must have padding() readable bytes past its
// end. A long list laid out as the program writes it is read in parts at once.
std::optional<LibraryContent> library(std::string_view text, ReferenceDate now);

// The same content read in parts; none when the text cannot be read so (not laid out as the
// program writes it, too short a list to be worth it, or a piece that does not parse), and
// library() then reads it whole.
std::optional<LibraryContent> libraryInParts(std::string_view text, ReferenceDate now);

// None when the text is no JSON document; throws DecodingError as Envelope::fromJson does.
std::optional<ProfileFile::Envelope> envelope(const std::string& text, ReferenceDate now);

// Whether what a text read back gives is what it was written from, as a read gives it back:
// equal in everything but names, which a read cleans (a name cut after 60 characters may end in a
// blank that the next read trims).
bool readsBackAs(const ProfileLibrary& read, const ProfileLibrary& written);
bool readsBackAs(const ProfileFile::Envelope& read, const ProfileFile::Envelope& written);

}  // namespace ProfileJsonText

}  // namespace quorvel
