#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/Parallel.h"
#include "core/dock/DockJsonDecoding.h"
#include "core/dock/JsonRead.h"
#include "core/profiles/Profile.h"
#include "core/profiles/ProfileFile.h"
#include "core/profiles/ProfileLibrary.h"

// Decoding of profiles, the library and the export envelope over any parsed document
// (NlohmannNode, SimdJsonNode), so that every parser is held to the same rules.
namespace quorvel::ProfileJsonDecoding {

// Tolerant: a missing or null member takes its default ("created" defaults to `now`), a present
// member of the wrong type throws DecodingError. The name is cleaned; the symbol kept as read.
template <typename Node>
Profile decodeProfile(const Node& json, ReferenceDate now, const std::string& path) {
    using namespace JsonRead;
    requireObject(json, path);
    auto readUuid = [](const Node& node, const std::string& at) { return uuid(node, at); };
    auto readString = [](const Node& node, const std::string& at) { return string(node, at); };
    auto readNumber = [](const Node& node, const std::string& at) { return number(node, at); };

    // A new identifier only for a profile without one: making it asks the system for random bytes.
    const std::optional<Node> idMember = find(json, "id");
    const Uuid id = idMember ? readUuid(*idMember, join(path, "id")) : Uuid::random();
    std::string name = memberOr(json, "name", std::string(), readString, path);
    std::string symbol =
        memberOr(json, "symbol", std::string(Profile::defaultSymbol), readString, path);
    DockLayout layout;
    if (std::optional<Node> member = find(json, "layout")) {
        layout = DockJsonDecoding::decodeLayout(*member, join(path, "layout"));
    }
    ReferenceDate created = memberOr(json, "created", now, readNumber, path);
    ReferenceDate saved = memberOr(json, "saved", created, readNumber, path);

    Profile profile(id, name, symbol, std::move(layout), created, saved);
    // A symbol this build does not know may come from a newer one: keep it for the round trip.
    profile.symbol = std::move(symbol);
    return profile;
}

// The profiles of the array at `path`; one undecodable profile fails them all, and the error is
// the first one in list order.
template <typename Node>
std::vector<Profile> decodeProfiles(const Node& json, ReferenceDate now, const std::string& path) {
    JsonRead::requireArray(json, path);
    std::vector<Node> items;
    items.reserve(json.size());
    json.forEachItem([&](std::size_t, const Node& item) { items.push_back(item); });
    // Profiles share nothing, and the parsed document is only read.
    std::vector<std::optional<Profile>> decoded(items.size());
    parallel::forEachInParts(items.size(), ProfileLibrary::profilesPerPart,
                             ProfileLibrary::mostParts, [&](std::size_t i) {
                                 decoded[i] = decodeProfile(items[i], now,
                                                            path + "[" + std::to_string(i) + "]");
                             });
    std::vector<Profile> profiles;
    profiles.reserve(decoded.size());
    for (std::optional<Profile>& profile : decoded) profiles.push_back(std::move(*profile));
    return profiles;
}

// Only the version, read before the whole library so a newer file is recognised even when the
// rest would not decode. Throws DecodingError for a non-object or a version that is no integer.
template <typename Node>
std::optional<std::int64_t> decodeLibraryVersion(const Node& json) {
    JsonRead::requireObject(json, "");
    if (std::optional<Node> member = JsonRead::find(json, "version")) {
        return JsonRead::integer(*member, "version");
    }
    return std::nullopt;
}

template <typename Node>
ProfileLibrary decodeLibrary(const Node& json, ReferenceDate now, const std::string& path) {
    using namespace JsonRead;
    requireObject(json, path);
    ProfileLibrary library;
    library.version = memberOr(
        json, "version", library.version,
        [](const Node& node, const std::string& at) { return integer(node, at); }, path);
    if (std::optional<Node> member = find(json, "profiles")) {
        library.profiles = decodeProfiles(*member, now, join(path, "profiles"));
    }
    library.activeID = memberOr(
        json, "activeID", std::optional<Uuid>(),
        [](const Node& node, const std::string& at) -> std::optional<Uuid> {
            return uuid(node, at);
        },
        path);
    return library;
}

// A missing or null member is none; a wrong type throws DecodingError.
template <typename Node>
ProfileFile::Envelope decodeEnvelope(const Node& json, ReferenceDate now) {
    using namespace JsonRead;
    requireObject(json, "");
    ProfileFile::Envelope envelope;
    if (std::optional<Node> member = find(json, "format")) {
        envelope.format = string(*member, "format");
    }
    if (std::optional<Node> member = find(json, "version")) {
        envelope.version = integer(*member, "version");
    }
    if (std::optional<Node> member = find(json, "profiles")) {
        envelope.profiles = decodeProfiles(*member, now, "profiles");
    }
    return envelope;
}

}  // namespace quorvel::ProfileJsonDecoding
