#pragma once

#include <QtGlobal>

// One target instrument of the generator export. Flags: bit 0 = stores
// repeat counts with each vector ("Timestamped format"), bit 1 = limited to
// 8000 command resources, bit 2 = idle stretches become hold commands.
// The file kind follows the id: 5 ".DGV", 6 to 9 ".DGW", the rest ".PGV".
struct DG_PG_MODEL_INFO {
  quint32 id;
  const char* name;
  quint64 maxClock;
  quint32 memoryDepth;
  quint32 channelCount;
  quint32 flags;
  quint32 modelCode;

  static constexpr int kCount = 10;
  static const DG_PG_MODEL_INFO& At(int row);
  bool IsDgv() const { return id == 5; }
  bool IsDgw() const { return id >= 6 && id <= 9; }
  const char* Extension() const { return IsDgv() ? ".DGV" : IsDgw() ? ".DGW" : ".PGV"; }
};
