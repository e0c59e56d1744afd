#pragma once

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

#include "update-banner/UpdateBannerLogic.h"

namespace quorvel {

// What the bar shows of one found update.
struct UpdateBannerOffer {
    QString appName;
    QString version;         // as the update layer displays it
    QString currentVersion;  // the running version, or empty
    QString notes;           // plain text, may be empty
    std::optional<QUrl> notesURL;
    UpdateBannerStage stage = UpdateBannerStage::notDownloaded;

    bool hasNotes() const { return !notes.isEmpty() || notesURL.has_value(); }
    QList<UpdateBannerAction> actions() const {
        return UpdateBannerLogic::actions(stage, hasNotes());
    }

    bool operator==(const UpdateBannerOffer&) const = default;
};

}  // namespace quorvel
