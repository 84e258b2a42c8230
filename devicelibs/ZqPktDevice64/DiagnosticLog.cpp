#include "DiagnosticLog.h"

#include <sys/stat.h>
#include <sys/time.h>

#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>

namespace zqpkt {
namespace {

struct LogState {
  std::mutex mutex;
  FILE* out = nullptr;
  bool ownsFile = false;

  ~LogState() {
    if (ownsFile) std::fclose(out);
    out = nullptr;
  }
  LogState() {
    const char* target = std::getenv("ZQPKT_LOGFILE");
    if (!target || !*target) return;
    if (std::string(target) == "-") {
      out = stdout;
    } else {
      out = std::fopen(target, "a");
      ownsFile = out != nullptr;
    }
  }
};

LogState& logState() {
  static LogState state;
  return state;
}

struct DumpFile {
  FILE* file = nullptr;
  uint64_t offset = 0;
  std::string label;
};

struct PendingNote {
  bool active = false;
  std::string device;
  int kind = 0;
  unsigned axis = 0;
  std::string label;
  uint64_t firstOffset = 0;
  uint64_t total = 0;
  int64_t startMs = 0;
  int64_t lastWriteTicks = 0;
};

void logNote(const PendingNote& note);

struct DumpState {
  std::mutex mutex;
  std::string folder;
  bool enabled = false;
  std::map<std::string, DumpFile> files;
  PendingNote note;

  ~DumpState() {
    // The pending merged note is logged at exit; the log outlives us because
    // it was created first.
    if (note.active) logNote(note);
    for (auto& entry : files) std::fclose(entry.second.file);
  }
  DumpState() {
    logState();
    const char* folderText = std::getenv("ZQPKT_DUMPDIR");
    if (!folderText || !*folderText || std::string(folderText).size() > 4095) return;
    folder = folderText;
    enabled = true;
  }
};

DumpState& dumpState() {
  static DumpState state;
  return state;
}

int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}
int64_t nowTicks() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
             .count() /
         100;
}

bool makeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST; }

void logNote(const PendingNote& note) {
  LogLine("dump: %s %s offset=%" PRIu64 " len=%" PRIu64, note.device.c_str(), note.label.c_str(),
          note.firstOffset, note.total);
}

}  // namespace

void LogLine(const char* format, ...) {
  LogState& state = logState();
  if (!state.out || !format) return;
  timeval now{};
  ::gettimeofday(&now, nullptr);
  tm local{};
  const time_t seconds = now.tv_sec;
  ::localtime_r(&seconds, &local);
  std::lock_guard<std::mutex> lock(state.mutex);
  std::fprintf(state.out, "[%04d-%02d-%02d %02d:%02d:%02d.%03d] ", local.tm_year + 1900, local.tm_mon + 1,
               local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
               static_cast<int>(now.tv_usec / 1000));
  va_list args;
  va_start(args, format);
  std::vfprintf(state.out, format, args);
  va_end(args);
  std::fputc('\n', state.out);
  std::fflush(state.out);
}

bool isSafeDumpName(const std::string& name) {
  if (name.empty() || name.size() > 31 || name == "." || name.find("..") != std::string::npos) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  return true;
}

void DumpRaw(const char* deviceName, int kind, unsigned axis, const void* data, size_t length) {
  if (!deviceName || !data || length == 0 || kind < kDumpRead || kind > kDumpAxisTx) return;
  DumpState& state = dumpState();
  if (!state.enabled) return;
  const std::string device = deviceName;
  if (!isSafeDumpName(device)) return;
  std::lock_guard<std::mutex> lock(state.mutex);
  char fileName[32];
  switch (kind) {
    case kDumpRead:
      std::snprintf(fileName, sizeof(fileName), "read.bin");
      break;
    case kDumpWrite:
      std::snprintf(fileName, sizeof(fileName), "write.bin");
      break;
    case kDumpAxisRx:
      std::snprintf(fileName, sizeof(fileName), "axis%02x.rx.bin", axis & 0xFF);
      break;
    default:
      std::snprintf(fileName, sizeof(fileName), "axis%02x.tx.bin", axis & 0xFF);
      break;
  }
  const std::string deviceFolder = state.folder + "/" + device;
  const std::string key = deviceFolder + "/" + fileName;
  auto it = state.files.find(key);
  if (it == state.files.end()) {
    if (!makeFolder(state.folder) || !makeFolder(deviceFolder)) return;
    FILE* file = std::fopen(key.c_str(), "ab");
    if (!file) return;
    std::fseek(file, 0, SEEK_END);
    DumpFile record;
    record.file = file;
    record.offset = static_cast<uint64_t>(std::ftell(file));
    record.label = fileName;
    it = state.files.emplace(key, record).first;
  }
  DumpFile& dump = it->second;
  PendingNote& note = state.note;
  if (kind == kDumpRead || kind == kDumpWrite) {
    if (note.active) logNote(note);
    note.active = false;
    LogLine("dump: %s %s offset=%" PRIu64 " len=%zu", device.c_str(), dump.label.c_str(), dump.offset,
            length);
  } else {
    const int64_t ms = nowMs();
    const int64_t ticks = nowTicks();
    if (note.active && note.device == device && note.kind == kind && note.axis == axis &&
        note.startMs == ms && ticks - note.lastWriteTicks < 1000000) {
      note.total += length;
      note.lastWriteTicks = ticks;
    } else {
      if (note.active) logNote(note);
      note = PendingNote{true, device, kind, axis, dump.label, dump.offset, length, ms, ticks};
    }
  }
  std::fwrite(data, 1, length, dump.file);
  std::fflush(dump.file);
  dump.offset += length;
}

bool dumpsEnabled() { return dumpState().enabled; }

void FlushDumpNotes() {
  DumpState& state = dumpState();
  std::lock_guard<std::mutex> lock(state.mutex);
  if (state.note.active) logNote(state.note);
  state.note.active = false;
}

}  // namespace zqpkt
