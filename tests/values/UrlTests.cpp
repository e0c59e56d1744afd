/*
 * Checks how Url takes text apart and how it builds file URLs from paths. Parsing keeps the
 * original text and offers decoded and tidied views of it, or gives no value when the text breaks
 * the URL syntax. Building goes the other way, escaping a path so that parsing the result gives
 * the same path again. Equality looks at more than the standardized path.
 */
#include <gtest/gtest.h>

#include "core/dock/Url.h"

namespace quorvel {
namespace {

// One text and what the accessors should say about it. An absent host is an empty optional, not an
// empty string; an absent scheme or extension is an empty string.
struct ParsedCase {
    const char* text;
    const char* scheme;
    std::optional<std::string> host;
    const char* path;
    const char* standardized;
    const char* last;
    const char* extension;
    const char* withoutExtension;
};

TEST(UrlTest, ParsesPartsAsWritten) {
    // The scheme is lowercased, but the host keeps its case and its escapes and loses user, port
    // and IPv6 brackets. The path is decoded and drops a trailing slash; the standardized one also
    // resolves dots and doubled slashes, so /a/./b/../c becomes /a/c. A ".." at the root vanishes,
    // but a relative path keeps what it cannot resolve: a/../../b becomes ../b. A leading dot
    // starts no extension, so .profile has none.
    const ParsedCase cases[] = {
        {"file:///Applications/Mail.app/", "file", std::nullopt, "/Applications/Mail.app",
         "/Applications/Mail.app", "Mail.app", "app", "Mail"},
        {"https://Example.COM/a?b#c", "https", "Example.COM", "/a", "/a", "a", "", "a"},
        {"/plain/path", "", std::nullopt, "/plain/path", "/plain/path", "path", "", "path"},
        {"file:///Applications/Safari%20Beta.APP/", "file", std::nullopt,
         "/Applications/Safari Beta.APP", "/Applications/Safari Beta.APP", "Safari Beta.APP", "APP",
         "Safari Beta"},
        {"https://ex%41mple.com/", "https", "ex%41mple.com", "/", "/", "", "", ""},
        {"file:///a/./b/../c/", "file", std::nullopt, "/a/./b/../c", "/a/c", "c", "", "c"},
        {"file:///../x//y", "file", std::nullopt, "/../x//y", "/x/y", "y", "", "y"},
        {"https://example.com", "https", "example.com", "", "", "", "", ""},
        {"file:///", "file", std::nullopt, "/", "/", "", "", ""},
        {"HTTP://user:pw@host:8080/p", "http", "host", "/p", "/p", "p", "", "p"},
        {"https://[::1]:443/x", "https", "::1", "/x", "/x", "x", "", "x"},
        {"file:///Users/me/.profile", "file", std::nullopt, "/Users/me/.profile",
         "/Users/me/.profile", ".profile", "", ".profile"},
        {"file:///Users/me/Work.2024/", "file", std::nullopt, "/Users/me/Work.2024",
         "/Users/me/Work.2024", "Work.2024", "2024", "Work"},
        {"mailto:support@example.com", "mailto", std::nullopt, "support@example.com",
         "support@example.com", "support@example.com", "com", "support@example"},
        {"a/../../b", "", std::nullopt, "a/../../b", "../b", "b", "", "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto url = Url::parse(c.text);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->standardizedPath(), c.standardized);
        EXPECT_EQ(url->lastPathComponent(), c.last);
        EXPECT_EQ(url->pathExtension(), c.extension);
        EXPECT_EQ(url->lastComponentWithoutExtension(), c.withoutExtension);
    }
}

TEST(UrlTest, RejectsTextThatIsNoUrl) {
    // A percent sign needs two hex digits after it, and a "#" may occur once. Brackets belong only
    // around an IPv6 host, a port has to be a number and a scheme cannot start with a digit.
    // Spaces, tabs and raw non-ASCII bytes have to be escaped.
    const char* cases[] = {
        "",
        " ",
        "file:///Applications/My App.app/",
        "https://exa mple.com/",
        "https://example.com/%zz",
        "https://example.com/%4",
        "https://example.com/%",
        "https://example.com/a#b#c",
        "https://[::1/x",
        "https://example.com/[x]",
        "http://host:port/",
        "http://a@b@c/",
        "1ab:c",
        "file:///\xC3\xBC",
        "https://example.com/a|b",
        "https://example.com/a\\b",
        "https://example.com/\"q\"",
        "https://example.com/{x}",
        "https://example.com/a\tb",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(Url::parse(text).has_value()) << text;
    }
}

TEST(UrlTest, WebLinksDifferingInSchemeOrHostShareTheirStandardizedPath) {
    auto a = Url::parse("https://example.com/docs/");
    auto b = Url::parse("http://www.example.org/docs");
    ASSERT_TRUE(a && b);
    // Both paths come out as /docs, so a matching standardized path alone does not mean the same
    // link.
    EXPECT_EQ(a->standardizedPath(), b->standardizedPath());
    EXPECT_FALSE(*a == *b);
    EXPECT_FALSE(a->isFileUrl());
    EXPECT_TRUE(Url::parse("FILE:///x")->isFileUrl());
}

TEST(UrlTest, FileUrlFromPathIsPercentEncodedWithTheFoldersSlash) {
    struct Case {
        const char* path;
        bool isDirectory;
        const char* expected;
    };
    // A folder ends in exactly one slash, whether or not the path had one. "%", "#" and "?" have
    // to be escaped, or parsing would take them for an escape, a fragment or a query. Escapes work
    // on UTF-8 bytes, so the accented letter becomes %C3%A9. Signs such as "&" and ":" may stand
    // in a path as they are.
    const Case cases[] = {
        {"/Applications/Safari.app", true, "file:///Applications/Safari.app/"},
        {"/Applications/", true, "file:///Applications/"},
        {"/Users/me/My Work", true, "file:///Users/me/My%20Work/"},
        {"/tmp/report.pdf", false, "file:///tmp/report.pdf"},
        {"/a/100% #1?.txt", false, "file:///a/100%25%20%231%3F.txt"},
        {"/x/Caf\xC3\xA9", false, "file:///x/Caf%C3%A9"},
        {"/a&b=c(1)+d,e;f:g@h!$'*~", false, "file:///a&b=c(1)+d,e;f:g@h!$'*~"},
        {"/q/[x]{y}|\\\"<>^`", false, "file:///q/%5Bx%5D%7By%7D%7C%5C%22%3C%3E%5E%60"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Url url = Url::fromFilePath(c.path, c.isDirectory);
        EXPECT_EQ(url.absoluteString(), c.expected);
        EXPECT_TRUE(url.isFileUrl());
        // The text is a URL that parses back to the same path.
        auto reparsed = Url::parse(url.absoluteString());
        ASSERT_TRUE(reparsed.has_value());
        std::string path = c.path;
        // path() leaves out the trailing slash, so the expected text drops it too; the size test
        // would keep a lone "/" whole.
        if (path.size() > 1 && path.back() == '/') path.pop_back();
        EXPECT_EQ(reparsed->path(), path);
        EXPECT_EQ(url.path(), path);
    }
}

TEST(UrlTest, FileUrlOfPlainPathMatchesTheUrlTextOfTheSameFolder) {
    Url fromPath = Url::fromFilePath("/Applications/Mail.app", true);
    auto fromText = Url::parse("file:///Applications/Mail.app/");
    ASSERT_TRUE(fromText.has_value());
    // Passing true supplies the final slash that the text already has, and the two then compare
    // equal.
    EXPECT_EQ(fromPath, *fromText);
    EXPECT_EQ(fromPath.standardizedPath(), "/Applications/Mail.app");
    EXPECT_EQ(fromPath.lastComponentWithoutExtension(), "Mail");
}

}  // namespace
}  // namespace quorvel
