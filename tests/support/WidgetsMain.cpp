// The main of a widget test program: one QApplication for the whole run
// (windows, fonts, drag and drop), offscreen unless the environment chooses.
// Link cutdesk_widgets_main and name OWN_MAIN in cutdesk_gtest.
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  // Listing the tests happens without the test environment: no display then.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
