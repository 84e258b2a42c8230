#include "pa/pmbus/PMBusRowDetail.h"

#include "pa/framework/PACellText.h"
#include "pa/i2c/I2CBusTables.h"
#include "pa/pmbus/PMBusCommandNames.h"
#include "pa/pmbus/cPAPMBus_FWData.h"

#include <cmath>

namespace {

const char* const kStatusByte[8] = {"BUSY",         "OFF",         "VOUT_OV_FAULT", "IOUT_OC_FAULT",
                                    "VIN_UV_FAULT", "TEMPERATURE", "CML",           "NONE OF THE ABOVE"};
const char* const kStatusWordHigh[8] = {"VOUT",       "IOUT/POUT", "INPUT", "MFR _SPECIFIC",
                                        "PG_STATUS#", "FANS",      "OTHER", "UNKNOWN"};
const char* const kStatusVout[8] = {"VOUT_OV_FAULT",    "VOUT_OV_WARNING",        "VOUT_UV_WARNING",
                                    "VOUT_UV_FAULT",    "VOUT_MAX Warning",       "TON_MAX_FAULT",
                                    "TOFF_MAX_WARNING", "VOUT Tracking Error [1]"};
const char* const kStatusIout[8] = {"IOUT_OC_FAULT", "IOUT_OC_LV_FAULT",        "IOUT_OC_WARNING",
                                    "IOUT_UC_FAULT", "Current Share Fault [1]", "In Power Limiting Mode [2]",
                                    "POUT_OP_FAULT", "POUT_OP_WARNING"};
const char* const kStatusInput[8] = {"VIN_OV_FAULT",
                                     "VIN_OV_WARNING",
                                     "VIN_UV_WARNING",
                                     "VIN_UV_FAULT",
                                     "Unit Off For Insufficient Input Voltage [1]",
                                     "IIN_OC_FAULT",
                                     "IIN_OC_WARNING",
                                     "PIN_OP_WARNING"};
const char* const kStatusTemperature[8] = {"OT_FAULT", "OT_WARNING", "UT_WARNING", "UT_FAULT",
                                           "",         "",           "",           ""};
const char* const kStatusCml[8] = {
    "Invalid Or Unsupported Command Received",
    "Invalid Or Unsupported Data Received",
    "Packet Error Check Failed",
    "Memory Fault Detected [1]",
    "Processor Fault Detected [2]",
    "Reserved",
    "A communication fault other than the ones listed in this table has occurred",
    "Other Memory Or Logic Fault has occurred [3]"};
const char* const kStatusOther[8] = {"Reserved (Replaced by STATUS_FANS)",
                                     "Reserved (Replaced By STATUS_FANS)",
                                     "Input A Fuse Or Circuit Breaker Fault [1]",
                                     "Input B Fuse Or Circuit Breaker Fault [1]",
                                     "Input A OR-ing Device Fault [2]",
                                     "Input B OR-ing Device Fault [2]",
                                     "Output OR-ing Device Fault [3]",
                                     "First To Assert SMBALERT#"};
const char* const kStatusFans12[8] = {"Fan 1 Fault [1]",
                                      "Fan 2 Fault [1]",
                                      "Fan 1 Warning [2]",
                                      "Fan 2 Warning [2]",
                                      "Fan 1 Speed Overridden [3]",
                                      "Fan 2 Speed Overridden [3]",
                                      "Airflow Fault [4]",
                                      "Airflow Warning [4]"};
const char* const kStatusFans34[8] = {"Fan 3 Fault [1]",
                                      "Fan 4 Fault [1]",
                                      "Fan 3 Warning [2]",
                                      "Fan 4 Warning [2]",
                                      "Fan 3 Speed Overridden [3]",
                                      "Fan 4 Speed Overridden [3]",
                                      "Reserved",
                                      "Reserved"};

const char* const kVoutModes[4] = {"ULINEAR16", "VID", "Direct", "IEEE Half Precision Floating Point"};
const char* const kProfiles[4] = {
    "No Application Profiles Are Supported", "Server AC-DC Power Supply [A06]",
    "DC-DC Converters For Microprocessor Power And Other Computer Applications [A07]",
    "DC-DC Converters For General Purpose Use [A08]"};

QString F(const char* format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);
QString F(const char* format, ...) {
  va_list ap;
  va_start(ap, format);
  const QString s = QString::vasprintf(format, ap);
  va_end(ap);
  return s;
}

QString L(const char* text) { return QString::fromLatin1(text); }

// The texts of the set bits from high down to low; texts[0] is bit 7.
QString BitList(int byte, const char* const* texts, int high = 7, int low = 0) {
  QString out;
  for (int bit = high; bit >= low; --bit)
    if (byte & (1 << bit)) out += L(texts[7 - bit]) + QLatin1Char('\n');
  return out;
}

class Decoder {
 public:
  Decoder(const QByteArray& data, const QByteArray& joined) : d_(data), j_(joined) {}

  int n() const { return int(d_.size()); }
  int b(int i) const { return i < d_.size() ? quint8(d_[i]) : 0; }
  int word() const { return b(1) << 8 | b(0); }
  QString ByteLine() const { return F("%02X:\n", unsigned(b(0))); }
  QString WordLine() const { return F("%04X:\n", unsigned(word())); }
  // A word value of which only the low byte arrived: the byte alone, said
  // to be incomplete, never the acknowledge flag taken as the high byte.
  QString Incomplete() const { return ByteLine() + L("Incomplete word: high byte not received\n"); }

  const QByteArray& d_;
  const QByteArray& j_;
};

QString VoutValue(const Decoder& x, int mode, int exponent) {
  QString out = x.WordLine();
  const int w = x.word();
  switch (mode) {
    case 0:
      if (exponent == 0xFF) return out;
      return out + F("Voltage(%0.2f V)\n", double(w) * PMBusFieldValue(exponent & 0x1F, 5));
    case 1:
      return out + F("VID(%X)\n", unsigned(w));
    case 2:
      return out + F("Y(%X)\n", unsigned(w));
    default: {
      // IEEE 754 half precision: exponent bits 14..10, fraction 9..0.
      const int e = (w >> 10) & 0x1F;
      const int m = w & 0x3FF;
      double v;
      if (e == 0)
        v = std::ldexp(double(m), -24);
      else if (e == 31)
        v = m ? NAN : INFINITY;
      else
        v = std::ldexp(double(m | 0x400), e - 25);
      return out + F((w & 0x8000) ? "Voltage(-%0.2f V)\n" : "Voltage(%0.2f V)\n", v);
    }
  }
}

const char* Pick(const char* const* texts, int index) { return texts[index]; }

}  // namespace

QString PMBusDecodeText(const QByteArray& cell, const QByteArray& previousCell, bool restartRow,
                        bool readRow) {
  if (cell.size() < 6 || quint8(cell[0]) != 3) return QString();
  const int command = quint8(cell[1]);
  const bool vout = command == 0x21 || command == 0x8B;
  const int mode = vout ? quint8(cell[2]) : 0;
  const int exponent = vout ? quint8(cell[3]) : 0;
  int h = vout ? quint8(cell[4]) : (quint8(cell[3]) << 8 | quint8(cell[4]));
  // The data bytes only: the acknowledge flags that follow them in the cell
  // are never taken as values.
  const QByteArray all = cell.mid(6);
  h = qMin(h, int(all.size()) / 2);
  const QByteArray data = all.left(h);
  QByteArray joined;
  if (previousCell.size() >= 8) {
    for (int i = 6; i < 9; ++i) joined.append(i < previousCell.size() ? previousCell[i] : char(0));
  }
  joined += data;
  const Decoder x(data, joined);
  const int n = x.n();
  QString t;
  auto header = [&](const QString& h2) { t += h2; };
  switch (command) {
    case 0x01:
      header(L("\nOPERATION(01)\n\n"));
      if (n >= 1) {
        const int v = x.b(0);
        t += x.ByteLine();
        t += F("b[7]:%s\n", (v & 0x80) ? "Output ON" : "Output OFF");
        if (v & 0x80) {
          static const char* const k54[4] = {"Nominal output voltage is set by VOUT_COMMAND",
                                             "Nominal output voltage is set by VOUT_MARGIN_LOW",
                                             "Nominal output voltage is set by VOUT_MARGIN_HIGH",
                                             "Nominal output voltage is set by AVS_VOUT_COMMAND"};
          t += F("b[5:4]:%s\n", Pick(k54, (v >> 4) & 3));
        } else {
          t += F("b[6]:%s\n",
                 (v & 0x40) ? "Set in the TOFF_DELAY and TOFF_DELAY" : "Output is turned off immediately");
        }
        t += F("b[1]:%s\n",
               (v & 2) ? "Nominal output voltage is updated" : "Nominal output voltage is not updated");
      }
      break;
    case 0x02:
      header(L("\nON_OFF_CONFIG (02)\n\n"));
      if (n >= 1) {
        const int v = x.b(0);
        t += x.ByteLine();
        t += F("b[4]:%s\n", (v & 0x10) ? "Unit does not power up until commanded by the CONTROL pin and "
                                         "OPERATION command"
                                       : "Unit powers up any time power is present regardless of state of "
                                         "the CONTROL pin");
        t += F("b[3]:%s\n", (v & 8)
                                ? "To start, the unit requires that the on/off portion of the OPERATION "
                                  "command is instructing the unit to run"
                                : "Unit ignores the on/off portion of the OPERATION command from serial bus");
        t += F("b[2]:%s\n", (v & 4) ? "Unit requires the CONTROL pin to be asserted to start the unit. "
                                      "Depending on bit [3]"
                                    : "Unit ignores the CONTROL pin");
        t += F("b[1]:%s\n", (v & 2) ? "Active high" : "Active low");
        t +=
            F("b[0]:%s\n", (v & 1) ? "Turn off the output and stop transferring energy to the output as fast "
                                     "as possible"
                                   : "Use the programmed turn off delay and fall time");
      }
      break;
    case 0x05:
      header(L("\nPAGE_PLUS_WRITE (05)\n\n"));
      if (n >= 5) {
        t += F("BLOCK COUNT(%02X)\n", unsigned(x.b(0)));
        t += F("PAGE NUMBER(%02X)\n", unsigned(x.b(1)));
        t += F("COMMADN CODE(%02X)\n", unsigned(x.b(2)));
        t += F("LOWER DATA BYTE(%02X)\n", unsigned(x.b(3)));
        t += F("UPPER DATA BYTE(%02X)\n", unsigned(x.b(4)));
      }
      break;
    case 0x06:
    case 0x30: {
      const QByteArray& in = restartRow ? joined : data;
      auto at = [&](int i) { return i < in.size() ? int(quint8(in[i])) : 0; };
      const int m = int(in.size());
      if (m <= 0) break;
      if (command == 0x06) {
        t += L("\nPAGE_PLUS_READ(06)\n");
        if (m > 0) t += F("BLOCK COUNT=%d\n", at(0));
        if (m > 1) t += F("PAGE NUMBER=%02X\n", unsigned(at(1)));
        if (m > 2) t += F("COMMAND CODE=%02X\n", unsigned(at(2)));
        if (restartRow) {
          if (m > 3) t += F("BLOCK COUNT=%d\n", at(3));
          if (m > 4) t += F("LOWER DATA BYTE=%02X\n", unsigned(at(4)));
          if (m > 5) t += F("UPPER DATA BYTE=%02X\n", unsigned(at(5)));
        }
      } else {
        t += L("\nCOEFFICIENTS(30)\n");
        if (m > 0) t += F("BYTE COUNT=%d\n", at(0));
        if (m > 1) t += F("COMMAND CODE=%02X\n", unsigned(at(1)));
        if (m > 2) t += at(2) ? L("READ(01)\n") : L("WRITE(00)\n");
        if (restartRow) {
          if (m > 3) t += F("BYTE COUNT=%d\n", at(3));
          if (m > 4) t += F("m: Low Byte=%02X\n", unsigned(at(4)));
          if (m > 5) t += F("m:High Byte=%02X\n", unsigned(at(5)));
          if (m > 6) t += F("b: Low Byte=%02X\n", unsigned(at(6)));
          if (m > 7) t += F("b:High Byte=%02X\n", unsigned(at(7)));
          if (m > 8) t += F("R: One Byte=%02X\n", unsigned(at(8)));
        }
      }
      break;
    }
    case 0x10:
      header(L("\nWRITE_PROTECT (10)\n\n"));
      if (n >= 1) {
        const int v = x.b(0);
        t += x.ByteLine();
        if (v == 0x80)
          t += L("Disable all writes except to the WRITE_PROTECT command");
        else if (v == 0x40)
          t += L("Disable all writes except to the WRITE_PROTECT, OPERATION and PAGE commands");
        else if (v >= 1 && v <= 3)
          t += L("Manufacturer specified");
        else if (v == 0)
          t += L("Enable writes to all commands");
        else
          t += L("Unknown");
      }
      break;
    case 0x19:
      header(L("\nCAPABILITY(19)\n\n"));
      if (n >= 1) {
        const int v = x.b(0);
        static const char* const kSpeed[4] = {"Maximum speed:100 kHz", "Maximum speed:400 kHz",
                                              "Maximum speed:1 MHz", "Reserved"};
        t += x.ByteLine();
        t += F("b[7]:%s\nb[6:5]:%s\nb[4]:%s\nb[3]:%s\nb[2]:%s",
               (v & 0x80) ? "Packet Error Checking is supported" : "Packet Error Checking not supported",
               kSpeed[(v >> 5) & 3], (v & 0x10) ? "Have a SMBALERT#" : "No SMBALERT#",
               (v & 8) ? "IEEE Half Precision Floating Point" : "LINEAR11/ULINEAR16/SLINEAR16/DIRECT",
               (v & 4) ? "AVSBus Supported" : "AVSBus Not Supported");
      }
      break;
    case 0x1A:
      header(L("\nQUERY(1A)\n\n"));
      if (n >= 1) {
        t += F("Block:%02X\n", unsigned(x.b(0)));
        t += F("Data:%02X\n", unsigned(x.b(1)));
        const int v = x.b(1);
        if (!readRow) {
          t += PMBusCommandText(v) + QLatin1Char('\n');
        } else {
          static const char* const kFormat[8] = {"Linear Data Format used",
                                                 "16 bit signed number",
                                                 "Reserved",
                                                 "Direct Mode Format used",
                                                 "8 bit unsigned number",
                                                 "VID Mode Format used",
                                                 "Manufacturer specific format used",
                                                 "Command does not return numeric data"};
          t += F("b[7]:%s\nb[6]:%s\nb[5]:%s\nb[4..2]:%s\n",
                 (v & 0x80) ? "Command is supported" : "Command is not supported",
                 (v & 0x40) ? "Command is supported for write" : "Command is not supported for write",
                 (v & 0x20) ? "Command is supported for read" : "Command is not supported for read",
                 kFormat[(v >> 2) & 7]);
        }
      }
      break;
    case 0x20:
      header(L("\nVOUT_MODE(20)\n\n"));
      if (n >= 1) {
        const int v = x.b(0);
        const int m = (v >> 5) & 3;
        t += x.ByteLine();
        if (m == 0)
          t += F("Mode:%s\nExponent(%X)\n", kVoutModes[m], unsigned(v & 0x1F));
        else if (m == 1)
          t += F("Mode:%s\nVID Type(%X)\n", kVoutModes[m], unsigned(v & 0x1F));
        else
          t += F("Mode:%s\nValue(%X)\n", kVoutModes[m], unsigned(v & 0x1F));
      }
      break;
    case 0x21:
    case 0x8B:
      if (mode > 3) break;
      header(command == 0x21 ? L("\nVOUT_COMMAND(21)\n\n") : L("\nREAD_VOUT(8B)\n\n"));
      if (n >= 2)
        t += VoutValue(x, mode, exponent);
      else if (n == 1)
        t += x.Incomplete();
      break;
    case 0x78:
      header(L("\nSTATUS_BYTE(78)\n\n"));
      if (n >= 1) t += x.ByteLine() + BitList(x.b(0), kStatusByte);
      break;
    case 0x79:
      header(L("\nSTATUS_WORD(79)\n\n"));
      if (n >= 2)
        t += x.WordLine() + BitList(x.b(0), kStatusByte) + BitList(x.b(1), kStatusWordHigh);
      else if (n == 1)
        t += x.Incomplete() + BitList(x.b(0), kStatusByte);
      break;
    case 0x7A:
    case 0x7B:
    case 0x7C:
    case 0x7D:
    case 0x7E:
    case 0x7F:
    case 0x81:
    case 0x82: {
      const char* const* texts = command == 0x7A   ? kStatusVout
                                 : command == 0x7B ? kStatusIout
                                 : command == 0x7C ? kStatusInput
                                 : command == 0x7D ? kStatusTemperature
                                 : command == 0x7E ? kStatusCml
                                 : command == 0x7F ? kStatusOther
                                 : command == 0x81 ? kStatusFans12
                                                   : kStatusFans34;
      header(QStringLiteral("\n%1(%2)\n\n").arg(PMBusCommandName(command), F("%02X", unsigned(command))));
      if (n >= 1) t += x.ByteLine() + BitList(x.b(0), texts, 7, command == 0x7D ? 4 : 0);
      break;
    }
    case 0x85:
      header(L("\nREAD_KWH_CONFIG(85)\n\n"));
      if (n >= 2) {
        static const char* const kOut[4] = {"Output energy units are mW-hours",
                                            "Output energy units are W-hours",
                                            "Output energy units are kW-hours", "Reserved"};
        static const char* const kIn[4] = {"Input energy units are mW-hours",
                                           "Input energy units are W-hours",
                                           "Input energy units are kW-hours", "Reserved"};
        for (int i = 0; i < 2; ++i) {
          const int v = x.b(i);
          t += F("%02X:\n", unsigned(v));
          if (i == 0)
            t += F("b[7]:%s\n", (v & 0x80) ? "READ_KWH_OUT is supported" : "READ_KWH_IN is not supported");
          else
            t += F("b[7]:%s\n", (v & 0x80) ? "READ_KWH_IN is supported" : "READ_KWH_IN is not supported");
          t += F("b[6:5]:%s\n", (i == 0 ? kOut : kIn)[(v >> 5) & 3]);
          t += F("b[4]:%s\n", (v & 0x10) ? "IEEE Single Precision format" : "Unsigned 32 bit integer");
          t += F("b[3]:%s\n",
                 (v & 8) ? "The reported value is non-volatile" : "The accumulated value is volatile");
        }
      }
      break;
    case 0x88:
    case 0x89:
    case 0x8A:
    case 0x8C:
    case 0x94:
    case 0x95:
    case 0x96:
    case 0x97: {
      const char* unit = command == 0x88 || command == 0x8A   ? "V"
                         : command == 0x89 || command == 0x8C ? "A"
                         : command == 0x94                    ? "%"
                         : command == 0x95                    ? "KHz"
                                                              : "W";
      header(QStringLiteral("\n%1(%2)\n\n").arg(PMBusCommandName(command), F("%02X", unsigned(command))));
      if (n >= 2)
        t += x.WordLine() + F("%f %s\n", PMBusLinear11(x.word()), unit);
      else if (n == 1)
        t += x.Incomplete();
      break;
    }
    case 0x8D:
    case 0x8E:
    case 0x8F:
    case 0x90:
    case 0x91:
    case 0x92:
    case 0x93:
    case 0xC0:
    case 0xC1:
    case 0xC2: {
      if (command >= 0xC0)
        header(F("\nMFR_MAX_TEMP_%d(%02X)\n\n", command - 0xC0 + 1, unsigned(command)));
      else if (command >= 0x90)
        header(F("\nREAD_FAN_SPEED_%d(%02X)\n\n", command - 0x90 + 1, unsigned(command)));
      else
        header(F("\nREAD_TEMPERATURE_%d(%02X)\n\n", command - 0x8D + 1, unsigned(command)));
      if (n >= 2) {
        const double v = PMBusLinear11(x.word());
        t += x.WordLine();
        if (command >= 0xC0)
          t += F("%.02f degree C\n", v);
        else if (command >= 0x90)
          t += F("%f RPM\n", v);
        else
          t += F("%f degree C\n", v);
      } else if (n == 1) {
        t += x.Incomplete();
      }
      break;
    }
    case 0x98:
      header(L("\nPMBUS_REVISION(98)\n\n"));
      if (n >= 1)
        t += x.ByteLine() + F("Part I Rev.:1.%d\nPart II Rev.:1.%d\n", (x.b(0) >> 4) & 0xF, x.b(0) & 0xF);
      break;
    case 0x9F:
      header(L("\nAPP_PROFILE_SUPPORT(9F)\n\n"));
      if (n >= 5) {
        t += F("Block Count(%02X)\n", unsigned(x.b(0)));
        t += F("1st APP PROFILE ID BYTE(%02X):\n", unsigned(x.b(1)));
        t += x.b(1) <= 3 ? L(kProfiles[x.b(1)]) + QLatin1Char('\n') : L("N/A\n");
        t += F("1st APP PROFILE REVISION BYTE(%02X)\n", unsigned(x.b(2)));
        t += F("2nd APP PROFILE ID BYTE(%02X)\n", unsigned(x.b(3)));
        t += F("2nd APP PROFILE REVISION BYTE(%02X)\n", unsigned(x.b(4)));
      }
      break;
    case 0xAC:
      header(L("\nMFR_PIN_ACCURACY(AC)\n\n"));
      if (n >= 1) t += x.ByteLine() + F("%0.2f\n", x.b(0) * 0.1);
      break;
    default:
      break;
  }
  return t;
}

bool PMBusRowDetail(zQListBase<PAReportRecord>* list, qint64 row, QString* text) {
  using Cell = cPAPMBus_FWData::Cell;
  if (!list || !text || row < 0 || row >= list->count()) return true;
  // Copies: a row read from a list being appended to is only valid until
  // the next read.
  const PAReportRecord current = list->constAt(row);
  const QByteArray cell = current.cells[Cell::kDataCell].toByteArray();
  const QByteArray previous =
      row > 0 ? list->constAt(row - 1).cells[Cell::kDataCell].toByteArray() : QByteArray();
  const bool restartRow = current.cells[Cell::kStatusCell].toInt() != 0;
  const bool readRow = current.cells[Cell::kRwCell].toInt() == kI2CRead;
  QByteArray data;
  if (cell.size() >= 6 && quint8(cell[0]) == 3) {
    const bool vout = quint8(cell[1]) == 0x21 || quint8(cell[1]) == 0x8B;
    const int h = vout ? quint8(cell[4]) : (quint8(cell[3]) << 8 | quint8(cell[4]));
    if (h == 0) return true;
    data = cell.mid(6, h);
  } else if (cell.size() >= 1 && quint8(cell[0]) == 2) {
    data = cell.mid(1, (cell.size() - 1) / 2);
  }
  if (data.isEmpty()) return true;
  QString out = PMBusDecodeText(cell, previous, restartRow, readRow);
  out += FormatRawDataText(data, 8, 0, QStringLiteral("[Raw Data]"), true, 0);
  *text = WrapCourierPre(out);
  return true;
}
