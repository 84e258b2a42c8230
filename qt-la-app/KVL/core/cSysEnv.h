#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "core/cEnvFile.h"

// The block of system settings the main window carries as its base: memory
// percent, user-interface language, USB transfer sizes, the logic-analyzer
// log folder, the pages open at the last close and the "Recent Files" list.
// It lives in SystemEnv.zqr under the document folder; every save rebuilds
// that file from these fields, keeping only the recent-file list.
class cSysEnv {
 public:
  static constexpr int kMaxPages = 32;
  // A stored recent-file count beyond this is damage, not a list.
  static constexpr int kMaxRecentFiles = 1000;

  cSysEnv();

  // Reads SystemEnv.zqr into the fields; false (fields unchanged) when there
  // is no document folder or the file cannot be opened.
  bool LoadSystemEnv();
  // Rewrites SystemEnv.zqr from the fields; 1 on success, 0 when there is no
  // document folder or the file cannot be opened.
  int SaveSystemEnv();
  // Fills list (paths normalised, empty entries kept); true when the stored
  // count is not 0.
  bool ReadRecentFiles(QStringList& list);
  // False when there is no document folder.
  bool WriteRecentFiles(const QStringList& list);

  // Full path of SystemEnv.zqr; empty without a document folder.
  static QString SystemEnvPath();

  cEnvFile envFile;
  int OpenedPageCount = 0;
  QString pageSerial[kMaxPages];
  quint32 pageProtocolId[kMaxPages] = {};
  QString pageFile[kMaxPages];
  bool pageActive[kMaxPages] = {};
  int memoryPercent = 50;
  int language = -1;
  int usb2TransferSize = 0;
  int usb3TransferSize = 0;
  QString laLogDir;

 private:
  bool OpenFile();
};
