/*
 * Supplies the steps of dragging an entry out of a view: a distance test, the blocking system
 * drag, a test of where it ended, and the effects that follow. The end point from
 * DragSession::exec is in global coordinates, which EndsOutsideWindow and PoofEffect::show both
 * take. Nothing is remembered here between calls: a puff runs and frees itself, and a running
 * frame animation is found again by its object name.
 */
#include "DragDrop.h"

#include <QCursor>
#include <QDrag>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <cstdlib>

namespace dragdrop {

bool MovedFarEnoughToDrag(QPoint pressed, QPoint now) {
  return std::abs(now.x() - pressed.x()) >= kDragStartDistance ||
         std::abs(now.y() - pressed.y()) >= kDragStartDistance;
}

bool MovedFarEnoughToDrag(QPointF pressed, QPointF now) {
  // The difference is narrowed before the test, so 4.99999999 rounds to 5.0f and counts as a drag.
  return std::abs(float(now.x() - pressed.x())) >= float(kDragStartDistance) ||
         std::abs(float(now.y() - pressed.y())) >= float(kDragStartDistance);
}

QRect KeepArea(const QWidget* view) {
  if (view == nullptr || view->window() == nullptr) return {};
  const QWidget* window = view->window();
  // The content area: a skinned window draws its own title bar and marks
  // the child that holds its contents; any other window is all contents.
  const QWidget* content = window;
  // Only direct children are looked at, and the last one marked wins.
  for (const QObject* child : window->children()) {
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (widget != nullptr && widget->property(kContentAreaProperty).toBool()) content = widget;
  }
  QRect area(content->mapToGlobal(QPoint(0, 0)), content->size());
  // setTop keeps the bottom edge, so the area grows: content at y 100 with height 400 becomes y 78
  // with height 422.
  area.setTop(area.top() - kTitleBarAllowance);
  return area;
}

bool EndsOutsideWindow(const QWidget* view, QPoint end) {
  const QRect area = KeepArea(view);
  // Without a view there is no area to judge by, and the entry counts as kept.
  if (area.isEmpty()) return false;
  // Half-open: the right and bottom edges are outside.
  return !(end.x() >= area.left() && end.x() < area.left() + area.width() && end.y() >= area.top() &&
           end.y() < area.top() + area.height());
}

DragResult DragSession::exec(QWidget* source, QMimeData* data, const QPixmap& picture, QPoint hotSpot,
                             Qt::DropActions actions) {
  // Not deleted here: Qt disposes of the drag object once the drag has ended.
  auto* drag = new QDrag(source);
  drag->setMimeData(data);
  if (!picture.isNull()) {
    drag->setPixmap(picture);
    drag->setHotSpot(hotSpot);
  }
  DragResult result;
  result.action = drag->exec(actions);
  result.endPoint = QCursor::pos();
  return result;
}

namespace {

// A small grey puff that swells and fades where an entry went.
class Puff : public QWidget {
 public:
  explicit Puff(QPoint centre) : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The puff has no parent, so this is what frees it after close().
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(64, 64);
    move(centre - QPoint(32, 32));
    auto* timer = new QTimer(this);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, this, [this] {
      step_ += 20;
      // At 20 ms a tick the 15th reaches 300 and closes, so painting sees steps 0 to 280 and the
      // alpha stays positive.
      if (step_ >= kPoofMs) {
        close();
        return;
      }
      update();
    });
    timer->start();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    const double t = static_cast<double>(step_) / kPoofMs;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 200, 205, static_cast<int>(180 * (1.0 - t))));
    // r stays below 30, so the circles' radius stays below 18 and they fit the 64-pixel square.
    const double r = 10 + 20 * t;
    for (QPointF c : {QPointF(32, 32), QPointF(22, 28), QPointF(42, 28), QPointF(32, 40)})
      p.drawEllipse(c, r * 0.6, r * 0.6);
  }

 private:
  int step_ = 0;
};

}  // namespace

void PoofEffect::show(QPoint globalPoint) { (new Puff(globalPoint))->show(); }

void SetFrameAnimated(QWidget* widget, const QRect& frame, bool immediate) {
  if (widget == nullptr) return;
  auto* running = widget->findChild<QPropertyAnimation*>(QStringLiteral("dragdrop-frame"), Qt::FindDirectChildrenOnly);
  if (running != nullptr) {
    running->stop();
    // Deleted at once rather than left to DeleteWhenStopped, so the name is free for the next
    // animation.
    delete running;
  }
  if (immediate || !widget->isVisible()) {
    widget->setGeometry(frame);
    return;
  }
  // With no start value set, it starts from the current geometry, even one left midway by a
  // stopped animation.
  auto* animation = new QPropertyAnimation(widget, "geometry", widget);
  animation->setObjectName(QStringLiteral("dragdrop-frame"));
  animation->setDuration(kFrameAnimationMs);
  animation->setEndValue(frame);
  animation->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace dragdrop
