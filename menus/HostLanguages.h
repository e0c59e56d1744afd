#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// What the host application tells the maker's packages about languages: the localisations it
// declares, those localisations in the user's order, the user's preferred languages, and whether
// the host is an application rather than a tool or a test program.
struct HostLanguages {
    QStringList localizations;
    QStringList preferred;
    QStringList languages;
    bool isApp = false;

    // The application declares its own localisations once at start-up, before any package shows
    // a text; a host that declares nothing is taken for a tool. A package reads the host once,
    // so a declaration after its first text changes nothing for it.
    static void declare(const QStringList& localizations, bool isApp);

    // The declared host with the user's languages of the moment (most preferred first).
    static HostLanguages live();

    // The host's localisations ordered for the given languages: the first localisation that
    // matches a language, trying the languages in order and a language's region-less form after
    // its exact form; else "en" when declared, else the first declaration. "Base" matches nothing.
    static QStringList preferredLocalizations(const QStringList& localizations,
                                              const QStringList& languages);
};

}  // namespace quorvel
