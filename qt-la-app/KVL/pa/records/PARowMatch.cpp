#include "pa/records/PARowMatch.h"

#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/records/PAValueText.h"

namespace {

thread_local const PARowMatchContext* currentContext = nullptr;

QString ByteMatchText(const QByteArray& b, const QString& text, bool* matchable) {
  *matchable = true;
  if (b.isEmpty()) {
    *matchable = false;
    return QString();
  }
  const quint8 layout = quint8(b[0]);
  if (layout == 5) return QString::fromLatin1(b.mid(1).toHex().toUpper());
  int count = b.size() - 1;
  const char* flagBytes = nullptr;
  if (layout == 2) {
    count = (b.size() - 1) / 2;
    flagBytes = b.constData() + 1 + count;
  } else if (!IsHexBytePattern(text)) {
    *matchable = false;
    return QString();
  }
  QString out;
  for (int i = 0; i < count; ++i) {
    const QString hex = FormatColumnNumber(6, 0, quint8(b[1 + i]));
    out += flagBytes ? DecorateValueText(hex, quint8(flagBytes[i])) : hex;
    out += QLatin1Char(' ');
  }
  return out;
}

}  // namespace

PAMatchScope::PAMatchScope(const PARowMatchContext* context) : previous_(currentContext) {
  currentContext = context;
}

PAMatchScope::~PAMatchScope() { currentContext = previous_; }

const PARowMatchContext* PAMatchScope::Current() { return currentContext; }

bool IsHexBytePattern(const QString& text) {
  if (text.size() > 2 && !text.contains(QLatin1Char(' '))) return false;
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if (!((u >= '0' && u <= '9') || (u >= 'A' && u <= 'F') || u == ' ')) return false;
  }
  return true;
}

bool MatchCellByColumn(const PAReportRecord& row, int cell, const QString& text,
                       const PARowMatchContext& context) {
  if (cell < 0 || cell >= PAReportRecord::kCellCount || text.isEmpty()) return false;
  const QVariant& value = row.cells[cell];
  if (!value.isValid()) return false;
  const PAColumnTable* table = row.listId < 2 ? context.tables[row.listId].get() : nullptr;
  if (!table) return false;
  const quint32 kind = table->MatchKindOfCell(cell);
  const quint32 format = table->ValueFormatOfCell(cell);
  QString shown;
  switch (kind) {
    case kMatchText:
      shown = row.CellText(cell);
      break;
    case kMatchNumber:
    case kMatchNumberFlags8:
    case kMatchNumberFlags24: {
      quint64 v = value.toULongLong();
      int flags = 0;
      if (kind == kMatchNumberFlags8) {
        flags = int((v >> 8) & 0xFF);
        v &= 0xFF;
      } else if (kind == kMatchNumberFlags24) {
        flags = int((v >> 24) & 0xFF);
        v &= 0xFFFF;
      }
      shown = DecorateValueText(FormatColumnNumber(format, kind, v), flags);
      break;
    }
    case kMatchBytes: {
      bool matchable = false;
      shown = ByteMatchText(value.toByteArray(), text, &matchable);
      if (!matchable) return false;
      break;
    }
    case kMatchCodeByte:
    case kMatchCodeNumber: {
      if (!context.protocol) return false;
      const int code = value.toInt();
      shown = context.protocol->GetCodeText(kind == kMatchCodeByte ? code & 0xFF : code);
      break;
    }
    case kMatchCodeBytes: {
      if (!context.protocol || !context.protocol->HasDataText()) return false;
      QByteArray bytes;
      if (context.protocol->integerCodes) {
        const quint32 v = value.toUInt();
        for (int i = 0; i < 4; ++i) bytes.append(char((v >> (8 * i)) & 0xFF));
      } else {
        bytes = value.toByteArray();
      }
      if (bytes.isEmpty()) return false;
      shown = context.protocol->GetDataText(bytes);
      break;
    }
    default:
      return false;
  }
  return shown.contains(text, Qt::CaseInsensitive);
}
