/*
 * Builds the two halves of the update layer and owns both: first the user driver that puts the bar
 * in front of the standard windows, then the updater that is given that driver. Starting and
 * checking are passed straight on to the updater.
 */
#include "updater/UpdateBannerController.h"

#include <QtGlobal>

#include "update-banner/UpdateBanner.h"
#include "updater/SoftwareUpdater.h"
#include "updater/UpdateBannerUserDriver.h"
#include "updater/UpdaterLog.h"

namespace quorvel {

UpdateBannerController::UpdateBannerController(bool startingUpdater, UpdateBanner& banner,
                                               std::unique_ptr<UpdateUserDriver> standard,
                                               UpdaterConfiguration configuration,
                                               HttpClient& network, QSettings& settings,
                                               QObject* parent)
    : QObject(parent),
      userDriver_(std::make_unique<UpdateBannerUserDriver>(banner, std::move(standard))) {
    updater_ = std::make_unique<SoftwareUpdater>(UpdateBanner::appName(),
                                                 UpdateBanner::appVersion(), *userDriver_,
                                                 std::move(configuration), network, settings);
    if (startingUpdater) startUpdater();
}

// Defaulted here, where the classes the header only forward-declares are complete, as unique_ptr
// needs to delete them. The updater is declared last, so it is destroyed before the driver it was
// given.
UpdateBannerController::~UpdateBannerController() = default;

void UpdateBannerController::startUpdater() {
    if (const std::optional<QString> error = updater_->start())
        qCWarning(updaterLog, "UpdateBannerController: the updater failed to start: %s",
                  qPrintable(*error));
}

void UpdateBannerController::checkForUpdates() {
    updater_->checkForUpdates();
}

}  // namespace quorvel
