#include "core/ProductLinks.h"

#include <QFileInfo>

#include "core/ProgramConfig.h"
#include "core/cEnvFile.h"

namespace {

const char kDefaultSupportMail[] = "support@telvo.com";
const char kDefaultSupportDocument[] = "https://www.telvo.com/support/qrx";
const char kDefaultZiziderovDocument[] = "https://www.telvo.com/support/ziziderov-library";

QString ConfigValue(const char* key) {
  const QString path = ProgramConfigFolder() + "/EnvConfig.zqr";
  QString value;
  if (QFileInfo::exists(path)) {
    cEnvFile config;
    if (config.Open(path, true) == 0) config.ReadString(key, value, QString());
  }
  return value.trimmed();
}

QUrl WebAddress(const char* key, const char* fallback) {
  const QUrl url(ConfigValue(key), QUrl::StrictMode);
  if (url.isValid() && (url.scheme() == "https" || url.scheme() == "http") && !url.host().isEmpty())
    return url;
  return QUrl(fallback);
}

}  // namespace

QUrl SupportDocumentUrl() { return WebAddress("SupportDocumentUrl", kDefaultSupportDocument); }

QUrl ZiziderovLibraryDocumentUrl() {
  return WebAddress("ZiziderovLibraryDocumentUrl", kDefaultZiziderovDocument);
}

QString SupportMailAddress() {
  const QString address = ConfigValue("SupportMailAddress");
  // The address goes into a mailto link: a value that could add its own
  // query fields or a second recipient list is not taken.
  if (address.isEmpty() || address.contains(QRegExp("[?&#/\\s,;]"))) return kDefaultSupportMail;
  return address;
}
