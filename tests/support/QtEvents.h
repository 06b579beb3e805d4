// Event-loop, synthetic mouse and host-widget helpers for tests that link Qt Widgets
// (header only: the support library itself does not link Qt).
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <memory>

#include "TestTimeScale.h"

namespace testsupport {

// Runs the event loop for `ms` milliseconds, and at least once (a loaded
// machine may let the time pass before the first turn).
inline void Spin(int ms) {
  QElapsedTimer t;
  t.start();
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  } while (t.elapsed() < ms);
}

// Runs the event loop until `check` holds, up to `ms` (times the test time
// scale). Returns whether it held.
inline bool SpinUntil(int ms, const std::function<bool()>& check) {
  ms *= TestTimeScale();
  QElapsedTimer t;
  t.start();
  while (!check()) {
    if (t.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// Sends a synthetic mouse event at (x, y) in the widget.
inline void Mouse(QWidget* w, QEvent::Type type, double x, double y, Qt::MouseButton button,
                  Qt::MouseButtons buttons) {
  const QPointF local(x, y);
  QMouseEvent event(type, local, w->mapToGlobal(local), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(w, &event);
}
inline void Hover(QWidget* w, double x, double y) { Mouse(w, QEvent::MouseMove, x, y, Qt::NoButton, Qt::NoButton); }
inline void Press(QWidget* w, double x, double y) {
  Mouse(w, QEvent::MouseButtonPress, x, y, Qt::LeftButton, Qt::LeftButton);
}
inline void DragTo(QWidget* w, double x, double y) {
  Mouse(w, QEvent::MouseMove, x, y, Qt::NoButton, Qt::LeftButton);
}
inline void Release(QWidget* w, double x, double y) {
  Mouse(w, QEvent::MouseButtonRelease, x, y, Qt::LeftButton, Qt::NoButton);
}

// A shown top-level host of the preview's size, with mouse tracking.
inline std::unique_ptr<QWidget> MakeHost(int width = 406, int height = 258) {
  auto host = std::make_unique<QWidget>();
  host->resize(width, height);
  host->setMouseTracking(true);
  host->show();
  Spin(20);
  return host;
}

// The first child widget of `host` (the view a player made in it), or null.
inline QWidget* ViewIn(QWidget* host) {
  const auto children = host->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  return children.isEmpty() ? nullptr : children.front();
}

}  // namespace testsupport
