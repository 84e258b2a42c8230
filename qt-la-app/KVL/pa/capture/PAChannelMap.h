#pragma once

#include "pa/capture/PAChannelNameHeader.h"

#include <QString>
#include <QtGlobal>

#include <cstddef>

// Which LA channels carry the extra I/O lines of a storage-probe page (eMMC,
// SD, UHS-II, NAND), from which probe slot, at which threshold, and the
// labels the converted LA waveform shows for them. Channels 0-31 are slot A
// (A0-A31), 32-63 slot B (B0-B31), 255 is a line not used. Embedded byte
// for byte in the protocol settings records.
struct PAChannelMap {
  static constexpr int kLines = 32;
  static constexpr qint16 kUnused = 255;
  static constexpr int kDefaultThreshold = 1600;

  PAChannelNameHeader header;
  qint16 map[kLines];

  void Clear() { header.Clear(); }
  bool AddName(qint16 channel, const QString& text) { return header.AddName(channel, text); }
  bool AppendNames(const PAChannelNameHeader* other) { return header.AppendNames(other); }
  void SetTitle(const QString& text) { header.SetTitle(text); }
  bool WriteLabelBlock(quint8* buffer, int length) const { return header.WriteLabelBlock(buffer, length); }

  // Clear, threshold 1600, slot A, I/O line i on channel i.
  void InitDefault();
  // Slot A: all 32 lines from A0; slot B: from B0, or B8-B11 with fourLines.
  void SetSlotDefault(bool slotB, bool fourLines);
  quint64 ChannelMask() const;
  // Rebuilds the labels ("LA I/O A3", "LA I/O B5", ...) after the prefix's
  // and writes the label block.
  bool BuildChannelNames(quint8* buffer, int length, const PAChannelNameHeader* prefix = nullptr);
  // The text of the custom-channel button: the first two channels used.
  bool SummaryText(QString* out) const;
};

static_assert(sizeof(PAChannelMap) == 4700, "channel map is stored as bytes");
static_assert(offsetof(PAChannelMap, map) == 4636, "channel map layout");

// "A3" for channel 3, "B5" for channel 37.
QString LaChannelText(int channel);
