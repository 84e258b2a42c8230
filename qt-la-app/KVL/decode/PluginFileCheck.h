#pragma once

#include <QString>

// Checks a plug-in file before the dynamic loader sees it. The loader maps
// the segments an ELF header announces and faults (SIGBUS) when the file is
// shorter than they say, so a truncated or damaged library would take the
// program down instead of being skipped. Accepted: a 64-bit little-endian
// x86-64 shared object whose program headers and loadable segments lie
// inside the file. Returns an empty text when the file passes, else why not.
QString CheckPluginFile(const QString& path);
