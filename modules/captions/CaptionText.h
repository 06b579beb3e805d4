// The laid-out text of a caption: font, colour, lines and their widths, and
// the size of the text box. Measuring and drawing share this one layout, so a
// box measured w x h is drawn exactly w x h.
#pragma once

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QString>
#include <vector>

#include "captionbank/CaptionBank.h"

class QPainter;

class CaptionText {
 public:
  // Lays the record's text out, its font size times `scale`. Returns false,
  // keeping the previous layout, when the text is empty or no font system is
  // available (no QGuiApplication).
  bool build(const SubtitleItem& item, double scale = 1.0);

  bool empty() const { return m_lines.empty(); }
  double width() const { return m_width; }
  double height() const { return m_height; }

  // Draws the box with its top left corner at (x, y), composited source-over.
  void draw(QPainter& painter, int x, int y) const;

 private:
  struct Line {
    QString text;
    double width = 0;
  };
  double lineOffset(const Line& line) const;

  QFont m_font;
  QColor m_color;
  int m_alignment = 0;
  bool m_outline = false;
  double m_strokeWidth = 0;
  double m_ascent = 0;
  double m_lineSpacing = 0;
  double m_width = 0;
  double m_height = 0;
  std::vector<Line> m_lines;
  QPainterPath m_outlinePath;  // outlined text, relative to the box origin
};
