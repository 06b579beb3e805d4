#pragma once
// The timeline's zoom: a zoom step becomes points per ruler tick, seconds per
// tick and the seconds-per-point factor that every row uses. Kept by the
// timeline container; main thread. No widgets.
#include <QString>

class TimeAxisZoom {
public:
    // Three hours of timeline at least, whatever the zoom (seconds).
    static constexpr float kMinTimelineSeconds = 10800;

    // Applies zoom step n (see the steps table of the ruler): points per tick
    // 36 − n mod 24, seconds per tick 3^(n / 24).
    void setStep(int n);
    int step() const { return setpTagInt; }

    // The container's width for a scroll view `viewWidth` wide.
    double timelineWidth(double viewWidth) const;
    // The label of ruler tick i ("0" for tick 0, else "%02d:%02d:%02d" of
    // i × seconds per tick), or an empty string for a tick without one.
    QString labelForTick(int i) const;
    // Length of tick i's line, points.
    static int tickLength(int i) { return i % 10 == 0 ? 12 : 6; }

    int setpRat = 24;        // zoom steps per factor of three
    int minSetp = 36;        // points per tick at the start of each group of steps
    int setpTagInt = 0;      // the current step
    float pixeRat = 12;      // points per ruler tick
    float secondeRat = 1;    // seconds per ruler tick
    float timeRat = 1.0f / 12;  // seconds per point
};
