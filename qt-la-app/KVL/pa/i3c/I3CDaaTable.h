#pragma once

#include <QtGlobal>

#include <array>

// What an ENTDAA round assigned to one dynamic address: the target's
// provisioned id (most significant byte first), BCR, DCR and the round.
struct I3CDaaRecord {
  quint8 valid = 0;
  quint8 pid[6] = {};
  quint8 bcr = 0;
  quint8 dcr = 0;
  qint32 round = 0;
};
static_assert(sizeof(I3CDaaRecord) == 16, "one DAA record is 16 bytes");

// The last assignment seen per 7-bit dynamic address.
using I3CDaaTable = std::array<I3CDaaRecord, 128>;
