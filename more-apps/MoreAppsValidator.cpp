/*
 * Decides whether a feed of entries is admitted. decode checks the byte size, parses the JSON,
 * builds the feed and passes it to validate, which checks the schema, the number of entries and
 * then the entries in order, throwing at the first failure. The other functions are mostly the
 * predicates these checks rest on, and they keep no state between calls. Character classes are
 * judged scalar by scalar, while the lengths of names, details and links count grapheme clusters,
 * with a shortcut for simple text.
 */
#include "more-apps/MoreAppsValidator.h"

#include <QChar>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <QTextBoundaryFinder>
#include <algorithm>

#include "more-apps/MoreAppsError.h"
#include "more-apps/MoreAppsHosts.h"

namespace quorvel::MoreAppsValidator {

namespace {

constexpr qsizetype nameLength = 40;
constexpr qsizetype detailLength = 120;
constexpr qsizetype tokenLength = 60;
constexpr qsizetype bundleIdLength = 100;
constexpr qsizetype linkLength = 200;

// Calls `visit` with each scalar; a surrogate without its partner is passed on as it stands, so
// it is judged as the surrogate it is rather than as a replacement character.
template <typename Visit>
bool anyScalar(const QString& text, Visit visit) {
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        char32_t scalar = text.at(at).unicode();
        if (QChar::isHighSurrogate(scalar) && at + 1 < size &&
            QChar::isLowSurrogate(text.at(at + 1).unicode())) {
            // The units D83D and DE00 become the single scalar U+1F600, and the extra step skips
            // the low half so that it is not visited again.
            scalar = QChar::surrogateToUcs4(text.at(at), text.at(at + 1));
            ++at;
        }
        if (visit(scalar)) return true;
    }
    // Empty text ends here with false, so the "every scalar is allowed" tests, which negate this
    // result, hold for it. Callers that need some text must check for emptiness themselves.
    return false;
}

// Below U+0300 only CR LF joins two units into one character.
bool countsUnits(const QString& text) {
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        const char16_t unit = text.at(at).unicode();
        // False means only that the boundary finder has to decide, not that characters are really
        // joined.
        if (unit >= 0x300) return false;
        if (unit == u'\r' && at + 1 < size && text.at(at + 1) == QLatin1Char('\n')) return false;
    }
    return true;
}

QString firstCharacters(const QString& text, qsizetype count) {
    if (countsUnits(text)) return text.left(count);
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype seen = 0;
    // The finder starts at 0, so the first call gives the end of the first character. For "e",
    // U+0301, "x" and a count of 1 that is 2, and the accent stays with its letter.
    for (qsizetype at = finder.toNextBoundary(); at != -1; at = finder.toNextBoundary()) {
        if (++seen == count) return text.left(at);
    }
    return text;
}

bool isBlankUnit(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

[[noreturn]] void refuse(const QString& message) {
    throw MoreAppsError::invalid(message);
}

// The messages are made only for the entry that fails: most feeds pass.
void validateEntry(const MoreAppsEntry& entry, QSet<QString>& seen) {
    const QString& id = entry.id;
    // The id comes first because the later messages quote it whole. Only here can it still be
    // arbitrary text, so it is cut to 60 characters.
    if (!isToken(id)) refuse(QStringLiteral("id ") + firstCharacters(id, tokenLength));
    if (seen.contains(id)) refuse(QStringLiteral("duplicate id ") + id);
    // The set is shared by all entries of one validate() call, which is how a repeat further down
    // the feed is found.
    seen.insert(id);
    if (entry.bundleId) {
        const QString& bundleId = *entry.bundleId;
        // size() is enough for the length, as the allowed characters are ASCII and take one unit
        // each. Emptiness needs its own test because isBundleIdentifierText holds for empty text.
        if (bundleId.isEmpty() || bundleId.size() > bundleIdLength ||
            !isBundleIdentifierText(bundleId))
            refuse(QStringLiteral("bundleId of ") + id);
    }
    if (!isText(entry.name, nameLength)) refuse(QStringLiteral("name of ") + id);
    if (!isText(entry.detail, detailLength)) refuse(QStringLiteral("detail of ") + id);
    // Only the form of the symbol name is checked. A well-formed name without a symbol is
    // admitted, and MoreAppsRow then draws "app.fill".
    if (entry.symbol.isEmpty() || entry.symbol.size() > tokenLength ||
        !isLowercaseAlphanumeric(entry.symbol, QStringLiteral(".")))
        refuse(QStringLiteral("symbol of ") + id);
    if (!tints().contains(entry.tint)) refuse(QStringLiteral("tint of ") + id);
    if (!isAllowedLink(entry.url)) refuse(QStringLiteral("url of ") + id);
    if (!entry.localized) return;
    for (const auto& [language, texts] : *entry.localized) {
        // The code is checked before its texts because their messages begin with it. A translation
        // may leave out the name, the detail or both.
        if (!isLanguageCode(language)) refuse(QStringLiteral("language of ") + id);
        if (texts.name && !isText(*texts.name, nameLength))
            refuse(language + QStringLiteral(" name of ") + id);
        if (texts.detail && !isText(*texts.detail, detailLength))
            refuse(language + QStringLiteral(" detail of ") + id);
    }
}

}  // namespace

// Apart from "blue", these names match the tint table in MoreAppsRow.cpp. A tint added only here
// would be admitted but drawn blue.
const QStringList& tints() {
    static const QStringList names{
        QStringLiteral("red"),    QStringLiteral("orange"), QStringLiteral("yellow"),
        QStringLiteral("green"),  QStringLiteral("mint"),   QStringLiteral("teal"),
        QStringLiteral("cyan"),   QStringLiteral("blue"),   QStringLiteral("indigo"),
        QStringLiteral("purple"), QStringLiteral("pink"),   QStringLiteral("brown"),
        QStringLiteral("gray")};
    return names;
}

MoreAppsFeed decode(const QByteArray& document, int limit) {
    if (document.size() > maxBytes) throw MoreAppsError::tooLarge();
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(document, &error);
    // Malformed JSON, a missing key or a wrong type alike: the cause is of no use to anyone.
    if (error.error != QJsonParseError::NoError) throw MoreAppsError::notJSON();
    MoreAppsFeed feed =
        MoreAppsFeed::fromJson(json.isObject() ? QJsonValue(json.object()) : QJsonValue());
    validate(feed, limit);
    return feed;
}

void validate(const MoreAppsFeed& feed, int limit) {
    if (feed.schema != schema) throw MoreAppsError::schema(feed.schema);
    const auto entries = static_cast<std::int64_t>(feed.apps.size());
    // A limit below 1 counts as 1: with a limit of 0, one entry passes and two are refused. An
    // empty feed is refused under any limit.
    if (entries < 1 || entries > std::max(limit, 1)) throw MoreAppsError::count(entries);
    QSet<QString> seen;
    for (const MoreAppsEntry& entry : feed.apps) validateEntry(entry, seen);
}

std::optional<QUrl> urlComponents(const QString& address) {
    const bool printable = std::all_of(address.begin(), address.end(), [](QChar c) {
        return c.unicode() > 0x20 && c.unicode() < 0x7f;
    });
    if (!printable) return std::nullopt;
    QUrl url(address, QUrl::StrictMode);
    // An empty address passes the printable test, since all_of holds for an empty range, and is
    // turned away here.
    if (!url.isValid()) return std::nullopt;
    return url;
}

bool isAllowedLink(const QString& address) {
    if (characterCount(address) > linkLength) return false;
    if (address.contains(QLatin1Char('?')) || address.contains(QLatin1Char('#'))) return false;
    if (hasSpaceOrControl(address)) return false;
    const std::optional<QUrl> url = urlComponents(address);
    if (!url) return false;
    // The scheme as written: the parser would lower-case "HTTPS".
    if (!address.startsWith(QStringLiteral("https:")) || url->scheme() != QStringLiteral("https"))
        return false;
    if (url->host().isEmpty()) return false;
    const QString host = url->host().toLower();
    // Any "@" before the path names a user, even an empty one the parser would drop.
    const qsizetype authorityStart = address.indexOf(QStringLiteral("//"));
    const QString authority = authorityStart < 0
                                  ? QString()
                                  : address.mid(authorityStart + 2)
                                        .section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty);
    if (authority.contains(QLatin1Char('@')) || url->port() != -1 || url->hasQuery() ||
        url->hasFragment())
        return false;
    const QString maker = MoreAppsHosts::makerSiteHost();
    const QString storefront = MoreAppsHosts::storefrontHost();
    // Whole hosts are compared, and a subdomain must end in a dot plus the storefront. Were that
    // "shop.example", "a.shop.example" would match but "ashop.example" would not; ".shop.example",
    // 13 long, fails the size test as nothing precedes the dot.
    return host == maker || host == QStringLiteral("www.") + maker ||
           host == MoreAppsHosts::appStoreWebHost() || host == storefront ||
           (host.endsWith(QLatin1Char('.') + storefront) && host.size() > storefront.size() + 1);
}

bool isToken(const QString& text) {
    // The emptiness test must come first, because front() needs at least one character.
    return !text.isEmpty() && text.front() != QLatin1Char('-') && text.size() <= tokenLength &&
           isLowercaseAlphanumeric(text, QStringLiteral("-"));
}

bool hasRefusedScalar(const QString& text) {
    return anyScalar(text, [](char32_t scalar) {
        // A shortcut for printable ASCII. U+007F is left out of it, so the switch below refuses it
        // as a control character.
        if (scalar >= 0x20 && scalar < 0x7f) return false;
        // The zero width joiner U+200D is a format character, so an emoji sequence built with it
        // is refused. Which characters are unassigned depends on the Unicode tables of the Qt in
        // use.
        switch (QChar::category(scalar)) {
            case QChar::Other_Control:
            case QChar::Other_Format:
            case QChar::Other_Surrogate:
            case QChar::Other_PrivateUse:
            case QChar::Other_NotAssigned:
            case QChar::Separator_Line:
            case QChar::Separator_Paragraph:
                return true;
            default:
                return false;
        }
    });
}

bool hasSpaceOrControl(const QString& text) {
    // Qt's white space is the Unicode White_Space property: the separators, tab to carriage
    // return and next line.
    return anyScalar(text, [](char32_t scalar) { return scalar < 0x20 || QChar::isSpace(scalar); });
}

bool isBundleIdentifierText(const QString& text) {
    return !anyScalar(text, [](char32_t c) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                             (c >= '0' && c <= '9') || c == '.' || c == '-';
        return !allowed;
    });
}

bool isLanguageCode(const QString& text) {
    // The size test keeps at(0) and at(1) in range. It also refuses longer tags such as "pt-BR".
    return text.size() == 2 && isLowercaseAlphanumeric(text, {}) && !text.at(0).isDigit() &&
           !text.at(1).isDigit();
}

bool isText(const QString& text, qsizetype maxLength) {
    if (characterCount(text) > maxLength) return false;
    // all_of holds for an empty range, so empty text is refused here as blank. A tab beside
    // letters gets past this line but is refused below as a control character.
    if (std::all_of(text.begin(), text.end(), isBlankUnit)) return false;
    return !hasRefusedScalar(text);
}

bool isLowercaseAlphanumeric(const QString& text, const QString& extra) {
    return !anyScalar(text, [&extra](char32_t c) {
        // The bound on c must come before the cast, which keeps only 16 bits: U+1002D would turn
        // into U+002D and pass as "-".
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             (c < 0x80 && extra.contains(QChar(static_cast<char16_t>(c))));
        return !allowed;
    });
}

qsizetype characterCount(const QString& text) {
    // The shortcut is valid because each unit is then one character. Otherwise CR LF counts as 1,
    // and so does "e" followed by U+0301, though both have size 2.
    if (countsUnits(text)) return text.size();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1) ++count;
    return count;
}

}  // namespace quorvel::MoreAppsValidator
