#include "pa/framework/PACellText.h"

#include "ethernet/dissect/EthProtocolTexts.h"
#include "pa/PAReportRecord.h"

#include "core/EnvSettings.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace {

constexpr unsigned kMaxTaggedLength = 0xFFFF;
// Option "Detail Report Byte Numbers": 1024 x 2^n bytes.
constexpr int kDetailByteNumbersOption = 24;
const QColor kHeaderColour(64, 64, 64);

QString RgbText(const QColor& c) { return QString::asprintf("%02X%02X%02X", c.red(), c.green(), c.blue()); }

int OptionByteLimit() {
  bool ok = false;
  int n = GetEnvSetting(kDetailByteNumbersOption).toInt(&ok);
  if (!ok || n < 0 || n > 6) n = 2;
  return 1024 << n;
}

QString Wrap(const QString& text, const PARawColorRange* range) {
  if (!range) return text;
  const bool fore = range->text.isValid();
  const bool back = range->background.isValid();
  if (fore && back) return HtmlColorBackColorText(text, range->text, range->background);
  if (fore) return HtmlColorText(text, range->text);
  if (back) return HtmlBackColorText(text, range->background);
  return text;
}

QString Dump(const QByteArray& bytes, int bytesPerLine, int addressDigits, const QString& title,
             bool withAscii, const PARawColorRange* ranges, int limit) {
  if (bytes.isEmpty()) return QString();
  if (bytesPerLine < 1 || bytesPerLine > 32) bytesPerLine = 16;
  const bool truncated = limit >= 0 && limit < bytes.size();
  const int shown = truncated ? limit : int(bytes.size());
  if (addressDigits < 1) {
    int digits = 0;
    for (quint64 reach = 1; reach < quint64(shown); reach *= 16) ++digits;
    addressDigits = std::max(digits, 1) + std::abs(addressDigits);
  }
  QString header = QString::fromLatin1("\n%1\n").arg(title) + QString(addressDigits + 2, QLatin1Char(' '));
  QString columns;
  for (int c = 0; c < bytesPerLine; ++c)
    columns += QString::fromLatin1("%1 ").arg(QString::number(c, 16).toUpper(), 2, QLatin1Char(' '));
  header +=
      withAscii ? QString::fromLatin1("%1  ASCII\n").arg(columns) : QString::fromLatin1("%1\n").arg(columns);
  QString out = HtmlColorText(HtmlBold(header), kHeaderColour);

  auto rangeOf = [ranges](int i, bool last) -> const PARawColorRange* {
    const PARawColorRange* found = nullptr;
    for (const PARawColorRange* r = ranges; r && r->first >= 0; ++r) {
      if (i >= r->first && i <= r->last) {
        found = r;
        if (!last) break;
      }
    }
    return found;
  };
  const int total = (shown + bytesPerLine - 1) / bytesPerLine * bytesPerLine;
  QString hex, ascii;
  for (int i = 0; i < total; ++i) {
    if (i < shown) {
      const quint8 b = quint8(bytes[i]);
      hex += Wrap(QString::asprintf("%02X ", b), rangeOf(i, true));
      if (withAscii) {
        QString a;
        if (b < 32 || b > 126)
          a = QStringLiteral(".");
        else if (b == 110 && i > 0 && quint8(bytes[i - 1]) == 92)
          a = QStringLiteral("&#%1&#%2;").arg(92).arg(110);
        else
          a = QStringLiteral("&#%1;").arg(b);
        ascii += Wrap(a, rangeOf(i, false));
      }
    } else {
      hex += QStringLiteral("   ");
    }
    if (i % bytesPerLine == bytesPerLine - 1) {
      const int address = i - bytesPerLine + 1;
      const QString addressText =
          QString::number(address, 16).toUpper().rightJustified(addressDigits, QLatin1Char('0')) +
          QStringLiteral("h ");
      out += QString::fromLatin1("%1%2 %3\n")
                 .arg(HtmlColorText(HtmlBold(addressText), kHeaderColour), hex, ascii);
      hex.clear();
      ascii.clear();
    }
  }
  if (truncated) out += QStringLiteral(".\n.\n.");
  return out;
}

}  // namespace

QByteArray MakeTaggedBytes(const void* p, unsigned len) {
  len = std::min(len, kMaxTaggedLength);
  QByteArray out(1, '\x01');
  if (p && len) out.append(static_cast<const char*>(p), int(len));
  return out;
}

QByteArray MakeTaggedBytes2(const void* p, const void* q, unsigned len) {
  len = std::min(len, kMaxTaggedLength);
  QByteArray out(1, '\x02');
  if (len) {
    out.append(p ? QByteArray(static_cast<const char*>(p), int(len)) : QByteArray(int(len), '\0'));
    out.append(q ? QByteArray(static_cast<const char*>(q), int(len)) : QByteArray(int(len), '\0'));
  }
  return out;
}

QByteArray MakeTaggedBytesN(int n, quint64 value) {
  n = std::min(std::max(n, 1), 8);
  QByteArray out(1, '\x05');
  for (int i = n - 1; i >= 0; --i) out.append(char((value >> (8 * i)) & 0xFF));
  return out;
}

QByteArray UnpackTaggedBytes(const QByteArray& bytes) {
  if (bytes.isEmpty()) return QByteArray();
  switch (quint8(bytes[0])) {
    case 1:
    case 4:
    case 5:
      return bytes.mid(1);
    case 2:
      return bytes.mid(1, (bytes.size() - 1) / 2);
    case 3: {
      if (bytes.size() < 7) return QByteArray();
      const QByteArray data = bytes.mid(6);
      return quint8(bytes[5]) == 2 ? data.left(data.size() / 2) : data;
    }
    default:
      return QByteArray();
  }
}

QString FormatRawDataText(const QByteArray& bytes, int bytesPerLine, int addressDigits, const QString& title,
                          bool withAscii, int maxBytes) {
  const int limit = maxBytes > 0 ? maxBytes : maxBytes < 0 ? -1 : OptionByteLimit();
  return Dump(bytes, bytesPerLine, addressDigits, title, withAscii, nullptr, limit);
}

QString FormatRawDataTextColored(const QByteArray& bytes, int bytesPerLine, int addressDigits,
                                 const QString& title, bool withAscii, const PARawColorRange* ranges,
                                 int maxBytes) {
  const int limit = maxBytes > 0 ? maxBytes : maxBytes < 0 ? -1 : 4096;
  return Dump(bytes, bytesPerLine, addressDigits, title, withAscii, ranges, limit);
}

QString WrapCourierPre(const QString& text) {
  return QStringLiteral("<pre><span style=\" font-family:'Courier';\">") + text +
         QStringLiteral("</span></pre>");
}

QString HtmlBold(const QString& text) { return QStringLiteral("<b>") + text + QStringLiteral("</b>"); }

QString HtmlColorText(const QString& text, const QColor& colour) {
  return QStringLiteral("<span style=\"color:#%1;\">%2</span>").arg(RgbText(colour), text);
}

QString HtmlBackColorText(const QString& text, const QColor& colour) {
  return QStringLiteral("<span style=\"background-color:#%1;\">%2</span>").arg(RgbText(colour), text);
}

QString HtmlColorBackColorText(const QString& text, const QColor& textColour, const QColor& backColour) {
  return QStringLiteral("<span style=\"color:#%1;background-color:#%2;\">%3</span>")
      .arg(RgbText(textColour), RgbText(backColour), text);
}

quint64 ParseHexAddressText(const QString& text) {
  QString digits = text;
  digits.remove(QLatin1Char('-')).remove(QLatin1Char(':')).remove(QLatin1Char(' '));
  bool ok = false;
  const quint64 value = digits.toULongLong(&ok, 16);
  return ok ? value : 0;
}

QString HtmlToPlainText(const QString& html) {
  QXmlStreamReader reader(html);
  QString text;
  while (!reader.atEnd()) {
    reader.readNext();
    if (reader.isCharacters()) text += reader.text();
  }
  return text.isEmpty() ? html : text;
}

bool ReadFrameFromRow(const PAReportRecord* row, int dstCell, int srcCell, int typeCell, int payloadCell,
                      bool withPayload, EthFilterFrame* out) {
  if (!row || !out) return false;
  const auto cell = [&](int index) {
    return index >= 0 && index < PAReportRecord::kCellCount ? row->CellText(index) : QString();
  };
  const QString dst = cell(dstCell);
  const QString src = cell(srcCell);
  if (dst.isEmpty() || src.isEmpty()) return false;
  out->dst = ParseHexAddressText(dst);
  out->src = ParseHexAddressText(src);
  bool ok = false;
  out->type_or_length = uint16_t(CutAtSpaceOrParen(cell(typeCell)).toUInt(&ok, 16));
  if (withPayload && payloadCell >= 0 && payloadCell < PAReportRecord::kCellCount)
    out->payload = UnpackTaggedBytes(row->cells[payloadCell].toByteArray());
  return true;
}
