// The drag rules the lists, the storyboard and the timeline rows share: when a
// drag starts, where a dragged entry is kept, the poof and animated frames.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "DragDrop.h"
#include "QtEvents.h"
#include "TestApplication.h"
#include "TestSupport.h"

namespace {

using testsupport::SpinUntil;

class DragDrop : public ::testing::Test {
 protected:
  TestApplication<QApplication> app;
};

TEST_F(DragDrop, ADragStartsFivePointsAwayAlongEitherAxis) {
  struct Case {
    QPoint now;
    bool drags;
  };
  const Case cases[] = {{{104, 104}, false}, {{105, 100}, true},  {{100, 95}, true},
                        {{96, 96}, false},   {{100, 100}, false}, {{95, 104}, true}};
  for (const Case& c : cases)
    EXPECT_EQ(dragdrop::MovedFarEnoughToDrag({100, 100}, c.now), c.drags) << c.now.x() << "," << c.now.y();
}

// Exact positions: whole points are not rounded up to the threshold.
TEST_F(DragDrop, ExactPositionsDragFromFivePoints) {
  struct Case {
    QPointF now;
    bool drags;
  };
  const Case cases[] = {{{104.9, 104.9}, false}, {{105, 100}, true},       {{100, 95}, true},
                        {{95.1, 95.1}, false},   {{100.5, 104.99}, false}, {{94.5, 100}, true}};
  for (const Case& c : cases)
    EXPECT_EQ(dragdrop::MovedFarEnoughToDrag(QPointF(100, 100), c.now), c.drags) << c.now.x() << "," << c.now.y();
}

// A plain window is all contents; a skinned one marks its content child, and
// the title bar above it counts as inside up to 22 points.
TEST_F(DragDrop, EntriesLetGoOverTheTitleBarAreKept) {
  QWidget plain;
  plain.setGeometry(100, 100, 300, 200);
  plain.show();
  EXPECT_EQ(dragdrop::KeepArea(&plain), QRect(plain.mapToGlobal(QPoint(0, -22)), QSize(300, 222)));

  QWidget skinned;
  skinned.setGeometry(100, 100, 300, 222);
  auto* content = new QWidget(&skinned);
  content->setGeometry(0, 22, 300, 200);
  content->setProperty(dragdrop::kContentAreaProperty, true);
  auto* cell = new QWidget(content);
  skinned.show();
  const QPoint top = skinned.mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(dragdrop::KeepArea(cell), QRect(top, QSize(300, 222)));

  struct Case {
    QPoint offset;  // from the window's top left
    bool outside;
  };
  const Case cases[] = {{{10, 0}, false},   {{10, -1}, true},   {{299, 221}, false},
                        {{300, 100}, true}, {{100, 222}, true}, {{-1, 100}, true}};
  for (const Case& c : cases)
    EXPECT_EQ(dragdrop::EndsOutsideWindow(cell, top + c.offset), c.outside) << c.offset.x() << "," << c.offset.y();
  EXPECT_FALSE(dragdrop::EndsOutsideWindow(nullptr, {0, 0}));
}

TEST_F(DragDrop, ThePoofGoesAwayByItself) {
  const int before = QApplication::topLevelWidgets().size();
  dragdrop::PoofEffect().show(QPoint(200, 200));
  EXPECT_EQ(QApplication::topLevelWidgets().size(), before + 1);
  EXPECT_TRUE(SpinUntil(dragdrop::kPoofMs + testsupport::kHangMs, [&] { return QApplication::topLevelWidgets().size() == before; }));
}

TEST_F(DragDrop, FramesMoveAtOnceOrAnimated) {
  QWidget parent;
  parent.resize(400, 300);
  auto* cell = new QWidget(&parent);
  cell->setGeometry(0, 0, 50, 50);
  parent.show();
  dragdrop::SetFrameAnimated(cell, QRect(10, 10, 60, 60), true);
  EXPECT_EQ(cell->geometry(), QRect(10, 10, 60, 60));
  dragdrop::SetFrameAnimated(cell, QRect(200, 100, 60, 60), false);
  EXPECT_NE(cell->geometry(), QRect(200, 100, 60, 60)) << "under way";
  // A second move replaces the running one.
  dragdrop::SetFrameAnimated(cell, QRect(100, 50, 60, 60), false);
  EXPECT_TRUE(SpinUntil(dragdrop::kFrameAnimationMs + testsupport::kHangMs, [&] { return cell->geometry() == QRect(100, 50, 60, 60); }));
  EXPECT_EQ(cell->geometry(), QRect(100, 50, 60, 60));
}

}  // namespace
