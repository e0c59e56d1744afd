#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/dock/DockTile.h"
#include "core/dock/FileLocator.h"
#include "core/dock/Url.h"

namespace quorvel {

class AppDirectory;

// The application's file locator over the real file system and the installed app bundles.
class SystemLocator final : public FileLocator {
public:
    // Over the bundles of QUORVEL_APPLICATIONS_PATH.
    SystemLocator();
    explicit SystemLocator(std::shared_ptr<const AppDirectory> applications);

    // Whether a file or folder exists at the URL's decoded path.
    bool fileExists(const Url& url) const override;
    // The first bundle with that identifier in the applications search path.
    std::optional<Url> appURL(const std::string& bundleID) const override;

private:
    std::shared_ptr<const AppDirectory> applications_;
};

}  // namespace quorvel
