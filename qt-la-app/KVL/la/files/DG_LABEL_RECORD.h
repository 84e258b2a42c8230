#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <vector>

// One channel record of a ".DGW" waveform file, kept as its 100-byte
// little-endian image: the generator channel at 0, the channel name
// (Latin-1, zero-terminated, at most 31 characters) at 12, and at 84 the
// channel's place in its label (1 alone, 2 first, 12 between, 9999 last).
class DG_LABEL_RECORD {
 public:
  static constexpr int kSize = 100;
  static constexpr int kChannelAt = 0;
  static constexpr int kNameAt = 12;
  static constexpr int kNameBytes = 32;
  static constexpr int kPositionAt = 84;

  DG_LABEL_RECORD() { bytes_.fill(0); }
  qint32 Channel() const { return Get(kChannelAt); }
  void SetChannel(qint32 channel) { Put(kChannelAt, channel); }
  qint32 Position() const { return Get(kPositionAt); }
  void SetPosition(qint32 position) { Put(kPositionAt, position); }
  QString Name() const;
  void SetName(const QString& name);
  const std::array<uchar, kSize>& Bytes() const { return bytes_; }

 private:
  qint32 Get(int at) const;
  void Put(int at, qint32 value);
  std::array<uchar, kSize> bytes_;
};

// A label of the waveform area as the export needs it, copied on the GUI
// thread so that the conversion thread never reads the area: its name,
// kind (0 channel, 1 bus, 2 protocol decode, others not exported), its
// channels (for a decode, the decoder's channel map) and, for a decode,
// the decoder's names of its bits.
struct DgLabelSource {
  QString name;
  int kind = 0;
  std::vector<int> channels;
  QStringList bitNames;
};

// The channel records of the labels, in label order, with names made
// unique ("CLK", "CLK_1", "CLK_2").
QList<DG_LABEL_RECORD> BuildDgLabelRecords(const QList<DgLabelSource>& labels);
