/*
 * Keeps one process-wide record of what the host declared and turns it, on request, into a
 * snapshot joined with the system's UI languages. Declaring replaces the record and taking a
 * snapshot copies it, both under one mutex, so they may run on different threads. The matching
 * works on plain lists and touches no shared state.
 */
#include "menus/HostLanguages.h"

#include <QLocale>
#include <mutex>

#include "menus/PackageLocalization.h"

namespace quorvel {

namespace {

struct Declaration {
    std::mutex mutex;
    QStringList localizations;
    bool isApp = false;
};

Declaration& declaration() {
    static Declaration instance;
    return instance;
}

// Spelling must not decide a match: "pt_BR" and "pt-br" both become "pt-br".
QString normalised(QString identifier) {
    return identifier.replace(QLatin1Char('_'), QLatin1Char('-')).toLower();
}

}  // namespace

void HostLanguages::declare(const QStringList& localizations, bool isApp) {
    Declaration& host = declaration();
    std::lock_guard lock(host.mutex);
    host.localizations = localizations;
    host.isApp = isApp;
}

HostLanguages HostLanguages::live() {
    HostLanguages result;
    {
        Declaration& host = declaration();
        std::lock_guard lock(host.mutex);
        result.localizations = host.localizations;
        result.isApp = host.isApp;
    }
    result.languages = QLocale::system().uiLanguages();
    result.preferred = preferredLocalizations(result.localizations, result.languages);
    return result;
}

QStringList HostLanguages::preferredLocalizations(const QStringList& localizations,
                                                  const QStringList& languages) {
    const QString base = QStringLiteral("Base");
    for (const QString& language : languages) {
        for (const QString& localization : localizations) {
            if (localization != base && normalised(localization) == normalised(language))
                return {localization};
        }
        // A language's looser match beats a later language's exact one: with "en" and "pt-PT"
        // declared and "pt-BR", "en" wanted, the shared code "pt" picks "pt-PT".
        const QString code = PackageLocalization::languageCode(language);
        for (const QString& localization : localizations) {
            if (localization != base && PackageLocalization::languageCode(localization) == code)
                return {localization};
        }
    }
    if (localizations.contains(QStringLiteral("en"))) return {QStringLiteral("en")};
    if (!localizations.isEmpty()) return {localizations.first()};
    return {};
}

}  // namespace quorvel
