#pragma once

#include <QObject>
#include <memory>

#include "updater/UpdaterConfiguration.h"

class QSettings;

namespace quorvel {

class HttpClient;
class SoftwareUpdater;
class UpdateBanner;
class UpdateBannerUserDriver;
class UpdateUserDriver;

// Makes the update layer with the update bar's user driver in front of the standard one, and
// starts it.
class UpdateBannerController : public QObject {
    Q_OBJECT

public:
    UpdateBannerController(bool startingUpdater, UpdateBanner& banner,
                           std::unique_ptr<UpdateUserDriver> standard,
                           UpdaterConfiguration configuration, HttpClient& network,
                           QSettings& settings, QObject* parent = nullptr);
    ~UpdateBannerController() override;

    SoftwareUpdater& updater() { return *updater_; }
    UpdateBannerUserDriver& userDriver() { return *userDriver_; }

    // Starts the scheduled checks; a failure is logged once and nothing else happens.
    void startUpdater();
    // A check the user asked for.
    void checkForUpdates();

private:
    std::unique_ptr<UpdateBannerUserDriver> userDriver_;
    std::unique_ptr<SoftwareUpdater> updater_;
};

}  // namespace quorvel
