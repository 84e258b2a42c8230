#include "pa/i3c/I3CRowDetail.h"

#include "pa/framework/PACellText.h"
#include "pa/i3c/I3CCccDecoders.h"
#include "pa/i3c/I3CNameTables.h"
#include "pa/i3c/I3CStateColor.h"
#include "pa/i3c/cPAI3C_FWData.h"

#include <QVector>
#include <QtAlgorithms>

#include <algorithm>

namespace {

const QString kRule = QStringLiteral("===============================");

QString Hex2(int v) { return QStringLiteral("%1").arg(v & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }
QString Bin2(int v) { return QStringLiteral("%1").arg(v & 3, 2, 2, QLatin1Char('0')); }
QString Title(const QString& text, const QColor& c) { return HtmlColorText(HtmlBold(text), c); }
QString Red(const QString& text) { return HtmlColorText(text, I3CErrorColor()); }
QString Pick(int bit, const char* zero, const char* one) { return QString::fromLatin1(bit & 1 ? one : zero); }
QString CodeText(int code) {
  return code >= 0 && code < kI3CCodeTextCount ? I3CCodeTextTable()[size_t(code)] : QString();
}

// The blob's fields, every read bounded by its length.
struct Blob {
  QByteArray bytes;
  int n = 0;
  int nPre = 0;
  int nPar = 0;
  int nT = 0;

  explicit Blob(const QByteArray& b) : bytes(b) {
    const int entryRoom = std::max(0, (int(b.size()) - 11) / 2);
    n = std::min(At(1), entryRoom);
    const int bitBytes = std::max(0, int(b.size()) - 11 - 2 * n);
    nPre = std::min(At(2), bitBytes);
    nPar = std::min(At(3), bitBytes);
    nT = std::min(At(4), bitBytes);
  }
  int At(int k) const { return k >= 0 && k < bytes.size() ? quint8(bytes[k]) : 0; }
  int Segment() const { return At(6) << 8 | At(7); }
  int Value(int i) const { return i < n ? At(11 + i) : 0; }
  int Symbol(int i) const { return i < n ? At(11 + n + i) : 0; }
  int BitByte(int j) const { return At(11 + 2 * n + j); }
};

// Pairs of bits of one kind (preamble: bit 2, parity: bit 1), high bit first.
QVector<int> BitPairs(const Blob& blob, int count, int shift) {
  QVector<int> out;
  for (int k = 0; 2 * k < count; ++k)
    out.append(((blob.BitByte(2 * k) >> shift) & 1) << 1 | ((blob.BitByte(2 * k + 1) >> shift) & 1));
  return out;
}

bool IsBlob(const QVariant& cell) {
  if (!cell.isValid()) return false;
  const QByteArray b = cell.toByteArray();
  return b.size() >= 11 && quint8(b[0]) == 3;
}

// The defining byte of the transfer a later segment belongs to: the byte
// after the CCC code in the segment that carried it. Earlier rows of the
// same transfer have smaller segment numbers and the same CCC; anything
// else ends the search (-1: none).
int DefiningByte(zQListBase<PAReportRecord>* list, qint64 row, int cell, const Blob& opened) {
  int segment = opened.Segment();
  if (segment == 0) return -1;
  const int ccc = opened.At(10);
  for (qint64 r = row - 1; r >= 0 && row - r <= opened.Segment(); --r) {
    const PAReportRecord record = list->constAt(r);
    if (!IsBlob(record.cells[cell])) return -1;
    const Blob earlier(record.cells[cell].toByteArray());
    if (earlier.At(10) != ccc || earlier.Segment() >= segment) return -1;
    segment = earlier.Segment();
    if (segment > 0) continue;
    if (earlier.n > 2 && earlier.Symbol(1) == kI3CSymCcc && earlier.Symbol(2) == kI3CSymData)
      return earlier.Value(2);
    return -1;
  }
  return -1;
}

// Parity of an HDR-DDR word with its two parity bits (PA1 << 1 | PA0).
bool DdrParityBroken(int word, int parity) {
  const quint32 v = quint32(word & 0xFFFF) << 2 | quint32(parity & 3);
  return (qPopulationCount(v & 0x2AAAAu) & 1) != 0 || (qPopulationCount(v & 0x15555u) & 1) == 0;
}

QString HdrFixedText(int state) {
  QString text =
      Title(CodeText(state), I3CStateColor(state)) + QStringLiteral("\n") + kRule + QStringLiteral("\n\n");
  if (state == kI3CHdrRestartState) {
    text += QStringLiteral(
        "  Phase    : Repeated START inside HDR transaction\n"
        "  Meaning  : Master keeps the bus and re-addresses\n"
        "             without releasing HDR mode.\n");
  } else {
    text += QStringLiteral(
        "  Phase    : HDR Exit pattern + STOP\n"
        "  Meaning  : Bus exits HDR mode and returns to SDR.\n"
        "             Subsequent transactions resume as SDR.\n");
  }
  return text + QStringLiteral("\n") + kRule + QStringLiteral("\n");
}

QString CccActivityLine(int k) {
  switch (k) {
    case 0x02:
      return QStringLiteral("  Enter Activity State 0 (no latency requirement)\n");
    case 0x03:
      return QStringLiteral("  Enter Activity State 1 (~1us latency tolerance)\n");
    case 0x04:
      return QStringLiteral("  Enter Activity State 2 (~100us latency tolerance)\n");
    case 0x05:
      return QStringLiteral("  Enter Activity State 3 (~10ms latency tolerance)\n");
    case 0x06:
      return QStringLiteral("  Reset Dynamic Address Assignment\n");
    case 0x29:
      return QStringLiteral("  Set All Addresses to Static Address\n");
    case 0x82:
      return QStringLiteral("  Enter Activity State 0 [Direct] (no latency requirement)\n");
    case 0x83:
      return QStringLiteral("  Enter Activity State 1 [Direct] (~1us latency tolerance)\n");
    case 0x84:
      return QStringLiteral("  Enter Activity State 2 [Direct] (~100us latency tolerance)\n");
    case 0x85:
      return QStringLiteral("  Enter Activity State 3 [Direct] (~10ms latency tolerance)\n");
    case 0x86:
      return QStringLiteral("  Reset Dynamic Address Assignment [Direct]\n");
    default:
      return QString();
  }
}

// The target's 64-bit ENTDAA answer, eight bytes with their T-bits as a
// 72-bit stream, cut into nine bytes.
void RepackEntdaa(const int units[8], const int tBits[8], quint8 out[9]) {
  std::fill(out, out + 9, 0);
  int bit = 0;
  auto push = [&](int b) {
    if (b) out[bit / 8] |= quint8(0x80 >> (bit % 8));
    ++bit;
  };
  for (int u = 0; u < 8; ++u) {
    for (int k = 7; k >= 0; --k) push((units[u] >> k) & 1);
    push(tBits[u] & 1);
  }
}

}  // namespace

bool I3CBuildRowDetail(const cPAI3C_FWData* engine, zQListBase<PAReportRecord>* list, qint64 row, int column,
                       QString* out) {
  if (!out) return true;
  out->clear();
  const int cell = column - 1;
  if (!list || row < 0 || row >= list->count() || cell < 0 || cell >= PAReportRecord::kCellCount) {
    *out = WrapCourierPre(QStringLiteral("(no detail data available)\n"));
    return true;
  }
  const PAReportRecord record = list->constAt(row);
  const int rowState = record.cells[cPAI3C_FWData::kStateCell].toInt();
  if (rowState == kI3CHdrRestartState || rowState == kI3CHdrExitState) {
    *out = WrapCourierPre(HdrFixedText(rowState));
    return true;
  }
  const QByteArray bytes = record.cells[cell].toByteArray();
  if (bytes.size() <= 4) {
    *out = WrapCourierPre(QStringLiteral("(no detail data available)\n"));
    return true;
  }
  const Blob blob(bytes);
  const int n = blob.n;
  const int state = blob.At(8);
  const int code = blob.At(10);
  const int segment = blob.Segment();
  const QColor c = I3CStateColor(state);
  const QVariant& cccCell = record.cells[cPAI3C_FWData::kCccCell];
  const int shownCcc = cccCell.isValid() ? (cccCell.toInt() & 0xFF) : code;
  const int definingByte = DefiningByte(list, row, cell, blob);
  const QVector<int> preamble = BitPairs(blob, blob.nPre, 2);
  const QVector<int> parity = BitPairs(blob, blob.nPar, 1);

  int preIdx = 0, parIdx = 0, tIdx = 0;
  int previous = -1;
  int crc = 0x1F;
  int wordCount = 0;
  int lastAddress = 0;
  int entdaaUnits = code == 0x07 ? 0 : -1;
  int units[8] = {};
  int unitBits[8] = {};
  int limit = n;
  int rawStart = 0;
  int rawCount = n;
  bool haveEntdaa = false;
  quint8 entdaa[9] = {};

  QString text = Title(CodeText(state), c);
  if (code != 0xFF) text += QStringLiteral(" - ") + Title(I3CCccNameTable()[size_t(code)], c);
  text += QStringLiteral("\n") + kRule + QStringLiteral("\n\n");

  auto tValue = [&](int k) { return k < blob.nT ? blob.BitByte(k) & 1 : 0; };
  for (int i = 0; i < limit;) {
    if (!(preIdx < blob.nPre || parIdx < blob.nPar || tIdx < blob.nT)) break;
    const int v = blob.Value(i);
    const int s = blob.Symbol(i);
    const int t = tValue(tIdx);
    const int p = parIdx < parity.size() ? parity[parIdx] : 0;
    const int q = preIdx < preamble.size() ? preamble[preIdx] : 0;
    switch (s) {
      case kI3CSymAddress: {
        text += QStringLiteral("  Address  : %1\n").arg(record.cells[cPAI3C_FWData::kAddressCell].toString());
        text += QStringLiteral("  R/W      : %1 (%2)\n").arg(Pick(v, "Write", "Read")).arg(v & 1);
        text += QStringLiteral("  ACK      : %1\n").arg(t);
        const int a = (v >> 1) & 0x7F;
        if (engine && state != kI3CPrivate && a >= 1 && a <= 125 && engine->daaTable[size_t(a)].valid) {
          const I3CDaaRecord& target = engine->daaTable[size_t(a)];
          text += QStringLiteral("  Target   : assigned in ENTDAA Round %1\n").arg(target.round);
          QString pid;
          for (int k = 0; k < 6; ++k) pid += (k ? QStringLiteral(" ") : QString()) + Hex2(target.pid[k]);
          text += QStringLiteral("    PID    : %1\n").arg(pid).toUpper();
          text += QStringLiteral("    BCR    : %1h\n").arg(Hex2(target.bcr)).toUpper();
          text += QStringLiteral("    DCR    : %1h\n").arg(Hex2(target.dcr)).toUpper();
        }
        lastAddress = v;
        ++tIdx;
        if (code != 0x07) rawStart = 1;
        --rawCount;
        break;
      }
      case kI3CSymCcc: {
        text += QStringLiteral("\n") + Title(I3CCccNameTable()[size_t(shownCcc)], c) +
                QStringLiteral(" (CCC %1H)\n").arg(Hex2(shownCcc));
        text += QStringLiteral("  T-bit    : %1\n").arg(Pick(t, "T0", "T1"));
        text += CccActivityLine(shownCcc);
        ++tIdx;
        rawStart = 2;
        --rawCount;
        break;
      }
      case kI3CSymData: {
        if (entdaaUnits >= 0) {
          if (entdaaUnits < 8) {
            units[entdaaUnits] = v;
            unitBits[entdaaUnits] = t;
          }
          ++tIdx;
          if (++entdaaUnits == 8) {
            RepackEntdaa(units, unitBits, entdaa);
            I3CDecodeProvisionedId(entdaa, &text);
            I3CDecodeBcr(entdaa[6], &text);
            I3CDecodeDcr(entdaa[7], &text);
            I3CDecodeDaaAddress(entdaa[8], &text);
            text += QStringLiteral("\n");
            haveEntdaa = true;
            limit = std::min(limit, 9);
          }
          break;
        }
        const int dataIndex = segment > 0 ? i - 1 : i - 2;
        const I3CCccDecoder decoder = I3CCccDecoderFor(code);
        if (decoder) {
          const int aux = code == 0x87 ? lastAddress : definingByte;
          if (dataIndex >= 0) decoder(engine, state, segment, dataIndex, v, aux, &text);
          if (tIdx < blob.nT) {
            text += QStringLiteral(", %1\n").arg(Pick(t, "T0", "T1"));
            ++tIdx;
          }
        } else if (state == kI3CPrivate) {
          const bool error =
              !(lastAddress & 1) && tIdx < blob.nT && ((qPopulationCount(quint32(v)) + t) % 2 == 0);
          QString line = Hex2(v) + QStringLiteral(", ") + Pick(t, "T0", "T1");
          if (error) line += QStringLiteral(" (TE2 Error)");
          if (tIdx < blob.nT) ++tIdx;
          text += QStringLiteral("\n") + (error ? Red(line) : line) + QStringLiteral("\n");
        } else {
          text += QStringLiteral("\n") + Hex2(v);
          if (tIdx < blob.nT) {
            text += QStringLiteral(", ") + Pick(t, "ACK", "NACK");
            ++tIdx;
          }
          text += QStringLiteral("\n");
        }
        break;
      }
      case kI3CSymHdrCmd:
      case kI3CSymHdrData: {
        const bool command = s == kI3CSymHdrCmd;
        if (previous != s)
          text += QStringLiteral("\n") +
                  Title(command ? QStringLiteral("Command") : QStringLiteral("Data"), c) +
                  QStringLiteral("\n");
        const int w = blob.Value(i + 1);
        const int word = v << 8 | w;
        tIdx = blob.nT;
        const bool error = DdrParityBroken(word, p);
        crc = cPAI3C_FWData::FoldCrc5(crc, quint16(word));
        ++wordCount;
        ++i;
        if (command) {
          QString line = QStringLiteral("  Word #%1  : %2 %3%4\n")
                             .arg(wordCount)
                             .arg(Hex2(v), Hex2(w), error ? QStringLiteral("    [PARITY ERR]") : QString())
                             .toUpper();
          text += error ? Title(line, I3CErrorColor()) : line;
          if (preIdx < blob.nPre) {
            text += QStringLiteral("  Preamble : %1\n").arg(Bin2(q));
            ++preIdx;
          }
          if (parIdx < blob.nPar) {
            const QString line2 = QStringLiteral("  Parity   : %1%2\n")
                                      .arg(Bin2(p), error ? QStringLiteral("   (bad)") : QString());
            text += error ? Red(line2) : line2;
            ++parIdx;
          }
          text += QStringLiteral("  [15]    R/W           : %1\n").arg(Pick(v >> 7, "Write", "Read"));
          text += QStringLiteral("  [14:8]  Command Code  : %1h\n").arg(Hex2(v & 0x7F)).toUpper();
          text += QStringLiteral("  [7:1]   Target Address: %1h\n").arg(Hex2(w >> 1)).toUpper();
          text += QStringLiteral("  [0]     Parity Adjust : %1\n").arg(w & 1);
        } else {
          QString line = QStringLiteral("  Word #%1 : %2 %3").arg(wordCount).arg(Hex2(v), Hex2(w)).toUpper();
          if (preIdx < blob.nPre) {
            line += QStringLiteral("   Preamble=%1").arg(Bin2(q));
            ++preIdx;
          }
          if (parIdx < blob.nPar) {
            line += QStringLiteral("   Parity=%1").arg(Bin2(p));
            ++parIdx;
          }
          if (error) line += QStringLiteral("    [PARITY ERR]");
          line += QStringLiteral("\n");
          text += error ? Title(line, I3CErrorColor()) : line;
        }
        break;
      }
      case kI3CSymHdrCrc: {
        if (previous != s)
          text += QStringLiteral("\n") + Title(QStringLiteral("CRC-5 Checksum"), c) + QStringLiteral("\n");
        const int w = blob.Value(i + 1);
        tIdx = blob.nT;
        const int received = ((v << 1) & 0x1F) | (w >> 7);
        const bool mismatch = received != crc;
        QString block = QStringLiteral("  Received : %1h (raw word %2 %3)\n")
                            .arg(Hex2(received), Hex2(v), Hex2(w))
                            .toUpper();
        block += QStringLiteral("  Computed : %1h%2\n")
                     .arg(Hex2(crc), mismatch ? QStringLiteral("    [CRC MISMATCH]") : QString())
                     .toUpper();
        text += mismatch ? Title(block, I3CErrorColor()) : block;
        ++i;
        if (preIdx < blob.nPre) {
          text += QStringLiteral("  Preamble : %1\n").arg(Bin2(q));
          ++preIdx;
        }
        break;
      }
      default:
        break;
    }
    previous = s;
    ++i;
  }

  text += QStringLiteral("\n\n") + kRule + QStringLiteral("\n\n");
  const QString errors = record.cells[cPAI3C_FWData::kErrorCell].toString().trimmed();
  if (!errors.isEmpty()) {
    text += Title(QStringLiteral("Errors"), I3CErrorColor()) + QStringLiteral("\n");
    for (const QString& part : errors.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      if (part.trimmed().isEmpty()) continue;
      text += QStringLiteral("  ") + Red(QStringLiteral("- ") + part.trimmed()) + QStringLiteral("\n");
    }
    text += QStringLiteral("\n") + kRule + QStringLiteral("\n\n");
  }
  QByteArray raw;
  if (haveEntdaa) {
    raw = QByteArray(reinterpret_cast<const char*>(entdaa), 8);
  } else {
    const int first = std::clamp(rawStart, 0, n);
    const int count = std::clamp(rawCount, 0, n - first);
    for (int k = 0; k < count; ++k) raw.append(char(blob.Value(first + k)));
  }
  text += FormatRawDataText(raw, 8, 0, QStringLiteral("[Raw Data]"), true, 0);
  *out = WrapCourierPre(text);
  return true;
}
