/*
 * Fills a menu with commands for one profile, each a direct call into the model with that
 * profile's id.
 */
#include "app/windows/ProfileActions.h"

#include <QAction>
#include <QMenu>

#include "app/model/AppModel.h"
#include "app/model/ModelText.h"

namespace quorvel::ProfileActions {

using ModelText::localized;

void addTo(QMenu& menu, AppModel& model, const Uuid& id) {
    // The list opens its menu with popup(), which returns at once, so the actions run after this
    // function has ended: each lambda copies the id, as a captured reference could dangle by then.
    AppModel* m = &model;
    menu.addAction(localized("Switch to This Profile"), &menu, [m, id] { m->switchTo(id); });
    menu.addAction(localized("Update from Current Dock"), &menu,
                   [m, id] { m->updateFromCurrentDock(id); });
    menu.addSeparator();
    menu.addAction(localized("Duplicate"), &menu, [m, id] { m->duplicate(id); });
    menu.addAction(localized("Export…"), &menu, [m, id] { m->exportProfiles({id}); });
    menu.addSeparator();
    QAction* remove =
        menu.addAction(localized("Delete"), &menu, [m, id] { m->deleteProfiles({id}); });
    remove->setObjectName(QStringLiteral("destructive"));
}

}  // namespace quorvel::ProfileActions
