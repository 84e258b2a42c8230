// The repair side of cLALogger: a recording that ended without its final
// header rewrite (a crash, a pulled cable, power loss) leaves a file whose
// header still lists no data and no sections, or whose section table was
// cut short. The data itself is always written in order, so the header and
// table can be rebuilt from what the file holds.
#include <sys/stat.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "la/cLALogger.h"

namespace {

constexpr uint64_t kRecord = sizeof(LogSectionRecord);

template <typename... Values>
std::string format(const char* pattern, Values... values) {
  char text[200];
  std::snprintf(text, sizeof text, pattern, values...);
  return text;
}

// The records at `tableAt` when they lie back to back from offset 0 and
// together cover exactly `dataBytes`, each with a plausible time span.
bool readChain(LogFileHandle& file, uint64_t tableAt, uint64_t count, uint64_t dataBytes, int64_t startTime,
               std::vector<LogSectionRecord>* out) {
  out->clear();
  uint64_t next = 0;
  for (uint64_t i = 0; i < count; ++i) {
    LogSectionRecord record;
    if (file.ReadAt(static_cast<int64_t>(tableAt + kRecord * i), record.bytes, kRecord) !=
        static_cast<int64_t>(kRecord))
      return false;
    if (record.Offset() != next || record.Bytes() == 0 || record.Bytes() > dataBytes - next ||
        record.StartTime() > record.EndTime() || record.StartTime() < startTime)
      return false;
    next += record.Bytes();
    out->push_back(record);
  }
  return next == dataBytes;
}

int64_t modifiedTime(const char* path) {
  struct stat info {};
  return ::stat(path, &info) == 0 ? static_cast<int64_t>(info.st_mtime) : 0;
}

}  // namespace

int32_t cLALogger::CheckFile(const char* path, std::string* problem) {
  std::string ignored;
  if (!problem) problem = &ignored;
  LogFileHandle file;
  LALogHeader header;
  int64_t count = 0;
  if (!path || !file.OpenForReading(path)) {
    *problem = "The file cannot be opened.";
    return kUnreadable;
  }
  if (!ReadValidHeader(file, &header, &count)) {
    *problem = "The file is not an LA logger file.";
    return kUnreadable;
  }
  const int64_t size = file.Size();
  if (size < 0 || static_cast<uint64_t>(size) < header.DataStart()) {
    *problem = "The file ends inside its header or its parameters; nothing can be recovered.";
    return kUnreadable;
  }
  const uint64_t behind = static_cast<uint64_t>(size) - header.DataStart();
  const uint64_t sections = header.SectionCount();
  if (header.DataBytes() > behind || behind - header.DataBytes() != kRecord * sections) {
    *problem = format(
        "The file holds %" PRIu64 " bytes of data and sections, but its header lists %" PRIu64
        " data bytes and %" PRIu64 " sections.",
        behind, header.DataBytes(), sections);
    return kDamaged;
  }
  // A table left out on a full disk lists no sections: the data still reads.
  std::vector<LogSectionRecord> chain;
  if (sections > 0 &&
      !readChain(file, header.TableStart(), sections, header.DataBytes(), header.StartTime(), &chain)) {
    *problem = "The section table does not cover the data.";
    return kDamaged;
  }
  *problem = "The file is sound.";
  return kSound;
}

bool cLALogger::RepairFile(const char* path, std::string* problem) {
  std::string ignored;
  if (!problem) problem = &ignored;
  const int32_t condition = CheckFile(path, problem);
  if (condition != kDamaged) return condition == kSound;

  LogFileHandle file;
  LALogHeader header;
  int64_t count = 0;
  if (!file.OpenForUpdate(path) || !ReadValidHeader(file, &header, &count)) {
    *problem = "The file cannot be opened for writing.";
    return false;
  }
  if (header.HeaderSize() != LALogHeader::kSize) {
    *problem = "Files of the older logger format are not repaired.";
    return false;
  }
  const uint64_t dataStart = header.DataStart();
  const uint64_t behind = static_cast<uint64_t>(file.Size()) - dataStart;

  // A complete table at the end of the file (the header rewrite was all
  // that was missing) is kept; otherwise the data is everything behind the
  // parameters that the header does not place elsewhere, in one section.
  std::vector<LogSectionRecord> sections;
  uint64_t dataBytes = behind;
  LogSectionRecord last;
  if (behind >= kRecord &&
      file.ReadAt(static_cast<int64_t>(dataStart + behind - kRecord), last.bytes, kRecord) ==
          static_cast<int64_t>(kRecord)) {
    const uint64_t end = last.Offset() + last.Bytes();
    if (last.Offset() <= end && end <= behind - kRecord && (behind - end) % kRecord == 0 &&
        readChain(file, dataStart + end, (behind - end) / kRecord, end, header.StartTime(), &sections))
      dataBytes = end;
    else
      sections.clear();
  }
  if (sections.empty() && header.DataBytes() > 0 && header.DataBytes() < behind) dataBytes = header.DataBytes();
  if (sections.empty() && dataBytes > 0) {
    LogSectionRecord whole;
    const int64_t endTime = std::max(header.StartTime(), modifiedTime(path));
    whole.SetStartTime(header.StartTime());
    whole.SetEndTime(endTime);
    whole.SetBytes(dataBytes);
    whole.SetOffset(0);
    sections.push_back(whole);
  }

  const int64_t endTime = sections.empty() ? header.StartTime() : sections.back().EndTime();
  header.SetEndTime(endTime);
  header.SetU64(LALogHeader::kDataBytesAt, dataBytes);
  header.SetU32(LALogHeader::kSectionCountAt, static_cast<uint32_t>(sections.size()));
  const int64_t seconds = endTime - header.StartTime();
  header.SetU32(LALogHeader::kAverageRateAt, seconds > 0 ? static_cast<uint32_t>(dataBytes / uint64_t(seconds)) : 0);

  bool full = false;
  bool written = file.Truncate(static_cast<int64_t>(dataStart + dataBytes));
  uint64_t at = dataStart + dataBytes;
  for (const LogSectionRecord& record : sections) {
    written = written && file.WriteAt(static_cast<int64_t>(at), record.bytes, kRecord, &full) ==
                             static_cast<int64_t>(kRecord);
    at += kRecord;
  }
  // The header last: until it is written the file still reads as damaged.
  written = written && file.WriteAt(0, header.bytes, LALogHeader::kSize, &full) ==
                           static_cast<int64_t>(LALogHeader::kSize);
  written = file.Close() && written;
  if (!written) {
    *problem = full ? "The disk is full; the file was not repaired." : "The file could not be written.";
    return false;
  }
  std::string after;
  if (CheckFile(path, &after) != kSound) {
    *problem = "The repaired file still does not read back: " + after;
    return false;
  }
  *problem = format("Repaired: %" PRIu64 " data bytes in %zu section(s).", dataBytes, sections.size());
  return true;
}
