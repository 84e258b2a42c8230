#include "cPktDevBinding.h"

#include <cstdio>
#include <cstring>

#include "RunLibraryLog.h"
#include "cPktDevLibrary.h"

namespace {

enum CallSite : uint32_t { kSiteOpen = 301, kSiteConnect = 302 };

// The packet-device and USB-manager messages go to the host's log.
void forwardLog(unsigned level, const char* text, unsigned callSite) {
  runlog::LogText(level, text, callSite);
}

}  // namespace

cPktDevBinding::cPktDevBinding(int familyType) : loader_(std::make_unique<cPktDevLibrary>()) {
  if (!loader_->LoadAndResolve()) {
    std::fprintf(stderr, "%s\n", loader_->errorString().toLocal8Bit().constData());
    return;
  }
  if (loader_->InitUSBMng) loader_->InitUSBMng();
  if (loader_->RegProductID) loader_->RegProductID(familyType);
  if (loader_->SetSystemLogCallback) loader_->SetSystemLogCallback(&forwardLog);
}

cPktDevBinding::~cPktDevBinding() {
  if (IsLoaded()) {
    if (loader_->SetSystemLogCallback) loader_->SetSystemLogCallback(nullptr);
    if (loader_->CloseUSBMng) loader_->CloseUSBMng();
  }
}

bool cPktDevBinding::IsLoaded() const { return loader_ && loader_->isLoaded(); }

int32_t cPktDevBinding::RefreshDeviceCount() {
  const int32_t n = IsLoaded() && loader_->GetDeviceCnt ? loader_->GetDeviceCnt() : 0;
  if (static_cast<size_t>(n < 0 ? 0 : n) != imageChecksums_.size()) {
    imageChecksums_.assign(n > 0 ? size_t(n) : 0, 0);
    imageLengths_.assign(n > 0 ? size_t(n) : 0, 0);
  }
  deviceCount_ = n;
  return n;
}

bool cPktDevBinding::GetDeviceInfo(uint8_t* buffer, size_t bytes) {
  if (!IsLoaded() || !loader_->GetDeviceInfo || !buffer || bytes == 0) return false;
  return loader_->GetDeviceInfo(buffer) > 0;
}

int32_t cPktDevBinding::GetRegisteredFamily() {
  return IsLoaded() && loader_->GetRegProductID ? loader_->GetRegProductID() : 0;
}

bool cPktDevBinding::ConnectCall(uint32_t index, bool connect) {
  bool r = false;
  if (!IsLoaded()) {
    runlog::LogText(runlog::kErrorLevel, "Failed to connect: USB driver not loaded", kSiteConnect);
  } else if (!loader_->ConnectDev) {
    runlog::LogText(runlog::kErrorLevel, "Failed to connect: USB driver not ready", kSiteConnect);
  } else {
    r = loader_->ConnectDev(static_cast<int32_t>(index), connect) != 0;
    if (!r)
      runlog::LogFormat(runlog::kErrorLevel, kSiteConnect,
                        connect ? "Failed to connect to device %d" : "Failed to disconnect device %d",
                        static_cast<int>(index));
  }
  return r;
}

bool cPktDevBinding::OpenDevice(uint32_t index) {
  if (static_cast<int64_t>(index) >= deviceCount_) {
    runlog::LogFormat(runlog::kLevel, kSiteOpen, "Failed to open device %d: not found",
                      static_cast<int>(index));
    return false;
  }
  const bool r = ConnectCall(index, true);
  if (!r) runlog::LogFormat(runlog::kLevel, kSiteOpen, "Failed to open device %d", static_cast<int>(index));
  return r;
}

bool cPktDevBinding::CloseDevice(uint32_t index) {
  if (static_cast<int64_t>(index) >= deviceCount_) return false;
  return ConnectCall(index, false);
}

bool cPktDevBinding::IsConnected(uint32_t index) {
  if (static_cast<int64_t>(index) >= deviceCount_ || !IsLoaded() || !loader_->IsConnect) return false;
  return loader_->IsConnect(static_cast<int32_t>(index));
}

int32_t cPktDevBinding::GetUSBType(uint32_t index) {
  if (!IsLoaded() || !loader_->GetUSBType) return 0;
  usbType_ = loader_->GetUSBType(static_cast<int32_t>(index));
  return usbType_;
}

bool cPktDevBinding::GetSerialText(uint32_t index, QString* text) {
  if (text) text->clear();
  if (!IsLoaded()) return false;
  char buffer[32] = {};
  bool ok = false;
  if (loader_->GetTestCode)
    ok = loader_->GetTestCode(static_cast<int32_t>(index), 25, buffer) != 0;
  else if (loader_->GetSN)
    ok = loader_->GetSN(static_cast<int32_t>(index), buffer);
  else
    return false;
  if (!ok) return false;
  buffer[31] = 0;
  if (text) *text = QString::fromLatin1(buffer);
  return true;
}

uint32_t cPktDevBinding::ImageChecksum(const uint8_t* image, int32_t length) {
  uint32_t sum = 0xAA55AA55u;
  if (!image) return sum;
  for (int32_t i = 0; i + 4 <= length; i += 4)
    sum += uint32_t(image[i]) | uint32_t(image[i + 1]) << 8 | uint32_t(image[i + 2]) << 16 |
           uint32_t(image[i + 3]) << 24;
  return sum;
}

bool cPktDevBinding::LoadImage(uint32_t index, const uint8_t* image, int32_t length, bool force,
                               bool* transferred) {
  if (transferred) *transferred = false;
  if (!IsLoaded() || !loader_->LoadFpgaFw) return false;
  const int32_t c = static_cast<int32_t>(ImageChecksum(image, length));
  const bool inLists = index < imageChecksums_.size() && index < imageLengths_.size();
  if (inLists && !force && imageChecksums_[index] == c && imageLengths_[index] == length) return true;
  if (transferred) *transferred = true;
  const bool r = loader_->LoadFpgaFw(static_cast<int32_t>(index), image, length);
  if (r && inLists) {
    imageChecksums_[index] = c;
    imageLengths_[index] = length;
  } else if (!r && index < imageLengths_.size()) {
    imageLengths_[index] = 0;
  }
  return r;
}

bool cPktDevBinding::SetTestCode(uint32_t index, int32_t code, int32_t value) {
  if (!IsLoaded() || !loader_->SetTestCode) return false;
  return loader_->SetTestCode(static_cast<int32_t>(index), code, &value);
}

bool cPktDevBinding::SetTestMode(uint32_t index, bool flag) { return SetTestCode(index, 27, flag ? 0 : 1); }

bool cPktDevBinding::SetWaitTimeOut(uint32_t index, int32_t milliseconds) {
  if (!IsLoaded() || !loader_->SetWaitTimeOut) return false;
  loader_->SetWaitTimeOut(static_cast<int32_t>(index), milliseconds);
  return true;
}

bool cPktDevBinding::ClearLeakData(uint32_t index) {
  if (!IsLoaded() || !loader_->ClearLeakData) return false;
  loader_->ClearLeakData(static_cast<int32_t>(index));
  return true;
}

void cPktDevBinding::SetMasterEnd(uint32_t index) {
  if (IsLoaded() && loader_->SetFPGAMasterEnd) loader_->SetFPGAMasterEnd(static_cast<int32_t>(index));
}

bool cPktDevBinding::ReadData(uint32_t index, uint8_t* buffer, int32_t* length) {
  if (!IsLoaded() || !loader_->ReadData) {
    if (length) *length = 0;
    return false;
  }
  return loader_->ReadData(static_cast<int32_t>(index), buffer, length);
}

bool cPktDevBinding::WriteData(uint32_t index, const uint8_t* words, int32_t count) {
  return IsLoaded() && loader_->WriteData && loader_->WriteData(static_cast<int32_t>(index), words, count);
}

bool cPktDevBinding::RW_TCA(uint32_t index, uint8_t* data, int32_t length, int32_t port, int32_t timeOut,
                            int32_t direction) {
  return IsLoaded() && loader_->RW_TCA &&
         loader_->RW_TCA(static_cast<int32_t>(index), data, length, static_cast<uint8_t>(port), timeOut,
                         direction);
}

bool cPktDevBinding::WriteToCtrlEndPoint(uint32_t index, uint8_t request, uint16_t value, uint16_t index2,
                                         uint8_t* data, int32_t length) {
  return IsLoaded() && loader_->WriteToCtrlEndPoint &&
         loader_->WriteToCtrlEndPoint(static_cast<int32_t>(index), request, value, index2, data, length);
}

bool cPktDevBinding::ReadFromCtrlEndPoint(uint32_t index, uint8_t request, uint16_t value, uint16_t index2,
                                          uint8_t* data, int32_t* length) {
  return IsLoaded() && loader_->ReadFromCtrlEndPoint &&
         loader_->ReadFromCtrlEndPoint(static_cast<int32_t>(index), request, value, index2, data, length);
}

bool cPktDevBinding::ReadEeprom(uint32_t index, int32_t addressWord, uint8_t* buffer, int32_t length,
                                bool enabled) {
  if (!enabled || !IsLoaded() || !loader_->ReadEeprom) return false;
  return loader_->ReadEeprom(static_cast<int32_t>(index), addressWord, buffer, length);
}

bool cPktDevBinding::HasPacketCommands() const {
  return IsLoaded() && loader_->SendPktCmd && loader_->CancelPktResponse && loader_->IsPktResponsePending &&
         loader_->WaitForPktResponse;
}

int32_t cPktDevBinding::SendPktCmd(uint32_t index, uint32_t command, const void* data, size_t dataSize,
                                   uint32_t* status, void* response, size_t* responseSize,
                                   int32_t timeOutMs) {
  if (!HasPacketCommands()) return -1;
  return loader_->SendPktCmd(static_cast<int32_t>(index), command, data, dataSize, status, response,
                             responseSize, timeOutMs);
}

bool cPktDevBinding::IsPktResponsePending(uint32_t index, int32_t serial) {
  return HasPacketCommands() && loader_->IsPktResponsePending(static_cast<int32_t>(index), serial);
}

bool cPktDevBinding::CancelPktResponse(uint32_t index, int32_t serial) {
  return HasPacketCommands() && loader_->CancelPktResponse(static_cast<int32_t>(index), serial);
}

int32_t cPktDevBinding::WaitForPktResponse(uint32_t index, const int32_t* serials, size_t count,
                                           int32_t timeOutMs) {
  if (!HasPacketCommands()) return 0;
  return loader_->WaitForPktResponse(static_cast<int32_t>(index), serials, count, timeOutMs);
}

int32_t cPktDevBinding::DequeueEvent(uint32_t index, uint32_t* topics, void* payload, uint32_t* payloadLength,
                                     int32_t timeOutMs) {
  if (!IsLoaded() || !loader_->DequeueEvent) return -1;
  return loader_->DequeueEvent(static_cast<int32_t>(index), topics, payload, payloadLength, timeOutMs);
}
