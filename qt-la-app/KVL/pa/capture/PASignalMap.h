#pragma once

#include "pa/capture/PAChannelNameHeader.h"
#include "pa/capture/PALaDecoderRecord.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>

// The wiring of an eMMC or SD bus to LA channels: one channel per bus
// signal (CLK 0, CMD 1, DAT0-DAT7 2-9, DS 10, the second channel group
// 11-19, RST_n 20), 255 for a signal not connected. Turns into the LA
// labels and the LA decoder records of the bus. Embedded byte for byte in
// the protocol settings records.
struct PASignalMap {
  static constexpr int kSignals = 27;
  static constexpr qint16 kUnused = 255;

  PAChannelNameHeader header;
  qint16 map[kSignals];
  quint8 sdFlag;  // the record describes the SD 3 probe wiring
  quint8 padding;

  // Clear, SD flag 0, every signal 255; threshold and map are the owner's
  // to set next.
  void Init();
  void SetEmmcDefault();
  void SetSdDefault();
  quint64 ChannelMask() const;

  bool BuildEmmcLabels(quint8* buffer, int length, const PAChannelNameHeader* prefix = nullptr);
  bool BuildSdLabels(quint8* buffer, int length, const PAChannelNameHeader* prefix = nullptr);
  // Fills the command (CLK, CMD) or data decoder record of the bus; the
  // plug-in name and the row title go to the given texts when not null.
  void BuildEmmcDecoder(PALaDecoderRecord* record, QString* pluginName, QString* title, bool command) const;
  void BuildSdDecoder(PALaDecoderRecord* record, QString* pluginName, QString* title, bool command) const;
};

static_assert(sizeof(PASignalMap) == 4692, "signal map is stored as bytes");
static_assert(offsetof(PASignalMap, map) == 4636 && offsetof(PASignalMap, sdFlag) == 4690,
              "signal map layout");
