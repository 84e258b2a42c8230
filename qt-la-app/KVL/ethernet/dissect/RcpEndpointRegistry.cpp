#include "ethernet/dissect/RcpEndpointRegistry.h"

#include "ethernet/dissect/EthProtocolTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

constexpr int32_t kMaxBusId = 2047;

// A JSON number gives its integer value; anything else is read as a string
// in C notation (0x hex, leading-0 octal, else decimal).
bool ParseBusId(const QJsonValue& value, int64_t& bus) {
  if (value.isDouble()) {
    bus = int64_t(value.toDouble());
    return true;
  }
  bool ok = false;
  bus = value.toString().trimmed().toLongLong(&ok, 0);
  return ok;
}

}  // namespace

QString RcpEndpointTypeName(int32_t code) {
  static const char* const kNames[] = {"WAKEUP", "GPIO", "SPI", "I2C", "UART",   "LIN", "PWM_OUT",
                                       "PWM_IN", "ADC",  "DAC", "CAN", "ISELED", "MDIO"};
  return code >= 1 && code <= 13 ? QString::fromLatin1(kNames[code - 1]) : QString();
}

QString FormatNodeDashed(const QString& node) {
  QStringList pieces;
  for (int i = 0; i + 2 <= node.size(); i += 2) pieces << node.mid(i, 2);
  return pieces.join(QLatin1Char('-'));
}

RcpEndpointRegistry::RcpEndpointRegistry() = default;

RcpEndpointRegistry& RcpEndpointRegistry::Instance() {
  static RcpEndpointRegistry registry;
  return registry;
}

void RcpEndpointRegistry::SetClock(std::function<int64_t()> clock) {
  std::lock_guard<std::mutex> lock(mutex_);
  file_.SetClock(std::move(clock));
}

void RcpEndpointRegistry::SetFolder(const QString& folder) {
  std::lock_guard<std::mutex> lock(mutex_);
  file_.SetFolder(folder);
}

void RcpEndpointRegistry::Load(const QString& path) {
  entries_.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return;
  const QJsonArray endpoints =
      QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("endpoints")).toArray();
  for (const QJsonValue& element : endpoints) {
    const QJsonObject object = element.toObject();
    int64_t bus = 0;
    if (!ParseBusId(object.value(QLatin1String("bus_id")), bus) || bus < 0 || bus > kMaxBusId) continue;
    RcpEndpointEntry entry;
    entry.node = NormalizeHexId(object.value(QLatin1String("node")).toString());
    entry.bus_id = int32_t(bus);
    entry.type = object.value(QLatin1String("type")).toString().trimmed().toUpper();
    entry.name = object.value(QLatin1String("name")).toString();
    entries_.push_back(entry);
  }
}

bool RcpEndpointRegistry::Lookup(const QString& address, int32_t byte_bus_id, QString& type, QString& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  switch (file_.Poll()) {
    case WatchedUserFile::Change::Changed:
      Load(file_.path());
      break;
    case WatchedUserFile::Change::Gone:
      entries_.clear();
      break;
    case WatchedUserFile::Change::Unchanged:
      break;
  }
  const QString key = NormalizeHexId(address);
  const RcpEndpointEntry* candidate = nullptr;
  for (const RcpEndpointEntry& e : entries_) {
    if (e.bus_id != byte_bus_id || (!e.node.isEmpty() && e.node != key)) continue;
    if (!candidate || (candidate->node.isEmpty() && !e.node.isEmpty())) candidate = &e;
    if (!candidate->node.isEmpty()) break;
  }
  if (!candidate) return false;
  type = candidate->type;
  name = candidate->name;
  return true;
}

int32_t RcpEndpointRegistry::AddDiscovered(const QVector<RcpDiscoveredEndpoint>& discovered,
                                           QString* path_out, QVector<bool>* added) {
  if (added) added->clear();
  if (discovered.isEmpty()) return 0;
  std::lock_guard<std::mutex> lock(mutex_);
  // The analysis writes only into the configured folder, never into the
  // process's current directory or beside the program.
  const QString path =
      file_.folder().isEmpty() ? QString() : QDir(file_.folder()).filePath(QLatin1String(kFileName));
  if (path_out) *path_out = path;
  QJsonObject root;
  QFile existing(path);
  if (!path.isEmpty() && existing.open(QIODevice::ReadOnly))
    root = QJsonDocument::fromJson(existing.readAll()).object();
  existing.close();
  QJsonArray array = root.value(QLatin1String("endpoints")).toArray();
  int32_t count = 0;
  for (const RcpDiscoveredEndpoint& d : discovered) {
    bool listed = false;
    for (const QJsonValue& element : array) {
      const QJsonObject object = element.toObject();
      int64_t bus = 0;
      if (!ParseBusId(object.value(QLatin1String("bus_id")), bus)) bus = 0;
      const QString node = NormalizeHexId(object.value(QLatin1String("node")).toString());
      if (bus == d.bus_id && (node.isEmpty() || node == d.node)) {
        listed = true;
        break;
      }
    }
    if (added) added->push_back(!listed);
    if (listed) continue;
    QJsonObject object;
    object.insert(QLatin1String("node"), FormatNodeDashed(d.node));
    object.insert(QLatin1String("bus_id"), d.bus_id);
    object.insert(QLatin1String("type"), d.type_name);
    object.insert(QLatin1String("name"), QStringLiteral("EP%1 (from EP0 registers)").arg(d.ep_number));
    array.append(object);
    ++count;
  }
  if (count == 0) return 0;
  if (path.isEmpty()) return -1;
  root.insert(QLatin1String("endpoints"), array);
  const QByteArray bytes = QJsonDocument(root).toJson(QJsonDocument::Indented);
  // Written beside the old file and swapped in when complete, so a failed
  // write leaves the user's file as it was.
  QSaveFile file(path);
  // Unbuffered: a short write shows in its count, not cut unseen at the commit.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() ||
      !file.commit())
    return -1;
  file_.ForceCheck();
  file_.ForgetPath();
  return count;
}
