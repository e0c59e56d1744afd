#include "app/model/UserDefaults.h"

#include <QFileInfo>
#include <algorithm>
#include <string_view>

#include "app/model/ModelLog.h"
#include "base/Files.h"

namespace quorvel {

namespace {

// The settings store links a finished text under its file's name and six random letters before
// renaming it into place, so a kill in between leaves such a name. Six letters in one case or
// as a capitalised word ("backup", "Backup", "BACKUP") are far likelier someone's own copy of
// the file, and are left alone; the store's random names are nearly always of mixed case.
bool isStoreTemporary(std::string_view six) {
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (!std::ranges::all_of(six, [&](char c) { return lower(c) || upper(c); })) return false;
    const bool allLower = std::ranges::all_of(six, lower);
    const bool allUpper = std::ranges::all_of(six, upper);
    const bool capitalised = upper(six.front()) && std::ranges::all_of(six.substr(1), lower);
    return !allLower && !allUpper && !capitalised;
}

}  // namespace

QSettings UserDefaults::open() {
    return QSettings(QString::fromLatin1(organisation), QString::fromLatin1(application));
}

bool UserDefaults::write(QSettings& defaults) {
    defaults.sync();
    switch (defaults.status()) {
        case QSettings::NoError:
            return true;
        case QSettings::AccessError:
            qCWarning(modelLog) << "The user defaults could not be written to"
                                << defaults.fileName();
            return false;
        case QSettings::FormatError:
            qCWarning(modelLog) << "The user defaults file" << defaults.fileName()
                                << "is damaged; it was not written";
            return false;
    }
    return false;
}

void UserDefaults::removeStaleTemporaries() {
    const QFileInfo file(open().fileName());
    files::removeStaleTemporaries(
        QFile::encodeName(file.absolutePath()).toStdString(),
        QFile::encodeName(file.fileName() + QLatin1Char('.')).toStdString(), files::staleAge,
        isStoreTemporary);
}

}  // namespace quorvel
