/*
 * Moves the text box in a straight line from just outside one side or corner of the frame to just
 * outside the opposite one. Proc turns the time into a fraction of the caption's length, picks the
 * path by direction, and leaves layout and painting to the base class.
 */
#include "CSubtitleScroll.h"

#include <new>

CSubtitleBase* CSubtitleScroll::CreateInstance(const SubtitleItem& item, int width, int height, int64_t duration) {
  return new (std::nothrow) CSubtitleScroll(item, width, height, duration);
}

// Without a record the direction is -1, which matches no case in Proc, so nothing is drawn.
CSubtitleScroll::CSubtitleScroll(const SubtitleItem& item, int width, int height, int64_t duration)
    : CSubtitleSimple(item, width, height, duration),
      m_direction(item.animation ? static_cast<const SubtitleScrollRecord*>(item.animation)->direction : -1) {}

void CSubtitleScroll::Proc(unsigned char* frame, int64_t t) {
  // The scroll spans the caption's length: without one it has nowhere to be.
  if (frame == nullptr || m_item->text[0] == '\0' || m_duration <= 0) return;
  if (!bindFrame(frame)) return;
  t = clampTime(t);
  const double f = double(t) / double(m_duration);
  const double g = double(m_duration - t) / double(m_duration);
  const double W = m_width, H = m_height, X = itemX(), Y = itemY();
  const double tw = m_textWidth, th = m_textHeight;
  switch (m_direction) {
    // With W 1920, X 0 and tw 200, x runs from 1920 to -200, passing 860 halfway.
    case 0: drawTextAt((W + X) - (W + tw) * f, Y + offsetY()); break;
    case 1: drawTextAt((X - tw) + (tw + W) * f, Y + offsetY()); break;
    case 2: drawTextAt(X + offsetX(), (Y - th) + (H + th) * g); break;
    case 3: drawTextAt(X + offsetX(), (Y - th) + (th + H) * f); break;
    case 4: drawTextAt((X - tw) + (tw + W) * g, (Y - th) + (th + H) * g); break;
    case 5: drawTextAt((X - tw) + (tw + W) * g, (H + Y) - (H + th) * g); break;
    case 6: drawTextAt((W + X) - (tw + W) * g, (Y - th) + (th + H) * g); break;
    case 7: drawTextAt((W + X) - (W + tw) * g, (H + Y) - (H + th) * g); break;
    default: break;  // unknown direction: nothing
  }
}
