#pragma once

#include "la/files/DG_EXPORT_OPTION.h"

#include <QString>

#include <atomic>

class WfmDataStore;

// Writes the chosen range of a capture as a ".PGV" vector text file for a
// pattern generator: one instruction word (a three-digit opcode and the
// channel value) per line, with counted loops over long idle stretches.
// Returns false, with the reason in *error, when the store is empty, no
// record lies at or after the range start (no file is made in these two
// cases), or the file cannot be opened or written.
bool WritePgVectorFile(const QString& path, const WfmDataStore& store, const DG_EXPORT_OPTION& option,
                       std::atomic<double>* progress, const std::atomic<bool>* abortFlag,
                       DG_CONVERT_INFO* info, QString* error = nullptr);

// The value of a record for a pattern generator: its first eight bytes at
// most, little-endian, masked to the low `channelCount` bits.
quint64 PgVectorValue(const uchar* record, int recordBytes, int channelCount);
