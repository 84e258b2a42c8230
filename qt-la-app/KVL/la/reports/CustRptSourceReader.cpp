#include "la/reports/CustRptSourceReader.h"

#include <cstring>

namespace {

// A colour of the report text: six hex digits BBGGRR.
bool ParseBgr(const char* p, qint64 available, QColor* out) {
  if (available < 6) return false;
  bool ok = false;
  const uint v = QByteArray(p, 6).toUInt(&ok, 16);
  if (!ok) return false;
  *out = QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
  return true;
}

int Base32Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'V') return c - 'A' + 10;
  if (c >= 'a' && c <= 'v') return c - 'a' + 10;
  return -1;
}

}  // namespace

void CustRptSourceReader::Init(const char* text, qint64 length) {
  text_ = text;
  length_ = text ? length : 0;
  position_ = 0;
  rowTime_ = -1;
  timeRead_ = false;
  names_.clear();
  for (QColor& c : colours_) c = QColor();
  if (!text_) return;
  qint64 at = 0;
  if (length_ >= 2 && text_[0] == '|' && (text_[1] == '|' || text_[1] == '@')) {
    at = 2;
    for (int pair = 0; pair < kColourCount / 2; ++pair) {
      QColor t, b;
      if (!ParseBgr(text_ + at, length_ - at, &t) || !ParseBgr(text_ + at + 6, length_ - at - 6, &b)) break;
      colours_[2 * pair] = t;
      colours_[2 * pair + 1] = b;
      at += 12;
    }
  }
  const char* nl = static_cast<const char*>(std::memchr(text_, '\n', size_t(length_)));
  const qint64 end = nl ? nl - text_ : length_;
  const QList<QByteArray> fields = QByteArray(text_, int(end)).split(',');
  for (const QByteArray& f : fields) {
    const QString name = QString::fromLatin1(f).simplified();
    if (!name.isEmpty()) names_ << name;
  }
  position_ = nl ? end + 1 : length_;
}

qint64 CustRptSourceReader::LineEnd() const {
  qint64 end = position_;
  while (end < length_ && text_[end] != '\n') ++end;
  // A CR ends the line before the LF.
  for (qint64 i = position_; i < end; ++i)
    if (text_[i] == '\r') return i;
  return end;
}

qint64 CustRptSourceReader::BodyStart() const {
  qint64 at = position_;
  const qint64 end = LineEnd();
  if (end - at >= 2 && text_[at] == '|' && (text_[at + 1] == '|' || text_[at + 1] == '@')) {
    at += 2;
    while (at + 1 < end && text_[at] != '|' && text_[at + 1] != '|' && text_[at + 1] != '@') at += 2;
    at += 2;
  }
  return qMin(at, end);
}

qint64 CustRptSourceReader::RowTime() {
  if (AtEnd()) return -1;
  if (!timeRead_) {
    const qint64 end = LineEnd();
    qint64 at = BodyStart();
    bool negative = false;
    if (at < end && text_[at] == '-') {
      negative = true;
      ++at;
    }
    qint64 v = 0;
    bool any = false;
    for (; at < end && text_[at] >= '0' && text_[at] <= '9'; ++at) {
      any = true;
      v = v * 10 + (text_[at] - '0');
    }
    rowTime_ = any ? (negative ? -v : v) : -1;
    timeRead_ = true;
  }
  return rowTime_;
}

void CustRptSourceReader::NextLine() {
  if (AtEnd()) return;
  const char* nl =
      static_cast<const char*>(std::memchr(text_ + position_, '\n', size_t(length_ - position_)));
  position_ = nl ? (nl - text_) + 1 : length_;
  timeRead_ = false;
  rowTime_ = -1;
}

bool CustRptSourceReader::ReadCellColours(int column, QColor* text, QColor* back) const {
  if (AtEnd() || column < 0) return false;
  const qint64 end = LineEnd();
  const char* line = text_ + position_;
  const qint64 n = end - position_;
  if (n < 2 || line[0] != '|') return false;
  if (line[1] == '|') {
    const qint64 at = 2 + 12 * qint64(column);
    if (at >= n || line[at] == '|') return false;
    return ParseBgr(line + at, n - at, text) && ParseBgr(line + at + 6, n - at - 6, back);
  }
  if (line[1] == '@') {
    const qint64 at = 2 + 2 * qint64(column);
    if (at + 1 >= n || line[at] == '|') return false;
    const int t = Base32Digit(line[at]);
    const int b = Base32Digit(line[at + 1]);
    if (t < 0 || b < 0) return false;
    *text = colours_[t];
    *back = colours_[b];
    return true;
  }
  return false;
}

QString CustRptSourceReader::CellText(int column) const {
  if (AtEnd() || column <= 0) return QString();
  const qint64 end = LineEnd();
  qint64 at = BodyStart();
  QByteArray field;
  for (int f = 0; at <= end; ++f) {
    qint64 stop;
    qint64 from = at;
    if (at < end && text_[at] == '"') {
      // To the next quote not preceded by a backslash.
      stop = at + 1;
      while (stop < end && !(text_[stop] == '"' && text_[stop - 1] != '\\')) ++stop;
      from = at + 1;
      const qint64 closing = stop;
      stop = closing < end ? closing + 1 : end;
      if (f == column) {
        field = QByteArray(text_ + from, int(closing - from));
        break;
      }
      while (stop < end && text_[stop] != ',') ++stop;
    } else {
      stop = at;
      while (stop < end && text_[stop] != ',') ++stop;
      if (f == column) {
        field = QByteArray(text_ + from, int(stop - from));
        break;
      }
    }
    if (stop >= end) return QString();
    at = stop + 1;
  }
  // Unescape: "\\" alone is one backslash; a lone backslash goes; a pair
  // becomes one.
  QByteArray out;
  if (field == "\\\\") {
    out = "\\";
  } else {
    for (int i = 0; i < field.size(); ++i) {
      if (field[i] == '\\') {
        if (i + 1 < field.size() && field[i + 1] == '\\') {
          out += '\\';
          ++i;
        }
        continue;
      }
      out += field[i];
    }
  }
  QString text = QString::fromLatin1(out);
  if (text.contains(QLatin1Char(','))) text = QLatin1Char('"') + text + QLatin1Char('"');
  return text;
}
