#pragma once

#include "la/waveform/CHINFO.h"

#include <QString>

#include <bitset>
#include <vector>

class WaveformDecoder;

// The label rows of a waveform area without the widget: up to kMaxRows
// records (channels, buses, protocol decodes, oscilloscope and analog
// channels), each row's decoder (held, not owned: the area makes and
// deletes them), and which rows are selected. Rows move, go and are copied
// together with their decoders and selection marks. The records stay one
// contiguous array, as the page's label signal hands them out whole.
class WaveformRowModel {
 public:
  static constexpr int kMaxRows = 250;

  WaveformRowModel();
  ~WaveformRowModel();
  WaveformRowModel(const WaveformRowModel&) = delete;
  WaveformRowModel& operator=(const WaveformRowModel&) = delete;

  CHINFO* labels;  // kMaxRows records, the first count in use
  int count = 0;
  WaveformDecoder* decoders[kMaxRows] = {};
  std::bitset<kMaxRows> selected;
  int selectedRow = -1;  // the row selected last, -1 none

  // A new zeroed row at the end named name; -1 when all rows are in use.
  int Append(const QString& name, qint32 type);
  // Appends a copy of row (its own channel list, no decoder); -1 when full.
  int AppendCopy(int row);
  // Removes a row whose decoder is already gone; the rows after it move up.
  void Remove(int row);
  // Puts the selected rows at position (counted among all rows), in their
  // order, the others around them; returns the selected rows' new first
  // index, or -1 when nothing is selected.
  int MoveSelected(int position);
  void Select(int row, bool on);
  // Gives row a name no other row has: its name without a "(n)" suffix,
  // then with suffix, suffix + 1, ... ; names stay under 32 bytes.
  void MakeUniqueName(int row, int suffix);
};
