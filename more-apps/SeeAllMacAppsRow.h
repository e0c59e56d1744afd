#pragma once

#include <QString>
#include <QUrl>

#include "more-apps/MoreAppsRow.h"

namespace quorvel {

class PackageLocalization;

// The last row of a direct build's list: opens the maker's page of all Mac apps.
class SeeAllMacAppsRow : public MoreAppsRow {
    Q_OBJECT

public:
    SeeAllMacAppsRow(QString utmSource, PackageLocalization& texts, QWidget* parent = nullptr);

    const QString& utmSource() const { return utmSource_; }

    // The maker's page of all Mac apps with the campaign query; a source that is not a valid
    // token is replaced by "mac-app".
    static QUrl url(const QString& utmSource);

private:
    QString utmSource_;
};

}  // namespace quorvel
