#pragma once

#include <QString>
#include <QtGlobal>

// The program version as page files and converted files store it: one byte
// per dot-separated part of the version text, first part highest ("2.2.8" is
// 0x020208). A part above 255 carries into the next byte.
quint32 PackVersionText(const QString& versionText);
quint32 ProgramVersionNumber();
