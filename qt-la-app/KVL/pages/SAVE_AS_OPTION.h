#pragma once

#include <QString>
#include <QtGlobal>

// What the Save As dialog asks for: the target, the output kind and the
// range and options of that kind.
struct SAVE_AS_OPTION {
  // Output kinds.
  enum Type : qint32 {
    PageFile = 0,
    TransText = 1,
    SampleText = 2,
    MatlabFile = 3,
    BinFile = 4,
    ReportFile = 5,
    VcdFile = 6,
    TrBin16 = 7,
    TrBin32 = 8,
    TrBin64 = 9,
    TrBin128 = 10,
  };
  // Flag bit 4: a page file with the settings only.
  static constexpr qint32 kSettingsOnly = 0x10;

  QString path;
  qint32 type = PageFile;
  qint32 rangeStart = -1;
  qint32 rangeEnd = -1;
  qint32 flags = 0;
};
