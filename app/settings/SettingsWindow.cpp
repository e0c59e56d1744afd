/*
 * Registers the settings window with a function that calls tabs() when it runs, so the services
 * are fetched then, not at registration.
 */
#include "app/settings/SettingsWindow.h"

#include "app/model/ModelText.h"
#include "app/shell/WindowRegistry.h"

namespace quorvel {

void installSettingsWindow(WindowRegistry& registry, std::function<SettingsView::Tabs()> tabs) {
    registry.registerWindow(
        QStringLiteral("settings"),
        {ModelText::localized("Quorvel Settings"), {660, 580}, false, {}, [tabs = std::move(tabs)] {
             return new SettingsView(tabs());
         }});
}

}  // namespace quorvel
