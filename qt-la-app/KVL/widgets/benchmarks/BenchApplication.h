#pragma once

#include <QApplication>

// Widgets and painters need an application object; the benchmark main
// does not make one. The first call makes an offscreen one for the run.
inline void EnsureBenchApplication() {
  static QApplication* app = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kvl_widgets_benchmarks";
    static char* argv[] = {name, nullptr};
    return new QApplication(argc, argv);
  }();
  (void)app;
}
