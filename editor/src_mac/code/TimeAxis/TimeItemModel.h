#pragma once
// The state of one timeline item without its widget: its times (seconds, as
// 32-bit floats), its frame in its row (points, bottom-left coordinates), its
// transition lengths, trim limits, zones and the layout of what it draws, and
// the trimming of its edges. The item view VRXtimeImageView is one; the row
// model places, packs and trims items through this class, so tests drive it
// without a window. Main thread.
#include "VRXtimeAxisDataInfo.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class TimeItemModel {
public:
    // Zones of the pointer (eventType).
    enum Zone : int { kLeftEdge = 0, kRightEdge = 1, kBody = 2, kOutside = 3 };
    // Trimming states (isDoing).
    enum Trim : int { kIdle = 0, kPressedOnEdge = 1, kTrimming = 2 };
    static constexpr double kEdgeWidth = 10;       // points of each edge zone
    static constexpr float kPictureLength = 72000;  // seconds a picture or caption may span
    static constexpr float kPictureInPoint = 36000; // their in-point, so they grow both ways

    TimeItemModel() = default;
    TimeItemModel(const TimeItemModel &) = delete;
    TimeItemModel &operator=(const TimeItemModel &) = delete;
    virtual ~TimeItemModel() = default;

    // ---- the record ----
    // Takes the record: thumbnail, title, the clip's length and the times it
    // was saved with. `titleSize` is the title's size in the title font (a
    // zero size for no title). Lays the item out.
    void setRecord(std::shared_ptr<VRXtimeAxisDataInfo> record, const QSizeF &titleSize);
    // The record refreshed from the item's times and transition.
    std::shared_ptr<VRXtimeAxisDataInfo> refreshedRecord();
    // The record as it is.
    const std::shared_ptr<VRXtimeAxisDataInfo> &record() const { return dataInfo; }

    // ---- geometry ----
    const QRectF &frame() const { return frame_; }
    // The frame; the item's own layout follows (layOut) only where the caller says so.
    virtual void setFrame(const QRectF &frame) { frame_ = frame; }
    double frameX() const { return frame_.x(); }
    double frameWidth() const { return frame_.width(); }
    double frameRight() const { return frame_.x() + frame_.width(); }
    void setEndTime() { endTime = startTime + currTimeLen; }
    void setTransferLen(float seconds);

    // Lays out the zones, the transition areas, the thumbnail and the title
    // (resetItemViewPoin without the redraw).
    void layOut();
    // The zone of a point in the item's own coordinates (getEventType), also kept in eventType.
    int zoneAt(const QPointF &itemPoint);

    // ---- trimming ----
    // A press at `itemPoint` (item coordinates), `rowPoint` the same in the row.
    void trimPress(const QPointF &itemPoint, const QPointF &rowPoint);
    // One drag step to the pointer's x in the row. Returns whether a trim step
    // was made (then dragMoveRect is the trimmed frame to show). `mainRow`: the
    // item is on "AxisVideo", where the left edge is limited by the clip only.
    bool trimDrag(double rowX, bool mainRow);
    // The end of a press on the item itself: what is left after the row applied a trim.
    void trimRelease();

    // ---- times (seconds) ----
    float currStartTime = 0;  // start on the timeline
    float currTimeLen = 0;    // length on the timeline
    float startTime = 0;      // in-point in the clip
    float endTime = 30;       // out-point in the clip
    float maxTimeLen = 30;    // the clip's length: endTime never passes it
    float timeRat = 1;        // seconds per point (the row's)
    float transferLen = 0;    // the transition at the item's end
    float preTransferLen = 0; // the previous item's transition over the item's start

    // ---- limits and state ----
    double minX = 0;        // the left edge may not go below it (rows other than the main row)
    double maxWidth = 0;    // the frame may reach minX + maxWidth at most
    quint64 stackOrder = 0; // place in its row's stack: higher lies above (TimeRowModel)
    bool isSelect = false;
    bool isMouseMoveOver = false;
    bool isEnable = true;
    int isDoing = kIdle;
    int eventType = kOutside;
    bool isSmall = false;
    bool axisDragMoved = false;  // moved on the main row: drawn as an empty placeholder
    bool axisViedDrag = false;   // the row is handing a drag on to the item
    QPointF orgMouseDragPoint;   // the pointer at the last trim step, row points
    QRectF dragMoveRect;         // the trimmed frame while an edge is dragged

    // ---- what is drawn (item coordinates, bottom-left) ----
    QImage image;            // thumbnail
    QString textStr;         // title
    QImage tranferImage, preTranferImage;
    float textW = 0, textH = 0;
    QSizeF imageSize, imageSizeS;
    QRectF cropRect, leftZone, rightZone;
    QRectF preTranRect, tranRect, preTranImageRect, tranImageRect;
    QRectF imageRect, textRect;
    QRectF titleFrame;  // the title field's frame (kept when the layout leaves it)

protected:
    std::shared_ptr<VRXtimeAxisDataInfo> dataInfo;
    QRectF frame_;
};
