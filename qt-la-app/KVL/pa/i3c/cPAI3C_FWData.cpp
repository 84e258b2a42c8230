#include "pa/i3c/cPAI3C_FWData.h"

#include "pa/framework/PAProtocolContext.h"
#include "pa/i2c/I2CRecordFields.h"
#include "pa/i3c/I3CNameTables.h"
#include "pa/i3c/cI3CParam.h"
#include "pa/i3c/cI3CStat.h"

#include <QStringList>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

int Ones(quint32 v) { return __builtin_popcount(v); }

bool IsControl(int symbol) {
  return symbol == kI3CSymStart || symbol == kI3CSymRepeatedStart || symbol == kI3CSymStop ||
         symbol == kI3CSymHdrRestart || symbol == kI3CSymHdrExit;
}

bool IsHdrWordSymbol(int symbol) {
  return symbol == kI3CSymHdrCmd || symbol == kI3CSymHdrData || symbol == kI3CSymHdrCrc;
}

// The colour of a packet's rows by its state.
quint8 KindOfState(int state) {
  switch (state) {
    case kI3CI2CStatic:
      return 15;
    case kI3CBroadcast:
    case kI3CEntdaa:
    case kI3CHotJoin:
      return 3;
    case kI3CDirect:
      return 2;
    case kI3CPrivate:
      return 4;
    case kI3CIbi:
      return 6;
    default:
      return 9;
  }
}

QString Hex2(int v) { return QString::number(v & 0xFF, 16).rightJustified(2, QLatin1Char('0')).toUpper(); }

// Direct CCCs that read from their target; 92h, 97h and 9Ah go either way.
bool DirectCccReads(int ccc) {
  return (ccc >= 0x8B && ccc <= 0x91) || ccc == 0x94 || ccc == 0x95 || ccc == 0x99;
}
bool DirectCccUnchecked(int ccc) { return ccc == 0x92 || ccc == 0x97 || ccc == 0x9A; }

// The symbol of each data entry: the third record of an HDR word has no
// data entry of its own.
QVector<quint8> EntrySymbols(const I3CPacketSlot& s) {
  QVector<quint8> out;
  out.reserve(s.data.size());
  int hdrCopied = 0;
  for (int j = 0; j < s.symbols.size(); ++j) {
    const int sym = s.symbols[j];
    if (IsControl(sym)) continue;
    out.append(quint8(sym));
    if (IsHdrWordSymbol(sym) && ++hdrCopied % 2 == 0) ++j;
  }
  return out;
}

}  // namespace

cPAI3C_FWData::cPAI3C_FWData(PAProtocolContext* context, int columns)
    : cPAFWData(context), columnCount(columns) {
  InitI3CNameTables();
  const BitField table[] = {
      {&tBit_, 0, 1, 0, 0},           {&byte_, 8, 8, 0, 0},    {&stop_, 9, 1, 0, 0},
      {&repeatedStart_, 10, 1, 0, 0}, {&start_, 11, 1, 0, 0},  {&bytePresent_, 12, 1, 0, 0},
      {&hwError_, 16, 4, 0, 0},       {&levels_, 23, 7, 0, 0}, {nullptr, 0, 0, 0, 0},
  };
  SetBitFieldTable(table);
  for (I3CPacketSlot& s : packetSlots) s.Reset();
}

cI3CParam* cPAI3C_FWData::Param() const { return static_cast<cI3CParam*>(context()->param); }

cI3CStat* cPAI3C_FWData::Stat() const { return static_cast<cI3CStat*>(context()->stat); }

void cPAI3C_FWData::AppendRow(PAReportRecord* row) {
  AddRecord(row);
  ++rowCounter;
}

void cPAI3C_FWData::StartCapture(int byteLength, bool captureFlag, const QString& staticAddressPath) {
  cI3CParam* param = Param();
  const quint8* record = param->Record();
  const quint64 rate = param->GetSampleRate();
  const bool laMode = record[cProtocolParam::kLaModeAt] != 0;
  BeginCapture(byteLength, captureFlag,
               I2CConverterHeaderWords(rate, I3CSettingsRecord::kProtocolId, laMode));
  captureActive_ = true;
  rowCounter = 0;
  if (Stat()) Stat()->SetRowNumber(GetRecordCount());
  entdaaRound = 0;
  for (I3CDaaRecord& r : daaTable) r.valid = 0;
  param->Record()[I3CSettingsRecord::kColumnLayoutAt] = 2;
  const int startup = param->Int(I3CSettingsRecord::kStartupModeAt);
  for (I3CPacketSlot& s : packetSlots) {
    s.Reset();
    s.kind = startup;
  }
  currentSlot = 0;
  rowKind_ = 9;
  row_ = PAReportRecord();
  if (Stat()) Stat()->ResetStatistics();
  overflowPending = false;
  LoadCustomStaticAddresses(staticAddressPath);
}

void cPAI3C_FWData::LoadCustomStaticAddresses(const QString& path) {
  customStaticAddresses = cI3CParam::ReadStaticAddresses(path, -1);
  std::memset(staticI2CTable, 0, sizeof staticI2CTable);
  for (int a : customStaticAddresses) staticI2CTable[a] = 1;
}

int cPAI3C_FWData::Feed(const char* data, int byteLength, int mode) {
  if (mode == 3 || !captureActive_)
    StartCapture(byteLength, Param()->Record()[I3CSettingsRecord::kCaptureFlagAt] != 0,
                 cI3CParam::StaticAddressPath());
  ClearCurrentRecord();
  // The last block may still carry records: decode them before the end.
  if (byteLength > 0 && data && SetCaptureData(data, byteLength)) {
    for (qint32 r = ReadNextRecord(); r != kBlockDone; r = ReadNextRecord()) {
      if (r == kDataRecord) DecodeRecord();
    }
  }
  if (mode == 0) {
    EndCapture();
    captureActive_ = false;
  }
  return rowCounter;
}

void cPAI3C_FWData::DecodeRecord() {
  RunPerRecordHook();
  currentSlot = 0;
  I3CPacketSlot& s = packetSlots[0];
  if ((start_ || repeatedStart_) && stop_) return;
  if (start_ && repeatedStart_) return;
  if (start_) {
    BuildReportRow();
    s.count = 0;
    s.ccc = -1;
    AppendSymbol(kI3CSymStart, kI3CWaitAddr);
    return;
  }
  if (bytePresent_) {
    if (overflow) overflowPending = true;
    const int b = byte_ & 0xFF;
    const int hw = hwError_;
    switch (s.state) {
      case kI3CWaitAddr: {
        if (s.count > 0 && s.ccc == 0x20 && s.symbols.size() == 1 && s.symbols[0] == kI3CSymHdrRestart) {
          s.state = kI3CHdrDdr;
          AppendSymbol(kI3CSymHdrData, kI3CHdrDdr);
          break;
        }
        if (hw == 0 && !(s.count > 0 && s.ccc == 0x07) && IsI3CReservedAddressByte(b))
          s.errors.append(kI3CErrTE0);
        if (b == 0xFC) {
          AppendSymbol(kI3CSymAddress, kI3CWaitCcc);
          s.count = 0;
        } else if (b == 0x04) {
          AppendSymbol(kI3CSymAddress, kI3CHotJoin);
          s.count = 0;
        } else if (s.count > 0) {
          int next = kI3CPrivate;
          if (s.ccc == 0x07) {
            if (hw == 0 && b != 0xFD) s.errors.append(kI3CErrTE4);
            next = kI3CEntdaa;
          } else if (s.ccc >= 0x20 && s.ccc <= 0x23) {
            next = kI3CHdrDdr + (s.ccc - 0x20);
          } else if (s.ccc >= 0 && s.ccc < 0x80) {
            next = kI3CBroadcast;
          } else if (s.ccc >= 0x80) {
            next = kI3CDirect;
            if (hw == 0 && s.ccc <= 0x9C && !DirectCccUnchecked(s.ccc)) {
              const bool read = (b & 1) != 0;
              if (read != DirectCccReads(s.ccc)) s.errors.append(kI3CErrTE5);
            }
          }
          AppendSymbol(kI3CSymAddress, next);
        } else {
          AppendSymbol(kI3CSymAddress, staticI2CTable[b >> 1] ? kI3CI2CStatic : kI3CPrivate);
        }
        break;
      }
      case kI3CWaitCcc: {
        s.ccc = b;
        int next = b >= 0x80 ? kI3CDirect : kI3CBroadcast;
        if (b == 0x07) next = kI3CEntdaa;
        if (b >= 0x20 && b <= 0x23) next = kI3CHdrDdr + (b - 0x20);
        AppendSymbol(kI3CSymCcc, next);
        break;
      }
      case kI3CI2CStatic:
      case kI3CBroadcast:
      case kI3CDirect:
      case kI3CPrivate:
      case kI3CEntdaa:
      case kI3CIbi:
        AppendSymbol(kI3CSymData, s.state);
        break;
      case kI3CHdrDdr:
      case kI3CHdrTsp:
      case kI3CHdrTsl:
      case kI3CHdrBt:
        AppendSymbol(kI3CSymHdrData, s.state);
        break;
      default:
        break;
    }
  }
  if (repeatedStart_) {
    BuildReportRow();
    ++s.count;
    AppendSymbol(s.kind == kI3CKindSdr ? kI3CSymRepeatedStart : kI3CSymHdrRestart, kI3CWaitAddr);
  } else if (stop_) {
    const int g = s.symbols.size();
    if ((s.kind == kI3CKindTsl || s.kind == kI3CKindTsp) && g >= 2 && s.symbols[g - 1] == kI3CSymHdrData &&
        s.symbols[g - 2] == kI3CSymHdrData) {
      s.symbols[g - 1] = kI3CSymHdrCrc;
      s.symbols[g - 2] = kI3CSymHdrCrc;
    }
    if (s.state >= kI3CHdrDdr && s.state <= kI3CHdrMl) AppendSymbol(kI3CSymHdrExit, s.state);
    AppendSymbol(kI3CSymStop, s.state);
    BuildReportRow();
  }
}

void cPAI3C_FWData::AppendSymbol(int symbol, int newState) {
  I3CPacketSlot& s = packetSlots[currentSlot];
  const int old = s.state;
  int kind = kI3CKindSdr;
  if (old == newState) {
    switch (newState) {
      case kI3CHdrDdr:
        kind = kI3CKindDdr;
        break;
      case kI3CHdrTsl:
        kind = kI3CKindTsl;
        break;
      case kI3CHdrTsp:
        kind = kI3CKindTsp;
        break;
      case kI3CHdrBt:
        kind = kI3CKindBt;
        break;
      case kI3CHdrMl:
        kind = kI3CKindMl;
        break;
      default:
        break;
    }
  }
  s.kind = kind;
  s.state = newState;
  s.times.append(qint64(timePs));
  s.symbols.append(quint8(symbol));
  s.overflow = overflow ? 1 : 0;
  if (hwError_ != 0 && symbol != kI3CSymStart) s.errors.append(hwError_);
  if (IsControl(symbol)) {
    s.wordPhase = 0;
    return;
  }
  const int b = byte_ & 0xFF;
  const int t = tBit_ & 1;
  switch (kind) {
    case kI3CKindSdr:
      s.data.append(quint16(b));
      s.tBits.append(quint8(t));
      if (hwError_ == 0 && newState != kI3CI2CStatic) {
        const bool even = (Ones(quint32(b)) + t) % 2 == 0;
        if (symbol == kI3CSymCcc && even) s.errors.append(kI3CErrTE1);
        if (symbol == kI3CSymData && s.data.size() >= 2 && (s.data[0] & 1) == 0 && even)
          s.errors.append(kI3CErrTE2);
      }
      break;
    case kI3CKindDdr:
    case kI3CKindTsl:
    case kI3CKindTsp: {
      const int phase = s.wordPhase % 3;
      if (phase == 2) {
        s.parityBits.append(quint8(b & 1));
        s.parityBits.append(quint8(t));
      } else {
        s.preambleBits.append(quint8(t));
        int value = b;
        const int g = s.symbols.size();
        if (phase == 1 && g >= 2) {
          const int np = s.preambleBits.size();
          if (kind == kI3CKindDdr && np >= 2 && s.preambleBits[np - 2] == 0 && s.preambleBits[np - 1] == 1) {
            const bool first = s.wordPhase <= 1;
            const quint8 sym = first ? kI3CSymHdrCmd : kI3CSymHdrCrc;
            s.symbols[g - 1] = sym;
            s.symbols[g - 2] = sym;
            if (!first) value = (b << 6) & 0xFF;
          } else if (kind != kI3CKindDdr && s.wordPhase == 1) {
            s.symbols[g - 1] = kI3CSymHdrCmd;
            s.symbols[g - 2] = kI3CSymHdrCmd;
          }
        }
        s.data.append(quint16(value));
      }
      ++s.wordPhase;
      break;
    }
    default:
      s.preambleBits.append(0);
      s.data.append(0);
      s.tBits.append(0);
      s.parityBits.append(0);
      break;
  }
  s.notes.append(QString());
}

QVector<cPAI3C_FWData::DdrWord> cPAI3C_FWData::BuildDdrWordList(const I3CPacketSlot& s, bool* misaligned) {
  QVector<DdrWord> words;
  const int g = s.symbols.size();
  int j = 0;
  int i = 0;
  int k = 0;
  while (j < g) {
    const int sym = s.symbols[j];
    if (IsControl(sym)) {
      ++j;
    } else if (sym == kI3CSymAddress || sym == kI3CSymCcc || sym == kI3CSymData) {
      if (i >= s.data.size()) break;
      ++i;
      ++j;
    } else if (IsHdrWordSymbol(sym)) {
      if (j + 2 >= g || s.symbols[j + 1] != sym || s.symbols[j + 2] != kI3CSymHdrData) break;
      if (i + 1 >= s.data.size() || k + 1 >= s.parityBits.size()) break;
      words.append({sym, quint16((s.data[i] & 0xFF) << 8 | (s.data[i + 1] & 0xFF)),
                    (s.parityBits[k] & 1) << 1 | (s.parityBits[k + 1] & 1)});
      i += 2;
      k += 2;
      j += 3;
    } else {
      break;
    }
  }
  if (misaligned) *misaligned = j < g || i != s.data.size() || k != s.parityBits.size();
  return words;
}

int cPAI3C_FWData::FoldCrc5(int crc, quint16 word) {
  for (int bit = 15; bit >= 0; --bit) {
    const int feedback = ((crc >> 4) & 1) ^ ((word >> bit) & 1);
    crc = ((crc << 1) & 0x1E) ^ (feedback ? 0x05 : 0);
  }
  return crc;
}

QByteArray cPAI3C_FWData::MakeRawBlob(const I3CPacketSlot& s, bool* cut) {
  const int n = std::min<int>(s.data.size(), kMaxBlobEntries);
  const int np = std::min<int>(s.preambleBits.size(), kMaxBlobEntries);
  const int nq = std::min<int>(s.parityBits.size(), kMaxBlobEntries);
  const int nt = std::min<int>(s.tBits.size(), kMaxBlobEntries);
  if (cut)
    *cut = n < s.data.size() || np < s.preambleBits.size() || nq < s.parityBits.size() || nt < s.tBits.size();
  QByteArray blob;
  blob.reserve(11 + 2 * n + std::max(np, nt));
  blob.append(char(3));
  blob.append(char(n));
  blob.append(char(np));
  blob.append(char(nq));
  blob.append(char(nt));
  blob.append(char(1));
  blob.append(char((s.count >> 8) & 0xFF));
  blob.append(char(s.count & 0xFF));
  blob.append(char(s.state));
  blob.append(char(s.kind));
  blob.append(char(s.ccc < 0 ? 0xFF : s.ccc & 0xFF));
  for (int i = 0; i < n; ++i) blob.append(char(s.data[i] & 0xFF));
  const QVector<quint8> entrySymbols = EntrySymbols(s);
  int copied = 0;
  for (; copied < n && copied < entrySymbols.size(); ++copied) blob.append(char(entrySymbols[copied]));
  for (; copied < n; ++copied) blob.append(char(0));
  const int nb = std::max(np, nt);
  for (int j = 0; j < nb; ++j) {
    const int p = j < np ? s.preambleBits[j] & 1 : 0;
    const int q = j < nq ? s.parityBits[j] & 1 : 0;
    const int t = j < nt ? s.tBits[j] & 1 : 0;
    blob.append(char(p << 2 | q << 1 | t));
  }
  return blob;
}

void cPAI3C_FWData::BuildReportRow() {
  I3CPacketSlot& s = packetSlots[currentSlot];
  const int g = s.symbols.size();
  const bool keep = g > 2 || (g == 2 && (s.state == kI3CWaitCcc || s.symbols[0] == kI3CSymAddress));
  if (keep) {
    int first = 0;
    int last = g;  // symbols first..last-1 make the main row
    if (s.symbols[0] == kI3CSymHdrRestart) {
      PAReportRecord restart;
      restart.timeStamp = quint64(s.times[0]);
      restart.cells[kStateCell] = int(kI3CHdrRestartState);
      restart.cells[kInfoCell] = QStringLiteral("HDR Restart (Sr)");
      restart.flags = quint8(15 | (overflowPending ? 0x80 : 0));
      AppendRow(&restart);
      first = 1;
    }
    const bool exitRow = g >= 2 && s.symbols[g - 2] == kI3CSymHdrExit && s.symbols[g - 1] == kI3CSymStop;
    if (exitRow) last = g - 2;

    PAReportRecord& row = row_;
    row.Clear();
    row.timeStamp = quint64(s.times[first]);
    QString info;
    if (s.count == 0 && s.ccc != -1) row.cells[kCccCell] = s.ccc | 0x20000;
    if (s.state == kI3CEntdaa && s.count > 0) {
      ++entdaaRound;
      info = QStringLiteral("ENTDAA Round %1").arg(entdaaRound);
    }
    int controls = 0;
    int d = 0;
    int address = 0;
    for (int j = 0; j < first; ++j)
      if (IsControl(s.symbols[j])) ++controls;
    for (int j = first; j < last; ++j) {
      const int sym = s.symbols[j];
      const int di = j - controls;
      if (s.count == 0) {
        if (s.state == kI3CWaitCcc) s.state = kI3CPrivate;
        row.cells[kStateCell] = s.state;
        rowKind_ = KindOfState(s.state);
      }
      switch (sym) {
        case kI3CSymStart:
        case kI3CSymRepeatedStart:
          row.timeStamp = quint64(s.times[j]);
          row.cells[kStartCell] = sym;
          break;
        case kI3CSymAddress:
          if (di < s.data.size()) address = (s.data[di] >> 1) & 0x7F;
          row.cells[kAddressCell] =
              address == 0x7E ? QStringLiteral("Broadcast Addr.(7Eh)") : Hex2(address) + QLatin1Char('h');
          if (di < s.data.size())
            row.cells[kRwCell] = (s.data[di] & 1) ? int(kI3CSymRead) : int(kI3CSymWrite);
          if (!s.tBits.isEmpty()) row.cells[kAckCell] = s.tBits[0] ? int(kI3CSymNack) : int(kI3CSymAck);
          break;
        case kI3CSymCcc:
          if (di < s.data.size()) {
            row.cells[kCccCell] = (s.data[di] & 0xFF) | 0x20000;
            info = I3CCccDescription(s.data[di] & 0xFF);
          }
          break;
        case kI3CSymStop:
          row.cells[kEndCell] = sym;
          break;
        case kI3CSymHdrRestart:
        case kI3CSymHdrExit:
          row.timeStamp = quint64(s.times[j]);
          info = sym == kI3CSymHdrRestart ? QStringLiteral("HDR_RESTART") : QStringLiteral("HDR_EXIT");
          break;
        case kI3CSymData:
          ++d;
          break;
        default:
          break;
      }
      if (IsControl(sym)) ++controls;
    }
    quint8 kind = quint8(rowKind_ | (overflowPending ? 0x80 : 0));
    if (s.count == 0) overflowPending = false;

    const int expected = ExpectedCccDataLength(s.ccc);
    if (expected >= 0 && d > 0 && d != expected) {
      const QString text = QStringLiteral("Len mismatch: got %1, expected %2").arg(d).arg(expected);
      info = info.isEmpty() ? text : info + QStringLiteral(" | ") + text;
    }

    // HDR-DDR words: parity per word and the CRC-5 over the words before
    // each CRC word.
    QVector<int> parityWords;
    int crcGot = -1;
    int crcExpected = -1;
    if (s.state == kI3CHdrDdr) {
      bool misaligned = false;
      const QVector<DdrWord> words = BuildDdrWordList(s, &misaligned);
      if (!misaligned) {
        int crc = 0x1F;
        int number = 0;
        bool crcBad = false;
        for (const DdrWord& w : words) {
          if (w.symbol == kI3CSymHdrCrc) {
            const int received = (w.word >> 7) & 0x1F;
            if (received != crc && !crcBad) {
              crcBad = true;
              crcGot = received;
              crcExpected = crc;
            }
            crc = 0x1F;
            continue;
          }
          ++number;
          const quint32 v = quint32(w.word) << 2 | quint32(w.parity & 3);
          if (Ones(v & 0x2AAAA) % 2 != 0 || Ones(v & 0x15555) % 2 != 1) parityWords.append(number);
          crc = FoldCrc5(crc, w.word);
        }
        if (crcBad) s.errors.append(kI3CErrDdrCrc);
        if (!parityWords.isEmpty()) s.errors.append(kI3CErrDdrParity);
      }
    }

    if (Stat()) Stat()->SetRowNumber(GetRecordCount());
    QStringList errorTexts;
    QVector<int> shown;
    for (int code : s.errors) {
      if (Stat()) Stat()->CountError(code);
      if (shown.contains(code)) continue;
      shown.append(code);
      if (code == kI3CErrDdrCrc && crcGot >= 0) {
        errorTexts << QStringLiteral("DDR-CRC (got %1h, exp %2h)").arg(Hex2(crcGot), Hex2(crcExpected));
      } else if (code == kI3CErrDdrParity && !parityWords.isEmpty()) {
        QStringList items;
        for (int w : parityWords) items << QStringLiteral("#%1").arg(w);
        errorTexts << QStringLiteral("DDR Parity (word %1)").arg(items.join(QStringLiteral(", ")));
      } else {
        errorTexts << I3CErrorText(code);
      }
    }
    if (!s.errors.isEmpty()) kind &= 0x80;

    bool cut = false;
    row.cells[kRawCell] = MakeRawBlob(s, &cut);
    if (cut) {
      const QString text = QStringLiteral("RAW cut at %1 entries").arg(kMaxBlobEntries);
      info = info.isEmpty() ? text : info + QStringLiteral(" | ") + text;
    }

    QString dataText;
    if (s.ccc == 0x07 && s.data.size() == 9) {
      // The answer's eight 9-bit units re-packed into nine bytes: PID,
      // BCR, DCR and the assigned address with its parity bit.
      quint8 bytes[9] = {};
      int bit = 0;
      for (int u = 1; u <= 8; ++u) {
        const int unit = (s.data[u] & 0xFF) << 1 | (u < s.tBits.size() ? s.tBits[u] & 1 : 0);
        for (int b = 8; b >= 0; --b, ++bit)
          if ((unit >> b) & 1) bytes[bit / 8] |= quint8(0x80 >> (bit % 8));
      }
      const int assigned = bytes[8] >> 1;
      I3CDaaRecord& r = daaTable[size_t(assigned)];
      r.valid = 1;
      std::memcpy(r.pid, bytes, 6);
      r.bcr = bytes[6];
      r.dcr = bytes[7];
      r.round = entdaaRound;
      if (Ones(bytes[8]) % 2 == 0 && !s.errors.contains(kI3CErrTE3)) {
        s.errors.append(kI3CErrTE3);
        if (Stat()) Stat()->CountError(kI3CErrTE3);
        errorTexts << QStringLiteral("TE3");
        kind &= 0x80;
      }
      for (int i = 0; i < 8; ++i) dataText += Hex2(bytes[i]) + QLatin1Char(' ');
      dataText += QStringLiteral("...");
    } else {
      const QVector<quint8> entrySymbols = EntrySymbols(s);
      QStringList nacks;
      int shownBytes = 0;
      int following = 0;
      int number = 0;
      for (int i = 0; i < s.data.size(); ++i) {
        const int sym = i < entrySymbols.size() ? entrySymbols[i] : 0;
        if (sym == kI3CSymAddress || sym == kI3CSymCcc) continue;
        ++following;
        ++number;
        if (shownBytes >= 9) continue;
        ++shownBytes;
        dataText += Hex2(s.data[i]);
        if (s.state == kI3CI2CStatic && i < s.tBits.size() && s.tBits[i]) {
          dataText += QLatin1Char('*');
          nacks << QStringLiteral("D%1").arg(number);
        }
        dataText += QLatin1Char(' ');
      }
      if (following > 8) dataText += QStringLiteral("...");
      if (!nacks.isEmpty()) info = QStringLiteral("NACK: ") + nacks.join(QStringLiteral(", "));
    }
    if (!dataText.isEmpty()) row.cells[kDataCell] = dataText;
    if (!errorTexts.isEmpty()) row.cells[kErrorCell] = errorTexts.join(QStringLiteral("; "));
    if (!info.isEmpty()) row.cells[kInfoCell] = info;
    row.flags = kind;
    AppendRow(&row);

    if (exitRow) {
      PAReportRecord exit;
      exit.timeStamp = quint64(s.times[g - 2]);
      exit.cells[kStateCell] = int(kI3CHdrExitState);
      exit.cells[kInfoCell] = QStringLiteral("Exit HDR, return to SDR");
      exit.cells[kEndCell] = int(kI3CSymStop);
      exit.flags = 7;
      AppendRow(&exit);
    }
    row.Clear();
  }
  if (repeatedStart_)
    s.ClearLists();
  else
    s.Reset();
}
