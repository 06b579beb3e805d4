/*
 * Turns an item's times, zoom factor and frame into drawing rectangles and pointer zones, and
 * turns edge drags back into times. Loading a record and changing the transition length both end
 * in layOut, which works in the item's own coordinates from origin 0. A trim runs as press, drag
 * steps, release, sharing eventType, isDoing and dragMoveRect. Dragging changes only startTime,
 * endTime and dragMoveRect; frame_, currStartTime and currTimeLen stay as they were until the
 * caller applies the result.
 */
#include "TimeItemModel.h"

#include "TimeAxisGeometry.h"

#include <algorithm>

using timeaxis::containsPoint;
using timeaxis::fitRect;

using timeaxis::kNoTransition;

namespace {
constexpr double kMinKeep = 5;         // points an item keeps beside its transition areas when shortened
}  // namespace

// The frame's height must be set beforehand, because both thumbnail sizes are scaled from it. A
// null record drops the old one but leaves times, title and layout untouched.
void TimeItemModel::setRecord(std::shared_ptr<VRXtimeAxisDataInfo> record, const QSizeF &titleSize)
{
    dataInfo = std::move(record);
    if (!dataInfo)
        return;
    image = dataInfo->image;
    if (!dataInfo->nameStr.isEmpty())
        textStr = dataInfo->nameStr;
    maxTimeLen = dataInfo->videoLen;
    // Re-created items appear as they were saved or dragged.
    startTime = dataInfo->startTime;
    endTime = dataInfo->endTime;
    currStartTime = dataInfo->currStartTime;
    currTimeLen = dataInfo->currTimeLen;
    textW = float(titleSize.width());
    textH = float(titleSize.height());
    // For a 160 x 90 image, a frame 62 high and a title 16 high, the full thumbnail is about 107 x
    // 60 and the one sharing the height with the title about 78 x 44.
    if (textW > 0 && image.width() != 0 && image.height() != 0) {
        const float h = float(frame_.height()) - 2;
        imageSize = QSizeF(h / float(image.height()) * float(image.width()), h);
        const float hs = float(frame_.height()) - textH - 2;
        imageSizeS = QSizeF(float(image.width()) * (hs / float(image.height())), hs);
    }
    layOut();
}

std::shared_ptr<VRXtimeAxisDataInfo> TimeItemModel::refreshedRecord()
{
    if (!dataInfo)
        return nullptr;
    // Writes into the shared record itself, so other holders of the pointer see the new values at
    // once.
    VRXtimeAxisDataInfo &r = *dataInfo;
    r.startTime = startTime;
    r.endTime = endTime;
    r.currTimeLen = currTimeLen;
    r.currStartTime = currStartTime;
    if (transferLen >= kNoTransition) {
        // A transition longer than the item is cut to the item's span. Otherwise it ends with the
        // item: start 10, length 4 and transition 1 give a transition start of 13.
        if (transferLen > currTimeLen) {
            r.transitionStartTime = currStartTime;
            r.transitionTimeLen = currTimeLen;
        } else {
            r.transitionStartTime = currStartTime + currTimeLen - transferLen;
            r.transitionTimeLen = transferLen;
        }
    } else {
        r.transitionInstanceID = 0;
        r.transitionID = 0;
        r.transitionStartTime = 0;
        r.transitionTimeLen = 0;
    }
    return dataInfo;
}

void TimeItemModel::setTransferLen(float seconds)
{
    transferLen = seconds;
    layOut();
}

void TimeItemModel::layOut()
{
    const double W = frame_.width(), H = frame_.height();
    cropRect = QRectF(0, 0, W, H);
    leftZone = QRectF(0, 0, kEdgeWidth, H);
    rightZone = QRectF(W - kEdgeWidth, 0, kEdgeWidth, H);
    const bool hasPre = preTransferLen > kNoTransition;
    const bool hasTran = transferLen > kNoTransition;
    if (hasPre) {
        preTranRect = QRectF(0, 0, preTransferLen / timeRat, H);
        preTranImageRect = fitRect(preTranferImage.size(), preTranRect);
    } else {
        preTranRect = QRectF();
    }
    if (hasTran) {
        const double w = transferLen / timeRat;
        tranRect = QRectF(W - w, 0, w, H);
        tranImageRect = fitRect(tranferImage.size(), tranRect);
    } else {
        tranRect = QRectF();
    }
    // The 20 covers both edge zones; an end with a transition gets its 10 back because the
    // transition's width is subtracted instead. A width of 200 leaves 180, or 160 with one
    // transition 30 points wide.
    const float room = float((hasPre ? 10 : 0) + (hasTran ? 10 : 0) + W - preTranRect.width() - tranRect.width() - 20);
    const double iw = imageSize.width();
    if (room < 5) {
        imageRect = QRectF();
        textRect = QRectF();
    } else if (room > iw + 2) {
        const double x = preTranRect.width() > kNoTransition ? preTranRect.width() + 2 : 12;
        imageRect = QRectF(QPointF(x, 1), imageSize);
        if (room > iw + 8) {
            textRect = QRectF(imageRect.x() + iw + 2, 6, room - iw - 2, 17);
            titleFrame = textRect;
        }
    } else {
        const double sw = imageSizeS.width();
        imageRect = QRectF(std::max(room - sw, 0.0) * 0.5 + 12, textH, std::min<double>(room, sw), imageSizeS.height());
        titleFrame = QRectF();
    }
}

// The left zone is tested first, so it wins where the two edge zones overlap on an item under 20
// points wide.
int TimeItemModel::zoneAt(const QPointF &p)
{
    int zone = kOutside;
    if (containsPoint(leftZone, p))
        zone = kLeftEdge;
    else if (containsPoint(rightZone, p))
        zone = kRightEdge;
    else if (containsPoint(cropRect, p))
        zone = kBody;
    // An untrimmed item this narrow can only be moved.
    if (zone <= kRightEdge && startTime < 0.1f && endTime > maxTimeLen - 0.01f && currTimeLen / timeRat <= 10)
        zone = kBody;
    eventType = zone;
    return zone;
}

void TimeItemModel::trimPress(const QPointF &itemPoint, const QPointF &rowPoint)
{
    zoneAt(itemPoint);
    orgMouseDragPoint = rowPoint;
    if (eventType >= kBody) {
        isDoing = kIdle;
        return;
    }
    isDoing = kPressedOnEdge;
    // At this width the left zone covers the whole item, so the first drag step picks the edge by
    // its direction.
    isSmall = frame_.width() <= kEdgeWidth;
    dragMoveRect = frame_;
}

bool TimeItemModel::trimDrag(double rowX, bool mainRow)
{
    if (!isEnable || isDoing == kIdle) {
        dragMoveRect = QRectF();
        return false;
    }
    float e = float(rowX) - float(orgMouseDragPoint.x());
    if (isSmall) {
        eventType = e >= 0 ? kRightEdge : kLeftEdge;
        isSmall = false;
    }
    if (e == 0)
        return false;
    QRectF r = dragMoveRect;
    const float t = timeRat;
    const double L = (transferLen + preTransferLen) / t;
    // The most that shortening may remove: a width of 100 with 20 points of transitions gives 75.
    const double keep = std::max(0.0, r.width() - kMinKeep - L);
    if (eventType == kLeftEdge) {
        if (e < 0) {
            // Points of clip hidden before the in-point: 2 s at 0.1 s per point allow 20 points of
            // growth.
            const double a = startTime / t;
            const double room = mainRow ? a : std::min(a, r.x() - minX);
            e = -float(std::min(double(-e), room));
        } else {
            e = float(std::min(double(e), keep));
        }
        // x and width change by opposite amounts, which keeps the right edge still unless x is
        // stopped at 0.
        r = QRectF(std::max(0.0, r.x() + e), r.y(), r.width() - e, r.height());
        startTime = std::max(0.0f, startTime + e * t);
    } else {
        if (e >= 0) {
            // Growth stops at the nearest of the pointer, the row limit minX + maxWidth and the
            // clip's unused tail.
            e = float(std::min({double(e), maxWidth - (r.x() - minX) - r.width(), double((maxTimeLen - endTime) / t)}));
        } else {
            e = -float(std::min(keep, double(-e)));
        }
        r.setWidth(r.width() + e);
        endTime = std::min(endTime + e * t, maxTimeLen);
    }
    dragMoveRect = r;
    // The next step is measured from here, so e is a step and not the whole drag distance.
    orgMouseDragPoint = QPointF(rowX, orgMouseDragPoint.y());
    isDoing = kTrimming;
    return true;
}

void TimeItemModel::trimRelease()
{
    // A finished trim keeps kTrimming, while a press that never moved returns to idle.
    if (isDoing != kTrimming)
        isDoing = kIdle;
    dragMoveRect = QRectF();
}
