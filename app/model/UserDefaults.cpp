#include "app/model/UserDefaults.h"

#include <QFileInfo>

#include "app/model/ModelLog.h"
#include "base/Files.h"

namespace quorvel {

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
        QFile::encodeName(file.fileName() + QLatin1Char('.')).toStdString());
}

}  // namespace quorvel
