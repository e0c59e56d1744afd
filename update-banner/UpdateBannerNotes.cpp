// Release notes to plain text. Descriptions come from the network, so every step runs in time
// linear in the text: each tag pattern is a hand-written left-to-right scan that replaces what
// the equivalent regular expression would, but stops as soon as no ">" is left, where a
// backtracking engine would go over the rest of the text once per unclosed tag.

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <cstdint>

#include "update-banner/UpdateBannerLogic.h"

namespace quorvel::UpdateBannerLogic {

namespace {

QRegularExpression compiled(const QString& source) {
    QRegularExpression expression(source);
    expression.optimize();
    return expression;
}

bool startsWith(const QString& text, qsizetype at, QLatin1StringView word) {
    return QStringView(text).mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// How many characters of a tag's name stand at `at`, or -1 when the name is not one of the tag's.
using NameMatcher = qsizetype (*)(const QString& text, qsizetype at);

// One pass of "<name[^>]*>" (a tag that starts with the name, up to the first ">") replaced by
// `with`, left to right as a regular expression would, in linear time.
QString replaceOpenTags(const QString& text, NameMatcher name, qsizetype minimumBody,
                        const QString& with) {
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    qsizetype at = text.indexOf(QLatin1Char('<'));
    while (at >= 0) {
        qsizetype next = at + 1;
        const qsizetype length = name(text, at + 1);
        if (length >= 0) {
            const qsizetype close = text.indexOf(QLatin1Char('>'), at + 1 + length);
            if (close < 0) break;  // no ">" left: nothing here or later is a tag
            if (close - (at + 1 + length) >= minimumBody) {
                result += QStringView(text).mid(copied, at - copied);
                result += with;
                copied = close + 1;
                next = copied;
            }
        }
        at = text.indexOf(QLatin1Char('<'), next);
    }
    result += QStringView(text).mid(copied);
    return result;
}

qsizetype anyName(const QString&, qsizetype) {
    return 0;
}

qsizetype listItemName(const QString& text, qsizetype at) {
    return startsWith(text, at, QLatin1StringView("li")) ? 2 : -1;
}

qsizetype headingName(const QString& text, qsizetype at) {
    if (!startsWith(text, at, QLatin1StringView("h")) || at + 1 >= text.size()) return -1;
    const QChar level = text.at(at + 1);
    return (level >= QLatin1Char('1') && level <= QLatin1Char('6')) ? 2 : -1;
}

qsizetype blockName(const QString& text, qsizetype at) {
    if (startsWith(text, at, QLatin1StringView("p"))) return 1;
    if (headingName(text, at) > 0) return 2;
    return startsWith(text, at, QLatin1StringView("div")) ? 3 : -1;
}

// "</p>", "</li>", "</ul>", "</ol>", "</h1>" to "</h6>" and "</div>", in any letter case.
qsizetype blockEndName(const QString& text, qsizetype at) {
    if (!startsWith(text, at, QLatin1StringView("/"))) return -1;
    qsizetype length = -1;
    for (const char* word : {"p", "li", "ul", "ol", "div"})
        if (startsWith(text, at + 1, QLatin1StringView(word)))
            length = static_cast<qsizetype>(qstrlen(word));
    if (length < 0 && headingName(text, at + 1) > 0) length = 2;
    if (length < 0 || at + 1 + length >= text.size() ||
        text.at(at + 1 + length) != QLatin1Char('>'))
        return -1;
    return length + 1;
}

// "<br", white space (a no-break space too), an optional "/", then the closing ">".
qsizetype breakName(const QString& text, qsizetype at) {
    if (!startsWith(text, at, QLatin1StringView("br"))) return -1;
    qsizetype end = at + 2;
    while (end < text.size() && text.at(end).isSpace()) ++end;
    if (end < text.size() && text.at(end) == QLatin1Char('/')) ++end;
    return (end < text.size() && text.at(end) == QLatin1Char('>')) ? end - at : -1;
}

// Removes the markers of character-data sections, "<![CDATA[" in any case and "]]>", in one
// left-to-right pass.
QString withoutCharacterDataMarkers(const QString& text) {
    static const QLatin1StringView opener("<![CDATA[");
    static const QLatin1StringView closer("]]>");
    QString result;
    result.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        if (text.at(at) == QLatin1Char('<') && startsWith(text, at, opener)) {
            at += opener.size();
        } else if (text.at(at) == QLatin1Char(']') && QStringView(text).mid(at, 3) == closer) {
            at += closer.size();
        } else {
            result += text.at(at++);
        }
    }
    return result;
}

// Folds every run of spaces, tabs and no-break spaces into one space.
QString foldedSpaces(const QString& line) {
    QString result;
    result.reserve(line.size());
    bool inRun = false;
    for (QChar c : line) {
        const bool space = c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0x00A0);
        if (!space)
            result += c;
        else if (!inRun)
            result += QLatin1Char(' ');
        inRun = space;
    }
    return result;
}

// Removes "<script...>...</script>" and "<style...>...</style>", the closing tag naming the same
// element in any letter case, each element together with its content.
QString withoutScriptsAndStyles(const QString& text) {
    static const std::array<QString, 2> names{QStringLiteral("script"), QStringLiteral("style")};
    std::array<bool, 2> unclosed{false, false};  // no closing tag left after this point
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    qsizetype at = text.indexOf(QLatin1Char('<'));
    while (at >= 0) {
        qsizetype next = at + 1;
        for (std::size_t n = 0; n < names.size(); ++n) {
            const QString& name = names[n];
            if (unclosed[n] ||
                QStringView(text).mid(at + 1, name.size()).compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const qsizetype openEnd = text.indexOf(QLatin1Char('>'), at + 1 + name.size());
            // No ">" left: no element can start here or later.
            if (openEnd < 0) {
                next = text.size();
                break;
            }
            const QString closing = QStringLiteral("</") + name + QLatin1Char('>');
            const qsizetype close = text.indexOf(closing, openEnd + 1, Qt::CaseInsensitive);
            if (close < 0) {
                unclosed[n] = true;
                break;
            }
            result += QStringView(text).mid(copied, at - copied);
            copied = close + closing.size();
            next = copied;
            break;
        }
        at = text.indexOf(QLatin1Char('<'), next);
    }
    result += QStringView(text).mid(copied);
    return result;
}

// Reads digits in a radix into 32 bits; none when a digit is outside the radix or the value
// does not fit.
std::optional<std::uint32_t> readNumber(QStringView digits, int radix) {
    std::uint64_t value = 0;
    for (QChar c : digits) {
        const int digit = c.isDigit() ? c.digitValue()
                          : (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'))
                              ? c.toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0 || digit >= radix) return std::nullopt;
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
        if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

// The 13 named entities, in one pass: no replacement holds an "&" or a letter, so none can
// form a new entity and the order among them does not matter.
QString withNamedEntities(const QString& text) {
    static const std::array<std::pair<QLatin1StringView, QChar>, 13> named{{
        {QLatin1StringView("&quot;"), QChar(0x0022)},
        {QLatin1StringView("&apos;"), QChar(0x0027)},
        {QLatin1StringView("&#39;"), QChar(0x0027)},
        {QLatin1StringView("&lt;"), QChar(0x003C)},
        {QLatin1StringView("&gt;"), QChar(0x003E)},
        {QLatin1StringView("&nbsp;"), QChar(0x0020)},
        {QLatin1StringView("&ndash;"), QChar(0x2013)},
        {QLatin1StringView("&mdash;"), QChar(0x2014)},
        {QLatin1StringView("&hellip;"), QChar(0x2026)},
        {QLatin1StringView("&rsquo;"), QChar(0x2019)},
        {QLatin1StringView("&lsquo;"), QChar(0x2018)},
        {QLatin1StringView("&rdquo;"), QChar(0x201D)},
        {QLatin1StringView("&ldquo;"), QChar(0x201C)},
    }};
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    qsizetype at = text.indexOf(QLatin1Char('&'));
    while (at >= 0) {
        qsizetype next = at + 1;
        for (const auto& [entity, character] : named) {
            if (QStringView(text).mid(at, entity.size()) == entity) {
                result += QStringView(text).mid(copied, at - copied);
                result += character;
                copied = next = at + entity.size();
                break;
            }
        }
        at = text.indexOf(QLatin1Char('&'), next);
    }
    result += QStringView(text).mid(copied);
    return result;
}

QString withNumericEntities(const QString& text) {
    static const QRegularExpression entity = compiled(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    QString result;
    qsizetype copied = 0;
    auto matches = entity.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const int radix = match.capturedView(1).isEmpty() ? 10 : 16;
        const std::optional<std::uint32_t> value = readNumber(match.capturedView(2), radix);
        if (!value || *value > 0x10FFFF || (*value >= 0xD800 && *value <= 0xDFFF)) continue;
        result += QStringView(text).mid(copied, match.capturedStart() - copied);
        const char32_t scalar = *value;
        result += QString::fromUcs4(&scalar, 1);
        copied = match.capturedEnd();
    }
    result += QStringView(text).mid(copied);
    return result;
}

// Spaces and tabs, but not line ends.
bool isLineSpace(QChar c) {
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

QString trimmedLine(const QString& line) {
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && isLineSpace(line.at(start))) ++start;
    while (end > start && isLineSpace(line.at(end - 1))) --end;
    return line.mid(start, end - start);
}

QString capped(const QString& description) {
    if (description.size() <= maxNotesLength) return description;
    qsizetype length = maxNotesLength;
    if (description.at(length - 1).isHighSurrogate()) --length;
    return description.left(length);
}

}  // namespace

QString notesText(const std::optional<QString>& description, const std::optional<QString>& format) {
    if (!description || description->isEmpty()) return {};
    QString text = capped(*description);
    if (format && format->toLower() != QStringLiteral("html")) return text.trimmed();

    const QString lineFeed = QStringLiteral("\n");
    text = withoutCharacterDataMarkers(text);
    text = withoutScriptsAndStyles(text);
    text = replaceOpenTags(text, listItemName, 0, QStringLiteral("\n\u2022 "));
    text = replaceOpenTags(text, breakName, 0, lineFeed);
    text = replaceOpenTags(text, blockEndName, 0, lineFeed);
    text = replaceOpenTags(text, blockName, 0, lineFeed);
    text = replaceOpenTags(text, anyName, 1, QString());

    text = withNamedEntities(text);
    text = withNumericEntities(text);
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));

    QStringList lines;
    for (const QString& split : text.split(QLatin1Char('\n'))) {
        const QString line = trimmedLine(foldedSpaces(split));
        if (!line.isEmpty()) lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace quorvel::UpdateBannerLogic
