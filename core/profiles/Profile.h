#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dock/DockLayout.h"
#include "core/dock/Uuid.h"
#include "core/profiles/ReferenceDate.h"

namespace quorvel {

class JsonOutput;

// One saved set-up of the Dock.
struct Profile {
    Uuid id;
    std::string name;    // one line, at most maxNameLength user-perceived characters
    std::string symbol;  // a symbol image name; any text when read from a file
    DockLayout layout;
    ReferenceDate created = 0;
    ReferenceDate saved = 0;

    static constexpr std::size_t maxNameLength = 60;
    static constexpr std::string_view defaultSymbol = "dock.rectangle";
    // The twelve names a user can pick, in picker order; the default is the last.
    static const std::vector<std::string>& symbols();
    static bool isKnownSymbol(std::string_view symbol);

    // The name is stored cleaned; an unknown symbol becomes the default; no `saved` means
    // `created`. Assigning the fields afterwards checks nothing.
    Profile(Uuid id, std::string_view name, std::string_view symbol, DockLayout layout,
            ReferenceDate created, std::optional<ReferenceDate> saved = std::nullopt);

    // The one-line form of a name: every line break becomes one space, blanks are trimmed from
    // both ends, then the first 60 user-perceived characters are kept.
    static std::string clean(std::string_view name);

    // All six fields equal; names and symbols compare by canonical equivalence.
    bool operator==(const Profile& other) const;

    // {"id", "name", "symbol", "layout", "created", "saved"}, all six always.
    nlohmann::json toJson() const;
    // The same text as toJson() written out, without the tree in between.
    void writeJson(JsonOutput& out) const;
    // Tolerant: a missing or null member takes its default ("created" defaults to `now`), a
    // present member of the wrong type throws DecodingError. The name is cleaned; the symbol is
    // kept as read.
    static Profile fromJson(const nlohmann::json& json, ReferenceDate now,
                            const std::string& path = "");
};

}  // namespace quorvel
