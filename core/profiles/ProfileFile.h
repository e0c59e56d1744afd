#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/profiles/Profile.h"
#include "core/profiles/ProfileFileError.h"

namespace quorvel {

class JsonOutput;

// The export and import format of profiles: a small JSON envelope around a list of profiles.
namespace ProfileFile {

inline constexpr std::string_view format = "quorvel-profiles";
inline constexpr std::int64_t currentVersion = 1;
inline constexpr std::string_view fileExtension = "quorvel.json";  // without the leading dot

// Every member optional when read, so the import checks decide what a file lacks.
struct Envelope {
    std::optional<std::string> format;
    std::optional<std::int64_t> version;
    std::optional<std::vector<Profile>> profiles;

    bool operator==(const Envelope&) const = default;

    // Members written only when set.
    nlohmann::json toJson() const;
    // The same text as toJson() written out, without the tree in between.
    void writeJson(JsonOutput& out) const;
    // A missing or null member is none; a wrong type throws DecodingError. Profiles are decoded
    // tolerantly with `now` for a missing "created".
    static Envelope fromJson(const nlohmann::json& json, ReferenceDate now);
};

// The file's text: pretty JSON with sorted keys and plain "/", read back before it is returned.
// Throws EncodingError (a non-finite number, say) or ProfileFileError::readBackDiffers (the text
// would not read back as `profiles`). An empty list gives an envelope that import refuses.
std::string data(const std::vector<Profile>& profiles);

// The profiles of a file, ready to add: each with a new id and `created` = now, in file order.
// Throws ProfileFileError and returns nothing when any check fails.
std::vector<Profile> profiles(std::string_view data, ReferenceDate now);

}  // namespace ProfileFile

}  // namespace quorvel
