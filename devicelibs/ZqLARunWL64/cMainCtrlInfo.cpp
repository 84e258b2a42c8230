// Device information items: the numbered queries of paGetInfo and the few
// settings of paSetInfo, answered from the catalogue, the model tables, the
// latest information block and the POD ports.
#include <QMutexLocker>
#include <QString>
#include <cstring>

#include "ModelLookups.h"
#include "ModelTable.h"
#include "cMainCtrl.h"
#include "cParamHolder.h"
#include "cPktDevBinding.h"
#include "interface/ZqLARunCodes.h"
#include "la/cLaRun.h"
#include "params/cMsoCtrl.h"
#include "params/cParamBase.h"
#include "px/cPxCtrl.h"

namespace {

void putInt(void* buffer, int32_t v) { std::memcpy(buffer, &v, 4); }
int32_t getInt(const void* buffer) {
  int32_t v;
  std::memcpy(&v, buffer, 4);
  return v;
}
void putU32At(void* buffer, size_t at, uint32_t v) { std::memcpy(static_cast<uint8_t*>(buffer) + at, &v, 4); }

// Sample rate (MHz) to channel count by model flags (0x20, 0x10, others);
// a negative count -n means n channels in every group.
struct ChannelRow {
  int mhz;
  int counts[3];
};
constexpr ChannelRow kChannelCounts[] = {
    {4000, {-16, -16, -16}}, {2000, {32, 32, 4}},  {1000, {64, 64, 8}},
    {500, {128, 64, 16}},    {250, {128, 64, 32}}, {200, {128, 64, 32}},
};

// Protocol ids a family offers for selection (the protocol list items).
const std::vector<uint32_t>& protocolIds(int family, uint32_t model) {
  // LA modes, then the trigger firmware the LA page offers.
  static const std::vector<uint32_t> kLegacy = {
      300, 301, 302, 303, 304, 305, 306, 400, 600, 630, 640, 650, 660, 670, 820, 840, 0x2100514,
  };
  static const std::vector<uint32_t> kModel203 = {300, 301, 302};
  static const std::vector<uint32_t> kVn = {1300, 1301, 1302};
  static const std::vector<uint32_t> kMso = {2230, 2730};
  static const std::vector<uint32_t> kOther = {200};
  if (family == 1 && model == 203) return kModel203;
  if (family == 1 || family == 2 || family == 6) return kLegacy;
  if (family == 3 || family == 7) return kVn;
  if (family == 4 || family == 9) return kMso;
  return kOther;
}

}  // namespace

bool cMainCtrl::GetModelFlags(uint32_t* flags) const {
  const cModelRecord* record = ModelRecord();
  if (flags) *flags = record ? record->featureFlags : 0;
  return record != nullptr;
}

int cMainCtrl::GetUSBLinkType() { return binding_ ? binding_->GetUSBType(deviceIndex_) : 0; }

bool cMainCtrl::GetInfo(int item, void* buffer) {
  if (!buffer || item <= 0 || item == zqlarun::kInfoUsbLinkType || item > zqlarun::kInfoFreshFirmwareInfo)
    return false;
  const int family = FamilyCode();
  const uint32_t model = ModelCode();
  const cModelRecord* record = ModelRecord();
  uint32_t flags = 0;
  GetModelFlags(&flags);
  const bool rateFamilies =
      IsLegacyLa() || family == 4 || family == 9 || family == 11 || (model >= 130 && model <= 143);
  uint8_t* bytes = static_cast<uint8_t*>(buffer);
  switch (item) {
    case zqlarun::kInfoMainListCount:
      putInt(buffer, mainCount_);
      return true;
    case zqlarun::kInfoMainListEntry: {
      const int i = getInt(buffer);
      if (i < 0 || i >= mainCount_) return false;
      std::memset(bytes + 4, 0, 16);
      std::memcpy(bytes + 4, names_[size_t(i)].data(), 15);
      putU32At(buffer, 20, mainIds_[size_t(i)]);
      return true;
    }
    case zqlarun::kInfoModelDescription:
    case zqlarun::kInfoModelDescription22:
    case zqlarun::kInfoModelDescription23: {
      // The model description record: name, model code and flags.
      if (!record) return false;
      std::memset(bytes, 0, 32);
      if (record->name) std::strncpy(reinterpret_cast<char*>(bytes), record->name, 15);
      putU32At(buffer, 16, record->modelCode);
      putU32At(buffer, 20,
               item == zqlarun::kInfoModelDescription ? record->featureFlags : record->modelNumber);
      putU32At(buffer, 24, static_cast<uint32_t>(item));
      return true;
    }
    case zqlarun::kInfoSerialText: {
      if (!binding_) return false;
      QString text;
      if (!binding_->GetSerialText(deviceIndex_, &text)) return false;
      const QByteArray latin = text.toLatin1();
      std::memcpy(bytes, latin.constData(), size_t(latin.size()));
      bytes[latin.size()] = 0;
      return true;
    }
    case zqlarun::kInfoPodCount: {
      int v;
      if (IsLegacyLa())
        v = (flags & 0x20) ? 4 : (flags & 0x10) ? 2 : model == 300 ? 2 : 4;
      else if (family != 0)
        v = (flags & 0x40) ? 1 : 2;
      else
        v = 1;
      putInt(buffer, v);
      return true;
    }
    case zqlarun::kInfoPodWidth:
      putInt(buffer, IsLegacyLa() ? (family == 3 || family == 7 ? 8 : 32)
                                  : (family == 4 || family == 9 || family == 11 ? 8 : 16));
      return true;
    case zqlarun::kInfoMemoryMiB:
      putInt(buffer, record ? static_cast<int32_t>(record->modelNumber) : 0);
      return true;
    case zqlarun::kInfoMaxRate:
      putInt(buffer, rateFamilies ? modellookups::GetFirmwareMaxRate(currentFirmware_, model) : 2);
      return true;
    case zqlarun::kInfoChannelsAtRate: {
      if (!(IsLegacyLa() || family == 11)) {
        putInt(buffer, 16);
        return true;
      }
      const int column = family == 11 ? 2 : (flags & 0x20) ? 0 : (flags & 0x10) ? 1 : 2;
      const int key = getInt(buffer);
      for (const ChannelRow& row : kChannelCounts)
        if (row.mhz == key) putInt(buffer, row.counts[column]);
      return true;
    }
    case zqlarun::kInfoRateWord:
      if (IsLegacyLa() || family == 4 || IsPodMso()) putInt(buffer, 0x3E80020);
      return true;
    case zqlarun::kInfoFirmwareInfo:
      if (family == 11) {
        if (LaRun().queue.GetFWInfo(false)) std::memcpy(bytes, infoBlock_.data(), infoBlock_.size());
      } else if (IsLegacyLa() || family == 4 || IsPodMso()) {
        std::memcpy(bytes, infoBlock_.data(), infoBlock_.size());
      }
      return true;
    case zqlarun::kInfoModelFlags:
      putInt(buffer, static_cast<int32_t>(flags));
      return true;
    case zqlarun::kInfoPodInfo:
      return ReadPodInfo(bytes);
    case zqlarun::kInfoPodKind:
      GetPodKindDescriptor(getInt(buffer), bytes);
      return true;
    case zqlarun::kInfoAnyKindListCount:
      putInt(buffer, anyKindCount_);
      return true;
    case zqlarun::kInfoAnyKindListEntry: {
      const int i = getInt(buffer);
      if (i < 0 || i >= anyKindCount_) return false;
      putU32At(buffer, 20, anyKindIds_[size_t(i)]);
      return true;
    }
    case zqlarun::kInfoModelCode:
      putInt(buffer, static_cast<int32_t>(model));
      return true;
    case zqlarun::kInfoSampleWordBits:
      putInt(buffer, family == 3 || family == 7 || family == 11 ? 32
                     : IsWideGroupA() || IsWideGroupB()         ? 288
                                                                : 256);
      return true;
    case zqlarun::kInfoProtocolListCount:
      putInt(buffer, static_cast<int32_t>(protocolIds(family, model).size()));
      return true;
    case zqlarun::kInfoProtocolListEntry: {
      const auto& ids = protocolIds(family, model);
      const int i = getInt(buffer);
      if (i < 0 || size_t(i) >= ids.size()) return false;
      putU32At(buffer, 20, ids[size_t(i)]);
      return true;
    }
    case zqlarun::kInfoMsoStatus:
    case zqlarun::kInfoMsoStatus8: {
      zqparams::cMsoCtrl* mso = MsoCtrl();
      const bool laMode = IsLAModeFW(kNoFirmware);
      if (IsPodMso() && laMode && mso) {
        QMutexLocker lock(&deviceLock_);
        return item == zqlarun::kInfoMsoStatus ? mso->ReadStatus32(bytes) : mso->ReadStatus8Raw(bytes);
      }
      if (!laMode || !mso) return false;
      uint8_t status[zqparams::cMsoCtrl::kStatus8Size];
      QMutexLocker lock(&deviceLock_);
      if (!mso->ReadStatus8Raw(status)) return false;
      uint32_t first;
      std::memcpy(&first, status, 4);
      if ((first >> 16) != 0x2686) return false;
      std::memcpy(bytes, status, sizeof status);
      return true;
    }
    case zqlarun::kInfoDoubleRate: {
      int v = record ? (record->featureByte & 1) : 0;
      if (family != 4 && family != 9)
        v = v && modellookups::IsDoubleRateFirmware(currentFirmware_, sampleRate_, model) ? 1 : 0;
      putInt(buffer, v);
      return true;
    }
    case zqlarun::kInfoStackMode:
      putInt(buffer, record ? (record->featureByte >> 1) & 1 : 0);
      return true;
    case zqlarun::kInfoMsoCalibration: {
      zqparams::cMsoCtrl* mso = MsoCtrl();
      if (!mso || currentFirmware_ != 22) return false;
      QMutexLocker lock(&deviceLock_);
      return mso->ReadCalibration(bytes);
    }
    case zqlarun::kInfoFirmwareRate: {
      const int32_t id = getInt(buffer);
      uint32_t outFlags;
      std::memcpy(&outFlags, bytes + 4, 4);
      int64_t rate = 200000000;
      outFlags &= ~1u;
      if (rateFamilies) {
        rate = int64_t(modellookups::GetFirmwareMaxRate(static_cast<uint32_t>(id), model)) * 100000000;
        const bool feature = record && (record->featureByte & 1);
        const bool doubled = family == 4 || family == 9 ||
                             modellookups::IsDoubleRateFirmware(currentFirmware_, sampleRate_, model);
        if (feature && doubled) outFlags |= 1;
      }
      std::memcpy(bytes + 4, &outFlags, 4);
      std::memcpy(bytes + 8, &rate, 8);
      return true;
    }
    case zqlarun::kInfoPodInfoCached:
      if (podInfoValid_) {
        std::memcpy(bytes, podInfo_.data(), podInfo_.size());
        return true;
      }
      return ReadPodInfo(bytes);
    case zqlarun::kInfoPacketListCount:
      putInt(buffer, family == 11 ? packetCount_ : 0);
      return true;
    case zqlarun::kInfoPacketListEntry: {
      const int i = getInt(buffer);
      if (family != 11 || i < 0 || i >= packetCount_) return false;
      putU32At(buffer, 20, packetIds_[size_t(i)]);
      return true;
    }
    case zqlarun::kInfoPacketStatus: {
      zqpx::cPxCtrl* px = PxCtrl();
      if (!px) return false;
      putInt(buffer, px->TakenCount());
      return true;
    }
    case zqlarun::kInfoFreshFirmwareInfo: {
      if (!IsLegacyLa() && family != 4 && !IsPodMso()) return false;
      cPaReadQueue& queue = LaRun().queue;
      // A fetch now would lose the data an earlier search kept back.
      if (!queue.TimerRunning() || queue.NormalWaiting() || queue.PendingTail() != 0) return false;
      QMutexLocker lock(&deviceLock_);
      queue.GetFWInfo(true);
      if (!queue.InfoComplete()) return false;
      std::memcpy(bytes, infoBlock_.data(), infoBlock_.size());
      return true;
    }
    default:
      return false;
  }
}

bool cMainCtrl::SetInfo(int item, void* pointer) {
  if (!pointer) return false;
  switch (item) {
    case zqlarun::kSetInfoMsoRegisters: {
      zqparams::cMsoCtrl* mso = MsoCtrl();
      if (!mso || currentFirmware_ != 21) return false;
      const uint32_t value = static_cast<uint32_t>(getInt(pointer));
      QMutexLocker lock(&deviceLock_);
      return mso->WriteRegister(1, 0xFFFFFFFF, value) && mso->WriteRegister(2, 0xFFFFFFFF, value) &&
             mso->SetRegisterBit(0);
    }
    case zqlarun::kSetInfoFanControl:
      fanControl_ = static_cast<uint32_t>(getInt(pointer));
      return true;
    case zqlarun::kSetInfoReadLimit:
      // The read limit of the protocol-analyzer read queue.
      readLimit_ = getInt(pointer);
      return true;
    default:
      return false;
  }
}

bool cMainCtrl::GetChActivity(uint8_t* buffer, int channels) {
  if (!buffer || channels <= 0) return false;
  const int family = FamilyCode();
  zqparams::cMsoCtrl* mso = MsoCtrl();
  if (mso && IsLAModeFW(kNoFirmware)) {
    if (currentFirmware_ == 19) return false;
    uint8_t status[zqparams::cMsoCtrl::kStatus8Size];
    {
      QMutexLocker lock(&deviceLock_);
      mso->SetRegisterBit(0 | 25u << 16);
      if (!mso->ReadStatus8(status)) return false;
    }
    std::memset(buffer, 0, size_t(2 * channels + 7) / 8);
    uint32_t w;
    std::memcpy(&w, status + 8, 4);
    for (int i = 0; i < channels && i < 16; ++i) {
      const int v = (w >> (16 + i)) & 1 ? 3 : (w >> i) & 1 ? 2 : 1;
      buffer[2 * i / 8] = static_cast<uint8_t>(buffer[2 * i / 8] | v << (2 * i % 8));
    }
    return true;
  }
  if (family == 0 || !binding_) return false;
  // The latest information block carries the activity bits from byte 96.
  std::array<uint8_t, kInfoBlockSize> block = infoBlock_;
  uint32_t first;
  std::memcpy(&first, block.data(), 4);
  const uint8_t* at = block.data();
  if (first != kInfoMarker) {
    std::memcpy(&first, block.data() + 512, 4);
    if (first != kInfoMarker) return false;
    at += 512;
  }
  std::memcpy(buffer, at + 96, std::min<size_t>(32, size_t(2 * channels + 7) / 8));
  return true;
}
