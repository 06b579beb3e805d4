// The base of the transition classes: duration, frame size and subtype.
#pragma once

#include <cstdint>
#include <cstring>

class CTransitionBase {
 public:
  CTransitionBase(int64_t duration, int width, int height, int subtype)
      : m_duration(duration), m_width(width), m_height(height), m_subtype(subtype) {}
  virtual ~CTransitionBase() = default;
  CTransitionBase(const CTransitionBase&) = delete;
  CTransitionBase& operator=(const CTransitionBase&) = delete;

  // Writes the transition at time t into A from A and B. 0 when done, -1 for a
  // subtype the class does not know (A unchanged).
  virtual int Proc(unsigned char* A, unsigned char* B, int64_t t) = 0;

  int64_t duration() const { return m_duration; }
  int width() const { return m_width; }
  int height() const { return m_height; }
  int subtype() const { return m_subtype; }

 protected:
  // The time and duration a frame is computed with: t brought into 0..D, and
  // for a duration of 0 or less the end state (t = D = 1).
  struct Time {
    int64_t t;
    int64_t d;
  };
  Time frameTime(int64_t t) const {
    if (m_duration <= 0) return {1, 1};
    return {t < 0 ? 0 : (t > m_duration ? m_duration : t), m_duration};
  }
  // t x n / d truncated, without overflowing for long durations (0 <= t <= d).
  static int64_t Scale(int64_t t, int64_t n, int64_t d) {
    return static_cast<int64_t>(static_cast<__int128>(t) * n / d);
  }
  static int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

  size_t rowBytes() const { return static_cast<size_t>(m_width) * 4; }
  unsigned char* row(unsigned char* frame, int64_t y) const { return frame + static_cast<size_t>(y) * rowBytes(); }
  // Copies `count` whole rows from B (starting at row `from`) to A (at row `to`).
  void copyRows(unsigned char* A, int64_t to, const unsigned char* B, int64_t from, int64_t count) const {
    if (count > 0)
      std::memcpy(row(A, to), B + static_cast<size_t>(from) * rowBytes(), static_cast<size_t>(count) * rowBytes());
  }

  int64_t m_duration;
  int m_width;
  int m_height;
  int m_subtype;
};
