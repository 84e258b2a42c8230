// The reading side of cLALogger: finished logger files (either header
// form), their user parameters, data and section table, and the splitting
// of one section into a file of its own.
#include <algorithm>
#include <cstring>
#include <vector>

#include "la/cLALogger.h"
#include "params/ByteView.h"

namespace {

constexpr size_t kCopyChunk = 0x400000;

// Reads and checks the header at the start of the file; the converted
// 146-byte form on success, with the number of bytes read either way.
bool readValidHeader(LogFileHandle& file, LALogHeader* out, int64_t* count) {
  uint8_t raw[LALogHeader::kOlderSize] = {};
  const int64_t n = file.ReadAt(0, raw, sizeof raw);
  *count = n < 0 ? 0 : n;
  if (n < 4) return false;
  zqparams::ByteView view(raw, sizeof raw);
  const uint32_t size = view.U32(LALogHeader::kHeaderSizeAt);
  const uint16_t format = view.U16(LALogHeader::kFormatAt);
  LALogHeader header;
  if (size == LALogHeader::kSize && n >= LALogHeader::kSize &&
      (format == LALogHeader::kFormat || format == LALogHeader::kOlderFormat)) {
    std::memcpy(header.bytes, raw, LALogHeader::kSize);
  } else if (size == LALogHeader::kOlderSize && n >= LALogHeader::kOlderSize &&
             format == LALogHeader::kOlderFormat) {
    header = LALogHeader::FromOlderHeader(raw);
  } else {
    return false;
  }
  if (header.UserLength() < 0) return false;
  *out = header;
  return true;
}

}  // namespace

bool cLALogger::OpenForReading(const char* path) {
  if (!path) return reader_.Close();
  if (!reader_.OpenForReading(path)) return false;
  readPosition_ = 0;
  LALogHeader header;
  return ReadHeader(header.bytes, LALogHeader::kSize) == static_cast<int32_t>(LALogHeader::kSize);
}

int32_t cLALogger::ReadHeader(void* out, int32_t size) {
  if (!out || size < static_cast<int32_t>(LALogHeader::kSize)) return 0;
  LALogHeader header;
  int64_t count = 0;
  if (!readValidHeader(reader_, &header, &count)) {
    readPosition_ = count;
    return 0;
  }
  std::memcpy(out, header.bytes, LALogHeader::kSize);
  readPosition_ = static_cast<int64_t>(header.DataStart());
  return static_cast<int32_t>(LALogHeader::kSize);
}

int32_t cLALogger::ReadUserParameters(void* buffer, int32_t size) {
  LALogHeader header;
  if (!buffer || ReadHeader(header.bytes, LALogHeader::kSize) == 0) return 0;
  const int32_t want = std::min(size, header.UserLength());
  if (want <= 0) return 0;
  const int64_t n = reader_.ReadAt(header.HeaderSize(), buffer, static_cast<size_t>(want));
  return n < 0 ? 0 : static_cast<int32_t>(n);
}

int32_t cLALogger::ReadLogData(void* buffer, int32_t bytes) {
  if (!buffer || bytes <= 0 || !reader_.IsOpen()) return 0;
  const int64_t n = reader_.ReadAt(readPosition_, buffer, static_cast<size_t>(bytes));
  if (n <= 0) return 0;
  readPosition_ += n;
  return static_cast<int32_t>(n);
}

bool cLALogger::SetSplitBaseSize(int32_t size) {
  splitBase_ = size;
  return true;
}

bool cLALogger::ReadSection(const LALogHeader& header, int32_t index, LogSectionRecord* out) {
  return ReadSectionFrom(reader_, header, index, out);
}

bool cLALogger::ReadSectionFrom(LogFileHandle& file, const LALogHeader& header, int32_t index,
                                LogSectionRecord* out) const {
  if (!out || index < 0 || static_cast<uint32_t>(index) >= header.SectionCount()) return false;
  const uint64_t table = header.TableStart();
  auto readRecord = [&](int32_t i, LogSectionRecord* record) {
    return file.ReadAt(static_cast<int64_t>(table + 32u * static_cast<uint32_t>(i)), record->bytes, 32) == 32;
  };
  if (splitBase_ <= 0) return readRecord(index, out);
  // Sections reported to end on multiples of the base size: each takes the
  // bytes that round it up from the start of the next one.
  const uint64_t base = static_cast<uint64_t>(splitBase_);
  const int32_t last = static_cast<int32_t>(header.SectionCount()) - 1;
  uint64_t carry = 0;
  for (int32_t i = 0; i <= index; ++i) {
    LogSectionRecord record;
    if (!readRecord(i, &record) || record.Bytes() < carry) return false;
    record.SetOffset(record.Offset() + carry);
    record.SetBytes(record.Bytes() - carry);
    carry = 0;
    if (i != last) {
      const uint64_t rounded = (record.Bytes() + base - 1) / base * base;
      carry = rounded - record.Bytes();
      record.SetBytes(rounded);
    }
    *out = record;
  }
  return true;
}

int64_t cLALogger::SplitSection(const char* source, const char* target, int32_t index) {
  LogFileHandle in, out;
  LALogHeader header;
  int64_t count = 0;
  // Both files must open; the target exists (empty) from here on.
  const bool sourceOk = in.OpenForReading(source) && readValidHeader(in, &header, &count);
  const bool targetOk = out.OpenForWriting(target);
  if (!sourceOk || !targetOk || index < 0) return 0;

  LogSectionRecord section;
  if (!ReadSectionFrom(in, header, index, &section)) return 0;

  LALogHeader split = header;
  split.SetU32(LALogHeader::kHeaderSizeAt, LALogHeader::kSize);
  split.SetEndTime(section.EndTime());
  split.SetStartTime(section.StartTime());
  split.SetU32(LALogHeader::kSplitIndexAt, static_cast<uint32_t>(index));
  split.SetU64(LALogHeader::kSplitBytesAt, section.Bytes());
  bool full = false;
  int64_t at = 0;
  if (out.WriteAt(at, split.bytes, LALogHeader::kSize, &full) != LALogHeader::kSize) return 0;
  at += LALogHeader::kSize;

  const auto userLength = static_cast<size_t>(header.UserLength());
  std::vector<uint8_t> buffer(std::max<size_t>(userLength + header.Gap(), 1));
  if (userLength > 0) {
    if (in.ReadAt(header.HeaderSize(), buffer.data(), userLength) != static_cast<int64_t>(userLength))
      return 0;
  }
  std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(userLength), buffer.end(), 0);
  const size_t front = userLength + header.Gap();
  if (front > 0 && out.WriteAt(at, buffer.data(), front, &full) != static_cast<int64_t>(front)) return 0;
  at += static_cast<int64_t>(front);

  buffer.resize(kCopyChunk);
  uint64_t copied = 0;
  const uint64_t from = header.DataStart() + section.Offset();
  while (copied < section.Bytes()) {
    const size_t want = static_cast<size_t>(std::min<uint64_t>(kCopyChunk, section.Bytes() - copied));
    const int64_t n = in.ReadAt(static_cast<int64_t>(from + copied), buffer.data(), want);
    if (n <= 0) break;
    const int64_t written = out.WriteAt(at, buffer.data(), static_cast<size_t>(n), &full);
    if (written <= 0) break;
    at += written;
    copied += static_cast<uint64_t>(written);
    if (written < n) break;
  }
  return static_cast<int64_t>(copied);
}

bool cLALogger::SectionInfo(const char* path, int32_t index, void* out) {
  if (!out) return false;
  LogFileHandle file;
  LALogHeader header;
  int64_t count = 0;
  if (!file.OpenForReading(path) || !readValidHeader(file, &header, &count)) return false;
  if (index < 0) {
    std::memcpy(out, header.bytes, LALogHeader::kSize);
    return true;
  }
  LogSectionRecord record;
  const bool found = ReadSectionFrom(file, header, index, &record);
  if (found) std::memcpy(out, record.bytes, 32);
  return found;
}

bool cLALogger::SectionRead(const char* path, int32_t index, void* out, int32_t bytes) {
  if (index < 0) return SectionInfo(path, index, out);
  if (!out || bytes < 0) return false;
  LogFileHandle file;
  LALogHeader header;
  int64_t count = 0;
  if (!file.OpenForReading(path) || !readValidHeader(file, &header, &count)) return false;
  LogSectionRecord record;
  if (!ReadSectionFrom(file, header, index, &record)) return false;
  return file.ReadAt(static_cast<int64_t>(header.DataStart() + record.Offset()), out,
                     static_cast<size_t>(bytes)) == bytes;
}
