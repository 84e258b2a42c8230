#pragma once

#include "device/DeviceApi.h"

#include <QByteArray>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

// A simulated storage probe behind DeviceApi, in the process: it binds the
// entries a protocol-analyzer capture calls to a model of up to eight
// devices and restores the previous table when it goes. Each device holds a
// seeded stream of 8-byte records (a 32-bit header with one tick, a 32-bit
// payload of device << 24 | record number, never 0) that its read queue
// hands out in 4096-byte blocks while the device's memory ring moves: the
// write index grows as the device captures, the read index as blocks leave.
//
// It answers information items 8 (memory size), 12 (trigger information),
// 19 and 22, laReadFWInfo; a forced trigger (laSetTrigState 1, then paRun)
// stops the capture so that the ring drains; a device may become full
// (status bits 0 and 1); a monitor capture fills StoredUnits, raises
// trigger bit 18 after a set number of reads and bit 0 when the memory
// limit is reached, and laRead then delivers a copy of the trigger
// information (marker at byte 0 or 512) followed by the records. Every
// call is logged as "name(args)".
class SimStorageProbe {
 public:
  struct Knobs {
    int devices = 1;
    uint32_t memoryMiB = 4096;
    int recordsPerDevice = 4096;   // records in each device's stream
    int blocksPerPoll = 1;         // blocks captured per queue read
    int blocksPerSecond = 0;       // instead: captured at this pace (0: per read)
    int latency = 0;               // blocks the queue lags behind while running
    uint16_t startIndex = 0;       // first ring index of device 0 (for wraps)
    uint16_t indexStep = 0;        // device i starts at startIndex + i x step
    int readChunk = 0;             // laRead delivers at most this (0: as asked)
    bool noData = false;           // the queue never delivers
    bool noMarker = false;         // trigger information without marker
    int fullAfterBlocks = -1;      // memory full after that many blocks
    bool fullBeforeData = false;   // full before any block, no data
    bool deliverAfterFull = true;  // a full device's ring still drains
    // Monitor.
    int triggerAfterReads = 3;     // laReadFWInfo reads before bit 18
    uint32_t unitsPerRead = 4096;  // StoredUnits (64 bytes) per read
    uint32_t monitorLimitMiB = 1;  // bit 0 once this much is stored
    int markerOffset = 0;          // 0 or 512: where laRead's copy has it
    int lateTriggerReads = 0;      // extra reads before bit 18
  };

  explicit SimStorageProbe(const Knobs& knobs);
  ~SimStorageProbe();
  SimStorageProbe(const SimStorageProbe&) = delete;
  SimStorageProbe& operator=(const SimStorageProbe&) = delete;

  static SimStorageProbe* Current();

  // The record stream of a device, and the bytes its queue has delivered.
  QByteArray Stream(int device) const;
  QByteArray Delivered(int device) const;
  // The monitor stream laRead delivers after the copy of the block.
  QByteArray MonitorRecords() const;
  QStringList Calls() const;
  int CountCalls(const QString& prefix) const;
  void ClearCalls();
  // The device reports full memory from now on.
  void SetFull(int device);
  uint16_t WriteIndex(int device) const;
  uint16_t ReadIndex(int device) const;
  uint16_t WriteAtForce(int device) const;
  int64_t QueueReads(int device) const;
  // Lets a device that delivered nothing so far start delivering.
  void SetNoData(bool on);
  uint16_t Start(int device) const { return uint16_t(knobs.startIndex + device * knobs.indexStep); }

  // Entry points (public for the table).
  struct Device {
    QByteArray stream;
    int delivered = 0;     // bytes handed out
    int64_t produced = 0;  // blocks captured
    int64_t consumed = 0;  // blocks handed out
    bool running = false;
    bool forced = false;  // laSetTrigState(1) seen, paRun ends the capture
    bool stopped = false;
    bool full = false;
    bool queueOpen = false;
    // Monitor.
    bool monitorRunning = false;
    uint32_t storedUnits = 0;
    int infoReads = 0;
    bool monitorDone = false;
    int monitorRead = 0;  // bytes of the monitor stream read
    bool copySent = false;
    uint16_t writeAtForce = 0;  // write index when the forced trigger came
    int64_t openedMs = 0;
    int64_t queueReads = 0;
  };

  Knobs knobs;
  mutable std::mutex mutex;
  std::vector<Device> devices;
  QStringList calls;
  QByteArray monitorRecords;
  std::vector<uint8_t> lastBlock;  // keeps the last queue block valid

  void Log(const QString& call);
  void FillInfo(int slot, uint8_t* block);
  Device* DeviceOf(int slot);
  int64_t Blocks(const Device& d) const { return int64_t(d.stream.size() / 4096); }

 private:
  DeviceApi::Table saved_;
};
