#include "core/profiles/ProfileJsonText.h"

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <nlohmann/json.hpp>
#include <vector>

#include "base/Parallel.h"
#include "core/dock/CodingError.h"
#include "core/dock/JsonNode.h"
#include "core/dock/SimdJsonNode.h"
#include "core/profiles/LibraryTextSplit.h"
#include "core/profiles/ProfileJsonDecoding.h"

namespace quorvel::ProfileJsonText {

namespace {

// Parses `text` and hands the root to `decode`: the fast parser's view when it accepts the text,
// else the general parser's. None when neither accepts it. A `padded` text is parsed in place.
template <typename Decode>
auto parsed(std::string_view text, bool padded, Decode decode)
    -> std::optional<decltype(decode(std::declval<const NlohmannNode&>()))> {
    {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        if (parser.parse(text.data(), text.size(), !padded).get(root) == simdjson::SUCCESS) {
            return decode(SimdJsonNode(root));
        }
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    return decode(NlohmannNode(json));
}

// The version, or none when it does not decode: the whole library's decoding then says what is
// wrong with it. Returned from inside the handler rather than assigned in it: g++ 12 at -O2 was
// seen to leave an optional engaged when the assignment's right side threw.
template <typename Node>
std::optional<std::int64_t> versionOrNone(const Node& root) {
    try {
        return ProfileJsonDecoding::decodeLibraryVersion(root);
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

template <typename Node>
std::optional<ProfileLibrary> libraryOrNone(const Node& root, ReferenceDate now) {
    try {
        return ProfileJsonDecoding::decodeLibrary(root, now, "");
    } catch (const DecodingError&) {
        return std::nullopt;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// The profiles of a long list, each part of the list parsed by a parser of its own. None when a
// piece does not parse, so that the whole text decides; a profile that does not decode leaves
// `undecodable` set, and the rest are still parsed, since a later piece that does not parse
// makes the text no JSON at all.
std::optional<std::vector<std::optional<Profile>>> profilesInParts(
    const std::vector<std::string_view>& pieces, ReferenceDate now, bool& undecodable) {
    std::vector<std::optional<Profile>> profiles(pieces.size());
    std::atomic<bool> unparsed = false;
    std::atomic<bool> failed = false;
    parallel::forEachPart(
        pieces.size(), ProfileLibrary::profilesPerPart, ProfileLibrary::mostParts,
        [&](std::size_t from, std::size_t to) {
            std::size_t largest = 0;
            for (std::size_t i = from; i < to; ++i) largest = std::max(largest, pieces[i].size());
            simdjson::dom::parser parser;
            // A profile stands two levels down in the whole text: the same depth is refused here.
            if (parser.allocate(largest, simdjson::DEFAULT_MAX_DEPTH - 2) != simdjson::SUCCESS) {
                unparsed = true;
                return;
            }
            for (std::size_t i = from; i < to && !unparsed; ++i) {
                simdjson::dom::element item;
                if (parser.parse(pieces[i].data(), pieces[i].size(), false).get(item) !=
                    simdjson::SUCCESS) {
                    unparsed = true;
                    return;
                }
                if (failed) continue;
                try {
                    profiles[i] = ProfileJsonDecoding::decodeProfile(
                        SimdJsonNode(item), now, "profiles[" + std::to_string(i) + "]");
                } catch (const DecodingError&) {
                    failed = true;
                }
            }
        });
    if (unparsed) return std::nullopt;
    undecodable = failed;
    return profiles;
}

// Whether the root is an object with exactly one "profiles" member: with two, the last one is the
// list, and it is not the one that was cut out.
bool hasOneList(simdjson::dom::element root) {
    simdjson::dom::object object;
    if (root.get_object().get(object) != simdjson::SUCCESS) return false;
    int lists = 0;
    for (auto field : object) lists += field.key == "profiles" ? 1 : 0;
    return lists == 1;
}

bool profilesReadBackAs(const std::vector<Profile>& read, const std::vector<Profile>& written) {
    if (read.size() != written.size()) return false;
    for (std::size_t i = 0; i < read.size(); ++i) {
        if (read[i] == written[i]) continue;
        Profile asRead = written[i];
        asRead.name = Profile::clean(asRead.name);
        if (!(read[i] == asRead)) return false;
    }
    return true;
}

}  // namespace

std::size_t padding() {
    return simdjson::SIMDJSON_PADDING;
}

std::optional<LibraryContent> libraryInParts(std::string_view text, ReferenceDate now) {
    const std::optional<LibraryTextSplit> split = LibraryTextSplit::of(text);
    if (!split || split->profiles().size() < 2 * ProfileLibrary::profilesPerPart) {
        return std::nullopt;
    }
    const std::string frame = split->frame(text, simdjson::SIMDJSON_PADDING);
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(frame.data(), frame.size(), false).get(root) != simdjson::SUCCESS ||
        !hasOneList(root)) {
        return std::nullopt;
    }
    bool undecodable = false;
    std::optional<std::vector<std::optional<Profile>>> profiles =
        profilesInParts(split->profiles(), now, undecodable);
    if (!profiles) return std::nullopt;

    LibraryContent content;
    const SimdJsonNode frameRoot(root);
    content.version = versionOrNone(frameRoot);
    if (content.version && *content.version > ProfileLibrary::currentVersion) return content;
    if (undecodable) return content;
    content.library = libraryOrNone(frameRoot, now);
    if (!content.library) return content;
    content.library->profiles.reserve(profiles->size());
    for (std::optional<Profile>& profile : *profiles) {
        content.library->profiles.push_back(std::move(*profile));
    }
    return content;
}

std::optional<LibraryContent> library(std::string_view text, ReferenceDate now) {
    if (std::optional<LibraryContent> content = libraryInParts(text, now)) return content;
    return parsed(text, true, [&](const auto& root) {
        LibraryContent content;
        content.version = versionOrNone(root);
        if (content.version && *content.version > ProfileLibrary::currentVersion) return content;
        content.library = libraryOrNone(root, now);
        return content;
    });
}

std::optional<ProfileFile::Envelope> envelope(const std::string& text, ReferenceDate now) {
    const bool padded = text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING;
    return parsed(text, padded,
                  [&](const auto& root) { return ProfileJsonDecoding::decodeEnvelope(root, now); });
}

bool readsBackAs(const ProfileLibrary& read, const ProfileLibrary& written) {
    return read.version == written.version && read.activeID == written.activeID &&
           profilesReadBackAs(read.profiles, written.profiles);
}

bool readsBackAs(const ProfileFile::Envelope& read, const ProfileFile::Envelope& written) {
    if (read.format != written.format || read.version != written.version) return false;
    if (!read.profiles || !written.profiles) return read.profiles == written.profiles;
    return profilesReadBackAs(*read.profiles, *written.profiles);
}

}  // namespace quorvel::ProfileJsonText
