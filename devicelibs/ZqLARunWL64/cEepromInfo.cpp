#include "cEepromInfo.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "cPktDevBinding.h"

cEepromInfo::cEepromInfo(cPktDevBinding* binding, uint32_t deviceIndex, Sleep sleep)
    : binding_(binding), deviceIndex_(deviceIndex), sleep_(std::move(sleep)) {
  if (!sleep_) sleep_ = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  uint8_t record[kRecordSize];
  // An erased record (all ones) carries nothing; the connection then uses
  // zeros, as for a controller without this object.
  if (!Read(kRecordAddress, record, int32_t(kRecordSize))) return;
  bool erased = true;
  for (uint8_t b : record) erased = erased && b == 0xFF;
  if (erased) return;
  deviceWord_ =
      uint32_t(record[0]) | uint32_t(record[1]) << 8 | uint32_t(record[2]) << 16 | uint32_t(record[3]) << 24;
  std::memcpy(probeBlock_.data(), record + 32, probeBlock_.size());
}

bool cEepromInfo::Read(int32_t address, uint8_t* buffer, int32_t length) {
  return binding_ && binding_->ReadEeprom(deviceIndex_, address << 16, buffer, length, true);
}

bool cEepromInfo::ReadAnalogCal(uint8_t* buffer, int32_t size) {
  if (!analogCalValid_) {
    if (!binding_ || size > 1024) return false;
    if (!Read(kAnalogCalAddress, analogCal_.data(), int32_t(kAnalogCalSize)) &&
        !Read(kAnalogCalAddress, analogCal_.data(), int32_t(kAnalogCalSize)))
      return false;
    analogCalValid_ = true;
  }
  if (!buffer || size <= 0) return true;
  // The caller's buffer bounds the copy: a smaller one is cleared instead
  // of being overrun.
  if (static_cast<size_t>(size) < kAnalogCalSize) {
    std::memset(buffer, 0, size_t(size));
    return true;
  }
  std::memcpy(buffer, analogCal_.data(), kAnalogCalSize);
  return true;
}

bool cEepromInfo::ReadCalTable(uint8_t* buffer, int32_t size) {
  if (!binding_ || !buffer || size < int32_t(kCalTableSize)) return false;
  for (size_t piece = 0; piece < kCalTableSize / kCalTablePiece; ++piece) {
    uint8_t* at = buffer + piece * kCalTablePiece;
    const int32_t address = kCalTableAddress + int32_t(piece * kCalTablePiece);
    bool ok = Read(address, at, int32_t(kCalTablePiece)) && std::memcmp(at, "EEP NG", 6) != 0;
    for (int retry = 0; !ok && retry < 3; ++retry) {
      sleep_(10);
      ok = Read(address, at, int32_t(kCalTablePiece));
    }
    if (!ok) return false;
  }
  return true;
}
