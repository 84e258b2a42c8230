#pragma once

#include <QString>
#include <QtGlobal>

#include <cstddef>

// The channel-name header that begins the storage-probe channel records
// (PAChannelMap, PASignalMap, PACustChSettings): the LA labels of the
// waveform made from a protocol-analyzer capture, rebuilt from the record's
// wiring whenever labels are needed, plus the LA threshold and probe slot.
// The records are stored byte for byte inside protocol settings records and
// page files, so the layout is fixed (x86-64, little-endian, no padding).
struct PAChannelNameHeader {
  static constexpr int kMaxNames = 256;
  static constexpr int kCellBytes = 16;  // NUL-terminated, so 15 bytes of text

  qint32 nameCount;
  qint32 threshold;  // mV
  qint32 slotMode;   // 1 = LA probe slot A, 2 = slot B
  qint16 nameChannel[kMaxNames];
  char name[kMaxNames][kCellBytes];
  char title[kCellBytes];

  // Name count 0 and no title; the rest of the record is untouched.
  void Clear();
  // Appends one label (UTF-8, cut to 15 bytes on a character boundary).
  // False when this call filled the last cell, or the table was full and
  // nothing was added.
  bool AddName(qint16 channel, const QString& text);
  // Takes the other header's title and appends its labels after this
  // one's, as many as fit; false (nothing changed) for a null header.
  bool AppendNames(const PAChannelNameHeader* other);
  void SetTitle(const QString& text);
  // Writes the LA label block; false when there are no labels or the
  // buffer is too short (the bytes written so far stay).
  bool WriteLabelBlock(quint8* buffer, int length) const;

  QString NameAt(int index) const;
  QString Title() const;
  // A stored count outside 0..256 (a damaged record) reads as the nearest bound.
  int Count() const;
};

static_assert(sizeof(PAChannelNameHeader) == 4636, "channel-name header is stored as bytes");
static_assert(offsetof(PAChannelNameHeader, threshold) == 4 && offsetof(PAChannelNameHeader, slotMode) == 8 &&
                  offsetof(PAChannelNameHeader, nameChannel) == 12 &&
                  offsetof(PAChannelNameHeader, name) == 524 && offsetof(PAChannelNameHeader, title) == 4620,
              "channel-name header layout");

// Stores text as UTF-8 in a NUL-terminated cell of cellBytes, cut on a
// character boundary so that a label never ends in half a character.
void WriteTextCell(char* cell, int cellBytes, const QString& text);
QString ReadTextCell(const char* cell, int cellBytes);
