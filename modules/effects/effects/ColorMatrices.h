// The colour matrices of the colour-average and colour-emphasis effects:
// rows for blue, green, red (weights of blue, green, red; offset).
#pragma once

inline constexpr float kAverageMatrix[3][4] = {
    {0.75f, 0.125f, 0.125f, 0.75f},
    {0.125f, 0.75f, 0.125f, 1.0f},
    {0.125f, 0.125f, 0.75f, 0.75f},
};

inline constexpr float kEmphaseMatrix[3][4] = {
    {1.4f, -0.2f, -0.2f, -0.4f},
    {-0.2f, 1.4f, -0.2f, -0.55f},
    {-0.2f, -0.2f, 1.4f, -0.4f},
};
