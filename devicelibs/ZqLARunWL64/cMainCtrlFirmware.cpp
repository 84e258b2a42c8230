// The device's firmware catalogue (the pack entries its model may run) and
// firmware change: resolving an id to its pack entry, downloading the image
// with retries, verifying high-rate images through one capture block.
#include <strings.h>
#include <QMutexLocker>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "FwPackLibrary.h"
#include "ModelTable.h"
#include "RunLibraryLog.h"
#include "cMainCtrl.h"
#include "cParamHolder.h"
#include "cPktDevBinding.h"
#include "interface/ZqLARunCodes.h"
#include "params/cMsoCtrl.h"
#include "params/cParamBase.h"
#include "zqplatform/Sleep.h"

namespace {

enum CallSite : uint32_t { kSiteFirmware = 411 };
constexpr int kDownloadAttempts = 5;
constexpr int32_t kVerifyReadTimeOutMs = 100;
constexpr uint32_t kControlMessageMagic = 0x29993275;

// Firmware lists by POD class of the POD-port MSO models and the packet
// family: index 0 without a class, then 0x1000, 0x2000, 0x3000.
const std::vector<uint32_t> kMsoOwn[4] = {
    {2730, 2230}, {2230, 2730}, {2230, 2730, 19, 21, 22}, {2230, 2730, 19, 21, 22, 9730}};
const std::vector<uint32_t> kMsoAny[4] = {{2730, 2230, 19, 21, 22},
                                          {2230, 2730, 19, 21, 22},
                                          {2230, 2730, 19, 21, 22},
                                          {2230, 2730, 19, 21, 22, 9730}};
const std::vector<uint32_t> kPxOwn[4] = {{0x5100000, 0x5100200, 0x5100100, 0x5100400},
                                         {0x5100000, 0x5100400},
                                         {0x5100000, 0x5100200, 0x5100400},
                                         {0x5100000, 0x5100200, 0x5100100, 0x5100400}};

int classIndex(int podClass) {
  switch (podClass) {
    case 0x1000:
      return 1;
    case 0x2000:
      return 2;
    case 0x3000:
      return 3;
    default:
      return 0;
  }
}

bool listed(const uint32_t* ids, uint32_t id) {
  for (int i = 0; i < 512 && ids[i] != 0; ++i)
    if (ids[i] == id) return true;
  return false;
}

}  // namespace

bool cMainCtrl::BuildFWList(int mode) {
  mainCount_ = anyKindCount_ = packetCount_ = 0;
  if (mode != -1) connectMode_ = mode;
  for (auto& name : names_) name.fill(0);
  mainIds_.fill(0);
  anyKindIds_.fill(0);
  packetIds_.fill(0);
  if (!pack_ || !pack_->FW_GetModeNum || !pack_->FW_GetType || !pack_->FW_GetUniqueID) return true;
  const int n = pack_->FW_GetModeNum();
  const int family = FamilyCode();
  const uint32_t model = ModelCode();
  for (int i = 0; i < n && mainCount_ < kCatalogueSize && anyKindCount_ < kCatalogueSize; ++i) {
    const int kind = pack_->FW_GetType(i);
    const uint32_t id = pack_->FW_GetUniqueID(i);
    char name[64] = {};
    if (pack_->FW_GetName) pack_->FW_GetName(i, name);
    std::memcpy(names_[size_t(mainCount_)].data(), name, 15);
    names_[size_t(mainCount_)][15] = 0;
    mainIds_[size_t(mainCount_)] = id;
    anyKindIds_[size_t(anyKindCount_)] = id;
    if (kind == 2 && (id & 0xFF) == 0 && packetCount_ < kCatalogueSize)
      packetIds_[size_t(packetCount_++)] = id;
    if (kind == connectMode_ && IsFWSupported(id, true)) {
      ++mainCount_;
      ++anyKindCount_;
    } else if (IsFWSupported(id, false)) {
      ++anyKindCount_;
    } else if (kind == 3) {
      switch (id) {
        case 10:
          initFirmware_ = 10;
          if (family == 0 && model >= 130 && model <= 139) initFirmware_ = 27;
          if (family == 0 && model >= 140) initFirmware_ = 29;
          break;
        case 11:
          dataFirmware_ = 11;
          break;
        case 14:
        case 15:
          initFirmware_ = binding_ && (family == 3 || family == 7) ? 15 : 14;
          break;
        case 20:
          if (family == 4) initFirmware_ = 20, dataFirmware_ = 11;
          break;
        case 25:
          if (family == 9) initFirmware_ = 25, dataFirmware_ = 11;
          break;
        default:
          break;
      }
    }
  }
  // Bubble sort by name, case-insensitive; ids move with their names.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int i = 0; i + 1 < mainCount_; ++i) {
      if (strcasecmp(names_[size_t(i)].data(), names_[size_t(i + 1)].data()) > 0) {
        std::swap(names_[size_t(i)], names_[size_t(i + 1)]);
        std::swap(mainIds_[size_t(i)], mainIds_[size_t(i + 1)]);
        swapped = true;
      }
    }
  }
  return true;
}

bool cMainCtrl::IsFWSupported(uint32_t id, bool ownKind) const {
  const cModelRecord* record = ModelRecord();
  if (!record) return false;
  const int family = FamilyCode();
  const bool legacy = family == 1 || family == 2 || family == 3 || family == 6 || family == 7;
  if (!(legacy && ownKind)) {
    if (IsPodMso() || family == 11) {
      const int k = offline_ ? 3 : classIndex(livePodMask_);
      const std::vector<uint32_t>& list = family == 11 ? kPxOwn[k] : (ownKind ? kMsoOwn[k] : kMsoAny[k]);
      return std::find(list.begin(), list.end(), id) != list.end();
    }
  }
  if (listed(record->ownKindIds, id)) return true;
  return !ownKind && listed(record->additionalIds, id);
}

uint32_t cMainCtrl::FromLegacyFWID(uint32_t a) const {
  const uint32_t model = ModelCode();
  if (FamilyCode() != 0 || model < 130) return a;
  const uint32_t base = model <= 139 ? 0x1200000 : 0x1300000;
  if (a > 0x10FFFFF) return base + (a & 0xFFFF);
  if (a == 16 || a == 28) return model < 140 ? 26 : 28;
  return base + 50 * a;
}

uint32_t cMainCtrl::ToLegacyFWID(uint32_t a) const {
  if (FamilyCode() != 0 || ModelCode() < 130 || a < 0x10000) return a;
  const uint32_t k = (a & 0xFFFF) / 50;
  return k == 21 ? 0x110041A : k;
}

bool cMainCtrl::IsLAModeFW(uint32_t a) {
  const int family = FamilyCode();
  if (family != 4 && family != 9) return false;
  if (a == kNoFirmware)
    a = currentFirmware_;
  else
    currentFirmware_ = a;
  if (a < 0x10000)
    return a == 19 || a == 21 || a == 22 || (a >= 2730 && a <= 3091) || (a >= 9730 && a <= 10091);
  if (a >= 0x4100000 && a <= 0x410FFFF) {
    const uint32_t r = (a & 0xFFFF) % 50;
    return r == 15 || r == 16;
  }
  return false;
}

bool cMainCtrl::IsHighRate(uint32_t id) const {
  if (id < 0x10000) return id > 7000;
  return id != kNoFirmware && (id & 0xFFFF) % 50 >= 30;
}

uint32_t cMainCtrl::FamilyDefaultFirmware() const {
  switch (FamilyCode()) {
    case 0:
      return 200;
    case 1:
    case 2:
      return 300;
    case 3:
      return 1300;
    case 4:
    case 9:
      return 2230;
    default:
      return mainCount_ > 0 ? mainIds_[0] : kNoFirmware;
  }
}

bool cMainCtrl::FetchImage(uint32_t id, std::vector<uint8_t>* image) {
  const int index = pack_->FW_GetIndex(id);
  const bool device = binding_ != nullptr;
  int (*sizeOf)(int) = device ? pack_->FW_GetCodeSize : pack_->FW_GetDemoSize;
  int (*dataOf)(int, uint8_t*) = device ? pack_->FW_GetCode : pack_->FW_GetDemoData;
  if (index < 0 || !sizeOf || !dataOf) return false;
  const int size = sizeOf(index);
  if (size <= 0) return false;
  image->assign((size_t(size) / 512 + 1) * 512, 0);
  if (dataOf(index, image->data()) <= 0) return false;
  image->resize(size_t(size));
  return true;
}

void cMainCtrl::KeepDemoData(const std::vector<uint8_t>& image) { demoData_ = image; }

bool cMainCtrl::ChangeFWCode(uint32_t a) {
  if ((mainCount_ == 0 && anyKindCount_ == 0) || !pack_ || !pack_->FW_GetIndex) return false;
  zqparams::cParamBase* encoder = Encoder();
  if (encoder) encoder->SetFirmwareId(static_cast<int32_t>(a));
  uint32_t id = a == kNoFirmware ? FamilyDefaultFirmware() : a;
  if ((IsWideGroupA() || IsWideGroupB()) && id != 24) id = 0x2200000 + (id & 0xFFFF);
  if (pack_->FW_GetIndex(id) < 0) {
    std::fprintf(stderr, "ChangeFWCode: FW ID %u (input %u) not in the F/W pack - refused, keeping %u\n", id,
                 a, currentFirmware_);
    if (encoder) encoder->SetFirmwareId(static_cast<int32_t>(currentFirmware_));
    return false;
  }
  std::vector<uint8_t> image;
  if (!FetchImage(id, &image)) return false;
  if (!binding_ || offline_) {
    KeepDemoData(image);
    currentFirmware_ = id;
    return true;
  }

  binding_->SetTestCode(deviceIndex_, 27, 0);
  const int family = FamilyCode();
  const uint32_t previous = currentFirmware_;
  bool laMode = false;
  if (IsPodMso()) {
    laMode = IsLAModeFW(id);
  } else if (family == 4) {
    const bool wasLa = IsLAModeFW(kNoFirmware);
    laMode = IsLAModeFW(id);
    if (wasLa && !laMode && id >= 50)
      if (zqparams::cMsoCtrl* mso = MsoCtrl()) mso->StopStream();
  } else if (family == 0) {
    laMode = (id & 0xFFFF0000) == 0x1200000 || (id & 0xFFFF0000) == 0x1300000 || (id >= 26 && id <= 29);
    if (!laMode) binding_->SetTestCode(deviceIndex_, 27, 1);
  }

  uint8_t prepare[6] = {0x5A, 0x0F, 0x12, 0x06, 0x11, 0};
  binding_->WriteToCtrlEndPoint(deviceIndex_, laMode ? 204 : 205, 0, 0, prepare, 5);
  int32_t answer = 6;
  binding_->ReadFromCtrlEndPoint(deviceIndex_, 204, 0, 0, prepare, &answer);

  const bool verifies = family == 3 || family == 4 || IsPodMso();
  bool loaded = false;
  for (int attempt = 1; attempt <= kDownloadAttempts && !loaded; ++attempt) {
    bool transferred = false;
    if (!binding_->LoadImage(deviceIndex_, image.data(), int32_t(image.size()), attempt > 1, &transferred)) {
      runlog::LogFormat(runlog::kLevel, kSiteFirmware,
                        "Failed to download FPGA firmware %u (attempt %d of %d)", a, attempt,
                        kDownloadAttempts);
      binding_->ClearLeakData(deviceIndex_);
      continue;
    }
    if (!verifies) {
      loaded = true;
      break;
    }
    if (IsPodMso()) zqplatform::sleepMs(500);
    if (IsHighRate(previous) != IsHighRate(a)) zqplatform::sleepMs(200);
    // A high-rate image that loads but does not run is loaded again; the
    // attempts bound it like a failed download. A device that sends
    // nothing at all will not answer the next attempt either.
    bool silent = false;
    loaded = !IsHighRate(a) || ddrFlag_ || VerifyFW(&silent);
    if (!loaded) {
      runlog::LogFormat(runlog::kLevel, kSiteFirmware, "FPGA firmware %u did not start (attempt %d of %d)%s",
                        a, attempt, kDownloadAttempts, silent ? ": no answer from the device" : "");
      if (silent) break;
    }
  }
  if (!loaded) {
    runlog::LogFormat(runlog::kLevel, kSiteFirmware,
                      "Failed to change firmware %u: the device refused the image", a);
    return false;
  }

  if ((family != 4 && !IsPodMso()) || a < 50) {
    if (zqparams::cMsoCtrl* mso = MsoCtrl()) {
      if (a == 22) {
        const cModelRecord* record = ModelRecord();
        if (record && (record->featureFlags & 0x40))
          mso->SetRegisterBit(0 | 29u << 16);
        else
          mso->ClearRegisterBit(0 | 29u << 16);
      }
      mso->ClearRegisterBit(0 | 16u << 16);
      mso->ClearRegisterBit(0 | 17u << 16);
    }
    uint8_t message[32] = {};
    const uint32_t words[2] = {kControlMessageMagic, 1};
    std::memcpy(message, words, sizeof words);
    {
      QMutexLocker lock(&deviceLock_);
      binding_->WriteData(deviceIndex_, message, int32_t(sizeof message));
    }
    zqplatform::sleepMs(1000);
  } else if (laMode) {
    if (zqparams::cMsoCtrl* mso = MsoCtrl()) mso->InitLAMode();
  }
  currentFirmware_ = a;
  return true;
}

bool cMainCtrl::VerifyFW(bool* silent) {
  bool answered = false;
  const uint16_t savedFlags = controlFlags_;
  std::vector<uint8_t> settings(2024, 0);
  const uint32_t all = 0xFFFFFFFF;
  std::memcpy(&settings[16], &all, 4);
  settings[20] = settings[21] = 0xFF;
  settings[22] |= 0x81;
  settings[23] |= 0x01;
  const uint32_t low = 0xFFFF;
  std::memcpy(&settings[24], &low, 4);
  SendCmdBlock(zqlarun::kCmdSettings, false, settings.data(), int32_t(settings.size()));
  zqplatform::sleepMs(100);

  bool verified = false;
  {
    QMutexLocker lock(&deviceLock_);
    ddrFlag_ = false;
    controlFlags_ = 2;
    SendControl(zqlarun::kCmdRun);
    zqplatform::sleepMs(100);
    binding_->SetWaitTimeOut(deviceIndex_, kVerifyReadTimeOutMs);
    int shortReads = 0, marked = 0, unmarked = 0;
    std::array<uint8_t, kInfoBlockSize> block{};
    // Every kind of answer, and silence, uses up its own allowance.
    while (!verified && shortReads < kVerifyShortReads && marked < kVerifyMarkedBlocks &&
           unmarked < kVerifyUnmarkedBlocks) {
      SendControl(zqlarun::kCmdRun);
      int32_t length = int32_t(block.size());
      const bool read = ReadBlock(block.data(), &length);
      answered = answered || length > 0;
      if (!read || length < int32_t(block.size())) {
        ++shortReads;
      } else {
        bool found = false;
        for (size_t w = 0; w + 23 <= block.size() / 4 && !found; ++w) {
          uint32_t word;
          std::memcpy(&word, &block[w * 4], 4);
          if (word != kInfoMarker) continue;
          found = true;
          uint32_t status;
          std::memcpy(&status, &block[(w + 22) * 4], 4);
          verified = (status & 0x200) != 0 && (status & 0x400) == 0;
        }
        found ? ++marked : ++unmarked;
      }
      if (!verified) zqplatform::sleepMs(100);
    }
    SendControl(zqlarun::kCmdStop);
    binding_->ClearLeakData(deviceIndex_);
    controlFlags_ = savedFlags;
  }
  if (silent) *silent = !answered;
  return verified;
}

int cMainCtrl::ChangeFWCodePx(uint32_t id, int part) {
  if (id == currentFirmware_ && id != kNoFirmware) {
    std::fprintf(stderr, "The Same FwID = %u\n", id);
    return 2;
  }
  if (!pack_ || !pack_->FW_GetIndex) {
    runlog::LogText(runlog::kLevel, "Failed to change firmware: firmware pack not loaded", kSiteFirmware);
    return 0;
  }
  if (zqparams::cParamBase* encoder = Encoder()) encoder->SetFirmwareId(static_cast<int32_t>(id));
  if (id == kNoFirmware) id = FamilyCode() == 11 ? 0x5100400 : 300;
  if (pack_->FW_GetIndex(id) < 0) {
    runlog::LogFormat(runlog::kLevel, kSiteFirmware,
                      "Failed to change firmware: protocol %u not found in firmware pack", id);
    return 0;
  }
  std::vector<uint8_t> image;
  if (!FetchImage(id, &image)) return 0;
  if (!binding_ || offline_) {
    KeepDemoData(image);
    currentFirmware_ = id;
    return 2;
  }
  bool transferred = false;
  const bool ok = binding_->LoadImage(deviceIndex_, image.data(), int32_t(image.size()), true, &transferred);
  if (!ok)
    runlog::LogFormat(runlog::kLevel, kSiteFirmware, "Failed to download %s firmware %u",
                      part == 1 ? "PL" : "PS", id);
  if (part == 1) currentFirmware_ = ok ? id : kNoFirmware;
  return ok ? 1 : 0;
}

bool cMainCtrl::SelectFWCode(uint32_t id, bool recordOnly) {
  if (recordOnly) {
    currentFirmware_ = id;
    return true;
  }
  const int family = FamilyCode();
  if (family != 11 && family != 12) return ChangeFWCode(FromLegacyFWID(id));
  if (id == 47) return ChangeFWCodePx(47, 0) != 0;
  for (int attempt = 0; attempt < 3; ++attempt) {
    std::fprintf(stderr, "ChangeFWCode_PS-Retry %d\n", attempt);
    if (ChangeFWCodePx(id, 1) != 0) {
      if (binding_) binding_->ClearLeakData(deviceIndex_);
      return true;
    }
  }
  return false;
}

bool cMainCtrl::LoadDefaultFW() {
  if (currentFirmware_ != kNoFirmware) return true;
  const int family = FamilyCode();
  uint32_t id;
  if (family == 3 || family == 7)
    id = 1300;
  else if (IsLegacyLa())
    id = 300;
  else if (IsPodMso())
    id = 2230;
  else if (family == 4)
    id = 2730;
  else if (family == 9)
    id = 2230;
  else
    id = FromLegacyFWID(0x110041A);
  const bool r = ChangeFWCode(id);
  if (familyCtrl_) {
    familyCtrl_->SetFanControl(static_cast<int32_t>(fanControl_));
    familyCtrl_->FillCmdBlock(0, nullptr, 0);
  }
  return r;
}
