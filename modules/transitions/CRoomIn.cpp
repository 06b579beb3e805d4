/*
 * Scales the whole of B into a centred rectangle that grows with time and draws it over A, using a
 * stretch buffer acquired and released within each call.
 */
#include "CRoomIn.h"

#include <new>

#include "Utils.h"

CTransitionBase* CRoomIn::CreateInstance(int64_t duration, int width, int height, int subtype) {
  return new (std::nothrow) CRoomIn(duration, width, height, subtype);
}

// The subtype is not consulted.
int CRoomIn::Proc(unsigned char* A, unsigned char* B, int64_t time) {
  const auto [t, d] = frameTime(time);
  const int w = m_width, h = m_height;
  // At least one pixel, so the target is never empty at t = 0. Halfway through 1920 x 1080 it is
  // 960 x 540 at (480, 270).
  const int sw = static_cast<int>(Clamp(Scale(t, w, d), 1, w));
  const int sh = static_cast<int>(Clamp(Scale(t, h, d), 1, h));
  const int x0 = (w - sw) / 2, y0 = (h - sh) / 2;
  void* buffer = GetStretchBuffer(x0, y0, sw, sh, 0, 0, w, h);
  if (buffer == nullptr) return 0;  // no memory: A stays as it was
  StretchBuffer(A, w, h, x0, y0, sw, sh, B, w, h, 0, 0, w, h, buffer);
  FreeStretchBuffer(buffer);
  return 0;
}
