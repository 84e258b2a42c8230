#include "pa/hidoveri2c/HIDReportTables.h"

#include <iterator>

namespace HIDReportTables {

const DescriptorField HIDDescriptorFieldTable[15] = {
    {"wHIDDescLength(%04X)", 2, "%d bytes HID Descriptor"},
    {"bcdVersion(%04X)", 2, "Compliant with Version 1.00"},
    {"wReportDescLength(%04X)", 2, "%d bytes Report Descriptor"},
    {"wReportDescRegister(%04X)", 2, "Identifier to read Report Descriptor"},
    {"wInputRegister(%04X)", 2, "Identifier to read Input Report"},
    {"wMaxInputLength(%04X)", 2, "%d bytes length field of Input Report"},
    {"wOutputRegister(%04X)", 2, "Identifier to read Output Report"},
    {"wMaxOutputLength(%04X)", 2, "%d bytes length field of Output Report"},
    {"wCommandRegister(%04X)", 2, "Identifier for Command Register"},
    {"wDataRegister(%04X)", 2, "Identifier for Data Register"},
    {"wVendorID(%04X)", 2, "Vendor ID 0x%04X"},
    {"wProductID(%04X)", 2, "Device ID %04X"},
    {"wVersionID(%04X)", 2, "Version 1.%02X"},
    {"RESERVED(%08X)", 4, "RESERVED"},
    {nullptr, 0, nullptr},
};

QString DescriptorFieldText(int index, quint32 value) {
  if (index < 0 || index > 13) return QString();
  return QString::asprintf(HIDDescriptorFieldTable[index].field, value);
}

QString DescriptorFieldInformation(int index, quint32 value) {
  if (index < 0 || index > 13) return QString();
  if (index == 12) value &= 0xFF;
  const char* format = HIDDescriptorFieldTable[index].information;
  return QString::asprintf(format, value);
}

const ReportItem HIDReportItemTable[57] = {
    {"USAGE_PAGE", 0x05, 2, kUsagePage},
    {"USAGE_PAGE", 0x06, 3, kUsagePage},
    {"USAGE", 0x09, 2, kUsage},
    {"USAGE_MINIMUM", 0x19, 2, kUsage},
    {"USAGE_MAXIMUM", 0x29, 2, kUsage},
    {"DESIGNATOR_INDEX", 0x39, 2, kNone},
    {"DESIGNATOR_INDEX", 0x3A, 3, kNone},
    {"DESIGNATOR_INDEX", 0x3B, 5, kNone},
    {"DESIGNATOR_MINIMUM", 0x49, 2, kNone},
    {"DESIGNATOR_MINIMUM", 0x4A, 3, kNone},
    {"DESIGNATOR_MINIMUM", 0x4B, 5, kNone},
    {"DESIGNATOR_MAXIMUM", 0x59, 2, kNone},
    {"DESIGNATOR_MAXIMUM", 0x5A, 3, kNone},
    {"DESIGNATOR_MAXIMUM", 0x5B, 5, kNone},
    {"STRING_INDEX", 0x69, 2, kNone},
    {"STRING_INDEX", 0x6A, 3, kNone},
    {"STRING_INDEX", 0x6B, 5, kNone},
    {"STRING_MINIMUM", 0x79, 2, kNone},
    {"STRING_MINIMUM", 0x7A, 3, kNone},
    {"STRING_MINIMUM", 0x7B, 5, kNone},
    {"STRING_MAXIMUM", 0x89, 2, kNone},
    {"STRING_MAXIMUM", 0x8A, 3, kNone},
    {"STRING_MAXIMUM", 0x8B, 5, kNone},
    {"COLLECTION", 0xA1, 2, kCollection},
    {"END_COLLECTION", 0xC0, 1, kNone},
    {"INPUT", 0x81, 2, kMainItem},
    {"INPUT", 0x82, 3, kMainItem},
    {"OUTPUT", 0x91, 2, kMainItem},
    {"OUTPUT", 0x92, 3, kMainItem},
    {"FEATURE", 0xB1, 2, kMainItem},
    {"FEATURE", 0xB2, 3, kMainItem},
    {"LOGICAL_MINIMUM", 0x15, 2, kNone},
    {"LOGICAL_MINIMUM", 0x16, 3, kNone},
    {"LOGICAL_MINIMUM", 0x17, 5, kNone},
    {"LOGICAL_MAXIMUM", 0x25, 2, kNone},
    {"LOGICAL_MAXIMUM", 0x26, 3, kNone},
    {"LOGICAL_MAXIMUM", 0x27, 5, kNone},
    {"PHYSICAL_MINIMUM", 0x35, 2, kNone},
    {"PHYSICAL_MINIMUM", 0x36, 3, kNone},
    {"PHYSICAL_MINIMUM", 0x37, 5, kNone},
    {"PHYSICAL_MAXIMUM", 0x45, 2, kNone},
    {"PHYSICAL_MAXIMUM", 0x46, 3, kNone},
    {"PHYSICAL_MAXIMUM", 0x47, 5, kNone},
    {"UNIT_EXPONENT", 0x55, 2, kUnitExponent},
    {"UNIT", 0x65, 2, kUnit},
    {"UNIT", 0x66, 3, kUnit},
    {"UNIT", 0x67, 5, kUnit},
    {"REPORT_SIZE", 0x75, 2, kNone},
    {"REPORT_SIZE", 0x76, 3, kNone},
    {"REPORT_SIZE", 0x77, 5, kNone},
    {"REPORT_ID", 0x85, 2, kReportId},
    {"REPORT_COUNT", 0x95, 2, kNone},
    {"REPORT_COUNT", 0x96, 3, kNone},
    {"REPORT_COUNT", 0x97, 5, kNone},
    {"PUSH", 0xA4, 1, kNone},
    {"POP", 0xB4, 1, kNone},
    {"DELIMITER", 0xA9, 2, kDelimiter},
};

const ReportItem* FindReportItem(int prefix) {
  for (const ReportItem& item : HIDReportItemTable)
    if (item.prefix == prefix) return &item;
  return nullptr;
}

namespace {

struct Name {
  quint32 value;
  const char* name;
};

const Name kUsagePages[] = {
    {0x01, "Generic Desktop"},
    {0x02, "Simulation Controls"},
    {0x03, "VR Controls"},
    {0x04, "Sports Controls"},
    {0x05, "Gaming Controls"},
    {0x07, "Keyboard"},
    {0x08, "LEDs"},
    {0x09, "Button"},
    {0x0A, "Ordinals"},
    {0x0B, "Telephony Devices"},
    {0x0C, "Consumer Devices"},
    {0x0D, "Digitizers"},
    {0x10, "Unicode"},
    {0x14, "Alphnumeric Display"},
    {0x80, "Monitor"},
    {0x81, "Monitor Enumerated Values"},
    {0x82, "VESA Virtual Controls"},
    {0x83, "VESA Command"},
    {0x84, "Power Device"},
    {0x85, "Battery System"},
    {0xFF00, "Vendor Defined Page 1"},
};

const Name kDigitizerUsages[] = {
    {0x00, "Undefined"},
    {0x01, "Digitizer"},
    {0x02, "Pen"},
    {0x03, "Light Pen"},
    {0x04, "Touch Screen"},
    {0x05, "Touch Pad"},
    {0x06, "White Board"},
    {0x07, "Coordinate Measuring Machine"},
    {0x08, "3-D Digitizer"},
    {0x09, "Stereo Plotter"},
    {0x0A, "Articulated Arm"},
    {0x0B, "Armature"},
    {0x0C, "Multiple Point Digitizer"},
    {0x0D, "Free Space Wand"},
    {0x0E, "Configuration"},
    {0x20, "Stylus"},
    {0x21, "Puck"},
    {0x22, "Finger"},
    {0x30, "Tip Pressure"},
    {0x31, "Barrel Pressure"},
    {0x32, "In Range"},
    {0x33, "Touch"},
    {0x34, "Untouch"},
    {0x35, "Tap"},
    {0x36, "Quality"},
    {0x37, "Data Valid"},
    {0x38, "Transducer Index"},
    {0x39, "Tablet Function Keys"},
    {0x3A, "Program Change Keys"},
    {0x3B, "Battery Strength"},
    {0x3C, "Invert"},
    {0x3D, "X Tilt"},
    {0x3E, "Y Tilt"},
    {0x3F, "Azimuth"},
    {0x40, "Altitude"},
    {0x41, "Twist"},
    {0x42, "Tip Switch"},
    {0x43, "Secondary Tip Switch"},
    {0x44, "Barrel Switch"},
    {0x45, "Eraser"},
    {0x46, "Tablet Pick"},
    {0x47, "Confidence"},
    {0x48, "Width"},
    {0x49, "Height"},
    {0x51, "Contact Identifier"},
    {0x52, "Input Mode"},
    {0x53, "Device Identifier"},
    {0x54, "Contact count"},
    {0x55, "Contact Count Maximum"},
    {0x56, "Sacn Time"},
    {0x57, "Surface switch"},
    {0x58, "Button switch"},
    {0x59, "Pad Type"},
    {0x60, "Latency Mode"},
};

const Name kUnits[] = {
    {0x0, "None"},
    {0x11, "SI Lin:Distance"},
    {0x12, "SI Rot:Angular Pos"},
    {0x13, "Eng Lin:Distance"},
    {0x14, "Eng Rot:Angular Pos"},
    {0x101, "SI Lin:Mass"},
    {0x1001, "SI Lin:Time"},
    {0xF011, "SI Lin:Vel"},
    {0xF111, "SI Lin:Momentum"},
    {0xE011, "SI Lin:Acceleration"},
    {0xE111, "SI Lin:Force"},
    {0xE121, "SI Lin:Energy"},
    {0xF0D121, "SI Lin:Volts"},
    {0x100001, "SI Lin:Amps"},
    {0xF001, "SI Lin:Hertz"},
    {0xD121, "SI Lin:Power"},
    {0x10001, "SI Lin:Temperature"},
    {0x101001, "SI Lin:Battery Capacity"},
    {0xF012, "SI Rot:Angular Vel"},
    {0xE012, "SI Rot:Angular Aceel"},
    {0x103, "Eng Lin:Mass"},
    {0x1003, "Eng Lin:Time"},
    {0xF013, "Eng Lin:Vel"},
    {0xE013, "Eng Lin:Acceleration"},
    {0xE113, "Eng Lin:Force"},
    {0xE123, "Eng Lin:Energy"},
    {0xF0D123, "Eng Lin:Volts"},
    {0x100003, "Eng Lin:Amps"},
    {0xF003, "Eng Lin:Hertz"},
    {0xD123, "Eng Lin:Power"},
    {0x10003, "Eng Lin:Temperature"},
    {0x101003, "Eng Lin:Battrey Capacity"},
    {0xF113, "Eng Lin:Momentum"},
    {0xF014, "Eng Rot:Angular Vel"},
    {0xE014, "Eng Rot:Angular Accel"},
};

template <size_t N>
QString Lookup(const Name (&table)[N], quint32 value) {
  for (const Name& n : table)
    if (n.value == value) return QString::fromLatin1(n.name);
  return QString();
}

}  // namespace

QString UsagePageName(quint32 value) { return Lookup(kUsagePages, value); }
QString DigitizerUsageName(quint32 value) { return Lookup(kDigitizerUsages, value); }
QString UnitName(quint32 value) { return Lookup(kUnits, value); }

QString MainItemFlags(quint32 value) {
  static const char* const kTexts[9][2] = {{"Dat,", "Cnst,"},   {"Ary,", "Var,"},  {"Abs,", "Rel,"},
                                           {"NWrap,", "Wrap,"}, {"Lin,", "NLin,"}, {"Prf,", "NPrf,"},
                                           {"NNull,", "Null,"}, {"NVol,", "Vol,"}, {"Bit,", "Buf,"}};
  QString text;
  for (int bit = 0; bit < 8; ++bit) text += QLatin1String(kTexts[bit][(value >> bit) & 1]);
  if (value & 0x100) text += QLatin1String(kTexts[8][1]);
  text.chop(1);
  return text;
}

QString CommandOpCode(int code) {
  static const char* const kCodes[16] = {"RESERVED",  "RESET",    "GET_REPORT",      "SET_REPORT",
                                         "GET_IDLE",  "SET_IDLE", "GET_PROTOCOL",    "SET_PROTOCOL",
                                         "SET_POWER", "RESERVED", "RESERVED",        "RESERVED",
                                         "RESERVED",  "RESERVED", "VENDOR RESERVED", "RESERVED"};
  return QString::fromLatin1(kCodes[code & 0xF]);
}

QString ReportType(int type) {
  static const char* const kTypes[4] = {"RESERVED", "INPUT", "OUTPUT", "FEATURE"};
  return QString::fromLatin1(kTypes[type & 3]);
}

QString DecodeItemValue(ValueDecoder decoder, quint32 value) {
  switch (decoder) {
    case kUsagePage:
      return UsagePageName(value);
    case kUsage: {
      const QString name = DigitizerUsageName(value);
      return name.isEmpty() ? QStringLiteral("Vendor Usage") : name;
    }
    case kCollection:
      if (value == 0) return QStringLiteral("Physical");
      if (value == 1) return QStringLiteral("Application");
      if (value == 2) return QStringLiteral("Logical");
      return QString();
    case kMainItem:
      return MainItemFlags(value);
    case kUnitExponent: {
      static const char* const kExponents[16] = {"0",  "1",  "2",  "3",  "4",  "5",  "6",  "7",
                                                 "-8", "-7", "-6", "-5", "-4", "-3", "-2", "-1"};
      return QString::fromLatin1(kExponents[value & 0xF]);
    }
    case kUnit:
      return UnitName(value);
    case kReportId:
      return value == 0 ? QStringLiteral("Reserved") : QString();
    case kDelimiter:
      return (value & 1) ? QStringLiteral("Open") : QStringLiteral("Close");
    case kNone:
      break;
  }
  return QString();
}

}  // namespace HIDReportTables
