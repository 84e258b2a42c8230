#pragma once

#include <QThread>

#include <vector>

class WfmDataStore;

// Removes pulses shorter than a width from the enabled channels of a
// page's samples. Every run starts from the captured data: the first run
// after a capture keeps each block's raw bytes in a file; each run filters
// the raw blocks into block files, and only when every block file is
// written does it replace the store's content, under the store's write
// lock. A failed file leaves the store as it was (Failed()).
class SWFilterThread : public QThread {
  Q_OBJECT

 public:
  static constexpr int kMaxEnables = 256;

  explicit SWFilterThread(QObject* parent = nullptr);

  // Filled before start().
  WfmDataStore* store = nullptr;
  // Enables and levels are indexed from 32 (the data of pod B at 2 GHz).
  bool podBOffset = false;
  int enables[kMaxEnables] = {};
  bool saveRaw = false;
  // Pulses shorter than this (ps) are removed.
  double width = 0;

  bool Failed() const { return m_fFailed; }
  QString FailureReason() const { return m_strFailure; }

 signals:
  void sig_Init_Processing();
  void sig_Save_Processing(double);
  void sig_Load_Processing(double);
  void sig_UpdateSize(int);
  void Done();
  void sig_Replace_Processing(double);

 protected:
  void run() override;

 private:
  bool FilterBlock(qint64 block);
  bool ReadRawBlock(qint64 block, qint64 n);
  void Fail(const QString& why);

  quint16 m_u16BytesPerSample = 0;
  quint16 m_u16ChannelCount = 0;
  qint64 m_i64SampleCount = 0;
  qint64 m_i64BlockSize = 0;
  std::vector<quint64> m_TimeStamps;
  std::vector<uchar> m_Samples;
  uchar m_CurrentLevel[kMaxEnables] = {};
  uchar m_StableLevel[kMaxEnables] = {};
  quint64 m_LastEdge[kMaxEnables] = {};
  bool m_fFailed = false;
  QString m_strFailure;
};
