#pragma once

#include "la/files/DG_EXPORT_OPTION.h"

#include <QString>

#include <atomic>

class WfmDataStore;

// Writes the chosen range of a capture as a ".DGV" pattern text file for a
// data generator: a header declaring the data columns, rate and voltages,
// one pattern line per output vector, repeat lines (timestamped targets)
// or counted loops over long idle stretches, and a closing tail. Returns
// false, with the reason in *error, when the store is empty or the file
// cannot be opened or written. Runs on a worker thread; the store must not
// change meanwhile.
bool WriteDgPatternFile(const QString& path, const WfmDataStore& store, const DG_EXPORT_OPTION& option,
                        std::atomic<double>* progress, const std::atomic<bool>* abortFlag,
                        DG_CONVERT_INFO* info, QString* error = nullptr);
