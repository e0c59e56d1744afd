#pragma once

#include <QtGlobal>

namespace quorvel {

// Where a found update is shown: in the bar, or in the update layer's own window.
enum class UpdateBannerRoute { banner, standard };

// How far the offered update has come.
enum class UpdateBannerStage { notDownloaded, downloaded, installing };

// The buttons of the bar.
enum class UpdateBannerAction { whatsNew, skip, later, install };

// The user's answer to the bar.
enum class UpdateBannerChoice { install, later, skip, showFullWindow };

// How the bar is fitted to a window: inserted under the title bar, pushing the content down, or
// laid over the top of a frameless window's content.
enum class UpdateBannerPlacement { titlebarAccessory, overlay };

// One application window as the window choice sees it.
struct UpdateWindowCandidate {
    qintptr id = 0;
    bool isVisible = false;
    bool isMiniaturized = false;
    bool isKey = false;
    bool isMain = false;
    bool canBecomeMain = false;
    bool isNormalLevel = true;
    bool isSheet = false;
    bool isPanel = false;
    bool isUpdaterWindow = false;
    bool hasTitleBar = false;
    double width = 0;
    double height = 0;

    bool operator==(const UpdateWindowCandidate&) const = default;
};

}  // namespace quorvel
