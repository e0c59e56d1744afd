/*
 * Turns each version string into runs of digits and runs of letters, then walks both lists side by
 * side until a pair differs. If none does, the tokens left over in the longer list decide. Tokens
 * are views into the caller's strings, so those must outlive the lists, as they do within
 * compare().
 */
#include "updater/UpdateVersion.h"

#include <QList>
#include <QStringView>

namespace quorvel {

namespace {

struct Token {
    bool number = false;
    QStringView text;  // a number without its leading zeros ("" for zero)
};

QList<Token> tokens(const QString& version) {
    QList<Token> list;
    qsizetype at = 0;
    while (at < version.size()) {
        const QChar c = version.at(at);
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        if (!digit && !c.isLetter()) {
            ++at;
            continue;
        }
        qsizetype end = at;
        while (end < version.size()) {
            const QChar d = version.at(end);
            const bool isDigit = d >= QLatin1Char('0') && d <= QLatin1Char('9');
            if (digit ? !isDigit : (!d.isLetter())) break;
            ++end;
        }
        QStringView text = QStringView(version).mid(at, end - at);
        if (digit)
            while (!text.isEmpty() && text.front() == QLatin1Char('0')) text = text.mid(1);
        list.append({digit, text});
        at = end;
    }
    return list;
}

// With leading zeros gone, more digits means a larger number, and equal lengths compare character
// by character: "10" beats "9" without any conversion.
int compareNumbers(QStringView a, QStringView b) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int order = a.compare(b);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// What the rest of the longer version says about it: a pre-release part makes it older, a
// non-zero number newer, zeros nothing.
int rest(const QList<Token>& longer, qsizetype from) {
    for (qsizetype i = from; i < longer.size(); ++i) {
        if (!longer[i].number) return -1;
        if (!longer[i].text.isEmpty()) return 1;
    }
    return 0;
}

}  // namespace

int UpdateVersion::compare(const QString& a, const QString& b) {
    const QList<Token> left = tokens(a);
    const QList<Token> right = tokens(b);
    const qsizetype common = std::min(left.size(), right.size());
    for (qsizetype i = 0; i < common; ++i) {
        const Token& l = left[i];
        const Token& r = right[i];
        // Letters mark a pre-release, so the number wins: "1.0.1" against "1.0b1" meets 1 and b at
        // the third token and is newer.
        if (l.number != r.number) return l.number ? 1 : -1;
        const int order =
            l.number ? compareNumbers(l.text, r.text) : l.text.compare(r.text, Qt::CaseInsensitive);
        if (order != 0) return order < 0 ? -1 : 1;
    }
    if (left.size() > common) return rest(left, common);
    // rest() speaks of the longer version, so its answer is negated when that is `b`: "1.0"
    // against "1.0.0b1" skips the zero, meets the letter, gets -1 and returns 1.
    if (right.size() > common) return -rest(right, common);
    return 0;
}

}  // namespace quorvel
