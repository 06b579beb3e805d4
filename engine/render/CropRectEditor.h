// The mouse editing of a crop or show rectangle in a preview view, without the
// widget: which of the nine zones the pointer is over, and how a drag in that
// zone changes the rectangle. Positions are in frame units (406 × 258 for the
// player), origin top-left. Used on the main thread only.
#pragma once

namespace render {

enum class ZoneCursor { Arrow, Diagonal, AntiDiagonal, UpDown, LeftRight, OpenHand };

struct EditRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const EditRect&) const = default;
};

class CropRectEditor {
 public:
  // Zones: 1 top-left, 2 top middle, 3 top-right, 4 left middle, 5 bottom-left,
  // 6 bottom middle, 7 bottom-right, 8 right middle, 9 interior; 0 none yet.
  static constexpr int kNoZone = 0;
  static constexpr int kMinimumSize = 12;

  void SetFrameSize(int width, int height);
  // Starts (or goes on) editing this rectangle.
  void SetRect(const EditRect& rect);
  bool Editing() const { return editing_; }
  const EditRect& Rect() const { return rect_; }
  int Zone() const { return zone_; }

  // The pointer hovers at (x, y) with no button down: picks the zone under it
  // (a miss keeps the last zone) and returns the cursor to show.
  ZoneCursor Hover(double x, double y);
  // A button went down at (x, y).
  void Press(double x, double y);
  // The pointer was dragged to (x, y): true when the rectangle was edited.
  bool Drag(double x, double y);

  static ZoneCursor CursorOfZone(int zone);

 private:
  int HoldWidth(double w) const;
  int HoldHeight(double h) const;

  int frameWidth_ = 406;
  int frameHeight_ = 258;
  bool editing_ = false;
  EditRect rect_{};
  int zone_ = kNoZone;
  double oldX_ = 0;
  double oldY_ = 0;
};

}  // namespace render
