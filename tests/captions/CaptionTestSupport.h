// Frames, pictures and caption handles for the caption tests.
#pragma once

#include <QGuiApplication>
#include <cstdint>
#include <functional>
#include <vector>

#include "CSubtitleSimple.h"
#include "captionbank/CaptionBank.h"

namespace captiontest {

// Drawing needs a QGuiApplication (offscreen in tests); made once per process.
inline void EnsureGuiApp() {
  static int argc = 1;
  static char name[] = "captions_test";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
  (void)app;
}

constexpr int64_t kSecond = 1000000;

// The background every caption is drawn over: B, G, R, A.
constexpr uint8_t kBack[4] = {10, 20, 30, 255};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bytes;

  Picture(int w, int h) : width(w), height(h), bytes(size_t(w) * h * 4) {
    for (size_t i = 0; i < bytes.size(); i += 4)
      for (int c = 0; c < 4; ++c) bytes[i + c] = kBack[c];
  }
  const uint8_t* at(int x, int y) const { return &bytes[(size_t(y) * width + x) * 4]; }
  bool isBack(int x, int y) const {
    const uint8_t* p = at(x, y);
    return p[0] == kBack[0] && p[1] == kBack[1] && p[2] == kBack[2] && p[3] == kBack[3];
  }
  bool blank() const {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (!isBack(x, y)) return false;
    return true;
  }
};

// Bounding box of the pixels that differ from the background in rows y0..y1-1;
// empty (x1 < x0) when there are none.
struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0; }
};
inline Box InkBox(const Picture& p, int rowBegin = 0, int rowEnd = -1) {
  if (rowEnd < 0) rowEnd = p.height;
  Box b;
  for (int y = rowBegin; y < rowEnd; ++y)
    for (int x = 0; x < p.width; ++x)
      if (!p.isBack(x, y)) {
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

// True when `moved` is `base` shifted by (dx, dy), comparing every pixel whose
// source lies inside `base`; pixels shifted in from outside must be background.
inline bool IsShifted(const Picture& base, const Picture& moved, int dx, int dy) {
  for (int y = 0; y < moved.height; ++y)
    for (int x = 0; x < moved.width; ++x) {
      const int sx = x - dx, sy = y - dy;
      if (sx < 0 || sy < 0 || sx >= base.width || sy >= base.height) {
        if (!moved.isBack(x, y)) return false;
        continue;
      }
      for (int c = 0; c < 4; ++c)
        if (moved.at(x, y)[c] != base.at(sx, sy)[c]) return false;
    }
  return true;
}

// One caption made as the engine makes it: by id with a 0 x 0 size, then given
// the real frame size and length.
class Caption {
 public:
  Caption(int id, int width, int height, int64_t duration) : m_width(width), m_height(height) {
    EnsureGuiApp();
    m_handle = getSubtitleEffectById(id, 0, 0, duration);
    if (m_handle) SetSubtitleEffectArgs(m_handle, width, height, duration);
  }
  ~Caption() { SubtitleEffectDestroy(m_handle); }
  Caption(const Caption&) = delete;
  Caption& operator=(const Caption&) = delete;

  SubtitleHandle handle() const { return m_handle; }
  const CSubtitleSimple& simple() const { return *static_cast<const CSubtitleSimple*>(static_cast<CSubtitleBase*>(m_handle)); }
  int textWidth() const { return simple().textWidth(); }
  int textHeight() const { return simple().textHeight(); }
  float offsetX() const { return simple().offsetX(); }
  float offsetY() const { return simple().offsetY(); }

  Picture draw(int64_t t) const {
    Picture p(m_width, m_height);
    SubtitleEffectProcess(m_handle, p.bytes.data(), t);
    return p;
  }

 private:
  SubtitleHandle m_handle = nullptr;
  int m_width;
  int m_height;
};

}  // namespace captiontest
