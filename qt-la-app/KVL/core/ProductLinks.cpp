#include "core/ProductLinks.h"

#include <QFileInfo>

#include "core/ProgramConfig.h"
#include "core/cEnvFile.h"

namespace {

const char kDefaultSupportMail[] = "support@telvo.com";

}  // namespace

QString SupportMailAddress() {
  const QString path = ProgramConfigFolder() + "/EnvConfig.zqr";
  QString address;
  if (QFileInfo::exists(path)) {
    cEnvFile config;
    if (config.Open(path, true) == 0) config.ReadString("SupportMailAddress", address, QString());
  }
  address = address.trimmed();
  // The address goes into a mailto link: a value that could add its own
  // query fields or a second recipient list is not taken.
  if (address.isEmpty() || address.contains(QRegExp("[?&#/\\s,;]"))) return kDefaultSupportMail;
  return address;
}
