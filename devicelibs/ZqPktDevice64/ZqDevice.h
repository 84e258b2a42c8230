#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "EventRecord.h"

// A device of the packet library's device list. The legacy analyzers
// forward everything to the USB manager; the packet analyzers speak the
// packet protocol over it. Every device has an event queue, though only
// packet devices fill it.
namespace zqpkt {

class ZqDevice {
 public:
  // Events kept per device before the oldest are dropped; a caller that
  // never takes them must not make the queue grow without end.
  static constexpr size_t kMaxQueuedEvents = 4096;

  virtual ~ZqDevice() = default;

  virtual bool IsConnect() = 0;
  virtual bool Disconnect() = 0;
  virtual bool Reconnect() = 0;
  virtual bool IsPacketDevice() const = 0;
  virtual int32_t GetModelID() = 0;
  virtual bool GetSN(char serial[32]) = 0;
  virtual bool WriteData(const void* data, size_t length) = 0;
  virtual bool ReadData(void* buffer, size_t* length) = 0;
  virtual void ClearLeakData() = 0;
  virtual int32_t SendPktCmd(uint32_t commandId, const void* commandData, size_t commandSize,
                             uint32_t* status, void* responseData, size_t* responseSize, int32_t timeoutMs);
  virtual bool IsPktResponsePending(int32_t serial);
  virtual int32_t WaitForPktResponse(const int32_t* serials, size_t count, int32_t timeoutMs);
  virtual bool CancelPktResponse(int32_t serial);
  virtual bool LoadFpgaFw(const void* image, size_t size) = 0;
  virtual bool WriteEeprom(int32_t address, const void* data, int32_t length) = 0;
  virtual bool ReadEeprom(int32_t address, void* buffer, int32_t length) = 0;
  virtual bool ReadEepromEx(void* record) = 0;
  virtual void SetWaitTimeOut(int32_t milliseconds) = 0;
  // Stops any thread of the device that calls into the USB manager; run
  // before the manager closes or the device is destroyed.
  virtual void StopThreads() {}

  // 1 with an event, 0 when none came in time (or the queue was cleared),
  // -1 when the front event's payload does not fit (it stays queued).
  int32_t DequeueEvent(uint32_t topics[3], void* payload, uint32_t* payloadLength, int32_t timeoutMs);
  void EnqueueEvent(const EventRecord& event);
  void ClearEvents();

 private:
  std::mutex eventMutex_;
  std::condition_variable eventReady_;
  std::deque<EventRecord> events_;
  uint64_t clearGeneration_ = 0;
};

}  // namespace zqpkt
