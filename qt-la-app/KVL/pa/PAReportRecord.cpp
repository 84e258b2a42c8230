#include "pa/PAReportRecord.h"

#include "pa/records/PARowMatch.h"

#include <QDataStream>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

// Cell value types of the image.
enum CellImageType : quint8 {
  kInt32 = 1,
  kUInt32 = 2,
  kInt64 = 3,
  kUInt64 = 4,
  kDouble = 5,
  kBool = 6,
  kText = 7,   // int32 length, UTF-8 bytes
  kBytes = 8,  // int32 length, bytes
  kOther = 9,  // int32 length, QDataStream form of the QVariant
  kEnd = 0xFF,
};

constexpr int kFixedImageBytes = 8 + 1 + 1 + 1;  // time stamp, flags, list id, end

void AppendBE32(QByteArray& out, quint32 v) {
  char b[4];
  qToBigEndian(v, b);
  out.append(b, 4);
}

void AppendBE64(QByteArray& out, quint64 v) {
  char b[8];
  qToBigEndian(v, b);
  out.append(b, 8);
}

void AppendBlock(QByteArray& out, const QByteArray& bytes) {
  AppendBE32(out, quint32(bytes.size()));
  out.append(bytes);
}

// Bounded reader over one image; every read checks what is left.
class ImageReader {
 public:
  ImageReader(const char* p, qint64 n) : p_(p), left_(n) {}
  bool Take(void* dst, qint64 n) {
    if (n < 0 || n > left_) return false;
    std::memcpy(dst, p_, size_t(n));
    p_ += n;
    left_ -= n;
    return true;
  }
  bool U8(quint8& v) { return Take(&v, 1); }
  bool BE32(quint32& v) {
    char b[4];
    if (!Take(b, 4)) return false;
    v = qFromBigEndian<quint32>(b);
    return true;
  }
  bool BE64(quint64& v) {
    char b[8];
    if (!Take(b, 8)) return false;
    v = qFromBigEndian<quint64>(b);
    return true;
  }
  bool Block(QByteArray& out) {
    quint32 len = 0;
    if (!BE32(len) || qint64(len) > left_) return false;
    out = QByteArray(p_, int(len));
    p_ += len;
    left_ -= len;
    return true;
  }
  qint64 left() const { return left_; }

 private:
  const char* p_;
  qint64 left_;
};

bool ReadCell(ImageReader& in, quint8 type, QVariant& cell) {
  quint32 v32 = 0;
  quint64 v64 = 0;
  quint8 v8 = 0;
  QByteArray bytes;
  switch (type) {
    case kInt32:
      if (!in.BE32(v32)) return false;
      cell = QVariant(qint32(v32));
      return true;
    case kUInt32:
      if (!in.BE32(v32)) return false;
      cell = QVariant(quint32(v32));
      return true;
    case kInt64:
      if (!in.BE64(v64)) return false;
      cell = QVariant(qint64(v64));
      return true;
    case kUInt64:
      if (!in.BE64(v64)) return false;
      cell = QVariant(quint64(v64));
      return true;
    case kDouble: {
      if (!in.BE64(v64)) return false;
      double d;
      std::memcpy(&d, &v64, sizeof d);
      cell = QVariant(d);
      return true;
    }
    case kBool:
      if (!in.U8(v8) || v8 > 1) return false;
      cell = QVariant(v8 != 0);
      return true;
    case kText:
      if (!in.Block(bytes)) return false;
      cell = QVariant(QString::fromUtf8(bytes));
      return true;
    case kBytes:
      if (!in.Block(bytes)) return false;
      cell = QVariant(bytes);
      return true;
    case kOther: {
      if (!in.Block(bytes)) return false;
      QDataStream s(bytes);
      s >> cell;
      return s.status() == QDataStream::Ok && cell.isValid();
    }
    default:
      return false;
  }
}

}  // namespace

void PAReportRecord::Clear() {
  for (QVariant& c : cells) c.clear();
}

int PAReportRecord::WriteImage(QByteArray& out) const {
  const int start = out.size();
  out.append(4, '\0');  // length, filled in below
  AppendBE64(out, timeStamp);
  out.append(char(flags));
  out.append(char(listId));
  for (int i = 0; i < kCellCount; ++i) {
    const QVariant& c = cells[i];
    if (!c.isValid()) continue;
    switch (c.userType()) {
      case QMetaType::Int:
        out.append(char(kInt32)).append(char(i));
        AppendBE32(out, quint32(c.toInt()));
        break;
      case QMetaType::UInt:
        out.append(char(kUInt32)).append(char(i));
        AppendBE32(out, c.toUInt());
        break;
      case QMetaType::LongLong:
        out.append(char(kInt64)).append(char(i));
        AppendBE64(out, quint64(c.toLongLong()));
        break;
      case QMetaType::ULongLong:
        out.append(char(kUInt64)).append(char(i));
        AppendBE64(out, c.toULongLong());
        break;
      case QMetaType::Double: {
        const double d = c.toDouble();
        quint64 bits;
        std::memcpy(&bits, &d, sizeof bits);
        out.append(char(kDouble)).append(char(i));
        AppendBE64(out, bits);
        break;
      }
      case QMetaType::Bool:
        out.append(char(kBool)).append(char(i)).append(char(c.toBool() ? 1 : 0));
        break;
      case QMetaType::QString:
        out.append(char(kText)).append(char(i));
        AppendBlock(out, c.toString().toUtf8());
        break;
      case QMetaType::QByteArray:
        out.append(char(kBytes)).append(char(i));
        AppendBlock(out, c.toByteArray());
        break;
      default: {
        QByteArray bytes;
        QDataStream s(&bytes, QIODevice::WriteOnly);
        s << c;
        out.append(char(kOther)).append(char(i));
        AppendBlock(out, bytes);
        break;
      }
    }
  }
  out.append(char(kEnd));
  const int n = out.size() - start - 4;
  qToLittleEndian(quint32(n), out.data() + start);
  return n + 4;
}

int PAReportRecord::ReadImage(const char* data, qint64 available) {
  timeStamp = 0;
  flags = 0;
  listId = 0;
  Clear();
  if (!data || available < 4) return -1;
  const quint32 n = qFromLittleEndian<quint32>(data);
  if (n < quint32(kFixedImageBytes) || qint64(n) > available - 4) return -1;
  ImageReader in(data + 4, n);
  quint8 f = 0, id = 0;
  quint64 t = 0;
  if (!in.BE64(t) || !in.U8(f) || !in.U8(id)) return -1;
  for (;;) {
    quint8 type = 0, cell = 0;
    if (!in.U8(type)) break;
    if (type == kEnd) {
      if (in.left() != 0) break;  // bytes after the end marker
      timeStamp = t;
      flags = f;
      listId = id;
      return int(n) + 4;
    }
    if (!in.U8(cell) || cell >= kCellCount || !ReadCell(in, type, cells[cell])) break;
  }
  Clear();
  return -1;
}

void PAReportRecord::CopyUnshared(const PAReportRecord& source) {
  timeStamp = source.timeStamp;
  flags = source.flags;
  listId = source.listId;
  for (int i = 0; i < kCellCount; ++i) {
    const QVariant& c = source.cells[i];
    switch (c.userType()) {
      // Read through the stored value itself: taking a copy would touch
      // the shared reference count that the source's owner thread uses.
      case QMetaType::QByteArray: {
        const QByteArray& bytes = *static_cast<const QByteArray*>(c.constData());
        cells[i] = QVariant(QByteArray(bytes.constData(), bytes.size()));
        break;
      }
      case QMetaType::QString: {
        const QString& text = *static_cast<const QString*>(c.constData());
        cells[i] = QVariant(QString(text.constData(), text.size()));
        break;
      }
      case QMetaType::UnknownType:
      case QMetaType::Int:
      case QMetaType::UInt:
      case QMetaType::LongLong:
      case QMetaType::ULongLong:
      case QMetaType::Double:
      case QMetaType::Bool:
        cells[i] = c;  // held inside the variant, nothing shared
        break;
      default: {
        // Rare cell types: rebuilt from their stream form.
        QByteArray bytes;
        {
          QDataStream out(&bytes, QIODevice::WriteOnly);
          out << c;
        }
        QDataStream in(bytes);
        in >> cells[i];
        break;
      }
    }
  }
}

QString PAReportRecord::CellText(int cell) const {
  const QVariant& c = cells[cell];
  if (!c.isValid()) return QString();
  if (c.userType() == QMetaType::QByteArray) return QString::fromUtf8(c.toByteArray());
  return c.toString();
}

bool PAReportRecord::MatchesCell(int cell, const PAReportRecord& pattern) const {
  if (cell < 0 || cell >= kCellCount || !cells[cell].isValid()) return false;
  const QString text = pattern.CellText(cell);
  if (text.isEmpty()) return false;
  if (const PARowMatchContext* context = PAMatchScope::Current())
    return MatchCellByColumn(*this, cell, text, *context);
  return CellText(cell).contains(text, Qt::CaseInsensitive);
}

bool PAReportRecord::MatchesPattern(const PAReportRecord& pattern) const {
  const int column = pattern.flags;
  if (column == 0) {
    const QString text = pattern.CellText(0);
    if (text.isEmpty()) return false;
    if (const PARowMatchContext* context = PAMatchScope::Current()) {
      const PAColumnTable* table = listId < 2 ? context->tables[listId].get() : nullptr;
      const int cellsWithColumns = table ? std::min(table->count() - 1, int(kCellCount)) : 0;
      for (int i = 0; i < cellsWithColumns; ++i) {
        if (MatchCellByColumn(*this, i, text, *context)) return true;
      }
      return false;
    }
    for (int i = 0; i < kCellCount; ++i) {
      if (cells[i].isValid() && CellText(i).contains(text, Qt::CaseInsensitive)) return true;
    }
    return false;
  }
  if (column > kCellCount) return false;
  return pattern.cells[column - 1].isValid() && MatchesCell(column - 1, pattern);
}

bool PAReportRecord::operator==(const PAReportRecord& other) const {
  if (timeStamp != other.timeStamp || flags != other.flags || listId != other.listId) return false;
  for (int i = 0; i < kCellCount; ++i) {
    if (cells[i].userType() != other.cells[i].userType() || cells[i] != other.cells[i]) return false;
  }
  return true;
}
