#pragma once

#include <QThread>
#include <QtGlobal>

#include <atomic>
#include <vector>

#include "decode/LA_RUNTIME_MEAS_VAR.h"

class DecodeCaptureSource;

// Computes timing measurements over a page's captured samples on a worker
// thread: every record of the array handed in is computed in order and the
// whole array goes back with Done, whose receiver owns it from then on. One
// thread object per computation. Channel changes are found by masking whole
// sample records and comparing them byte-wise, so a walk is one pass over
// the samples in range whatever the channels.
class LaMeasThread : public QThread {
  Q_OBJECT
 public:
  LaMeasThread();
  ~LaMeasThread() override;

  // The samples to read; held under the source's access bracket for the
  // whole run, so a capture that replaces them waits for the thread.
  void SetSource(DecodeCaptureSource* source) { source_ = source; }
  void SetRecords(LA_RUNTIME_MEAS_VAR* records, int count) {
    records_ = records;
    count_ = count;
  }
  void SetMinStableTime(quint64 ps) { minStable_ = ps; }

 signals:
  // Once at the end of run: the array and the number of complete records
  // (0 after a stop).
  void Done(LA_RUNTIME_MEAS_VAR* records, int complete);

 public slots:
  void onForceStop() { stop_.store(true); }

 protected:
  void run() override;

 private:
  // Sample access; indexes are 64-bit.
  qint64 FindSampleIndex(quint64 t, qint64 lo, qint64 hi) const;
  qint64 CorrectedIndex(quint64 t) const;
  bool SeekRange(quint64 start, quint64 end);
  quint64 LoadSampleAt(quint64 t);
  void LoadPreviousSample();
  bool NextChange(quint64* t);
  int Level(int channel) const;
  void ClearMask();
  void AddToMask(int channel);
  // The shared start of the walking routines; false when there is nothing
  // to walk (no samples).
  bool Begin(LA_RUNTIME_MEAS_VAR* rec, int channelA, int channelB);

  void Compute(LA_RUNTIME_MEAS_VAR* rec);
  void EdgeCount(LA_RUNTIME_MEAS_VAR* rec);
  void CycleCount(LA_RUNTIME_MEAS_VAR* rec);
  void PulseCount(LA_RUNTIME_MEAS_VAR* rec, int polarity);
  void Period(LA_RUNTIME_MEAS_VAR* rec, bool frequency);
  void DutyCycle(LA_RUNTIME_MEAS_VAR* rec, int polarity);
  void PulseWidth(LA_RUNTIME_MEAS_VAR* rec, int polarity);
  void Delay(LA_RUNTIME_MEAS_VAR* rec, bool phase);
  void EdgeCountByDirection(LA_RUNTIME_MEAS_VAR* rec, int direction);
  void LevelTime(LA_RUNTIME_MEAS_VAR* rec, int level);
  bool QualifiedEdge(int channel, int polarity, int occurrence, quint64* at);
  void EdgeToEdge(LA_RUNTIME_MEAS_VAR* rec);
  bool EdgeToOtherEdge(LA_RUNTIME_MEAS_VAR* rec);
  void LevelAtEvent(LA_RUNTIME_MEAS_VAR* rec);

  LA_RUNTIME_MEAS_VAR* records_ = nullptr;
  int count_ = 0;
  DecodeCaptureSource* source_ = nullptr;
  quint64 t0_ = 0;
  quint64 rangeEnd_ = 0;
  qint64 index_ = 0;
  qint64 samples_ = 0;
  quint64 minStable_ = 1000;
  // Set by the GUI thread, read on every sample. A new thread starts
  // cleared; run does not clear it, so a stop asked for before the thread
  // got going is not lost.
  std::atomic<bool> stop_{false};
  int width_ = 0;
  std::vector<uchar> mask_;
  std::vector<uchar> compareA_;
  std::vector<uchar> compareB_;
  std::vector<uchar> current_;
};
