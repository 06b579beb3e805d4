// Captions are drawn with the GUI toolkit, which needs an application object.
#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Listing the tests happens without the test environment: no display then.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
