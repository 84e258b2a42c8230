#pragma once

#include "pa/capture/PACapture.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PAProtocolDescriptor.h"

#include <QByteArray>
#include <QThread>
#include <QtEndian>

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

#include "WaitFor.h"

// A protocol module that records what a capture gives it: every feed (the
// bytes, their count and the mode), every trigger request word, and a
// settings record and trigger program the test sets.
namespace PARecordingModule {

struct Feed {
  QByteArray data;
  int length;
  int mode;
};

inline std::mutex mutex;
inline std::vector<Feed> feeds;
inline std::vector<quint32> requests;
inline QByteArray program(48, '\0');
inline int programSign = 1;
inline QByteArray settings(40960, '\0');

inline void Reset() {
  std::lock_guard<std::mutex> lock(mutex);
  feeds.clear();
  requests.clear();
  program = QByteArray(48, '\0');
  for (int i = 0; i < 48; ++i) program[i] = char(i + 40);
  programSign = 1;
  settings = QByteArray(40960, '\0');
  qToLittleEndian<quint32>(600, settings.data() + 4);
  qToLittleEndian<quint64>(200000000, settings.data() + 16);
}

inline std::vector<Feed> Feeds() {
  std::lock_guard<std::mutex> lock(mutex);
  return feeds;
}

// The bytes of all feeds, in order.
inline QByteArray FedBytes() {
  QByteArray all;
  for (const Feed& f : Feeds()) all += f.data;
  return all;
}

inline int Create(PAProtocolContext*, int) { return 1; }
inline void Destroy(PAProtocolContext*) {}
inline int FeedFn(PAProtocolContext*, const char* data, int length, int mode) {
  std::lock_guard<std::mutex> lock(mutex);
  feeds.push_back({data && length > 0 ? QByteArray(data, length) : QByteArray(), length, mode});
  return int(feeds.size());
}
inline int BuildTrigger(PAProtocolContext*, void** io) {
  std::lock_guard<std::mutex> lock(mutex);
  requests.push_back(*static_cast<const quint32*>(*io));
  char* p = new char[size_t(program.size())];
  std::memcpy(p, program.constData(), size_t(program.size()));
  *io = p;
  return programSign * program.size();
}
inline int GetParam(PAProtocolContext*, void* buffer, int length) {
  std::lock_guard<std::mutex> lock(mutex);
  const int n = qMin(length, settings.size());
  std::memcpy(buffer, settings.constData(), size_t(n));
  return n;
}

// A one-protocol table (id 600) for a context.
inline const PAProtocolDescriptor* Table() {
  static PAProtocolDescriptor table[2] = {};
  table[0].ProtocolId = 600;
  table[0].Create = Create;
  table[0].Destroy = Destroy;
  table[0].FeedCaptureData = FeedFn;
  table[0].BuildTrigger = BuildTrigger;
  table[0].GetParam = GetParam;
  return table;
}

}  // namespace PARecordingModule

// Runs one PACapture on a capture thread of its own, as the page does.
class CaptureRun {
 public:
  CaptureRun(PAProtocolContext* context, int deviceCount, int mode, cPALogger* logger = nullptr,
             cPAMonitor* monitor = nullptr, const qint32* slotList = nullptr) {
    qint32 defaultSlots[9] = {0, 1, 2, 3, 4, 5, 6, 7, -1};
    thread = new QThread;
    capture = new PACapture(slotList ? slotList : defaultSlots, deviceCount, context, thread, mode, logger,
                            monitor);
    capture->moveToThread(thread);
    QObject::connect(thread, &QThread::started, capture, &PACapture::process);
  }
  ~CaptureRun() {
    if (thread->isRunning()) {
      capture->AbortUiUpdate();
      capture->SetStopRequest(false);
      thread->wait();
    }
    while (thread->isFinished() && !capture->RunEnded()) QThread::msleep(1);
    delete capture;
    delete thread;
  }
  void Start() { thread->start(); }
  bool WaitEnd(int ms = 60000) {
    // The run's own end mark orders its last use of the object before the
    // test deletes it (the race checker cannot see through QThread).
    return WaitFor([this] { return capture->RunEnded() && thread->isFinished(); }, ms);
  }

  QThread* thread;
  PACapture* capture;
};
