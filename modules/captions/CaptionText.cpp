#include "CaptionText.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Font sizes outside this range are brought into it (a size of 0 or less
// cannot be drawn; a huge one only wastes memory).
constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 4096;

// An outline is stroked with a pen of this fraction of the font size.
constexpr double kStrokeWidthPerPixel = 0.01;

bool haveFontSystem() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

}  // namespace

bool CaptionText::build(const SubtitleItem& item, double scale) {
  const size_t len = strnlen(item.text, kSubtitleTextSize);
  if (len == 0 || !haveFontSystem()) return false;

  // A family the system lacks resolves to the default sans font.
  QFont font(QString::fromUtf8(item.fontName, strnlen(item.fontName, kSubtitleFontNameSize)));
  font.setStyleHint(QFont::SansSerif);
  const double size = std::clamp(std::round(item.fontSize * scale), double(kMinPixelSize), double(kMaxPixelSize));
  font.setPixelSize(static_cast<int>(size));
  font.setBold((item.fontStyle & kSubtitleBold) != 0);
  font.setItalic((item.fontStyle & kSubtitleItalic) != 0);
  font.setUnderline((item.fontStyle & kSubtitleUnderline) != 0);
  font.setKerning(true);

  m_font = font;
  m_color = QColor::fromRgba(item.fontColor);
  m_outline = (item.fontStyle & kSubtitleOutline) != 0;
  m_strokeWidth = font.pixelSize() * kStrokeWidthPerPixel;
  m_alignment = item.textAlignment;

  const QFontMetricsF metrics(m_font);
  m_ascent = metrics.ascent();
  m_lineSpacing = metrics.lineSpacing();

  // Line and paragraph breaks of every kind start a new line.
  QString text = QString::fromUtf8(item.text, static_cast<qsizetype>(len));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  for (QChar brk : {QChar(u'\r'), QChar(0x2028), QChar(0x2029)}) text.replace(brk, QChar(u'\n'));
  const QStringList parts = text.split(QChar(u'\n'));
  m_lines.clear();
  m_width = 0;
  for (const QString& part : parts) {
    Line line{part, metrics.horizontalAdvance(part)};
    m_width = std::max(m_width, line.width);
    m_lines.push_back(line);
  }
  m_height = (m_lines.size() - 1) * m_lineSpacing + metrics.height();

  m_outlinePath = QPainterPath();
  if (m_outline) {
    for (size_t i = 0; i < m_lines.size(); ++i)
      m_outlinePath.addText(QPointF(lineOffset(m_lines[i]), i * m_lineSpacing + m_ascent), m_font,
                            m_lines[i].text);
  }
  return true;
}

double CaptionText::lineOffset(const Line& line) const {
  switch (m_alignment) {
    case 1: return (m_width - line.width) * 0.5;
    case 2: return m_width - line.width;
    default: return 0;  // left, and the natural alignment of unknown values
  }
}

void CaptionText::draw(QPainter& painter, int x, int y) const {
  if (m_lines.empty()) return;
  if (m_outline) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.strokePath(m_outlinePath.translated(x, y), QPen(m_color, m_strokeWidth));
    return;
  }
  painter.setFont(m_font);
  painter.setPen(m_color);
  for (size_t i = 0; i < m_lines.size(); ++i)
    painter.drawText(QPointF(x + lineOffset(m_lines[i]), y + i * m_lineSpacing + m_ascent), m_lines[i].text);
}
