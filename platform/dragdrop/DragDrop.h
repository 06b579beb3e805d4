// What the skinned lists, the storyboard and the timeline rows share of a
// system drag: the start of the drag, the rule that tells a drag from a
// click, where a dragged entry may be let go without being deleted, the
// "poof" that shows a deletion, and the animated frame change of a cell.
//
// Every stand-in is an object handed to the view that uses it (no global
// switch): the libraries that link this code keep their symbols to
// themselves, so a process may hold several copies of it. Main thread.
#pragma once

#include <QMimeData>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

namespace dragdrop {

// A drag starts once the pointer has moved this far (points) along either
// axis from the press.
constexpr int kDragStartDistance = 5;
// A dragged entry let go over the title bar (this far above the window's
// content area) is kept, like one let go inside.
constexpr int kTitleBarAllowance = 22;
// How long the poof and an animated frame change last.
constexpr int kPoofMs = 300;
constexpr int kFrameAnimationMs = 200;

// True once a drag starts: `now` lies at least kDragStartDistance from
// `pressed` along x or along y.
bool MovedFarEnoughToDrag(QPoint pressed, QPoint now);
// The same for exact pointer positions, compared in single precision: 4.9
// points along both axes is no drag yet.
bool MovedFarEnoughToDrag(QPointF pressed, QPointF now);

// A window that draws its own title bar marks the child holding its contents
// with this property set to true.
inline constexpr char kContentAreaProperty[] = "contentArea";

// The area, in global screen points, where a dragged entry of `view`'s window
// may be let go and kept: the window's content area extended
// kTitleBarAllowance points upward. Empty without a window.
QRect KeepArea(const QWidget* view);
// True when a drag of `view` that ended at the global point `end` ends
// outside KeepArea (the entry is then deleted).
bool EndsOutsideWindow(const QWidget* view, QPoint end);

// How a system drag ended.
struct DragResult {
  QPoint endPoint;                         // global screen point of the release
  Qt::DropAction action = Qt::IgnoreAction;  // what the destination did
};

// Starts the system drag of `data` (taken over) from `source` with `picture`
// under the pointer at `hotSpot`, and answers how it ended.
class DragSession {
 public:
  virtual ~DragSession() = default;
  virtual DragResult exec(QWidget* source, QMimeData* data, const QPixmap& picture, QPoint hotSpot,
                          Qt::DropActions actions);
};

// The short animation at the point where an entry was dropped to its
// deletion.
class PoofEffect {
 public:
  virtual ~PoofEffect() = default;
  // Plays at the global screen point; returns at once.
  virtual void show(QPoint globalPoint);
};

// Moves `widget` to `frame` (parent coordinates), as a short animation unless
// `immediate`; a running animation of the widget is replaced.
void SetFrameAnimated(QWidget* widget, const QRect& frame, bool immediate);

}  // namespace dragdrop
