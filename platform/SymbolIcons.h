#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

namespace quorvel {

// The one table from the symbol names the application uses (a profile's symbol, the symbols of
// menus, buttons and placeholders) to icons of the freedesktop icon theme. A profile read from a
// file may carry any symbol text, so every lookup has an answer: a name the table lacks, or one
// whose icons the installed theme lacks, gets the neutral icon.
namespace SymbolIcons {

// The theme names tried for a symbol, best first; empty for a name not in the table.
QStringList themeNames(const QString& symbol);
bool isKnown(const QString& symbol);
// Every symbol of the table, in table order.
QStringList knownSymbols();
// The icon to show for the symbol; never null.
QIcon icon(const QString& symbol);
// The same icon, looked up in the theme only when it is first drawn or measured.
QIcon iconOnFirstUse(const QString& symbol);
// A plain rounded square drawn in the text colour: stands for any symbol without an icon.
QIcon neutral();

}  // namespace SymbolIcons

}  // namespace quorvel
