// POD ports: what is plugged into the probe ports, the POD class that
// selects the firmware lists of the mixed-signal models, and the POD
// threshold DACs.
#include <strings.h>

#include "zqplatform/ByteOrder.h"
#include <QMutexLocker>
#include <cmath>
#include <cstring>

#include "cMainCtrl.h"
#include "cParamHolder.h"
#include "cPktDevBinding.h"
#include "cPodPort.h"
#include "params/cParamBase.h"
#include "px/cPxCtrl.h"

namespace {

struct PodKindName {
  const char* name;
  int kind;
};
constexpr PodKindName kPodKinds[] = {
    {"LA POD", 2},          {"SD3.0 POD", 3},     {"SD4.0 POD", 4},    {"EMMC POD", 5},
    {"NAND Flash POD", 6},  {"NAND LVDS POD", 8}, {"LA POD(LVDS)", 9}, {"UFS POD", 12},
    {"MIPI D-PHY POD", 13}, {"SGMII POD", 14},    {"eDP POD", 15},     {"ZE4Z-IRE", 16},
    {"VA-ZER2", 17},        {"Dizu. ROV", 18},    {"RE4Z-ARU 3v", 19}, {"DI-RAV 3o", 20},
};

// Per kind and port entry: in use, channels, first channel, signal code.
struct PortEntry {
  int inUse, channels, first, signal;
};
constexpr PortEntry kOff{0, 0, 0, 4};
constexpr PortEntry kPlainLa[4] = {{1, 8, 0, 4}, {1, 8, 8, 5}, {1, 8, 16, 4}, {1, 8, 24, 5}};
constexpr PortEntry kStorage[4] = {{1, 8, 0, 2}, {1, 8, 8, 4}, {1, 6, 16, 0}, {1, 0, 24, 1}};
constexpr PortEntry kNand[4] = {{1, 4, 4, 6}, {1, 8, 8, 5}, {1, 8, 16, 4}, {1, 8, 24, 5}};
constexpr PortEntry kDescriptors[21][4] = {
    {kOff, kOff, kOff, kOff},
    {{1, 16, 0, 5}, kOff, kOff, kOff},
    {kPlainLa[0], kPlainLa[1], kPlainLa[2], kPlainLa[3]},
    {kStorage[0], kStorage[1], kStorage[2], kStorage[3]},
    {kStorage[0], kStorage[1], kStorage[2], kStorage[3]},
    {{1, 4, 4, 10}, {1, 8, 8, 4}, {1, 8, 16, 8}, {1, 8, 24, 9}},
    {kNand[0], kNand[1], kNand[2], kNand[3]},
    {{1, 32, 0, 5}, kOff, kOff, kOff},
    {{1, 4, 4, 14}, kNand[1], kNand[2], kNand[3]},
    {{1, 8, 0, 14}, kNand[1], kNand[2], kNand[3]},
    {{0, 8, 0, 4}, {0, 8, 8, 4}, {0, 8, 16, 4}, {0, 8, 24, 4}},
    {{0, 8, 0, 4}, {0, 8, 8, 4}, {1, 8, 16, 4}, {1, 8, 24, 5}},
    {kNand[0], kNand[1], kNand[2], kNand[3]},
    {{0, 4, 4, 18}, {0, 8, 8, 16}, {0, 8, 16, 16}, {0, 8, 24, 16}},
    {kNand[0], kNand[1], kNand[2], kNand[3]},
    {kNand[0], kNand[1], kNand[2], kNand[3]},
    {kPlainLa[0], kPlainLa[1], kOff, kOff},
    {kPlainLa[0], kPlainLa[1], kPlainLa[2], kPlainLa[3]},
    {kPlainLa[0], kPlainLa[1], kOff, kOff},
    {kPlainLa[0], kPlainLa[1], kOff, kOff},
    {kPlainLa[0], kPlainLa[1], kPlainLa[2], kPlainLa[3]},
};
// Kinds whose entry 0 carries 2 in its seventh word.
bool markedKind(int kind) {
  return (kind >= 3 && kind <= 6) || kind == 8 || kind == 9 || (kind >= 12 && kind <= 15);
}

bool groupA(int kind) { return kind == 16 || kind == 18 || kind == 19; }
bool groupB(int kind) { return kind == 17 || kind == 20; }

using zqplatform::put16;
using zqplatform::put32;

// The maker's POD models by model-name prefix.
struct PodClassPrefix {
  const char* prefix;
  int podClass;
};
constexpr PodClassPrefix kClassPrefixes[] = {
    {"ZPA3-", 0x3000}, {"ZPB3-", 0x3000}, {"ZPA2-", 0x2000}, {"ZPB2-", 0x2000}, {"ZPA1-", 0x1000},
};
constexpr const char* kOlderClass3Models[] = {"ZP3000", "ZP3100"};

}  // namespace

int cMainCtrl::GetPodKind(const char* name) {
  if (!name) return 0;
  for (const PodKindName& k : kPodKinds)
    if (std::strcmp(name, k.name) == 0) return k.kind;
  return 0;
}

bool cMainCtrl::GetPodKindDescriptor(int kind, uint8_t* buffer) {
  if (!buffer || kind < 0 || kind > 20) return false;
  std::memset(buffer, 0, kPodKindDescriptorSize);
  for (int e = 0; e < 4; ++e) {
    uint8_t* entry = buffer + 32 * e;
    const PortEntry& p = kDescriptors[kind][e];
    put32(entry, e == 0 ? kind : 0);
    put32(entry + 4, p.inUse);
    put32(entry + 8, p.channels);
    put32(entry + 12, p.first);
    put32(entry + 16, p.signal);
    if (e == 0 && markedKind(kind)) put32(entry + 24, 2);
  }
  return true;
}

uint32_t cMainCtrl::PodClassOfModel(const char* model) const {
  if (!model) return 0;
  for (const char* older : kOlderClass3Models)
    if (strncasecmp(model, older, 6) == 0) return 0x3000;
  for (const PodClassPrefix& p : kClassPrefixes)
    if (strncasecmp(model, p.prefix, 5) == 0) return uint32_t(p.podClass);
  return 0;
}

bool cMainCtrl::PodPresence(uint8_t* mask) {
  *mask = 0;
  // The presence probe answers through the mask; its result only says
  // whether the port named in the call answered.
  binding_->RW_TCA(deviceIndex_, mask, GetPortSelector(), 0, 24, 0);
  return true;
}

bool cMainCtrl::ReadPodInfo(uint8_t* record) {
  if (!binding_ || !record) return false;
  // The packet command channel serialises its own calls.
  if (IsPxFamily()) return ReadPxPodInfo(record);
  QMutexLocker lock(&deviceLock_);
  return ReadPodInfoLocked(record);
}

bool cMainCtrl::ReadPodInfoLocked(uint8_t* record) {
  // An absent POD and a device that does not answer read alike through
  // the expanders; only the second is a failure.
  if (!IsPxFamily() && !binding_->IsConnected(deviceIndex_)) return false;
  std::array<uint8_t, kPodInfoSize> info{};
  zqparams::cParamBase* encoder = Encoder();
  if (IsXrnFamily()) {
    uint8_t mask = 0;
    PodPresence(&mask);
    uint32_t groupAMask = 0;
    for (int p = 0; p < kPorts; ++p) {
      int kind = 0;
      uint8_t calibration[cPodPort::kCalibrationSize] = {};
      cPodPort* port = podPorts_[size_t(p)].get();
      bool hasCalibration = false;
      if (((mask >> p) & 1) && port && port->Refresh(&hasCalibration)) {
        const std::string name = port->IdentityText();
        std::memcpy(&info[size_t(8 + 16 * p)], name.data(), std::min<size_t>(name.size(), 15));
        kind = GetPodKind(name.c_str());
        if ((groupA(kind) || groupB(kind)) && hasCalibration && !port->ReadCalibration(calibration))
          std::memset(calibration, 0, sizeof calibration);
        if (groupA(kind)) groupAMask |= 1u << p;
      }
      put16(&info[size_t(2 * p)], static_cast<uint16_t>(kind));
      if (encoder) encoder->SetProbeCalibration(p, calibration);
    }
    if (encoder) encoder->SetProbeMask(groupAMask);
  } else if (IsPodMso()) {
    uint8_t present = 0;
    binding_->RW_TCA(deviceIndex_, &present, -3, 16, 24, 0);
    cPodPort* port = podPorts_[0].get();
    bool hasCalibration = false;
    uint8_t calibration[cPodPort::kCalibrationSize] = {};
    if (present && port && port->Refresh(&hasCalibration) && port->ReadCalibration(calibration)) {
      if (encoder) encoder->SetProbeCalibration(0, calibration);
      put16(&info[0], 1);
    }
  } else if (!IsPxFamily()) {
    put16(&info[0], FamilyCode() == 3 ? 7 : 1);
  }
  std::memcpy(record, info.data(), info.size());
  podInfo_ = info;
  podInfoValid_ = true;
  return true;
}

bool cMainCtrl::ReadPxPodInfo(uint8_t* record) {
  zqpx::cPxCtrl* px = PxCtrl();
  if (!px) return false;
  const bool askPort0 = (record[0] | record[1]) != 0;
  const bool askPort1 = (record[2] | record[3]) != 0;
  std::array<uint8_t, kPodInfoSize> info{};
  if (askPort0) {
    std::array<uint8_t, kPxPortRecordSize> port{};
    put16(&info[0], px->ReadPortInfo(0, port.data()) && PxPodIdentified(port.data(), 0) ? kPxPodOnPort0 : 0);
  }
  if (askPort1) {
    std::array<uint8_t, kPxPortRecordSize> port{};
    uint8_t calibration[cPodPort::kCalibrationSize] = {};
    const bool found = px->ReadPortInfo(1, port.data()) && PxPodIdentified(port.data(), 1) &&
                       px->ReadPortCalibration(calibration);
    if (found)
      if (zqparams::cParamBase* encoder = Encoder()) encoder->SetProbeCalibration(1, calibration);
    put16(&info[2], found ? 1 : 0);
  }
  std::memcpy(record, info.data(), info.size());
  podInfo_ = info;
  podInfoValid_ = true;
  return true;
}

bool cMainCtrl::PxPodIdentified(const uint8_t* portRecord, int port) {
  // The identity text of port 0 lies at byte 8, of port 1 at byte 24.
  return portRecord[port == 0 ? 8 : 24] != 0;
}

std::string cMainCtrl::PxPodModel(const uint8_t* portRecord, int port) {
  const char* model = reinterpret_cast<const char*>(portRecord + (port == 0 ? 136 : 168));
  return std::string(model, strnlen(model, 32));
}

bool cMainCtrl::DetectPxPodClass() {
  zqpx::cPxCtrl* px = PxCtrl();
  if (!px) return false;
  std::array<uint8_t, kPxPortRecordSize> port0{}, port1{};
  const bool has0 = px->ReadPortInfo(0, port0.data()) && PxPodIdentified(port0.data(), 0);
  const bool has1 = px->ReadPortInfo(1, port1.data()) && PxPodIdentified(port1.data(), 1);
  QMutexLocker lock(&deviceLock_);
  uint32_t podClass = has0 ? 0x2000 : 0;
  if (has1) {
    const uint32_t model = PodClassOfModel(PxPodModel(port1.data(), 1).c_str());
    if (model == 0x3000)
      podClass = 0x3000;
    else if (podClass != 0x2000 && model != 0)
      podClass = model;
  }
  livePodMask_ = static_cast<int>(podClass);
  return podClass != 0;
}

bool cMainCtrl::SetPxThreshold() {
  zqpx::cPxCtrl* px = PxCtrl();
  if (!px) return true;
  if (!podInfoValid_ || (podInfo_[2] | podInfo_[3] << 8) == 0) return true;
  zqparams::cParamBase* encoder = Encoder();
  bool ok = true;
  // The POD's threshold DAC takes a command byte (0x31 for group 0, 0x30
  // for group 1) and the code, high byte first.
  for (int group = 0; group < 2; ++group) {
    const int code = encoder ? encoder->GetThreshold(group) : 0;
    uint8_t bytes[3] = {static_cast<uint8_t>(group == 0 ? 0x31 : 0x30), static_cast<uint8_t>(code >> 8),
                        static_cast<uint8_t>(code)};
    ok = px->RegisterTransfer(bytes, 3, 1, kPxPodDacAddress, true) && ok;
  }
  return ok;
}

bool cMainCtrl::DetectPods() {
  if (IsPxFamily()) return DetectPxPodClass();
  if (!eeprom_) return false;
  if (IsPodMso()) {
    QMutexLocker lock(&deviceLock_);
    cPodPort* port = podPorts_[0].get();
    if (!port || livePodMask_ != 0) return livePodMask_ != 0;
    const uint32_t remembered = currentFirmware_;
    lock.unlock();
    ChangeFWCode(2230);
    lock.relock();
    uint8_t present = 0;
    binding_->RW_TCA(deviceIndex_, &present, -3, 16, 24, 0);
    bool hasCalibration = false;
    if (present && port->Refresh(&hasCalibration))
      livePodMask_ = static_cast<int>(PodClassOfModel(port->ModelName().c_str()));
    lock.unlock();
    if (remembered != kNoFirmware) ChangeFWCode(remembered);
    return livePodMask_ != 0;
  }
  return false;
}

bool cMainCtrl::SetPodThreshold(int port) {
  if (IsPxFamily()) return SetPxThreshold();
  if (!binding_) return true;
  uint8_t info[kPodInfoSize];
  if (!ReadPodInfo(info)) return false;
  QMutexLocker lock(&deviceLock_);
  uint8_t mask = 0;
  PodPresence(&mask);
  zqparams::cParamBase* encoder = Encoder();
  bool result = true;
  for (int p = 0; p < kPorts; ++p) {
    if ((port != -1 && p != port) || !((mask >> p) & 1)) continue;
    const int kind = info[2 * p] | info[2 * p + 1] << 8;
    const cPodPort* pod = podPorts_[size_t(p)].get();
    const uint8_t property = pod ? pod->PropertyByte() : 0;
    struct Dac {
      uint32_t code;
      uint8_t mask;
      int entry;
    };
    std::vector<Dac> dacs;
    for (int k = 0; k < 4; ++k) {
      const PortEntry& e = kDescriptors[kind][k];
      const int value = encoder ? encoder->GetThreshold(p + 4 * k) : 0;
      const int s = e.signal;
      uint32_t code;
      if (value < 100000) {
        const double x = value / 1000.0;
        if (s < 4 || (s >= 8 && s < 12)) {
          code = static_cast<uint32_t>(std::trunc((x - 5.0427083) / -0.0217917));
        } else if (s < 8) {
          float offset = 0, gain = 0;
          if (groupA(kind) || groupB(kind)) {
            if (encoder && encoder->GetProbeCalibration(p, k, &offset, &gain))
              code = static_cast<uint32_t>(std::trunc(gain * x * 1000 + offset)) << 4;
            else if (groupA(kind))
              code = static_cast<uint32_t>(std::trunc((x + 28.15788) / 0.00102796));
            else
              code = static_cast<uint32_t>(std::trunc((x + 33.891) / 0.00196875));
          } else {
            code = static_cast<uint32_t>(std::trunc((x + 0.847083) / 0.02184375)) & 0xFF;
          }
        } else {
          continue;
        }
      } else {
        const uint32_t r = static_cast<uint16_t>(value - 100000);
        if (s >= 16 && s < 20)
          code = property == 1 ? r + 7 : r;
        else
          code = groupA(kind) || groupB(kind) ? r << 4 : r;
      }
      if (groupA(kind) || groupB(kind)) {
        dacs.push_back({code, static_cast<uint8_t>(1u << k), k});
        continue;
      }
      bool merged = false;
      for (Dac& d : dacs)
        if (d.code == code) d.mask = static_cast<uint8_t>(d.mask | 1u << k), merged = true;
      if (!merged) dacs.push_back({code, static_cast<uint8_t>(1u << k), k});
    }
    for (const Dac& d : dacs) {
      uint8_t bytes[3];
      if (groupA(kind) || groupB(kind)) {
        if (groupA(kind) && d.entry > 1) continue;
        bytes[0] = static_cast<uint8_t>(0x30 | (d.entry & 1));
        bytes[1] = static_cast<uint8_t>(d.code >> 8);
        bytes[2] = static_cast<uint8_t>(d.code);
        result = binding_->RW_TCA(deviceIndex_, bytes, 3, p, d.entry < 2 ? 32 : 36, 1) && result;
      } else {
        bytes[0] = static_cast<uint8_t>(d.mask & 0x0F);
        bytes[1] = static_cast<uint8_t>(0x20 | ((d.code >> 4) & 0x0F));
        bytes[2] = static_cast<uint8_t>((d.code << 4) & 0xFF);
        result = binding_->RW_TCA(deviceIndex_, bytes, 3, p, 24, 1) && result;
      }
    }
  }
  return result;
}
