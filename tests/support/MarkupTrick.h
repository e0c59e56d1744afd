#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/dock/PlistValue.h"

namespace quorvel::test {

// Markup that readers of XML could end in different places, around arrays nested in one another:
// a text that hides from a reader how deep it nests. The tests of every place XML property lists
// come in share them, from the check before the parser to the running program. Needs nothing of
// Qt or the test framework.
struct MarkupTrick {
    // Deep enough to overflow the stack of a reader that recurses per level; some 4 MB of text.
    static constexpr std::size_t deep = 300000;
    static constexpr std::size_t shallow = 3;

    const char* name;
    std::string prolog;  // in place of the usual document type, when not empty
    std::string before;  // before the nested arrays, inside the array that holds them
    std::string after;   // after them
    // The value libplist reads when `shallow` arrays nest; none where it refuses the text.
    std::optional<PlistValue> shallowValue;

    // A property list as the Dock or an app writes it: `members`, then `key` with an array that
    // holds the trick around `depth` arrays nested in one another.
    std::string propertyList(std::size_t depth, const std::string& members = "",
                             const std::string& key = "persistent-others") const {
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        text += prolog.empty() ? "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                 "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"
                               : prolog;
        text += "\n<plist version=\"1.0\">\n<dict>\n" + members + "\t<key>" + key +
                "</key>\n\t<array>" + before;
        text.reserve(text.size() + depth * 15 + 64);
        for (std::size_t i = 0; i < depth; ++i) text += "<array>";
        for (std::size_t i = 0; i < depth; ++i) text += "</array>";
        return text + after + "</array>\n</dict>\n</plist>\n";
    }

    static const std::vector<MarkupTrick>& all() {
        using V = PlistValue;
        const V arrays = V::array({V::array({V::array({})})});
        static const std::vector<MarkupTrick> tricks = {
            {"an empty instruction, which one reader ends at once", "", "<?>", "<?end?>",
             V::array({arrays})},
            {"an instruction never closed", "", "<?app ", "", std::nullopt},
            {"an instruction ended within double quotes", "", "<?app \"?>\" ", "\"?>",
             std::nullopt},
            {"an instruction ended within single quotes", "", "<?app '?>' ", "'?>", std::nullopt},
            {"an instruction holding quotes of both kinds", "", "<?app '\"' ?>", "", std::nullopt},
            {"a document type with quotes of both kinds holding >",
             "<!DOCTYPE plist SYSTEM 'a\">' \"b'>\">", "", "", std::nullopt},
            {"a document type with an internal subset holding markup",
             "<!DOCTYPE plist [\n<!ELEMENT plist (array | dict)>\n<!ENTITY e \"<dict>\">\n]>", "",
             "", V::array({arrays})},
            {"a comment holding <array>", "", "<!-- <array> -->", "", V::array({arrays})},
            {"a comment one reader ends within its own start", "", "<!-->", "-->", V::array({})},
            {"a comment never closed", "", "<!-- ", "", std::nullopt},
            {"CDATA holding <dict>", "", "<string><![CDATA[<dict>]]></string>", "",
             V::array({V::string("<dict>"), arrays})},
            {"CDATA never closed", "", "<string><![CDATA[", "", std::nullopt},
        };
        return tricks;
    }
};

}  // namespace quorvel::test
