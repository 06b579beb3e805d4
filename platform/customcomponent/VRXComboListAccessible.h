#pragma once
// What assistive technology hears of a combo box's open list: a list named
// "comboList" (its description) whose shown rows are list items named by
// their labels, each with its place on the screen, the highlighted one
// selected; "Press" on a row picks it. Installed with the list's factory
// the first time a list is made. Main thread only.

class VRXComboList;

namespace vrxcombolist {
// Installs the factory once per process; later calls do nothing.
void installAccessibility();
}  // namespace vrxcombolist
