#pragma once

#include <QtGlobal>

#include <atomic>

class QMutex;
class QSemaphore;
class QWaitCondition;

// One decoder of a live run as the live capture engine drives it. The
// engine gives each decoder two tasks of its own (the decode and the
// report) and the gate they share with the converter: a decoder holds one
// permit of the semaphore while it reads the store, waits on the condition
// (under the mutex) when it has read everything, and ends when the abort
// flag is raised. The decoder host implements it.
class LiveDecoder {
 public:
  virtual ~LiveDecoder() = default;
  // False when the decoder cannot decode live; its tasks still run and end.
  virtual bool StartLiveDecode(int index, QSemaphore* permits, QWaitCondition* newData, QMutex* mutex,
                               const std::atomic<int>* abort) = 0;
  virtual bool RunDecodeProc(bool last) = 0;
  virtual bool RunReportProc() = 0;
  // Results before the time (ps) are dropped with the records they came from.
  virtual void TrimLiveResults(qint64 timeStampPs) = 0;
  virtual void UpdateLiveReport() = 0;
};
