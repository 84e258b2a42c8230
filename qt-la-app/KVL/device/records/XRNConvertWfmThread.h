#pragma once

#include "device/records/ChunkedRecordReader.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <vector>

class CaptureDataSource;
class StateFile;
class WfmDataStore;

// Converts a finished logic-analyzer capture into the page's WfmDataStore on
// its own thread: sample words in sample storage (128, 64 or narrow bits per
// sample, one or two cascaded devices), time-stamp records in time-stamp
// storage (through TimeStampRecordParser), and in a state-clock capture
// optionally every sample into a State file. When done it reports the
// trigger position (UpdateTrigPos) and emits Done; the page does not read
// the store before Done. An exit request stops the conversion at the next
// chunk and suppresses both reports.
//
// The capture controller may also call run() directly on its own thread (a
// loaded logger file); it then keeps the object and reads the store after.
class XRNConvertWfmThread : public QThread {
  Q_OBJECT

 public:
  struct Settings {
    quint64 sampleRate = 0;  // Hz
    int sampleBits = 32;     // channel width of the capture
    int lengthCode = -1;     // time-stamp record length code
    bool timeStampStorage = false;
    int extensionWords = 0;      // of a time-stamp record, by device family
    bool highRateShift = false;  // rate of at least 2 GHz with the high-rate setting
    bool stateClock = false;     // external clock capture
    bool writeStateFile = false;
    bool noGap = false;                // the sample layout has no 4-bit gap above bit 31
    bool compactStateRecords = false;  // devices whose state records hold two samples
    qint32 triggerIndex = 0;           // first device's trigger sample index
    qint32 triggerFineOffset = 0;      // in samples
    int deviceCount = 1;               // 1 to 8
    QString workingDirectory;          // State files; empty: the program's
    QString tempDirectory;             // spool files; empty: the program's
  };

  XRNConvertWfmThread(WfmDataStore& store, CaptureDataSource& source, uchar* buffer, quint64 bufferSize,
                      const Settings& settings, QObject* parent = nullptr);
  ~XRNConvertWfmThread() override;

  void run() override;

  bool ExitRequested() const { return exitRequested_.load(); }
  // The State file written by the last run ("" when none).
  QString StateFilePath() const { return stateFilePath_; }

  // State captures stop adding to the store after this many input bytes
  // when a State file takes the samples.
  static constexpr quint64 kStateStoreLimit = 1048576000ull;
  // A closing sample is stored only this far (ps) after the last one.
  static constexpr quint64 kClosingGapPs = 1000000ull;

 signals:
  void UpdateTrigPos(quint64 i64TrigPos, bool fTrigValid);
  void Done();

 public slots:
  void onExitStop();

 private:
  void RunTimeStamps();
  void RunSamples();
  void ConvertSamples128();
  void ConvertSamples64();
  void ConvertNarrow();
  void MergeDeviceSamples128();
  bool OpenStateFile(StateFile& file);
  // Hands each record of recordBytes of the capture to
  // onRecord(record, bytes read so far, State bytes of the chunk) until the
  // data ends or an exit is requested; the State file takes each chunk's
  // State bytes. A record the data ends in is left in reader_.
  template <typename F>
  void ForEachChunk(int recordBytes, StateFile& stateFile, F&& onRecord);
  void ReportFromSamples();
  quint64 Period() const;

  WfmDataStore& store_;
  CaptureDataSource& source_;
  uchar* buffer_;
  quint64 bufferSize_;
  Settings settings_;
  std::atomic<bool> exitRequested_{false};
  QString stateFilePath_;
  ChunkedRecordReader reader_;
};
