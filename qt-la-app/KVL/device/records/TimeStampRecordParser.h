#pragma once

#include "device/records/TrWaveBufferSet.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <vector>

class CaptureDataSource;
class WfmDataStore;

// Turns the time-stamp records of a logic-analyzer capture (time-stamp
// storage: one record per trigger-engine tick that saw a change, holding a
// delta in ticks, flags and `slices` samples) into the runs of a
// WfmDataStore, for one device, for cascaded devices and for the state
// (external clock) record kinds. Configure it from the capture settings,
// run one conversion, then ask GetTriggerTime.
//
// Records are decoded through precomputed extraction tables over the
// record's 32-bit little-endian words; the bit stream of a record runs from
// bit 31 of its first word downwards. Records that are not a whole number of
// words long come in pairs ("units"); both records of a unit are decoded.
class TimeStampRecordParser {
 public:
  TimeStampRecordParser() = default;

  // Builds the layouts. False (and no conversion will store anything) for
  // settings no record can have: slices outside 1-40, sample bits outside
  // 1-128, extension words outside 0-2, a zero rate or a record that is not
  // a whole number of 16-bit halves.
  bool Configure(int slices, int sampleBits, int extensionWords, int extraWords, quint64 sampleRate,
                 bool shiftFlag, bool noGap, int lengthCode);

  void ConvertTimingRecords(uchar* buffer, quint64 size, CaptureDataSource& source, WfmDataStore& store);
  void ConvertStateRecords(uchar* buffer, quint64 size, CaptureDataSource& source, WfmDataStore& store,
                           bool writeStateFile);
  void ConvertStateRecords128(uchar* buffer, quint64 size, CaptureDataSource& source, WfmDataStore& store,
                              bool writeStateFile);
  void ConvertStateRecords48(uchar* buffer, quint64 size, CaptureDataSource& source, WfmDataStore& store,
                             bool writeStateFile);
  void MergeDeviceRecords(int deviceCount, uchar* buffer, quint64 size, CaptureDataSource& source,
                          WfmDataStore& store);
  // A loaded raw record buffer (raw file viewer): deltas from the header or,
  // without useDeltas, one tick per record; lane states ORed in at bit 5.
  void ConvertRecordBuffer(const uchar* data, quint64 size, WfmDataStore& store, bool useDeltas);

  bool GetTriggerTime(quint64* time) const;

  // Where State files go, and where cascaded devices are spooled.
  void SetWorkingDirectory(const QString& dir) { workingDirectory_ = dir; }
  void SetTempDirectory(const QString& dir) { tempDirectory_ = dir; }
  // Raised from another thread: the conversion stops after the chunk at hand.
  void SetAbortFlag(const std::atomic<bool>* flag) { abort_ = flag; }
  // True when the last conversion was stopped early by the abort flag or
  // could not write its State file completely.
  bool Aborted() const { return aborted_; }
  bool StateFileFailed() const { return stateFileFailed_; }
  // The State file of the last conversion ("" when none was written).
  QString StateFilePath() const { return stateFilePath_; }

  const TrWaveBufferSet& MainLayout() const { return layouts_[0]; }
  const TrWaveBufferSet& SecondLayout() const { return layouts_[1]; }
  bool Paired() const { return paired_; }
  int UnitBytes() const { return layouts_[0].recordBytes; }
  quint64 TickPs() const { return tickPs_; }
  quint64 SliceOffsetPs(int i) const { return sliceOffsets_[size_t(i)]; }
  int StoreSampleBits() const { return extraBits_ + roundedSampleBits_; }

  // Byte budget of the store in State-file captures: beyond it only the
  // State file grows.
  static constexpr quint64 kStateStoreLimit = 1048576000ull;

 private:
  struct Sample {
    quint64 w[4] = {0, 0, 0, 0};
    bool operator==(const Sample& o) const {
      return w[0] == o.w[0] && w[1] == o.w[1] && w[2] == o.w[2] && w[3] == o.w[3];
    }
    bool operator!=(const Sample& o) const { return !(*this == o); }
  };
  struct DeviceRuns;
  // One extraction piece in a flat table: the common case of samples that
  // fit 64 bits is assembled in a single word.
  struct FlatEntry {
    quint16 byteOffset;
    quint8 shift;
    quint8 destinationBit;
    quint32 mask;
  };

  void BuildSample(const TrWaveBufferSet& layout, int slice, const uchar* unit, Sample* out) const;
  quint64 BuildSample64(int layout, int slice, const uchar* unit) const;
  void BuildFlatTables();
  void ConvertTimingRecords64(uchar* buffer, quint64 size, CaptureDataSource& source, WfmDataStore& store);
  quint32 HeaderValue(const TrWaveBufferSet& layout, const uchar* unit) const;
  bool CarriesTrigger(const TrWaveBufferSet& layout, const uchar* unit) const;
  void PrepareStore(WfmDataStore& store, int bits);
  void Append(WfmDataStore& store, quint64 time, const Sample& s);
  // Hands each record of recordBytes of the capture to
  // onRecord(record, bytes read so far) until it returns false, the data
  // ends or the abort flag is raised (false then).
  template <typename F>
  bool WalkCapture(int recordBytes, uchar* buffer, quint64 size, CaptureDataSource& source, F&& onRecord);
  // What every state-record conversion shares: the State file, the store,
  // the walk; onRecord(record, State file or null, whether the store still
  // takes samples).
  template <typename F>
  void WalkStateRecords(int storeBits, int recordBytes, uchar* buffer, quint64 size,
                        CaptureDataSource& source, WfmDataStore& store, bool writeStateFile, F&& onRecord);
  // Compact state records of recordBytes holding up to two samples, which
  // samplesOf(record, Sample[2]) cuts out.
  template <typename F>
  void ConvertCompactStateRecords(int storeBits, int recordBytes, uchar* buffer, quint64 size,
                                  CaptureDataSource& source, WfmDataStore& store, bool writeStateFile,
                                  F&& samplesOf);
  bool DecodeDevice(class DeviceSpoolFile& spool, uchar* buffer, quint64 size, DeviceRuns* runs);

  TrWaveBufferSet layouts_[2];
  bool configured_ = false;
  bool paired_ = false;
  bool noGap_ = false;
  int lengthCode_ = -1;
  quint64 sampleRate_ = 0;
  quint64 tickRate_ = 0;
  quint64 tickPs_ = 0;
  int slicesPerRecord_ = 1;
  quint64 triggerTime_ = 0;
  bool triggerFound_ = false;
  int roundedSampleBits_ = 0;
  quint32 deltaMask_ = 0;
  quint32 stateTriggerMask_ = 0;
  int extraBits_ = 0;
  std::vector<quint64> sliceOffsets_;
  std::vector<FlatEntry> flat_[2];
  std::vector<int> flatStart_[2];  // slices + 1 indexes into flat_
  bool fits64_ = false;

  QString workingDirectory_;
  QString tempDirectory_;
  QString stateFilePath_;
  const std::atomic<bool>* abort_ = nullptr;
  bool aborted_ = false;
  bool stateFileFailed_ = false;
};
