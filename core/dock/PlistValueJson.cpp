// PlistValue in its one-key JSON form, in which profiles keep their Dock values.
#include "core/dock/Base64.h"
#include "core/dock/DockJsonDecoding.h"
#include "core/dock/JsonOutput.h"
#include "core/dock/PlistValue.h"

namespace quorvel {

// Wraps the payload in an object whose single key tells the case, so values that look alike in
// JSON stay apart: an array of integer 1 and true becomes {"a":[{"i":1},{"b":true}]}. Containers
// call this again for each element, which gets a wrapper of its own.
nlohmann::json PlistValue::toJson() const {
    // Built member by member: nlohmann's initializer lists copy their elements, which would copy
    // every nested level again.
    nlohmann::json out = nlohmann::json::object();
    switch (kind()) {
        case Kind::string:
            out.emplace("s", *ifString());
            break;
        case Kind::integer:
            out.emplace("i", *ifInteger());
            break;
        case Kind::real:
            out.emplace("r", *ifReal());
            break;
        case Kind::boolean:
            out.emplace("b", *ifBool());
            break;
        case Kind::date:
            // A date is a bare number just as a real is; only the key "t" tells them apart.
            out.emplace("t", ifDate()->secondsSinceReferenceDate);
            break;
        case Kind::data:
            // JSON has no byte type, so the bytes travel as text: 1, 2, 3 becomes "AQID".
            out.emplace("d", Base64::encoded(*ifData()));
            break;
        case Kind::array: {
            nlohmann::json items = nlohmann::json::array();
            items.get_ref<nlohmann::json::array_t&>().reserve(arrayValue()->size());
            for (const PlistValue& item : *arrayValue()) items.push_back(item.toJson());
            out.emplace("a", std::move(items));
            break;
        }
        case Kind::dictionary: {
            nlohmann::json members = nlohmann::json::object();
            auto& object = members.get_ref<nlohmann::json::object_t&>();
            for (const auto& [key, value] : *dictionaryValue()) {
                // The members come in key order, so each belongs at the end, and the hint spares a
                // search of the tree for every insertion.
                object.emplace_hint(object.end(), key, value.toJson());
            }
            out.emplace("o", std::move(members));
            break;
        }
    }
    return out;
}

// The root refers to the caller's path by pointer rather than copying it, so path has to stay
// alive until decoding returns.
PlistValue PlistValue::fromJson(const nlohmann::json& json, const std::string& path) {
    const DockJsonDecoding::CodingPath root{.root = &path};
    return DockJsonDecoding::decodePlistValue(NlohmannNode(json), root);
}

// Keys and nesting must stay in step with toJson(): a change to one form needs the same change in
// the other. A dictionary with n set to integer 5 comes out as {"o":{"n":{"i":5}}}.
void PlistValue::writeJson(JsonOutput& out) const {
    out.openObject();
    switch (kind()) {
        case Kind::string:
            out.key("s");
            out.string(*ifString());
            break;
        case Kind::integer:
            out.key("i");
            out.integer(*ifInteger());
            break;
        case Kind::real:
            out.key("r");
            out.real(*ifReal());
            break;
        case Kind::boolean:
            out.key("b");
            out.boolean(*ifBool());
            break;
        case Kind::date:
            out.key("t");
            out.real(ifDate()->secondsSinceReferenceDate);
            break;
        case Kind::data:
            out.key("d");
            out.base64(*ifData());
            break;
        case Kind::array:
            out.key("a");
            out.openArray();
            for (const PlistValue& item : *arrayValue()) {
                // Announces the next element to the output before the recursive call writes it, as
                // key() does for members.
                out.item();
                item.writeJson(out);
            }
            out.closeArray();
            break;
        case Kind::dictionary:
            out.key("o");
            out.openObject();
            for (const auto& [key, value] : *dictionaryValue()) {
                out.key(key);
                value.writeJson(out);
            }
            out.closeObject();
            break;
    }
    // Closes the one-key wrapper opened at the top; a container has already closed its own
    // brackets by then.
    out.closeObject();
}

}  // namespace quorvel
