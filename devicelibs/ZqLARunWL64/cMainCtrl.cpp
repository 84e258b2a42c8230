#include "cMainCtrl.h"

#include <QMutexLocker>
#include <cstdio>
#include <cstring>

#include "ModelTable.h"
#include "RunLibraryLog.h"
#include "cEepromInfo.h"
#include "cHolderAccess.h"
#include "cParamHolder.h"
#include "cPktDevBinding.h"
#include "cPktDevLibrary.h"
#include "cPktDevLink.h"
#include "cPodPort.h"
#include "la/cLaRun.h"
#include "params/FamilyControllerFactory.h"
#include "params/cMsoCtrl.h"
#include "params/cParamBase.h"
#include "px/cPxCtrl.h"

namespace {
enum CallSite : uint32_t { kSiteConnect = 401 };
}

cMainCtrl::cMainCtrl(uint32_t deviceIndex, cParamHolder* holder, cPktDevBinding* binding, FwPackLibrary* pack)
    : holderAccess_(std::make_unique<cHolderAccess>(holder)),
      link_(std::make_unique<cPktDevLink>(binding)),
      holder_(holder),
      binding_(binding),
      deviceIndex_(deviceIndex),
      pack_(pack) {
  if (holder_ && pack_) {
    if (binding_) {
      offline_ = !binding_->OpenDevice(deviceIndex_);
      eeprom_ = std::make_unique<cEepromInfo>(binding_, deviceIndex_);
    }
  }
  if (holder_ && holder_->FamilyCode() == 11) {
    // The packet family's controller also runs its command channel.
    auto px = std::make_unique<zqpx::cPxCtrl>(holderAccess_.get(), deviceIndex_);
    if (const cPktDevLibrary* library = binding_ ? binding_->Library() : nullptr) {
      pxFunctions_.SendPktCmd = library->SendPktCmd;
      pxFunctions_.CancelPktResponse = library->CancelPktResponse;
      pxFunctions_.IsPktResponsePending = library->IsPktResponsePending;
      pxFunctions_.WaitForPktResponse = library->WaitForPktResponse;
      pxFunctions_.ReadData = library->ReadData;
      pxFunctions_.DequeueEvent = library->DequeueEvent;
      px->SetPacketFunctions(&pxFunctions_);
    }
    familyCtrl_ = std::move(px);
  } else if (holder_) {
    familyCtrl_ = zqparams::CreateFamilyController(holder_->FamilyCode(), holderAccess_.get(), deviceIndex_);
  }
  if (familyCtrl_) {
    familyCtrl_->SetControlFlagWord(&controlFlags_);
    if (binding_) familyCtrl_->SetPacketLink(link_.get());
  }
  if (binding_ && !offline_) binding_->CloseDevice(deviceIndex_);
  laRun_ = std::make_unique<cLaRun>(*this);
}

cMainCtrl::~cMainCtrl() {
  // Every thread is asked to end before any is waited for: a logging thread
  // may be waiting for the device lock that the reader holds.
  readActive_ = false;
  if (laRun_) laRun_->logger.AskThreadToEnd();
  laRun_.reset();
  DeletePodPorts();
  eeprom_.reset();
  familyCtrl_.reset();
  if (connected_ && binding_) binding_->CloseDevice(deviceIndex_);
}

zqparams::cParamBase* cMainCtrl::Encoder() const { return holder_ ? holder_->Encoder() : nullptr; }

zqparams::cMsoCtrl* cMainCtrl::MsoCtrl() const {
  const int family = FamilyCode();
  return family == 4 || family == 9 ? static_cast<zqparams::cMsoCtrl*>(familyCtrl_.get()) : nullptr;
}

int cMainCtrl::FamilyCode() const { return holder_ ? holder_->FamilyCode() : -1; }

uint32_t cMainCtrl::ModelCode() const {
  if (zqparams::cParamBase* encoder = Encoder()) return encoder->ModelCode();
  return familyCtrl_ ? familyCtrl_->ModelCode() : 0;
}

const cModelRecord* cMainCtrl::ModelRecord() const { return FindModelRecord(FamilyCode(), ModelCode()); }

bool cMainCtrl::IsPodMso() const {
  const int f = FamilyCode();
  const uint32_t m = ModelCode();
  return (f == 4 || f == 9) && m >= 500 && m <= 554;
}

bool cMainCtrl::IsLegacyLa() const {
  const int f = FamilyCode();
  return f == 1 || f == 2 || f == 3 || f == 6 || f == 7;
}

bool cMainCtrl::IsXrnFamily() const { return FamilyCode() == 1 || FamilyCode() == 2; }
bool cMainCtrl::IsPxFamily() const { return FamilyCode() == 11; }
bool cMainCtrl::IsFamilyModel(int family, uint32_t model) const {
  return FamilyCode() == family && ModelCode() == model;
}

bool cMainCtrl::IsWideGroupA() const {
  const uint32_t m = ModelCode();
  return (m >= 220 && m <= 222) || (m >= 270 && m <= 273);
}

bool cMainCtrl::IsWideGroupB() const {
  const uint32_t m = ModelCode();
  return (m >= 225 && m <= 227) || (m >= 275 && m <= 278);
}

int cMainCtrl::GetPortSelector() const {
  const uint32_t m = ModelCode();
  if ((m >= 220 && m <= 222) || (m >= 225 && m <= 227) || (m >= 270 && m <= 273)) return -4;
  if (m >= 290 && m <= 295) return -1;
  return -2;
}

cPodPort* cMainCtrl::PodPort(int port) const {
  return port >= 0 && port < kPorts ? podPorts_[size_t(port)].get() : nullptr;
}

void cMainCtrl::DeletePodPorts() {
  for (auto& port : podPorts_) port.reset();
}

void cMainCtrl::CreatePodPorts() {
  DeletePodPorts();
  podNames_.fill(0);
  int ports = 0;
  if (IsPxFamily())
    ports = 2;
  else if (IsXrnFamily())
    ports = 4;
  else if (IsPodMso())
    ports = 1;
  const uint32_t word = eeprom_ ? eeprom_->DeviceWord() : 0;
  for (int p = 0; p < ports; ++p)
    podPorts_[size_t(p)] = std::make_unique<cPodPort>(binding_, deviceIndex_, p, word);
}

bool cMainCtrl::Connect(int mode) {
  connectMode_ = mode & ~0x80;
  if (mode & 0x80) {
    // The packet family's PS start-up runs through its command channel,
    // which this controller does not hold yet: without it the device
    // cannot be started, so the connection fails and the device is closed.
    if (!binding_ || !binding_->OpenDevice(deviceIndex_)) {
      std::fprintf(stderr, "cMainCtrl::Connect - fail\n");
      runlog::LogFormat(runlog::kLevel, kSiteConnect, "Failed to connect to USB device %d",
                        int(deviceIndex_));
      connected_ = false;
      return false;
    }
    if (zqparams::cParamBase* encoder = Encoder()) encoder->Reset();
    BuildFWList(-1);
    if (!StartPs()) {
      runlog::LogFormat(runlog::kLevel, kSiteConnect,
                        "Device %d: no response from PS, treat connect as failed", int(deviceIndex_));
      if (zqpx::cPxCtrl* px = PxCtrl()) px->ResetChannel();
      binding_->CloseDevice(deviceIndex_);
      connected_ = false;
      return false;
    }
    if (eeprom_) CreatePodPorts();
    connected_ = true;
    if (DetectPods()) BuildFWList(-1);
    return true;
  }
  if (!binding_) return connected_;
  // Opening a device that is already open succeeds without asking it, so
  // a reconnection also asks whether the device is still there. A device
  // that could not be reached is not connected, whatever an earlier
  // connection reported.
  if (!binding_->OpenDevice(deviceIndex_) || !binding_->IsConnected(deviceIndex_)) {
    runlog::LogFormat(runlog::kLevel, kSiteConnect, "Failed to connect to USB device %d", int(deviceIndex_));
    connected_ = false;
    return false;
  }
  if (zqparams::cParamBase* encoder = Encoder()) encoder->Reset();
  LoadDefaultFW();
  BuildFWList(connectMode_);
  if (!offline_) {
    CreatePodPorts();
    if (!IsPodMso()) {
      std::array<uint8_t, 64> block{};
      if (eeprom_) block = eeprom_->ProbeBlock();
      if (zqparams::cParamBase* encoder = Encoder())
        for (int p = 0; p < kPorts; ++p) encoder->SetProbeCalibration(p, block.data());
    }
    if (DetectPods()) BuildFWList(-1);
  }
  connected_ = true;
  return true;
}

zqpx::cPxCtrl* cMainCtrl::PxCtrl() const {
  return IsPxFamily() ? static_cast<zqpx::cPxCtrl*>(familyCtrl_.get()) : nullptr;
}

bool cMainCtrl::StartPs() {
  zqpx::cPxCtrl* px = PxCtrl();
  if (!px) return false;
  if (px->ResetAndSync()) return true;
  ChangeFWCodePx(47, 0);
  ChangeFWCodePx(currentFirmware_, 1);
  for (int attempt = 0; attempt < 50; ++attempt)
    if (px->Sync(100)) return true;
  return false;
}

bool cMainCtrl::Disconnect() {
  if (!connected_ || !binding_) return false;
  if (zqpx::cPxCtrl* px = PxCtrl()) px->ResetChannel();
  const bool r = binding_->CloseDevice(deviceIndex_);
  connected_ = false;
  return r;
}

int cMainCtrl::IsConnected() {
  if (!binding_) return 0;
  if (!connected_) return -5;
  QMutexLocker lock(&deviceLock_);
  return binding_->IsConnected(deviceIndex_) ? 0 : -4;
}

void cMainCtrl::SetAutoRef(int value) {
  if (familyCtrl_) familyCtrl_->SetAutoRefFlag(static_cast<uint8_t>(value != 0));
}

bool cMainCtrl::SetReadUnit(int n) {
  if (n < 0 || n > 8192) return false;
  readUnit_ = n;
  return true;
}

void cMainCtrl::SetMasterEnd() {
  if (binding_) binding_->SetMasterEnd(deviceIndex_);
}

bool cMainCtrl::SetBlockSize(uint32_t kib) {
  return familyCtrl_ && familyCtrl_->SetBlockSize(kib, static_cast<int64_t>(sampleRate_));
}

bool cMainCtrl::SetTimeOut(uint32_t ms) {
  return familyCtrl_ && familyCtrl_->SetTimeOutValue(ms, static_cast<int64_t>(sampleRate_));
}

void cMainCtrl::SetMsoWorkMode(uint32_t mode) {
  if (zqparams::cMsoCtrl* mso = MsoCtrl()) mso->SetWorkMode(mode);
}

bool cMainCtrl::ReadAnalogCal(uint8_t* buffer, int32_t length) {
  return binding_ && eeprom_ && eeprom_->ReadAnalogCal(buffer, length);
}

bool cMainCtrl::ReadCalTable(uint8_t* buffer, int32_t length) {
  return binding_ && eeprom_ && eeprom_->ReadCalTable(buffer, length);
}
