#include "eSPIAddressFilter.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "PluginMsgInfo.h"

namespace espi {

namespace {

void Put(uint8_t* p, uint64_t v, int n) {
  for (int i = 0; i < n; ++i) p[i] = uint8_t(v >> (8 * i));
}
uint64_t Get(const uint8_t* p, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | p[i];
  return v;
}

bool MakeFolder(const std::string& path) { return ::mkdir(path.c_str(), 0755) == 0 || errno == EEXIST; }

}  // namespace

void eSPIFilterRecord::ToBytes(uint8_t out[kFilterRecordSize]) const {
  std::memset(out, 0, kFilterRecordSize);
  out[0] = show;
  out[1] = compare;
  Put(out + 2, selection, 2);
  Put(out + 8, address1, 8);
  Put(out + 16, address2, 8);
}

eSPIFilterRecord eSPIFilterRecord::FromBytes(const uint8_t in[kFilterRecordSize]) {
  eSPIFilterRecord r;
  r.show = in[0];
  r.compare = in[1];
  r.selection = uint16_t(Get(in + 2, 2));
  r.address1 = Get(in + 8, 8);
  r.address2 = Get(in + 16, 8);
  return r;
}

const char* CompareText(int compare) {
  static const char* const texts[kCompareCount] = {"=", "!=", ">", "<", "In Range", "Not In Range"};
  return compare >= 0 && compare < kCompareCount ? texts[compare] : "";
}

std::string FilterFilePath(int number, const char* protocol) {
  char base[kPluginWorkDirBufferSize + 1] = {};
  if (!GetMsgInfo(0, base) || !base[0]) return {};
  base[kPluginWorkDirBufferSize] = 0;
  std::string path = base;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  char name[64];
  std::snprintf(name, sizeof name, "/LA/%s/%s_Filter%d.bin", protocol, protocol, number);
  return path + name;
}

bool LoadAddressFilter(const std::string& path, std::vector<eSPIFilterRecord>& records) {
  records.clear();
  if (path.empty()) return false;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  uint8_t bytes[kFilterRecordSize];
  for (int n = 0; n < kMaxFilterRecords; ++n) {
    if (std::fread(bytes, 1, sizeof bytes, file) != sizeof bytes) break;
    const eSPIFilterRecord r = eSPIFilterRecord::FromBytes(bytes);
    if (r.selection >= kSelectionCount || r.compare >= kCompareCount) continue;
    records.push_back(r);
  }
  std::fclose(file);
  return true;
}

bool LoadAddressFilter(int number, const char* protocol, std::vector<eSPIFilterRecord>& records) {
  return LoadAddressFilter(FilterFilePath(number, protocol), records);
}

bool SaveAddressFilter(const std::string& path, const std::vector<eSPIFilterRecord>& records, bool show) {
  if (path.empty()) return false;
  // The two folders below the base folder are made on the way.
  const size_t file = path.rfind('/');
  const size_t protocol = file == std::string::npos ? std::string::npos : path.rfind('/', file - 1);
  if (protocol != std::string::npos && protocol > 0) {
    MakeFolder(path.substr(0, protocol));
    MakeFolder(path.substr(0, file));
  }
  FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return false;
  bool ok = true;
  for (size_t i = 0; i < records.size() && i < size_t(kMaxFilterRecords); ++i) {
    eSPIFilterRecord r = records[i];
    r.show = show ? 1 : 0;
    uint8_t bytes[kFilterRecordSize];
    r.ToBytes(bytes);
    ok = ok && std::fwrite(bytes, 1, sizeof bytes, out) == sizeof bytes;
  }
  ok = (std::fclose(out) == 0) && ok;
  return ok;
}

uint64_t ParseAddressText(const std::string& text) {
  uint64_t value = 0;
  for (size_t i = 0; i < text.size() && i < 16; ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      break;  // "h", "H" or anything else ends the number
    value = value << 4 | uint64_t(digit);
  }
  return value;
}

bool FilterMatches(const std::vector<eSPIFilterRecord>& records, const eSPIOpcode* opcode,
                   const eSPICycleType* cycle, uint64_t address, int bits) {
  const uint64_t mask = bits >= 64 ? ~uint64_t(0) : (uint64_t(1) << bits) - 1;
  const uint64_t a = bits == 0 ? 0 : address & mask;
  for (const eSPIFilterRecord& r : records) {
    if (!SelectionMatchesOpcode(r.selection, opcode) && !SelectionMatchesCycle(r.selection, cycle)) continue;
    const uint64_t a1 = r.address1 & mask, a2 = r.address2 & mask;
    bool hit = false;
    switch (r.compare) {
      case kEqual:
        hit = a == a1;
        break;
      case kNotEqual:
        hit = a != a1;
        break;
      case kGreater:
        hit = a > a1;
        break;
      case kLess:
        hit = a < a1;
        break;
      case kInRange:
        hit = a1 < a && a < a2;
        break;
      case kNotInRange:
        hit = a < a1 || a > a2;
        break;
      default:
        break;
    }
    if (hit) return true;
  }
  return false;
}

}  // namespace espi
