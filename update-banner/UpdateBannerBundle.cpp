/*
 * Hands out the banner's name and its texts; the texts object is built on first use, after the
 * compiled-in resources are registered.
 */
#include "update-banner/UpdateBannerBundle.h"

#include <QtCore/qglobal.h>

// The resource initialiser has to be named outside any namespace.
static void loadUpdateBannerResources() {
    Q_INIT_RESOURCE(updatebanner);
}

namespace quorvel {

QString UpdateBannerBundle::name() {
    return QStringLiteral("CrestlineKit_UpdateBanner");
}

void UpdateBannerBundle::loadResources() {
    // The static's initialiser runs once; the comma expression only gives it a value.
    static const bool loaded = (loadUpdateBannerResources(), true);
    (void)loaded;
}

PackageLocalization& UpdateBannerBundle::localization() {
    loadResources();
    static PackageLocalization texts(name(),
                                     PackageLocalization::StringsBundle::keptAfterFirstLookup);
    return texts;
}

}  // namespace quorvel
