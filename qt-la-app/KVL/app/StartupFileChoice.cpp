#include "app/StartupFileChoice.h"

#include <QFileInfo>

#include "core/EnvSettingTable.h"
#include "core/EnvSettings.h"
#include "core/WorkDirectories.h"
#include "core/cEnvFile.h"
#include "core/logging/cSystemLog.h"

StartupFileChoice StartupFileChoice::Decide(const QStringList& positionalArguments) {
  StartupFileChoice choice;
  if (!positionalArguments.isEmpty()) {
    WriteSystemLog(1, "Opening file specified on the command line", __LINE__);
    choice.file = positionalArguments.first();
    WriteSystemLog(1, "Command-line file loaded", __LINE__);
    return choice;
  }
  WriteSystemLog(1, "Checking whether to reopen the last session", __LINE__);
  if (GetEnvSetting(EnvLoadLastEnvironment).toBool()) {
    cEnvFile last;
    last.Open(GetWorkingDirectory() + "LastEnvironment.zqr");
    int count = 0;
    last.ReadInt("ENV_PAGE_COUNT", count, 0);
    if (count != 0) {
      QString first;
      last.ReadString(QString("ENV_PAGE_%1").arg(0), first, QString());
      if (!first.isEmpty() && QFileInfo(first).isFile()) {
        choice.file = first;
        choice.restorePending = true;
      }
    }
  }
  WriteSystemLog(1, "Startup file check complete", __LINE__);
  return choice;
}
