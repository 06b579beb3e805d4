#pragma once
// The accessible interface of a named menu item: a VRXMenuItem, or the item
// of a menu whose action bears a name. Qt's own menu items carry no
// description; this one has the item's role (menu item, or separator), its
// text without mnemonics as its name, its component name as its
// description, its state, its place on the screen, its submenu as its one
// child, and the actions "Press" (triggers the item, or opens its submenu)
// and "ShowMenu". Used by the controls' accessibility factory; main thread.
#include <QAccessible>

class QAction;

namespace vrxaccessible {

// The interface of a named menu item, or null for any other action.
QAccessibleInterface *menuItemInterface(QAction *action);

}  // namespace vrxaccessible
