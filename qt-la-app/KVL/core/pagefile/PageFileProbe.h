#pragma once

#include <QString>

// The page kind stored in a page file (1 logic analyzer, 2 protocol
// analyzer, 3 ziziderov, as stored, without a range check), or 0 when the
// file cannot be opened or is not a readable page file. Used to show the
// kind of recent files without loading them.
int ProbePageFileType(const QString& path);
