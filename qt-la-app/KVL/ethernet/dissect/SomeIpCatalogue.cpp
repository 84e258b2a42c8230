#include "ethernet/dissect/SomeIpCatalogue.h"

#include "ethernet/dissect/RcpEndpointRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterEthernetResources() { Q_INIT_RESOURCE(ethernet); }

namespace {

const char kSampleResource[] = ":/Text/res/SomeIp/SomeIpServices.json";

}  // namespace

bool ParseCatalogueId(const QJsonValue& value, uint16_t& id) {
  if (value.isString()) {
    bool ok = false;
    const qulonglong v = value.toString().trimmed().toULongLong(&ok, 0);
    if (!ok || v > 65535) return false;
    id = uint16_t(v);
    return true;
  }
  if (value.isDouble()) {
    const double v = value.toDouble();
    if (!(v >= 0 && v <= 65535)) return false;
    id = uint16_t(std::trunc(v));
    return true;
  }
  return false;
}

SomeIpCatalogue::SomeIpCatalogue() = default;

SomeIpCatalogue& SomeIpCatalogue::Instance() {
  static SomeIpCatalogue catalogue;
  return catalogue;
}

void SomeIpCatalogue::SetClock(std::function<int64_t()> clock) {
  std::lock_guard<std::mutex> lock(mutex_);
  file_.SetClock(std::move(clock));
}

void SomeIpCatalogue::SetFolder(const QString& folder) {
  RcpEndpointRegistry::Instance().SetFolder(folder);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    file_.SetFolder(folder);
  }
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) return;
  const QString path = QDir(folder).filePath(QLatin1String(kFileName));
  if (QFileInfo::exists(path)) return;
  RegisterEthernetResources();
  if (!QFile::exists(QLatin1String(kSampleResource))) return;
  if (QFile::copy(QLatin1String(kSampleResource), path))
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                    QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

void SomeIpCatalogue::Load(const QString& path) {
  services_.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QJsonArray services =
      QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("services")).toArray();
  for (const QJsonValue& element : services) {
    const QJsonObject object = element.toObject();
    uint16_t id = 0;
    if (!ParseCatalogueId(object.value(QLatin1String("id")), id)) continue;
    Service service;
    service.name = object.value(QLatin1String("name")).toString();
    service.category = object.value(QLatin1String("category")).toString();
    for (const QJsonValue& m : object.value(QLatin1String("methods")).toArray()) {
      const QJsonObject method = m.toObject();
      uint16_t method_id = 0;
      if (ParseCatalogueId(method.value(QLatin1String("id")), method_id))
        service.methods[method_id] = method.value(QLatin1String("name")).toString();
    }
    services_[id] = service;
  }
}

bool SomeIpCatalogue::Lookup(uint16_t service_id, uint16_t method_id, QString& name, QString& category,
                             QString& method_name) {
  std::lock_guard<std::mutex> lock(mutex_);
  switch (file_.Poll()) {
    case WatchedUserFile::Change::Changed:
      Load(file_.path());
      break;
    case WatchedUserFile::Change::Gone:
      services_.clear();
      break;
    case WatchedUserFile::Change::Unchanged:
      break;
  }
  const auto it = services_.constFind(service_id);
  if (it == services_.constEnd()) return false;
  name = it->name;
  category = it->category;
  method_name = it->methods.value(method_id);
  return true;
}
