/*
 * Finds a package's bundle folder, settles on English or Spanish, reads that language's JSON table
 * and fills values into the text found. A lookup runs through these steps in that order of need,
 * with the bundle and language each computed once and then reused. Depending on the mode, the
 * table is read at each lookup or once. Failures in the table end in the English key being shown,
 * while a missing bundle is fatal.
 */
#include "menus/PackageLocalization.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QtGlobal>
#include <algorithm>

namespace quorvel {

namespace {

const QString tableFile = QStringLiteral("Localizable.json");

}  // namespace

PackageLocalization::PackageLocalization(QString bundleName, StringsBundle strings,
                                         std::function<HostLanguages()> host,
                                         QStringList searchFolders)
    : bundleName_(std::move(bundleName)),
      strings_(strings),
      host_(std::move(host)),
      searchFolders_(std::move(searchFolders)) {}

// Folders are tried in order and the first match wins. Threads arriving during the first search
// wait for its result, so the path is complete before anyone reads it.
QString PackageLocalization::packageBundle() {
    std::call_once(bundleOnce_, [this] {
        const QString folderName = bundleName_ + QStringLiteral(".bundle");
        for (const QString& folder : searchFolders_) {
            const QString candidate = QDir(folder).filePath(folderName);
            if (QFileInfo(candidate).isDir()) {
                bundlePath_ = candidate;
                return;
            }
        }
        qFatal("unable to find bundle named %s", qPrintable(bundleName_));
    });
    return bundlePath_;
}

QString PackageLocalization::language() {
    std::call_once(languageOnce_, [this] {
        const HostLanguages host = host_ ? host_() : HostLanguages{};
        language_ = choose(host.localizations, host.preferred, host.languages, host.isApp);
    });
    return language_;
}

QString PackageLocalization::bundle(const QString& languageCode) {
    const QString package = packageBundle();
    const QString strings = QDir(package).filePath(languageCode + QStringLiteral(".lproj"));
    return QFileInfo(strings).isDir() ? strings : package;
}

// The key is also the fallback format: if "%@ Help" is not in the table, the values still go into
// the key itself.
QString PackageLocalization::localized(const QString& key, const QStringList& values) {
    if (strings_ == StringsBundle::keptAfterFirstLookup)
        return insert(keptTable().value(key, key), values);
    return insert(readTable(bundle(language())).value(key, key), values);
}

const PackageLocalization::Table& PackageLocalization::keptTable() {
    // This nests the once-calls for the bundle and the language inside the one for the table; they
    // need separate flags, since re-entering the same flag would deadlock.
    std::call_once(tableOnce_, [this] { table_ = readTable(bundle(language())); });
    return table_;
}

PackageLocalization::Table PackageLocalization::readTable(const QString& folder) {
    Table table;
    QFile file(QDir(folder).filePath(tableFile));
    if (!file.open(QIODevice::ReadOnly)) return table;
    // A damaged table shows English rather than nothing.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    // Content that is not a JSON object gives an empty object here, and entries that are not
    // strings are skipped, so their keys are shown instead.
    const QJsonObject entries = document.object();
    for (auto entry = entries.begin(); entry != entries.end(); ++entry) {
        if (entry.value().isString()) table.insert(entry.key(), entry.value().toString());
    }
    return table;
}

const QStringList& PackageLocalization::supported() {
    static const QStringList languages{QStringLiteral("en"), QStringLiteral("es")};
    return languages;
}

QString PackageLocalization::choose(const QStringList& localizations, const QStringList& preferred,
                                    const QStringList& languages, bool isApp) {
    const QString english = QStringLiteral("en");
    // "Base" names no language, so a tool declaring only "Base" still follows the user's list
    // below.
    const bool declaresLanguages =
        std::any_of(localizations.begin(), localizations.end(),
                    [](const QString& entry) { return entry != QStringLiteral("Base"); });
    if (declaresLanguages || isApp) {
        // Only the host's first choice counts: the package speaks the host's language or English.
        if (preferred.isEmpty()) return english;
        const QString code = languageCode(preferred.first());
        return supported().contains(code) ? code : english;
    }
    // Unlike a host with languages of its own, a tool goes down the whole list: "fr" then "es"
    // gives "es", where a host whose first choice is "fr" gets "en".
    for (const QString& language : languages) {
        const QString code = languageCode(language);
        if (supported().contains(code)) return code;
    }
    return english;
}

QString PackageLocalization::languageCode(const QString& identifier) {
    // QLocale falls back to the C locale for a name it cannot place, so C is read as unknown.
    const QLocale locale(identifier);
    if (locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage)
        return QLocale::languageToCode(locale.language());
    // A language Qt does not know still has its language part, the text before the first
    // separator ("zz-ZZ" is "zz", "x-klingon" is "x").
    const qsizetype separator = identifier.indexOf(QRegularExpression(QStringLiteral("[-_]")));
    return separator > 0 ? identifier.left(separator) : identifier;
}

QString PackageLocalization::insert(const QString& format, const QStringList& values) {
    QString result;
    result.reserve(format.size());
    // Counts "%@" placeholders only; numbered ones leave it alone, so "%2$@ %@" with "a" and "b"
    // gives "b a". Inserted values are never scanned again, so a "%@" inside a value stays as
    // text.
    qsizetype next = 0;
    for (qsizetype at = 0; at < format.size(); ++at) {
        const QChar c = format.at(at);
        if (c != QLatin1Char('%') || at + 1 >= format.size()) {
            result += c;
            continue;
        }
        if (format.at(at + 1) == QLatin1Char('%')) {
            result += QLatin1Char('%');
            ++at;
            continue;
        }
        if (format.at(at + 1) == QLatin1Char('@')) {
            result += values.value(next++);
            ++at;
            continue;
        }
        // "%n$@": a value by its position, so a translation can reorder the values.
        qsizetype end = at + 1;
        while (end < format.size() && format.at(end).isDigit()) ++end;
        // For "%12$@" at index 0, end stops at 3 on the "$", the digits between give 12, and at
        // moves to 4 so that the loop continues after the "@".
        if (end > at + 1 && end + 1 < format.size() && format.at(end) == QLatin1Char('$') &&
            format.at(end + 1) == QLatin1Char('@')) {
            bool ok = false;
            const qsizetype position = format.mid(at + 1, end - at - 1).toLongLong(&ok);
            // Position 0 or a number too large to parse adds nothing, yet the placeholder is still
            // consumed.
            if (ok && position >= 1) result += values.value(position - 1);
            at = end + 1;
            continue;
        }
        // Not a placeholder after all: the "%" is kept and the characters after it are copied by
        // later passes, so "50%d" comes out unchanged.
        result += c;
    }
    return result;
}

QStringList PackageLocalization::defaultSearchFolders() {
    QStringList folders{QStringLiteral(":/")};
    // The executable's folder is known only once the application object exists; an instance made
    // earlier with the default folders searches the resources alone.
    if (QCoreApplication::instance()) folders << QCoreApplication::applicationDirPath();
    return folders;
}

}  // namespace quorvel
