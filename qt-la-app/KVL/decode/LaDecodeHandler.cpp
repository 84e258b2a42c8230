#include "decode/LaDecodeHandler.h"

#include <zqplatform/SharedMemory.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <exception>

#include "core/PathUtil.h"
#include "core/WorkDirectories.h"
#include "core/pagefile/zQDataStream.h"
#include "decode/DecodeCaptureSource.h"
#include "decode/LaDecodeThread.h"

namespace {

constexpr int kMaxGroup = kPluginDataConvMaxGroup;
constexpr int kAttributeChunk = 4096;
constexpr int kPresetSize = 1 + 128 + 1 + 2 + 2 + 256 + 2;

// A temporary file "Zq<n>.tmp" in the work Temp folder, n counting up from
// seed until the name is free; created empty so the name stays taken.
QString reserveTempFile(quint32 seed) {
  const QString folder = GetWorkTempDirectory();
  for (quint32 n = seed;; ++n) {
    const QString name = folder + QString("Zq%1.tmp").arg(n);
    QFile file(name);
    if (file.exists()) continue;
    if (file.open(QIODevice::WriteOnly)) return name;
    return MakeWorkTempFileName();
  }
}

quint32 lowAddress(const void* p) { return quint32(reinterpret_cast<quintptr>(p)); }

}  // namespace

LaDecodeHandler::LaDecodeHandler(QObject* parent) : QObject(parent), labelTable_(kPluginLabelEntryCount) {
  ResetRecord();
  std::memset(&timeInfo_, 0, sizeof timeInfo_);
  timeInfo_.size = kPluginTimeInfoSize;
  valuesCopy_.SetFileName(reserveTempFile(lowAddress(this)));
  positionsCopy_.SetFileName(reserveTempFile(lowAddress(this)));
  spillName_ = MakeWorkTempFileName();
  output_.SetFileName(spillName_);
}

LaDecodeHandler::~LaDecodeHandler() {
  Abort();
  if (thread_) thread_->wait();
  ReleaseResults();
  library_.Unload();
  QFile::remove(valuesCopy_.fileName());
  QFile::remove(positionsCopy_.fileName());
}

void LaDecodeHandler::ResetRecord() {
  std::memset(&cfg_, 0, sizeof cfg_);
  cfg_.size = kPluginCfgSize;
  cfg_.lookupSample = HostLookupSample;
  cfg_.noData = HostNoData;
  cfg_.hostWord204 = 4;
  cfg_.abortFlag = &run_.abortFlag;
}

void LaDecodeHandler::LoadPlugin(const QString& path) {
  path_ = path;
  if (library_.isLoaded() && library_.path() == path) return;
  // A running decode still calls into the library.
  Abort();
  const bool hadLibrary = library_.isLoaded();
  if (hadLibrary) {
    if (library_.DeleteNotify) library_.DeleteNotify(&cfg_);
    library_.Unload();
  }
  library_.Load(path);
  if (library_.SetMsgInfo) SendMsgInfo();
  if (library_.DefaultSettings && hadLibrary) ApplyDefaultSettings();
  if (restored_)
    restored_ = false;
  else
    configured_ = false;
  liveCapable_ = library_.DecodeProc && library_.ReportProc;
  infoFlags_ = 0;
  outputThroughCallback_ = false;
  cfg_.writeOutput = nullptr;
  if (library_.GetPluginInfo) {
    PluginInfoRecord info;
    std::memset(&info, 0, sizeof info);
    library_.GetPluginInfo(&info);
    infoFlags_ = info.flags;
    outputThroughCallback_ = (info.flags & PLUGIN_INFO_WRITE_OUTPUT) != 0;
    cfg_.writeOutput = outputThroughCallback_ ? HostWriteOutput : nullptr;
  }
}

void LaDecodeHandler::BuildLabelTable() {
  std::memset(labelTable_.data(), 0, labelTable_.size() * sizeof(PluginLabelEntry));
  // The last entry is kept for the end mark; a label that does not fit
  // whole is left out rather than cut.
  const int capacity = kPluginLabelEntryCount - 1;
  int next = 0;
  for (int i = 0; labels_ && i < labelCount_; ++i) {
    const DecodeLabel& label = labels_[i];
    int needed = 0;
    if (label.kind == DecodeLabel::Channel)
      needed = 1;
    else if (label.kind == DecodeLabel::Bus)
      needed = label.channels.size();
    if (needed == 0 || next + needed > capacity) continue;
    PluginLabelEntry* entry = &labelTable_[size_t(next)];
    std::memcpy(entry->name, label.name.constData(), size_t(qMin(label.name.size(), 31)));
    if (label.kind == DecodeLabel::Channel) {
      entry->channel = label.channels.isEmpty() ? 0 : label.channels[0];
      entry->kind = kLabelEntrySingle;
    } else {
      for (int j = 0; j < needed; ++j) {
        PluginLabelEntry& e = labelTable_[size_t(next + j)];
        e.channel = label.channels[j];
        e.kind = j == 0 ? kLabelEntryBusFirst : (j == needed - 1 ? kLabelEntryBusLast : kLabelEntryBusInner);
      }
    }
    next += needed;
  }
  labelTable_[size_t(next)].kind = kLabelEntryEnd;
}

void LaDecodeHandler::SendMsgInfo() {
  if (!library_.SetMsgInfo) return;
  BuildLabelTable();
  workDirectory_ = GetWorkingDirectory().toUtf8();
  SendMessages();
}

// The messages from what the handler holds, safe on the decode thread.
void LaDecodeHandler::SendMessages() {
  if (!library_.SetMsgInfo) return;
  QMutexLocker lock(&library_.CallLock());
  if (deviceModel_ >= 200 && deviceModel_ <= 227) library_.SetMsgInfo(kMsgDeviceFamily, nullptr);
  char directory[kPluginWorkDirBufferSize] = {};
  std::memcpy(directory, workDirectory_.constData(),
              size_t(qMin(workDirectory_.size(), kPluginWorkDirBufferSize - 1)));
  library_.SetMsgInfo(kMsgWorkDirectory, directory);
  labelTablePointer_ = labelTable_.data();
  library_.SetMsgInfo(kMsgLabelTable, &labelTablePointer_);
  library_.SetMsgInfo(kMsgTimeInfo, &timeInfo_);
  int32_t emptyList[1] = {-1};
  library_.SetMsgInfo(kMsgValueList, emptyList);
}

void LaDecodeHandler::ApplyDefaultSettings() {
  if (library_.DefaultSettings) {
    cfg_.channelsInUse = 0;
    PluginChannelPair saved[128];
    if (keepChannelMap_) std::memcpy(saved, cfg_.channelMap, sizeof saved);
    library_.DefaultSettings(&cfg_);
    if (keepChannelMap_) std::memcpy(cfg_.channelMap, saved, sizeof saved);
    keepChannelMap_ = false;
  }
  configured_ = true;
}

void LaDecodeHandler::ApplyPresetSettings(const QByteArray& preset, bool presetMode) {
  if (library_.DefaultSettings) library_.DefaultSettings(&cfg_);
  if (preset.size() >= kPresetSize) {
    const uchar* p = reinterpret_cast<const uchar*>(preset.constData());
    if (p[0] != 0)
      for (int i = 0; i < 16; ++i) {
        cfg_.settings[i].first = qFromLittleEndian<qint32>(p + 1 + 8 * i);
        cfg_.settings[i].second = qFromLittleEndian<qint32>(p + 5 + 8 * i);
      }
    const uchar mode = p[129];
    const quint16 bits = qFromLittleEndian<quint16>(p + 130);
    if (mode == 1) cfg_.optionBits = bits;
    if (mode == 2) cfg_.optionBits |= bits;
    cfg_.displayFormat = qFromLittleEndian<qint16>(p + 132);
    for (int i = 0; i < 64; ++i) {
      cfg_.channelMap[i].first = qFromLittleEndian<qint16>(p + 134 + 4 * i);
      cfg_.channelMap[i].second = qFromLittleEndian<qint16>(p + 136 + 4 * i);
    }
    cfg_.channelsInUse = qFromLittleEndian<qint16>(p + 390);
  }
  presetMode_ = presetMode;
  configured_ = true;
}

bool LaDecodeHandler::OpenConfigDialog() {
  if (!library_.ConfigDialog) return false;
  SendMsgInfo();
  cfg_.flags |= PLUGIN_FLAG_CONFIG_DIALOG;
  if (channelMapping_)
    cfg_.flags |= PLUGIN_FLAG_CHANNEL_MAPPING;
  else
    cfg_.flags &= ~PLUGIN_FLAG_CHANNEL_MAPPING;
  cfg_.dialogResult = 0;
  library_.ConfigDialog(&cfg_);
  if (cfg_.dialogResult != 1) return false;
  configured_ = true;
  if (marksSet_) SetTimeMarks(&marks_);
  return StartDecode();
}

void LaDecodeHandler::SetChannelInfo(const DecodeLabel* table, int count, int row) {
  labels_ = table;
  labelCount_ = count;
  row_ = row;
  if (table && row >= 0 && row < count) {
    cfg_.colourIndex = table[row].colourIndex;
    cfg_.displayFormat = table[row].displayFormat;
  }
}

void LaDecodeHandler::SetChannelMapping(bool mapped, bool force) {
  if (mapped != channelMapping_ && !force) {
    const int delta = channelMapping_ ? 32 : -32;
    for (PluginChannelPair& pair : cfg_.channelMap) {
      pair.first += delta;
      pair.second += delta;
    }
  }
  channelMapping_ = mapped;
  if (mapped) cfg_.deviceChannelCount = 32;
}

void LaDecodeHandler::SetChannelMapFromLabel(const int* channels, int n) {
  int32_t* words = &cfg_.channelMap[0].first;
  for (int i = 0; i < qMin(n, 256); ++i) words[i] = channels[i];
  keepChannelMap_ = true;
}

void LaDecodeHandler::SetTimeMarks(const DecodeTimeMarks* marks) {
  if (!marks) return;
  const qint64 p = qint64(PsPerSample());
  cfg_.rangePoints[kRangeTrigger] = marks->cursor[DecodeTimeMarks::kTrigger] / p;
  for (int i = 0; i < 5; ++i) cfg_.rangePoints[kRangeCursorA + i] = marks->cursor[i] / p;
  if (marks != &marks_) marks_ = *marks;
  marksSet_ = true;
}

void LaDecodeHandler::SetWaveData(const DecodeCaptureSource* source, const void* secondList, bool fileBacked,
                                  qint64 sampleRate, qint64 referenceTime, qint64 captureStartMs) {
  source_ = source;
  secondList_ = secondList;
  fileBacked_ = fileBacked;
  referenceTime_ = referenceTime;
  cfg_.sampleRate = sampleRate;
  const double ps = sampleRate > 0 ? 1e12 / double(sampleRate) : 1.0;
  psPerSample_ = ps >= 1.0 ? quint64(ps) : 1;
  const qint64 p = qint64(psPerSample_);

  std::memset(&timeInfo_, 0, sizeof timeInfo_);
  timeInfo_.size = kPluginTimeInfoSize;
  timeInfo_.sampleRate = sampleRate;
  timeInfo_.psPerSample = p;
  timeInfo_.referenceTime = referenceTime;
  timeInfo_.captureStartMs = captureStartMs;
  const qint64 n = source ? source->RecordCount() : 0;
  if (n > 0) {
    const qint64 first = qint64(source->TimeStampAt(0));
    const qint64 last = qint64(source->TimeStampAt(n - 1));
    cfg_.firstSample = first / p;
    cfg_.lastSample = last / p;
    cfg_.recordCount = n;
    cfg_.rangePoints[kRangeLastSample] = last / p;
    timeInfo_.firstTimeStamp = first;
    timeInfo_.lastTimeStamp = last;
    if (captureStartMs != 0) {
      timeInfo_.captureStartUs = captureStartMs * 1000;
      timeInfo_.captureEndUs = captureStartMs * 1000 + (last - first) / 1000000;
      timeInfo_.referenceTimeUs = captureStartMs * 1000 + (referenceTime - first) / 1000000;
    }
    timeInfo_.firstSample = cfg_.firstSample;
    timeInfo_.lastSample = cfg_.lastSample;
  } else {
    cfg_.firstSample = cfg_.lastSample = cfg_.recordCount = 0;
    cfg_.rangePoints[kRangeLastSample] = 0;
  }
  cfg_.lookupSample = HostLookupSample;
  SendMsgInfo();
}

void LaDecodeHandler::SetReferenceTime(qint64 time) {
  cfg_.referenceTime = time;
  referenceTime_ = time;
  timeInfo_.referenceTime = time;
  if (timeInfo_.captureStartMs != 0)
    timeInfo_.referenceTimeUs = timeInfo_.captureStartMs * 1000 + (time - timeInfo_.firstTimeStamp) / 1000000;
  SendMsgInfo();
}

void LaDecodeHandler::CopyChannelSettings(const _PLUGINCFG* source) {
  cfg_.optionBits = source->optionBits;
  cfg_.sampleRate = source->sampleRate;
  std::memcpy(cfg_.settings, source->settings, sizeof cfg_.settings);
  std::memcpy(cfg_.channelMap, source->channelMap, sizeof cfg_.channelMap);
  cfg_.channelsInUse = source->channelsInUse;
  cfg_.flags = source->flags;
  configured_ = true;
  restored_ = true;
}

void LaDecodeHandler::ResetFromLegacySettings(quint16 optionBits, qint64 sampleRate,
                                              const PluginSettingPair settings[16],
                                              const PluginChannelPair channelMap[128], int channelsInUse,
                                              quint32 flags) {
  ResetRecord();
  cfg_.optionBits = optionBits;
  cfg_.sampleRate = sampleRate;
  std::memcpy(cfg_.settings, settings, sizeof cfg_.settings);
  std::memcpy(cfg_.channelMap, channelMap, sizeof cfg_.channelMap);
  cfg_.channelsInUse = channelsInUse;
  cfg_.flags = flags;
  if (outputThroughCallback_) cfg_.writeOutput = HostWriteOutput;
  configured_ = true;
  restored_ = true;
}

void LaDecodeHandler::SaveSettings(zQDataStream& stream, int sectionVersion) const {
  stream << qint16(cfg_.optionBits) << qint64(cfg_.sampleRate);
  for (const PluginSettingPair& pair : cfg_.settings) stream << qint32(pair.first) << qint32(pair.second);
  for (const PluginChannelPair& pair : cfg_.channelMap) stream << qint32(pair.first) << qint32(pair.second);
  if (sectionVersion > 101) stream << qint64(cfg_.channelsInUse);
  if (sectionVersion > 104) stream << qint32(cfg_.flags);
}

void LaDecodeHandler::LoadSettings(zQDataStream& stream, int sectionVersion) {
  // Read whole before applying: a damaged block changes nothing.
  qint16 options = 0;
  qint64 rate = 0;
  qint32 words[32 + 256] = {};
  stream >> options >> rate;
  for (qint32& word : words) stream >> word;
  qint64 inUse = cfg_.channelsInUse;
  qint32 flags = qint32(cfg_.flags);
  if (sectionVersion > 101) stream >> inUse;
  if (sectionVersion > 104) stream >> flags;
  if (stream.status() != QDataStream::Ok) return;
  cfg_.optionBits = quint16(options);
  cfg_.sampleRate = rate;
  std::memcpy(cfg_.settings, words, sizeof cfg_.settings);
  std::memcpy(cfg_.channelMap, words + 32, sizeof cfg_.channelMap);
  cfg_.channelsInUse = qint32(inUse);
  cfg_.flags = quint32(flags);
  configured_ = true;
  restored_ = true;
}

PluginChannelPair* LaDecodeHandler::GetChannelMap(int* count) {
  int n = cfg_.channelsInUse;
  if (n == 0 && library_.GetPluginInfo) {
    PluginInfoRecord info;
    std::memset(&info, 0, sizeof info);
    library_.GetPluginInfo(&info);
    n = info.channelCount;
  }
  if (count) *count = n;
  return cfg_.channelMap;
}

QString LaDecodeHandler::ChannelText(int index) {
  if (!library_.ChannelName) return QString();
  char text[kPluginTextBufferSize] = {};
  if (library_.ChannelName(&cfg_, index, text, kPluginTextBufferSize) == 0) return QString();
  text[kPluginTextBufferSize - 1] = 0;
  return QString::fromLatin1(text);
}

QString LaDecodeHandler::ChannelLabel(int index) {
  const QString text = ChannelText(index);
  const int blank = text.indexOf(' ');
  return blank < 0 ? text : text.mid(blank + 1);
}

const int32_t* LaDecodeHandler::ReportColumnWidths() {
  if (!library_.GetPluginInfo) return nullptr;
  PluginInfoRecord info;
  std::memset(&info, 0, sizeof info);
  library_.GetPluginInfo(&info);
  return info.columnWidthHints;
}

QString LaDecodeHandler::ReportColumns(_PLUGINCFG* cfg) {
  if (!library_.GetReportColumnStr) return QString();
  char text[kPluginReportColumnBufferSize] = {};
  if (library_.GetReportColumnStr(cfg, text, kPluginReportColumnBufferSize) == 0) return QString();
  text[kPluginReportColumnBufferSize - 1] = 0;
  return QString::fromLatin1(text);
}

// --- Decoding -------------------------------------------------------------

void LaDecodeHandler::PrepareDecodeRecord(const QString& libraryFileName) {
  cfg_.statusWord = 0;
  std::memset(cfg_.outputName, 0, sizeof cfg_.outputName);
  if (!libraryFileName.isEmpty())
    std::snprintf(cfg_.outputName, sizeof cfg_.outputName, "TMP%08X_%s", lowAddress(this),
                  libraryFileName.toLatin1().constData());
  cfg_.resultValues = nullptr;
  cfg_.resultPositions = nullptr;
  std::memset(cfg_.reserved312, 0, sizeof cfg_.reserved312);
  cfg_.textColour = cfg_.backColour = cfg_.coloursGiven = 0;
  cfg_.hostWord400 = 0;
  run_.stopRequested = false;
  run_.abortFlag = 0;
  run_.ResetLookupCache();
  run_.source = source_;
  run_.psPerSample = PsPerSample();
  run_.output = &output_;
  cfg_.abortFlag = &run_.abortFlag;
  cfg_.liveHandle = nullptr;
  // Back from a live run: the record reads the stored capture again.
  live_ = false;
  liveSync_ = nullptr;
  cfg_.noData = HostNoData;
  cfg_.listPosition = nullptr;
  cfg_.reportSink = nullptr;
  cfg_.progress = 0;
  output_.Remove();
  output_.SetFileName(spillName_);
}

void LaDecodeHandler::FinishWithoutDecode() {
  resultCount_ = 0;
  resultsReady_ = true;
  emit sig_DecodeProgress(1000, Finished);
  busy_ = false;
}

bool LaDecodeHandler::StartDecode() {
  if (busy_) {
    // Runs when the current decode ends; its results stay untouched until
    // then. A later request replaces this one.
    if (!library_.isLoaded()) return false;
    pendingRequest_ = true;
    return true;
  }
  ReleaseResults();
  if (!library_.isLoaded()) return false;
  if (!configured_) {
    ApplyDefaultSettings();
    const bool started = OpenConfigDialog();
    // Refused settings leave the decoder unconfigured, so the next request
    // asks again instead of decoding with settings the user turned down.
    if (library_.ConfigDialog && cfg_.dialogResult != 1) configured_ = false;
    return started;
  }
  if (!source_ || source_->RecordCount() == 0 || !library_.Analysis) {
    FinishWithoutDecode();
    return false;
  }
  PrepareDecodeRecord(presetMode_ ? QString() : QFileInfo(library_.path()).fileName());
  emit sig_DecodeProgress(0, Decoding);
  SendMsgInfo();
  auto* thread = new LaDecodeThread(this, library_.Analysis, &run_);
  connect(thread, &QThread::finished, thread, &QObject::deleteLater);
  thread_ = thread;
  busy_ = true;
  restored_ = false;
  thread->start(QThread::InheritPriority);
  return true;
}

int LaDecodeHandler::CallAnalysis(AnalysisFn analysis) {
  int count = 0;
  // The row's library is its own (PluginLibrary loads a private copy for
  // a second row of the same decoder), so the messages sent here are the
  // ones this decode reads.
  SendMessages();
  SetCurrentDecode(&run_);
  if (source_) const_cast<DecodeCaptureSource*>(source_)->BeginAccess();
  try {
    count = analysis(&cfg_);
  } catch (const std::exception& e) {
    emit sig_Exception(QString("Decoder Exception(") + QString::fromLocal8Bit(e.what()) + ")");
    count = 0;
  } catch (...) {
    emit sig_Exception("Decoder Exception(Unknown)");
    count = 0;
  }
  if (source_) const_cast<DecodeCaptureSource*>(source_)->EndAccess();
  SetCurrentDecode(nullptr);
  cfg_.hostValues = nullptr;
  cfg_.hostPositions = nullptr;
  return count;
}

int LaDecodeHandler::StoreResults(int count, DecodeRun& run) {
  // Items without their arrays cannot be read: none are kept.
  if (!cfg_.resultValues || !cfg_.resultPositions) return 0;
  const void* values = valuesCopy_.Copy(cfg_.resultValues, qint64(count) * 4);
  const void* positions = positionsCopy_.Copy(cfg_.resultPositions, qint64(count) * 8);
  if (!values || !positions) {
    valuesCopy_.Release();
    positionsCopy_.Release();
    emit sig_Exception("Memory not enough!");
    return 0;
  }
  cfg_.hostValues = static_cast<const int32_t*>(values);
  cfg_.hostPositions = static_cast<const uint64_t*>(positions);
  BuildAttributes(count, run);
  return count;
}

void LaDecodeHandler::BuildAttributes(qint64 n, DecodeRun& run) {
  attributes_.reset();
  if (n == 0 || !library_.DataConv || !cfg_.hostPositions) return;
  converting_ = true;
  cfg_.progress = 0;
  _PLUGINCFG copy = cfg_;
  auto list = std::make_unique<zQListMapFile<quint8>>(MakeWorkTempFileName());
  quint8 chunk[kAttributeChunk];
  int pending = 0;
  const uint64_t* positions = cfg_.hostPositions;
  const int32_t* values = cfg_.hostValues;
  qint64 i = 0;
  while (i < n && !run.stopRequested.load()) {
    if (i % 256 == 0) cfg_.progress = int(i * 1000 / n);
    int group = 1;
    while (i + group < n && group < kMaxGroup && positions[i + group] == positions[i]) ++group;
    char text[kPluginTextBufferSize] = {};
    bool converted = false;
    QMutexLocker lock(&library_.CallLock());
    try {
      if (group == 1) {
        copy.flags &= ~PLUGIN_FLAG_VALUE_IS_LIST;
        converted = library_.DataConv(&copy, uint64_t(uint32_t(values[i])), text, kPluginTextBufferSize) != 0;
      } else {
        int32_t block[kMaxGroup + 1];
        block[0] = group;
        std::memcpy(block + 1, values + i, size_t(group) * 4);
        copy.flags |= PLUGIN_FLAG_VALUE_IS_LIST;
        converted = library_.DataConv(&copy, uint64_t(reinterpret_cast<uintptr_t>(block)), text,
                                      kPluginTextBufferSize) != 0;
      }
    } catch (...) {
      converted = false;
    }
    text[kPluginTextBufferSize - 1] = 0;
    const bool idle = !converted || qstrnicmp(text, "IDLE", 4) == 0;
    const quint8 byte = quint8(group) | (idle ? kIdleFlag : 0);
    for (int k = 0; k < group; ++k) {
      chunk[pending++] = byte;
      if (pending == kAttributeChunk) {
        list->appendN(chunk, pending);
        pending = 0;
      }
    }
    i += group;
  }
  converting_ = false;
  if (run.stopRequested.load()) return;
  chunk[pending++] = 0;
  list->appendN(chunk, pending);
  if (list->Map(1)) attributes_ = std::move(list);
}

quint8 LaDecodeHandler::ResultAttribute(qint64 i) {
  if (!attributes_ || i < 0 || i >= resultCount_) return 0;
  return *attributes_->at(i);
}

const quint8* LaDecodeHandler::AttributeBytes(qint64* count) const {
  if (count) *count = attributes_ ? resultCount_ : 0;
  return attributes_ && resultCount_ > 0 ? attributes_->at(0) : nullptr;
}

void LaDecodeHandler::onThreadFinished(QObject*, int count) {
  // A decode stopped meanwhile (Abort) has nothing left to finish.
  if (!busy_) return;
  if (pendingRequest_) {
    pendingRequest_ = false;
    busy_ = false;
    StartDecode();
    return;
  }
  FinishDecode(count);
}

void LaDecodeHandler::FinishDecode(int count) {
  ResetDisplayWindow();
  resultCount_ = run_.stopRequested.load() ? 0 : count;
  rowDrawing_ = (cfg_.flags & PLUGIN_FLAG_ROW_DRAWING) != 0;
  if (library_.GetPluginInfo) {
    PluginInfoRecord info;
    std::memset(&info, 0, sizeof info);
    library_.GetPluginInfo(&info);
    infoFlags_ = info.flags;
    if (!presetMode_) FetchReport();
  }
  resultsReady_ = true;
  emit sig_DecodeProgress(1000, Finished);
  busy_ = false;
}

void LaDecodeHandler::FetchReport() {
  reportText_.clear();
  reportColourHeader_ = (infoFlags_ & PLUGIN_INFO_COLOUR_HEADER) != 0;
  qint64 length = 0;
  if (infoFlags_ & PLUGIN_INFO_WRITE_OUTPUT) {
    if (const char* text = output_.MapForRead(&length))
      reportText_ = QByteArray::fromRawData(text, int(length));
    return;
  }
  const QString name =
      QString::fromLatin1(cfg_.outputName, int(strnlen(cfg_.outputName, sizeof cfg_.outputName)));
  if (name.isEmpty()) return;
  auto* mapping = new zqplatform::SharedMemory(name.toStdString());
  if (mapping->attach(true)) {
    const char* text = static_cast<const char*>(mapping->data());
    reportText_ = QByteArray::fromRawData(text, int(strnlen(text, mapping->size())));
    reportMapping_ = mapping;
    return;
  }
  delete mapping;
  output_.SetFileName(GetWorkingDirectory() + "Temp/" + name);
  if (const char* text = output_.MapForRead(&length))
    reportText_ = QByteArray::fromRawData(text, int(length));
}

const char* LaDecodeHandler::MapReportOutput(bool* isFile) {
  if (isFile) *isFile = false;
  if (library_.GetPluginInfo) {
    PluginInfoRecord info;
    std::memset(&info, 0, sizeof info);
    library_.GetPluginInfo(&info);
    infoFlags_ = info.flags;
  }
  if (presetMode_) return nullptr;
  if (infoFlags_ & PLUGIN_INFO_WRITE_OUTPUT) {
    if (isFile) *isFile = true;
    qint64 length = 0;
    return output_.MapForRead(&length);
  }
  const QString name =
      QString::fromLatin1(cfg_.outputName, int(strnlen(cfg_.outputName, sizeof cfg_.outputName)));
  if (name.isEmpty()) return nullptr;
  if (!reportMapping_) {
    auto* mapping = new zqplatform::SharedMemory(name.toStdString());
    if (!mapping->attach(true)) {
      delete mapping;
      return nullptr;
    }
    reportMapping_ = mapping;
  }
  return static_cast<const char*>(static_cast<zqplatform::SharedMemory*>(reportMapping_)->data());
}

bool LaDecodeHandler::DecodeNow(bool finish) {
  if (busy_) return false;
  ReleaseResults();
  if (!library_.isLoaded()) return false;
  if (!source_ || source_->RecordCount() == 0) {
    FinishWithoutDecode();
    return false;
  }
  PrepareDecodeRecord(FileNameOfPath(NormalizePath(library_.path())));
  emit sig_DecodeProgress(0, Decoding);
  if (!library_.Analysis) return false;
  const int count = CallAnalysis(library_.Analysis);
  if (run_.stopRequested.load() || count == 0) return false;
  if (finish) {
    busy_ = true;
    FinishDecode(count);
  }
  return true;
}

void LaDecodeHandler::Abort() {
  if (busy_) {
    run_.RequestStop();
    pendingRequest_ = false;
    // Pump events so that a result of a thread finishing meanwhile is still
    // delivered; a thread that ended without one counts as ended too.
    while (busy_ && thread_ && !thread_->isFinished()) {
      QCoreApplication::processEvents();
      QThread::msleep(5);
    }
    if (thread_) thread_->wait();
    busy_ = false;
    ReleaseResults();
  }
  pendingRequest_ = false;
}

void LaDecodeHandler::ReleaseResults() {
  ResetDisplayWindow();
  exportCursor_ = 0;
  resultsReady_ = false;
  resultCount_ = 0;
  reportText_.clear();
  if (reportMapping_) {
    delete static_cast<zqplatform::SharedMemory*>(reportMapping_);
    reportMapping_ = nullptr;
  }
  output_.Remove();
  output_.SetFileName(spillName_);
  valuesCopy_.Release();
  positionsCopy_.Release();
  cfg_.hostValues = nullptr;
  cfg_.hostPositions = nullptr;
  attributes_.reset();
  if (library_.DeleteNotify) library_.DeleteNotify(&cfg_);
}

bool LaDecodeHandler::onDecodeProgressTimer() {
  if (threadRunning_ && busy_) {
    emit sig_DecodeProgress(cfg_.progress, converting_ ? Converting : Decoding);
    return true;
  }
  return false;
}
