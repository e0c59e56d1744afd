#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Where the profiles of a library file lie in its text, found without parsing it, so that a long
// list can be parsed in parts at once and each part's parser stays the size of one profile.
//
// Only a text laid out as the program writes it is cut: an object whose members before
// "profiles" hold no object or list, a list whose first profile starts a line of its own, and
// every profile closed by a "}" at the start of a line indented as its opening line. A cut is a
// guess until the pieces parse: a piece that parses as one JSON value is exactly that profile of
// the whole text (no JSON string holds a line break, so the "}" that ends it is its own), and a
// text whose pieces do not all parse is read whole instead.
class LibraryTextSplit {
public:
    // None when the text is not laid out so.
    static std::optional<LibraryTextSplit> of(std::string_view text);

    // Each profile's text, in list order, viewing the text it was cut from.
    const std::vector<std::string_view>& profiles() const { return profiles_; }

    // The text with the list of profiles emptied, and at least `spare` bytes of room past its end.
    std::string frame(std::string_view text, std::size_t spare) const;

private:
    LibraryTextSplit() = default;

    std::size_t listStart_ = 0;  // just past the list's "["
    std::size_t listEnd_ = 0;    // at the list's "]"
    std::vector<std::string_view> profiles_;
};

}  // namespace quorvel
