#include "la/cLALogger.h"

#include "zqplatform/ByteOrder.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <thread>

#include "RunLibraryLog.h"
#include "params/ByteView.h"

namespace {

enum CallSite : uint32_t { kSiteCancel = 501 };
constexpr size_t kInfoWritePositionAt = 44;  // u16
constexpr size_t kInfoReadPositionAt = 46;   // u16
constexpr size_t kInfoFlagsAt = 48;          // u32: bit 0 memory full or ended, bit 1 drained
constexpr int kStopWaitMs = 15000;

using zqplatform::get16;
using zqplatform::get32;

// Polls `done` every `stepMs` until it holds; gives up after `limitMs`
// without a change of `progress`.
template <typename Done, typename Progress>
bool waitWhileMoving(Done done, Progress progress, int stepMs, int limitMs) {
  auto since = std::chrono::steady_clock::now();
  auto last = progress();
  while (!done()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(stepMs));
    const auto now = progress();
    if (now != last) {
      last = now;
      since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - since > std::chrono::milliseconds(limitMs)) {
      return done();
    }
  }
  return true;
}

}  // namespace

cLALogger::cLALogger() {
  header_.Clear();
  section_.Clear();
}

int64_t cLALogger::Now() { return static_cast<int64_t>(std::time(nullptr)); }

LALogHeader cLALogger::Header() const {
  std::lock_guard<std::mutex> lock(headerMutex_);
  return header_;
}

void cLALogger::SetHeaderValues(uint32_t firmwareId, uint32_t modelCode) {
  std::lock_guard<std::mutex> lock(headerMutex_);
  header_.SetU32(LALogHeader::kFirmwareAt, firmwareId);
  header_.SetU32(LALogHeader::kModelCodeAt, modelCode);
}

void cLALogger::SetEndTimeNow() {
  std::lock_guard<std::mutex> lock(headerMutex_);
  header_.SetEndTime(Now());
}

uint16_t cLALogger::Progress() const {
  std::lock_guard<std::mutex> lock(headerMutex_);
  return header_.U16(LALogHeader::kProgressAt);
}

void cLALogger::SetProgress(uint32_t percent) {
  std::lock_guard<std::mutex> lock(headerMutex_);
  header_.SetU16(LALogHeader::kProgressAt, static_cast<uint16_t>(percent));
}

bool cLALogger::CreateLogFile(const char* folder, const void* parameters, int32_t length, char* outPath,
                              int32_t outSize) {
  running_ = false;
  stopRequest_ = false;
  finished_ = false;
  memoryFull_ = false;
  error_ = 0;
  if (length < 0 || (length > 0 && !parameters)) length = 0;
  const int64_t start = Now();
  {
    std::lock_guard<std::mutex> lock(headerMutex_);
    header_ = LALogHeader::Fresh(static_cast<uint32_t>(length));
    header_.SetStartTime(start);
  }
  dataBytes_ = 0;

  // The folder is used as it stands, so it ends with a separator.
  folder_ = folder ? folder : "";
  std::tm local{};
  const std::time_t t = static_cast<std::time_t>(start);
  localtime_r(&t, &local);
  char name[64];
  std::snprintf(name, sizeof name, "LogLA_%02d%02d%02d_%02d%02d%02d", local.tm_year % 100, local.tm_mon + 1,
                local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  const std::string base = folder_ + name;
  tempPath_ = base + ".tmp";
  logPath_ = base + ".LOG";

  const bool opened = writer_.OpenForWriting(tempPath_.c_str());
  appendPosition_ = 0;
  if (outPath && outSize > 0) {
    if (logPath_.size() < static_cast<size_t>(outSize))
      std::memcpy(outPath, logPath_.c_str(), logPath_.size() + 1);
    else
      outPath[0] = 0;
  }
  sections_.clear();
  if (!opened) return false;
  const LALogHeader header = Header();
  bool ok = AppendData(header.bytes, LALogHeader::kSize) == static_cast<int32_t>(LALogHeader::kSize);
  if (length > 0) ok = ok && AppendData(parameters, length) == length;
  return ok;
}

int32_t cLALogger::AppendData(const void* data, int32_t bytes) {
  if (!writer_.IsOpen() || bytes <= 0 || !data) return 0;
  bool full = false;
  const int64_t n = writer_.WriteAt(appendPosition_, data, static_cast<size_t>(bytes), &full);
  if (n < 0) return full ? -1 : 0;
  appendPosition_ += n;
  return static_cast<int32_t>(n);
}

bool cLALogger::WriteAll(int64_t offset, const void* data, size_t bytes) {
  bool full = false;
  return writer_.WriteAt(offset, data, bytes, &full) == static_cast<int64_t>(bytes);
}

void cLALogger::AddBytes(uint64_t n) {
  std::lock_guard<std::mutex> lock(headerMutex_);
  header_.SetU64(LALogHeader::kDataBytesAt, header_.DataBytes() + n);
  dataBytes_ = header_.DataBytes();
  section_.SetBytes(section_.Bytes() + n);
}

void cLALogger::StartSection() {
  section_.Clear();
  section_.SetStartTime(Now());
  section_.SetOffset(dataBytes_.load());
}

// A split size of 0 records one section.
bool cLALogger::SplitDue() const { return splitSize_ > 0 && section_.Bytes() >= splitSize_; }

void cLALogger::CloseSection(bool final) {
  if (section_.Bytes() > 0) {
    section_.SetEndTime(Now());
    sections_.push_back(section_);
    std::lock_guard<std::mutex> lock(headerMutex_);
    header_.SetU32(LALogHeader::kSectionCountAt, static_cast<uint32_t>(sections_.size()));
  }
  if (!final) return;
  // The file ends where its last listed section ends.
  const int64_t end = section_.Bytes() > 0 ? section_.EndTime()
                      : sections_.empty()  ? Now()
                                           : sections_.back().EndTime();
  {
    std::lock_guard<std::mutex> lock(headerMutex_);
    header_.SetEndTime(end);
  }
  bool written = true;
  for (const LogSectionRecord& record : sections_) written = written && AppendData(record.bytes, 32) == 32;
  if (!written) {
    // A table that did not fit (full disk) is left out altogether, so that
    // the header never promises records the file does not hold.
    std::lock_guard<std::mutex> lock(headerMutex_);
    header_.SetU32(LALogHeader::kSectionCountAt, 0);
  }
}

bool cLALogger::FinishFile() {
  if (!writer_.IsOpen()) return false;
  LALogHeader header = Header();
  header.SetU32(LALogHeader::kGapAt, 0);
  const bool written = WriteAll(0, header.bytes, LALogHeader::kSize);
  const bool closed = writer_.Close();
  const bool renamed = LogFileHandle::Rename(tempPath_.c_str(), logPath_.c_str());
  return written && closed && renamed;
}

bool cLALogger::EvaluateInfo(bool fromTrailer, uint32_t value, bool stalled) {
  const uint32_t n = static_cast<uint32_t>(blockCount_);
  const uint8_t* latest = LatestInfo();
  const uint32_t w = get16(latest + kInfoWritePositionAt);
  const uint32_t r = get16(latest + kInfoReadPositionAt);
  const uint32_t flags = get32(latest + kInfoFlagsAt);
  bool result = true;
  if (fromTrailer) {
    if (n > 0) SetProgress(static_cast<uint32_t>(value * 100.0 / n));
    result = state_ != kStopRequested;
  } else {
    switch (state_.load()) {
      case kLogging:
        if (flags & 1u) {
          memoryFull_ = true;
          state_ = kMemoryFull;
          KeepLatestInfo();
        } else if (n > 0) {
          const uint32_t fill = w >= r ? w - r : n - r + w;
          SetProgress(fill * 100u / n);
        }
        break;
      case kStopRequested:
      case kMemoryFull:
        if (stalled || (r == w && (flags & 2u))) {
          state_ = kDrained;
          finalReadPosition_ = static_cast<uint16_t>(r);
        } else {
          // How much the device still holds up to where it stood at the stop.
          const uint32_t kept = get16(KeptInfo() + kInfoWritePositionAt);
          uint32_t remaining;
          if ((r < w && r >= kept) || (r >= w && r < kept))
            remaining = 0;
          else
            remaining = kept >= r ? kept - r : n - r + kept;
          if (n > 0) SetProgress(remaining * 100u / n);
          if (remaining == 0) {
            state_ = kDrained;
            finalReadPosition_ = static_cast<uint16_t>(r);
          }
        }
        break;
      case kDrained:
        finished_ = true;
        result = false;
        break;
      default:
        break;
    }
  }
  const int64_t seconds = Now() - Header().StartTime();
  std::lock_guard<std::mutex> lock(headerMutex_);
  header_.SetU32(
      LALogHeader::kAverageRateAt,
      seconds > 0 ? static_cast<uint32_t>(header_.DataBytes() / static_cast<uint64_t>(seconds)) : 0);
  return result;
}

void cLALogger::KeepLatestInfo() { std::memcpy(KeptInfo(), LatestInfo(), kInfoBytes); }

void cLALogger::MarkEnded(bool flag) {
  zqparams::ByteView latest(LatestInfo(), kInfoBytes);
  latest.SetU32Bit(kInfoFlagsAt, 0, flag);
  memoryFull_ = flag;
  state_ = kStopRequested;
}

bool cLALogger::RecordStop() {
  if (state_ != kLogging) return false;
  state_ = kStopRequested;
  infoInterval_ = 1;
  if (bufferSize_ == kWorkingBuffer) bufferSize_ = kDrainBuffer;
  running_ = false;
  return true;
}

bool cLALogger::WaitStopTaken() {
  return waitWhileMoving([this] { return !stopRequest_.load(); }, [this] { return dataBytes_.load(); }, 1,
                         kStopWaitMs);
}

bool cLALogger::CancelLogging() {
  const int32_t state = state_.load();
  if (state != kLogging && state != kStopRequested) return false;
  state_ = kCancelled;
  running_ = false;
  if (waitWhileMoving([this] { return threadFinished_.load(); }, [this] { return dataBytes_.load(); }, 100,
                      kStopWaitMs))
    return true;
  runlog::LogText(runlog::kLevel, "LA Logger Cancel timeout, logger thread did not finish", kSiteCancel);
  return false;
}

bool cLALogger::IsThreadActive() const {
  const int32_t state = state_.load();
  return state != kIdle && state != kEnded && !threadFinished_.load();
}
