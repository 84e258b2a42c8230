#include "SimStorageProbe.h"

#include <QDateTime>
#include <QtEndian>

#include <algorithm>

#include <cstring>

namespace {

SimStorageProbe* current = nullptr;
constexpr uint32_t kMarker = 0x96946217u;
constexpr int kBlock = 4096;

QByteArray Records(int device, int count) {
  QByteArray bytes(count * 8, '\0');
  for (int k = 0; k < count; ++k) {
    qToLittleEndian<quint32>(1u, bytes.data() + 8 * k);  // header: one tick, data record
    qToLittleEndian<quint32>(quint32(device) << 24 | quint32(k + 1), bytes.data() + 8 * k + 4);
  }
  return bytes;
}

#define SIM_LOG(...) \
  if (current) current->Log(__VA_ARGS__)

bool GetInfo(int32_t slot, int32_t item, void* buffer) {
  if (!current || !buffer) return false;
  SIM_LOG(QStringLiteral("paGetInfo(%1,%2)").arg(slot).arg(item));
  std::lock_guard<std::mutex> lock(current->mutex);
  switch (item) {
    case 8:
      *static_cast<uint32_t*>(buffer) = current->knobs.memoryMiB;
      return true;
    case 12:
      current->FillInfo(slot, static_cast<uint8_t*>(buffer));
      return true;
    case 19:
      *static_cast<int32_t*>(buffer) = 64;
      return true;
    case 22:
      std::strcpy(static_cast<char*>(buffer), "Simulated storage probe");
      return true;
    default:
      return false;
  }
}

int32_t ReadFwInfo(int32_t slot, void* buffer, int32_t size) {
  if (!current || !buffer || size < 1024) return 0;
  SIM_LOG(QStringLiteral("laReadFWInfo(%1)").arg(slot));
  std::lock_guard<std::mutex> lock(current->mutex);
  SimStorageProbe::Device* d = current->DeviceOf(slot);
  if (d && d->monitorRunning && !d->monitorDone) {
    ++d->infoReads;
    d->storedUnits += current->knobs.unitsPerRead;
    const uint32_t limitUnits = current->knobs.monitorLimitMiB * (1048576u / 64u);
    if (d->storedUnits >= limitUnits) {
      d->storedUnits = limitUnits;
      d->monitorDone = true;
    }
  }
  current->FillInfo(slot, static_cast<uint8_t*>(buffer));
  return 1024;
}

bool InitQueue(int32_t slot, int32_t a, int32_t b) {
  SIM_LOG(QStringLiteral("paInitReadQueue(%1,%2,%3)").arg(slot).arg(a).arg(b));
  if (!current) return false;
  std::lock_guard<std::mutex> lock(current->mutex);
  if (SimStorageProbe::Device* d = current->DeviceOf(slot)) {
    d->queueOpen = true;
    d->running = true;
    d->openedMs = QDateTime::currentMSecsSinceEpoch();
  }
  return true;
}

bool ReadQueue(int32_t slot, uint32_t** data, int32_t* length) {
  if (data) *data = nullptr;
  if (length) *length = 0;
  if (!current) return false;
  std::lock_guard<std::mutex> lock(current->mutex);
  SimStorageProbe::Device* d = current->DeviceOf(slot);
  if (!d || !d->queueOpen) return false;
  ++d->queueReads;
  const SimStorageProbe::Knobs& k = current->knobs;
  if (k.noData || k.fullBeforeData) return true;
  // The device captures while it runs and has memory left.
  if (d->running && !d->stopped && !d->full) {
    int64_t target = d->produced + k.blocksPerPoll;
    if (k.blocksPerSecond > 0)
      target = (QDateTime::currentMSecsSinceEpoch() - d->openedMs) * k.blocksPerSecond / 1000;
    d->produced = std::max(d->produced, std::min(target, current->Blocks(*d)));
    if (k.fullAfterBlocks >= 0 && d->produced >= k.fullAfterBlocks) {
      d->produced = k.fullAfterBlocks;
      d->full = true;
    }
  }
  // While the device captures, the host lags behind by the latency.
  const int64_t lag = d->running && !d->stopped && !d->full ? k.latency : 0;
  if (d->consumed + lag >= d->produced || (d->full && !k.deliverAfterFull)) return true;
  current->lastBlock.assign(d->stream.constData() + d->consumed * kBlock,
                            d->stream.constData() + (d->consumed + 1) * kBlock);
  ++d->consumed;
  d->delivered += kBlock;
  if (data) *data = reinterpret_cast<uint32_t*>(current->lastBlock.data());
  if (length) *length = kBlock;
  return true;
}

void CloseQueue(int32_t slot) {
  SIM_LOG(QStringLiteral("paCloseReadQueue(%1)").arg(slot));
  if (!current) return;
  std::lock_guard<std::mutex> lock(current->mutex);
  if (SimStorageProbe::Device* d = current->DeviceOf(slot)) d->queueOpen = false;
}

bool SetTrigState(int32_t slot, int32_t state) {
  SIM_LOG(QStringLiteral("laSetTrigState(%1,%2)").arg(slot).arg(state));
  if (!current) return false;
  std::lock_guard<std::mutex> lock(current->mutex);
  if (SimStorageProbe::Device* d = current->DeviceOf(slot)) d->forced = state == 1;
  if (state == 1) {
    for (size_t i = 0; i < current->devices.size(); ++i) {
      SimStorageProbe::Device& d = current->devices[i];
      d.writeAtForce = uint16_t(current->Start(int(i)) + d.produced);
    }
  }
  return true;
}

bool PaRun(int32_t slot) {
  SIM_LOG(QStringLiteral("paRun(%1)").arg(slot));
  if (!current) return false;
  std::lock_guard<std::mutex> lock(current->mutex);
  // A forced trigger ends the capture; what is in the ring still drains.
  if (SimStorageProbe::Device* d = current->DeviceOf(slot); d && d->forced) d->stopped = true;
  return true;
}

bool PaStop(int32_t slot) {
  SIM_LOG(QStringLiteral("paStop(%1)").arg(slot));
  if (!current) return false;
  std::lock_guard<std::mutex> lock(current->mutex);
  if (SimStorageProbe::Device* d = current->DeviceOf(slot)) d->stopped = true;
  return true;
}

bool LaRun(int32_t slot) {
  SIM_LOG(QStringLiteral("laRun(%1)").arg(slot));
  if (!current) return false;
  std::lock_guard<std::mutex> lock(current->mutex);
  if (SimStorageProbe::Device* d = current->DeviceOf(slot)) d->monitorRunning = true;
  return true;
}

bool LaStop(int32_t slot) {
  SIM_LOG(QStringLiteral("laStop(%1)").arg(slot));
  if (!current) return false;
  std::lock_guard<std::mutex> lock(current->mutex);
  if (SimStorageProbe::Device* d = current->DeviceOf(slot)) d->monitorRunning = false;
  return true;
}

int32_t LaRead(int32_t slot, uint32_t* buffer, int32_t bytes) {
  SIM_LOG(QStringLiteral("laRead(%1,%2)").arg(slot).arg(bytes));
  if (!current || !buffer || bytes <= 0) return 0;
  std::lock_guard<std::mutex> lock(current->mutex);
  SimStorageProbe::Device* d = current->DeviceOf(slot);
  if (!d) return 0;
  uint8_t* out = reinterpret_cast<uint8_t*>(buffer);
  int32_t n = 0;
  if (!d->copySent) {
    // The transfer begins with a copy of the trigger information.
    const int skip = current->knobs.markerOffset == 512 ? 1536 : 1024;
    if (bytes < skip) return 0;
    std::memset(out, 0, size_t(skip));
    uint8_t info[1024];
    current->FillInfo(slot, info);
    std::memcpy(out + (skip - 1024), info, 1024);
    if (current->knobs.markerOffset == 512) {
      // The first half lacks the marker; the valid copy sits at byte 512.
      std::memset(out, 0, 512);
      std::memcpy(out + 512, info, 512);
      std::memcpy(out + 1024, info + 512, 512);
    }
    d->copySent = true;
    n = skip;
  }
  const int left = current->monitorRecords.size() - d->monitorRead;
  int room = bytes - n;
  if (current->knobs.readChunk > 0) room = std::min(room, current->knobs.readChunk);
  const int take = std::min(left, room);
  if (take > 0) {
    std::memcpy(out + n, current->monitorRecords.constData() + d->monitorRead, size_t(take));
    d->monitorRead += take;
    n += take;
  }
  return n;
}

#define SIM_SETTER(name, type)                                              \
  bool name##Fn(int32_t slot, type value) {                                 \
    SIM_LOG(QStringLiteral(#name "(%1,%2)").arg(slot).arg(quint64(value))); \
    return true;                                                            \
  }
SIM_SETTER(paSetSchmittEnable, bool)
SIM_SETTER(paSetSampleRate, uint64_t)
SIM_SETTER(paSetPassCnt, uint32_t)
SIM_SETTER(paSetTrigDelay, uint32_t)
SIM_SETTER(paEnableExtPin, bool)
SIM_SETTER(paSetChMaskLo, uint64_t)
SIM_SETTER(paSetChMaskHi, uint64_t)
SIM_SETTER(paEnablePureLAMode, bool)
SIM_SETTER(paEnableLAMode, bool)
SIM_SETTER(paEnableNoPAMode, bool)
SIM_SETTER(paSetVoltDetect, bool)
SIM_SETTER(paSetFreqOut, bool)
SIM_SETTER(paSetTrigIn, bool)
SIM_SETTER(paSetBlockSize, int32_t)
SIM_SETTER(paSetTimeOutValue, int32_t)
SIM_SETTER(paSetWatchDog, int32_t)

bool GlitchFn(int32_t slot, uint64_t mask, int32_t a, int32_t b) {
  SIM_LOG(QStringLiteral("paSetGlitchFilter(%1,%2,%3,%4)").arg(slot).arg(mask).arg(a).arg(b));
  return true;
}
bool ThresholdFn(int32_t slot, int32_t mv, uint32_t index) {
  SIM_LOG(QStringLiteral("paSetLAThresholdEx(%1,%2,%3)").arg(slot).arg(mv).arg(index));
  return true;
}
bool SendCmdFn(int32_t slot, int32_t type, void* data, int32_t length) {
  QString bytes;
  if (data && length > 0)
    bytes = QString::fromLatin1(QByteArray(static_cast<const char*>(data), length).toHex());
  SIM_LOG(QStringLiteral("paSendCmd(%1,%2,%3,%4)").arg(slot).arg(type).arg(length).arg(bytes));
  return true;
}
bool DdrFn(int32_t slot, uint32_t item, uint64_t value) {
  SIM_LOG(QStringLiteral("paSetDDRParam(%1,%2,%3)").arg(slot).arg(item).arg(value));
  return true;
}
bool SetInfoFn(int32_t slot, int32_t item, void* value) {
  SIM_LOG(QStringLiteral("paSetInfo(%1,%2,%3)")
              .arg(slot)
              .arg(item)
              .arg(value ? *static_cast<int32_t*>(value) : 0));
  return true;
}
bool StateModeFn(int32_t slot, bool clock, bool edge) {
  SIM_LOG(QStringLiteral("paSetStateMode(%1,%2,%3)").arg(slot).arg(clock).arg(edge));
  return true;
}
bool TuningFn(int32_t slot, int32_t item, uint64_t) {
  SIM_LOG(QStringLiteral("paTuningParam(%1,%2)").arg(slot).arg(item));
  return true;
}
bool TrigPosFn(int32_t slot, int32_t mib, uint32_t percent) {
  SIM_LOG(QStringLiteral("laSetTrigPos(%1,%2,%3)").arg(slot).arg(mib).arg(percent));
  return true;
}

}  // namespace

SimStorageProbe::SimStorageProbe(const Knobs& k) : knobs(k), saved_(DeviceApi::table) {
  devices.resize(size_t(std::max(1, std::min(8, k.devices))));
  for (size_t i = 0; i < devices.size(); ++i) {
    devices[i].stream = Records(int(i), k.recordsPerDevice);
    devices[i].produced = devices[i].consumed = 0;
    if (k.fullBeforeData) {
      // Full with blocks in its ring that it never hands out.
      devices[i].full = true;
      devices[i].produced = 5;
    }
  }
  // The monitor's memory holds its own records.
  monitorRecords = Records(9, int(k.monitorLimitMiB * 1048576u / 8u));
  current = this;
  DeviceApi::Table& t = DeviceApi::table;
  t.paGetInfo = GetInfo;
  t.laReadFWInfo = ReadFwInfo;
  t.paInitReadQueue = InitQueue;
  t.paReadQueueData = ReadQueue;
  t.paCloseReadQueue = CloseQueue;
  t.laSetTrigState = SetTrigState;
  t.paRun = PaRun;
  t.paStop = PaStop;
  t.laRun = LaRun;
  t.laStop = LaStop;
  t.laRead = LaRead;
  t.paSetSchmittEnable = paSetSchmittEnableFn;
  t.paSetGlitchFilter = GlitchFn;
  t.paSetSampleRate = paSetSampleRateFn;
  t.paSetLAThresholdEx = ThresholdFn;
  t.paSetPassCnt = paSetPassCntFn;
  t.paSetTrigDelay = paSetTrigDelayFn;
  t.paSendCmd = SendCmdFn;
  t.paEnableExtPin = paEnableExtPinFn;
  t.paSetChMaskLo = paSetChMaskLoFn;
  t.paSetChMaskHi = paSetChMaskHiFn;
  t.paSetDDRParam = DdrFn;
  t.paSetInfo = SetInfoFn;
  t.paEnablePureLAMode = paEnablePureLAModeFn;
  t.paEnableLAMode = paEnableLAModeFn;
  t.paEnableNoPAMode = paEnableNoPAModeFn;
  t.paSetVoltDetect = paSetVoltDetectFn;
  t.paSetFreqOut = paSetFreqOutFn;
  t.paSetTrigIn = paSetTrigInFn;
  t.paSetStateMode = StateModeFn;
  t.paSetBlockSize = paSetBlockSizeFn;
  t.paSetTimeOutValue = paSetTimeOutValueFn;
  t.paTuningParam = TuningFn;
  t.paSetWatchDog = paSetWatchDogFn;
  t.laSetTrigPos = TrigPosFn;
}

SimStorageProbe::~SimStorageProbe() {
  DeviceApi::table = saved_;
  current = nullptr;
}

SimStorageProbe* SimStorageProbe::Current() { return current; }

SimStorageProbe::Device* SimStorageProbe::DeviceOf(int slot) {
  return slot >= 0 && size_t(slot) < devices.size() ? &devices[size_t(slot)] : nullptr;
}

void SimStorageProbe::Log(const QString& call) {
  std::lock_guard<std::mutex> lock(mutex);
  calls.append(call);
}

void SimStorageProbe::FillInfo(int slot, uint8_t* block) {
  std::memset(block, 0, 1024);
  Device* d = DeviceOf(slot);
  if (!d || knobs.noMarker) return;
  for (int i = 0; i < 8; ++i) qToLittleEndian<quint32>(kMarker, block + 4 * i);
  const uint16_t w = uint16_t(Start(slot) + d->produced);
  const uint16_t r = uint16_t(Start(slot) + d->consumed);
  uint32_t status = 0;
  if (d->full) status |= 3u;
  uint32_t trigger = 0;
  uint32_t units = d->storedUnits;
  if (d->monitorRunning || d->monitorDone) {
    if (d->infoReads >= knobs.triggerAfterReads + knobs.lateTriggerReads) trigger |= 0x40000u;
    if (d->monitorDone) status |= 1u;
    qToLittleEndian<quint16>(uint16_t(d->infoReads), block + 44);
    qToLittleEndian<quint16>(0, block + 46);
  } else {
    qToLittleEndian<quint16>(w, block + 44);
    qToLittleEndian<quint16>(r, block + 46);
    units = uint32_t(d->produced * kBlock / 64);
  }
  qToLittleEndian<quint32>(units, block + 40);
  qToLittleEndian<quint32>(status, block + 48);
  qToLittleEndian<quint32>(trigger, block + 56);
}

QByteArray SimStorageProbe::Stream(int device) const {
  std::lock_guard<std::mutex> lock(mutex);
  return device >= 0 && size_t(device) < devices.size() ? devices[size_t(device)].stream : QByteArray();
}

QByteArray SimStorageProbe::Delivered(int device) const {
  std::lock_guard<std::mutex> lock(mutex);
  if (device < 0 || size_t(device) >= devices.size()) return QByteArray();
  const Device& d = devices[size_t(device)];
  return d.stream.left(d.delivered);
}

QByteArray SimStorageProbe::MonitorRecords() const { return monitorRecords; }

QStringList SimStorageProbe::Calls() const {
  std::lock_guard<std::mutex> lock(mutex);
  return calls;
}

int SimStorageProbe::CountCalls(const QString& prefix) const {
  std::lock_guard<std::mutex> lock(mutex);
  int n = 0;
  for (const QString& c : calls) n += c.startsWith(prefix) ? 1 : 0;
  return n;
}

void SimStorageProbe::ClearCalls() {
  std::lock_guard<std::mutex> lock(mutex);
  calls.clear();
}

void SimStorageProbe::SetFull(int device) {
  std::lock_guard<std::mutex> lock(mutex);
  if (Device* d = DeviceOf(device)) d->full = true;
}

uint16_t SimStorageProbe::WriteIndex(int device) const {
  std::lock_guard<std::mutex> lock(mutex);
  return uint16_t(Start(device) + devices[size_t(device)].produced);
}

uint16_t SimStorageProbe::WriteAtForce(int device) const {
  std::lock_guard<std::mutex> lock(mutex);
  return devices[size_t(device)].writeAtForce;
}

uint16_t SimStorageProbe::ReadIndex(int device) const {
  std::lock_guard<std::mutex> lock(mutex);
  return uint16_t(Start(device) + devices[size_t(device)].consumed);
}

int64_t SimStorageProbe::QueueReads(int device) const {
  std::lock_guard<std::mutex> lock(mutex);
  return devices[size_t(device)].queueReads;
}

void SimStorageProbe::SetNoData(bool on) {
  std::lock_guard<std::mutex> lock(mutex);
  knobs.noData = on;
  // Its queue starts now.
  for (Device& d : devices) d.openedMs = QDateTime::currentMSecsSinceEpoch();
}
