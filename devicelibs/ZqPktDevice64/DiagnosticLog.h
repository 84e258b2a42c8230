#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The packet library's own diagnostic log and raw dumps, both off unless an
// environment variable names a target: ZQPKT_LOGFILE ("-" for standard
// output, else a file appended to) and ZQPKT_DUMPDIR (a folder that gets one
// sub-folder per device serial number with read.bin, write.bin and
// axisNN.rx.bin / axisNN.tx.bin). Both are read once per process.
namespace zqpkt {

enum DumpKind { kDumpRead = 0, kDumpWrite = 1, kDumpAxisRx = 2, kDumpAxisTx = 3 };

void LogLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

void DumpRaw(const char* deviceName, int kind, unsigned axis, const void* data, size_t length);

// A device-supplied name may become a folder name only when it cannot leave
// the dump folder or hide: no "/", "\", "..", control characters, at most 31
// characters, not empty.
bool isSafeDumpName(const std::string& name);

// Whether ZQPKT_DUMPDIR switched dumps on.
bool dumpsEnabled();

// Logs a merged dump note that is still pending (also done at exit).
void FlushDumpNotes();

}  // namespace zqpkt
