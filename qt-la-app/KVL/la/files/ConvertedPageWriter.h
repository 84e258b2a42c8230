#pragma once

#include <QtGlobal>

#include "la/files/ImportPageWriteJob.h"

class zQDataStream;

// Writes a converted capture as a logic-analyzer page file: the page-file
// header (format version 11), an LA page body of the format dated
// 20161206, the waveform section in its version 106, default capture
// settings with the analog channels and a default cursor-measurement
// block, so that the main window's ordinary loader opens it like a saved
// page. Every write is checked: a full disk fails the job.
class ConvertedPageWriter {
 public:
  // The two header variants: what a LAW conversion and an import write.
  enum class Variant { Import, Law };

  // The whole page file. False when any write failed.
  static bool WriteConvertedPageFile(const ImportPageWriteJob& job, double* progress,
                                     Variant variant = Variant::Import);
  // The waveform section alone. False when any write failed.
  static bool WriteConvertedWaveformSection(zQDataStream& stream, const ImportPageWriteJob& job,
                                            double* progress);
};
