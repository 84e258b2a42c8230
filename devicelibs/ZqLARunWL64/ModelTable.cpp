#include "ModelTable.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// Builds one record. ownKind and additional are the capture-mode base ids;
// each is expanded by its sample-rate variants. System ids are appended as
// they are.
cModelRecord makeRecord(uint32_t code, const char* name, uint32_t flags, uint32_t memory, uint8_t features,
                        std::initializer_list<uint32_t> ownKind, std::initializer_list<uint32_t> additional,
                        bool protocolAnalyzer = false) {
  cModelRecord r{};
  r.modelCode = code;
  r.name = name;
  r.featureFlags = flags;
  r.modelNumber = memory;
  r.featureByte = features;
  auto expand = [](std::initializer_list<uint32_t> bases, uint32_t* out) {
    size_t n = 0;
    for (uint32_t base : bases) {
      if (base >= 0x10000) {
        for (uint32_t offset : kGroupedRateOffsets) out[n++] = base + offset;
      } else {
        for (uint32_t offset : kPlainRateOffsets) out[n++] = base + offset;
      }
    }
  };
  expand(ownKind, r.ownKindIds);
  expand(additional, r.additionalIds);
  if (protocolAnalyzer) {
    // The protocol firmware under the ids the pages select it by, and the
    // images a wide model loads for them (its group plus the protocol id).
    const uint32_t group = ownKind.size() > 0 ? *ownKind.begin() & 0xFFFF0000u : 0;
    size_t own = 0, extra = 0;
    while (r.ownKindIds[own] != 0) ++own;
    while (r.additionalIds[extra] != 0) ++extra;
    auto listed = [](const uint32_t* ids, size_t n, uint32_t id) {
      for (size_t i = 0; i < n; ++i)
        if (ids[i] == id) return true;
      return false;
    };
    for (const cProtocolFirmware& p : kProtocolFirmware) {
      r.ownKindIds[own++] = p.protocolId;
      if (group != 0 && !listed(r.additionalIds, extra, group + p.protocolId))
        r.additionalIds[extra++] = group + p.protocolId;
    }
  }
  return r;
}

// Tables end with a record of model code 0.
std::vector<cModelRecord> terminated(std::vector<cModelRecord> rows) {
  rows.push_back(cModelRecord{});
  return rows;
}

const std::vector<cModelRecord>& family0() {
  static const auto table = terminated({
      makeRecord(101, "TLA-1016", 0x0, 64, 0x0, {200}, {}),
      makeRecord(102, "TLA-1032", 0x0, 128, 0x0, {200}, {}),
  });
  return table;
}

// Family 1: the LA2 line; 220-222 and 225-227 are the wide models whose
// capture modes live in group 0x2200000.
const std::vector<cModelRecord>& family1() {
  static const auto table = terminated({
      makeRecord(200, "TLA-2016", 0x0, 256, 0x0, {300}, {}),
      makeRecord(201, "TLA-2032", 0x0, 512, 0x0, {300}, {}),
      makeRecord(203, "TLA-2064", 0x1, 1024, 0x1, {300}, {}),
      makeRecord(220, "TLA-2132W", 0x1, 2048, 0x2, {0x2200000 + 300}, {}),
      // With the stack detection firmware (24) and the firmware of the
      // triggers the LA page offers on it: parallel clause (400), I2C (600),
      // BiSS-C (630), CAN (640), DALI (650), HID over I2C (660), I2S (670),
      // MIPI I3C (820), DP AUX (840) and 10BASE-T1S (0x2100514). The
      // plain ids name the trigger kinds, the grouped ones are the images
      // this wide model loads for them. It is also a protocol analyzer:
      // I2C, HID over I2C, PMBus, SMBus and I3C.
      makeRecord(222, "TLA-2164W", 0x1, 4096, 0x3, {0x2200000 + 300},
                 {24,
                  400,
                  600,
                  630,
                  640,
                  650,
                  660,
                  670,
                  820,
                  840,
                  0x2100514,
                  0x2200000 + 400,
                  0x2200000 + 600,
                  0x2200000 + 630,
                  0x2200000 + 640,
                  0x2200000 + 650,
                  0x2200000 + 660,
                  0x2200000 + 670,
                  0x2200000 + 820,
                  0x2200000 + 840,
                  0x2200514},
                 true),
      makeRecord(225, "TLA-2264W", 0x3, 4096, 0x3, {0x2200000 + 300}, {}),
  });
  return table;
}

const std::vector<cModelRecord>& family2() {
  static const auto table = terminated({
      makeRecord(270, "TLA-2732W", 0x1, 2048, 0x2, {0x2200000 + 300}, {}),
      makeRecord(280, "TLA-2816", 0x0, 512, 0x0, {300}, {}),
  });
  return table;
}

const std::vector<cModelRecord>& family3() {
  static const auto table = terminated({
      makeRecord(300, "TVN-3016", 0x0, 512, 0x0, {1300}, {}),
      makeRecord(302, "TVN-3032", 0x0, 1024, 0x2, {1300}, {7300}),
  });
  return table;
}

// Families 4 and 9: mixed-signal models. Flag 0x40 marks the eight-group
// analog front end (register 0 bit 29 in LA mode), 0x04 the sixteen-group
// one; 500-554 have POD ports.
const std::vector<cModelRecord>& family4() {
  static const auto table = terminated({
      makeRecord(400, "TMS-4016", 0x40, 1024, 0x0, {2230}, {2730}),
      makeRecord(403, "TMS-4032", 0x04, 1024, 0x0, {2230}, {2730}),
      makeRecord(500, "TMS-5032P", 0x40, 2048, 0x2, {2230}, {2730}),
  });
  return table;
}

const std::vector<cModelRecord>& family9() {
  static const auto table = terminated({
      makeRecord(410, "TMS-4116", 0x40, 1024, 0x0, {2230}, {2730}),
      makeRecord(530, "TMS-5332P", 0x40, 2048, 0x2, {2230}, {2730}),
  });
  return table;
}

const std::vector<cModelRecord>& family678() {
  static const auto table = terminated({
      makeRecord(150, "TLA-1516", 0x0, 128, 0x0, {300}, {}),
  });
  return table;
}

const std::vector<cModelRecord>& family11() {
  static const auto table = terminated({
      makeRecord(600, "TPX-6016", 0x0, 4096, 0x2, {0x5100000, 0x5100100, 0x5100200, 0x5100400}, {}),
  });
  return table;
}

}  // namespace

const cModelRecord* GetModelTable(int familyCode) {
  switch (familyCode) {
    case 0:
      return family0().data();
    case 1:
      return family1().data();
    case 2:
      return family2().data();
    case 3:
      return family3().data();
    case 4:
      return family4().data();
    case 6:
    case 7:
    case 8:
      return family678().data();
    case 9:
      return family9().data();
    case 11:
      return family11().data();
    default:
      return nullptr;
  }
}

const cModelRecord* FindModelRecord(int familyCode, uint32_t modelCode) {
  for (const cModelRecord* r = GetModelTable(familyCode); r && r->modelCode != 0 && r->name; ++r)
    if (r->modelCode == modelCode) return r;
  return nullptr;
}

bool CopyModelName(int familyCode, uint32_t modelCode, char* out) {
  const cModelRecord* r = FindModelRecord(familyCode, modelCode);
  if (!r || !out) return false;
  std::memcpy(out, r->name, std::strlen(r->name) + 1);
  return true;
}

const char* ProtocolFirmwareName(uint32_t id) {
  for (const cProtocolFirmware& p : kProtocolFirmware)
    if (p.protocolId == id) return p.name;
  return nullptr;
}
