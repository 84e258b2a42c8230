#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

#include "FwPackLibrary.h"
#include "cMainCtrl.h"
#include "cParamHolder.h"
#include "cPktDevBinding.h"
#include "la/cLALogger.h"

// The root object of the run library, created by the export Init and
// destroyed by Close: the packet-device binding, one parameter holder and
// one controller per enumerated analyzer (one offline controller when none
// was found), the firmware-pack library, and the 32 host slots that map to
// device indexes.
class cDeviceTable {
 public:
  static constexpr int kSlots = 32;
  static constexpr int kDevices = 32;
  static constexpr int32_t kFreeSlot = -1;
  static constexpr uint32_t kNoSlot = 0x80000000;
  static constexpr size_t kDeviceInfoBytes = 20368;
  static constexpr size_t kDeviceRecordOffset = 140;

  cDeviceTable();
  ~cDeviceTable();
  cDeviceTable(const cDeviceTable&) = delete;
  cDeviceTable& operator=(const cDeviceTable&) = delete;

  // Loads the pack library, opens the family's pack, binds the packet
  // devices and builds the controllers. False when the pack library or
  // pack cannot be loaded; the caller then destroys the object.
  bool Initialise(int familyType);

  void FreeAllSlots() { slots_.fill(kFreeSlot); }

  // Slot dispatch: the controller (or holder) of a slot, null for a slot
  // outside 0 to 31 (current slot unchanged), a free slot or a device
  // without one (current slot updated).
  cMainCtrl* ControllerOfSlot(int32_t slot);
  cParamHolder* HolderOfSlot(int32_t slot);
  // Only the range check and the current slot: true for 0 to 31.
  bool AcceptSlot(int32_t slot);

  cMainCtrl* Controller(int deviceIndex) const;
  cParamHolder* Holder(int deviceIndex) const;
  cPktDevBinding* Binding() const { return binding_.get(); }
  FwPackLibrary* Pack() const { return pack_.get(); }
  bool Offline() const { return offline_; }
  int32_t SlotDevice(int32_t slot) const { return slots_[static_cast<size_t>(slot)]; }
  void MapSlot(int32_t slot, int32_t device) { slots_[static_cast<size_t>(slot)] = device; }
  uint32_t CurrentSlot() const { return currentSlot_; }
  void SetCurrentSlot(uint32_t slot) { currentSlot_ = slot; }
  int FamilyType() const { return familyType_; }

  // The logger that reads, inspects and splits finished logger files
  // (slot -1 of the logger exports); null after laLogClose (-1).
  cLALogger* FileLogger() const { return fileLogger_.get(); }
  void ResetFileLogger(bool create) { fileLogger_.reset(create ? new cLALogger : nullptr); }

  bool downloadEnabled = false;  // paEnableDL_FW
  bool storageMode = false;      // pxEnableSSD

 private:
  bool LoadPack(int familyType);
  void Teardown();

  std::unique_ptr<cPktDevBinding> binding_;
  std::array<std::unique_ptr<cParamHolder>, kDevices> holders_;
  std::array<std::unique_ptr<cMainCtrl>, kDevices> controllers_;
  std::unique_ptr<FwPackLibrary> pack_;
  bool offline_ = false;
  std::array<int32_t, kSlots> slots_;
  // Every export of every thread notes its slot here (a live reader and the
  // GUI call at once).
  std::atomic<uint32_t> currentSlot_{kNoSlot};
  int familyType_ = 0;
  std::unique_ptr<cLALogger> fileLogger_;
};
