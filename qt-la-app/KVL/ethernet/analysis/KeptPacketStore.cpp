#include "ethernet/analysis/KeptPacketStore.h"

#include "ethernet/analysis/EthBackgroundJobs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {

const char kFormat[] = "EthernetReportPackets";
// The shortest packet object a part can hold, with its separator; bounds
// the room reserved for the count an index announces.
constexpr qint64 kShortestPacketText =
    sizeof(
        "{\"row\":0,\"time_ps\":\"0\",\"dst\":\"\",\"src\":\"\",\"ethertype\":\"0x0000\",\"data\":\"\"},\n") -
    1;
constexpr qint64 kStaleSeconds = 3600;

enum class PathKind { Missing, Folder, Link, Other };

PathKind KindOf(const QString& path) {
  struct stat st {};
  if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return PathKind::Missing;
  if (S_ISLNK(st.st_mode)) return PathKind::Link;
  return S_ISDIR(st.st_mode) ? PathKind::Folder : PathKind::Other;
}

// Creates `path` as a folder of our own (mode 0700) or accepts an existing
// real folder; a link in its place is refused, never followed.
bool EnsurePrivateFolder(const QString& path) {
  const QByteArray native = QFile::encodeName(path);
  if (::mkdir(native.constData(), 0700) == 0) return true;
  if (errno != EEXIST) return false;
  return KindOf(path) == PathKind::Folder;
}

// Removes a tree the store made; a link is removed itself, not what it names
// (QDir::removeRecursively does not follow links inside the tree).
void RemoveTree(const QString& path) {
  switch (KindOf(path)) {
    case PathKind::Folder:
      QDir(path).removeRecursively();
      break;
    case PathKind::Link:
    case PathKind::Other:
      ::unlink(QFile::encodeName(path).constData());
      break;
    case PathKind::Missing:
      break;
  }
}

QString PerUserBase() {
  QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (cache.isEmpty()) cache = QDir::homePath() + QStringLiteral("/.cache");
  QDir().mkpath(cache);
  const QString base = cache + QStringLiteral("/QRX");
  if (!EnsurePrivateFolder(base)) return QString();
  ::chmod(QFile::encodeName(base).constData(), 0700);
  return base;
}

// A fresh temporary folder beside the store, made exclusively so that
// nothing planted under the name is reused.
QString MakeTemporaryFolder(const QString& folder) {
  for (int attempt = 0; attempt < 16; ++attempt) {
    const quint64 token = QRandomGenerator::system()->generate64();
    const QString path = QStringLiteral("%1.%2.part").arg(folder, QString::number(token, 16));
    if (::mkdir(QFile::encodeName(path).constData(), 0700) == 0) return path;
    if (errno != EEXIST) return QString();
  }
  return QString();
}

bool WriteAll(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  if (file.write(bytes) != bytes.size()) return false;
  if (!file.flush()) return false;
  file.close();
  return file.error() == QFileDevice::NoError;
}

bool StopRequested(const std::atomic<int32_t>* cancel) {
  return (cancel && cancel->load() != 0) || background_jobs_stopping();
}

void AppendPacket(QByteArray& text, const EthernetReportPacket& p) {
  static const char digits[] = "0123456789abcdef";
  text += "{\"row\":";
  text += QByteArray::number(p.row);
  text += ",\"time_ps\":\"";
  text += QByteArray::number(qlonglong(p.time_ps));
  text += "\",\"dst\":";
  text += JsonQuote(p.dst);
  text += ",\"src\":";
  text += JsonQuote(p.src);
  text += ",\"ethertype\":\"0x";
  text += QByteArray::number(p.ethertype, 16).rightJustified(4, '0');
  text += "\",\"data\":\"";
  const int at = text.size();
  text.resize(at + 2 * p.data.size());
  char* out = text.data() + at;
  for (const char c : p.data) {
    const auto b = uint8_t(c);
    *out++ = digits[b >> 4];
    *out++ = digits[b & 15];
  }
  text += "\"}";
}

// Replaces the store at `folder` by the complete one at `temporary`. The
// exchange is one step, so a failure leaves the previous store whole.
bool ReplaceStore(const QString& temporary, const QString& folder) {
  const QByteArray from = QFile::encodeName(temporary);
  const QByteArray to = QFile::encodeName(folder);
  if (KindOf(folder) == PathKind::Missing) return ::rename(from.constData(), to.constData()) == 0;
  if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0) return false;
  RemoveTree(temporary);  // now the previous store
  return true;
}

bool IsPartFileName(const QString& name) {
  static const QRegularExpression form(QStringLiteral("^packets_([0-9]{5,9})\\.json$"));
  const QRegularExpressionMatch match = form.match(name);
  return match.hasMatch() && PacketPartFileName(match.captured(1).toInt()) == name;
}

EthernetReportPacket PacketOf(const QJsonObject& o) {
  EthernetReportPacket p;
  p.row = o.value(QStringLiteral("row")).toInt();
  bool ok = false;
  const qlonglong time = o.value(QStringLiteral("time_ps")).toString().toLongLong(&ok);
  p.time_ps = ok ? time : 0;
  p.dst = o.value(QStringLiteral("dst")).toString();
  p.src = o.value(QStringLiteral("src")).toString();
  QString type = o.value(QStringLiteral("ethertype")).toString();
  if (type.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) type = type.mid(2);
  const uint value = type.toUInt(&ok, 16);
  p.ethertype = ok && value <= 0xFFFF ? uint16_t(value) : 0;
  p.data = QByteArray::fromHex(o.value(QStringLiteral("data")).toString().toLatin1());
  return p;
}

}  // namespace

QString PacketPartFileName(int number) {
  return QStringLiteral("packets_%1.json").arg(number, 5, 10, QLatin1Char('0'));
}

QByteArray JsonQuote(const QString& text) {
  static const char digits[] = "0123456789abcdef";
  const QByteArray utf8 = text.toUtf8();
  QByteArray out;
  out.reserve(utf8.size() + 2);
  out += '"';
  for (const char c : utf8) {
    const auto b = uint8_t(c);
    if (b < 0x20) {
      out += "\\u00";
      out += digits[b >> 4];
      out += digits[b & 15];
    } else {
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
  }
  out += '"';
  return out;
}

QString PreparePacketStoreFolder(const QString& base) {
  const QString root = base.isEmpty() ? PerUserBase() : base;
  if (root.isEmpty()) return QString();
  QDir().mkpath(root);
  const QString parent = QDir(root).filePath(QStringLiteral("EthernetReport_tmp"));
  if (!EnsurePrivateFolder(parent)) return QString();

  static const QRegularExpression own(QStringLiteral("^packets\\.[0-9a-f]+\\.part$"));
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const QFileInfoList entries = QDir(parent).entryInfoList({QStringLiteral("packets.*.part")},
                                                           QDir::Dirs | QDir::NoSymLinks | QDir::Hidden);
  for (const QFileInfo& entry : entries) {
    if (!own.match(entry.fileName()).hasMatch()) continue;
    if (entry.lastModified().toUTC().secsTo(now) > kStaleSeconds) RemoveTree(entry.filePath());
  }
  return QDir(parent).filePath(QStringLiteral("packets"));
}

bool SaveKeptPackets(const QString& folder, const QString& key, const EthernetReportPacketList& packets,
                     const std::atomic<int32_t>* cancel) {
  const QString temporary = MakeTemporaryFolder(folder);
  if (temporary.isEmpty()) return false;
  const int count = packets.size();
  QStringList parts;
  QByteArray text;
  bool holds = false;
  for (int i = 0; i <= count; ++i) {
    if (i < count) {
      if (holds) {
        text += ",\n";
      } else {
        text.reserve(kPacketPartBytes + 4096);
        text += "{\"format\":\"EthernetReportPackets\",\"version\":1,\"part\":";
        text += QByteArray::number(parts.size());
        text += ",\"packets\":[\n";
        holds = true;
      }
      AppendPacket(text, packets[i]);
    }
    if (holds && (i == count || text.size() >= kPacketPartBytes)) {
      text += "\n]}\n";
      const QString name = PacketPartFileName(parts.size());
      const bool written = WriteAll(QDir(temporary).filePath(name), text);
      parts << name;
      text.clear();
      holds = false;
      if (!written || StopRequested(cancel)) {
        RemoveTree(temporary);
        return false;
      }
    }
  }
  QJsonObject index;
  index.insert(QStringLiteral("count"), count);
  index.insert(QStringLiteral("format"), QLatin1String(kFormat));
  index.insert(QStringLiteral("key"), key);
  index.insert(QStringLiteral("parts"), QJsonArray::fromStringList(parts));
  index.insert(QStringLiteral("version"), 1);
  if (!WriteAll(QDir(temporary).filePath(QStringLiteral("index.json")),
                QJsonDocument(index).toJson(QJsonDocument::Indented))) {
    RemoveTree(temporary);
    return false;
  }
  if (!ReplaceStore(temporary, folder)) {
    RemoveTree(temporary);
    return false;
  }
  return true;
}

QJsonObject ReadPacketStoreJson(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kPacketStoreFileLimit) return QJsonObject();
  const QByteArray bytes = file.read(kPacketStoreFileLimit + 1);
  if (bytes.size() > kPacketStoreFileLimit) return QJsonObject();
  const QJsonObject object = QJsonDocument::fromJson(bytes).object();
  if (object.value(QStringLiteral("format")).toString() != QLatin1String(kFormat) ||
      object.value(QStringLiteral("version")).toInt() != 1)
    return QJsonObject();
  return object;
}

QString ReadPacketStoreKey(const QString& folder) {
  return ReadPacketStoreJson(QDir(folder).filePath(QStringLiteral("index.json")))
      .value(QStringLiteral("key"))
      .toString();
}

bool LoadKeptPackets(const QString& folder, const QString& key, EthernetReportPacketList& packets,
                     const PacketLoadProgress& progress, const std::atomic<int32_t>* cancel) {
  packets.clear();
  const QDir dir(folder);
  const QJsonObject index = ReadPacketStoreJson(dir.filePath(QStringLiteral("index.json")));
  if (index.isEmpty() || index.value(QStringLiteral("key")).toString() != key) return false;
  const double announced = index.value(QStringLiteral("count")).toDouble();
  if (!(announced >= 0) || announced > double(INT32_MAX)) return false;
  const qint64 count = qint64(announced);
  const QJsonArray parts = index.value(QStringLiteral("parts")).toArray();
  if (parts.isEmpty()) return count == 0;

  // The count is only a claim: reserve no more than the part files could
  // hold, and touch no file whose name is not one the writer makes.
  qint64 part_bytes = 0;
  for (const QJsonValue& part : parts) {
    const QString name = part.toString();
    if (!IsPartFileName(name)) return false;
    const QFileInfo info(dir.filePath(name));
    if (!info.isFile() || info.isSymLink() || info.size() > kPacketStoreFileLimit) return false;
    part_bytes += info.size();
  }
  packets.reserve(int(std::min(count, part_bytes / kShortestPacketText + 1)));

  for (const QJsonValue& part : parts) {
    if (StopRequested(cancel)) return false;
    const QJsonArray array =
        ReadPacketStoreJson(dir.filePath(part.toString())).value(QStringLiteral("packets")).toArray();
    if (array.isEmpty()) return false;
    for (const QJsonValue& element : array) packets.push_back(PacketOf(element.toObject()));
    if (progress) progress(packets.size(), count);
  }
  return packets.size() == count;
}
