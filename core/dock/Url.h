#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvel {

// A URL as the Dock stores it. The text is kept exactly as written: hosts are not lower-cased and
// nothing is re-encoded, so a tile written back to the Dock holds the same bytes it was read with.
class Url {
public:
    // Parses URL text (RFC 3986 shape, an absolute URL with a scheme, or a relative reference);
    // nothing when the text is not a URL (empty, spaces or other characters that must be encoded).
    static std::optional<Url> parse(std::string_view text);
    // The file URL of a local path: "file://" + percent-encoded absolute path, ending in "/" when
    // the path is taken as a folder.
    static Url fromFilePath(std::string_view path, bool isDirectory);

    const std::string& absoluteString() const { return text_; }
    std::string scheme() const;  // lower-cased; empty when there is none
    // As written (percent-encoded, case kept); an IP literal without its brackets. Nothing when
    // there is no authority or its host is empty ("file:///...").
    std::optional<std::string> host() const;
    // Percent-decoded, without a trailing "/" (except the root "/"), as the platform's URL path.
    std::string path() const;
    bool isFileUrl() const;  // scheme "file"
    // The path after standardising: dot and dot-dot components resolved, no trailing "/".
    std::string standardizedPath() const;
    std::string lastPathComponent() const;  // decoded; "" for "/" or an empty path
    std::string pathExtension() const;      // of the last component, without the dot
    std::string lastComponentWithoutExtension() const;

    bool operator==(const Url& other) const { return text_ == other.text_; }

private:
    // Where the parts stand in text_ (offsets), found once by parse().
    struct Layout {
        std::size_t schemeEnd = 0;  // 0 when there is no scheme, else the offset of ":"
        bool hasHost = false;
        std::size_t hostBegin = 0, hostEnd = 0;
        std::size_t pathBegin = 0, pathEnd = 0;
    };
    Url(std::string text, Layout layout) : text_(std::move(text)), layout_(layout) {}
    static std::optional<Layout> layoutOf(std::string_view text);
    std::string text_;
    Layout layout_;
};

}  // namespace quorvel
