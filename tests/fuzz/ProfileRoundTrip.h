#pragma once

// The round trip every fuzz target of a file the program writes again checks: whatever a reader
// accepts, the writer writes and the reader reads back as it was. No crash shows a writer that
// leaves stray bytes in its text; this does, so a sanitizer run catches that class of fault too.

#include <cstdlib>
#include <vector>

#include "core/dock/CodingError.h"
#include "core/profiles/LibraryFile.h"
#include "core/profiles/ProfileFile.h"
#include "core/profiles/ProfileJsonText.h"

namespace quorvel::fuzz {

inline constexpr ReferenceDate now = 787000000.0;

// A library in the library file's text and back: the same library, as a read gives it.
inline void requireLibraryRoundTrip(const ProfileLibrary& library) {
    std::string text = LibraryFile::encoded(library);
    text.reserve(text.size() + ProfileJsonText::padding());
    std::optional<ProfileJsonText::LibraryContent> back = ProfileJsonText::library(text, now);
    if (!back || !back->library || !ProfileJsonText::readsBackAs(*back->library, library)) {
        std::abort();
    }
}

// Profiles exported and imported again: the same profiles, but for the identifiers and dates of
// creation an import gives anew.
inline void requireExportRoundTrip(const std::vector<Profile>& profiles) {
    std::vector<Profile> again = ProfileFile::profiles(ProfileFile::data(profiles), now);
    if (again.size() != profiles.size()) std::abort();
    for (std::size_t i = 0; i < again.size(); ++i) {
        again[i].id = profiles[i].id;
        again[i].created = profiles[i].created;
    }
    const ProfileFile::Envelope written{std::string(ProfileFile::format),
                                        ProfileFile::currentVersion, profiles};
    const ProfileFile::Envelope read{std::string(ProfileFile::format), ProfileFile::currentVersion,
                                     again};
    if (!ProfileJsonText::readsBackAs(read, written)) std::abort();
}

// A whole domain as the one tile of a profile, made into a layout as a Dock read is, through both
// files. A value the files cannot hold (a non-finite number) is refused by the writer, never
// written otherwise.
inline void requireDomainRoundTrip(const DomainDictionary& domain) {
    DockLayout layout(
        DomainDictionary{{"persistent-apps", PlistValue::array({PlistValue::dictionary(domain)})}});
    const std::vector<Profile> profiles{
        Profile(Uuid::random(), "Dock", "house", std::move(layout), now, now + 0.5)};
    try {
        requireLibraryRoundTrip(ProfileLibrary(profiles, profiles.front().id));
        requireExportRoundTrip(profiles);
    } catch (const EncodingError&) {
    }
}

}  // namespace quorvel::fuzz
