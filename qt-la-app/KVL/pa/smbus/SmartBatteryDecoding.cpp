#include "pa/smbus/SmartBatteryDecoding.h"

#include <algorithm>

namespace {

struct FlagName {
  int mask;
  const char* name;
};

const FlagName kModeFlags[] = {
    {0x0001, "INTERNAL_CHARGE_CONTROLLER "},
    {0x0002, "PRIMARY_BATTERY_SUPPORT "},
    {0x0080, "CONDITION_FLAG "},
    {0x0100, "CHARGE_CONTROLLER_ENABLED "},
    {0x0200, "PRIMARY_BATTERY "},
    {0x2000, "ALARM_MODE "},
    {0x4000, "CHARGER_MODE "},
    {0x8000, "CAPACITY_MODE "},
};

const FlagName kAlarmFlags[] = {
    {0x8000, "OVER_CHARGED_ALARM "},       {0x4000, "TERMINATE_CHARGE_ALARM "},    {0x2000, "Reserved "},
    {0x1000, "OVER_TEMP_ALARM "},          {0x0800, "TERMINATE_DISCHARGE_ALARM "}, {0x0400, "Reserved "},
    {0x0200, "REMAINING_CAPACITY_ALARM "}, {0x0100, "REMAINING_TIME_ALARM "},
};

const FlagName kStatusFlags[] = {
    {0x0080, "INITIALIZED "},
    {0x0040, "DISCHARGING "},
    {0x0020, "FULLY_CHARGED "},
    {0x0010, "FULLY_DISCHARGED "},
};

const char* const kErrorCodes[16] = {"None",
                                     "Busy",
                                     "ReservedCommand",
                                     "UnsupportedCommand",
                                     "AccessDenied",
                                     "Overflow/Underflow",
                                     "BadSize",
                                     "UnknownError",
                                     "--",
                                     "--",
                                     "--",
                                     "--",
                                     "--",
                                     "--",
                                     "--",
                                     "--"};

struct SpecVersion {
  int revision;
  int version;
  const char* name;
};

// Searched in order; the last row is the default.
const SpecVersion kSpecVersions[] = {
    {1, 1, "Version 1.0 "},
    {1, 2, "Version 1.1 "},
    {1, 3, "Version 1.1 with optional PEC support "},
    {0, 0, "Reserved "},
};

int Word(const int* values, int start) { return (values[start] & 0xFF) | ((values[start + 1] & 0xFF) << 8); }

QString Latin(const char* text) { return QString::fromLatin1(text); }

bool DecodeWord(const SbsCommand& row, const int* values, int count, int start, QString* out) {
  if (count < 2) return false;
  int v = Word(values, start);
  if (row.command == 0x04 || row.command == 0x0A || row.command == 0x0B) v = qint16(quint16(v));
  switch (row.format) {
    case kSbsHex:
      // The hex digits are upper case; the unit keeps its own case.
      *out = QStringLiteral("%1h %2").arg(
          QStringLiteral("%1").arg(v & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper(), Latin(row.unit));
      break;
    case kSbsDecimal:
      *out = QStringLiteral("%1 %2").arg(v).arg(Latin(row.unit));
      break;
    case kSbsBoolean:
      *out =
          QStringLiteral("%1 %2").arg(v ? QStringLiteral("TRUE") : QStringLiteral("FALSE"), Latin(row.unit));
      break;
    default:
      *out = QStringLiteral(" ");
      break;
  }
  return true;
}

bool DecodeModeFlags(const SbsCommand& row, const int* values, int count, int start, QString* out) {
  if (count < 2) return false;
  const int v = Word(values, start);
  for (const FlagName& f : kModeFlags)
    if (v & f.mask) *out += Latin(f.name);
  *out += Latin(row.unit);
  return true;
}

void AppendGroup(const FlagName* flags, int n, int v, const char* prefix, QString* out) {
  bool any = false;
  for (int i = 0; i < n; ++i) {
    if (!(v & flags[i].mask)) continue;
    if (!any) *out += Latin(prefix);
    any = true;
    *out += Latin(flags[i].name);
  }
  if (any) *out += QLatin1Char('}');
}

bool DecodeStatusFlags(const SbsCommand& row, const int* values, int count, int start, QString* out) {
  if (count < 2) return false;
  const int v = Word(values, start);
  AppendGroup(kAlarmFlags, int(std::size(kAlarmFlags)), v, "Alarms{", out);
  AppendGroup(kStatusFlags, int(std::size(kStatusFlags)), v, "Status{", out);
  *out += QStringLiteral("Error{%1}").arg(Latin(kErrorCodes[v & 0x0F]));
  *out += Latin(row.unit);
  return true;
}

bool DecodeSpecificationInfo(const SbsCommand& row, const int* values, int count, int start, QString* out) {
  if (count < 2) return false;
  const int v = Word(values, start);
  const int n = int(std::size(kSpecVersions));
  const SpecVersion* found = &kSpecVersions[n - 1];
  for (int i = 0; i < n - 1; ++i) {
    if (kSpecVersions[i].revision == (v & 0x0F) && kSpecVersions[i].version == ((v >> 4) & 0x0F)) {
      found = &kSpecVersions[i];
      break;
    }
  }
  *out = QStringLiteral("%1 Vscale=%2 IPScale=%3 %4")
             .arg(Latin(found->name))
             .arg((v >> 8) & 0x0F)
             .arg((v >> 12) & 0x0F)
             .arg(Latin(row.unit));
  return true;
}

bool DecodeDate(const SbsCommand& row, const int* values, int count, int start, QString* out) {
  if (count < 2) return false;
  const int v = Word(values, start);
  *out = QStringLiteral("%1/%2/%3 %4")
             .arg(v & 0x1F)
             .arg((v >> 5) & 0x0F)
             .arg(((v >> 9) & 0x7F) + 1980)
             .arg(Latin(row.unit));
  return true;
}

bool DecodeString(const SbsCommand&, const int* values, int count, int start, QString* out) {
  if (count < 1) return false;
  const int n = std::min(count, 511);
  out->reserve(n);
  for (int i = 0; i < n; ++i) {
    const int c = values[start + i];
    *out += (c >= 32 && c <= 126) ? QChar(c) : QLatin1Char('.');
  }
  return true;
}

bool DecodeNone(const SbsCommand&, const int*, int, int, QString*) { return true; }

#define SBS_WORD(cmd, name, unit, format) \
  { cmd, name, unit, format, 1, DecodeWord }
#define SBS_SPECIAL(cmd, name, unit, format, fn) \
  { cmd, name, unit, format, 1, fn }
#define SBS_RESERVED(cmd, name) \
  { cmd, name, " ", kSbsHex, 0, nullptr }

}  // namespace

const SbsCommand SbsCommandTable[64] = {
    SBS_WORD(0x00, "ManufacturerAccess", "", kSbsHex),
    SBS_WORD(0x01, "RemainingCapacityAlarm", "mAh/10mWh", kSbsDecimal),
    SBS_WORD(0x02, "RemainingTimeAlarm", "minutes", kSbsDecimal),
    SBS_SPECIAL(0x03, "BatteryMode", "(Unit:bitflags)", kSbsSpecial, DecodeModeFlags),
    SBS_WORD(0x04, "AtRate", "mA/10mW", kSbsDecimal),
    SBS_WORD(0x05, "AtRateTimeToFull", "minutes", kSbsDecimal),
    SBS_WORD(0x06, "AtRateTimeToEmpty", "minutes", kSbsDecimal),
    SBS_WORD(0x07, "AtRateOK", "boolean", kSbsBoolean),
    SBS_WORD(0x08, "Temperature", "0.1degreeK", kSbsDecimal),
    SBS_WORD(0x09, "Voltage", "mV", kSbsDecimal),
    SBS_WORD(0x0A, "Current", "mA", kSbsDecimal),
    SBS_WORD(0x0B, "AverageCurrent", "mA", kSbsDecimal),
    SBS_WORD(0x0C, "MaxError", "%", kSbsDecimal),
    SBS_WORD(0x0D, "RelativeStateOfCharge", "%", kSbsDecimal),
    SBS_WORD(0x0E, "AbsoluteStateOfCharge", "%", kSbsDecimal),
    SBS_WORD(0x0F, "RemainingCapacity", "mAh/10mWh", kSbsDecimal),
    SBS_WORD(0x10, "FullChargeCapacity", "mAh/10mWh", kSbsDecimal),
    SBS_WORD(0x11, "RunTimeToEmpty", "minutes", kSbsDecimal),
    SBS_WORD(0x12, "AverageTimeToEmpty", "minutes", kSbsDecimal),
    SBS_WORD(0x13, "AverageTimeToFull", "minutes", kSbsDecimal),
    SBS_WORD(0x14, "ChargingCurrent", "mA", kSbsDecimal),
    SBS_WORD(0x15, "ChargingVoltage", "mV", kSbsDecimal),
    SBS_SPECIAL(0x16, "BatteryStatus", "(Unit:bitflags)", kSbsHex, DecodeStatusFlags),
    SBS_WORD(0x17, "CycleCount", "count", kSbsDecimal),
    SBS_WORD(0x18, "DesignCapacity", "mAh/10mWh", kSbsDecimal),
    SBS_WORD(0x19, "DesignVoltage", "mV", kSbsDecimal),
    SBS_SPECIAL(0x1A, "SpecificationInfo", "unsigned int", kSbsSpecial, DecodeSpecificationInfo),
    SBS_SPECIAL(0x1B, "ManufactureDate", "D/M/Y", kSbsSpecial, DecodeDate),
    SBS_WORD(0x1C, "SerialNumber", "number", kSbsDecimal),
    SBS_RESERVED(0x1D, "reserved"),
    SBS_RESERVED(0x1E, "reserved"),
    SBS_RESERVED(0x1F, "reserved"),
    SBS_SPECIAL(0x20, "ManufacturerName", "string", kSbsSpecial, DecodeString),
    SBS_SPECIAL(0x21, "DeviceName", "string", kSbsSpecial, DecodeString),
    SBS_SPECIAL(0x22, "DeviceChemistry", "string", kSbsSpecial, DecodeString),
    SBS_SPECIAL(0x23, "ManufacturerData", "data", kSbsHex, DecodeNone),
    SBS_RESERVED(0x24, "reserved"),
    SBS_RESERVED(0x25, "reserved"),
    SBS_RESERVED(0x26, "reserved"),
    SBS_RESERVED(0x27, "reserved"),
    SBS_RESERVED(0x28, "reserved"),
    SBS_RESERVED(0x29, "resreved"),
    SBS_RESERVED(0x2A, "reserved"),
    SBS_RESERVED(0x2B, "reserved"),
    SBS_RESERVED(0x2C, "reserved"),
    SBS_RESERVED(0x2D, "resreved"),
    SBS_RESERVED(0x2E, "reserved"),
    SBS_SPECIAL(0x2F, "OptionalMfgFunction5", "data", kSbsHex, DecodeNone),
    SBS_RESERVED(0x30, "resreved"),
    SBS_RESERVED(0x31, "reserved"),
    SBS_RESERVED(0x32, "resreved"),
    SBS_RESERVED(0x33, "reserved"),
    SBS_RESERVED(0x34, "resreved"),
    SBS_RESERVED(0x35, "reserved"),
    SBS_RESERVED(0x36, "resreved"),
    SBS_RESERVED(0x37, "resreved"),
    SBS_RESERVED(0x38, "resreved"),
    SBS_RESERVED(0x39, "reserved"),
    SBS_RESERVED(0x3A, "reserved"),
    SBS_RESERVED(0x3B, "resreved"),
    SBS_SPECIAL(0x3C, "OptionalMfgFunction4", "word", kSbsHex, DecodeNone),
    SBS_SPECIAL(0x3D, "OptionalMfgFunction3", "word", kSbsHex, DecodeNone),
    SBS_SPECIAL(0x3E, "OptionalMfgFunction2", "word", kSbsHex, DecodeNone),
    SBS_SPECIAL(0x3F, "OptionalMfgFunction1", "word", kSbsHex, DecodeNone),
};

bool SbsCommandName(int command, QString* out) {
  if (quint32(command) > 63) {
    if (out) *out = QStringLiteral("Unknown");
    return false;
  }
  if (out) *out = QString::fromLatin1(SbsCommandTable[command].name);
  return true;
}

bool SbsDecodeValue(int command, const int* values, int count, int start, QString* out) {
  if (!out) return false;
  out->clear();
  if (quint32(command) > 63 || !values || count <= 0 || start < 0) return false;
  const SbsCommand& row = SbsCommandTable[command];
  if (!row.hasDecoder || !row.decode) {
    *out = QStringLiteral("---");
    return true;
  }
  if (!row.decode(row, values, count, start, out)) {
    out->clear();
    return false;
  }
  return true;
}
