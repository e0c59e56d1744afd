#include "core/profiles/ProfileJsonText.h"

#include <simdjson.h>

#include <nlohmann/json.hpp>

#include "core/dock/CodingError.h"
#include "core/dock/JsonNode.h"
#include "core/dock/SimdJsonNode.h"
#include "core/profiles/ProfileJsonDecoding.h"

namespace quorvel::ProfileJsonText {

namespace {

// Parses `text` and hands the root to `decode`: the fast parser's view when it accepts the text,
// else the general parser's. None when neither accepts it.
template <typename Decode>
auto parsed(const std::string& text, Decode decode)
    -> std::optional<decltype(decode(std::declval<const NlohmannNode&>()))> {
    {
        simdjson::dom::parser parser;
        simdjson::dom::element root;
        const bool inPlace = text.capacity() - text.size() >= simdjson::SIMDJSON_PADDING;
        if (parser.parse(text.data(), text.size(), !inPlace).get(root) == simdjson::SUCCESS) {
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

}  // namespace

std::size_t padding() {
    return simdjson::SIMDJSON_PADDING;
}

std::optional<LibraryContent> library(const std::string& text, ReferenceDate now) {
    return parsed(text, [&](const auto& root) {
        LibraryContent content;
        content.version = versionOrNone(root);
        if (content.version && *content.version > ProfileLibrary::currentVersion) return content;
        content.library = libraryOrNone(root, now);
        return content;
    });
}

std::optional<ProfileFile::Envelope> envelope(const std::string& text, ReferenceDate now) {
    return parsed(text,
                  [&](const auto& root) { return ProfileJsonDecoding::decodeEnvelope(root, now); });
}

}  // namespace quorvel::ProfileJsonText
