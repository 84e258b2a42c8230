#include "pa/page/PAOptionDiscovery.h"

#include <QtEndian>
#include <cstring>

#include "ZqLARunCodes.h"
#include "device/DeviceApi.h"

namespace PAOptionDiscovery {

namespace {

struct Implied {
  int32_t base;
  int32_t derived;
  const char* name;
};
constexpr Implied kImplied[] = {
    {600, kMctpSmbusId, "MCTP over SMBus/I2C"},
    {820, kMctpI3cId, "MCTP over I3C"},
};

int QueryCount(int slot, int item) {
  int32_t count = 0;
  if (!DeviceApi::paGetInfo(slot, item, &count)) return -1;
  return qBound(0, int(count), kMaxOptions);
}

bool QueryEntry(int slot, int item, int index, Option* out) {
  uint8_t record[kRecordBytes] = {};
  qToLittleEndian<int32_t>(index, record);
  if (!DeviceApi::paGetInfo(slot, item, record)) return false;
  // The library fills 16 bytes; a name without its NUL is cut at the field.
  char name[17] = {};
  std::memcpy(name, record + 4, 16);
  out->name = QString::fromLatin1(name);
  out->id = qFromLittleEndian<int32_t>(record + 20);
  return true;
}

}  // namespace

QList<Option> QueryAnalyzerOptions(int slot) {
  QList<Option> options;
  const int count = QueryCount(slot, zqlarun::kInfoMainListCount);
  bool seen[2][2] = {};  // [implied pair][0 base, 1 derived]
  for (int i = 0; i < count; ++i) {
    Option option;
    if (!QueryEntry(slot, zqlarun::kInfoMainListEntry, i, &option) || option.id == kWithdrawnId) continue;
    for (int p = 0; p < 2; ++p) {
      if (option.id == kImplied[p].base) seen[p][0] = true;
      if (option.id == kImplied[p].derived) seen[p][1] = true;
    }
    if (option.id == kMctpSmbusId) option.name = QString::fromLatin1(kImplied[0].name);
    options.append(option);
  }
  for (int p = 0; p < 2; ++p) {
    if (seen[p][0] && !seen[p][1] && options.size() < kMaxOptions)
      options.append({kImplied[p].derived, QString::fromLatin1(kImplied[p].name)});
  }
  return options;
}

QList<Option> QueryZiziderovOptions(int slot, bool* countOk) {
  QList<Option> options;
  int32_t raw = 0;
  const bool ok = DeviceApi::paGetInfo(slot, zqlarun::kInfoPacketListCount, &raw);
  if (countOk) *countOk = ok && raw > 1;
  const int count = ok ? qBound(0, int(raw), kMaxOptions) : 0;
  for (int i = 0; i < count; ++i) {
    Option option;
    // The store keeps one entry per index, whether the read answered or not.
    QueryEntry(slot, zqlarun::kInfoPacketListEntry, i, &option);
    options.append(option);
  }
  return options;
}

}  // namespace PAOptionDiscovery
