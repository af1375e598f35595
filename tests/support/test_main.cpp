// The main of every test program: an isolated environment, a Qt application object, GoogleTest.
#include <gtest/gtest.h>

#include "platform/numeric_locale.h"
#include "tests/support/test_environment.h"

#if defined(DOVRIN_WIDGET_TESTS)
#include <QApplication>
using TestApplication = QApplication;
#elif defined(DOVRIN_GUI_TESTS)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  dovrin::test::SetUpTestEnvironment();
  TestApplication app(argc, argv);
  // As the program does: numbers in the C library's conventions, whatever the environment says.
  KeepCNumericLocale();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
