#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <clocale>

#include "TestEnvironment.h"

// Widget tests drive real widgets on the offscreen platform, in the C locale
// (Qt would otherwise take the user's locale and change number texts), with a
// home folder of their own.
int main(int argc, char** argv) {
  TestEnvironment environment;
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(QLocale::c());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
