#include "dso/link/VisaStackDso.h"

#include <cstring>

#include "dso/link/DsoConnectReportViewer.h"
#include "dso/link/VisaLibraryFiles.h"

namespace {

constexpr int kIdentitySize = 4096;

template <typename T>
void bind(QLibrary& library, const char* name, T* function) {
  *function = reinterpret_cast<T>(library.resolve(name));
}

void copyText(char* target, int size, const QByteArray& text) {
  const int length = qMin(size - 1, text.size());
  std::memcpy(target, text.constData(), static_cast<size_t>(length));
  target[length] = '\0';
}

DsoConnectReportEntry emptyEntry(bool fromSearch) {
  DsoConnectReportEntry entry;
  std::memset(&entry, 0, sizeof(entry));
  entry.fromSearch = fromSearch ? 1 : 0;
  return entry;
}

}  // namespace

VisaStackDso::VisaStackDso() {
  for (int ch = 0; ch < kMaxChannels; ++ch) {
    gain_[ch] = 1.0;
    probeAttenuation_[ch] = 1.0;
  }
}

VisaStackDso::~VisaStackDso() { closeSessions(); }

bool VisaStackDso::loadLibrary() {
  if (!library_.isLoaded()) {
    bool loaded = false;
    for (const QString& name : LibraryNames()) {
      // By absolute path from the program's folder only.
      const QString path = VisaLibraryPath(name);
      if (path.isEmpty()) continue;
      library_.setFileName(path);
      if (library_.load()) {
        loaded = true;
        break;
      }
    }
    if (!loaded) return false;
  }
  bind(library_, "viOpenDefaultRM", &viOpenDefaultRM_);
  bind(library_, "viFindRsrc", &viFindRsrc_);
  bind(library_, "viFindNext", &viFindNext_);
  bind(library_, "viOpen", &viOpen_);
  bind(library_, "viClose", &viClose_);
  bind(library_, "viSetAttribute", &viSetAttribute_);
  bind(library_, "viRead", &viRead_);
  bind(library_, "viWrite", &viWrite_);
  bind(library_, "viPrintf", &viPrintf_);
  bind(library_, "viScanf", &viScanf_);
  bind(library_, "viQueryf", &viQueryf_);
  bind(library_, "viFlush", &viFlush_);
  bind(library_, "viClear", &viClear_);
  if (viOpenDefaultRM_ && viFindRsrc_ && viOpen_ && viClose_ && viSetAttribute_ && viRead_ && viWrite_ &&
      viPrintf_ && viScanf_ && viQueryf_ && viFlush_ && viFindNext_)
    return true;
  unbind();
  return false;
}

void VisaStackDso::unbind() {
  viOpenDefaultRM_ = nullptr;
  viFindRsrc_ = nullptr;
  viFindNext_ = nullptr;
  viOpen_ = nullptr;
  viClose_ = nullptr;
  viSetAttribute_ = nullptr;
  viRead_ = nullptr;
  viWrite_ = nullptr;
  viPrintf_ = nullptr;
  viScanf_ = nullptr;
  viQueryf_ = nullptr;
  viFlush_ = nullptr;
  viClear_ = nullptr;
}

void VisaStackDso::closeSessions() {
  if (viClose_) {
    if (session_) viClose_(session_);
    if (manager_) viClose_(manager_);
  }
  session_ = 0;
  manager_ = 0;
}

int VisaStackDso::RecogniseModel(const DsoModelInfo* table, const QByteArray& identity) {
  if (!table) return -1;
  for (int row = 0; table[row].channels != 0; ++row) {
    const QByteArray name(table[row].name,
                          static_cast<int>(strnlen(table[row].name, sizeof(table[row].name))));
    if (name.isEmpty()) continue;
    if (identity.contains(name)) return row;
    if (name.size() > 3 && identity.contains(name.left(3) + ' ' + name.mid(3))) return row;
  }
  return -1;
}

bool VisaStackDso::identify(ViSession session, DsoConnectReportEntry* entry, int* row) {
  const QByteArray question = IdentityQuestion();
  ViUInt32 count = 0;
  ViStatus status = viWrite_(session, reinterpret_cast<const ViByte*>(question.constData()),
                             ViUInt32(question.size()), &count);
  if (status < 0) {
    entry->status = status;
    return false;
  }
  QByteArray answer(kIdentitySize, '\0');
  count = 0;
  status = viRead_(session, reinterpret_cast<ViByte*>(answer.data()), kIdentitySize - 1, &count);
  if (status < 0) {
    entry->status = status;
    return false;
  }
  answer.truncate(static_cast<int>(qMin<ViUInt32>(count, kIdentitySize - 1)));
  copyText(entry->identity, sizeof(entry->identity), answer);
  entry->session = session;
  *row = RecogniseIdentity(answer);
  entry->status = *row >= 0 ? 0 : -1;
  return *row >= 0;
}

bool VisaStackDso::connectLan(const QString& address, std::vector<DsoConnectReportEntry>& report) {
  if (address.isEmpty()) {
    status_ = -1;
    return false;
  }
  lanResource_ = LanResourceName(address);
  report.push_back(emptyEntry(false));
  DsoConnectReportEntry& entry = report.back();
  copyText(entry.resource, sizeof(entry.resource), lanResource_.toLatin1());
  ViSession session = 0;
  status_ = viOpen_(manager_, lanResource_.toLatin1().constData(), 0, 0, &session);
  if (status_ < 0) {
    entry.status = status_;
    return false;
  }
  session_ = session;
  int row = -1;
  const bool recognised = identify(session, &entry, &row);
  status_ = entry.status;
  if (!recognised) return false;
  modelIndex_ = row;
  return true;
}

bool VisaStackDso::connectUsb(std::vector<DsoConnectReportEntry>& report) {
  ViFindList list = 0;
  ViUInt32 found = 0;
  char description[VI_FIND_BUFLEN] = {};
  status_ = viFindRsrc_(manager_, "USB?*INSTR", &list, &found, description);
  if (status_ < 0 || found == 0) {
    if (SearchesSerialResources() && connectSerial()) return true;
    report.push_back(emptyEntry(true));
    report.back().status = status_ < 0 ? status_ : VI_ERROR_RSRC_NFOUND;
    status_ = report.back().status;
    return false;
  }
  report.reserve(found);
  int chosen = -1;
  for (ViUInt32 i = 0; i < found; ++i) {
    report.push_back(emptyEntry(true));
    DsoConnectReportEntry& entry = report.back();
    copyText(entry.resource, sizeof(entry.resource), QByteArray(description));
    ViSession session = 0;
    const ViStatus opened = viOpen_(manager_, description, 0, 0, &session);
    if (opened < 0) {
      entry.status = opened;
    } else {
      int row = -1;
      if (identify(session, &entry, &row) && chosen < 0) {
        chosen = static_cast<int>(i);
        session_ = session;
        modelIndex_ = row;
      } else {
        // Never used again: an instrument not chosen is let go at once.
        viClose_(session);
        entry.session = 0;
      }
    }
    if (i + 1 < found && viFindNext_(list, description) < 0) break;
  }
  viClose_(list);
  status_ = chosen >= 0 ? 0 : report.back().status;
  return chosen >= 0;
}

bool VisaStackDso::connectSerial() {
  ViFindList list = 0;
  ViUInt32 found = 0;
  char description[VI_FIND_BUFLEN] = {};
  const ViStatus searched = viFindRsrc_(manager_, "ASRL?*INSTR", &list, &found, description);
  if (searched < 0 || found == 0) return false;
  bool chosen = false;
  for (ViUInt32 i = 0; i < found && !chosen; ++i) {
    ViSession session = 0;
    const ViStatus opened = viOpen_(manager_, description, 0, 0, &session);
    if (opened < 0) {
      status_ = opened;
    } else {
      DsoConnectReportEntry entry = emptyEntry(true);
      int row = -1;
      if (identify(session, &entry, &row)) {
        chosen = true;
        session_ = session;
        modelIndex_ = row;
      } else {
        status_ = entry.status;
        viClose_(session);
      }
    }
    if (!chosen && i + 1 < found && viFindNext_(list, description) < 0) break;
  }
  viClose_(list);
  if (!chosen) return false;
  serial_ = true;
  status_ = 0;
  return true;
}

bool VisaStackDso::connectFirstListed() {
  ViFindList list = 0;
  ViUInt32 found = 0;
  char description[VI_FIND_BUFLEN] = {};
  status_ = viFindRsrc_(manager_, "?*INSTR", &list, &found, description);
  if (status_ < 0) return false;
  viClose_(list);
  ViSession session = 0;
  status_ = viOpen_(manager_, description, 0, 0, &session);
  if (status_ < 0) return false;
  session_ = session;
  return true;
}

bool VisaStackDso::Connect(QString address, int mode) {
  lastError_ = 1;
  serial_ = false;
  closeSessions();
  modelIndex_ = -1;
  if (!loadLibrary()) {
    lastError_ = 2;
    return false;
  }
  status_ = viOpenDefaultRM_(&manager_);
  if (status_ < 0) {
    manager_ = 0;
    return false;
  }
  std::vector<DsoConnectReportEntry> report;
  bool ok = false;
  switch (mode) {
    case 0:
      ok = connectUsb(report);
      break;
    case 1:
      ok = connectLan(address, report);
      break;
    case 2:
      ok = connectFirstListed();
      break;
    default:
      status_ = -1;
      break;
  }
  if (ok) {
    channelMask_ = 0;
    if (const DsoModelInfo* row = model()) channelMask_ = (1u << row->channels) - 1;
    const ViStatus timeout = viSetAttribute_(session_, VI_ATTR_TMO_VALUE, ViAttrState(SessionTimeoutMs()));
    if (mode != 0) status_ = timeout;
    ok = status_ >= 0;
  }
  if (ok) {
    lastError_ = 0;
    return true;
  }
  if (!report.empty()) ShowDsoConnectReport(report.data(), static_cast<int>(report.size()));
  closeSessions();
  modelIndex_ = -1;
  return false;
}

bool VisaStackDso::CheckConnection() {
  if (!session_ || !viWrite_) return false;
  ViUInt32 count = 0;
  const QByteArray question = CheckQuestion();
  status_ = viWrite_(session_, reinterpret_cast<const ViByte*>(question.constData()),
                     ViUInt32(question.size()), &count);
  if (status_ < 0) return false;
  QByteArray answer(kIdentitySize, '\0');
  status_ = viRead_(session_, reinterpret_cast<ViByte*>(answer.data()), kIdentitySize - 1, &count);
  if (status_ < 0) return false;
  answer.truncate(static_cast<int>(qMin<ViUInt32>(count, kIdentitySize - 1)));
  return RecogniseIdentity(answer) >= 0;
}

const DsoModelInfo* VisaStackDso::model() const {
  if (modelIndex_ < 0) return nullptr;
  return &ModelTable()[modelIndex_];
}

bool VisaStackDso::write(const QByteArray& command) {
  if (!session_ || !viWrite_) return false;
  ViUInt32 count = 0;
  status_ = viWrite_(session_, reinterpret_cast<const ViByte*>(command.constData()), ViUInt32(command.size()),
                     &count);
  return status_ >= 0;
}

int VisaStackDso::read(char* buffer, int size) {
  if (!session_ || !viRead_ || size <= 0) return -1;
  ViUInt32 count = 0;
  status_ = viRead_(session_, reinterpret_cast<ViByte*>(buffer), ViUInt32(size), &count);
  if (status_ < 0) return -1;
  return static_cast<int>(qMin<ViUInt32>(count, ViUInt32(size)));
}

qint64 VisaStackDso::SetSampleRate(qint64 samplesPerSecond) {
  if (samplesPerSecond <= 0) return sampleRate_;
  sampleRate_ = samplesPerSecond;
  samplePeriod_ = 1.0 / static_cast<double>(samplesPerSecond);
  return sampleRate_;
}

bool VisaStackDso::SetCoupling(int ch, bool acCoupling) {
  if (ch < 0 || ch >= kMaxChannels) return false;
  coupling_[ch] = acCoupling ? 1 : 0;
  return true;
}

int VisaStackDso::GetCoupling(int ch) { return ch >= 0 && ch < kMaxChannels ? coupling_[ch] : 0; }

bool VisaStackDso::SetBandwidthLimit(int ch, bool on) {
  if (ch < 0 || ch >= kMaxChannels) return false;
  bandwidthLimit_[ch] = on ? 1 : 0;
  return true;
}

int VisaStackDso::GetBandwidthLimit(int ch) { return ch >= 0 && ch < kMaxChannels ? bandwidthLimit_[ch] : 0; }

bool VisaStackDso::SetTriggerPosition(double* position) {
  if (!position) return false;
  triggerPosition_ = *position;
  return true;
}

bool VisaStackDso::ClearWaveformRead() {
  waveformRead_ = false;
  return true;
}

void* VisaStackDso::AllocateBuffer(int channels, int length) {
  if (channels <= 0 || length <= 0) return buffer_.empty() ? nullptr : buffer_.data();
  const size_t needed =
      static_cast<size_t>(channels) * static_cast<size_t>(length) * static_cast<size_t>(GetSampleSize());
  if (buffer_.size() < needed) buffer_.assign(needed, 0);
  return buffer_.data();
}

void* VisaStackDso::GetChannelData(int ch) {
  const DsoModelInfo* row = model();
  if (!row || ch < 0 || ch >= row->channels || recordLength_ <= 0) return nullptr;
  const size_t start =
      static_cast<size_t>(ch) * static_cast<size_t>(recordLength_) * static_cast<size_t>(GetSampleSize());
  if (start + static_cast<size_t>(recordLength_) * static_cast<size_t>(GetSampleSize()) > buffer_.size())
    return nullptr;
  return buffer_.data() + start;
}

int VisaStackDso::GetChannelCount() {
  const DsoModelInfo* row = model();
  return row ? row->channels : 0;
}

int VisaStackDso::GetRecordLength(bool current) {
  if (current) return recordLength_;
  const DsoModelInfo* row = model();
  return row ? row->maximumRecordLength : 0;
}

bool VisaStackDso::SetRecordLength(int length) {
  if (length < 0) return false;
  recordLength_ = length;
  return true;
}

qint64 VisaStackDso::TimeToSampleIndex(double seconds) {
  if (samplePeriod_ <= 0) return 0;
  return static_cast<qint64>(
      (recordLength_ * samplePeriod_ * 0.5 + triggerPosition_ + seconds) / samplePeriod_ + 0.5);
}

bool VisaStackDso::GetModelName(QString* out) {
  const DsoModelInfo* row = model();
  if (!row || !out) return false;
  *out = QString::fromLatin1(row->name, static_cast<int>(strnlen(row->name, sizeof(row->name))));
  return true;
}

bool VisaStackDso::GetModelNumber(int* out) {
  const DsoModelInfo* row = model();
  if (!row || !out) return false;
  *out = std::atoi(row->name);
  return true;
}

bool VisaStackDso::GetModelInfo(DsoModelInfo* out) {
  const DsoModelInfo* row = model();
  if (!row || !out) return false;
  *out = *row;
  return true;
}

uint32_t VisaStackDso::GetChannelMask(int ch) {
  const int channels = GetChannelCount();
  const uint32_t all = channels >= 32 ? 0xFFFFFFFFu : (1u << channels) - 1;
  const uint32_t mask = channelMask_ ? channelMask_ : all;
  if (ch < 0) return mask;
  if (ch >= channels) return 0;
  return mask & (1u << ch);
}

bool VisaStackDso::SetChannelMask(uint32_t mask) {
  channelMask_ = mask;
  return true;
}

double VisaStackDso::channelValue(const double* values, int ch) {
  return ch >= 0 && ch < kMaxChannels ? values[ch] : 0.0;
}

bool VisaStackDso::setChannelValue(double* values, int ch, double value) {
  if (ch < 0 || ch >= kMaxChannels) return false;
  values[ch] = value;
  return true;
}
