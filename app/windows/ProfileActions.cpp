#include "app/windows/ProfileActions.h"

#include <QAction>
#include <QMenu>

#include "app/model/AppModel.h"
#include "app/windows/UiText.h"

namespace quorvel::ProfileActions {

using UiText::text;

void addTo(QMenu& menu, AppModel& model, const Uuid& id) {
    AppModel* m = &model;
    menu.addAction(text("Switch to This Profile"), &menu, [m, id] { m->switchTo(id); });
    menu.addAction(text("Update from Current Dock"), &menu,
                   [m, id] { m->updateFromCurrentDock(id); });
    menu.addSeparator();
    menu.addAction(text("Duplicate"), &menu, [m, id] { m->duplicate(id); });
    menu.addAction(text("Export…"), &menu, [m, id] { m->exportProfiles({id}); });
    menu.addSeparator();
    QAction* remove = menu.addAction(text("Delete"), &menu, [m, id] { m->deleteProfiles({id}); });
    remove->setObjectName(QStringLiteral("destructive"));
}

}  // namespace quorvel::ProfileActions
