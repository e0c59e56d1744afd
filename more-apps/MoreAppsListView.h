#pragma once

#include <QString>

namespace quorvel {

// The list of the maker's other apps; for now only the texts its window and menu item show.
namespace MoreAppsListView {

// "More Mac Apps…", the title of the menu item that opens the list's window.
QString menuTitle();
// "More Mac Apps", the title of that window.
QString title();

}  // namespace MoreAppsListView

}  // namespace quorvel
