#pragma once

#include <QFile>
#include <QMutex>
#include <QWaitCondition>
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "params/cBaseCtrl.h"
#include "px/PxPacketFunctions.h"

struct cLaRun;
class cParamHolder;
class cPktDevBinding;
class cEepromInfo;
class cPodPort;
class cHolderAccess;
class cPktDevLink;
struct FwPackLibrary;
struct cModelRecord;
namespace zqparams {
class cParamBase;
class cMsoCtrl;
}  // namespace zqparams
namespace zqpx {
class cPxCtrl;
}  // namespace zqpx

// The per-device controller of the run library. It owns the device's
// family controller, POD-port objects, firmware catalogue and the device
// lock that serialises every command, control word, register access and
// information read. Its work is split by role over several files:
// connection and predicates here, the firmware catalogue and change
// (cMainCtrlFirmware.cpp), command blocks and control words
// (cMainCtrlCommands.cpp), POD ports (cMainCtrlPods.cpp) and information
// items (cMainCtrlInfo.cpp).
class cMainCtrl {
 public:
  static constexpr size_t kDeviceRecordSize = 304;
  static constexpr uint32_t kNoFirmware = 0x80000000;
  static constexpr size_t kInfoBlockSize = 1024;
  static constexpr size_t kPodInfoSize = 264;
  static constexpr size_t kPodKindDescriptorSize = 132;
  static constexpr int kPorts = 4;
  static constexpr int kCatalogueSize = 512;
  static constexpr uint32_t kInfoMarker = 0x96946217;
  // Bounds of the waits on the device: a silent analyzer ends them.
  static constexpr int kVerifyShortReads = 20;
  static constexpr int kVerifyMarkedBlocks = 20;
  static constexpr int kVerifyUnmarkedBlocks = 40;
  static constexpr int32_t kReadTimeOutMs = 1000;

  // Control-word variants of SendFlagControl.
  enum class FlagControl { Run, Start, RequestPair, Acknowledge, Reset, Poll, Step, Conditional };

  cMainCtrl(uint32_t deviceIndex, cParamHolder* holder, cPktDevBinding* binding, FwPackLibrary* pack);
  ~cMainCtrl();
  cMainCtrl(const cMainCtrl&) = delete;
  cMainCtrl& operator=(const cMainCtrl&) = delete;

  // LA run control, capture reader and logger of the device (la/).
  cLaRun& LaRun() { return *laRun_; }

  uint32_t DeviceIndex() const { return deviceIndex_; }
  cParamHolder* Holder() const { return holder_; }
  cPktDevBinding* Binding() const { return binding_; }
  FwPackLibrary* Pack() const { return pack_; }
  zqparams::cBaseCtrl* FamilyController() const { return familyCtrl_.get(); }
  zqparams::cParamBase* Encoder() const;

  // --- connection (this file) ---
  bool Connect(int mode);
  bool Disconnect();
  // 0 connected (or no packet device), -5 never connected, -4 gone.
  int IsConnected();
  bool ConnectedFlag() const { return connected_; }
  bool IsOffline() const { return offline_; }

  int FamilyCode() const;
  uint32_t ModelCode() const;
  bool IsPodMso() const;
  bool IsLegacyLa() const;
  bool IsXrnFamily() const;
  bool IsPxFamily() const;
  bool IsFamilyModel(int family, uint32_t model) const;
  bool IsWideGroupA() const;
  bool IsWideGroupB() const;
  int GetPortSelector() const;
  const cModelRecord* ModelRecord() const;

  void SetAutoRef(int value);
  void SetDDRMode(bool on) { ddrFlag_ = on; }
  bool DDRMode() const { return ddrFlag_; }
  bool SetReadUnit(int n);
  int ReadUnit() const { return readUnit_; }
  void SetMasterEnd();
  bool SetBlockSize(uint32_t kib);
  bool SetTimeOut(uint32_t ms);
  void SetMsoWorkMode(uint32_t mode);
  bool ReadAnalogCal(uint8_t* buffer, int32_t length);
  bool ReadCalTable(uint8_t* buffer, int32_t length);

  // --- packet command channel of family 11 (null for other families) ---
  zqpx::cPxCtrl* PxCtrl() const;
  // Connect step of the packet family: a PING to the PS, else its firmware
  // and then the PL's, and up to 50 more PINGs.
  bool StartPs();

  // --- firmware catalogue and change (cMainCtrlFirmware.cpp) ---
  bool BuildFWList(int mode);
  bool IsFWSupported(uint32_t id, bool ownKind) const;
  uint32_t FromLegacyFWID(uint32_t id) const;
  uint32_t ToLegacyFWID(uint32_t id) const;
  bool IsLAModeFW(uint32_t id);
  bool ChangeFWCode(uint32_t id);
  // False also when the device stayed silent; *silent then says so.
  bool VerifyFW(bool* silent = nullptr);
  int ChangeFWCodePx(uint32_t id, int part);
  bool SelectFWCode(uint32_t id, bool recordOnly);
  bool LoadDefaultFW();
  void ResetFWCode() { currentFirmware_ = kNoFirmware; }
  uint32_t CurrentFirmware() const { return currentFirmware_; }
  int MainCount() const { return mainCount_; }
  int AnyKindCount() const { return anyKindCount_; }
  int PacketCount() const { return packetCount_; }
  uint32_t MainId(int i) const { return mainIds_[size_t(i)]; }
  const char* MainName(int i) const { return names_[size_t(i)].data(); }
  uint32_t InitFirmware() const { return initFirmware_; }
  uint32_t DataFirmware() const { return dataFirmware_; }
  int ConnectMode() const { return connectMode_; }
  const std::vector<uint8_t>& DemoData() const { return demoData_; }

  // --- command blocks and control words (cMainCtrlCommands.cpp) ---
  int HeaderLength(bool controlFlag) const;
  void FillCmdHeader(uint8_t type, uint8_t* block, int32_t length);
  bool BuildCmdBlock(uint8_t type, bool controlFlag, const uint8_t* data, int32_t length,
                     std::vector<uint8_t>* block);
  bool SendCmdBlock(uint8_t type, bool controlFlag, const uint8_t* data, int32_t length);
  bool SendSettings(uint8_t type, bool controlFlag);
  // Takes no lock: callers hold the device lock (or are the read thread).
  bool SendControl(uint8_t type);
  bool SendFlagControl(FlagControl variant, bool ask = false);
  bool SetSampleRate(uint64_t rateHz);
  uint64_t SampleRate() const { return sampleRate_; }
  int SetThreshold(int group, int value);
  bool SetTrigInMode(bool enable, uint32_t value, const uint8_t* pointer);
  bool SetDemoModel(int model, int variant);
  int DemoModel() const { return demoModel_; }
  bool SetDeviceRecord(const uint8_t* record);
  const std::array<uint8_t, kDeviceRecordSize>& DeviceRecord() const { return deviceRecord_; }
  uint16_t ControlFlags() const { return controlFlags_; }
  void SetControlFlags(uint16_t flags) { controlFlags_ = flags; }
  // One 1024-byte block from the data endpoint (*length gets the bytes
  // read); false when the device sends nothing within the read time-out.
  bool ReadBlock(uint8_t* buffer, int32_t* length);
  // Writes a padded block; blocks of 2048 bytes or more go behind a zero
  // block of (size - 1024) bytes.
  bool WriteBlock(const std::vector<uint8_t>& block);

  // --- POD ports (cMainCtrlPods.cpp) ---
  static int GetPodKind(const char* name);
  static bool GetPodKindDescriptor(int kind, uint8_t* buffer);
  bool ReadPodInfo(uint8_t* record);
  bool DetectPods();
  bool SetPodThreshold(int port);
  int LivePodMask() const { return livePodMask_; }
  void SetLivePodMask(int mask) { livePodMask_ = mask; }
  cPodPort* PodPort(int port) const;
  bool PodInfoValid() const { return podInfoValid_; }

  // --- information items (cMainCtrlInfo.cpp) ---
  bool GetInfo(int item, void* buffer);
  bool SetInfo(int item, void* pointer);
  bool GetChActivity(uint8_t* buffer, int channels);
  bool GetModelFlags(uint32_t* flags) const;
  int GetUSBLinkType();
  uint32_t FanControl() const { return fanControl_; }
  int32_t ReadLimit() const { return readLimit_; }
  // The latest firmware-information block, kept by the read paths.
  std::array<uint8_t, kInfoBlockSize>& InfoBlock() { return infoBlock_; }

  void ClearMaskHalf() { maskHalf_ = false; }
  void SetMaskHalf() { maskHalf_ = true; }
  bool MaskHalf() const { return maskHalf_; }

  // --- seams of the capture read path and run control ---
  QMutex& DeviceLock() { return deviceLock_; }
  QWaitCondition& DataReady() { return dataReady_; }
  std::atomic<bool>& ReadActive() { return readActive_; }
  std::atomic<bool>& CaptureRunning() { return captureRunning_; }
  std::array<uint8_t, kInfoBlockSize>& StatusPrefetch() { return statusPrefetch_; }
  int32_t& StatusFill() { return statusFill_; }
  uint32_t& RunMarker() { return runMarker_; }

 private:
  zqparams::cMsoCtrl* MsoCtrl() const;
  void CreatePodPorts();
  void DeletePodPorts();
  bool ReadPodInfoLocked(uint8_t* record);
  bool PodPresence(uint8_t* mask);
  bool IsHighRate(uint32_t id) const;
  uint32_t FamilyDefaultFirmware() const;
  bool FetchImage(uint32_t id, std::vector<uint8_t>* image);
  void KeepDemoData(const std::vector<uint8_t>& image);
  uint32_t PodClassOfModel(const char* model) const;

  QFile file_;
  zqpx::PxPacketFunctions pxFunctions_;
  std::array<std::unique_ptr<cPodPort>, kPorts> podPorts_;
  std::array<uint8_t, 256> podNames_{};
  std::array<uint8_t, kInfoBlockSize> statusPrefetch_{};
  int32_t statusFill_ = 0;
  uint32_t runMarker_ = 0;
  std::unique_ptr<cHolderAccess> holderAccess_;
  std::unique_ptr<cPktDevLink> link_;
  std::unique_ptr<zqparams::cBaseCtrl> familyCtrl_;
  bool ddrFlag_ = false;
  bool podInfoValid_ = false;
  std::array<uint8_t, kPodInfoSize> podInfo_{};
  QWaitCondition dataReady_;
  QMutex deviceLock_;
  std::atomic<bool> readActive_{false};
  std::atomic<bool> captureRunning_{false};
  cParamHolder* holder_;
  cPktDevBinding* binding_;
  std::unique_ptr<cEepromInfo> eeprom_;
  uint32_t deviceIndex_;
  bool offline_ = true;
  std::array<uint8_t, kDeviceRecordSize> deviceRecord_{};
  int connectMode_ = 1;
  uint32_t initFirmware_ = 0;
  uint32_t dataFirmware_ = 0;
  uint16_t controlFlags_ = 0;
  uint32_t currentFirmware_ = kNoFirmware;
  uint64_t sampleRate_ = 0;
  int livePodMask_ = 0;
  FwPackLibrary* pack_;
  std::array<std::array<char, 16>, kCatalogueSize> names_{};
  int mainCount_ = 0;
  int anyKindCount_ = 0;
  int packetCount_ = 0;
  std::array<uint32_t, kCatalogueSize> mainIds_{};
  std::array<uint32_t, kCatalogueSize> anyKindIds_{};
  std::array<uint32_t, kCatalogueSize> packetIds_{};
  std::array<uint8_t, kInfoBlockSize> infoBlock_{};
  bool maskHalf_ = false;
  bool connected_ = false;
  std::vector<uint8_t> demoData_;
  uint32_t fanControl_ = 15;
  int32_t readLimit_ = 0;
  int readUnit_ = 0;
  int demoModel_ = 0;
  int demoVariant_ = 0;
  // Last, so that it goes first: its threads still use the controller.
  std::unique_ptr<cLaRun> laRun_;
};
