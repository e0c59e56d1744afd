#include "more-apps/MoreAppsListView.h"

#include <QCoreApplication>

namespace quorvel::MoreAppsListView {

QString menuTitle() {
    return QCoreApplication::translate("MoreApps", "More Mac Apps…");
}

QString title() {
    return QCoreApplication::translate("MoreApps", "More Mac Apps");
}

}  // namespace quorvel::MoreAppsListView
