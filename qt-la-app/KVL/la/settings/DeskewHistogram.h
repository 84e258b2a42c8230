#pragma once

#include <QtGlobal>

#include <vector>

// The auto deskew's measurement: for every input, how many transitions fell
// into each of 81 sample times (416.667 ps apart) around the reference
// edge, and the deskew each input needs to keep its transitions off that
// edge. Rows 0..N-1 are the channels, N..N+C-1 the clock inputs.
class DeskewHistogram {
 public:
  static constexpr int kRows = 136;
  static constexpr int kBins = 81;
  static constexpr int kTriggerBin = 41;
  static constexpr int kBlockBytes = 1280;
  static constexpr int kRecordBytes = 32;
  static constexpr int kRecordsPerBlock = 40;
  static constexpr qint32 kNoResult = 1000000000;

  explicit DeskewHistogram(int channelCount);

  int ChannelCount() const { return m_iChannels; }
  int ClockCount() const { return m_iClocks; }
  int RowCount() const { return m_iChannels + m_iClocks; }
  int Bin(int row, int k) const;
  void Clear();
  // Adds the transitions of the captured blocks in data[0..validBytes).
  void Accumulate(const uchar* data, qint64 validBytes, bool clear);
  // The proposed deskew (ps) of every row for a reference row.
  std::vector<qint32> ComputeDeskew(int referenceRow) const;

 private:
  int m_iChannels;
  int m_iClocks;
  std::vector<qint32> m_Bins;  // kRows x kBins
};
