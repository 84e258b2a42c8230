// Page files of other device families. Nothing read from the file sizes an
// allocation before its data has arrived: records are appended one by one
// as they are read, and bulk data is skipped through one buffer, so a count
// that does not fit in the file ends the read at the file's end and the
// load is refused.
#include "la/files/WaveFileLoader.h"

#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/zQDataStream.h"
#include "la/files/ReadTimingCheckSettings.h"
#include "la/waveform/COMMENT_INFO.h"
#include "la/waveform/WaveformArea.h"
#include "trigger/record/LaTrigRecordTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QtEndian>

#include <cstddef>
#include <cstring>
#include <memory>

namespace {
constexpr int kSkipBuffer = 0x100000;
constexpr int kCursorBlockBytes = 240;
constexpr int kNoteRecordBytes = 136;
constexpr qint32 kEndTag = 0x10000;
constexpr qint32 kTimingCheckTag = 257;
constexpr qint32 kMeasOld = 1442841;
constexpr qint32 kMeasNew = 2229801;
constexpr qint32 kMeasNamed = 2295328;

bool Ok(const zQDataStream& s) { return s.status() == QDataStream::Ok; }

QString Tr(const char* text) { return QCoreApplication::translate("WaveFileLoader", text); }

bool ReadRaw(zQDataStream& s, void* out, int n) {
  return n == 0 || s.readRawData(static_cast<char*>(out), n) == n;
}

// A char string: read and dropped.
bool SkipCharString(zQDataStream& s) {
  char* text = nullptr;
  s >> text;
  delete[] text;
  return Ok(s);
}
}  // namespace

WaveFileLoader::WaveFileLoader() { cursors.SetDefaults(); }

bool WaveFileLoader::Fail(const QString& why) {
  error_ = why;
  return false;
}

int WaveFileLoader::FamilyOfPageCode(qint32 code) {
  switch (code) {
    case 16:
      return 3;
    case 17:
      return 1;
    case 18:
      return 0;
    case 19:
      return 4;
    case 20:
      return 10;
    case 21:
      return 11;
    default:
      return kNoFamily;
  }
}

bool WaveFileLoader::Skip(zQDataStream& s, quint64 bytes) {
  if (bytes == 0) return true;
  std::unique_ptr<char[]> buffer(new char[kSkipBuffer]);
  while (bytes > 0) {
    const int n = int(qMin<quint64>(bytes, kSkipBuffer));
    if (s.readRawData(buffer.get(), n) != n) return false;
    bytes -= quint64(n);
  }
  return true;
}

bool WaveFileLoader::Load(const QString& path) {
  *this = WaveFileLoader();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return Fail(Tr("The file cannot be opened."));
  zQDataStream s(&file);
  const bool ok = ReadHeader(s, file.size()) && ReadBody(s);
  s.Close();
  return ok;
}

bool WaveFileLoader::ReadHeader(zQDataStream& s, qint64 fileLength) {
  PageFileHeader header;
  const PageFileHeader::Status status = header.ReadPrologue(s, fileLength);
  if (status != PageFileHeader::Status::Ok) return Fail(PageFileHeader::StatusText(status));
  headerVersion = header.version;
  compressed = header.compressed;
  if (header.storedSize != 0 && header.storedSize != fileLength)
    return Fail(Tr("The page file's stored size differs from its length."));
  family = kNoFamily;
  if (headerVersion >= 8) {
    qint32 code = 0;
    s >> code;
    family = FamilyOfPageCode(code);
  }
  qint32 kind = 0;
  s >> kind;
  if (!Ok(s)) return Fail(PageFileHeader::StatusText(PageFileHeader::Status::ReadFailed));
  if (kind != PageFileHeader::kLogicAnalyzer)
    return Fail(Tr("The page file does not hold a logic analyzer page."));
  QString name;
  s >> name >> pageValue1;
  if (headerVersion >= 4) s >> pageValue2;
  if (headerVersion >= 9) {
    s >> pageValue3;
    if (!(headerVersion == 9 && pageValue1 == 2000)) s >> programVersion;
  }
  qint32 n = 1;
  if (headerVersion >= 10) s >> n;
  if (!Ok(s)) return Fail(PageFileHeader::StatusText(PageFileHeader::Status::ReadFailed));
  if (n > PageFileHeader::kMaxSlots)
    return Fail(PageFileHeader::StatusText(PageFileHeader::Status::BadDeviceCount));
  pageStrings = QStringList{name};
  for (int i = 1; i < n; ++i) {
    QString text;
    s >> text;
    pageStrings << text;
  }
  if (!Ok(s)) return Fail(PageFileHeader::StatusText(PageFileHeader::Status::ReadFailed));
  deviceCount = qMax(1, int(n));
  return true;
}

bool WaveFileLoader::ReadBody(zQDataStream& s) {
  s >> versionDate;
  if (!Ok(s)) return Fail(Tr("The page body is missing."));
  if (versionDate <= 20150917) return Fail(Tr("The page body is older than this program can read."));
  if (versionDate == 20150923) {
    qint32 z = 0;
    s >> z;
    zoomMode = z;
  } else if (versionDate > 20150922) {
    s >> zoomMode;
  }
  if (!Ok(s)) return Fail(Tr("The page body ends early."));
  if (!ReadWaveformSection(s)) return false;
  bool captureOk = true;
  if (family == 1 || family == 3 || family == 11)
    captureOk = ReadFamily1(s);
  else if (family == 0 || family == 10)
    captureOk = ReadFamily0(s);
  else if (family == 4)
    captureOk = ReadFamily4(s);
  if (!captureOk) return error_.isEmpty() ? Fail(Tr("The capture settings are damaged.")) : false;

  qint32 count = 0;
  s >> cursorMeasMode >> count;
  if (!Ok(s) || count < 0) return Fail(Tr("The cursor measurement settings are damaged."));
  cursorPairs.clear();
  for (qint32 i = 0; i < count; ++i) {
    std::array<qint32, 2> pair{};
    s >> pair[0] >> pair[1];
    if (!Ok(s)) return Fail(Tr("The cursor measurement settings are damaged."));
    if (int(cursorPairs.size()) < kMaxCursorPairs) {
      for (qint32& c : pair)
        if (c < 0 || c > 25) c = 0;
      cursorPairs.push_back(pair);
    }
  }
  if (versionDate > 20160418 && !ReadMeasReport(s)) return false;
  if (versionDate > 20180408 && !ReadCustReport(s)) return false;
  if (versionDate > 20180715 && !ReadTaggedBlocks(s)) return false;
  return true;
}

bool WaveFileLoader::ReadWaveformSection(zQDataStream& s) {
  const QString cut = Tr("The waveform section ends early.");
  qint32 tag = 0, version = 0;
  bool settingOnly = false;
  s >> tag >> version;
  if (!Ok(s)) return Fail(cut);
  if (version < WaveformArea::kOldestSectionVersion || version > WaveformArea::kSectionVersion)
    return Fail(Tr("The waveform section has the unknown version %1.").arg(version));
  QRect panel, column;
  s >> settingOnly >> displayStart >> dataEnd >> displaySpan >> timeDivIdx >> reservedWord >> labelCount;
  if (!settingOnly) s >> panel >> column;
  s >> trigTime >> dsoStackDelay;
  if (version >= 101) s >> trigValid;
  if (version >= 103) s >> vScroll;
  if (version >= 107) s >> selReport;
  if (!Ok(s)) return Fail(cut);
  if (labelCount < 0) return Fail(Tr("The waveform section gives a negative label count."));
  labelPanel = panel;
  infoColumn = column;

  // Records first, then every label's channel list; labels past the kept
  // ones are read only for their channel counts.
  labels.clear();
  std::vector<qint32> channelCounts;
  for (qint32 i = 0; i < labelCount; ++i) {
    QByteArray record(kLabelRecordBytes, '\0');
    if (!ReadRaw(s, record.data(), kLabelRecordBytes)) return Fail(Tr("The label records end early."));
    const qint32 n = qFromLittleEndian<qint32>(record.constData() + 4);
    if (n < 0 || n > WaveformArea::kMaxChannels)
      return Fail(Tr("Label %1 gives the impossible channel count %2.").arg(i + 1).arg(n));
    channelCounts.push_back(n);
    if (i < kMaxKeptLabels) labels.push_back(Label{record, {}});
  }
  for (qint32 i = 0; i < labelCount; ++i) {
    std::vector<qint32> list(size_t(channelCounts[size_t(i)]));
    if (!ReadRaw(s, list.data(), int(list.size() * sizeof(qint32))))
      return Fail(Tr("The channel list of label %1 ends early.").arg(i + 1));
    for (qint32& c : list) c = qFromLittleEndian(c);
    if (i < kMaxKeptLabels) labels[size_t(i)].channels = std::move(list);
  }
  uchar cursorBytes[kCursorBlockBytes];
  if (!ReadRaw(s, cursorBytes, kCursorBlockBytes)) return Fail(Tr("The cursor block ends early."));
  for (int i = 0; i < CURSOR_INFO::kCount; ++i) {
    cursors.enabled[i] = cursorBytes[i] != 0;
    cursors.time[i] = qFromLittleEndian<qint64>(cursorBytes + 32 + 8 * i);
  }

  if (!settingOnly) {
    qint32 count = 0, width = 8;
    s >> count;
    if (version >= 106) s >> width;
    if (!Ok(s)) return Fail(cut);
    if (count < 0 || width < 1)
      return Fail(Tr("The waveform section gives an impossible sample count or width."));
    // Time stamps, then samples (16-byte records before width was stored).
    if (!Skip(s, quint64(count) * 8 + quint64(count) * quint64(width)))
      return Fail(Tr("The samples end early."));
  }

  qint32 unused = 0;
  s >> unused;
  decoders.clear();
  for (qint32 i = 0; i < labelCount; ++i) {
    qint8 bound = 0;
    s >> bound;
    if (!Ok(s) || (bound != 0 && bound != 1))
      return Fail(Tr("The decoder binding of label %1 is damaged.").arg(i + 1));
    DecoderEntry entry;
    entry.present = bound == 1;
    if (entry.present && !entry.block.Read(s, version))
      return Fail(Tr("The decoder binding of label %1 ends early.").arg(i + 1));
    if (i < kMaxKeptLabels) decoders.push_back(entry);
  }
  if (version >= 104) {
    qint32 notes = 0;
    s >> notes;
    if (!Ok(s) || notes < 0) return Fail(Tr("The note list is damaged."));
    for (qint32 i = 0; i < notes; ++i) {
      uchar record[kNoteRecordBytes];
      if (!ReadRaw(s, record, kNoteRecordBytes)) return Fail(Tr("Note %1 ends early.").arg(i + 1));
      const qint32 size = qFromLittleEndian<qint32>(record + offsetof(COMMENT_INFO, dataLength));
      if (size < 0 || !Skip(s, quint64(size))) return Fail(Tr("Note %1 ends early.").arg(i + 1));
    }
  }
  return true;
}

void WaveFileLoader::CorrectCaptureRecord(QByteArray* record, int family, int v) {
  if (!record || record->size() < 48) return;
  uchar r[48];
  std::memcpy(r, record->constData(), sizeof r);
  qint32 index = qFromLittleEndian<qint32>(r + 28);
  if (family == 1 || family == 3 || family == 11) {
    if (v <= 111 && index > 3) ++index;
    if (v <= 118 && index > 0) ++index;
  } else if (family == 0 || family == 10) {
    if (v <= 103 && index >= 4) ++index;
    if (v <= 108 && index >= 0) ++index;
  } else if (family == 4) {
    if (v < 103 && index > 0) ++index;
  }
  if (index == 51) index = 50;
  qToLittleEndian(index, r + 28);
  if (family == 1 || family == 3 || family == 11) {
    if (qFromLittleEndian<qint64>(r + 32) == 0) qToLittleEndian<qint64>(200000000, r + 32);
    if (qFromLittleEndian<qint64>(r + 40) == 0) qToLittleEndian<qint64>(1, r + 40);
  }
  record->replace(0, int(sizeof r), reinterpret_cast<const char*>(r), int(sizeof r));
}

// Entries first, then one data block per entry in entry order.
bool WaveFileLoader::ReadScopeEntries(zQDataStream& s, int fam, qint32 v, qint64 n, bool allDouble) {
  struct Entry {
    qint64 count;
    qint32 kind;
  };
  std::vector<Entry> entries;
  const bool wideCount = fam == 1 ? v >= 123 : fam == 0 ? v >= 106 : v >= 106;
  const bool hasKind = fam == 1 ? v >= 106 : fam == 0 ? v >= 111 : true;
  const bool hasTail = fam == 1 ? v >= 122 : fam == 4 ? v >= 105 : false;
  for (qint64 i = 0; i < n; ++i) {
    double d[4];
    qint32 a = 0, b = 0, kind = 0, tail = 0;
    qint64 count = 0, c = 0;
    qint16 e = 0, f = 0;
    s >> d[0] >> d[1] >> d[2] >> d[3] >> a >> b;
    if (wideCount) {
      s >> count;
    } else {
      qint32 narrow = 0;
      s >> narrow;
      count = narrow;
    }
    s >> c >> e >> f;
    if (hasKind) s >> kind;
    if (hasTail) s >> tail;
    if (!Ok(s)) return Fail(Tr("The oscilloscope entries end early."));
    if (count < 0 || count > (qint64(1) << 40))
      return Fail(Tr("An oscilloscope entry gives an impossible point count."));
    entries.push_back(Entry{count, kind});
  }
  for (const Entry& entry : entries) {
    bool twoBytes = entry.kind == 3 || allDouble;
    if (fam == 0 && v < 111) twoBytes = entry.count != 0;
    if (!Skip(s, quint64(entry.count) * (twoBytes ? 2 : 1)))
      return Fail(Tr("The oscilloscope data end early."));
  }
  return true;
}

bool WaveFileLoader::ReadFamily1(zQDataStream& s) {
  CaptureSettings& c = capture;
  c = CaptureSettings();
  c.present = true;
  qint32 kind = 0, v = 0, k = 0;
  s >> kind >> v >> c.value1;
  if (v >= 102) s >> c.value2;
  if (v >= 121) s >> c.value3 >> c.value4;
  s >> k;
  if (!Ok(s) || k < 0) return false;
  for (qint32 i = 0; i < k; ++i) {
    qint32 x = 0;
    s >> x;
    if (!Ok(s)) return false;
  }
  c.blockVersion = v;
  s >> c.value5 >> c.value6;
  c.captureRecord = QByteArray(kCaptureRecordBytes, '\0');
  if (v >= 104 && !ReadRaw(s, c.captureRecord.data(), kCaptureRecordBytes)) return false;
  c.secondSampleRate = qFromLittleEndian<qint64>(c.captureRecord.constData() + 32);
  if (v >= 117) s >> c.secondSampleRate;
  if (v >= 112) {
    qint32 n = 0;
    s >> n;
    if (!Ok(s) || n < 0 || !Skip(s, quint64(n))) return false;
  }
  if (v >= 103) {
    qint32 flag = 0;
    s >> flag;
    c.flag = flag != 0;
  }
  if (v >= 105 && !Skip(s, 36)) return false;
  if (v >= 107) {
    qint8 bits = 0;
    s >> bits;
    c.optionBits = bits & 7;
  }
  if (v >= 108 && !Skip(s, 24)) return false;
  if (v >= 109) {
    LaTrigRecordTable table;
    if (!table.ReadFrom(s)) return false;
  }
  if (v >= 110) s >> c.value7;
  if (v >= 120) s >> c.value8 >> c.value9;
  if (v >= 111) {
    if (!Skip(s, v >= 114 ? 136 : 128)) return false;
    qint8 flag = 0;
    s >> flag;
  }
  qint64 ignored64 = 0;
  qint32 ignored32 = 0, n = 0;
  s >> ignored64 >> ignored32 >> n;
  if (!Ok(s) || n < 0) return false;
  if (!ReadScopeEntries(s, 1, v, 2 * qint64(n), false)) return false;
  c.scopeEntries = n;
  if (v >= 106 && !SkipCharString(s)) return false;
  if (v >= 113 && !Skip(s, 160)) return false;
  if (v >= 115) {
    double d = 0;
    s >> d >> ignored32;
  }
  if (v >= 116) {
    bool b = false;
    s >> b >> ignored32;
  }
  if (v >= 118) {
    QString text;
    s >> text >> ignored32;
  }
  if (v >= 124 && !Skip(s, 128)) return false;
  if (!Ok(s)) return false;
  CorrectCaptureRecord(&c.captureRecord, 1, v);
  return true;
}

bool WaveFileLoader::ReadFamily0(zQDataStream& s) {
  CaptureSettings& c = capture;
  c = CaptureSettings();
  c.present = true;
  qint32 kind = 0, v = 0;
  s >> kind >> v >> c.value1 >> c.value2 >> c.value5;
  if (v != 100) s >> c.value6;
  c.blockVersion = v;
  c.captureRecord = QByteArray(kCaptureRecordBytes, '\0');
  if (!Ok(s) || !ReadRaw(s, c.captureRecord.data(), kCaptureRecordBytes)) return false;
  c.secondSampleRate = qFromLittleEndian<qint64>(c.captureRecord.constData() + 32);
  if (v >= 108) s >> c.secondSampleRate;
  if (v >= 102 && !Skip(s, 24)) return false;
  if (v >= 103) {
    LaTrigRecordTable table;
    if (!table.ReadFrom(s)) return false;
  }
  if (v >= 105) s >> c.value7;
  if (v >= 110) s >> c.value8 >> c.value9;
  qint32 ignored32 = 0, n = 0;
  if (v >= 107) {
    bool b = false;
    s >> b >> ignored32;
  }
  qint64 ignored64 = 0;
  s >> ignored64 >> ignored32 >> n;
  if (!Ok(s) || n < 0) return false;
  if (!ReadScopeEntries(s, 0, v, 2 * qint64(n), false)) return false;
  c.scopeEntries = n;
  if (v >= 111 && !SkipCharString(s)) return false;
  if (!Ok(s)) return false;
  CorrectCaptureRecord(&c.captureRecord, 0, v);
  return true;
}

bool WaveFileLoader::ReadFamily4(zQDataStream& outer) {
  CaptureSettings& c = capture;
  c = CaptureSettings();
  c.present = true;
  qint32 kind = 0, v = 0;
  outer >> kind >> v;
  if (!Ok(outer)) return false;
  c.blockVersion = v;
  QByteArray inner;
  if (v >= 102) {
    outer >> inner;
    if (!Ok(outer)) return false;
  }
  std::unique_ptr<zQDataStream> own;
  if (v >= 102) own = std::make_unique<zQDataStream>(&inner, QIODevice::ReadOnly);
  zQDataStream& s = v >= 102 ? *own : outer;
  const bool lenient = v >= 102;
  // From version 102 the values sit in their own array and a missing tail
  // reads as zeros; before, they are part of the page stream.
  auto get = [&](auto& value) {
    value = 0;
    if (!lenient || !s.atEnd()) s >> value;
  };
  auto skip = [&](int n) {
    if (lenient && s.atEnd()) return true;
    return Skip(s, quint64(n)) || lenient;
  };
  qint32 i32 = 0;
  qint64 a = 0;
  qint16 i16 = 0;
  double d = 0;
  bool b = false;
  get(c.value1);
  get(c.value2);
  get(c.value3);
  if (v >= 102) {
    get(i32);
    get(i32);
  }
  get(a);
  get(c.secondSampleRate);
  get(i16);
  get(i16);
  get(i32);
  get(c.value5);
  get(c.value6);
  get(d);
  get(i32);
  c.captureRecord = QByteArray(kCaptureRecordBytes, '\0');
  if (!lenient || !s.atEnd()) {
    const int got = s.readRawData(c.captureRecord.data(), kCaptureRecordBytes);
    if (!lenient && got != kCaptureRecordBytes) return false;
  }
  if (!skip(24)) return false;
  if (!lenient || !s.atEnd()) {
    LaTrigRecordTable table;
    if (!table.ReadFrom(s) && !lenient) return false;
  }
  get(c.value7);
  b = false;
  if (!lenient || !s.atEnd()) s >> b;
  get(i32);
  get(a);
  get(i32);
  if (v >= 102) {
    get(c.value8);
    get(c.value9);
    qint32 k = 0;
    get(k);
    for (qint32 i = 0; i < k && !s.atEnd(); ++i) get(i32);
  }
  if (!lenient && !Ok(s)) return false;
  own.reset();

  qint32 n = 0;
  outer >> n;
  if (!Ok(outer) || n < 0) return false;
  if (!ReadScopeEntries(outer, 4, v, n, true)) return false;
  qint64 ignored64 = 0;
  qint32 m = 0;
  outer >> ignored64 >> i32 >> m;
  if (!Ok(outer) || m < 0) return false;
  if (!ReadScopeEntries(outer, 4, v, m, false)) return false;
  c.scopeEntries = n + m;
  if (!SkipCharString(outer)) return false;
  CorrectCaptureRecord(&c.captureRecord, 4, v);
  return true;
}

bool WaveFileLoader::ReadMeasReport(zQDataStream& s) {
  const QString damaged = Tr("The measurement report settings are damaged.");
  qint32 kind = 0;
  s >> kind;
  if (!Ok(s)) return Fail(damaged);
  measRecords.clear();
  if (kind != kMeasOld && kind != kMeasNew && kind != kMeasNamed) return true;
  qint32 n = 0;
  s >> n;
  if (!Ok(s) || n < 0) return Fail(damaged);
  const int size = kind == kMeasOld ? 88 : kMeasRecordBytes;
  for (qint32 i = 0; i < n; ++i) {
    if (i >= kMaxMeasRecords) {
      if (!Skip(s, quint64(n - i) * quint64(size))) return Fail(damaged);
      break;
    }
    QByteArray stored(size, '\0');
    if (!ReadRaw(s, stored.data(), size)) return Fail(damaged);
    if (kind == kMeasOld) {
      QByteArray record(kMeasRecordBytes, '\0');
      std::memcpy(record.data(), stored.constData(), 84);
      record[128] = stored[84];
      stored = record;
    }
    measRecords.push_back(stored);
  }
  if (kind == kMeasNamed) {
    qint32 names = 0;
    s >> names;
    if (!Ok(s) || names < 0) return Fail(damaged);
    for (qint32 i = 0; i < names; ++i) {
      QString text;
      s >> text;
      if (!Ok(s)) return Fail(damaged);
    }
  }
  return true;
}

bool WaveFileLoader::ReadCustReport(zQDataStream& s) {
  const QString damaged = Tr("The customized report settings are damaged.");
  qint32 n = 0, size = 0;
  s >> n >> size;
  if (!Ok(s) || n < 0 || size < 0) return Fail(damaged);
  custRecords.clear();
  custValues.clear();
  const int kept = qMin(size, kCustRecordBytes);
  for (qint32 i = 0; i < n; ++i) {
    QByteArray record(kCustRecordBytes, '\0');
    if (!ReadRaw(s, record.data(), kept) || !Skip(s, quint64(size - kept))) return Fail(damaged);
    custRecords.push_back(record);
  }
  if (versionDate > 20181224) {
    qint32 m = 0;
    s >> m;
    if (!Ok(s) || m < 0) return Fail(damaged);
    for (qint32 i = 0; i < m; ++i) {
      qint32 value = 0;
      s >> value;
      if (!Ok(s)) return Fail(damaged);
      custValues.push_back(value);
    }
  }
  return true;
}

bool WaveFileLoader::ReadTaggedBlocks(zQDataStream& s) {
  const QString damaged = Tr("A tagged record of the page is damaged.");
  s >> reportKind;
  if (!Ok(s)) return Fail(damaged);
  while (!s.atEnd()) {
    qint32 tag = 0, length = 0;
    s >> tag;
    if (!Ok(s)) return Fail(damaged);
    if (tag == kEndTag) break;
    s >> length;
    if (!Ok(s) || length < 0) return Fail(damaged);
    QByteArray data;
    s >> data;
    if (!Ok(s) || data.size() != length) return Fail(damaged);
    if (tag == kTimingCheckTag) {
      zQDataStream block(&data, QIODevice::ReadOnly);
      // A block this program cannot read leaves the report's defaults.
      ReadTimingCheckSettings(&block, &timingCheck);
    }
  }
  return true;
}
