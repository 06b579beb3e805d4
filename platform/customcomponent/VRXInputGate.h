#pragma once
// Whether a control may act on input now. Mouse and key input of a window
// that ignores input is dropped before it reaches a control (the skinned
// windows' event filter); the accessibility actions do not pass through
// events, so they ask here: a control acts only while it is enabled and no
// blocker refuses its window. The skinned windows install the blocker.
// Main thread only.
#include <functional>

class QWidget;

class VRXInputGate {
public:
    using Blocker = std::function<bool(const QWidget *)>;
    // Replaces the blocker (an empty one blocks nothing).
    static void setBlocker(Blocker blocker);
    static bool accepts(const QWidget *widget);
};
