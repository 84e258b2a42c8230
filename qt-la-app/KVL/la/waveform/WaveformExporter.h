#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <vector>

class ExportFileBuffer;
class WaveformArea;
class WfmDataStore;
struct CHINFO;
struct VCDInfo;

// Writes the capture of a waveform area, or the part of it between two
// times, in the foreign formats of Save As: transition, sample and state
// text, a Matlab script, raw binary samples, time-stamped binary
// transitions and a Value Change Dump. It reads the area's label rows,
// store and decoder results and changes nothing. Runs on a file job's
// worker thread: the store is read under its read lock, the stop flag is
// polled before every line or record and progress goes out on a
// 0..10000 scale.
//
// Every export returns false when the store is empty, the file cannot be
// written, a write fails or the stop flag ended it; the file is then
// removed (unless kept on purpose after a stop), so no truncated file is
// left looking like a finished one.
class WaveformExporter {
 public:
  enum TextKind { kTransitionText, kSampleText, kStateText };
  // Option bits of the text formats.
  static constexpr int kFlagHeader = 1;
  static constexpr int kFlagTimeColumn = 2;
  static constexpr int kFlagSeconds = 4;
  static constexpr quint64 kNoTime = ~quint64(0);
  static constexpr quint64 kDefaultRate = 200000000;

  WaveformExporter(WaveformArea* area, int* progress, const std::atomic<bool>* stop);

  bool WriteText(TextKind kind, const QString& path, quint64 start, quint64 end, quint64 rate, int flags);
  bool WriteMatlab(const QString& path, quint64 start, quint64 end, quint64 rate, bool stateMode);
  bool WriteBinary(const QString& path, quint64 start, quint64 end, quint64 rate, bool stateMode);
  bool WriteTransitionBinary(const QString& path, quint64 start, quint64 end, quint64 dataBits);
  bool WriteVcd(const QString& path, quint64 start, quint64 end, quint64 rate);
  // A stopped export leaves what it wrote in place (the user chose to keep
  // unfinished files); it still reports failure.
  void SetKeepPartial(bool keep) { keepPartial_ = keep; }
  // Why the last export failed (empty after a success).
  QString ErrorText() const { return error_; }

  // "-", then the picoseconds with a point 12 places from the right,
  // trailing zeros dropped, then ",": 1500 ps gives "0.0000000015,".
  static QByteArray SecondsText(qint64 ps);
  // The sample period in ps; a rate of 0 counts as 200 MHz.
  static quint64 PeriodPs(quint64 rate);
  // "1000 ps" for 1 GHz: the period in the largest unit that keeps it at
  // or above 1.
  static QByteArray VcdTimescale(quint64 rate);
  // Bytes of one binary record for a store of that many bits per sample.
  static int BinaryRecordBytes(int sampleBits);
  // The value lines of one VCD time step from a whole sample; with
  // diffCheck only variables whose channels changed. wrote is set when a
  // line was written.
  static void WriteVCDChData(ExportFileBuffer& out, const uchar* sample, int sampleBytes, bool diffCheck,
                             VCDInfo* list, int count, bool& wrote);

 private:
  struct DecodeCursor;
  bool Range(quint64 start, quint64 end, qint64* first, qint64* last);
  bool Finish(ExportFileBuffer& out, bool stopped);
  bool Stopped() const { return stop_ && stop_->load(std::memory_order_relaxed); }
  void SetProgress(qint64 done, qint64 total);
  void AppendColumns(QByteArray* line, const uchar* sample, const std::vector<DecodeCursor>& decoders) const;
  void AppendTime(ExportFileBuffer& out, qint64 t, int flags) const;
  std::vector<DecodeCursor> PrepareDecoders(qint64 first) const;

  WaveformArea* area_;
  WfmDataStore* store_;
  int* progress_;
  const std::atomic<bool>* stop_;
  QString error_;
  bool keepPartial_ = false;
};
