#include "pa/i3c/I3CNameTables.h"

namespace {

struct CccRange {
  int first;
  int last;
  const char* name;
};

// Codes not listed here keep an empty name; the table covers all 256.
const CccRange kCccNames[] = {
    {0x00, 0x00, "ENEC"},
    {0x01, 0x01, "DISEC"},
    {0x02, 0x02, "ENTAS0"},
    {0x03, 0x03, "ENTAS1"},
    {0x04, 0x04, "ENTAS2"},
    {0x05, 0x05, "ENTAS3"},
    {0x06, 0x06, "RSTDAA"},
    {0x07, 0x07, "ENTDAA"},
    {0x08, 0x08, "DEFTGTS"},
    {0x09, 0x09, "SETMWL"},
    {0x0A, 0x0A, "SETMRL"},
    {0x0B, 0x0B, "ENTTM"},
    {0x0C, 0x0C, "SETBUSCON"},
    {0x0D, 0x11, "MIPI Reserved"},
    {0x12, 0x12, "ENDXFER"},
    {0x13, 0x1F, "MIPI Reserved"},
    {0x28, 0x28, "SETXTIME"},
    {0x29, 0x29, "SETAASA"},
    {0x2A, 0x2A, "RSTACT"},
    {0x2B, 0x2B, "DEFGRPA"},
    {0x2C, 0x2C, "RSTGRPA"},
    {0x2D, 0x2D, "MLANE"},
    {0x2E, 0x48, "MIPI Sensor WG Reserved"},
    {0x49, 0x57, "MIPI Reserved for other WG's"},
    {0x58, 0x58, "DBGACTION"},
    {0x59, 0x5B, "MIPI Debug WG Reserved"},
    {0x5C, 0x60, "MIPI RIO WG Reserved"},
    {0x61, 0x61, "SETHID"},
    {0x62, 0x62, "DEVCTRL"},
    {0x63, 0x7F, "Vendor Extension"},
    {0x80, 0x80, "ENEC"},
    {0x81, 0x81, "DISEC"},
    {0x82, 0x82, "ENTAS0"},
    {0x83, 0x83, "ENTAS1"},
    {0x84, 0x84, "ENTAS2"},
    {0x85, 0x85, "ENTAS3"},
    {0x86, 0x86, "RSTDAA"},
    {0x87, 0x87, "SETDASA"},
    {0x88, 0x88, "SETNEWDA"},
    {0x89, 0x89, "SETMWL"},
    {0x8A, 0x8A, "SETMRL"},
    {0x8B, 0x8B, "GETMWL"},
    {0x8C, 0x8C, "GETMRL"},
    {0x8D, 0x8D, "GETPID"},
    {0x8E, 0x8E, "GETBCR"},
    {0x8F, 0x8F, "GETDCR"},
    {0x90, 0x90, "GETSTATUS"},
    {0x91, 0x91, "GETACCCR"},
    {0x92, 0x92, "ENDXFER"},
    {0x93, 0x93, "SETBRGTGT"},
    {0x94, 0x94, "GETMXDS"},
    {0x95, 0x95, "GETCAPS"},
    {0x96, 0x96, "SETROUTE"},
    {0x97, 0x97, "D2DXFER"},
    {0x98, 0x98, "SETXTIME"},
    {0x99, 0x99, "GETXTIME"},
    {0x9A, 0x9A, "RSTACT"},
    {0x9B, 0x9B, "SETGRPA"},
    {0x9C, 0x9C, "RSTGRPA"},
    {0x9D, 0x9D, "MLANE"},
    {0x9E, 0xBF, "MIPI Sensor WG Reserved"},
    {0xC0, 0xD6, "MIPI Reserved for other WG's"},
    {0xD7, 0xD7, "DBGOPCODE"},
    {0xD8, 0xD8, "DBGACTION"},
    {0xD9, 0xDA, "MIPI Debug WG Reserved"},
    {0xDB, 0xDF, "MIPI RIO WG Reserved"},
    {0xE0, 0xE0, "DEVCAP"},
    {0xE1, 0xFE, "Vendor Extension"},
    {0xFF, 0xFF, "MIPI Sensor WG Reserved"},
};

const CccRange kCccDescriptions[] = {
    {0x00, 0x00, "Enable Events"},
    {0x01, 0x01, "Disable Events"},
    {0x02, 0x05, "Enter Activity State"},
    {0x06, 0x06, "Reset Dynamic Addr"},
    {0x07, 0x07, "Enter DAA"},
    {0x08, 0x08, "Define Targets"},
    {0x09, 0x09, "Set Max Write Len"},
    {0x0A, 0x0A, "Set Max Read Len"},
    {0x0B, 0x0B, "Enter Test Mode"},
    {0x0C, 0x0C, "Set Bus Config"},
    {0x12, 0x12, "End HDR Transfer"},
    {0x20, 0x20, "Enter HDR-DDR"},
    {0x21, 0x21, "Enter HDR-TSP"},
    {0x22, 0x22, "Enter HDR-TSL"},
    {0x23, 0x23, "Enter HDR-BT"},
    {0x28, 0x28, "Set External Time"},
    {0x29, 0x29, "Set Addr=Static"},
    {0x2A, 0x2A, "Reset Action"},
    {0x2B, 0x2B, "Define Group Addr"},
    {0x2C, 0x2C, "Reset Group Addr"},
    {0x2D, 0x2D, "Multi-Lane Ctrl"},
    {0x60, 0x7F, "Vendor CCC"},
    {0x80, 0x80, "Enable Events [D]"},
    {0x81, 0x81, "Disable Events [D]"},
    {0x82, 0x85, "Enter Activity State [D]"},
    {0x86, 0x86, "Reset Dynamic Addr [D]"},
    {0x87, 0x87, "Set Dyn Addr from Static"},
    {0x88, 0x88, "Set New Dynamic Addr"},
    {0x89, 0x89, "Set Max Wr Len [D]"},
    {0x8A, 0x8A, "Set Max Rd Len [D]"},
    {0x8B, 0x8B, "Get Max Write Len"},
    {0x8C, 0x8C, "Get Max Read Len"},
    {0x8D, 0x8D, "Get PID"},
    {0x8E, 0x8E, "Get BCR"},
    {0x8F, 0x8F, "Get DCR"},
    {0x90, 0x90, "Get Status"},
    {0x91, 0x91, "Get Accept Controller Role"},
    {0x92, 0x92, "End HDR Transfer [D]"},
    {0x93, 0x93, "Set Bridge Target"},
    {0x94, 0x94, "Get Max Data Speed"},
    {0x95, 0x95, "Get Capabilities"},
    {0x96, 0x96, "Set Route"},
    {0x97, 0x97, "Device to Device Xfer"},
    {0x98, 0x98, "Get External Time"},
    {0x9A, 0x9A, "Reset Action [D]"},
    {0x9B, 0x9B, "Set Group Addr [D]"},
    {0x9C, 0x9C, "Reset Group Addr [D]"},
    {0x9D, 0x9D, "Multi-Lane Ctrl [D]"},
    {0xE0, 0xFE, "Vendor CCC"},
};

const char* const kStateNames[19] = {
    "IDLE",      "WAIT_ADDR",   "I2C_STATIC", "WAIT_CCC",  "TYPE_WAIT_DEFINING_BYTE",
    "Broadcast", "Direct",      "Private",    "Broadcast", "HDR",
    "HDR-DDR",   "HDR-TSP",     "HDR-TSL",    "HDR-BT",    "HDR-ML",
    "Hot-Join",  "HDR Restart", "HDR Exit",   "IBI"};
const char* const kKindNames[6] = {"", "DDR", "TSL", "TSP", "BT", "ML"};
const char* const kSymbolNames[18] = {"S",       "Sr",          "Address", "Wr",       "Rd",      "CCC",
                                      "Premble", "Data",        "A",       "N",        "Tbit",    "Parity",
                                      "P",       "HDR_RESTART", "HDR Cmd", "HDR Data", "HDR CRC", "HDR_EXIT"};
const char* const kErrorTexts[15] = {
    "",    "PEC", "DDR-CRC",  "DDR-Preamble", "DDR Parity",       "TE0",    "TE1", "TE2", "TE3",
    "TE4", "TE5", "DDR NACK", "Position",     "Clock Stretching", "Timeout"};

std::array<QString, 256>& CccNames() {
  static std::array<QString, 256> table;
  return table;
}

std::array<QString, kI3CCodeTextCount>& CodeTexts() {
  static std::array<QString, kI3CCodeTextCount> table;
  return table;
}

bool Build() {
  std::array<QString, 256>& names = CccNames();
  for (const CccRange& r : kCccNames)
    for (int c = r.first; c <= r.last; ++c) names[size_t(c)] = QString::fromLatin1(r.name);
  for (int k = 0; k < 8; ++k) names[size_t(0x20 + k)] = QStringLiteral("ENTHDR%1").arg(k);
  std::array<QString, kI3CCodeTextCount>& texts = CodeTexts();
  for (int i = 0; i < 19; ++i) texts[size_t(i)] = QString::fromLatin1(kStateNames[i]);
  for (int i = 0; i < 6; ++i) texts[size_t(32 + i)] = QString::fromLatin1(kKindNames[i]);
  for (int i = 0; i < 18; ++i) texts[size_t(48 + i)] = QString::fromLatin1(kSymbolNames[i]);
  return true;
}

}  // namespace

void InitI3CNameTables() {
  static const bool built = Build();
  Q_UNUSED(built);
}

const std::array<QString, 256>& I3CCccNameTable() {
  InitI3CNameTables();
  return CccNames();
}

const std::array<QString, kI3CCodeTextCount>& I3CCodeTextTable() {
  InitI3CNameTables();
  return CodeTexts();
}

QString I3CCccDescription(int ccc) {
  for (const CccRange& r : kCccDescriptions)
    if (ccc >= r.first && ccc <= r.last) return QString::fromLatin1(r.name);
  return QStringLiteral("Reserved CCC");
}

int ExpectedCccDataLength(int ccc) {
  switch (ccc) {
    case 0x00:
    case 0x01:
    case 0x0B:
    case 0x2A:
    case 0x80:
    case 0x81:
    case 0x87:
    case 0x88:
    case 0x8E:
    case 0x8F:
    case 0x91:
    case 0x9A:
      return 1;
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x06:
    case 0x20:
    case 0x21:
    case 0x22:
    case 0x23:
    case 0x29:
    case 0x82:
    case 0x83:
    case 0x84:
    case 0x85:
    case 0x86:
      return 0;
    case 0x09:
    case 0x0A:
    case 0x89:
    case 0x8A:
    case 0x8B:
    case 0x8C:
    case 0x90:
      return 2;
    case 0x8D:
      return 6;
    case 0x99:
      return 4;
    default:
      return -1;
  }
}

bool IsI3CReservedAddressByte(int byte) {
  static const int kReserved[] = {0x7C, 0x7D, 0xBC, 0xBD, 0xDC, 0xDD, 0xEC, 0xED,
                                  0xF4, 0xF5, 0xF8, 0xF9, 0xFD, 0xFE, 0xFF};
  for (int r : kReserved)
    if (r == byte) return true;
  return false;
}

QString I3CErrorText(int code) {
  if (code < 1 || code > 14) return QString();
  return QString::fromLatin1(kErrorTexts[code]);
}

QString I3C_CodeText(int value) {
  if (value & 0x20000) {
    const int ccc = value & 0xFF;
    return I3CCccNameTable()[size_t(ccc)] +
           QStringLiteral("(%1)").arg(QString::number(ccc, 16).rightJustified(2, QLatin1Char('0')).toUpper());
  }
  const int index = value & 0xFF;
  if (index >= kI3CCodeTextCount) return QString();
  return I3CCodeTextTable()[size_t(index)];
}
