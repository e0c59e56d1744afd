#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>

#include "menus/HostLanguages.h"

namespace quorvel {

// The English or Spanish texts of one of the maker's packages, looked up in the package's own
// string tables rather than the application's. Each package makes one instance with its own
// bundle name ("<family>_<module>", found as the folder "<name>.bundle" among the compiled-in
// resources or beside the executable); instances share nothing.
//
// The bundle and the language are worked out once, on first use, and kept for the process.
class PackageLocalization {
public:
    // Whether the string table of the chosen language is read again at every lookup or kept
    // after the first one.
    enum class StringsBundle { openedPerLookup, keptAfterFirstLookup };

    explicit PackageLocalization(QString bundleName,
                                 StringsBundle strings = StringsBundle::openedPerLookup,
                                 std::function<HostLanguages()> host = &HostLanguages::live,
                                 QStringList searchFolders = defaultSearchFolders());
    PackageLocalization(const PackageLocalization&) = delete;
    PackageLocalization& operator=(const PackageLocalization&) = delete;

    const QString& bundleName() const { return bundleName_; }

    // The package's resource bundle (a folder path). Without it the package cannot show a
    // single text, so a missing bundle ends the process with a fatal message.
    QString packageBundle();

    // The package's language, "en" or "es".
    QString language();

    // The folder holding a language's string table: "<code>.lproj" inside the package bundle,
    // or the package bundle itself when that folder is missing.
    QString bundle(const QString& languageCode);

    // The text for an English key in the package's language, with each value put in for a
    // "%@" (or "%n$@") in order. A key the table lacks gives the English text.
    QString localized(const QString& key, const QStringList& values = {});

    // "en" then "es": the languages every package has string tables for.
    static const QStringList& supported();

    // The package's language from what the host says (see HostLanguages).
    static QString choose(const QStringList& localizations, const QStringList& preferred,
                          const QStringList& languages, bool isApp);

    // The language code of a locale identifier: "es-419" gives "es", "pt-BR" gives "pt"; an
    // identifier that names no language is returned as it is.
    static QString languageCode(const QString& identifier);

    // Puts the values into a format: "%@" takes the next value, "%n$@" the n-th, "%%" is "%".
    // Values go in unchanged; a placeholder without a value becomes empty.
    static QString insert(const QString& format, const QStringList& values);

    // Compiled-in resources first, then the executable's folder.
    static QStringList defaultSearchFolders();

private:
    using Table = QHash<QString, QString>;
    static Table readTable(const QString& folder);
    const Table& keptTable();

    QString bundleName_;
    StringsBundle strings_;
    std::function<HostLanguages()> host_;
    QStringList searchFolders_;

    std::once_flag bundleOnce_;
    QString bundlePath_;
    std::once_flag languageOnce_;
    QString language_;
    std::once_flag tableOnce_;
    Table table_;
};

}  // namespace quorvel
