#include "decode/LaDecodeReport.h"
#include "decode/ReportDateTimeText.h"

#include "core/EnvSettings.h"
#include "core/ValueFormat.h"
#include "decode/LiveReportStore.h"
#include "decode/ReportRange.h"

#include <QFile>
#include <QMutexLocker>
#include <cstring>

namespace {

// The colour prefix of a line ("||" and groups of 12 hex digits, or "|@"
// and pairs of base-32 references): where the text proper starts; the line
// start when it has no prefix.
const char* SkipPrefix(const char* p, const char* end) {
  if (end - p < 2 || p[0] != '|' || (p[1] != '|' && p[1] != '@')) return p;
  for (const char* q = p; q + 3 < end; q += 2) {
    if (q[2] == '|' || q[3] == '|' || q[3] == '@') return q + 4;
  }
  return end;
}

int Base32(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'V') return c - 'A' + 10;
  if (c >= 'a' && c <= 'v') return c - 'a' + 10;
  return -1;
}

// Six hex digits written blue, green, red.
bool HexColour(const char* p, QColor* out) {
  bool ok = false;
  const uint bgr = QByteArray(p, 6).toUInt(&ok, 16);
  if (ok) *out = QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
  return ok;
}

QString CellTextOf(const QByteArray& cell) {
  QByteArray s = cell;
  if (s.size() >= 2 && s.startsWith('"') && s.endsWith('"')) s = s.mid(1, s.size() - 2);
  if (s == "\\\\") return "\\";
  QByteArray out;
  out.reserve(s.size());
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == '\\') {
      if (i + 1 < s.size() && s[i + 1] == '\\') out += '\\', ++i;
      continue;
    }
    out += s[i];
  }
  return QString::fromLatin1(out);
}

}  // namespace

LaDecodeReport::LaDecodeReport(QObject* parent) : QAbstractTableModel(parent) {}

void LaDecodeReport::LoadReport(const QByteArray& text, bool colourHeader, qint64 psPerSample,
                                qint64 referenceTime) {
  emit layoutAboutToBeChanged();
  {
    QWriteLocker locker(&lock_);
    live_ = false;
    store_ = nullptr;
    text_ = text;
    rows_.clear();
    psPerSample_ = psPerSample > 0 ? psPerSample : 1;
    referenceTime_ = referenceTime;
    const char* begin = text_.constData();
    const char* end = begin + text_.size();
    if (text_.isEmpty()) {
      columns_.clear();
      headerLine_.clear();
    } else {
      ReadPalette(begin, end);
      const char* first = colourHeader ? SkipPrefix(begin, end) : begin;
      const char* newline = static_cast<const char*>(memchr(first, '\n', size_t(end - first)));
      const char* lineEnd = newline ? newline : end;
      const char* nameEnd = lineEnd > first && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
      const QString header = QString::fromLatin1(first, int(nameEnd - first));
      if (header != headerLine_ || columns_.isEmpty()) {
        headerLine_ = header;
        columns_ = header.split(',', Qt::SkipEmptyParts);
        if (!columns_.isEmpty()) columns_[0] = "Timestamp";
      }
      for (const char* p = newline; p && p + 1 < end;) {
        const char* start = p + 1;
        const char* next = static_cast<const char*>(memchr(start, '\n', size_t(end - start)));
        const char* stop = next ? next : end;
        // A zero byte ends a text that a plug-in closed with one.
        const char* zero = static_cast<const char*>(memchr(start, '\0', size_t(stop - start)));
        if (zero == start) break;
        if (zero) stop = zero;
        if (stop > start && stop[-1] == '\r') --stop;
        rows_.push_back({start, stop});
        if (zero) break;
        p = next;
      }
    }
  }
  emit layoutChanged();
}

void LaDecodeReport::ReadPalette(const char* begin, const char* end) {
  // At most 16 groups; a '|' ends them.
  if (end - begin > 2 && begin[0] == '|' && begin[1] == '|') {
    const char* p = begin + 2;
    for (int j = 0; j < 16 && p + 12 <= end && *p != '|'; ++j, p += 12) {
      HexColour(p, &palette_[2 * j]);
      HexColour(p + 6, &palette_[2 * j + 1]);
    }
  }
}

void LaDecodeReport::IndexLiveStore() {
  rows_.clear();
  if (!store_) return;
  QMutexLocker lock(&store_->Mutex());
  const QByteArray header = store_->Header();
  const char* hb = header.constData();
  const char* he = hb + header.size();
  while (he > hb && (he[-1] == '\n' || he[-1] == '\r')) --he;
  ReadPalette(hb, he);
  const char* names = SkipPrefix(hb, he);
  const QString line = QString::fromLatin1(names, int(he - names));
  if (line != headerLine_ || columns_.isEmpty()) {
    headerLine_ = line;
    columns_ = line.split(',');
    if (!columns_.isEmpty()) columns_[0] = "Timestamp";
  }
  rows_.reserve(store_->Rows().size());
  for (const LiveReportStore::Row& row : store_->Rows()) {
    const char* end = row.text + row.length;
    while (end > row.text && (end[-1] == '\n' || end[-1] == '\r')) --end;
    rows_.push_back({row.text, end});
  }
}

void LaDecodeReport::LoadLiveReport(LiveReportStore* store, qint64 psPerSample, qint64 referenceTime) {
  beginResetModel();
  {
    QWriteLocker locker(&lock_);
    live_ = true;
    store_ = store;
    text_.clear();
    psPerSample_ = psPerSample > 0 ? psPerSample : 1;
    referenceTime_ = referenceTime;
    IndexLiveStore();
  }
  endResetModel();
}

void LaDecodeReport::BeginRowRemoval() { lock_.lockForWrite(); }

void LaDecodeReport::EndRowRemoval() {
  // The trimmed rows' text may be gone: the index is renewed before anyone
  // reads again, and the views hear of it on the model's own thread.
  IndexLiveStore();
  lock_.unlock();
  QMetaObject::invokeMethod(
      this,
      [this] {
        beginResetModel();
        endResetModel();
      },
      Qt::QueuedConnection);
}

void LaDecodeReport::ClearReport() {
  emit layoutAboutToBeChanged();
  {
    QWriteLocker locker(&lock_);
    live_ = false;
    store_ = nullptr;
    text_.clear();
    rows_.clear();
    columns_.clear();
    headerLine_.clear();
  }
  emit layoutChanged();
}

int LaDecodeReport::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  QReadLocker locker(&lock_);
  return int(rows_.size());
}

int LaDecodeReport::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  QReadLocker locker(&lock_);
  return columns_.size();
}

void LaDecodeReport::SplitCells(const Line& row, std::vector<Cell>* cells) {
  cells->clear();
  const char* p = SkipPrefix(row.begin, row.end);
  while (p <= row.end) {
    const char* q = p;
    if (q < row.end && *q == '"') {
      ++q;
      while (q < row.end && !(*q == '"' && q[-1] != '\\')) ++q;
      if (q < row.end) ++q;
    }
    while (q < row.end && *q != ',') ++q;
    cells->push_back({p, q});
    p = q + 1;
  }
}

bool LaDecodeReport::CellColours(const Line& row, int column, QColor* text, QColor* background) const {
  const char* b = row.begin;
  const qint64 n = row.end - b;
  if (n < 2 || b[0] != '|') return false;
  if (b[1] == '|') {
    const char* g = b + 2 + 12 * column;
    if (g + 12 > row.end || *g == '|') return false;
    return HexColour(g, text) && HexColour(g + 6, background);
  }
  if (b[1] != '@') return false;
  const char* pair = b + 2 + 2 * column;
  if (pair + 2 > row.end || pair[0] == '|' || pair[0] == 'X' || pair[1] == '|' || pair[1] == 'X')
    return false;
  // Base32 answers 0..31 or -1: a reference past the palette (the writer's
  // pairs from entry 32 on) never indexes outside it.
  const int t = Base32(pair[0]), g = Base32(pair[1]);
  if (t < 0 || g < 0) return false;
  *text = palette_[t];
  *background = palette_[g];
  return true;
}

qint64 LaDecodeReport::PositionOf(int row) const {
  const Line& line = rows_[size_t(row)];
  const char* p = SkipPrefix(line.begin, line.end);
  const char* q = p;
  while (q < line.end && *q != ',') ++q;
  return QByteArray::fromRawData(p, int(q - p)).toLongLong();
}

QString LaDecodeReport::TimeText(int row) const {
  const qint64 n = PositionOf(row);
  if (sampleCountMode_) {
    const double period = sampleRate_ > 0 ? 1e12 / double(sampleRate_) : 1.0;
    return QString::number(qint64(double(n * psPerSample_ - referenceTime_) / period));
  }
  if (dateTimeMode_) {
    const quint64 ps = quint64(n * psPerSample_);
    const bool showDate =
        row == 0 || ReportDateDiffers(captureStart_, ps, quint64(PositionOf(row - 1) * psPerSample_));
    return ReportDateTimeText(captureStart_, ps, showDate);
  }
  return FormatTimeValue(double(n * psPerSample_ - referenceTime_), 9, false);
}

QVariant LaDecodeReport::data(const QModelIndex& index, int role) const {
  QReadLocker locker(&lock_);
  if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= columns_.size())
    return QVariant();
  const Line& row = rows_[size_t(index.row())];
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole:
      return DisplayText(index.row(), column);
    case Qt::TextAlignmentRole:
      return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
      QColor text(Qt::black), background(Qt::white);
      if (!CellColours(row, column, &text, &background)) {
        text = Qt::black;
        background = Qt::white;
      }
      return role == Qt::BackgroundRole ? background : text;
    }
    case kPositionRole:
    case kTimeRole: {
      if (column != 0) return qint64(-1);
      const qint64 position = PositionOf(index.row());
      return role == kPositionRole ? position : position * psPerSample_;
    }
    case kFirstRowOffsetRole:
      return FirstRowOffset();
    case kLockRole:
      return quint64(reinterpret_cast<quintptr>(&lock_));
    default:
      return QVariant();
  }
}

QVariant LaDecodeReport::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Vertical) return section + 1;
  QReadLocker locker(&lock_);
  if (section < 0 || section >= columns_.size()) return QVariant();
  return Title(section);
}

QString LaDecodeReport::Title(int section) const {
  if (section == 0 && dateTimeMode_) return QStringLiteral("Timestamp (hh:mm:ss.ms.us.ns)");
  return columns_[section].simplified().replace("^:", "\n");
}

QString LaDecodeReport::DisplayText(int row, int column) const {
  if (column == 0) return TimeText(row);
  std::vector<Cell> cells;
  SplitCells(rows_[size_t(row)], &cells);
  if (size_t(column) >= cells.size()) return QString();
  return CellTextOf(QByteArray::fromRawData(cells[size_t(column)].begin,
                                            int(cells[size_t(column)].end - cells[size_t(column)].begin)));
}

bool LaDecodeReport::CellText(qint64 row, int column, QString* text) const {
  if (row < 0 || row >= qint64(rows_.size()) || column < 0 || column >= columns_.size()) return false;
  *text = DisplayText(int(row), column);
  return true;
}

QString LaDecodeReport::ColumnTitle(int column) const {
  return column >= 0 && column < columns_.size() ? Title(column) : QString();
}

bool LaDecodeReport::RowTime(qint64 row, quint64* ps) const {
  if (row < 0 || row >= qint64(rows_.size())) return false;
  *ps = quint64(PositionOf(int(row)) * psPerSample_);
  return true;
}

qint64 LaDecodeReport::FirstRowOffset() const {
  if (!live_ || !store_) return 0;
  QMutexLocker lock(&store_->Mutex());
  return store_->DroppedRows();
}

void LaDecodeReport::UpdateTimestampMode(const qint64* captureStartMs, qint64 sampleRate) {
  bool changed = false;
  {
    QWriteLocker locker(&lock_);
    const int option = GetEnvSetting(kTimestampOption).toInt();
    bool dateTime = option == 1 || option == 3;
    const bool sampleCount = option == 2;
    if (captureStartMs && *captureStartMs != 0)
      captureStart_ = QDateTime::fromMSecsSinceEpoch(*captureStartMs);
    if (sampleRate != 0) sampleRate_ = sampleRate;
    if (!captureStart_.isValid()) dateTime = false;
    changed = dateTime != dateTimeMode_ || sampleCount != sampleCountMode_;
    dateTimeMode_ = dateTime;
    sampleCountMode_ = sampleCount;
  }
  if (changed) {
    const int rows = rowCount(), columns = columnCount();
    if (rows > 0 && columns > 0) emit dataChanged(index(0, 0), index(rows - 1, columns - 1));
    emit headerDataChanged(Qt::Horizontal, 0, qMax(0, columns - 1));
  }
}

int LaDecodeReport::FindRowAtTime(qint64 time) const {
  QReadLocker locker(&lock_);
  const int n = int(rows_.size());
  if (n == 0) return 0;
  const qint64 key = time / psPerSample_;
  // The row at the key, else the last row before it (0 when none is).
  int lo = 0, hi = n;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (PositionOf(mid) < key)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < n && PositionOf(lo) == key) return lo;
  return qMax(0, lo - 1);
}

void LaDecodeReport::ExportRowRange(const ReportRange* range, int* first, int* last) const {
  const int n = rowCount();
  int a = 0, b = n - 1;
  auto cursorTime = [range](quint32 letter, qint64* time) {
    if (!range->cursors || letter < 'A' || letter >= 'A' + quint32(DecodeTimeMarks::kCursorCount))
      return false;
    *time = range->cursors->cursor[letter - 'A'];
    return true;
  };
  if (range && range->rowsGiven) {
    a = int(range->start);
    b = int(range->end);
  } else if (range && range->byCursor) {
    if ((range->rangeMode & ReportRange::kModeMask) == 0) {
      qint64 start = 0, end = 0;
      const bool hasStart = cursorTime(range->start, &start);
      a = hasStart ? FindRowAtTime(start) : 0;
      if (range->rangeMode & ReportRange::kEndIsLength)
        b = FindRowAtTime(start + range->length);
      else if (cursorTime(range->end, &end))
        b = FindRowAtTime(end);
      else
        b = range->defaultLastRow;
      if (a > b) qSwap(a, b);
      if (hasStart && a < n) {
        QReadLocker locker(&lock_);
        if (PositionOf(a) < start / psPerSample_) ++a;
      }
    } else {
      a = int(range->start);
      if (range->rangeMode & ReportRange::kEndIsLength) {
        qint64 t = 0;
        {
          QReadLocker locker(&lock_);
          if (a >= 0 && a < n) t = PositionOf(a) * psPerSample_;
        }
        b = FindRowAtTime(t + range->length);
      } else {
        b = int(range->end);
      }
    }
  }
  *first = a;
  *last = b;
}

QByteArray LaDecodeReport::SavedTime(int row, quint32 options) const {
  if (dateTimeMode_ || sampleCountMode_) return TimeText(row).toUtf8();
  const qint64 t = PositionOf(row) * psPerSample_ - referenceTime_;
  const bool unit = (options & ReportRange::kUnit) != 0;
  return ((options & ReportRange::kSeconds) ? FormatTimeStampSeconds(t, unit) : FormatPsValue(t, unit))
      .toUtf8();
}

bool LaDecodeReport::SaveText(const QString& path, const ReportRange* range, double* progress) {
  return Save(path, range, progress, false);
}

bool LaDecodeReport::SaveCsv(const QString& path, const ReportRange* range, double* progress) {
  return Save(path, range, progress, true);
}

bool LaDecodeReport::Save(const QString& path, const ReportRange* range, double* progress, bool csv) {
  const ReportRange defaults;
  if (!range) range = &defaults;
  if (rowCount() == 0 || columnCount() == 0) {
    saveStatus_ = NothingToSave;
    return false;
  }
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    saveStatus_ = CannotOpen;
    return false;
  }
  int first = 0, last = 0;
  ExportRowRange(range, &first, &last);
  QReadLocker locker(&lock_);
  const int n = int(rows_.size());
  const int columns = columns_.size();
  int firstColumn = range->firstColumn < 0 || range->firstColumn >= columns ? 0 : range->firstColumn;
  const int endColumn =
      range->lastColumn < 0 || range->lastColumn >= columns ? columns : range->lastColumn + 1;
  const bool timeColumn = firstColumn == 0 && (range->options & ReportRange::kTimeColumn);
  if (!timeColumn) firstColumn = qMax(firstColumn, 1);
  const char* lineEnd = csv ? "\n" : "\r\n";

  QByteArray out;
  out.reserve(8192);
  auto flush = [&](bool always) {
    if (out.size() > 4096 || (always && !out.isEmpty())) {
      file.write(out);
      out.clear();
    }
  };
  if (!range->noHeader) {
    for (int c = firstColumn; c < endColumn; ++c) {
      if (c > firstColumn) out += ',';
      out += columns_[c].toUtf8();
    }
    out += lineEnd;
  }
  std::vector<Cell> cells;
  for (int r = qMax(0, first); r <= last && r < n; ++r) {
    if (progress) {
      if (csv)
        *progress = double(r) / n;
      else
        *progress += 1.0 / n;
    }
    const Line& line = rows_[size_t(r)];
    const char* body = SkipPrefix(line.begin, line.end);
    if (!csv && !memchr(body, ',', size_t(line.end - body))) break;
    SplitCells(line, &cells);
    if (!csv) {
      if (timeColumn) out += SavedTime(r, range->options);
      // From the comma before the first written column to the line's end.
      const size_t rest = size_t(qMax(firstColumn, 1));
      if (rest < cells.size()) {
        const char* from = cells[rest].begin - 1;
        if (!timeColumn) ++from;
        for (const char* p = from; p < line.end; ++p)
          if (*p != '\\') out += *p;
      }
      out += lineEnd;
    } else {
      for (int c = firstColumn; c < endColumn && size_t(c) < cells.size(); ++c) {
        if (c == 0) {
          out += "=\"" + SavedTime(r, range->options) + "\"";
        } else {
          const char* b = cells[size_t(c)].begin;
          const char* e = cells[size_t(c)].end;
          if (e - b >= 2 && *b == '"' && e[-1] == '"') ++b, --e;
          QByteArray cell;
          cell.reserve(int(e - b));
          for (const char* p = b; p < e; ++p) {
            if (*p == '\\' && p + 1 < e) {
              if (p[1] == '"') {
                cell += "\"\"";
                ++p;
                continue;
              }
              if (p[1] == ',') continue;
              if (p[1] == '\\') {
                cell += '\\';
                ++p;
                continue;
              }
            }
            cell += *p;
          }
          if (cell.contains(','))
            out += '"' + cell + '"';
          else
            out += "=\"" + cell + '"';
        }
        out += ',';
      }
      out += lineEnd;
    }
    flush(false);
  }
  flush(true);
  file.close();
  if (progress) *progress = 1.0;
  saveStatus_ = file.error() == QFileDevice::NoError ? Saved : CannotOpen;
  return saveStatus_ == Saved;
}
