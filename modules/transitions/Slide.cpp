#include "Slide.h"

#include <new>

CTransitionBase* Slide::CreateInstance(int64_t duration, int width, int height, int subtype) {
  return new (std::nothrow) Slide(duration, width, height, subtype);
}

int Slide::Proc(unsigned char* A, unsigned char* B, int64_t time) {
  if (m_subtype < 0 || m_subtype > 7) return -1;
  const auto [t, d] = frameTime(time);
  const int64_t w = m_width, h = m_height;
  // Rows of B shown; columns of B shown (none at t = 0 for the straight
  // horizontal slides, at least one for the diagonal ones).
  const int64_t n = Clamp(Scale(t, h, d), 1, h);
  const int64_t c = Clamp(Scale(t, w, d), m_subtype == 2 || m_subtype == 3 ? 0 : 1, w);
  const size_t part = static_cast<size_t>(c) * 4;
  // Copies, for k = 0..rows-1, the run of c pixels at column bx of B row by + k
  // to column ax of A row ay + k.
  auto runs = [&](int64_t ay, int64_t ax, int64_t by, int64_t bx, int64_t rows) {
    for (int64_t k = 0; k < rows; ++k)
      std::memcpy(row(A, ay + k) + ax * 4, row(B, by + k) + bx * 4, part);
  };
  switch (m_subtype) {
    case 0: copyRows(A, 0, B, h - n, n); break;
    case 1: copyRows(A, h - n, B, 0, n); break;
    case 2: runs(0, 0, 0, w - c, h); break;
    case 3: runs(0, w - c, 0, 0, h); break;
    case 4: runs(0, 0, h - n, w - c, n); break;
    case 5: runs(h - n, w - c, 0, 0, n); break;
    case 6: runs(0, w - c, h - n, 0, n); break;
    case 7: runs(h - n, 0, 0, w - c, n); break;
  }
  return 0;
}
