#include "CPush.h"

#include <new>

CTransitionBase* CPush::CreateInstance(int64_t duration, int width, int height, int subtype) {
  return new (std::nothrow) CPush(duration, width, height, subtype);
}

int CPush::Proc(unsigned char* A, unsigned char* B, int64_t time) {
  if (m_subtype < 0 || m_subtype > 3) return -1;
  const auto [t, d] = frameTime(time);
  const int64_t w = m_width, h = m_height;
  const int64_t m = Clamp(Scale(t, h, d), 1, h);  // rows of B shown
  const int64_t c = Clamp(Scale(t, w, d), 1, w);  // columns of B shown
  const size_t in = static_cast<size_t>(c) * 4, kept = static_cast<size_t>(w - c) * 4;
  switch (m_subtype) {
    case 0:  // A moves down by m rows, B's last m rows come in at the top
      std::memmove(row(A, m), row(A, 0), static_cast<size_t>(h - m) * rowBytes());
      copyRows(A, 0, B, h - m, m);
      break;
    case 1:  // A moves up, B's first rows come in at the bottom
      std::memmove(row(A, 0), row(A, m), static_cast<size_t>(h - m) * rowBytes());
      copyRows(A, h - m, B, 0, m);
      break;
    case 2:  // A moves right, B's right-hand columns come in at the left
      for (int64_t y = 0; y < h; ++y) {
        std::memmove(row(A, y) + in, row(A, y), kept);
        std::memcpy(row(A, y), row(B, y) + kept, in);
      }
      break;
    case 3:  // A moves left, B's left-hand columns come in at the right
      for (int64_t y = 0; y < h; ++y) {
        std::memmove(row(A, y), row(A, y) + in, kept);
        std::memcpy(row(A, y) + kept, row(B, y), in);
      }
      break;
  }
  return 0;
}
