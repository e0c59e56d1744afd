#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

#include "more-apps/MoreAppsFeed.h"

namespace quorvel {

// Admits a feed or refuses it with a MoreAppsError. Pure; safe on any thread. Lengths count
// user-perceived characters, and character classes are tested on every scalar.
namespace MoreAppsValidator {

inline constexpr int schema = 1;
// The entry limit of the first feed file.
inline constexpr int maxApps = 60;
// The entry limit of the second feed file, of the cache and of the fallback feed.
inline constexpr int maxAppsV2 = 200;
// The largest document accepted, in bytes; larger ones are not parsed.
inline constexpr qsizetype maxBytes = 262144;

// The 13 tile colours, in their declared order.
const QStringList& tints();

// Parses, decodes and validates a document; throws MoreAppsError.
MoreAppsFeed decode(const QByteArray& document, int maxApps);
// Throws the first MoreAppsError of the feed, checking in a fixed order.
void validate(const MoreAppsFeed& feed, int maxApps);

// Whether an entry may link to the address: https as written, no user, port, query or
// fragment, and only the maker's site (or its "www."), the App Store's web host, or the
// storefront and its subdomains.
bool isAllowedLink(const QString& address);

// The address as URL components, or none when it is not a well-formed URL reference (only
// printable ASCII, valid escapes).
std::optional<QUrl> urlComponents(const QString& address);

// Not empty, not starting with "-", at most 60 characters of a-z, 0-9 and "-".
bool isToken(const QString& text);
// Some scalar is a control, format, surrogate, private-use or unassigned character, or a line
// or paragraph separator. A lone UTF-16 surrogate counts as a surrogate.
bool hasRefusedScalar(const QString& text);
// Some scalar is below U+0020 or is white space.
bool hasSpaceOrControl(const QString& text);
// Every scalar is A-Z, a-z, 0-9, "." or "-".
bool isBundleIdentifierText(const QString& text);
// Exactly two characters a-z.
bool isLanguageCode(const QString& text);
// At most maxLength characters, not blank (tabs and space separators), and no refused scalar.
bool isText(const QString& text, qsizetype maxLength);
// Every scalar is a-z, 0-9 or one of `extra`.
bool isLowercaseAlphanumeric(const QString& text, const QString& extra);

// User-perceived characters (extended grapheme clusters).
qsizetype characterCount(const QString& text);

}  // namespace MoreAppsValidator

}  // namespace quorvel
