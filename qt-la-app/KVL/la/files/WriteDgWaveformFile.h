#pragma once

#include "la/files/DG_EXPORT_OPTION.h"
#include "la/files/DG_LABEL_RECORD.h"

#include <QList>
#include <QString>

#include <atomic>

class WfmDataStore;

// Writes the chosen range of a capture as a ".DGW" binary waveform file
// for a data generator: an 88-byte header, an 816-byte clock block, the
// channel records, the command slots (hold, loop and jump) and 16-byte
// vectors in the timestamped, byte or interleaved form. Returns false,
// with the reason in *error, when the store is empty, the range start lies
// beyond the store, or the file cannot be opened or written.
bool WriteDgWaveformFile(const QString& path, const WfmDataStore& store, const DG_EXPORT_OPTION& option,
                         std::atomic<double>* progress, const std::atomic<bool>* abortFlag,
                         DG_CONVERT_INFO* info, QList<DG_LABEL_RECORD> labels, QString* error = nullptr);

// File layout constants of the waveform file.
struct DgWaveformLayout {
  static constexpr int kHeaderBytes = 88;
  static constexpr int kBlockBytes = 816;
  static constexpr int kLabelsAt = 904;
  static constexpr int kSlotBytes = 12;
  static constexpr int kVectorBytes = 16;
  // Halvings of the vector clock above 300 MHz (at most 3).
  static int Halvings(quint64 workFrequency);
  // The control word of a timestamped vector lasting `count` periods.
  static quint32 ControlWord(quint64 count);
};
