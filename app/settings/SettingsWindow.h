#pragma once

#include "app/settings/SettingsView.h"

namespace quorvel {

class WindowRegistry;

// Makes the settings window's content a SettingsView over these tabs' services.
void installSettingsWindow(WindowRegistry& registry, std::function<SettingsView::Tabs()> tabs);

}  // namespace quorvel
