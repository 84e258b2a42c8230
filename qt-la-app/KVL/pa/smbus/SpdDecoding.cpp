#include "pa/smbus/SpdDecoding.h"

#include "pa/smbus/Jep106Names.h"

#include <QStringList>

namespace {

QString Latin(const char* text) { return QString::fromLatin1(text); }

QString Hex(int v) { return QString::asprintf("%Xh", unsigned(v)); }

QString Ns(double value) { return QString::asprintf("%.3f ns", value); }

bool IsRegion(int offset) {
  return (offset >= 39 && offset <= 116) || (offset >= 122 && offset <= 125) ||
         (offset >= 128 && offset <= 145) || (offset >= 150 && offset <= 255);
}

bool ByteSizes(SpdDecodeContext&, int v, QString* out) {
  static const char* const kUsed[] = {"Undefined", "128", "176", "256"};
  const int used = v & 0x0F;
  const QString a = (used & 0x0C) ? QStringLiteral("Reserved") : Latin(kUsed[used]);
  const int size = (v >> 4) & 0x07;
  const QString b = size == 0 ? QStringLiteral("Undefined")
                              : (size == 1 ? QStringLiteral("256") : QStringLiteral("Reserved"));
  const QString c = (v & 0x80) ? QStringLiteral("0~116") : QStringLiteral("0~125");
  *out = a + QLatin1Char('/') + b + QLatin1Char('/') + c;
  return true;
}

bool Revision(SpdDecodeContext&, int v, QString* out) {
  *out = v == 0xFF ? QStringLiteral("Revision Undefined")
                   : QStringLiteral("Revision %1.%2").arg(v >> 4).arg(v & 0x0F);
  return true;
}

bool DeviceType(SpdDecodeContext&, int v, QString* out) {
  static const char* const kTypes[] = {"Reserved",
                                       "Standard FPM DRAM",
                                       "EDO",
                                       "Pipelined Nibble",
                                       "SDRAM",
                                       "ROM",
                                       "DDR SGRAM",
                                       "DDR SDRAM",
                                       "DDR2 SDRAM",
                                       "DDR2 SDRAM FB-DIMM",
                                       "DDR2 SDRAM FB-DIMM PROBE",
                                       "DDR3 SDRAM"};
  *out = v < 12 ? Latin(kTypes[v]) : QStringLiteral("Reserved");
  return true;
}

bool ModuleType(SpdDecodeContext&, int v, QString* out) {
  static const char* const kTypes[] = {"Undefined",
                                       "RDIMM (width = 133.35 mm nom)",
                                       "UDIMM (width = 133.35 mm nom)",
                                       "SO-DIMM (width = 67.6 mm nom)",
                                       "Micro-DIMM (width = TBD mm nom)",
                                       "Mini-RDIMM (width = 82.0 mm nom)",
                                       "Mini-UDIMM (width = 82.0 mm nom)",
                                       "Mini-CDIMM (width = 67.6 mm nom)",
                                       "72b-SO-UDIMM (width = 67.6 mm nom)",
                                       "72b-SO-RDIMM (width = 67.6 mm nom)",
                                       "72b-SO-CDIMM (width = 67.6 mm nom)",
                                       "LRDIMM (width = 133.35 mm nom)",
                                       "16b-SO-DIMM (width = 67.6 mm nom)",
                                       "32b-SO-DIMM (width = 67.6 mm nom)"};
  *out = v < 14 ? Latin(kTypes[v]) : QStringLiteral("Reserved");
  return true;
}

bool DensityBanks(SpdDecodeContext&, int v, QString* out) {
  static const char* const kDensity[] = {"256Mb", "512Mb", "1Gb", "2Gb", "4Gb", "8Gb", "16Gb"};
  static const char* const kBanks[] = {"3(8 banks)", "4(16 banks)", "5(32 banks)", "6(64 banks)"};
  const int d = v & 0x0F;
  const QString density = d < 7 ? Latin(kDensity[d]) : QStringLiteral("Reserved");
  const QString banks = (v & 0x40) ? QStringLiteral("Reserved") : Latin(kBanks[(v >> 4) & 3]);
  *out = QStringLiteral("Density= %1 Bank Addr= %2").arg(density, banks);
  return true;
}

bool Addressing(SpdDecodeContext&, int v, QString* out) {
  static const char* const kCol[] = {"9 Bits", "10 Bits", "11 Bits", "12 Bits"};
  static const char* const kRow[] = {"12 Bits", "13 Bits", "14 Bits", "15 Bits", "16 Bits"};
  const QString col = (v & 0x04) ? QStringLiteral("Reserved") : Latin(kCol[v & 3]);
  const int r = (v >> 3) & 7;
  const QString row = r < 5 ? Latin(kRow[r]) : QStringLiteral("Reserved");
  *out = QStringLiteral("Col= %1 Row= %2").arg(col, row);
  return true;
}

bool Voltage(SpdDecodeContext&, int v, QString* out) {
  static const char* const kVolts[] = {"1.5V",       "",      "1.5V 1.35V",       "1.35V",
                                       "1.5V 1.25V", "1.25V", "1.5V 1.35V 1.25V", "1.35V 1.25V"};
  *out = QStringLiteral("%1 operable").arg(Latin(kVolts[v & 7]));
  return true;
}

bool Organization(SpdDecodeContext&, int v, QString* out) {
  static const char* const kWidth[] = {"4 bits", "8 bits", "16 bits", "32 bits"};
  static const char* const kRanks[] = {"1 Rank", "2 Ranks", "3 Ranks", "4 Ranks"};
  const QString width = (v & 0x04) ? QStringLiteral("Reserved") : Latin(kWidth[v & 3]);
  const QString ranks = (v & 0x20) ? QStringLiteral("Reserved") : Latin(kRanks[(v >> 3) & 3]);
  *out = QStringLiteral("Width= %1 Rank= %2").arg(width, ranks);
  return true;
}

bool BusWidth(SpdDecodeContext&, int v, QString* out) {
  static const char* const kPrimary[] = {"8 bits", "16 bits", "32 bits", "64 bits"};
  static const char* const kExtension[] = {"0 bits(no extension)", "8 bits", "Reserved", "Reserved"};
  const QString primary = (v & 0x04) ? QStringLiteral("Reserved") : Latin(kPrimary[v & 3]);
  *out = QStringLiteral("Primary= %1 Extension= %2").arg(primary, Latin(kExtension[(v >> 3) & 3]));
  return true;
}

bool FineTimebase(SpdDecodeContext&, int v, QString* out) {
  const int divisor = v & 0x0F;
  *out = divisor ? QString::asprintf("Timebase: %.2f ps", double((v >> 4) & 0x0F) / divisor)
                 : QStringLiteral("Timebase: Undefined");
  return true;
}

bool Dividend(SpdDecodeContext&, int v, QString* out) {
  *out = QStringLiteral("Dividend: %1").arg(v);
  return true;
}

bool Divisor(SpdDecodeContext& context, int v, QString* out) {
  if (v == 0) {
    // A zero divisor leaves no timebase: later timings read "Undefined".
    context.mediumTimebaseNs = 0.0;
    *out = QStringLiteral("Divisor: 0 Timebase: Undefined");
    return true;
  }
  context.mediumTimebaseNs = double(context.mtbDividend) / v;
  *out = QString::asprintf("Divisor: %d Timebase: %.3f ns", v, context.mediumTimebaseNs);
  return true;
}

bool CycleTime(SpdDecodeContext& context, int v, QString* out) {
  const double ns = v * context.mediumTimebaseNs;
  *out =
      ns > 0 ? QString::asprintf("Coarse tCKmin: %.3f ns", ns) : QStringLiteral("Coarse tCKmin: Undefined");
  return true;
}

bool NoText(SpdDecodeContext&, int, QString*) { return true; }

QString CasList(int v, int first, bool topReserved) {
  QStringList items;
  for (int n = 0; n < 8; ++n) {
    if (!(v & (1 << n))) continue;
    items << ((topReserved && n == 7) ? QStringLiteral("Reserved") : QString::number(first + n));
  }
  return QStringLiteral("Actual CAS Latencies supported= ") +
         (items.isEmpty() ? QStringLiteral("-") : items.join(QStringLiteral(", ")));
}

bool CasLow(SpdDecodeContext&, int v, QString* out) {
  *out = CasList(v, 4, false);
  return true;
}

bool CasHigh(SpdDecodeContext&, int v, QString* out) {
  *out = CasList(v, 12, true);
  return true;
}

bool Timing(SpdDecodeContext& context, int v, QString* out) {
  *out = Ns(v * context.mediumTimebaseNs);
  return true;
}

bool UpperNibbles(SpdDecodeContext& context, int v, QString* out) {
  context.upperNibbles = v;
  *out = Hex(v);
  return true;
}

bool TimingLowNibble(SpdDecodeContext& context, int v, QString* out) {
  *out = Ns((v | (context.upperNibbles & 0x0F) << 8) * context.mediumTimebaseNs);
  return true;
}

bool TimingHighNibble(SpdDecodeContext& context, int v, QString* out) {
  *out = Ns((v | (context.upperNibbles & 0xF0) << 4) * context.mediumTimebaseNs);
  return true;
}

bool HexValue(SpdDecodeContext&, int v, QString* out) {
  *out = Hex(v);
  return true;
}

bool OptionalFeatures(SpdDecodeContext&, int v, QString* out) {
  if (!(v & 0x83)) {
    *out = QStringLiteral("No optional features supported");
    return true;
  }
  if (v & 0x01) *out += QStringLiteral("RZQ/6 ");
  if (v & 0x02) *out += QStringLiteral("RZQ/7 ");
  if (v & 0x80) *out += QStringLiteral("DLL-Off Mode ");
  *out += QStringLiteral("Supported");
  return true;
}

bool ThermalRefresh(SpdDecodeContext&, int v, QString* out) {
  if (v & 0x01) {
    *out = QStringLiteral("0-95 degree C supported; ");
    *out += (v & 0x02) ? QStringLiteral("1X") : QStringLiteral("2X");
    *out += QStringLiteral(" refresh at 85-95 degree C; ");
  } else {
    *out = QStringLiteral("0-85 degree C supported; ");
  }
  if (v & 0x04) *out += QStringLiteral("ASR supported; ");
  if (v & 0x08) *out += QStringLiteral("ODTS supported; ");
  if (v & 0x80) *out += QStringLiteral("PASR supported");
  return true;
}

bool ThermalSensor(SpdDecodeContext&, int v, QString* out) {
  *out = (v & 0x7F) ? QStringLiteral("Thermal sensor accuracy code %1; ").arg(v & 0x7F)
                    : QStringLiteral("Thermal sensor accuracy undefined; ");
  *out += (v & 0x80) ? QStringLiteral("Thermal sensor incorporated")
                     : QStringLiteral("Thermal sensor not incorporated");
  return true;
}

bool SdramDeviceType(SpdDecodeContext&, int v, QString* out) {
  static const char* const kLoading[] = {"Not specified", "Multi load stack", "Single load stack",
                                         "Reserved"};
  static const char* const kDies[] = {"Not specified", "Single die", "2 die", "4 die", "8die"};
  const int dies = (v >> 4) & 7;
  *out = QStringLiteral("Signal Loading= %1 DieCount= %2 SDRAM Device Type= %3")
             .arg(Latin(kLoading[v & 3]), dies < 5 ? Latin(kDies[dies]) : QStringLiteral("Reserved"),
                  (v & 0x80) ? QStringLiteral("Non-Standard Device")
                             : QStringLiteral("Standard Monolithic DRAM Device"));
  return true;
}

bool ManufacturerLsb(SpdDecodeContext& context, int v, QString* out) {
  context.jedecBank = (v & 0x7F) + 1;
  *out = Hex(v);
  return true;
}

bool ManufacturerMsb(SpdDecodeContext& context, int v, QString* out) {
  const char* name = Jep106Name(context.jedecBank, v);
  *out = name ? Latin(name) : Hex(v);
  return true;
}

QString Bcd(int v, const char* label, int base) {
  if ((v & 0x0F) > 9 || v > 159) return QString::asprintf("%s: Invalid BCD (%02Xh)", label, unsigned(v));
  return QStringLiteral("%1: %2").arg(Latin(label)).arg(base + (v >> 4) * 10 + (v & 0x0F));
}

bool Year(SpdDecodeContext&, int v, QString* out) {
  *out = Bcd(v, "Year", 2000);
  return true;
}

bool Week(SpdDecodeContext&, int v, QString* out) {
  *out = Bcd(v, "Week", 0);
  return true;
}

}  // namespace

const SpdField SpdFieldTable[51] = {
    {0, "Number of Bytes Used/SPD Device Size/CRC Coverage", ByteSizes},
    {1, "SPD Revision", Revision},
    {2, "Key Byte/DRAM Device Type", DeviceType},
    {3, "Key Byte/Module Type", ModuleType},
    {4, "SDRAM Density and Banks", DensityBanks},
    {5, "SDRAM Addressing", Addressing},
    {6, "Module Nominal Voltage(VDD)", Voltage},
    {7, "Module Organization", Organization},
    {8, "Module Memory Bus Width", BusWidth},
    {9, "Fine Timebase (FTB) Dividend/Divisor", FineTimebase},
    {10, "Medium Timebase (MTB) Dividend", Dividend},
    {11, "Medium Timebase (MTB) Divisor", Divisor},
    {12, "SDRAM Minimum Cycle Time (tCKmin)", CycleTime},
    {13, "Reserved", NoText},
    {14, "CAS Latencies Supported(LSB)", CasLow},
    {15, "CAS Latencies Supported(MSB)", CasHigh},
    {16, "Minimum CAS Latency Time(tAAmin)", Timing},
    {17, "Minimum Write Recovery Time(tWRmin)", Timing},
    {18, "Minimum RAS# to CAS# Delay Time(tRCDmin)", Timing},
    {19, "Minimum Row Active to Row Active Delay Time(tRRDmin)", Timing},
    {20, "Minimum Row Precharge Delay Time(tRPmin)", Timing},
    {21, "Upper Nibbles for tRAS and tRC", UpperNibbles},
    {22, "Minimum Active to Precharge Delay Time(tRASmin LSB)", TimingLowNibble},
    {23, "Minimum Active to Active/Refresh Delay Time(tRCmin LSB)", TimingHighNibble},
    {24, "Minimum Refresh Recovery Delay Time(tRFCmin LSB)", HexValue},
    {25, "Minimum Refresh Recovery Delay Time(tRFCmin MSB)", HexValue},
    {26, "Minimum Internal Write to Read Command Delay Time(tWTRmin)", Timing},
    {27, "Minimum Internal Read to Precharge Command Delay Time(tRTPmin)", Timing},
    {28, "Upper Nibble for tFAW", UpperNibbles},
    {29, "Minimum Four Activate Window Delay Time(tFAWmin)", TimingLowNibble},
    {30, "SDRAM Optional Features", OptionalFeatures},
    {31, "SDRAM Thermal and Refresh Options", ThermalRefresh},
    {32, "Module Thermal Sensor", ThermalSensor},
    {33, "SDRAM Device Type", SdramDeviceType},
    {34, "Fine Offset for SDRAM Minimum Cycle Time(tCKmin)", HexValue},
    {35, "Fine Offset for Minimum CAS Latency Time(tAAmin)", HexValue},
    {36, "Fine Offset for Minimum RAS# to CAS# Delay Time(tRCDmin)", HexValue},
    {37, "Fine Offset for Minimum Row Precharge Delay Time(tRPmin)", HexValue},
    {38, "Fine Offset for Minimum Active to Active/Refresh Delay Time(tRCmin)", HexValue},
    {117, "Module Manufacturer ID Code(LSB)", ManufacturerLsb},
    {118, "Module Manufacturer ID Code(MSB)", ManufacturerMsb},
    {119, "Module Manufacturing Location", HexValue},
    {120, "Module Manufacturing Date", Year},
    {121, "Module Manufacturing Date", Week},
    {126, "SPD Cyclical Redundancy Code", HexValue},
    {127, "SPD Cyclical Redundancy Code", HexValue},
    {146, "Module Revision Code", HexValue},
    {147, "Module Revision Code", HexValue},
    {148, "DRAM Manufacturer ID Code(LSB)", ManufacturerLsb},
    {149, "DRAM Manufacturer ID Code(MSB)", ManufacturerMsb},
    {-1, nullptr, nullptr},
};

namespace {

const SpdField* FindField(int offset) {
  for (const SpdField* f = SpdFieldTable; f->offset >= 0; ++f)
    if (f->offset == offset) return f;
  return nullptr;
}

}  // namespace

void SpdRegionName(int offset, QString* out) {
  if (!out) return;
  if (offset >= 39 && offset <= 59)
    *out = QStringLiteral("Reserved");
  else if (offset >= 60 && offset <= 116)
    *out = QStringLiteral("Module Type Specific Section");
  else if (offset >= 122 && offset <= 125)
    *out = QStringLiteral("Module Serial Number");
  else if (offset >= 128 && offset <= 145)
    *out = QStringLiteral("Module Part Number");
  else if (offset >= 150 && offset <= 175)
    *out = QStringLiteral("Manufacturer Specific Data");
  else if (offset >= 176 && offset <= 255)
    *out = QStringLiteral("Open for Customer Use");
  else
    out->clear();
}

bool SpdByteName(int offset, QString* out) {
  if (!out) return false;
  if (IsRegion(offset)) {
    SpdRegionName(offset, out);
    return true;
  }
  const SpdField* f = FindField(offset);
  *out = f ? QString::fromLatin1(f->name) : QStringLiteral("Unknown");
  return true;
}

bool SpdDecodeByte(SpdDecodeContext& context, int offset, const int* values, int count, int start,
                   QString* out) {
  if (!out) return false;
  out->clear();
  if (!values || count <= 0 || start < 0) return false;
  if (IsRegion(offset)) return true;
  const SpdField* f = FindField(offset);
  if (!f) return true;
  // A sequential read names only its first offset: the first byte is the
  // one stored there.
  const int v = values[start] & 0xFF;
  if (!f->decode(context, v, out)) {
    out->clear();
    return false;
  }
  return true;
}

void SpdSetDividend(SpdDecodeContext& context, int value) { context.mtbDividend = value; }
