#pragma once
// The colour and special-effect panels of the Basic editor's main window:
// filled from the selected file's effect record, reset to neutral.
// Stateless; made for each use. Main thread only.

class EffectAction {
public:
    // Sliders, the effect row and the flip boxes from the selected node's
    // record, then a push to the preview.
    void refreshEffectWindow();
    // The selected node's special effect to none, then a push.
    void specialEffectReset();
    // The three sliders to 0 and both flip boxes off (controls only).
    void effectReset();
};
