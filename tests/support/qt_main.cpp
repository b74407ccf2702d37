// main() of the window tests: a QApplication on the offscreen platform, then every test.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/qt_printers.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tolmek::test::InstallTestPrinters();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
