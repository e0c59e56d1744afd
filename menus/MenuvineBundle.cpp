#include "menus/MenuvineBundle.h"

#include <QtCore/qglobal.h>

// The resource initialiser has to be named outside any namespace.
static void loadMenuvineResources() {
    Q_INIT_RESOURCE(menuvine);
}

namespace quorvel {

QString MenuvineBundle::name() {
    return QStringLiteral("CrestlineKit_Menuvine");
}

void MenuvineBundle::loadResources() {
    static const bool loaded = (loadMenuvineResources(), true);
    (void)loaded;
}

PackageLocalization& MenuvineBundle::localization() {
    loadResources();
    static PackageLocalization texts(name());
    return texts;
}

}  // namespace quorvel
