#pragma once

#include <QCoreApplication>
#include <QThread>

// Ends the event loop of the worker thread a run is on (never the main
// thread's, where tests may call a run directly).
inline void QuitOwnThread() {
  QThread* current = QThread::currentThread();
  const QCoreApplication* app = QCoreApplication::instance();
  if (!app || current != app->thread()) current->quit();
}
