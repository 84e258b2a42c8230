#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>
#include <clocale>

// Widget tests drive real widgets on the offscreen platform, in the C locale
// (Qt would otherwise take the user's locale and change number texts).
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  std::setlocale(LC_ALL, "C");
  QLocale::setDefault(QLocale::c());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
