#include <chrono>
#include <cstring>

#include "DiagnosticLog.h"
#include "PacketFormat.h"
#include "UsbBackend.h"
#include "ZqUSBPktDevice.h"

// FPGA and processor images sent to a packet device as chunk commands. A
// bitstream ("DRAM" mode) ends with a chunk that reboots the device, which
// then restarts its DMA state at NXT 0; a processor image ("ELF" mode) has
// only equal chunks.
namespace zqpkt {
namespace {

constexpr int kModeDram = 2;
constexpr int kModeElf = 3;

using Clock = std::chrono::steady_clock;

}  // namespace

int ZqUSBPktDevice::DetectImageMode(const uint8_t* image, size_t size) {
  static const uint8_t kElf[4] = {0x7F, 'E', 'L', 'F'};
  static const uint8_t kEncrypted[8] = {'Z', 'q', 'E', 'n', 'c', 'P', 'S', 0};
  if (size >= 4 && std::memcmp(image, kElf, 4) == 0) return kModeElf;
  if (size >= 8 && std::memcmp(image, kEncrypted, 8) == 0) return kModeElf;
  return kModeDram;
}

int32_t ZqUSBPktDevice::SendFpgaChunk(const uint8_t* image, size_t total, size_t index, int mode,
                                      uint32_t* status) {
  const size_t offset = index * kFpgaChunkSize;
  const size_t length = total - offset < kFpgaChunkSize ? total - offset : kFpgaChunkSize;
  std::vector<uint8_t> data(16 + length);
  putLe32(data.data(), static_cast<uint32_t>(mode));
  putLe32(data.data() + 4, static_cast<uint32_t>(total));
  putLe32(data.data() + 8, static_cast<uint32_t>(offset));
  putLe32(data.data() + 12, static_cast<uint32_t>(length));
  std::memcpy(data.data() + 16, image + offset, length);
  return sendCommandLocked(kCmdFpgaChunk, data.data(), data.size(), status, nullptr, nullptr, kFpgaWaitMs);
}

bool ZqUSBPktDevice::SendPing(int32_t timeoutMs) {
  const uint8_t zeros[16] = {};
  const int32_t serial =
      sendCommandLocked(kCmdPing, zeros, sizeof(zeros), nullptr, nullptr, nullptr, timeoutMs);
  if (serial < 0) {
    LogLine("LoadFpgaFw: PING send failed, usb vm id: %d", usbIndex());
    return false;
  }
  if (WaitForPktResponse(&serial, 1, timeoutMs) == serial) return true;
  LogLine("LoadFpgaFw: PING response timeout, usb vm id: %d", usbIndex());
  CancelPktResponse(serial);
  return false;
}

bool ZqUSBPktDevice::LoadFpgaFw(const void* imageData, size_t size) {
  LogLine("LoadFpgaFw: start, usb vm id=%d size=%d", usbIndex(), static_cast<int>(size));
  if (!imageData || size == 0 || size > 0x7FFFFFFF) {
    LogLine("LoadFpgaFw: invalid buffer or size, usb vm id: %d", usbIndex());
    return false;
  }
  const uint8_t* image = static_cast<const uint8_t*>(imageData);
  std::lock_guard<std::mutex> command(commandMutex_);
  {
    std::unique_lock<std::mutex> lock(inFlightMutex_);
    if (!inFlightChanged_.wait_for(lock, std::chrono::milliseconds(kFpgaWaitMs),
                                   [this] { return inFlight_.empty(); })) {
      LogLine("LoadFpgaFw: drain timeout with %zu inflight command(s) remaining, usb vm id: %d",
              inFlight_.size(), usbIndex());
      int listed = 0;
      for (const auto& record : inFlight_) {
        if (listed++ == 8) {
          LogLine("LoadFpgaFw:   ... (only the first 8 are listed)");
          break;
        }
        LogLine("LoadFpgaFw:   stuck serial: %04X, tag: %02X, ack: %d, done: %d, detached: %d",
                record->serial, record->tag, record->acked ? 1 : 0, record->done ? 1 : 0,
                record->detached ? 1 : 0);
      }
      LogLine("LoadFpgaFw: timed out draining inflight commands, usb vm id: %d", usbIndex());
      return false;
    }
  }
  const int mode = DetectImageMode(image, size);
  const size_t chunks = (size + kFpgaChunkSize - 1) / kFpgaChunkSize;
  LogLine("LoadFpgaFw: size=%d mode=%s chunks=%d, usb vm id: %d", static_cast<int>(size),
          mode == kModeDram ? "DRAM" : "ELF", static_cast<int>(chunks), usbIndex());
  if (runChunkPhase(image, size, mode)) {
    LogLine("LoadFpgaFw: completed successfully, usb vm id: %d", usbIndex());
    return true;
  }
  LogLine("LoadFpgaFw: download failed, usb vm id: %d", usbIndex());
  return false;
}

bool ZqUSBPktDevice::runChunkPhase(const uint8_t* image, size_t total, int mode) {
  const size_t chunks = (total + kFpgaChunkSize - 1) / kFpgaChunkSize;
  const size_t count = mode == kModeDram ? chunks - 1 : chunks;
  std::vector<uint32_t> statuses(count, 0);
  std::vector<int32_t> serials;
  // Chunks still in flight are cancelled before the status array goes, so
  // that no late response writes into it.
  auto fail = [&] {
    for (int32_t serial : serials) CancelPktResponse(serial);
    return false;
  };
  if (count > 0) {
    LogLine("LoadFpgaFw: sending %d chunk(s) in parallel, usb vm id: %d", static_cast<int>(count),
            usbIndex());
    for (size_t index = 0; index < count; ++index) {
      const int32_t serial = SendFpgaChunk(image, total, index, mode, &statuses[index]);
      if (serial < 0) {
        LogLine("LoadFpgaFw: failed to send chunk %d/%d, usb vm id: %d", static_cast<int>(index),
                static_cast<int>(count), usbIndex());
        return fail();
      }
      serials.push_back(serial);
    }
    for (size_t index = 0; index < count; ++index) {
      if (WaitForPktResponse(&serials[index], 1, kFpgaWaitMs) != serials[index]) {
        LogLine("LoadFpgaFw: chunk %zu response timeout, usb vm id: %d", index, usbIndex());
        return fail();
      }
      if (statuses[index] != 0) {
        LogLine("LoadFpgaFw: chunk %zu failed with status %08X, usb vm id: %d", index, statuses[index],
                usbIndex());
        return fail();
      }
    }
  }
  if (mode != kModeDram) return true;
  LogLine("LoadFpgaFw: finishing bitstream download, usb vm id: %d", usbIndex());
  return finishBitstream(image, total, chunks - 1);
}

bool ZqUSBPktDevice::finishBitstream(const uint8_t* image, size_t total, size_t lastIndex) {
  {
    std::unique_lock<std::mutex> lock(inFlightMutex_);
    if (!inFlightChanged_.wait_for(lock, std::chrono::milliseconds(kFpgaWaitMs),
                                   [this] { return unackedCount() == 0; })) {
      LogLine("LoadFpgaFw: timed out waiting for earlier chunks to be acked (unacked=%d), usb vm id: %d",
              unackedCount(), usbIndex());
      return false;
    }
  }
  for (;;) {
    const uint8_t nxt = dmaState().nxt;
    if (nxt != 0x00 && nxt != 0xFF) break;
    LogLine("LoadFpgaFw: advancing DMA state with PING (nxt=%02X), usb vm id: %d", nxt, usbIndex());
    if (!SendPing(kFpgaWaitMs)) {
      LogLine("LoadFpgaFw: failed to advance DMA state with PING, usb vm id: %d", usbIndex());
      return false;
    }
  }
  LogLine("LoadFpgaFw: sending final chunk %d, usb vm id: %d", static_cast<int>(lastIndex), usbIndex());
  const int32_t serial = SendFpgaChunk(image, total, lastIndex, kModeDram, nullptr);
  if (serial < 0) {
    LogLine("LoadFpgaFw: failed to send final chunk, usb vm id: %d", usbIndex());
    return false;
  }
  {
    std::unique_lock<std::mutex> lock(inFlightMutex_);
    if (!inFlightChanged_.wait_for(lock, std::chrono::milliseconds(kFpgaWaitMs),
                                   [this] { return dmaReader_.current().nxt == 0; })) {
      LogLine("LoadFpgaFw: timed out waiting for DMA reset after final chunk, usb vm id: %d", usbIndex());
      return false;
    }
  }
  CancelPktResponse(serial);
  if (!SendPing(kFpgaWaitMs)) {
    LogLine("LoadFpgaFw: post-reboot PING failed, usb vm id: %d", usbIndex());
    return false;
  }
  LogLine("LoadFpgaFw: bitstream finalization complete, usb vm id: %d", usbIndex());
  return true;
}

}  // namespace zqpkt
