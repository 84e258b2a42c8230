#include "core/pagefile/PageFileHeader.h"

#include "core/pagefile/zQDataStream.h"

#include <QtEndian>

namespace {

const QString kTypeStringOld = QStringLiteral("Wendrixon files01");
const QString kTypeString = QStringLiteral("Telvo PA files");

bool StreamOk(const zQDataStream& s) { return s.status() == QDataStream::Ok; }

}  // namespace

void PageFileHeader::Write(zQDataStream& stream, bool compressedBody) const {
  stream << qint32(compressedBody ? kCurrentVersion : (kCurrentVersion | kUncompressedBit));
  stream << qint32(kMagic) << qint64(0);
  stream.SetCompressed(compressedBody);
  const int n = qBound(1, int(slotCount), kMaxSlots);
  stream << kTypeString << qint32(kStandardFormatCode) << pageKind;
  stream << serials[0] << protocolId << deviceItem5 << modelCode << programVersion << qint32(n);
  for (int i = 1; i < n; ++i) stream << serials[i];
}

PageFileHeader::Status PageFileHeader::ReadPrologue(zQDataStream& stream, qint64 fileLength) {
  qint32 word = 0;
  stream >> word;
  if (!StreamOk(stream)) return Status::ReadFailed;
  version = word & ~kUncompressedBit;
  if (version < 0 || version > kCurrentVersion) return Status::BadVersion;
  if (version >= 7) {
    qint32 magic = 0;
    stream >> magic;
    if (!StreamOk(stream)) return Status::ReadFailed;
    if (magic != kMagic) return Status::BadMagic;
  }
  storedSize = 0;
  if (version >= 11) {
    qint64 raw = 0;
    stream >> raw;
    if (!StreamOk(stream)) return Status::ReadFailed;
    // The size was patched in least significant byte first.
    storedSize = qint64(qbswap(quint64(raw)));
    if (storedSize != 0 && fileLength >= 0 && (storedSize < 0 || storedSize > fileLength))
      return Status::Truncated;
  }
  compressed = !(word & kUncompressedBit) && version >= 5;
  stream.SetCompressed(compressed);
  QString type;
  stream >> type;
  if (!StreamOk(stream)) return Status::ReadFailed;
  if (type != (version <= 5 ? kTypeStringOld : kTypeString)) return Status::BadTypeString;
  return Status::Ok;
}

PageFileHeader::Status PageFileHeader::Read(zQDataStream& stream, const QString& path, qint64 fileLength,
                                            const ReadHooks& hooks) {
  Status status = ReadPrologue(stream, fileLength);
  if (status != Status::Ok) return status;

  bool foreign;
  if (version >= 8) {
    qint32 code = 0;
    stream >> code;
    foreign = code != kStandardFormatCode;
  } else {
    foreign = !path.contains(QLatin1String(".KWF"), Qt::CaseInsensitive);
  }
  stream >> pageKind;
  if (!StreamOk(stream)) return Status::ReadFailed;
  if (foreign) return Status::Foreign;
  if (pageKind < kLogicAnalyzer || pageKind > kZiziderov) return Status::BadKind;

  for (QString& s : serials) s.clear();
  stream >> serials[0];
  qint32 stored = 0;
  stream >> stored;
  protocolId = hooks.mapLegacyProtocolId ? hooks.mapLegacyProtocolId(stored) : stored;
  if (version < 9 && hooks.isProtocolKnown && !hooks.isProtocolKnown(protocolId)) protocolId = 300;

  deviceItem5 = 0;
  modelCode = 0;
  programVersion = 0;
  if (version >= 4) stream >> deviceItem5;
  if (version >= 9) {
    stream >> modelCode;
    if (!(version == 9 && protocolId == 2000)) stream >> programVersion;
  }
  if (!StreamOk(stream)) return Status::ReadFailed;

  if (version < 10) {
    slotCount = 1;
    return Status::Ok;
  }
  qint32 n = 0;
  stream >> n;
  if (!StreamOk(stream)) return Status::ReadFailed;
  if (quint32(n) > quint32(kMaxSlots)) return Status::BadDeviceCount;
  slotCount = n;
  for (int i = 1; i < n; ++i) stream >> serials[i];
  return StreamOk(stream) ? Status::Ok : Status::ReadFailed;
}

QString PageFileHeader::StatusText(Status status) {
  switch (status) {
    case Status::Ok:
      return QStringLiteral("The page file header is valid.");
    case Status::ReadFailed:
      return QStringLiteral("The page file header is cut short or unreadable.");
    case Status::BadVersion:
      return QStringLiteral("The page file was written by a newer program version.");
    case Status::BadMagic:
      return QStringLiteral("The file is not a page file (wrong signature).");
    case Status::Truncated:
      return QStringLiteral("The page file is shorter than its stored size (truncated).");
    case Status::BadTypeString:
      return QStringLiteral("The file is not a page file (wrong type text).");
    case Status::Foreign:
      return QStringLiteral("The file is not a standard page file.");
    case Status::BadKind:
      return QStringLiteral("The page file holds an unknown page kind.");
    case Status::BadDeviceCount:
      return QStringLiteral("The page file names more than 8 devices.");
  }
  return QString();
}
