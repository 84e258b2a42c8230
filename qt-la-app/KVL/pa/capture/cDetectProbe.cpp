#include "pa/capture/cDetectProbe.h"

#include <QMutexLocker>

cDetectProbe::~cDetectProbe() {
  Stop();
  wait();
}

void cDetectProbe::Stop() {
  QMutexLocker lock(&m_mutex);
  m_stop = true;
  m_wake.wakeAll();
}

bool cDetectProbe::IsRunning() const {
  QMutexLocker lock(&m_mutex);
  return m_running;
}

void cDetectProbe::run() {
  QMutexLocker lock(&m_mutex);
  m_running = true;
  while (!m_stop) m_wake.wait(&m_mutex);
  m_running = false;
}
