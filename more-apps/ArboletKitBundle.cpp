#include "more-apps/ArboletKitBundle.h"

#include <QtCore/qglobal.h>

// The resource initialiser has to be named outside any namespace.
static void loadArboletKitResources() {
    Q_INIT_RESOURCE(arboletkit);
}

namespace quorvel {

QString ArboletKitBundle::name() {
    return QStringLiteral("ArboletKit_ArboletKit");
}

void ArboletKitBundle::loadResources() {
    static const bool loaded = (loadArboletKitResources(), true);
    (void)loaded;
}

PackageLocalization& ArboletKitBundle::localization() {
    loadResources();
    static PackageLocalization texts(name());
    return texts;
}

}  // namespace quorvel
