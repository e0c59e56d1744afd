/*
 * Checks the more-apps feed validator from raw bytes to single field rules. The decoding tests
 * build a valid feed, spoil or loosen one part of it, turn it into a document and pass it to
 * V::decode, while the field and duplicate tests hand feed objects straight to V::validate. Both
 * routes report a refusal by throwing MoreAppsError, which errorOf turns into an optional so that
 * a test can compare the exact error, with nullopt meaning acceptance. Link, token and tint rules
 * are called directly. Together the expectations also pin the order of judgement: size, then
 * decoding, then schema, then entries from first to last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "more-apps/MoreAppsError.h"
#include "more-apps/MoreAppsValidator.h"
#include "tests/more-apps/FeedFixtures.h"

namespace quorvel::test {
namespace {

namespace V = MoreAppsValidator;

// Turns a throw into a value, so one EXPECT_EQ can tell the right error, a wrong error and no
// error apart. Exceptions of other types pass through and fail the test in GoogleTest.
std::optional<MoreAppsError> errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const MoreAppsError& error) {
        return error;
    }
    return std::nullopt;
}

// Drops the decoded feed and keeps only the outcome. Tests that care about the decoded content
// call V::decode themselves.
std::optional<MoreAppsError> decodeError(const QByteArray& document, int maxApps = 200) {
    return errorOf([&] { V::decode(document, maxApps); });
}

TEST(MoreAppsValidatorTest, SizeIsJudgedBeforeParsing) {
    // The limit is inclusive: V::maxBytes is accepted and one byte more is refused.
    EXPECT_EQ(decodeError(paddedDocument(3, V::maxBytes)), std::nullopt);
    EXPECT_EQ(decodeError(paddedDocument(3, V::maxBytes + 1)), MoreAppsError::tooLarge());
    // Too large wins even over text that is not JSON at all.
    EXPECT_EQ(decodeError(QByteArray(V::maxBytes + 1, 'x')), MoreAppsError::tooLarge());
}

// Text that is not JSON and JSON of the wrong shape must give the same notJSON error, so callers
// cannot tell the two apart by the error.
TEST(MoreAppsValidatorTest, DocumentsThatDoNotDecodeAsAFeed) {
    // Each edited copy starts from a feed that decodes, so the one change made to it is what
    // causes the refusal.
    nlohmann::json noTint = jsonOf(validFeed(1));
    noTint["apps"][0].erase("tint");
    nlohmann::json numberName = jsonOf(validFeed(1));
    numberName["apps"][0]["name"] = 12;
    nlohmann::json nullEntry = jsonOf(validFeed(2));
    nullEntry["apps"][1] = nullptr;
    nlohmann::json nullLanguage = jsonOf(validFeed(1));
    // The doubled braces make nlohmann build the object {"es": null}, not an array. The language
    // is present but its value is null, unlike a null for the whole localized key, which the next
    // test accepts.
    nullLanguage["apps"][0]["localized"] = {{"es", nullptr}};
    nlohmann::json nullId = jsonOf(validFeed(1));
    // A null counts as absent only for optional keys, and id is required.
    nullId["apps"][0]["id"] = nullptr;
    nlohmann::json fractionalSchema = jsonOf(validFeed(1));
    // Refused for its fraction, not for being a real: the next test accepts 1.0.
    fractionalSchema["schema"] = 1.5;
    nlohmann::json textSchema = jsonOf(validFeed(1));
    textSchema["schema"] = "1";
    // The brackets balance, so the text is well-formed JSON 10,000 levels deep. It must end in the
    // ordinary error and not exhaust the stack.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    const QByteArray valid = documentOf(validFeed(1));

    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"empty object", "{}"},
        {"apps not an array", R"({"schema":1,"apps":{}})"},
        {"entry without tint", documentOf(noTint)},
        {"number for a name", documentOf(numberName)},
        {"null entry", documentOf(nullEntry)},
        {"null language", documentOf(nullLanguage)},
        {"null required key", documentOf(nullId)},
        {"fractional schema", documentOf(fractionalSchema)},
        {"text schema", documentOf(textSchema)},
        {"truncated", valid.left(valid.size() / 2)},
        {"nested arrays", QByteArray::fromStdString(deep)},
        {"huge number", R"({"schema":1e400,"apps":[]})"},
        {"invalid UTF-8", QByteArray(R"({"schema":1,"apps":[{"id":")") + "\xff\xfe" + "\"}]}"},
        {"lone surrogate escape",
         QByteArray(R"({"schema":1,"apps":[{"id":"a","name":"\ud800"}]})")},
        {"top-level array", "[]"},
        {"empty document", ""},
    };
    for (const auto& [name, document] : cases)
        EXPECT_EQ(decodeError(document), MoreAppsError::notJSON()) << name;
}

TEST(MoreAppsValidatorTest, LooseFormsTheDecoderAccepts) {
    // Unknown keys are ignored, null optional keys are absent, a whole number written as a
    // real is a whole number, and of two equal keys the last one counts.
    nlohmann::json loose = jsonOf(validFeed(1));
    loose["extra"] = {1, 2, 3};
    loose["apps"][0]["bundleId"] = nullptr;
    loose["apps"][0]["localized"] = nullptr;
    loose["schema"] = 1.0;
    // Comparing with an untouched feed shows that the loose forms leave no trace: the extra key is
    // gone and the null keys equal absent ones.
    const MoreAppsFeed feed = V::decode(documentOf(loose), 200);
    EXPECT_EQ(feed, validFeed(1));

    // Joined by hand because a json object cannot hold the same key twice. If the first schema
    // counted, the value 2 would be refused as in the next test.
    const QByteArray twice =
        R"({"schema":2,"schema":1,"apps":)" + documentOf(jsonOf(validFeed(1))["apps"]) + "}";
    EXPECT_EQ(V::decode(twice, 200), validFeed(1));
}

// Also fixes what the errors carry: the schema or the number of entries found, not the limit that
// was passed.
TEST(MoreAppsValidatorTest, SchemaThenCountThenEntries) {
    MoreAppsFeed schemaTwo = validFeed(2);
    schemaTwo.schema = 2;
    // This id breaks the token rule, so the feed has two faults. The expected schema(2) shows that
    // the schema is judged before the entries.
    schemaTwo.apps[0].id = QStringLiteral("-bad");
    EXPECT_EQ(decodeError(documentOf(schemaTwo)), MoreAppsError::schema(2));
    // An empty feed is a count error, not a valid list with nothing in it.
    EXPECT_EQ(decodeError(documentOf(validFeed(0))), MoreAppsError::count(0));
    EXPECT_EQ(decodeError(documentOf(validFeed(201)), 200), MoreAppsError::count(201));
    EXPECT_EQ(decodeError(documentOf(validFeed(200)), 200), std::nullopt);
    EXPECT_EQ(decodeError(documentOf(validFeed(61)), 60), MoreAppsError::count(61));
    // A limit below 1 acts as 1.
    EXPECT_EQ(decodeError(documentOf(validFeed(1)), 0), std::nullopt);
    // With the limit raised from 0 to 1, one entry passed above and two are one too many.
    EXPECT_EQ(decodeError(documentOf(validFeed(2)), 0), MoreAppsError::count(2));
}

// Runs a table of single edits through V::validate. No JSON is involved, so texts such as a lone
// surrogate reach the field rules unchanged.
TEST(MoreAppsValidatorTest, EachFieldRuleAndItsMessage) {
    using Edit = std::function<void(MoreAppsEntry&)>;
    // One character over the token limit, and made of an allowed letter, so length is the sole
    // reason for the refusal.
    const QString sixtyOne(61, QLatin1Char('a'));
    // A letter plus a combining accent: two UTF-16 units that are read as one character. Forty of
    // them are 80 units and must still pass as a name of 40, so the limit cannot be a plain
    // QString::size().
    const QString accented = QStringLiteral("e\u0301");
    struct Case {
        const char* what;
        // Applied to the first of two valid entries, which is why most messages end in app-0.
        Edit edit;
        std::optional<QString> message;  // none: the entry passes
    };
    // A bad id is quoted in its own message, cut to 60 characters, so 70 letters B give "id " and
    // 60 of them. The other rules name the field and the entry's id. Limits come in pairs, one
    // case at the limit and one just past it: 40 and 41 for a name, 100 and 101 for a bundle id,
    // 120 and 121 for a detail. Ordinary and no-break spaces are fine between words but not as the
    // whole text, and control or invisible characters are refused anywhere.
    const std::vector<Case> cases = {
        {"id starting with a hyphen", [](auto& e) { e.id = "-x"; }, "id -x"},
        {"id with a capital", [](auto& e) { e.id = "Ab"; }, "id Ab"},
        {"id cut to 60 characters", [](auto& e) { e.id = QString(70, 'B'); },
         "id " + QString(60, 'B')},
        {"id of 61 characters", [&](auto& e) { e.id = sixtyOne; }, "id " + sixtyOne.left(60)},
        {"single-letter id", [](auto& e) { e.id = "q"; }, std::nullopt},
        {"empty bundle id", [](auto& e) { e.bundleId = ""; }, "bundleId of app-0"},
        {"bundle id of 101", [](auto& e) { e.bundleId = QString(101, 'a'); }, "bundleId of app-0"},
        {"bundle id of 100", [](auto& e) { e.bundleId = QString(99, 'a') + "-"; }, std::nullopt},
        {"bundle id with a slash", [](auto& e) { e.bundleId = "a/b"; }, "bundleId of app-0"},
        {"name of 40", [](auto& e) { e.name = QString(40, 'n'); }, std::nullopt},
        {"name of 41", [](auto& e) { e.name = QString(41, 'n'); }, "name of app-0"},
        {"40 accented letters", [&](auto& e) { e.name = accented.repeated(40); }, std::nullopt},
        {"41 accented letters", [&](auto& e) { e.name = accented.repeated(41); }, "name of app-0"},
        {"name of spaces", [](auto& e) { e.name = QStringLiteral(" \u00a0 "); }, "name of app-0"},
        {"name with a line break", [](auto& e) { e.name = "a\nb"; }, "name of app-0"},
        {"words and a no-break space", [](auto& e) { e.name = QStringLiteral("A b\u00a0c"); },
         std::nullopt},
        {"tab-only detail", [](auto& e) { e.detail = "\t"; }, "detail of app-0"},
        {"detail with a tab inside", [](auto& e) { e.detail = "a\tb"; }, "detail of app-0"},
        {"zero-width space", [](auto& e) { e.name = QStringLiteral("a\u200bb"); }, "name of app-0"},
        {"zero-width joiner", [](auto& e) { e.name = QStringLiteral("a\u200db"); },
         "name of app-0"},
        {"right-to-left mark", [](auto& e) { e.detail = QStringLiteral("a\u200f"); },
         "detail of app-0"},
        {"lone surrogate", [](auto& e) { e.name = QString(QChar(0xd800)) + "a"; }, "name of app-0"},
        {"private use", [](auto& e) { e.name = QStringLiteral("a\ue000"); }, "name of app-0"},
        {"emoji sequence", [](auto& e) { e.name = QStringLiteral("Tea \U0001F375"); },
         std::nullopt},
        {"detail of 120", [](auto& e) { e.detail = QString(120, 'd'); }, std::nullopt},
        {"detail of 121", [](auto& e) { e.detail = QString(121, 'd'); }, "detail of app-0"},
        {"dotted symbol", [](auto& e) { e.symbol = "dock.rectangle"; }, std::nullopt},
        {"empty symbol", [](auto& e) { e.symbol = ""; }, "symbol of app-0"},
        {"capital in symbol", [](auto& e) { e.symbol = "dock.Rectangle"; }, "symbol of app-0"},
        {"tint Teal", [](auto& e) { e.tint = "Teal"; }, "tint of app-0"},
        {"tint grey", [](auto& e) { e.tint = "grey"; }, "tint of app-0"},
        {"tint gray", [](auto& e) { e.tint = "gray"; }, std::nullopt},
        {"url with a query", [](auto& e) { e.url += "?a=1"; }, "url of app-0"},
        {"language in capitals",
         [](auto& e) {
             // The empty braces leave both texts absent, which is allowed, so the language code
             // alone can fail here and in the next two cases.
             e.localized = {{{"ES", {}}}};
         },
         "language of app-0"},
        {"language of three letters",
         [](auto& e) {
             e.localized = {{{"spa", {}}}};
         },
         "language of app-0"},
        {"language of one letter",
         [](auto& e) {
             e.localized = {{{"e", {}}}};
         },
         "language of app-0"},
        {"Spanish name of 41",
         [](auto& e) {
             // Translated names share the limit of 40, and the message puts the language in front
             // of the field.
             e.localized = {{{"es", {QString(41, 'n'), std::nullopt}}}};
         },
         "es name of app-0"},
        {"empty Spanish detail",
         [](auto& e) {
             // QString() inside the optional is a text that is present and empty, so it is judged
             // and refused. The std::nullopt beside it means no text at all and is skipped.
             e.localized = {{{"es", {std::nullopt, QString()}}}};
         },
         "es detail of app-0"},
        {"Spanish with neither text",
         [](auto& e) {
             e.localized = {{{"es", {}}}};
         },
         std::nullopt},
        // The first failing row wins: the id is judged before the name.
        {"bad id and bad name",
         [](auto& e) {
             e.id = "X";
             e.name = "";
         },
         "id X"},
    };
    for (const Case& c : cases) {
        // A fresh feed per case keeps one edit from leaking into the next.
        MoreAppsFeed feed = validFeed(2);
        c.edit(feed.apps[0]);
        const std::optional<MoreAppsError> error =
            errorOf([&] { V::validate(feed, V::maxAppsV2); });
        // Compares the whole message, so a refusal by the wrong rule fails the case too.
        if (c.message)
            EXPECT_EQ(error, MoreAppsError::invalid(*c.message)) << c.what;
        else
            EXPECT_EQ(error, std::nullopt) << c.what;
    }
}

TEST(MoreAppsValidatorTest, DuplicateIdOnlyAfterTheFirstEntryPassed) {
    MoreAppsFeed feed = validFeed(3);
    // The equal ids sit at positions 0 and 2, so comparing neighbours would not be enough to find
    // them.
    feed.apps[2].id = feed.apps[0].id;
    EXPECT_EQ(errorOf([&] { V::validate(feed, 200); }),
              MoreAppsError::invalid(QStringLiteral("duplicate id app-0")));
    // Now the first entry fails by itself. Its error is expected instead of the duplicate, because
    // judging stops there before the third entry is reached.
    feed.apps[0].name = QString();
    EXPECT_EQ(errorOf([&] { V::validate(feed, 200); }),
              MoreAppsError::invalid(QStringLiteral("name of app-0")));
}

// Covers host, scheme, form and length of a link. Host case is ignored, while the scheme must be
// written in lower case.
TEST(MoreAppsValidatorTest, LinkAllowList) {
    // The hosts differ in what they allow: one passes bare or with www, one only as listed, and
    // one with subdomains at any depth. A suffix must follow a whole label, so evilshop.test is
    // refused. A query, fragment, port or user part is refused even when harmless, such as port
    // 443 or an empty user. The last two rows test length: the fixed part has 26 characters, so
    // 174 more make 200, which passes, and 175 make 201, which does not.
    const std::vector<std::pair<QString, bool>> cases = {
        {"https://kestrelworks.test/any/path", true},
        {"https://kestrelworks.test", true},
        {"https://www.kestrelworks.test/a", true},
        {"https://KestrelWorks.test/a", true},
        {"https://apps.appstore.test/app/x/id1", true},
        {"https://shop.test/a", true},
        {"https://x.shop.test/a", true},
        {"https://a.b.shop.test/a", true},
        {"https://.shop.test/a", false},
        {"https://shop.test.evil/a", false},
        {"https://evilshop.test/a", false},
        {"https://eu.apps.appstore.test/a", false},
        {"https://blog.kestrelworks.test/a", false},
        {"https://kestrelworks.test/a?x=1", false},
        {"https://kestrelworks.test/a#top", false},
        {"https://kestrelworks.test:443/a", false},
        {"https://user@kestrelworks.test/a", false},
        {"https://user:pw@kestrelworks.test/a", false},
        {"https://@kestrelworks.test/a", false},
        {"HTTPS://kestrelworks.test/a", false},
        {"Https://kestrelworks.test/a", false},
        {"http://kestrelworks.test/a", false},
        {"ftp://kestrelworks.test/a", false},
        {"https://kestrelwörks.test/a", false},
        {"https://xn--kestrelwrks-rfb.test/a", false},
        {"https://kestrelworks.test/a b", false},
        {"https://kestrelworks.test/a\u00a0b", false},
        {"https://kestrelworks.test/a\tb", false},
        {"https://kestrelworks.test/%zz", false},
        {"https:///a", false},
        {"https:kestrelworks.test/a", false},
        {"", false},
        {"https://kestrelworks.test/" + QString(174, 'p'), true},  // 200 characters
        {"https://kestrelworks.test/" + QString(175, 'p'), false},
    };
    for (const auto& [address, allowed] : cases)
        EXPECT_EQ(V::isAllowedLink(address), allowed) << str(address);
}

// The same rule as for entry ids: 1 to 60 lower-case ASCII letters, digits or hyphens, with no
// hyphen in front. An underscore, a space or an accented letter is refused.
TEST(MoreAppsValidatorTest, Tokens) {
    const std::vector<std::pair<QString, bool>> cases = {
        {"quorvel", true},
        {"q", true},
        {"two-words", true},
        {"app2", true},
        {"", false},
        {"-x", false},
        {"Quorvel", false},
        {"a_b", false},
        {"a b", false},
        {"caf\u00e9", false},
        {QString(60, 'a'), true},
        {QString(61, 'a'), false},
    };
    for (const auto& [text, token] : cases) EXPECT_EQ(V::isToken(text), token) << str(text);
}

// Compares the list as a whole, so adding, removing or moving a tint fails here. The spelling
// "gray" matches the field test that refuses "grey".
TEST(MoreAppsValidatorTest, ThirteenTintsInOrder) {
    EXPECT_EQ(V::tints(), (QStringList{"red", "orange", "yellow", "green", "mint", "teal", "cyan",
                                       "blue", "indigo", "purple", "pink", "brown", "gray"}));
}

}  // namespace
}  // namespace quorvel::test
