/*
 * Turns a parsed nlohmann value into text by walking it depth first and handing each piece to one
 * JsonOutput, which does the escaping, commas and indentation. The recursion shares that output,
 * so the text is taken only once the outermost value is finished.
 */
#include "core/dock/JsonWriter.h"

#include "core/dock/CodingError.h"
#include "core/dock/JsonOutput.h"

namespace quorvel {

namespace {

void writeValue(JsonOutput& out, const nlohmann::json& json) {
    using Type = nlohmann::json::value_t;
    switch (json.type()) {
        case Type::null:
            out.null();
            return;
        case Type::boolean:
            out.boolean(json.get<bool>());
            return;
        case Type::number_integer:
            out.integer(json.get<std::int64_t>());
            return;
        // Kept apart from the signed case: 18446744073709551615 read as int64 would come out as
        // -1.
        case Type::number_unsigned:
            out.integer(json.get<std::uint64_t>());
            return;
        case Type::number_float:
            out.real(json.get<double>());
            return;
        case Type::string:
            out.string(json.get_ref<const std::string&>());
            return;
        case Type::array:
            out.openArray();
            for (const auto& item : json) {
                // Has to precede the element, since it writes the comma and line break that set it
                // off from the one before.
                out.item();
                writeValue(out, item);
            }
            out.closeArray();
            return;
        case Type::object:
            // nlohmann's objects are ordered maps of std::string: already in byte order.
            out.openObject();
            for (const auto& [key, member] : json.items()) {
                out.key(key);
                writeValue(out, member);
            }
            out.closeObject();
            return;
        default:
            // Reached by nlohmann's binary and discarded values, which have no JSON text.
            throw EncodingError(std::string("Cannot write a JSON ") + json.type_name() + " value.");
    }
}

}  // namespace

std::string JsonWriter::write(const nlohmann::json& json, Options options) {
    JsonOutput out({.pretty = options.pretty, .escapeSlashes = options.escapeSlashes});
    writeValue(out, json);
    return out.take();
}

}  // namespace quorvel
