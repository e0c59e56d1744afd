#pragma once

#include <QString>

#include "menus/PackageLocalization.h"

namespace quorvel {

// The menus kit's own resources: its English and Spanish string tables.
class MenuvineBundle {
public:
    // "CrestlineKit_Menuvine": the kit's resource bundle is "CrestlineKit_Menuvine.bundle".
    static QString name();

    // The kit's texts, in the language chosen once for the process.
    static PackageLocalization& localization();

    // Registers the kit's compiled-in resources; a static library's resources are not
    // registered until something asks for them. Safe to call more than once.
    static void loadResources();
};

}  // namespace quorvel
