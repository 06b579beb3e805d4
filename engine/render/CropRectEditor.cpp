/*
 * Turns pointer positions into edits of one crop rectangle. Hover picks a zone and stores it, and
 * Drag later reads that zone to decide which edges follow the pointer, so SetRect and a hit in
 * Hover must both come before a Drag can change anything. The interior zone moves the rectangle by
 * steps from the last stored position, while the other zones work from the pointer's absolute
 * position.
 */
#include "CropRectEditor.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// Distances are truncated toward zero before their size is compared.
inline bool Near(double a, double b) { return std::abs(std::trunc(a - b)) <= 6; }

// At least the minimum size (compared in floating point), truncated.
inline int AtLeastMinimum(double v) {
  // The test runs before truncation, so -20 and 11.9 both give 12, while 57.8 gives 57.
  return v < CropRectEditor::kMinimumSize ? CropRectEditor::kMinimumSize : static_cast<int>(std::trunc(v));
}

}  // namespace

void CropRectEditor::SetFrameSize(int width, int height) {
  frameWidth_ = width;
  frameHeight_ = height;
}

void CropRectEditor::SetRect(const EditRect& rect) {
  rect_ = rect;
  editing_ = true;
}

ZoneCursor CropRectEditor::CursorOfZone(int zone) {
  switch (zone) {
    case 1:
    case 7:
      return ZoneCursor::Diagonal;
    case 3:
    case 5:
      return ZoneCursor::AntiDiagonal;
    case 2:
    case 6:
      return ZoneCursor::UpDown;
    case 4:
    case 8:
      return ZoneCursor::LeftRight;
    case 9:
      return ZoneCursor::OpenHand;
    default:
      return ZoneCursor::Arrow;
  }
}

ZoneCursor CropRectEditor::Hover(double x, double y) {
  if (!editing_) return ZoneCursor::Arrow;
  const double l = rect_.x, t = rect_.y;
  const double r = rect_.x + rect_.width, b = rect_.y + rect_.height;
  const double midX = rect_.x + rect_.width / 2, midY = rect_.y + rect_.height / 2;
  int zone = kNoZone;
  // Near accepts distances below 7, so with the left edge at 100 an x of 106.9 still hits it.
  if (Near(x, l)) {
    zone = Near(y, t) ? 1 : Near(y, midY) ? 4 : Near(y, b) ? 5 : kNoZone;
  } else if (Near(x, r)) {
    zone = Near(y, t) ? 3 : Near(y, midY) ? 8 : Near(y, b) ? 7 : kNoZone;
  } else if (Near(x, midX)) {
    zone = Near(y, t) ? 2 : Near(y, b) ? 6 : kNoZone;
  } else if (l + 7 < x && x < r - 7 && t + 7 < y && y < b - 7) {
    zone = 9;
    oldX_ = x;
    oldY_ = y;
  }
  if (zone == kNoZone) return ZoneCursor::Arrow;
  zone_ = zone;
  return CursorOfZone(zone);
}

void CropRectEditor::Press(double x, double y) {
  oldX_ = x;
  oldY_ = y;
}

// The minimum is applied first and the frame size last, so a frame narrower than 12 wins over the
// minimum.
int CropRectEditor::HoldWidth(double w) const { return std::min(AtLeastMinimum(w), frameWidth_); }
int CropRectEditor::HoldHeight(double h) const { return std::min(AtLeastMinimum(h), frameHeight_); }

bool CropRectEditor::Drag(double x, double y) {
  if (!editing_ || zone_ < 1 || zone_ > 9) return false;
  EditRect& e = rect_;
  const int l = e.x, t = e.y, w = e.width, h = e.height;
  // The opposite edges come from the old rectangle, because the cases below overwrite width and
  // height before they place x and y.
  const int r = l + w, b = t + h;
  auto clampOrigin = [&e] {
    e.x = std::max(e.x, 0);
    e.y = std::max(e.y, 0);
  };
  switch (zone_) {
    case 1:
      // With x 100 and width 80 the right edge is 180. Dragging to 90 gives width 90 and x 90;
      // dragging to 200 gives -20, held at 12, and x 168.
      e.width = HoldWidth(w - (x - l));
      e.height = HoldHeight(h - (y - t));
      e.x = r - e.width;
      e.y = b - e.height;
      clampOrigin();
      break;
    case 2:
      e.height = HoldHeight(h - (y - t));
      e.y = b - e.height;
      clampOrigin();
      break;
    case 3:
      e.width = HoldWidth(x - l);
      e.height = HoldHeight(h - (y - t));
      e.y = b - e.height;
      break;
    case 4: {
      // The left edge follows the width before it is held at the frame width.
      const int held = AtLeastMinimum(w - (x - l));
      e.x = r - held;
      e.width = std::min(held, frameWidth_);
      clampOrigin();
      break;
    }
    case 5:
      e.width = HoldWidth(w - (x - l));
      e.height = HoldHeight(y - t);
      e.x = r - e.width;
      clampOrigin();
      break;
    case 6:
      e.height = HoldHeight(y - t);
      break;
    case 7:
      e.width = HoldWidth(x - l);
      e.height = HoldHeight(y - t);
      break;
    case 8:
      e.width = HoldWidth(x - l);
      break;
    case 9:
      e.x = std::max(static_cast<int>(std::trunc(l + (x - oldX_))), 0);
      e.y = std::max(static_cast<int>(std::trunc(t + (y - oldY_))), 0);
      if (e.x + e.width > frameWidth_) e.x = frameWidth_ - e.width;
      if (e.y + e.height > frameHeight_) e.y = frameHeight_ - e.height;
      // The rectangle has already moved, so the next step is measured from here; keeping the old
      // point would add the same distance again.
      oldX_ = x;
      oldY_ = y;
      break;
  }
  return true;
}

}  // namespace render
