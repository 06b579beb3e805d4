// The one QApplication of a player test process, and the event helpers.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "QtEvents.h"

namespace playertest {

inline QApplication& App() {
  static int argc = 1;
  static char name[] = "player_test";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

using testsupport::DragTo;
using testsupport::Hover;
using testsupport::Mouse;
using testsupport::Press;
using testsupport::Release;
using testsupport::Spin;
using testsupport::SpinUntil;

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
