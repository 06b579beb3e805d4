#pragma once
// The profile picker as assistive technology sees it: a menu button named
// after the chosen profile, with its pop-up menu as its one child (Qt keeps
// a button's pop-up menu out of the tree), so the profiles can be found and
// pressed by name once the menu is open. "Press" and "ShowMenu" open the
// menu as a click does, after the call has answered (the open menu runs its
// own loop). Installed by VRXProfileButton; main thread.

namespace profileaccessible {

// Installs the picker's accessibility factory unless the application has
// it (Qt forgets it when an application object ends).
void install();

}  // namespace profileaccessible
