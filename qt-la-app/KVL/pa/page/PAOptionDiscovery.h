#pragma once

#include <QList>
#include <QString>
#include <cstdint>

// The protocol options a connected analyzer offers a page, read through the
// device library's main list (protocol-analyzer pages) or packet list
// (ziziderov pages). Each entry is read through a 24-byte option record:
// int32 index in (bytes 0-3), a NUL-terminated name of at most 15
// characters out (bytes 4-19), int32 protocol id out (bytes 20-23), all
// little-endian.
namespace PAOptionDiscovery {

struct Option {
  int32_t id = 0;
  QString name;
};

constexpr int kRecordBytes = 24;
// The library lists this id, but no page can run it.
constexpr int32_t kWithdrawnId = 34604508;
constexpr int32_t kMctpSmbusId = 34604408;
constexpr int32_t kMctpI3cId = 34604458;
// The store holds at most this many options; a device listing more is cut.
constexpr int kMaxOptions = 50;

// Options of a protocol-analyzer page: the device's main list without the
// withdrawn id, with the MCTP options implied by I2C (600) and I3C (820)
// appended when the device did not list them, and the SMBus/I2C MCTP
// option always under its own name. A failing count reads as none; an
// entry whose read fails is left out.
QList<Option> QueryAnalyzerOptions(int slot);
// Options of a ziziderov page, as the packet list gives them; *countOk
// (may be null) tells whether the count query succeeded with more than one.
QList<Option> QueryZiziderovOptions(int slot, bool* countOk);

}  // namespace PAOptionDiscovery
