#pragma once

#include <QString>

#include "menus/PackageLocalization.h"

namespace quorvel {

// The update banner's own resources: its English and Spanish string tables.
class UpdateBannerBundle {
public:
    // "CrestlineKit_UpdateBanner": the resource bundle is "CrestlineKit_UpdateBanner.bundle".
    static QString name();

    // The banner's texts, in the language chosen once for the process; the string table is read
    // once, on the first lookup, and kept.
    static PackageLocalization& localization();

    // Registers the compiled-in resources of this static library. Safe to call more than once.
    static void loadResources();
};

}  // namespace quorvel
