#include "core/dock/UnicodeText.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <algorithm>
#include <memory>

namespace quorvel::UnicodeText {

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

icu::UnicodeString fromUtf8(std::string_view text) {
    return icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

// A character break iterator over the UTF-8 bytes themselves, so boundaries are byte offsets
// and a prefix keeps the text's own bytes. Nothing when ICU cannot give one.
struct GraphemeWalker {
    UText* utext = nullptr;
    std::unique_ptr<icu::BreakIterator> iterator;

    explicit GraphemeWalker(std::string_view text) {
        UErrorCode status = U_ZERO_ERROR;
        utext =
            utext_openUTF8(nullptr, text.data(), static_cast<std::int64_t>(text.size()), &status);
        if (U_FAILURE(status)) {
            utext = nullptr;
            return;
        }
        iterator.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            iterator.reset();
            return;
        }
        iterator->setText(utext, status);
        if (U_FAILURE(status)) iterator.reset();
    }
    ~GraphemeWalker() {
        if (utext) utext_close(utext);
    }
    GraphemeWalker(const GraphemeWalker&) = delete;
    GraphemeWalker& operator=(const GraphemeWalker&) = delete;
};

}  // namespace

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) return true;
    // ASCII never decomposes, so two different ASCII texts cannot be equivalent.
    if (isAscii(a) && isAscii(b)) return false;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    if (U_FAILURE(status)) return false;
    icu::UnicodeString left = nfd->normalize(fromUtf8(a), status);
    icu::UnicodeString right = nfd->normalize(fromUtf8(b), status);
    if (U_FAILURE(status)) return false;
    return left == right;
}

std::string lowercased(std::string_view text) {
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return out;
    }
    icu::UnicodeString u = fromUtf8(text);
    u.toLower(icu::Locale::getRoot());
    return toUtf8(u);
}

std::size_t characterCount(std::string_view text) {
    if (text.empty()) return 0;
    // In ASCII only a carriage return followed by a line feed makes one character of two
    // bytes; the break rules (and their data) are not needed for the common names.
    if (isAscii(text) && text.find('\r') == std::string_view::npos) return text.size();
    GraphemeWalker walker(text);
    if (!walker.iterator) return static_cast<std::size_t>(fromUtf8(text).countChar32());
    std::size_t count = 0;
    walker.iterator->first();
    while (walker.iterator->next() != icu::BreakIterator::DONE) ++count;
    return count;
}

std::string prefixCharacters(std::string_view text, std::size_t count) {
    if (count == 0 || text.empty()) return std::string();
    // Every character takes a byte at least: a text no longer than `count` bytes stays whole.
    if (text.size() <= count) return std::string(text);
    GraphemeWalker walker(text);
    if (!walker.iterator) return std::string(text);
    walker.iterator->first();
    std::int32_t end = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::int32_t next = walker.iterator->next();
        if (next == icu::BreakIterator::DONE) return std::string(text);
        end = next;
    }
    return std::string(text.substr(0, static_cast<std::size_t>(end)));
}

}  // namespace quorvel::UnicodeText
