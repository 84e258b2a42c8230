#pragma once

#include <QList>
#include <QMutex>
#include <QtGlobal>

#include <memory>
#include <vector>

class PAProtocolContext;
class PAReportRecord;
class PALaneRecordReader;
class QTemporaryFile;
class XRNTrWaveConverter_PA;
class zQDataStream;
template <typename T>
class zQListFileExt;

// Base of every protocol module's decoder engine. The device sends bus
// activity already pre-decoded as a stream of records, each starting with
// a 32-bit header (ticks since the previous record in bits 0-23, overflow
// in bit 28, type = header & 0xEF000000). The base keeps the time base,
// reads the records of a block, decodes the control records (control
// value, voltages, level pair) itself and leaves every data record to the
// module's DecodeRecord; it appends the rows the module builds to the
// page's report lists and keeps the marked rows.
//
// Records come in one of three forms: fixed-size records read in place
// from the block (SetRecordCursor, then BeginCapture), records the
// waveform converter cuts out of the block with their 64-bit data word
// (BeginCapture), or lane records, a header and a payload, possibly
// straddling blocks (BeginLaneCapture). A capture may also write the
// probe channels it carries into a temporary file that EndCapture turns
// into the page's waveform store.
class cPAFWData {
 public:
  // ReadNextRecord results.
  static constexpr qint32 kBlockDone = -1;
  static constexpr qint32 kControlRecord = -2;
  static constexpr qint32 kDataRecord = qint32(0x80000000u);
  static constexpr qint32 kEmptyRecord = qint32(0xC0000000u);

  static constexpr quint32 kTypeControl = 0x01000000;
  static constexpr quint32 kTypeVoltageA = 0x02000000;
  static constexpr quint32 kTypeVoltageB = 0x03000000;
  static constexpr quint32 kTypeLevelPair = 0x04000000;

  // A field of the data word: bits highBit down to highBit - width + 1
  // go to *target. Lists end with a null target.
  struct BitField {
    qint32* target;
    qint32 highBit;
    qint32 width;
    quint64 mask;
    qint32 shift;
  };

  explicit cPAFWData(PAProtocolContext* context);
  virtual ~cPAFWData();
  cPAFWData(const cPAFWData&) = delete;
  cPAFWData& operator=(const cPAFWData&) = delete;

  // The module's protocol state machine over the current data record.
  virtual void DecodeRecord() = 0;
  // Closes the packet being built into a report row and appends it.
  virtual void BuildReportRow() = 0;

  void SetReportLists(QMutex* mainMutex, QMutex* secondMutex, zQListFileExt<PAReportRecord>* main,
                      zQListFileExt<PAReportRecord>* second);
  void AddRecord(PAReportRecord* row);
  void AddRecord2(PAReportRecord* row);
  qint64 GetRecordCount() const;
  // A copy of row of the list AddRecord appends to, for the filters; false
  // outside the list.
  bool ReadRecord(qint64 row, PAReportRecord* out) const;
  qint64 GetRecordCount2() const;

  void AddMarkedRow(int row);
  void AddMarkedRow2(int row);
  void TakeMarkedRows(bool toCaller, QList<int> lists[2]);
  void ResetDecodeState();

  // Starts a capture of lane records carrying payloadBytes each (0 to
  // PALaneRecordReader::kMaxPayloadBytes); false for a payload outside.
  bool BeginLaneCapture(int blockBytes, int payloadBytes);
  // Starts a capture of converter or fixed-size records; writeWaveform
  // also keeps the probe channels for the waveform store.
  void BeginCapture(int blockBytes, bool writeWaveform, int headerWords);
  void ClearCurrentRecord();
  bool SetCaptureData(const char* data, int byteLength);
  qint32 ReadNextRecord();
  void EndCapture();

  void SetBitFieldTable(const BitField* list);
  void ExtractBitFields();
  // Fixed-size mode: *cursor points at each record in turn; false (mode
  // unchanged) for a record size below 4 bytes or not a whole number of words.
  bool SetRecordCursor(const quint8** cursor, int recordSize, quint64* byteCounter);
  void SetLaneBuffer(void* buffer, int length);
  // Which 32-bit payload word of a lane record holds a control record's
  // value; a negative index means the first.
  void SetControlWordIndex(int index);
  void SetWaveformTargets(void* t1, void* store, void* t3, void* t4);
  // Appends waveSample at timePs to the waveform store (while a waveform
  // is written; modules call it per record).
  void WriteWaveformSample();
  // What modules call once per record: WriteWaveformSample while a
  // waveform is written, else nothing.
  void (cPAFWData::*perRecordHook)() = nullptr;
  void RunPerRecordHook() {
    if (perRecordHook) (this->*perRecordHook)();
  }
  QString WaveFileName() const;

  // Picoseconds per device tick at a sample rate (0 for rate 0).
  static quint64 PsPerTick(quint64 sampleRate);
  // Voltage in 10 mV of a voltage record's value.
  static int VoltageLevel(quint64 value);
  // The record layout factor of a capture: rate / trigger clock when the
  // logic-analyzer mode is on at 500 MHz and more, else 1.
  static int RateFactor(quint64 sampleRate, bool laMode);

  PAProtocolContext* context() const { return context_; }

  // Capture state the module reads.
  quint64 sampleRate = 0;
  quint64 converterCount = 0;
  bool writeWaveform = false;
  // Set by a module for its fixed-size waveform conversion (46, 52); 54 for
  // lane captures.
  qint32 conversionKind = -1;
  // The sample WriteWaveformSample appends at timePs.
  quint8 waveSample[4] = {};
  quint64 dataWord = 0;
  quint64 psPerTick = 0;
  quint64 recordDuration = 0;
  quint64 packetStartPs = 0;
  quint64 timePs = 0;
  quint8 recordState = 0;
  quint8 recordState2[2] = {};
  quint32 recordType = 0;
  qint16 ctrlValue = -1;
  qint16 ctrlFlag = -1;
  bool newRecord = true;
  bool overflow = false;
  qint16 voltageA = 0;
  qint16 voltageB = 0;
  bool voltageAValid = false;
  bool voltageBValid = false;
  qint16 levelLow = 0;
  qint16 levelHigh = 0;
  qint32 levelSpread = 0;
  qint32 moduleCounter = 0;
  qint32 rowCounter = 0;
  // The module's scratch entries, one per 32-bit word of the block size.
  static constexpr int kRecordBufferEntryBytes = 272;
  std::vector<quint8> recordBuffer;
  int recordBufferCapacity = 0;
  zQListFileExt<PAReportRecord>* mainListBase = nullptr;
  zQListFileExt<PAReportRecord>* secondListBase = nullptr;
  void* waveformTarget1 = nullptr;
  void* waveStore = nullptr;
  void* waveformTarget3 = nullptr;
  void* waveformTarget4 = nullptr;

 private:
  void HeaderSteps(quint32 header, bool accumulateOverflow);
  qint32 ControlRecord(quint64 value, bool laneForm);
  qint32 ReadNextFixedRecord();
  qint32 ReadNextConverterRecord();
  void DropWaveFile();
  qint32 ReadNextLaneRecord();
  void StartTimeBase(int blockBytes);
  void SetLevelSpread();

  PAProtocolContext* context_;
  std::vector<BitField> bitFields_;
  qint32 controlWordIndex_ = -1;
  const quint8** recordCursor_ = nullptr;
  qint32 recordSize_ = 0;
  quint64* byteCounter_ = nullptr;
  QMutex* mainListMutex_ = nullptr;
  QMutex* secondListMutex_ = nullptr;
  zQListFileExt<PAReportRecord>* mainList_ = nullptr;
  zQListFileExt<PAReportRecord>* secondList_ = nullptr;
  const char* data_ = nullptr;
  qint64 byteLength_ = 0;
  qint64 readOffset_ = 0;
  QList<int> markedRows_;
  QList<int> markedRows2_;
  mutable QMutex mutex_;
  std::unique_ptr<PALaneRecordReader> laneReader_;
  bool laneMode_ = false;
  quint8* laneBuffer_ = nullptr;
  qint32 laneBufferLength_ = 0;
  std::vector<quint8> lanePayload_;
  std::unique_ptr<XRNTrWaveConverter_PA> converter_;
  std::unique_ptr<QTemporaryFile> waveFile_;
  std::unique_ptr<zQDataStream> waveStream_;
};

// Bits of one converter record at a rate for a protocol with channels
// probe channels (0 without the logic-analyzer mode).
int ConverterRecordBits(quint64 sampleRate, int protocolId, int channels);
int ConverterRecordShift(quint64 sampleRate, int protocolId, int channels);
quint64 RecordClockRate(quint64 sampleRate);
