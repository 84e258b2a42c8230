#include "cDeviceTable.h"

#include <cstdio>
#include <vector>

#include "RunLibraryLog.h"

namespace {
enum CallSite : uint32_t { kSitePackLibrary = 101, kSitePackFile = 102, kSiteDevices = 103 };
constexpr int kPacketFamily = 11;
}  // namespace

cDeviceTable::cDeviceTable() : fileLogger_(new cLALogger) { FreeAllSlots(); }

cDeviceTable::~cDeviceTable() { Teardown(); }

bool cDeviceTable::LoadPack(int familyType) {
  if (pack_) return true;
  auto pack = std::make_unique<FwPackLibrary>();
  if (!LoadFwPackLibrary(*pack)) {
    runlog::LogText(runlog::kLevel, "Failed to load ZqDataMng.dll", kSitePackLibrary);
    return false;
  }
  const char* name = PackFileForFamily(familyType);
  if (!pack->FW_Init || pack->FW_Init(name) == 0) {
    std::fprintf(stderr, "Failed to load %s\r\n", name);
    runlog::LogFormat(runlog::kLevel, kSitePackFile, "Failed to load firmware pack: %s", name);
    UnloadFwPackLibrary(*pack);
    return false;
  }
  pack_ = std::move(pack);
  return true;
}

bool cDeviceTable::Initialise(int familyType) {
  familyType_ = familyType;
  if (!LoadPack(familyType)) return false;
  if (binding_) return true;

  binding_ = std::make_unique<cPktDevBinding>(familyType);
  int count = binding_->RefreshDeviceCount();
  if (familyType == 1) familyType = binding_->GetRegisteredFamily();
  if (familyType == 1 && count == 0) {
    // The packet analyzers (model 600) are a family of their own, which
    // the logic-analyzer family does not list: a host that starts with it
    // finds them only when no logic analyzer answers.
    binding_.reset();
    binding_ = std::make_unique<cPktDevBinding>(kPacketFamily);
    count = binding_->RefreshDeviceCount();
    if (count > 0) {
      if (pack_->FW_Close) pack_->FW_Close();
      const char* name = PackFileForFamily(kPacketFamily);
      if (pack_->FW_Init(name) == 0) {
        runlog::LogFormat(runlog::kLevel, kSitePackFile, "Failed to load firmware pack: %s", name);
        return false;
      }
      familyType = kPacketFamily;
    }
  }
  if (familyType == 4 && count == 0) {
    // The old binding stops the USB manager when it goes, so it goes
    // before the new one starts it again.
    binding_.reset();
    binding_ = std::make_unique<cPktDevBinding>(9);
    count = binding_->RefreshDeviceCount();
    if (count > 0) {
      if (pack_->FW_Close) pack_->FW_Close();
      if (pack_->FW_Init(kMixedSignalFallbackPack) == 0) {
        runlog::LogFormat(runlog::kLevel, kSitePackFile, "Failed to load firmware pack: %s",
                          kMixedSignalFallbackPack);
        return false;
      }
      familyType = 9;
    }
  }
  familyType_ = familyType;

  std::vector<uint8_t> info(kDeviceInfoBytes, 0);
  if (count > 0 && binding_->GetDeviceInfo(info.data(), info.size())) {
    offline_ = false;
  } else {
    count = 0;
  }
  if (count == 0) {
    offline_ = true;
    binding_.reset();
    count = 1;
  }
  if (count > kDevices) count = kDevices;
  for (int i = 0; i < count; ++i) {
    holders_[i] = std::make_unique<cParamHolder>(familyType);
    controllers_[i] =
        std::make_unique<cMainCtrl>(static_cast<uint32_t>(i), holders_[i].get(), binding_.get(), pack_.get());
    const size_t at = kDeviceRecordOffset + size_t(i) * cMainCtrl::kDeviceRecordSize;
    if (at + cMainCtrl::kDeviceRecordSize <= info.size()) controllers_[i]->SetDeviceRecord(&info[at]);
  }
  runlog::LogFormat(runlog::kLevel, kSiteDevices, "LA driver: %d device(s) ready%s", offline_ ? 0 : count,
                    offline_ ? ", running offline" : "");
  return true;
}

void cDeviceTable::Teardown() {
  FreeAllSlots();
  if (pack_) {
    UnloadFwPackLibrary(*pack_);
    pack_.reset();
  }
  for (int i = 0; i < kDevices; ++i) {
    controllers_[i].reset();
    holders_[i].reset();
  }
  binding_.reset();
  fileLogger_.reset();
}

bool cDeviceTable::AcceptSlot(int32_t slot) {
  if (static_cast<uint32_t>(slot) >= kSlots) return false;
  currentSlot_ = static_cast<uint32_t>(slot);
  return true;
}

cMainCtrl* cDeviceTable::Controller(int deviceIndex) const {
  return deviceIndex >= 0 && deviceIndex < kDevices ? controllers_[deviceIndex].get() : nullptr;
}

cParamHolder* cDeviceTable::Holder(int deviceIndex) const {
  return deviceIndex >= 0 && deviceIndex < kDevices ? holders_[deviceIndex].get() : nullptr;
}

cMainCtrl* cDeviceTable::ControllerOfSlot(int32_t slot) {
  if (!AcceptSlot(slot)) return nullptr;
  return Controller(slots_[static_cast<size_t>(slot)]);
}

cParamHolder* cDeviceTable::HolderOfSlot(int32_t slot) {
  if (!AcceptSlot(slot)) return nullptr;
  cParamHolder* holder = Holder(slots_[static_cast<size_t>(slot)]);
  return holder && holder->Encoder() ? holder : nullptr;
}
