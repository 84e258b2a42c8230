#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "la/LALogHeader.h"
#include "la/LogFileHandle.h"
#include "la/LogSectionRecord.h"

// One LA logger recording and the reader of finished logger files. While
// recording it creates "LogLA_<date>_<time>.tmp" in the caller's folder,
// appends the device data strictly sequentially, cuts it into sections,
// and at the end writes the section table, rewrites the header and renames
// the file to ".LOG". It also turns the device's information blocks into
// progress and state. The logger thread writes; the exports read the state
// and header and raise the stop and cancel flags from other threads.
class cLALogger {
 public:
  enum State : int32_t {
    kIdle = 0,
    kLogging = 1,
    kStopRequested = 2,
    kCancelled = 3,
    kEnded = 4,
    kDrained = 5,
    kMemoryFull = 6,
  };
  // laLogGetError values.
  static constexpr int32_t kNoResponse = 1;
  static constexpr int32_t kWriteFailed = 2;  // disk full or another write error
  static constexpr size_t kInfoBytes = 1024;
  static constexpr size_t kWorkingBuffer = 0x400000;
  static constexpr size_t kDrainBuffer = 0x64000;

  cLALogger();
  ~cLALogger() = default;
  cLALogger(const cLALogger&) = delete;
  cLALogger& operator=(const cLALogger&) = delete;

  // ---- Recording ----
  bool CreateLogFile(const char* folder, const void* parameters, int32_t length, char* outPath,
                     int32_t outSize);
  // Bytes written (all of them, or fewer when the volume filled up), or -1
  // when nothing fits any more; 0 without an open file.
  int32_t AppendData(const void* data, int32_t bytes);
  void AddBytes(uint64_t n);
  void StartSection();
  bool SplitDue() const;
  void CloseSection(bool final);
  bool FinishFile();

  bool EvaluateInfo(bool fromTrailer, uint32_t value, bool stalled);
  void MarkEnded(bool flag);
  bool RecordStop();
  bool WaitStopTaken();
  bool CancelLogging();
  bool IsThreadActive() const;

  // ---- Reading and splitting finished files ----
  bool OpenForReading(const char* path);
  int32_t ReadHeader(void* out, int32_t size);
  int32_t ReadUserParameters(void* buffer, int32_t size);
  int32_t ReadLogData(void* buffer, int32_t bytes);
  bool ReadSection(const LALogHeader& header, int32_t index, LogSectionRecord* out);
  int64_t SplitSection(const char* source, const char* target, int32_t index);
  bool SectionInfo(const char* path, int32_t index, void* out);
  bool SectionRead(const char* path, int32_t index, void* out, int32_t bytes);
  bool SetSplitBaseSize(int32_t size);

  // ---- State the logger thread and the exports share ----
  int32_t GetState() const { return state_.load(); }
  void SetState(int32_t state) { state_.store(state); }
  int32_t Error() const { return error_.load(); }
  void SetError(int32_t error) { error_.store(error); }
  bool Running() const { return running_.load(); }
  void SetRunning(bool on) { running_.store(on); }
  bool StopRequested() const { return stopRequest_.load(); }
  void SetStopRequest(bool on) { stopRequest_.store(on); }
  bool ThreadFinished() const { return threadFinished_.load(); }
  void SetThreadFinished(bool on) { threadFinished_.store(on); }
  bool Finished() const { return finished_; }
  bool MemoryFull() const { return memoryFull_; }

  LALogHeader Header() const;
  void SetHeaderValues(uint32_t firmwareId, uint32_t modelCode);
  void SetEndTimeNow();
  uint64_t DataBytes() const { return dataBytes_.load(); }
  uint16_t Progress() const;

  void SetSplitSize(uint64_t bytes) { splitSize_ = bytes; }
  void SetBlockCount(int32_t count) { blockCount_ = count; }
  int32_t BlockCount() const { return blockCount_; }
  int32_t InfoInterval() const { return infoInterval_.load(); }
  size_t BufferSize() const { return bufferSize_.load(); }
  void SetBufferSize(size_t bytes) { bufferSize_.store(bytes); }
  uint16_t FinalReadPosition() const { return finalReadPosition_; }

  // The latest information block and the one kept at a stop or at
  // memory-full, each 1024 bytes.
  uint8_t* LatestInfo() { return info_.data(); }
  uint8_t* KeptInfo() { return info_.data() + kInfoBytes; }
  void KeepLatestInfo();
  void ClearInfo() { info_.fill(0); }
  std::string LogPath() const { return logPath_; }
  std::string TempPath() const { return tempPath_; }

 private:
  static int64_t Now();
  void SetProgress(uint32_t percent);
  bool WriteAll(int64_t offset, const void* data, size_t bytes);
  bool ReadSectionFrom(LogFileHandle& file, const LALogHeader& header, int32_t index,
                       LogSectionRecord* out) const;

  // Recording.
  LogFileHandle writer_;
  int64_t appendPosition_ = 0;
  std::string folder_, tempPath_, logPath_;
  mutable std::mutex headerMutex_;
  LALogHeader header_;
  std::atomic<uint64_t> dataBytes_{0};
  LogSectionRecord section_;
  std::vector<LogSectionRecord> sections_;
  uint64_t splitSize_ = 0;
  int32_t blockCount_ = 0;
  uint16_t finalReadPosition_ = 0;
  std::atomic<int32_t> infoInterval_{2000};
  std::atomic<size_t> bufferSize_{kWorkingBuffer};
  std::array<uint8_t, 2 * kInfoBytes> info_{};
  std::atomic<int32_t> state_{kIdle};
  std::atomic<int32_t> error_{0};
  std::atomic<bool> running_{false}, stopRequest_{false}, threadFinished_{false};
  bool finished_ = false, memoryFull_ = false;

  // Reading.
  LogFileHandle reader_;
  int64_t readPosition_ = 0;
  int32_t splitBase_ = 0;
};
