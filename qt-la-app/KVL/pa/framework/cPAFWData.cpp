#include "pa/framework/cPAFWData.h"

#include "core/TriggerClockRate.h"
#include "core/WorkDirectories.h"
#include "core/lists/zQListFileExt.h"
#include "core/pagefile/zQDataStream.h"
#include "device/capture/DeviceCapabilities.h"
#include "device/records/XRNTrWaveConverter_PA.h"
#include "device/wfm/WfmDataStore.h"
#include "pa/PAReportRecord.h"
#include "pa/capture/PALaneRecordReader.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/cProtocolParam.h"

#include <QFile>
#include <QMutexLocker>
#include <QTemporaryFile>
#include <QtEndian>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {
constexpr quint32 kTicksMask = 0xFFFFFF;
constexpr quint32 kOverflowBit = 0x10000000;
constexpr quint32 kTypeMask = 0xEF000000;
constexpr int kControlWordOfFixedRecord = 7;
}  // namespace

cPAFWData::cPAFWData(PAProtocolContext* context) : context_(context) {}

cPAFWData::~cPAFWData() {
  converter_.reset();
  DropWaveFile();
}

void cPAFWData::DropWaveFile() {
  waveStream_.reset();
  waveFile_.reset();  // removes the file
}

QString cPAFWData::WaveFileName() const { return waveFile_ ? waveFile_->fileName() : QString(); }

void cPAFWData::SetReportLists(QMutex* mainMutex, QMutex* secondMutex, zQListFileExt<PAReportRecord>* main,
                               zQListFileExt<PAReportRecord>* second) {
  mainListMutex_ = mainMutex;
  secondListMutex_ = secondMutex;
  mainList_ = main;
  secondList_ = second;
}

void cPAFWData::AddRecord(PAReportRecord* row) {
  if (!row || !mainList_) return;
  QMutexLocker lock(mainListMutex_);
  row->listId = 0;
  mainList_->append(*row);
}

void cPAFWData::AddRecord2(PAReportRecord* row) {
  if (!row || !secondList_) return;
  QMutexLocker lock(secondListMutex_);
  row->listId = 1;
  secondList_->append(*row);
}

qint64 cPAFWData::GetRecordCount() const {
  return (mainList_ ? mainList_->count() : 0) + (mainListBase ? mainListBase->count() : 0);
}

bool cPAFWData::ReadRecord(qint64 row, PAReportRecord* out) const {
  if (!out || !mainList_ || row < 0 || row >= mainList_->count()) return false;
  *out = *mainList_->at(row);
  return true;
}

qint64 cPAFWData::GetRecordCount2() const {
  return (secondList_ ? secondList_->count() : 0) + (secondListBase ? secondListBase->count() : 0);
}

void cPAFWData::AddMarkedRow(int row) {
  QMutexLocker lock(&mutex_);
  markedRows_.append(row);
}

void cPAFWData::AddMarkedRow2(int row) {
  QMutexLocker lock(&mutex_);
  markedRows2_.append(row);
}

void cPAFWData::TakeMarkedRows(bool toCaller, QList<int> lists[2]) {
  if (!lists) return;
  QMutexLocker lock(&mutex_);
  if (toCaller) {
    lists[0] = QList<int>(markedRows_.begin(), markedRows_.end());
    lists[1] = QList<int>(markedRows2_.begin(), markedRows2_.end());
  } else {
    markedRows_ = QList<int>(lists[0].begin(), lists[0].end());
    markedRows2_ = QList<int>(lists[1].begin(), lists[1].end());
  }
}

void cPAFWData::ResetDecodeState() {
  ctrlValue = -1;
  ctrlFlag = -1;
  voltageAValid = false;
  voltageBValid = false;
  QMutexLocker lock(&mutex_);
  markedRows_.clear();
  markedRows2_.clear();
}

quint64 cPAFWData::PsPerTick(quint64 rate) {
  const quint64 clock = rate < 200000000ull ? rate : TriggerClockRate(rate);
  if (clock == 0) return 0;
  return quint64(1e12 / double(clock));
}

int cPAFWData::VoltageLevel(quint64 value) { return int(((value & 0xFFF) + 1) * 4000 / 40960); }

void cPAFWData::StartTimeBase(int blockBytes) {
  const cProtocolParam* param = context_ ? context_->param : nullptr;
  sampleRate = param ? param->GetSampleRate() : 0;
  psPerTick = PsPerTick(sampleRate);
  timePs = 0;
  packetStartPs = 0;
  // One scratch entry per record the block can hold, not per word.
  const int recordBytes = laneMode_ ? laneReader_->RecordSize() : std::max<int>(recordSize_, 4);
  recordBufferCapacity = std::max(0, blockBytes) / recordBytes + 1;
  recordBuffer.assign(size_t(recordBufferCapacity) * kRecordBufferEntryBytes, 0);
  moduleCounter = 0;
  rowCounter = 0;
  newRecord = true;
  voltageA = voltageB = 0;
}

bool cPAFWData::BeginLaneCapture(int blockBytes, int payloadBytes) {
  auto reader = std::make_unique<PALaneRecordReader>();
  if (!reader->SetRecordSize(payloadBytes)) return false;
  laneReader_ = std::move(reader);
  laneMode_ = true;
  converter_.reset();
  DropWaveFile();
  writeWaveform = false;
  perRecordHook = nullptr;
  conversionKind = 54;
  lanePayload_.assign(size_t(payloadBytes) + 4, 0);
  StartTimeBase(blockBytes);
  ResetDecodeState();
  return true;
}

int cPAFWData::RateFactor(quint64 rate, bool laMode) {
  if (!laMode || rate < 500000000ull) return 1;
  const quint64 clock = TriggerClockRate(rate);
  return int(std::max<quint64>(1, rate / clock));
}

void cPAFWData::BeginCapture(int blockBytes, bool writeWaveformFile, int headerWords) {
  laneMode_ = false;
  laneReader_.reset();
  StartTimeBase(blockBytes);
  writeWaveform = writeWaveformFile;
  const quint8* record =
      context_ && context_->param ? static_cast<const quint8*>(context_->param->ParamArea()) : nullptr;
  const bool laMode = record && record[cProtocolParam::kLaModeAt] != 0;
  const int protocolId = record ? qFromLittleEndian<qint32>(record + cProtocolParam::kProtocolIdAt) : 0;
  const bool optionBit = record && (record[cProtocolParam::kOptionBitsAt] & 1);
  const int channels = ChannelCountAtSampleRate(sampleRate, laMode);
  const int recordBits = ConverterRecordBits(sampleRate, protocolId, channels);
  converter_ = std::make_unique<XRNTrWaveConverter_PA>();
  DropWaveFile();
  if (writeWaveform) {
    waveFile_ = std::make_unique<QTemporaryFile>(MakeWorkTempFileName());
    waveFile_->setAutoRemove(true);
    if (waveFile_->open()) {
      waveStream_ = std::make_unique<zQDataStream>(waveFile_.get());
    } else {
      waveFile_.reset();
      writeWaveform = false;
    }
  }
  perRecordHook = writeWaveform ? &cPAFWData::WriteWaveformSample : nullptr;
  converter_->SetRecordLayout(RateFactor(sampleRate, laMode), recordBits, headerWords, 0, waveStream_.get(),
                              optionBit, false, 0);
  ResetDecodeState();
}

void cPAFWData::ClearCurrentRecord() {
  recordDuration = 0;
  recordState = 0;
  recordState2[0] = recordState2[1] = 0;
}

bool cPAFWData::SetCaptureData(const char* data, int byteLength) {
  if (!data || byteLength <= 0) return false;
  data_ = data;
  byteLength_ = byteLength;
  readOffset_ = 0;
  const uchar* bytes = reinterpret_cast<const uchar*>(data);
  if (laneMode_ && laneReader_)
    laneReader_->SetData(bytes, quint64(byteLength));
  else if (converter_ && !recordCursor_)
    converter_->SetInput(bytes, quint64(byteLength));
  return byteLength / 4 > 0;
}

qint32 cPAFWData::ReadNextRecord() {
  if (laneMode_) return ReadNextLaneRecord();
  return recordCursor_ ? ReadNextFixedRecord() : ReadNextConverterRecord();
}

qint32 cPAFWData::ReadNextConverterRecord() {
  if (!converter_) return kBlockDone;
  quint32 header = 0;
  quint64 value = 0;
  if (!converter_->NextRecord(&header, &value)) return kBlockDone;
  dataWord = value;
  HeaderSteps(header, true);
  if (recordType == kTypeControl) {
    ctrlValue = qint16(dataWord & 0xF7FF);
    ctrlFlag = qint16(dataWord & 0x0800);
    return kControlRecord;
  }
  if (recordType == kTypeVoltageA || recordType == kTypeVoltageB) {
    // Voltage records carry their level in the upper half when it is set.
    if (dataWord > 0xFFFFFF) dataWord >>= 32;
    return ControlRecord(dataWord, true);
  }
  if (recordType == kTypeLevelPair) return ControlRecord(dataWord, true);
  if (dataWord == 0) return kEmptyRecord;
  ExtractBitFields();
  newRecord = true;
  return kDataRecord;
}

void cPAFWData::WriteWaveformSample() {
  if (!waveStore) return;
  static_cast<WfmDataStore*>(waveStore)->AppendSample(timePs, waveSample, 4);
}

void cPAFWData::HeaderSteps(quint32 header, bool accumulateOverflow) {
  if (newRecord) {
    newRecord = false;
    overflow = false;
  }
  const bool bit = (header & kOverflowBit) != 0;
  overflow = accumulateOverflow ? (overflow || bit) : bit;
  recordDuration = quint64(header & kTicksMask) * psPerTick;
  timePs += recordDuration;
  recordType = header & kTypeMask;
}

void cPAFWData::SetLevelSpread() {
  levelSpread = std::abs(int(levelHigh) - int(levelLow));
  if (context_ && context_->param && context_->param->RecordSize() >= cProtocolParam::kHeaderBytes) {
    qToLittleEndian<qint32>(
        levelSpread, static_cast<quint8*>(context_->param->ParamArea()) + cProtocolParam::kLevelSpreadAt);
  }
}

qint32 cPAFWData::ControlRecord(quint64 value, bool laneForm) {
  switch (recordType) {
    case kTypeControl:
      ctrlValue = qint16(value & 0xFFFF);
      if (!laneForm) ctrlFlag = qint16((value >> 16) & 0xFFFF);
      return kControlRecord;
    case kTypeVoltageA:
      voltageA = qint16(VoltageLevel(value));
      voltageAValid = true;
      return kControlRecord;
    case kTypeVoltageB:
      voltageB = qint16(VoltageLevel(value));
      voltageBValid = true;
      return kControlRecord;
    case kTypeLevelPair:
      levelLow = qint16(value & 0xFF);
      levelHigh = qint16((value >> 8) & 0xFF);
      SetLevelSpread();
      return kControlRecord;
    default:
      return 0;
  }
}

qint32 cPAFWData::ReadNextFixedRecord() {
  // Only whole records are read: a partial record at the end of a block
  // is never touched.
  if (!recordCursor_ || !data_ || byteLength_ - readOffset_ < recordSize_) return kBlockDone;
  if (writeWaveform && converter_) {
    // The block goes to the waveform file whole; nothing is decoded.
    converter_->WriteOutput(reinterpret_cast<const uchar*>(data_), int(byteLength_ / 4 * 4));
    readOffset_ = byteLength_;
    return kBlockDone;
  }
  const quint8* record = reinterpret_cast<const quint8*>(data_) + readOffset_;
  *recordCursor_ = record;
  readOffset_ += recordSize_;
  if (byteCounter_) *byteCounter_ += quint64(recordSize_);
  HeaderSteps(qFromLittleEndian<quint32>(record), false);
  // Control values sit in word 7; shorter records carry none.
  const quint64 control = recordSize_ >= (kControlWordOfFixedRecord + 1) * 4
                              ? qFromLittleEndian<quint32>(record + kControlWordOfFixedRecord * 4)
                              : 0;
  const qint32 result = ControlRecord(control, false);
  return result != 0 ? result : kDataRecord;
}

qint32 cPAFWData::ReadNextLaneRecord() {
  if (!laneReader_) return kBlockDone;
  qint32 header = 0;
  const int payloadBytes = laneReader_->RecordSize() - 4;
  if (!laneReader_->ReadRecord(&header, lanePayload_.data(), payloadBytes)) return kBlockDone;
  const int copied = std::min(laneBufferLength_, payloadBytes);
  if (laneBuffer_ && copied > 0) std::memcpy(laneBuffer_, lanePayload_.data(), size_t(copied));
  HeaderSteps(quint32(header), true);
  if (recordType != 0) {
    const int word = std::max(0, controlWordIndex_);
    dataWord =
        (word + 1) * 4 <= payloadBytes ? qFromLittleEndian<quint32>(lanePayload_.data() + word * 4) : 0;
    const qint32 result = ControlRecord(dataWord, true);
    if (result != 0) return result;
  }
  const bool empty = copied <= 0 || std::all_of(lanePayload_.begin(), lanePayload_.begin() + copied,
                                                [](quint8 b) { return b == 0; });
  if (empty) return kEmptyRecord;
  newRecord = true;
  return kDataRecord;
}

void cPAFWData::EndCapture() {
  if (waveStream_ && waveFile_ && converter_) {
    waveStream_->Close();
    waveFile_->seek(0);
    zQDataStream input(waveFile_.get());
    WfmDataStore* store = static_cast<WfmDataStore*>(waveStore);
    if (store) {
      if (recordCursor_) {
        converterCount = 0;
        quint64 triggerTime = 0;
        if (conversionKind == 46)
          converter_->ConvertStream40x4(*store, input, &triggerTime);
        else if (conversionKind == 52)
          XRNTrWaveConverter_PA::ConvertNibbleStream(*store, input, &triggerTime);
        else
          converter_->ConvertLaneStream(*store, input, &triggerTime);
        converterCount = triggerTime;
      } else {
        converter_->ConvertBlock(*store, input, sampleRate);
      }
    }
    waveStream_.reset();
    waveFile_->close();  // the file stays until the next capture
  }
  if (converter_) converter_->FreeRecordBuffer();
  converter_.reset();
  if (laneReader_) laneReader_->Free();
  laneReader_.reset();
  data_ = nullptr;
  byteLength_ = 0;
  readOffset_ = 0;
}

void cPAFWData::SetBitFieldTable(const BitField* list) {
  bitFields_.clear();
  if (!list) return;
  for (const BitField* f = list; f->target; ++f) {
    BitField entry = *f;
    // Fields lie within the 64-bit data word.
    entry.highBit = std::min(std::max(entry.highBit, 0), 63);
    entry.width = std::min(std::max(entry.width, 1), entry.highBit + 1);
    entry.mask = entry.highBit == 63 ? ~0ull : ((quint64(1) << (entry.highBit + 1)) - 1);
    entry.shift = entry.highBit - entry.width + 1;
    bitFields_.push_back(entry);
  }
}

void cPAFWData::ExtractBitFields() {
  for (const BitField& f : bitFields_) *f.target = qint32((dataWord & f.mask) >> f.shift);
}

bool cPAFWData::SetRecordCursor(const quint8** cursor, int recordSize, quint64* byteCounter) {
  if (!cursor || recordSize < 4 || recordSize % 4 != 0) return false;
  recordCursor_ = cursor;
  recordSize_ = recordSize;
  byteCounter_ = byteCounter;
  return true;
}

void cPAFWData::SetLaneBuffer(void* buffer, int length) {
  laneBuffer_ = static_cast<quint8*>(buffer);
  laneBufferLength_ = buffer ? std::max(0, length) : 0;
}

void cPAFWData::SetControlWordIndex(int index) { controlWordIndex_ = index; }

void cPAFWData::SetWaveformTargets(void* t1, void* store, void* t3, void* t4) {
  waveformTarget1 = t1;
  waveStore = store;
  waveformTarget3 = t3;
  waveformTarget4 = t4;
}

quint64 RecordClockRate(quint64 rate) {
  if (rate <= 200000000ull) return rate;
  return rate % 250000000ull == 0 ? 250000000ull : 300000000ull;
}

int ConverterRecordShift(quint64 rate, int protocolId, int channels) {
  const bool wide = protocolId == 310 || protocolId == 340 || protocolId == 1310 || protocolId == 1340;
  int mode = 8;
  if (wide) {
    mode = 17;
  } else if (protocolId == 730) {
    mode = 2;
    channels = 0;
  }
  QList<int> lengths;
  BuildChannelWidthList(rate, &lengths, mode, -1, -1, nullptr, false);
  int f = lengths.isEmpty() ? 0 : lengths.last();
  for (int v : lengths) {
    if (v >= channels) {
      f = v;
      break;
    }
  }
  if (channels == 0) f = 0;
  const quint64 clock = RecordClockRate(rate);
  const quint64 a = std::max<quint64>(1, clock ? rate / clock : 1);
  const quint64 h = a * quint64(f) + 64 + (wide ? 32 : 0);
  quint64 e = 1;
  while (e < h) e *= 2;
  int n = 0;
  while ((a << (n + 1)) < e) ++n;
  return n;
}

int ConverterRecordBits(quint64 rate, int protocolId, int channels) {
  if (protocolId == 850 || protocolId == 860) return 256;
  if (protocolId == 0x210060E || protocolId == 0x310060E) return channels != 0 ? 256 : 128;
  const quint64 clock = RecordClockRate(rate);
  const quint64 a = std::max<quint64>(1, clock ? rate / clock : 1);
  return int(a * (quint64(2) << ConverterRecordShift(rate, protocolId, channels)));
}
