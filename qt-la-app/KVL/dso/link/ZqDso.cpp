#include "dso/link/ZqDso.h"

#include <QCoreApplication>
#include <QDir>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "dso/link/DsoCommandLog.h"
#include "dso/link/VisaLibraryFiles.h"
#include "dso/link/ZqDsoStore.h"
#include "zqplatform/Sleep.h"

namespace {

constexpr int kAnswerSize = 1024;

ZqDsoStore& store() { return ZqDsoStore::Instance(); }

template <typename T>
void bind(QLibrary& library, const char* name, T* function) {
  *function = reinterpret_cast<T>(library.resolve(name));
}

// The instrument libraries are loaded by absolute path from the program's
// folder, never by a search.
bool loadFromProgramFolder(QLibrary& library, const char* file) {
  const QString path = QDir(VisaLibraryFolder()).filePath(file);
  if (library.isLoaded() && library.fileName() == path) return true;
  if (library.isLoaded()) library.unload();
  library.setFileName(path);
  return library.load();
}

QByteArray trimmedAnswer() { return QByteArray(store().answer).trimmed(); }

bool validChannel(int ch) { return ch >= 0 && ch < StackDso::kMaxChannels; }

}  // namespace

ZqDso::ZqDso() {
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    gain_[ch] = 1.0;
    probeAttenuation_[ch] = 1.0;
  }
}

ZqDso::~ZqDso() { closeLibrary(); }

const DsoModelInfo* ZqDso::model() const {
  const int index = store().modelIndex;
  if (modelIndex_ < 0 || index < 0 || index >= ZqDsoModels::kRows) return nullptr;
  return &store().models[index];
}

int ZqDso::ModelIndex() const { return model() ? modelIndex_ : -1; }

bool ZqDso::query(const char* command) { return ZqDsoQuery(command, store().answer, kAnswerSize); }

void ZqDso::closeLibrary() {
  ZqDsoStore& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  if (s.loaded() && s.close && !s.quitting) s.close();
  s.unbind();
  s.connected = false;
}

bool ZqDso::Disconnect() {
  closeLibrary();
  return true;
}

bool ZqDso::ConnectIp(quint32, int) { return Connect(QString(), 0); }
bool ZqDso::ConnectAny() { return Connect(QString(), 0); }

bool ZqDso::bindFirst() {
  ZqDsoStore& s = store();
  bind(s.first, "viOpenRM", &s.open);
  bind(s.first, "viCloseRM", &s.close);
  bind(s.first, "viWrite", &s.write);
  bind(s.first, "viRead", &s.read);
  bind(s.first, "viErrCode", &s.errorCode);
  bind(s.first, "viSelectAppType", &s.selectAppType);
  return s.open && s.close && s.write && s.read && s.selectAppType;
}

bool ZqDso::bindSecond() {
  ZqDsoStore& s = store();
  s.unbind();
  bind(s.second, "viOpenRM", &s.open);
  bind(s.second, "viCloseRM", &s.close);
  bind(s.second, "viWrite", &s.write);
  bind(s.second, "viRead", &s.read);
  bind(s.second, "viErrCode", &s.errorCode);
  return s.open && s.close && s.write && s.read;
}

bool ZqDso::connectLibrary() {
  ZqDsoStore& s = store();
  if (loadFromProgramFolder(s.first, "libZqVisa64.so") && bindFirst()) {
    if (s.errorCode) {
      // The library may still be starting: up to 3000 ms in 10 ms steps.
      int rounds = 0;
      while (s.errorCode() == ZQVI_DLL_NOT_READY && rounds < 300) {
        zqplatform::sleepMs(10);
        ++rounds;
      }
      if (rounds == 300) libraryNotReady_ = true;
    }
    if (s.selectAppType(ZQVI_APP_TYPE_LA) != 0 && s.open(0) != 0) {
      s.inUse = &s.first;
      return true;
    }
    lastError_ = s.errorCode && s.errorCode() == ZQVI_VERSION_MISMATCH ? 3 : 2;
  } else {
    lastError_ = 2;
  }
  s.unbind();
  if (!allowSecondLibrary_) return false;
  if (!loadFromProgramFolder(s.second, "libZqTS2KVisa64.so") || !bindSecond()) {
    s.unbind();
    lastError_ = 2;
    return false;
  }
  if (s.open(0) == 0) {
    lastError_ = s.errorCode && s.errorCode() == ZQVI_VERSION_MISMATCH ? 3 : 2;
    s.unbind();
    return false;
  }
  s.inUse = &s.second;
  return true;
}

QByteArray ZqDso::identifyModelText() {
  if (!query("*IDN?")) return QByteArray();
  const QByteArray answer = trimmedAnswer();
  const int comma = answer.indexOf(',');
  if (comma < 0) return QByteArray();
  return answer.left(comma).mid(6);
}

void ZqDso::refreshProbeFactor(int ch) {
  char command[48];
  std::snprintf(command, sizeof(command), "CH%d:PROBETYPE?", ch + 1);
  if (query(command) && trimmedAnswer() == "CURRENT") {
    std::snprintf(command, sizeof(command), "CH%d:PROBECURRENT?", ch + 1);
    if (query(command))
      store().probeFactor[ch] = 0x80000000u | static_cast<uint32_t>(std::atoi(store().answer) * 0.001);
    return;
  }
  std::snprintf(command, sizeof(command), "CH%d:PROBE?", ch + 1);
  if (query(command)) store().probeFactor[ch] = static_cast<uint32_t>(std::atoi(store().answer));
}

void ZqDso::allocateForModel() {
  ZqDsoStore& s = store();
  const DsoModelInfo* row = model();
  if (!row) return;
  int length = 0;
  if (modelIndex_ <= 6) {
    length = row->maximumRecordLength;
  } else if (s.recordLengthIndex >= 0) {
    // The instrument's record length is otherwise taken when an
    // acquisition is done.
    const int32_t* lengths = ZqDsoModels::RecordLengths();
    int count = 0;
    while (lengths[count]) ++count;
    if (s.recordLengthIndex < count) length = lengths[s.recordLengthIndex];
  }
  s.allocate(row->channels, length);
}

bool ZqDso::Connect(QString, int) {
  ZqDsoStore& s = store();
  modelIndex_ = -1;
  s.modelIndex = -1;
  hardwareId_ = 0;
  libraryNotReady_ = false;
  static bool watchingQuit = false;
  if (!watchingQuit && QCoreApplication::instance()) {
    watchingQuit = true;
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                     [] { ZqDsoStore::Instance().quitting = true; });
  }
  if (s.close && s.loaded() && !s.quitting) s.close();
  s.open = nullptr;
  if (!connectLibrary()) return false;

  int channels = 0;
  if (query("*NUMCHS?")) channels = std::atoi(s.answer);
  if (channels <= 0) {
    closeLibrary();
    lastError_ = 2;
    return false;
  }
  // The instrument's count, bounded to what a driver can hold.
  channels = qMin(channels, static_cast<int>(kMaxChannels));

  s.capture = ZqDsoStore::CaptureSettings();
  const QByteArray modelText = identifyModelText();
  const ZqDsoIdentification* entry = ZqDsoModels::Identify(modelText.constData());
  if (!entry) {
    DsoCommandLog::Instance().LogNote("ZqDso", "model not recognised: " + QString::fromLatin1(modelText));
    lastError_ = 2;
    return false;
  }
  modelIndex_ = entry->row;
  s.modelIndex = entry->row;
  hardwareId_ = entry->hardwareId;
  rates_ = ZqDsoModels::SampleRates(entry->row >= 7);
  DsoModelInfo& row = s.models[entry->row];
  std::memset(row.name, 0, sizeof(row.name));
  std::memcpy(row.name, modelText.constData(), static_cast<size_t>(qMin(modelText.size(), 31)));
  row.channels = channels;

  for (int ch = 0; ch < channels; ++ch) refreshProbeFactor(ch);

  if (hardwareId_ == ZqDsoModels::kRow8MemoryId && row.maximumRecordLength == 64000000) {
    // Stays for the rest of the run, whatever instrument comes next.
    if (channels == 6) row.maximumRecordLength = 16000000;
    if (channels == 4) row.maximumRecordLength = 32000000;
  }

  s.triggerPosition = row.extra[0] / 200.0;
  triggerOffset_ = -baseDelay_;
  s.sampleRate = 100000000;
  s.samplePeriod = 1e-8;
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    s.voltsPerDivision[ch] = 100000;
    s.offset[ch] = 0;
  }
  s.capture.flags = 0;
  channelMask_ = channels >= 32 ? 0xFFFFFFFFu : (1u << channels) - 1;
  allocateForModel();

  lastError_ = 0;
  s.hostSetup = false;
  s.connected = true;
  return true;
}

bool ZqDso::CheckConnection() {
  ZqDsoStore& s = store();
  std::lock_guard<std::mutex> hold(s.lock);
  if (!s.canTalk()) return false;
  if (s.write("*STB?") == 0) s.connected = false;
  if (s.read(s.answer, kAnswerSize) <= 0) s.connected = false;
  return s.connected;
}

bool ZqDso::IsAcquisitionDone() {
  if (!store().connected) return false;
  return acquisitionDoneCallback();
}

int ZqDso::GetTriggerState() { return triggerStateCallback(); }

int ZqDso::triggerStateCallback() {
  if (!store().canTalk() || !query("*STB?")) return 0;
  const int low = std::atoi(store().answer) & 0xF;
  if (low == 0) return 4;
  if (low == 1 || low == 2) return 8;
  return 0;
}

bool ZqDso::acquisitionDoneCallback() {
  ZqDsoStore& s = store();
  if (!s.canTalk() || !query("*STB?")) return false;
  if (!(std::atoi(s.answer) & 0x80)) return false;
  if (query("HORIZONTAL:RECORDLENGTH?")) {
    const int length = std::atoi(s.answer);
    const DsoModelInfo* row = model();
    // Bounded by the row's buffer: the answer comes from outside.
    if (row && length > 0 && length <= row->extra[1] && length != s.recordLength)
      s.allocate(row->channels, length);
  }
  return true;
}

qint64 ZqDso::SetSampleRate(qint64 request) {
  ZqDsoStore& s = store();
  const DsoModelInfo* row = model();
  if (!rates_ || !row) return s.sampleRate;
  // The smallest listed rate not below the request.
  qint64 chosen = rates_[0];
  for (int i = 0; rates_[i]; ++i)
    if (rates_[i] >= request) chosen = rates_[i];
  chosen = qMin<qint64>(chosen, row->maximumSampleRate);
  s.sampleRate = chosen;
  s.samplePeriod = 1.0 / static_cast<double>(chosen);
  return chosen;
}

qint64 ZqDso::GetSampleRate() { return store().sampleRate; }
double ZqDso::GetSamplePeriod() { return store().samplePeriod; }

int ZqDso::SetVoltsPerDiv(int ch, int value) {
  if (ch > 11 || ch < 0) return 0;
  const int64_t* table = ZqDsoModels::VoltsPerDivision();
  int64_t chosen = 0;
  for (int i = 0; table[i]; ++i)
    if (table[i] <= value) {
      chosen = table[i];
      break;
    }
  store().voltsPerDivision[ch] = chosen;
  if (ch == 0) store().capture.flags |= 0x100;
  if (ch == 1) store().capture.flags |= 0x200;
  return static_cast<int>(chosen);
}

int ZqDso::GetVoltsPerDiv(int ch) {
  return validChannel(ch) ? static_cast<int>(store().voltsPerDivision[ch] & 0xFFFFFFFF) : 0;
}

bool ZqDso::SetCoupling(int ch, bool acCoupling) {
  if (ch > 11 || ch < 0) return false;
  uint32_t& flags = store().capture.flags;
  flags = acCoupling ? flags | (1u << ch) : flags & ~(1u << ch);
  return true;
}

int ZqDso::GetCoupling(int ch) { return validChannel(ch) && (store().capture.flags & (1u << ch)) ? 1 : 0; }

bool ZqDso::SetBandwidthLimit(int ch, bool on) {
  if (ch > 11 || ch < 0) return false;
  uint32_t& flags = store().capture.flags;
  flags = on ? flags | (1u << (16 + ch)) : flags & ~(1u << (16 + ch));
  return true;
}

int ZqDso::GetBandwidthLimit(int ch) {
  return validChannel(ch) && (store().capture.flags & (1u << (16 + ch))) ? 1 : 0;
}

bool ZqDso::SetTriggerPosition(double* position) {
  const DsoModelInfo* row = model();
  if (!position || !row) return false;
  const double range = row->extra[0] / 100.0;
  if (*position < 0 || *position > range) {
    *position = range / 2;
    return false;
  }
  ZqDsoStore& s = store();
  s.triggerPosition = *position;
  triggerOffset_ = (*position - range / 2) * (s.recordLength * s.samplePeriod) / 100.0 - baseDelay_;
  return true;
}

double ZqDso::GetTriggerPosition() { return store().triggerPosition; }

bool ZqDso::SetTrigForStack(DsoArmSettings* settings) {
  ZqDsoStore& s = store();
  s.capture.flags |= 0x300;
  uint32_t word = 0x200000;
  if (settings && settings->armMode == 1) word = 0x210000;
  if (settings && settings->armMode == 2) word = 0x200001;
  if (settings && settings->slopeVariant == 1) word += 4;
  s.capture.triggerWord = word;
  s.capture.sampleRate = s.sampleRate;
  s.capture.fixed = 167000;
  s.capture.triggerOffsetPs = static_cast<int64_t>(triggerOffset_ * 1e12 + 0.5);
  s.capture.recordLength = s.recordLength;
  return armCallback();
}

bool ZqDso::armCallback() {
  ZqDsoStore& s = store();
  if (!s.canTalk()) return false;
  const bool leaveAlone = s.capture.triggerWord & 0x10000;
  char command[96];
  if (!leaveAlone) {
    if (!query("TRIGGER:A:METHOD?") || trimmedAnswer() != "EDGE RISING")
      ZqDsoQuery("TRIGGER:A:METHOD EDGE RISING", nullptr, 0);
    if (!query("TRIGGER:A:MODE?") || trimmedAnswer() != "2") ZqDsoQuery("TRIGGER:A:MODE SINGLE", nullptr, 0);
    if (!query("TRIGGER:A:SOURCE?") || trimmedAnswer() != "EXT") {
      ZqDsoQuery("TRIGGER:A:SOURCE EXT", nullptr, 0);
      if (query("*STB?") && (std::atoi(s.answer) & 0xF) == 4) {
        ZqDsoQuery("RUNSTOP", nullptr, 0);
        zqplatform::sleepMs(200);
      }
    }
  }
  const int channels = GetChannelCount();
  if (s.hostSetup) {
    for (int ch = 0; ch < channels; ++ch) {
      const int n = ch + 1;
      std::snprintf(command, sizeof(command), "CH%d:VOLTS?", n);
      if (query(command) && std::atoll(s.answer) != s.voltsPerDivision[ch] / 1000) {
        std::snprintf(command, sizeof(command), "CH%d:VOLTS %lld", n,
                      static_cast<long long>(s.voltsPerDivision[ch] / 1000));
        ZqDsoQuery(command, nullptr, 0);
      }
      std::snprintf(command, sizeof(command), "CH%d:Probe?", n);
      if (query(command) && static_cast<uint32_t>(std::atoi(s.answer)) != s.probeFactor[ch]) {
        std::snprintf(command, sizeof(command), "CH%d:Probe %d", n, static_cast<int>(s.probeFactor[ch]));
        ZqDsoQuery(command, nullptr, 0);
      }
      std::snprintf(command, sizeof(command), "CH%d:BWLimit?", n);
      const bool limit = s.capture.flags & (1u << (16 + ch));
      if (query(command) && trimmedAnswer() != (limit ? "20MHZ" : "FULL")) {
        std::snprintf(command, sizeof(command), "CH%d:BWLimit %s", n, limit ? "20MHZ" : "FULL");
        ZqDsoQuery(command, nullptr, 0);
      }
      std::snprintf(command, sizeof(command), "CH%d:Coupling?", n);
      const bool ac = s.capture.flags & (1u << ch);
      if (query(command) && trimmedAnswer() != (ac ? "AC" : "DC")) {
        std::snprintf(command, sizeof(command), "CH%d:Coupling %s", n, ac ? "AC" : "DC");
        ZqDsoQuery(command, nullptr, 0);
      }
    }
    if (query("Horizontal:RecordLength?") && std::atoi(s.answer) != s.recordLength) {
      std::snprintf(command, sizeof(command), "Horizontal:RecordLength %d", s.recordLength);
      ZqDsoQuery(command, nullptr, 0);
    }
    if (query("Horizontal:TRIGGER:POSITION?") && std::atof(s.answer) != s.triggerPosition) {
      std::snprintf(command, sizeof(command), "Horizontal:TRIGGER:POSITION %f%%", s.triggerPosition);
      ZqDsoQuery(command, nullptr, 0);
    }
    const int64_t(*bases)[2] = ZqDsoModels::TimeBases(modelIndex_ >= 7);
    int64_t scale = bases[0][1];
    for (int i = 0; bases[i][0]; ++i)
      if (bases[i][0] >= s.sampleRate) scale = bases[i][1];
    std::snprintf(command, sizeof(command), "Horizontal:Scale %lld", static_cast<long long>(scale));
    ZqDsoQuery(command, nullptr, 0);
  } else {
    s.recordLengthIndex = -1;
  }
  for (int ch = 0; ch < channels; ++ch) refreshProbeFactor(ch);
  if (leaveAlone) return true;

  if (!query("*STB?")) return true;
  const int low = std::atoi(s.answer) & 0xF;
  if (low == 2) {
    ZqDsoQuery("RUNSTOP", nullptr, 0);
  } else if (low != 4) {
    return true;
  }
  // An instrument that stays stopped however often RUNSTOP toggles it would
  // hold the program here for good: give up after a bounded time.
  int waited = 0;
  for (;;) {
    ZqDsoQuery("RUNSTOP", nullptr, 0);
    zqplatform::sleepMs(400);
    waited += 400;
    if (!query("*STB?") || (std::atoi(s.answer) & 0xF) != 4 || s.stopRequest) return true;
    if (waited >= kArmStopLimitMs) {
      DsoCommandLog::Instance().LogNote(
          "ZqDso", QString("arm failed: the instrument stayed stopped after RUNSTOP for %1 ms").arg(waited));
      lastError_ = 3;
      return false;
    }
  }
}

bool ZqDso::ReadWaveforms() {
  ZqDsoStore& s = store();
  if (!s.connected) return false;
  waveformRead_ = true;
  readCallback();
  if (model()) s.models[modelIndex_].extra[2] = xOffset_;
  const int channels = GetChannelCount();
  char command[48];
  for (int ch = 0; ch < channels; ++ch) {
    std::snprintf(command, sizeof(command), "CH%d:PROBE?", ch + 1);
    if (query(command)) probeAttenuation_[ch] = std::atof(s.answer);
  }
  // Gain, offset and zero level of every channel from the preamble.
  for (int ch = 0; ch < channels; ++ch) {
    std::snprintf(command, sizeof(command), "DATA:SOURCE:CH%d", ch + 1);
    ZqDsoQuery(command, nullptr, 0);
    if (query("WFMPRE:YMUL?")) gain_[ch] = std::atof(s.answer);
    if (query("WFMPRE:YOFSA?")) offset_[ch] = std::atof(s.answer);
    if (query("WFMPRE:YOFSB?")) zero_[ch] = std::atof(s.answer);
  }
  ComputeMinMax();
  return true;
}

void ZqDso::readCallback() {
  ZqDsoStore& s = store();
  if (!s.canTalk()) return;
  const int channels = GetChannelCount();
  char command[48];
  for (int ch = 0; ch < channels; ++ch) {
    const int n = ch + 1;
    bool off = false;
    if (modelIndex_ == 9) {
      std::snprintf(command, sizeof(command), "CH%d:ON?", n);
      char answer[64] = {};
      if (!ZqDsoQuery(command, answer, sizeof(answer) - 1)) {
        off = true;
      } else {
        const QByteArray word = QByteArray(answer).trimmed().split(' ').value(0).toLower();
        off = word.isEmpty() || word == "0" || word == "off";
      }
    }
    std::snprintf(command, sizeof(command), "DATA:SOURCE:CH%d", n);
    ZqDsoQuery(command, nullptr, 0);
    int16_t* slice = s.channel(ch);
    if (off) {
      if (slice) std::memset(slice, 0, static_cast<size_t>(s.recordLength) * 2);
    } else if (slice) {
      ZqDsoQuery("WAVEFORM?", reinterpret_cast<char*>(slice), s.recordLength * 2);
    }
    char answer[64] = {};
    if (ZqDsoQuery("WFMPRE:XOFS?", answer, sizeof(answer) - 1)) xOffset_ = std::atoi(answer);
    std::snprintf(command, sizeof(command), "CH%d:VOLTS?", n);
    if (query(command)) s.voltsPerDivision[ch] = static_cast<int64_t>(std::atof(s.answer)) * 1000;
    std::snprintf(command, sizeof(command), "CH%d:OFFSET?", n);
    if (query(command)) s.offset[ch] = static_cast<int64_t>(std::atof(s.answer));
    std::snprintf(command, sizeof(command), "CH%d:POSition?", n);
    if (query(command)) s.verticalPosition[ch] = static_cast<int32_t>(std::lround(std::atof(s.answer) * -4));
    const char* measures[3] = {"MEASurement:VPP?", "MEASurement:VHIGH?", "MEASurement:VLOW?"};
    for (int kind = 0; kind < 3; ++kind) {
      if (!query(measures[kind])) continue;
      const double value = std::atof(s.answer);
      s.measurements[ch][kind] = std::strstr(s.answer, "mV") ? value : value * 1000;
    }
  }
  if (query("WFMPRE:XINCR?")) {
    const long long increment = std::atoll(s.answer);
    if (increment > 0) {
      s.sampleRate = 1000000000000LL / increment;
      if (s.sampleRate > 0) s.samplePeriod = 1.0 / static_cast<double>(s.sampleRate);
    }
  }
  if (query("Horizontal:TRIGGER:POSITION?")) s.triggerPosition = std::atof(s.answer);
}

void* ZqDso::AllocateBuffer(int, int length) {
  ZqDsoStore& s = store();
  if (length != s.recordLength) s.allocate(GetChannelCount(), length);
  return s.samples.empty() ? nullptr : s.samples.data();
}

void* ZqDso::GetChannelData(int ch) {
  if (ch < 0 || ch >= GetChannelCount()) return nullptr;
  return store().channel(ch);
}

int ZqDso::GetChannelCount() {
  const DsoModelInfo* row = model();
  return row ? row->channels : 0;
}

int ZqDso::GetRecordLength(bool current) {
  if (current) return store().recordLength;
  const DsoModelInfo* row = model();
  return row ? row->maximumRecordLength : 0;
}

bool ZqDso::SetRecordLength(int length) {
  store().recordLength = length;
  return true;
}

qint64 ZqDso::TimeToSampleIndex(double seconds) {
  ZqDsoStore& s = store();
  const DsoModelInfo* row = model();
  if (!row || row->kind == 0 || s.samplePeriod <= 0) return 0;
  const double t =
      (s.recordLength / row->kind) * s.samplePeriod + triggerOffset_ - xOffset_ / 1e12 - baseDelay_ + seconds;
  return static_cast<qint64>(t / s.samplePeriod + 0.5);
}

bool ZqDso::Stop() {
  if (store().canTalk()) ZqDsoQuery("RUNSTOP", nullptr, 0);
  return true;
}

bool ZqDso::ClearWaveformRead() {
  waveformRead_ = false;
  return true;
}

bool ZqDso::GetModelName(QString* out) {
  const DsoModelInfo* row = model();
  if (!row || !out) return false;
  *out = QString::fromLatin1(row->name, static_cast<int>(strnlen(row->name, sizeof(row->name))));
  return true;
}

bool ZqDso::GetModelNumber(int* out) {
  if (!model() || !out) return false;
  *out = modelIndex_;
  return true;
}

bool ZqDso::GetModelInfo(DsoModelInfo* out) {
  const DsoModelInfo* row = model();
  if (!row || !out) return false;
  *out = *row;
  return true;
}

double ZqDso::GetChannelOffset(int ch) { return validChannel(ch) ? offset_[ch] : 0.0; }
double ZqDso::GetChannelGain(int ch) { return validChannel(ch) ? gain_[ch] : 0.0; }
double ZqDso::GetChannelZero(int ch) { return validChannel(ch) ? zero_[ch] : 0.0; }

bool ZqDso::SetChannelOffset(int ch, double value) {
  if (!validChannel(ch)) return false;
  offset_[ch] = value;
  return true;
}

bool ZqDso::SetChannelGain(int ch, double value) {
  if (!validChannel(ch)) return false;
  gain_[ch] = value / 1000.0;
  return true;
}

bool ZqDso::SetChannelZero(int ch, double value) {
  if (!validChannel(ch)) return false;
  zero_[ch] = value;
  return true;
}

bool ZqDso::SetSampleFormat(int format) {
  if (format != 0 && format != 2) return false;
  sampleFormat_ = format;
  return true;
}

int ZqDso::GetSampleSize() {
  switch (sampleFormat_) {
    case 1:
      return 1;
    case 2:
      return 2;
    case 3:
      return 4;
    default:
      return 8;
  }
}

uint32_t ZqDso::GetChannelMask(int ch) {
  const int channels = GetChannelCount();
  const uint32_t all = channels >= 32 ? 0xFFFFFFFFu : (1u << channels) - 1;
  const uint32_t mask = channelMask_ ? channelMask_ : all;
  if (ch < 0) return mask;
  if (ch >= channels) return 0;
  return mask & (1u << ch);
}

bool ZqDso::SetChannelMask(uint32_t mask) {
  channelMask_ = mask;
  return true;
}

double ZqDso::GetChannelVerticalOffset(int ch) { return validChannel(ch) ? verticalOffset_[ch] : 0.0; }

bool ZqDso::SetChannelVerticalOffset(int ch, double volts) {
  if (!validChannel(ch)) return false;
  verticalOffset_[ch] = volts;
  return true;
}

void ZqDso::SelectRecordLength(int index) {
  ZqDsoStore& s = store();
  if (!s.samples.empty() && index == s.recordLengthIndex) return;
  s.recordLengthIndex = index;
  allocateForModel();
}

int ZqDso::GetProbeFactor(int ch, bool) {
  return validChannel(ch) ? static_cast<int>(store().probeFactor[ch]) : 1;
}

void ZqDso::SetProbeFactor(int ch, int factor) {
  if (validChannel(ch)) store().probeFactor[ch] = static_cast<uint32_t>(factor);
}

int ZqDso::GetHostSetup() { return store().hostSetup ? 1 : 0; }
void ZqDso::SetHostSetup(int value) { store().hostSetup = value != 0; }

int ZqDso::GetMeasurement(int ch, int kind) {
  if (!validChannel(ch) || kind < 0 || kind > 2) return 0;
  return static_cast<int>(store().measurements[ch][kind]);
}

int ZqDso::GetChannelPosition(int ch, int requested) {
  if (store().hostSetup || !validChannel(ch)) return requested;
  return store().verticalPosition[ch];
}

void ZqDso::ComputeMinMax() {
  ZqDsoStore& s = store();
  const int channels = GetChannelCount();
  for (int ch = 0; ch < channels; ++ch) {
    const int16_t* samples = s.channel(ch);
    if (!samples || s.recordLength <= 0) continue;
    int32_t high = INT32_MIN;
    int32_t low = INT32_MAX;
    for (int i = 0; i < s.recordLength; ++i) {
      const double microvolts =
          sampleFormat_ == 2 ? (samples[i] - offset_[ch]) * gain_[ch] / 1000.0 + zero_[ch] : samples[i];
      const int32_t value = static_cast<int32_t>(microvolts);
      high = qMax(high, value);
      low = qMin(low, value);
    }
    maximum_[ch] = high;
    minimum_[ch] = low;
  }
}

bool ZqDso::SendCommand(const char* command) {
  ZqDsoStore& s = store();
  if (!s.loaded()) return true;
  if (command && *command && s.write && s.read) ZqDsoQuery(command, nullptr, 0);
  return true;
}

bool ZqDso::ReadResponse(char* buffer, int size) {
  ZqDsoStore& s = store();
  if (s.read && buffer && size > 0) {
    std::lock_guard<std::mutex> hold(s.lock);
    s.read(buffer, size);
  }
  return true;
}

bool ZqDso::IsSupportedModel() const {
  return model() && modelIndex_ == 9 &&
         (hardwareId_ == ZqDsoModels::kSupportedIdA || hardwareId_ == ZqDsoModels::kSupportedIdB);
}
