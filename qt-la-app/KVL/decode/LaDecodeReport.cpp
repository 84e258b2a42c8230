#include "decode/LaDecodeReport.h"

#include "core/ValueFormat.h"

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

QString CellText(const QByteArray& cell) {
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
      // The palette: at most 16 groups, a '|' ends them.
      if (end - begin > 2 && begin[0] == '|' && begin[1] == '|') {
        const char* p = begin + 2;
        for (int j = 0; j < 16 && p + 12 <= end && *p != '|'; ++j, p += 12) {
          HexColour(p, &palette_[2 * j]);
          HexColour(p + 6, &palette_[2 * j + 1]);
        }
      }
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

void LaDecodeReport::ClearReport() {
  emit layoutAboutToBeChanged();
  {
    QWriteLocker locker(&lock_);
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

std::vector<QByteArray> LaDecodeReport::Cells(const Line& row) const {
  std::vector<QByteArray> cells;
  const char* p = SkipPrefix(row.begin, row.end);
  while (p <= row.end) {
    const char* q = p;
    if (q < row.end && *q == '"') {
      ++q;
      while (q < row.end && !(*q == '"' && q[-1] != '\\')) ++q;
      if (q < row.end) ++q;
    }
    while (q < row.end && *q != ',') ++q;
    cells.emplace_back(p, int(q - p));
    p = q + 1;
  }
  return cells;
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
  const int t = Base32(pair[0]), g = Base32(pair[1]);
  if (t < 0 || g < 0) return false;
  *text = palette_[t];
  *background = palette_[g];
  return true;
}

QVariant LaDecodeReport::data(const QModelIndex& index, int role) const {
  QReadLocker locker(&lock_);
  if (!index.isValid() || index.row() >= int(rows_.size()) || index.column() >= columns_.size())
    return QVariant();
  const Line& row = rows_[size_t(index.row())];
  const int column = index.column();
  switch (role) {
    case Qt::DisplayRole: {
      const std::vector<QByteArray> cells = Cells(row);
      if (size_t(column) >= cells.size()) return QString();
      if (column > 0) return CellText(cells[size_t(column)]);
      const qint64 position = cells[0].toLongLong();
      return FormatTimeValue(double(position * psPerSample_ - referenceTime_), 9, false);
    }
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
      const qint64 position = Cells(row)[0].toLongLong();
      return role == kPositionRole ? position : position * psPerSample_;
    }
    default:
      return QVariant();
  }
}

QVariant LaDecodeReport::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return QVariant();
  if (orientation == Qt::Vertical) return section + 1;
  QReadLocker locker(&lock_);
  if (section < 0 || section >= columns_.size()) return QVariant();
  return columns_[section].simplified().replace("^:", "\n");
}
