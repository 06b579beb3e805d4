// A Qt application object for the length of one test case, for test binaries
// without a main of their own that makes one. App is QCoreApplication,
// QGuiApplication or QApplication.
#pragma once

template <class App>
class TestApplication {
 public:
  TestApplication() : app_(argc_, argv_) {}
  TestApplication(const TestApplication&) = delete;
  TestApplication& operator=(const TestApplication&) = delete;
  App& app() { return app_; }

 private:
  // Qt keeps referring to the arguments: they live as long as the application.
  int argc_ = 1;
  char name_[12] = "cutdesktest";
  char* argv_[2] = {name_, nullptr};
  App app_;
};
