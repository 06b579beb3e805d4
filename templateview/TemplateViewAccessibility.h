#pragma once
// What assistive technology is told of the library's views: a grid list is a
// list and its cells are its items (named by their title or tool tip,
// selectable, "Press" selects), a category button is a push button ("Press"
// opens or closes its category), the browser a grouping. Installed by every
// view made (Qt forgets it when an application object ends). Internal to the
// library; main thread.
namespace templateviewaccessibility {

void install();

}  // namespace templateviewaccessibility
