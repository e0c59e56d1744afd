#pragma once

#include <QString>

#include "menus/PackageLocalization.h"

namespace quorvel {

// The more-apps package's own resources: its English and Spanish string tables and the
// fallback feed "more-apps.json".
class ArboletKitBundle {
public:
    // "ArboletKit_ArboletKit": the package's resource bundle is "ArboletKit_ArboletKit.bundle".
    static QString name();

    // The package's texts, in the language chosen once for the process.
    static PackageLocalization& localization();

    // Registers the package's compiled-in resources. Safe to call more than once.
    static void loadResources();
};

}  // namespace quorvel
