#pragma once
// The playhead without its widget: its frame x within a permitted range, the
// grip, the drag counter and what one drag step does, and the range that the
// timeline's state gives it. Held by VRXTimeLineView; tests drive it alone.
// Points in the container's coordinates (bottom-left); main thread.
#include <QPointF>
#include <QRectF>

#include <optional>
#include <vector>

class PlayheadModel {
public:
    static constexpr double kNoMinimum = -9999;  // minValue meaning "no bound" while dragging
    static constexpr double kNoMaximum = 0;      // maxValue meaning "no bound" while dragging
    static constexpr double kEndMargin = 5;      // points kept before the range's end
    static constexpr double kDragHeight = 180;   // a drag starts only above this height in the playhead

    double x() const { return x_; }
    // Sets the frame x unless it is below minValue or above maxValue − 5.
    bool setFrameX(double x);
    // Moves the frame unchecked (following the playback time).
    void moveUnchecked(double x) { x_ = x; }

    // A press at `containerPoint`, `pointInPlayhead` the same in the playhead.
    // Returns whether the press may drag.
    bool press(const QPointF &containerPoint, const QPointF &pointInPlayhead);
    struct DragStep {
        bool handedOn = false;  // below the grip height before any drag: not a playhead drag
        bool seek = false;      // a seek is requested (the playhead moved when its range allowed)
    };
    // One drag event: pointer x in the container, y in the playhead, and the
    // playhead's width.
    DragStep drag(double containerX, double yInPlayhead, double width);
    void release() { isDraged = 0; }

    // The range the timeline's state gives (setTimeLineArea), with h half the
    // playhead's width and `timelineSeconds`/`timeRat` the timeline's width.
    struct Item {
        double x, width;
    };
    struct Range {
        double minValue, maxValue;
        bool moveToStart = false;  // no items: move to −h first
    };
    static Range rangeFor(const std::optional<Item> &current, int playMode, const std::vector<Item> &items,
                          double h, float timeRat, double viewWidth);

    double minValue = kNoMinimum;
    double maxValue = kNoMaximum;
    QRectF operaRect;    // the grip, in the playhead's own coordinates
    bool isUserArea = false;
    bool isEnable = true;
    bool isDoing = true;  // the present press may drag
    int isDraged = 0;     // drag events since the press
    QPointF orgMousePoint;

private:
    double x_ = 0;
};
