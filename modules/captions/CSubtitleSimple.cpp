#include "CSubtitleSimple.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <new>

namespace {

const SubtitleAnimation kNoAnimation{};

// Text boxes far outside any frame draw nothing; keep coordinates in a range
// that converts to int safely.
constexpr double kCoordinateLimit = 1e8;

int toPixel(double v) {
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::clamp(v, -kCoordinateLimit, kCoordinateLimit));
}

}  // namespace

CSubtitleBase* CSubtitleSimple::CreateInstance(const SubtitleItem& item, int width, int height, int64_t duration) {
  return new (std::nothrow) CSubtitleSimple(item, width, height, duration);
}

CSubtitleSimple::CSubtitleSimple(const SubtitleItem& item, int width, int height, int64_t duration)
    : CSubtitleBase(item, width, height, duration),
      m_animation(item.animation ? static_cast<const SubtitleAnimation*>(item.animation) : &kNoAnimation) {
  OnParameterChanged();
}

void CSubtitleSimple::OnParameterChanged() {
  const SubtitleItem& it = *m_item;
  if (!m_text.build(it, scaleY())) return;  // empty text: the previous layout stays
  m_textWidth = static_cast<int>(m_text.width());
  m_textHeight = static_cast<int>(m_text.height());

  switch (it.verticalAlignment) {
    case 0: m_offsetY = 0; break;
    case 1: m_offsetY = static_cast<float>((double(m_height) - m_textHeight) * 0.5); break;
    case 2: m_offsetY = static_cast<float>(double(m_height) - m_textHeight); break;
    default: break;
  }
  if (it.noWrap == 0) {
    m_offsetX = 0;
  } else {
    switch (it.horizontalAlignment) {
      case 0: m_offsetX = 0; break;
      case 1: m_offsetX = static_cast<float>((double(m_width) - m_textWidth) * 0.5); break;
      case 2: m_offsetX = static_cast<float>(double(m_width) - m_textWidth); break;
      default: break;
    }
  }
}

bool CSubtitleSimple::bindFrame(unsigned char* frame) {
  if (m_text.empty() || m_width <= 0 || m_height <= 0) return false;
  if (frame != m_boundFrame || m_width != m_boundWidth || m_height != m_boundHeight) {
    // Premultiplied ARGB32 is blue, green, red, alpha in memory: the frame's
    // own layout, composited source-over.
    m_surface = QImage(frame, m_width, m_height, qsizetype(m_width) * 4, QImage::Format_ARGB32_Premultiplied);
    m_boundFrame = frame;
    m_boundWidth = m_width;
    m_boundHeight = m_height;
  }
  return !m_surface.isNull();
}

void CSubtitleSimple::drawTextAt(double x, double y) {
  QPainter painter(&m_surface);
  m_text.draw(painter, toPixel(x), toPixel(y));
}

int64_t CSubtitleSimple::clampTime(int64_t t) const {
  return std::clamp<int64_t>(t, 0, std::max<int64_t>(m_duration, 0));
}

void CSubtitleSimple::Proc(unsigned char* frame, int64_t t) {
  if (frame == nullptr || m_item->text[0] == '\0') return;
  const SubtitleAnimation& anim = *m_animation;
  const bool animated = anim.inType != 0 || anim.outType != 0;
  // Without a length there is no phase to play: only a fixed caption shows.
  if (m_duration <= 0 && animated) return;
  if (!bindFrame(frame)) return;
  t = clampTime(t);

  if (anim.inType != 0 && t < anim.inDuration) {
    runEffect(anim.inType, t, anim.inDuration);
    return;
  }
  if (anim.outType != 0 && m_duration - t < anim.outDuration) {
    const int64_t span = anim.outDuration + (anim.inType != 0 ? anim.inDuration : 0);
    const int64_t elapsed = span < m_duration ? m_duration - t : span - 1 - t;
    runEffect(anim.outType, elapsed, anim.outDuration);
    return;
  }
  drawTextAt(itemX() + m_offsetX, itemY() + m_offsetY);
}

// One frame of an in or out phase: `elapsed` runs up from 0 while the text
// comes in and down to 0 while it goes out; at 0 nothing shows.
void CSubtitleSimple::runEffect(int32_t type, int64_t elapsed, int64_t length) {
  if (elapsed == 0 || length <= 0) return;
  const double r = double(length - elapsed) / double(length);
  const double restX = itemX() + m_offsetX;
  const double restY = itemY() + m_offsetY;
  switch (type) {
    case kSubtitleAnimLeft: drawTextAt(restX - (m_textWidth + m_offsetX) * r, restY); break;
    case kSubtitleAnimRight: drawTextAt(restX + (m_width - m_offsetX) * r, restY); break;
    case kSubtitleAnimTop: drawTextAt(restX, restY - (m_textHeight + m_offsetY) * r); break;
    case kSubtitleAnimBottom: drawTextAt(restX, restY + (m_height - m_offsetY) * r); break;
    case kSubtitleAnimFade: {
      // The alpha goes into the instance's own record and stays there.
      const uint32_t alpha = static_cast<uint32_t>((elapsed * 255 / length) & 0xFF);
      m_item->fontColor = (m_item->fontColor & 0x00FFFFFFu) | (alpha << 24);
      OnParameterChanged();
      drawTextAt(restX, restY);
      break;
    }
    default: break;
  }
}
