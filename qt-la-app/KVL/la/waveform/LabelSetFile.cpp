#include "la/waveform/LabelSetFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

const char* const kFileNames[4] = {"FileChInfo.bin", "FileChInfo.tmp", "FileDecodeInfo.bin",
                                   "FileDecodeInfo.tmp"};
constexpr int kMaxChannelsPerLabel = 4096;
// Ten full sets of 250 labels with 4096 channels each stay below this.
constexpr qint64 kMaxFileSize = 64 * 1024 * 1024;

bool IsSetFile(int index) { return index < LabelSetFile::kFileDecodeInfo; }
qint64 DataStart(int index) {
  return IsSetFile(index) ? LabelSetFile::kSetDataStart : LabelSetFile::kDecodeDataStart;
}
int Room(int index) { return IsSetFile(index) ? LabelSetFile::kSetEntries : LabelSetFile::kDecodeEntries; }

qint32 ReadInt(const QByteArray& bytes, qint64 at) {
  return qFromLittleEndian<qint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

void PutInt(QByteArray* bytes, qint64 at, qint32 value) {
  qToLittleEndian<qint32>(value, reinterpret_cast<uchar*>(bytes->data() + at));
}

QByteArray NameBytes(const QString& name) {
  QByteArray utf8 = name.toUtf8();
  if (utf8.size() > 31) {
    utf8.truncate(31);
    // Never end inside a UTF-8 character.
    while (!utf8.isEmpty() && (uchar(utf8.back()) & 0xC0) == 0x80) utf8.chop(1);
    if (!utf8.isEmpty() && uchar(utf8.back()) >= 0xC0) utf8.chop(1);
  }
  return utf8;
}

const char* const kRed = "<font color = Red>%1</font>";

// Whether count label records with their channel lists fill [at, end).
bool SetItemFits(const QByteArray& bytes, qint64 at, qint64 end, int count) {
  for (int k = 0; k < count; ++k) {
    if (at + qint64(sizeof(CHINFO)) > end) return false;
    const qint32 n = ReadInt(bytes, at + qint64(offsetof(CHINFO, channelCount)));
    at += qint64(sizeof(CHINFO));
    if (n < 0 || n > kMaxChannelsPerLabel || at + qint64(n) * 4 > end) return false;
    at += qint64(n) * 4;
  }
  return at == end;
}

}  // namespace

LabelSetFile::LabelSetFile(const QString& folder) {
  for (int i = 0; i < 4; ++i) m_strPath[i] = folder + kFileNames[i];
  std::memset(static_cast<void*>(m_ChInfo), 0, sizeof m_ChInfo);
  CheckFile(kFileChInfo);
  CheckFile(kFileDecodeInfo);
}

LabelSetFile::~LabelSetFile() { ClearScratch(); }

void LabelSetFile::ClearScratch() {
  for (CHINFO& c : m_ChInfo) c.FreeChannels();
  m_iLabelCount = 0;
}

void LabelSetFile::CheckFile(int index) {
  QFile file(m_strPath[index]);
  char flag = 0;
  if (!file.open(QIODevice::ReadOnly) || file.read(&flag, 1) != 1 || flag != 1) {
    file.close();
    ResetFile(index);
  }
}

void LabelSetFile::ResetFile(int index) {
  std::vector<Entry> entries(1);
  entries[0].offset = DataStart(index);
  WriteFile(index, entries, QByteArray());
}

bool LabelSetFile::ReadDirectory(int index, std::vector<Entry>* entries, QByteArray* bytes) const {
  entries->clear();
  QFile file(m_strPath[index]);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) return false;
  *bytes = file.readAll();
  const qint64 size = bytes->size();
  if (size < 5 || bytes->at(0) != 1) return false;
  const qint32 n = ReadInt(*bytes, 1);
  if (n < 0 || n >= Room(index) || 5 + qint64(n + 1) * kEntrySize > size) return false;
  const qint64 start = DataStart(index);
  for (int i = 0; i <= n; ++i) {
    const qint64 at = 5 + qint64(i) * kEntrySize;
    Entry e;
    e.offset = ReadInt(*bytes, at);
    const char* name = bytes->constData() + at + 4;
    e.name = QByteArray(name, int(qstrnlen(name, 32)));
    e.value = ReadInt(*bytes, at + 36);
    if (e.offset < start || e.offset > size) return false;
    if (i < n) {
      if (IsSetFile(index)) {
        if (e.value < 0 || e.value > kMaxLabels) return false;
        // Sets follow one another; each ends where the next begins.
        if (!entries->empty() && e.offset < entries->back().offset) return false;
      } else {
        if (e.value < 0 || e.value >= kMaxLabels || e.offset + kDecoderConfigSize > size) return false;
      }
    } else if (IsSetFile(index) && !entries->empty() && e.offset < entries->back().offset) {
      return false;
    }
    entries->push_back(e);
  }
  if (IsSetFile(index)) {
    for (int i = 0; i < n; ++i) {
      const Entry& e = (*entries)[size_t(i)];
      if (!SetItemFits(*bytes, e.offset, (*entries)[size_t(i) + 1].offset, e.value)) return false;
    }
  }
  return true;
}

bool LabelSetFile::WriteFile(int index, const std::vector<Entry>& entries, const QByteArray& data) const {
  // Written whole to the ".tmp" file and renamed over the old one, so a
  // crash half-way leaves the old sets rather than none.
  const int tmp = IsSetFile(index) ? kFileChInfoTmp : kFileDecodeInfoTmp;
  const qint64 start = DataStart(index);
  QByteArray bytes(int(start), '\0');
  bytes[0] = 1;
  PutInt(&bytes, 1, qint32(entries.size()) - 1);
  for (size_t i = 0; i < entries.size(); ++i) {
    const qint64 at = 5 + qint64(i) * kEntrySize;
    PutInt(&bytes, at, qint32(entries[i].offset));
    std::memcpy(bytes.data() + at + 4, entries[i].name.constData(), size_t(qMin(31, entries[i].name.size())));
    PutInt(&bytes, at + 36, entries[i].value);
  }
  bytes.append(data);
  QFile file(m_strPath[tmp]);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool written = file.write(bytes) == bytes.size() && file.flush();
  file.close();
  if (!written) {
    file.remove();
    return false;
  }
  return ReplaceWithTmp(index);
}

bool LabelSetFile::ReplaceWithTmp(int index) const {
  const int tmp = IsSetFile(index) ? kFileChInfoTmp : kFileDecodeInfoTmp;
  // rename() replaces the old file in one step; QFile::rename refuses to.
  return std::rename(QFile::encodeName(m_strPath[tmp]).constData(),
                     QFile::encodeName(m_strPath[index]).constData()) == 0;
}

void LabelSetFile::ListNames(QStringList* names) {
  std::vector<Entry> entries;
  QByteArray bytes;
  if (!ReadDirectory(kFileChInfo, &entries, &bytes)) return;
  for (size_t i = 0; i + 1 < entries.size(); ++i) names->append(QString::fromUtf8(entries[i].name));
}

bool LabelSetFile::SaveSet(const CHINFO* labels, int count, const QString& name) {
  if (name.isEmpty() || count < 0 || count > kMaxLabels) return false;
  std::vector<Entry> entries;
  QByteArray bytes;
  if (!ReadDirectory(kFileChInfo, &entries, &bytes) || int(entries.size()) >= kSetEntries) return false;
  const qint64 start = kSetDataStart;
  QByteArray data = bytes.mid(int(start), int(entries.back().offset - start));
  data.resize(int(entries.back().offset - start));
  for (int i = 0; i < count; ++i) {
    CHINFO record;
    std::memcpy(static_cast<void*>(&record), &labels[i], sizeof record);
    const int n = labels[i].channels ? qBound(0, labels[i].channelCount, kMaxChannelsPerLabel) : 0;
    record.channelCount = n;
    record.channels = nullptr;  // no meaning in the file
    data.append(reinterpret_cast<const char*>(&record), int(sizeof record));
    for (int k = 0; k < n; ++k) {
      char word[4];
      qToLittleEndian<qint32>(labels[i].channels[k], reinterpret_cast<uchar*>(word));
      data.append(word, 4);
    }
  }
  Entry& added = entries.back();
  added.name = NameBytes(name);
  added.value = count;
  Entry end;
  end.offset = start + data.size();
  entries.push_back(end);
  return WriteFile(kFileChInfo, entries, data);
}

bool LabelSetFile::SaveDecoderConfig(const QByteArray& config, int label, const QString& name) {
  if (name.isEmpty() || label < 0 || label >= kMaxLabels) return false;
  std::vector<Entry> entries;
  QByteArray bytes;
  if (!ReadDirectory(kFileDecodeInfo, &entries, &bytes) || int(entries.size()) >= kDecodeEntries)
    return false;
  const qint64 start = kDecodeDataStart;
  const qint64 at = entries.back().offset;
  QByteArray data = bytes.mid(int(start), int(at - start));
  data.resize(int(at - start));
  QByteArray item = config.left(kDecoderConfigSize);
  item.resize(kDecoderConfigSize);
  data.append(item);
  entries.back().name = NameBytes(name);
  entries.back().value = label;
  Entry end;
  end.offset = at + kDecoderConfigSize;
  entries.push_back(end);
  return WriteFile(kFileDecodeInfo, entries, data);
}

bool LabelSetFile::LoadSet(const QString& name) {
  ClearScratch();
  std::vector<Entry> entries;
  QByteArray bytes;
  if (!ReadDirectory(kFileChInfo, &entries, &bytes)) return false;
  const QByteArray key = NameBytes(name);
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    if (entries[i].name != key) continue;
    qint64 at = entries[i].offset;
    const qint64 end = entries[i + 1].offset;
    const int count = entries[i].value;
    for (int k = 0; k < count; ++k) {
      if (at + qint64(sizeof(CHINFO)) > end) {
        ClearScratch();
        return false;
      }
      CHINFO& c = m_ChInfo[k];
      std::memcpy(static_cast<void*>(&c), bytes.constData() + at, sizeof c);
      c.channels = nullptr;
      const int n = c.channelCount;
      c.channelCount = 0;
      at += qint64(sizeof c);
      if (n < 0 || n > kMaxChannelsPerLabel || at + qint64(n) * 4 > end) {
        ClearScratch();
        return false;
      }
      std::vector<qint32> list(size_t(n), 0);
      for (int j = 0; j < n; ++j) list[size_t(j)] = ReadInt(bytes, at + 4 * j);
      c.SetChannels(list.data(), n);
      at += qint64(n) * 4;
      // Texts read from a file end inside their fields.
      c.name[sizeof c.name - 1] = 0;
      c.decoderName[sizeof c.decoderName - 1] = 0;
      c.decoderDisplayName[sizeof c.decoderDisplayName - 1] = 0;
      m_iLabelCount = k + 1;
    }
    return true;
  }
  return false;
}

bool LabelSetFile::LoadDecoderConfig(int label, const QString& name) {
  m_DecoderConfig.clear();
  std::vector<Entry> entries;
  QByteArray bytes;
  if (!ReadDirectory(kFileDecodeInfo, &entries, &bytes)) return false;
  const QByteArray key = NameBytes(name);
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    if (entries[i].name == key && entries[i].value == label) {
      m_DecoderConfig = bytes.mid(int(entries[i].offset), kDecoderConfigSize);
      return true;
    }
  }
  return false;
}

bool LabelSetFile::DeleteSet(const QString& name) {
  std::vector<Entry> entries;
  QByteArray bytes;
  if (!ReadDirectory(kFileChInfo, &entries, &bytes)) return false;
  const QByteArray key = NameBytes(name);
  bool found = false;
  std::vector<Entry> kept;
  QByteArray data;
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    if (entries[i].name == key) {
      found = true;
      continue;
    }
    Entry e = entries[i];
    e.offset = kSetDataStart + data.size();
    data.append(bytes.mid(int(entries[i].offset), int(entries[i + 1].offset - entries[i].offset)));
    kept.push_back(e);
  }
  if (!found) return false;
  Entry end;
  end.offset = kSetDataStart + data.size();
  kept.push_back(end);
  if (!WriteFile(kFileChInfo, kept, data)) return false;
  DeleteDecoderConfigs(name);
  return true;
}

bool LabelSetFile::DeleteDecoderConfigs(const QString& name) {
  std::vector<Entry> entries;
  QByteArray bytes;
  if (!ReadDirectory(kFileDecodeInfo, &entries, &bytes)) return false;
  const QByteArray key = NameBytes(name);
  std::vector<Entry> kept;
  qint64 endOffset = kDecodeDataStart;
  for (size_t i = 0; i + 1 < entries.size(); ++i) {
    if (entries[i].name == key) continue;
    kept.push_back(entries[i]);
    endOffset = qMax(endOffset, entries[i].offset + kDecoderConfigSize);
  }
  if (kept.size() + 1 == entries.size()) return true;
  // The kept items stay where they are; the space of the others stays empty.
  QByteArray data(int(endOffset - kDecodeDataStart), '\0');
  for (const Entry& e : kept)
    std::memcpy(data.data() + (e.offset - kDecodeDataStart), bytes.constData() + e.offset,
                kDecoderConfigSize);
  Entry end;
  end.offset = endOffset;
  kept.push_back(end);
  return WriteFile(kFileDecodeInfo, kept, data);
}

void LabelSetFile::ClearAll() {
  ResetFile(kFileChInfo);
  ResetFile(kFileDecodeInfo);
}

bool LabelSetFile::CheckCsvRow(const QString& row, QString* message) {
  if (row == "\n") return true;
  QString shown = row;
  if (shown.endsWith('\n')) shown.chop(1);
  const int comma = row.indexOf(',');
  // A row without any channel text names no channel at all.
  const QString channelText = comma < 0 ? QString() : row.mid(comma + 1).remove(',').trimmed();
  if (channelText.isEmpty()) {
    *message = QString("<font size = 12>%1</font><br><br>%2")
                   .arg(QString(kRed).arg(shown.toHtmlEscaped()),
                        QCoreApplication::translate(
                            "WaveformArea",
                            "CSV format error, unable to find valid label name and channel settings!"));
    return false;
  }
  const QString part = row.mid(comma + 1);
  const int n = part.size();
  std::vector<bool> marked(size_t(n), false);
  const int dot = part.indexOf('.');
  const int quote = part.indexOf('"');
  enum { kList, kRange, kQuoted } form = kList;
  if (dot >= 0 && (quote < 0 || dot < quote))
    form = kRange;
  else if (quote >= 0)
    form = kQuoted;

  QString second = part.section(',', 0, 0);
  if (second.endsWith('\n')) second.chop(1);
  bool error = second.isEmpty();
  if (form == kQuoted) {
    const int close = part.indexOf('"', quote + 1);
    error = close < 0 || close == quote + 1;
  }
  auto isDigit = [&](int i) { return i >= 0 && i < n && part[i].isDigit(); };
  int quotes = 0;
  int dots = 0;
  for (int i = 0; i < n; ++i) {
    const QChar c = part[i];
    if (c == '\n' || c == ',') {
      if (c == ',' && form == kList && !isDigit(i + 1) && i + 1 < n && part[i + 1] != '\n') error = true;
      if (c == ',' && form == kList && i + 1 < n && part[i + 1] == ',') error = true;
      continue;
    }
    if (error) {
      marked[size_t(i)] = true;
      continue;
    }
    switch (form) {
      case kList:
        if (!c.isDigit()) marked[size_t(i)] = true;
        break;
      case kQuoted:
        if (c == '"') {
          if (++quotes == 2) error = true;
        } else if (!c.isDigit()) {
          marked[size_t(i)] = true;
        }
        break;
      case kRange:
        if (c == '.') {
          ++dots;
          const bool next = i + 1 < n && part[i + 1] == '.';
          if (i == 0 || dots > 2 || (dots == 1 && !next)) {
            marked[size_t(i)] = true;
            error = true;
          } else if (dots == 1 && !isDigit(i - 1)) {
            marked[size_t(i)] = true;
          } else if (dots == 2 && !isDigit(i + 1)) {
            marked[size_t(i)] = true;
            marked[size_t(i - 1)] = true;
            error = true;
          }
        } else if (!c.isDigit() && c != ' ') {
          marked[size_t(i)] = true;
        }
        break;
    }
  }
  // Channels are 0..127.
  for (int i = 0; i < n;) {
    if (!part[i].isDigit()) {
      ++i;
      continue;
    }
    int j = i;
    qint64 value = 0;
    while (j < n && part[j].isDigit()) {
      value = qMin<qint64>(value * 10 + part[j].digitValue(), 1000000);
      ++j;
    }
    if (value > 127)
      for (int k = i; k < j; ++k) marked[size_t(k)] = true;
    i = j;
  }
  bool ok = true;
  // The whole row is escaped, not only its marked characters: it is shown
  // as rich text.
  QString html = shown.left(comma + 1).toHtmlEscaped();
  for (int i = 0; i < n; ++i) {
    if (part[i] == '\n') continue;
    const QString text = QString(part[i]).toHtmlEscaped();
    if (marked[size_t(i)]) {
      ok = false;
      html += QString(kRed).arg(text);
    } else {
      html += text;
    }
  }
  *message = QString("<font size = 12>%1</font>").arg(html);
  return ok;
}

void LabelSetFile::ParseCsvRow(const QString& row, int colour, int height) {
  CHINFO& c = m_ChInfo[kMaxLabels];
  c.FreeChannels();
  std::memset(static_cast<void*>(&c), 0, sizeof c);
  const int comma = row.indexOf(',');
  c.SetName(NameBytes(row.left(comma < 0 ? row.size() : comma)).constData());
  c.type = CHINFO::kBus;
  c.colour = colour + 10;
  c.height = height;
  c.decoderIndex = 0;
  c.radix = 0;
  c.flags = CHINFO::kFlagHandPicked;
  QString rest = comma < 0 ? QString() : row.mid(comma + 1);
  if (rest.endsWith('\n')) rest.chop(1);
  std::vector<qint32> channels;
  const int dot = rest.indexOf('.');
  const int quote = rest.indexOf('"');
  if (dot >= 0 && (quote < 0 || dot < quote)) {
    const QString field = rest.section(',', 0, 0);
    const int a = field.section("..", 0, 0).trimmed().toInt();
    const int b = field.section("..", 1, 1).trimmed().toInt();
    for (int k = qMin(a, b); k <= qMax(a, b); ++k) channels.push_back(k);
  } else {
    rest.remove('"');
    static const QRegularExpression kOther("[^\\p{L}\\p{N}\\s]");
    for (QString field : rest.split(',')) {
      field.remove(kOther);
      bool ok = false;
      const int v = field.trimmed().toInt(&ok, 10);
      if (ok) channels.push_back(v);
    }
  }
  if (channels.size() == 1) c.type = CHINFO::kChannel;
  c.SetChannels(channels.data(), int(channels.size()));
}
