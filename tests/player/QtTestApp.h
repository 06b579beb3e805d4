// The one QApplication of a player test process, and small event helpers.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

namespace playertest {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "player_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Runs the event loop for `ms` milliseconds.
inline void Spin(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs the event loop until `check` holds, up to `ms`. Returns whether it held.
inline bool SpinUntil(int ms, const std::function<bool()>& check) {
  QElapsedTimer t;
  t.start();
  while (!check()) {
    if (t.elapsed() > ms) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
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

// A frame of w × h pixels in four flat quadrants (blue, green, red, alpha).
inline std::vector<uint8_t> QuadrantFrame(int w, int h) {
  static const uint8_t colours[4][4] = {{200, 30, 30, 255}, {30, 200, 30, 255}, {30, 30, 200, 0}, {120, 120, 120, 77}};
  std::vector<uint8_t> f(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int q = (y < h / 2 ? 0 : 2) + (x < w / 2 ? 0 : 1);
      std::copy(colours[q], colours[q] + 4, f.begin() + (static_cast<size_t>(y) * w + x) * 4);
    }
  return f;
}

}  // namespace playertest
