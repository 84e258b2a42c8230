#include "cFwInfoCollect.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "FwPackCipher.h"
#include "zqplatform/Process.h"

namespace {

using namespace fwpack;

// Largest image or demonstration capture the reader inflates; anything
// larger in a pack is taken as corruption rather than allocated.
constexpr uint32_t kMaxInflatedSize = 0x20000000;
// More entries than this in a pack header is corruption.
constexpr uint32_t kMaxEntries = 0x10000;

const char* const kTriggerNames[13] = {"Edge",
                                       "Width",
                                       "I2C",
                                       "SPI",
                                       "UART",
                                       "CAN",
                                       "MDIO",
                                       "SD 3.0",
                                       "SD 4.0 (Link Layer)",
                                       "eMMC 5.1",
                                       "UFS (Link Layer)",
                                       "NAND Flash",
                                       "SendData"};

// Reads exactly n bytes at offset; false on a short read.
bool readAt(int fd, uint64_t offset, uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd, out + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<size_t>(got);
  }
  return true;
}

// Reads up to n bytes at offset; returns the count.
size_t readUpTo(int fd, uint64_t offset, uint8_t* out, size_t n) {
  size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd, out + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<size_t>(got);
  }
  return done;
}

// Folder of the shared object that holds this reader; empty when unknown.
std::string moduleFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<void*>(&moduleFolder), &info) == 0 || !info.dli_fname) return {};
  std::string path = info.dli_fname;
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Older-format names: versions from 1004 XOR each byte with the mask and end
// at the first byte equal to it; versions 1002 and 1003 chain each
// character to the one before, the last standing in before the first.
std::string unscrambleName(const uint8_t* field, uint32_t version, uint8_t mask) {
  std::string name;
  if (version >= legacy::kMaskedNameVersion) {
    for (size_t i = 0; i < legacy::kNameSize && field[i] != mask; ++i) name.push_back(char(field[i] ^ mask));
    return name;
  }
  size_t length = 0;
  while (length < legacy::kNameSize && field[length] != 0) ++length;
  for (size_t i = 0; i + 1 < length; ++i) name.push_back(char(field[i] ^ field[i == 0 ? length - 1 : i - 1]));
  return name;
}

}  // namespace

cFwInfoCollect::cFwInfoCollect(const CipherSettings& settings, std::unique_ptr<FwOverrideList> overrideList)
    : settings_(settings), overrides_(std::move(overrideList)) {}

cFwInfoCollect::~cFwInfoCollect() { Close(); }

bool cFwInfoCollect::OpenFile(const std::string& path) {
  packFile_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (packFile_ < 0) return false;
  struct stat st {};
  if (::fstat(packFile_, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(packFile_);
    packFile_ = -1;
    return false;
  }
  packPath_ = path;
  return true;
}

int cFwInfoCollect::Init(const char* name) {
  if (open_) return 0;
  const std::string file = name ? name : "LAFwPack.bin";
  if (file.empty()) return 0;
  bool opened = false;
  if (file[0] == '/') {
    opened = OpenFile(file);
  } else {
    opened = OpenFile(zqplatform::executableDirectory() + "/" + file);
    if (!opened) {
      const std::string folder = moduleFolder();
      if (folder.empty()) {
        std::fprintf(stderr, "GetModuleHandle returned %d\n", errno);
        return 0;
      }
      opened = OpenFile(folder + "/" + file);
    }
  }
  if (!opened) return 0;

  uint8_t formatBytes[4];
  if (!readAt(packFile_, kFormatOffset, formatBytes, 4)) {
    Close();
    return 0;
  }
  const uint32_t format = readU32(formatBytes);
  if (format >= kLegacyFormatFirst && format <= kLegacyFormatLast) {
    Record header{};
    if (!readAt(packFile_, legacy::kRecordSize, header.data(), header.size())) {
      Close();
      return 0;
    }
    const uint32_t check = readU32(&header[legacy::kCheckValue]);
    const uint32_t count = readU32(&header[legacy::kCountA]);
    struct stat st {};
    ::fstat(packFile_, &st);
    const bool countFits = count >= 2 && count <= kMaxEntries &&
                           uint64_t(count) * legacy::kRecordSize <= static_cast<uint64_t>(st.st_size);
    if (check < legacy::kCheckFirst || check > legacy::kCheckLast || !countFits) {
      Close();
      return 0;
    }
    format_ = format;
    version_ = readU32(&header[legacy::kVersion]);
    countA_ = static_cast<int>(count);
    open_ = true;
    return 1;
  }
  if (format == kCurrentFormat && LoadCurrentTable()) {
    // Format 2000 keeps its table in memory and reopens the file per read.
    ::close(packFile_);
    packFile_ = -1;
    format_ = format;
    open_ = true;
    return 1;
  }
  Close();
  return 0;
}

bool cFwInfoCollect::LoadCurrentTable() {
  uint8_t header[16];
  if (!readAt(packFile_, 0, header, sizeof header)) return false;
  const uint32_t countA = readU32(header + current::kCountAOffset);
  const uint32_t count = readU32(header + current::kEntryCountOffset);
  struct stat st {};
  if (::fstat(packFile_, &st) != 0 || count > kMaxEntries ||
      current::kTableOffset + uint64_t(count) * current::kEntrySize > static_cast<uint64_t>(st.st_size))
    return false;

  FwPackCipher cipher(settings_.key, settings_.counter);
  for (uint32_t i = 0; i < count; ++i) {
    auto entry = std::make_unique<Entry>();
    if (!readAt(packFile_, current::kTableOffset + uint64_t(i) * current::kEntrySize, entry->data(),
                entry->size()) ||
        !cipher.apply(entry->data(), entry->size())) {
      idIndex_.clear();
      entries_.clear();
      return false;
    }
    idIndex_[readU32(&(*entry)[current::kUniqueId])] = static_cast<int>(i);
    entries_[static_cast<int>(i)] = std::move(entry);
  }
  countA_ = static_cast<int>(countA);
  entryCount_ = static_cast<int>(count);
  return true;
}

int cFwInfoCollect::Close() {
  entries_.clear();
  idIndex_.clear();
  reportedCodeSize_.clear();
  entryCount_ = 0;
  countA_ = 0;
  format_ = 0;
  version_ = 0;
  open_ = false;
  if (packFile_ >= 0) {
    ::close(packFile_);
    packFile_ = -1;
  }
  return 1;
}

int cFwInfoCollect::GetModeNum() const {
  if (!open_) return 0;
  return IsLegacy() ? countA_ : entryCount_;
}

const cFwInfoCollect::Entry* cFwInfoCollect::EntryAt(int index) const {
  if (!open_ || IsLegacy()) return nullptr;
  const auto it = entries_.find(index);
  return it == entries_.end() ? nullptr : it->second.get();
}

bool cFwInfoCollect::ReadRecord(int index, Record* record) const {
  if (!open_ || !IsLegacy() || index < 0 || index >= countA_) return false;
  return readAt(packFile_, uint64_t(index) * legacy::kRecordSize, record->data(), record->size());
}

int cFwInfoCollect::GetIndex(uint32_t id) const {
  if (!open_) return 0;  // like every lookup on a closed pack
  if (!IsLegacy()) {
    const auto it = idIndex_.find(id);
    return it == idIndex_.end() ? -1 : it->second;
  }
  Record record{};
  for (int i = 0; i < countA_; ++i) {
    if (!ReadRecord(i, &record)) return -1;
    if (readU32(&record[legacy::kUniqueId]) == id) return i;
  }
  return -1;
}

uint32_t cFwInfoCollect::UniqueIdOf(int index) const {
  if (const Entry* entry = EntryAt(index)) return readU32(&(*entry)[current::kUniqueId]);
  Record record{};
  return ReadRecord(index, &record) ? readU32(&record[legacy::kUniqueId]) : 0;
}

uint32_t cFwInfoCollect::GetUniqueID(int index) const { return UniqueIdOf(index); }

int cFwInfoCollect::GetName(int index, char* out) const {
  if (!out) return 0;
  if (const Entry* entry = EntryAt(index)) {
    std::memcpy(out, &(*entry)[current::kName], current::kNameSize);
    return static_cast<int>(strnlen(out, current::kNameSize));
  }
  Record record{};
  if (!ReadRecord(index, &record)) return 0;
  const std::string name = unscrambleName(&record[legacy::kName], version_, settings_.nameMask);
  std::memset(out, 0, legacy::kNameSize);
  std::memcpy(out, name.data(), std::min(name.size(), legacy::kNameSize));
  return static_cast<int>(std::min(name.size(), legacy::kNameSize));
}

int cFwInfoCollect::GetType(int index) const {
  if (const Entry* entry = EntryAt(index)) return (*entry)[current::kType];
  Record record{};
  return ReadRecord(index, &record) ? record[legacy::kType] : 0;
}

uint32_t cFwInfoCollect::PackImageSize(int index) const {
  if (const Entry* entry = EntryAt(index)) return readU32(&(*entry)[current::kImageSize]);
  Record record{};
  if (!ReadRecord(index, &record)) return 0;
  const uint32_t start = readU32(&record[legacy::kImageStart]);
  const uint32_t end = readU32(&record[legacy::kImageEnd]);
  return end > start ? end - start : 0;
}

int cFwInfoCollect::GetCodeSize(int index) {
  if (!open_ || index < 0 || index >= GetModeNum()) return 0;
  uint32_t size = 0;
  if (!overrides_ || !overrides_->GetExternalFwSize(UniqueIdOf(index), &size)) size = PackImageSize(index);
  if (size > kMaxInflatedSize) size = 0;
  reportedCodeSize_[index] = size;
  return static_cast<int>(size);
}

int cFwInfoCollect::GetCode(int index, uint8_t* out) {
  if (!open_ || !out || index < 0 || index >= GetModeNum()) return 0;
  const auto reported = reportedCodeSize_.find(index);
  const uint32_t capacity =
      reported != reportedCodeSize_.end() ? reported->second : static_cast<uint32_t>(GetCodeSize(index));
  uint32_t size = 0;
  if (overrides_ && overrides_->GetExternalFw(UniqueIdOf(index), out, capacity, &size))
    return static_cast<int>(size);
  if (IsLegacy()) return LegacyImage(index, out, capacity);
  const Entry& entry = *EntryAt(index);
  const uint32_t imageSize = readU32(&entry[current::kImageSize]);
  if (imageSize > capacity) return 0;
  return ReadInflated(readU32(&entry[current::kImageOffset]), readU32(&entry[current::kImageStoredSize]),
                      imageSize, out);
}

int cFwInfoCollect::GetDemoSize(int index) const {
  if (const Entry* entry = EntryAt(index)) {
    const uint32_t size = readU32(&(*entry)[current::kDemoSize]);
    return size > kMaxInflatedSize ? 0 : static_cast<int>(size);
  }
  Record record{};
  if (!ReadRecord(index, &record)) return 0;
  const uint32_t size = readU32(&record[legacy::kDemoSize]);
  return size > kMaxInflatedSize ? 0 : static_cast<int>(size);
}

int cFwInfoCollect::GetDemoData(int index, uint8_t* out) const {
  if (!open_ || !out) return 0;
  if (IsLegacy()) return LegacyDemo(index, out);
  const Entry* entry = EntryAt(index);
  if (!entry) return 0;
  const int size = GetDemoSize(index);
  if (size <= 0) return 0;
  return ReadInflated(readU32(&(*entry)[current::kDemoOffset]), readU32(&(*entry)[current::kDemoStoredSize]),
                      static_cast<uint32_t>(size), out);
}

int cFwInfoCollect::ReadInflated(uint64_t offset, uint64_t storedBytes, uint32_t size, uint8_t* out) const {
  if (size == 0 || size > kMaxInflatedSize || storedBytes == 0) return 0;
  int fd = packFile_;
  const bool reopen = fd < 0;
  if (reopen) fd = ::open(packPath_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat st {};
  int result = 0;
  if (::fstat(fd, &st) == 0 && offset < static_cast<uint64_t>(st.st_size)) {
    // Never read past the end of the file as it is now, whatever the
    // entry claims: a pack rewritten meanwhile gives a failed inflate.
    const uint64_t available = static_cast<uint64_t>(st.st_size) - offset;
    std::vector<uint8_t> stored(static_cast<size_t>(std::min(storedBytes, available)));
    const size_t got = readUpTo(fd, offset, stored.data(), stored.size());
    // Inflated straight into the caller's buffer, which holds size bytes; a
    // failed inflate leaves partial bytes there and reports 0.
    uLongf inflatedSize = size;
    if (got > 0 && ::uncompress(out, &inflatedSize, stored.data(), got) == Z_OK)
      result = static_cast<int>(inflatedSize);
  }
  if (reopen) ::close(fd);
  return result;
}

int cFwInfoCollect::LegacyImage(int index, uint8_t* out, uint32_t capacity) const {
  Record record{};
  if (!ReadRecord(index, &record)) return 0;
  if (record[legacy::kImageAliasFlag]) {
    index = static_cast<int>(readU32(&record[legacy::kImageAlias]));
    if (!ReadRecord(index, &record)) return 0;
  }
  const uint32_t start = readU32(&record[legacy::kImageStart]);
  const uint32_t end = readU32(&record[legacy::kImageEnd]);
  if (end <= start || end - start > capacity) return 0;
  uint64_t offset = 0;
  Record before{};
  for (int i = 0; i < index; ++i) {
    if (!ReadRecord(i, &before)) return 0;
    if (!before[legacy::kImageAliasFlag])
      offset +=
          uint64_t(readU32(&before[legacy::kImageStoredSize])) + readU32(&before[legacy::kDemoStoredSize]);
  }
  // Read the stored size, not the image size: an image that does not
  // compress has a stored stream longer than itself.
  const uint32_t size = end - start;
  const int n = ReadInflated(uint64_t(countA_) * legacy::kRecordSize + offset + start,
                             readU32(&record[legacy::kImageStoredSize]), size, out);
  return n == static_cast<int>(size) ? n : 0;
}

int cFwInfoCollect::LegacyDemo(int index, uint8_t* out) const {
  Record record{};
  if (!ReadRecord(index, &record)) return 0;
  const uint32_t capacity = readU32(&record[legacy::kDemoSize]);
  if (record[legacy::kDemoAliasFlag]) {
    index = static_cast<int>(readU32(&record[legacy::kDemoAlias]));
    if (!ReadRecord(index, &record)) return 0;
  }
  const uint32_t size = readU32(&record[legacy::kDemoSize]);
  if (size == 0 || size > capacity) return 0;
  uint64_t offset = readU32(&record[legacy::kImageStoredSize]);
  Record before{};
  for (int i = 0; i < index; ++i) {
    if (!ReadRecord(i, &before)) return 0;
    if (!before[legacy::kDemoAliasFlag])
      offset +=
          uint64_t(readU32(&before[legacy::kImageStoredSize])) + readU32(&before[legacy::kDemoStoredSize]);
  }
  const int n = ReadInflated(uint64_t(countA_) * legacy::kRecordSize + offset,
                             readU32(&record[legacy::kDemoStoredSize]), size, out);
  return n == static_cast<int>(size) ? n : 0;
}

int cFwInfoCollect::LegacyList(int index, size_t field, uint32_t* out) const {
  Record record{};
  if (!IsLegacy() || !ReadRecord(index, &record)) return 0;
  int count = 0;
  for (size_t at = field; at < field + legacy::kRateListBytes; at += 4) {
    const uint32_t value = readU32(&record[at]);
    if (value == 0) break;
    if (out) out[count] = value;
    ++count;
  }
  return count;
}

int cFwInfoCollect::LegacyText(int index, size_t field, char* out) const {
  Record record{};
  if (!IsLegacy() || !ReadRecord(index, &record)) return 0;
  const auto* text = reinterpret_cast<const char*>(&record[field]);
  const size_t length = strnlen(text, legacy::kChModeBytes);
  if (out) {
    std::memcpy(out, text, length);
    out[length] = '\0';
  }
  return static_cast<int>(length);
}

int cFwInfoCollect::GetNomalFreq(int index, uint32_t* out) const {
  return out ? LegacyList(index, legacy::kNormalRates, out) : 0;
}
int cFwInfoCollect::GetNomalFreqSize(int index) const {
  return LegacyList(index, legacy::kNormalRates, nullptr);
}
int cFwInfoCollect::GetNomalChMode(int index, char* out) const {
  return out ? LegacyText(index, legacy::kNormalChModes, out) : 0;
}
int cFwInfoCollect::GetNomalChModeSize(int index) const {
  return LegacyText(index, legacy::kNormalChModes, nullptr);
}
int cFwInfoCollect::GetTrFreq(int index, uint32_t* out) const {
  return out ? LegacyList(index, legacy::kTrigRates, out) : 0;
}
int cFwInfoCollect::GetTrFreqSize(int index) const { return LegacyList(index, legacy::kTrigRates, nullptr); }
int cFwInfoCollect::GetTrChMode(int index, char* out) const {
  return out ? LegacyText(index, legacy::kTrigChModes, out) : 0;
}
int cFwInfoCollect::GetTrChModeSize(int index) const {
  return LegacyText(index, legacy::kTrigChModes, nullptr);
}

int cFwInfoCollect::GetTrigList(int index, const char** out) const {
  Record record{};
  if (!IsLegacy() || !ReadRecord(index, &record)) return 0;
  int count = 0;
  for (size_t word = 0; word < legacy::kTrigMaskCount; ++word) {
    const uint32_t mask = readU32(&record[legacy::kTrigMasks + 4 * word]);
    for (int bit = 0; bit < 13; ++bit) {
      if (!(mask & (1u << bit))) continue;
      if (out) out[count] = kTriggerNames[bit];
      ++count;
    }
  }
  return count;
}

int cFwInfoCollect::GetTrigListSize(int index) const { return GetTrigList(index, nullptr); }

int cFwInfoCollect::GetFWFileFullPath(char* out) const {
  if (!out) return 0;
  const size_t length = std::min<size_t>(packPath_.size(), 259);
  std::memcpy(out, packPath_.data(), length);
  out[length] = '\0';
  return 1;
}
