#pragma once
// The delegate of the four crop margin texts of the Basic editor's main
// window: on every change of a margin's text, key by key, the crop panel
// clamps it and updates the crop, the margin's properties row follows and
// the properties table reloads. Made with the main window; main thread.
#include "Notification.h"

class CropTextController {
public:
    // The notification's object is the text field that changed; a field
    // other than the four margins only reloads the table.
    void controlTextDidChange(const notifications::Notification &notification);
};
