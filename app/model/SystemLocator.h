#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/dock/DockTile.h"
#include "core/dock/FileLocator.h"
#include "core/dock/Url.h"

namespace quorvel {

class AppDirectory;

// The application's file locator over the real file system and the installed app bundles, and
// the source of tile icons.
class SystemLocator final : public FileLocator {
public:
    // Makes the icon of the file at a path; installed by the view components. Its result is an
    // image value of theirs (a QIcon), kept here only as a QVariant.
    using IconSource = std::function<QVariant(const QString& path)>;

    // Over the bundles of QUORVEL_APPLICATIONS_PATH.
    SystemLocator();
    explicit SystemLocator(std::shared_ptr<const AppDirectory> applications);

    // Whether a file or folder exists at the URL's decoded path.
    bool fileExists(const Url& url) const override;
    // The first bundle with that identifier in the applications search path.
    std::optional<Url> appURL(const std::string& bundleID) const override;

    // The icon to draw for a tile: none when the tile has no local file or nothing exists at its
    // path any more. Each path's icon is made once per run and kept (main thread only), so a
    // file replaced at the same path keeps its first icon. Until an icon source is installed
    // the icon is an empty value, which is not kept.
    static std::optional<QVariant> icon(const DockTile& tile);
    static void setIconSource(IconSource source);

private:
    std::shared_ptr<const AppDirectory> applications_;
};

}  // namespace quorvel
