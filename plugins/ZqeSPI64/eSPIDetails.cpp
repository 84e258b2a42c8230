#include "eSPIDetails.h"

#include <cstdarg>
#include <cstdio>

#include "eSPITables.h"

namespace espi {
namespace {

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

enum FieldType { kPlain, kEnum, kBitSet };

struct ValueName {
  uint32_t value;
  const char* name;
};

struct RegisterField {
  int high;
  int low;
  const char* name;
  FieldType type;
  int addend;
  std::vector<ValueName> values;
};

struct ConfigRegister {
  uint32_t first;
  uint32_t last;
  const char* name;
  std::vector<RegisterField> fields;
};

const std::vector<ValueName> kPayload = {{1, "64 bytes"}, {2, "128 bytes"}, {3, "256 bytes"}};
const std::vector<ValueName> kReadRequest = {{1, "64 bytes"},  {2, "128 bytes"},  {3, "256 bytes"},
                                             {4, "512 bytes"}, {5, "1024 bytes"}, {6, "2048 bytes"},
                                             {7, "4096 bytes"}};
const std::vector<ValueName> kFrequency = {
    {0, "20MHz"}, {1, "25MHz"}, {2, "33MHz"}, {3, "50MHz"}, {4, "66MHz"}};

const std::vector<ConfigRegister>& Registers() {
  static const std::vector<ConfigRegister> registers = {
      {0x000, 0x003, "Reserved", {}},
      {0x004,
       0x007,
       "Device Information",
       {{31, 8, "Reserved", kPlain, 0, {}}, {7, 0, "Version ID", kPlain, 0, {}}}},
      {0x008,
       0x00B,
       "General Capabilities and Configurations",
       {{31, 31, "CRC Checking Enable", kPlain, 0, {}},
        {30, 30, "Response Modifier Enable", kPlain, 0, {}},
        {29, 29, "RTC-Integrated-BMC", kPlain, 0, {}},
        {28, 28, "Alert Mode", kPlain, 0, {}},
        {27, 26, "I/O Mode Select", kEnum, 0, {{0, "Single I/O"}, {1, "Dual I/O"}, {2, "Quad I/O"}}},
        {25,
         24,
         "I/O Mode Support",
         kEnum,
         0,
         {{0, "Single I/O"},
          {1, "Single and Dual I/O"},
          {2, "Single and Quad I/O"},
          {3, "Single, Dual and Quad I/O"}}},
        {23,
         23,
         "Open Drain Alert# Select",
         kEnum,
         0,
         {{0, "Alert# pin is a driven output"}, {1, "Alert# pin is an open-drain output"}}},
        {22, 20, "Operating Frequency", kEnum, 0, kFrequency},
        {19, 19, "Open Drain Alert# Supported", kPlain, 0, {}},
        {18, 16, "Maximum Frequency Supported", kEnum, 0, kFrequency},
        {15, 12, "Maximum WAIT STATE Allowed", kPlain, 16, {}},
        {7,
         0,
         "Channel Supported",
         kBitSet,
         0,
         {{1, "Peripheral Channel"},
          {2, "Virtual Wire Channel"},
          {4, "OOB Message Channel"},
          {8, "Flash Access Channel"}}}}},
      {0x00C, 0x00F, "Reserved", {}},
      {0x010,
       0x013,
       "Channel 0 Capabilities and Configurations",
       {{14, 12, "Peripheral Channel Maximum Read Request Size", kEnum, 0, kReadRequest},
        {10, 8, "Peripheral Channel Maximum Payload Size Selected", kEnum, 0, kPayload},
        {6, 4, "Peripheral Channel Maximum Payload Size Supported", kEnum, 0, kPayload},
        {2, 2, "Bus Master Enable", kPlain, 0, {}},
        {1, 1, "Peripheral Channel Ready", kPlain, 0, {}},
        {0, 0, "Peripheral Channel Enable", kPlain, 0, {}}}},
      {0x014, 0x01F, "Reserved", {}},
      {0x020,
       0x023,
       "Channel 1 Capabilities and Configurations",
       {{21, 16, "Operating Maximum Virtual Wire Count", kPlain, 1, {}},
        {13, 8, "Maximum Virtual Wire Count Supported", kPlain, 1, {}},
        {1, 1, "Virtual Wire Channel Ready", kPlain, 0, {}},
        {0, 0, "Virtual Wire Channel Enable", kPlain, 0, {}}}},
      {0x024, 0x02F, "Reserved", {}},
      {0x030,
       0x033,
       "Channel 2 Capabilities and Configurations",
       {{10, 8, "OOB Message Channel Maximum Payload Size Selected", kEnum, 0, kPayload},
        {6, 4, "OOB Message Channel Maximum Payload Size Supported", kEnum, 0, kPayload},
        {1, 1, "OOB Message Channel Ready", kPlain, 0, {}},
        {0, 0, "OOB Message Channel Enable", kPlain, 0, {}}}},
      {0x034, 0x03F, "Reserved", {}},
      {0x040,
       0x040,
       "Channel 3 Capabilities and Configurations",
       {{31, 24, "RPMC OP1 Opcode on the 1st RPMC Flash device", kPlain, 0, {}},
        {23, 20, "RPMC Counter on the 1st RPMC Flash device(0-based)", kPlain, 0, {}},
        {17,
         16,
         "Flash Sharing Capability Supported (Target/Controller Attached Flash Sharing)",
         kEnum,
         0,
         {{0, "Not Supported/Supported"},
          {1, "Not Supported/Supported"},
          {2, "Supported/Not Supported"},
          {3, "Supported/Supported"}}},
        {14, 12, "Flash Access Channel Maximum Read Request Size", kEnum, 0, kReadRequest},
        {11,
         11,
         "Flash Sharing Mode",
         kEnum,
         0,
         {{0, "Master attached flash sharing"}, {1, "Slave attached flash sharing"}}},
        {10, 8, "Flash Access Channel Maximum Payload Size Selected", kEnum, 0, kPayload},
        {7, 5, "Flash Access Channel Maximum Payload Size Supported", kEnum, 0, kPayload},
        {4,
         2,
         "Flash Block Erase Size",
         kEnum,
         0,
         {{1, "4 KBytes"},
          {2, "64 KBytes"},
          {3, "Both 4 Kbytes and 64 Kbytes are supported"},
          {4, "128 Kbytes"},
          {5, "256 Kbytes"}}},
        {1, 1, "Flash Access Channel Ready", kPlain, 0, {}},
        {0, 0, "Flash Access Channel Enable", kPlain, 0, {}}}},
      {0x041, 0x043, "Reserved", {}},
      {0x044,
       0x044,
       "Channel 3 Capabilities and Configurations 2",
       {{25, 22, "RPMC Counter on the 1st RPMC Flash device(0-based)", kPlain, 0, {}},
        {21, 16, "Target RPMC Supported(1-based)", kPlain, 0, {}},
        {15,
         8,
         "Target Flash Erase Block Size",
         kBitSet,
         0,
         {{4, "4 Kbytes"}, {32, "32 Kbytes"}, {64, "64 Kbytes"}, {128, "128 Kbytes"}}},
        {2,
         0,
         "Target Maximum Read Request Size Supported",
         kEnum,
         0,
         {{0, "64 KBytes"},
          {1, "64 KBytes"},
          {2, "128 KByte"},
          {3, "256 KByte"},
          {4, "512 KByte"},
          {5, "1024 KByte"},
          {6, "2048 KByte"},
          {7, "4096 KByte"}}}}},
      {0x045, 0x047, "Reserved", {}},
      {0x048,
       0x048,
       "Channel 3 Capabilities and Configurations 3",
       {{31, 24, "RPMC OP1 Opcode on the 2nd RPMC Flash device", kPlain, 0, {}},
        {23, 20, "RPMC Counter on the 2nd RPMC Flash device(0-based)", kPlain, 0, {}}}},
      {0x049, 0x04B, "Reserved", {}},
      {0x04C,
       0x04C,
       "Channel 3 Capabilities and Configurations 4",
       {{31, 24, "RPMC OP1 Opcode on the 4th RPMC Flash device", kPlain, 0, {}},
        {23, 20, "RPMC Counter on the 4th RPMC Flash device(0-based)", kPlain, 0, {}},
        {15, 8, "RPMC OP1 Opcode on the 3rd RPMC Flash device", kPlain, 0, {}},
        {7, 4, "RPMC Counter on the 3rd RPMC Flash device(0-based)", kPlain, 0, {}}}},
      {0x04D, 0x7FF, "Reserved", {}},
      {0x800, 0xFFF, "Platform Specific registers", {}},
  };
  return registers;
}

const ConfigRegister* FindRegister(uint32_t address) {
  for (const ConfigRegister& r : Registers())
    if (address >= r.first && address <= r.last) return &r;
  return nullptr;
}

struct Wire {
  int high;
  int low;
  const char* name;
  bool valid;  // carries a valid bit at bit + 4
  int addend;
  std::vector<ValueName> values;
};

struct WireGroup {
  uint8_t index;
  const char* name;
  std::vector<Wire> wires;
};

Wire One(int bit, const char* name) { return Wire{bit, bit, name, true, 0, {}}; }

const std::vector<WireGroup>& Groups() {
  static const std::vector<WireGroup> groups = {
      {0x00,
       "Interrupt Event 0",
       {{7, 7, "Interrupt Level", false, 0, {{0, "Low"}, {1, "High"}}},
        {6, 0, "Interrupt Line", false, 0, {}}}},
      {0x01,
       "Interrupt Event 1",
       {{7, 7, "Interrupt Level", false, 0, {{0, "Low"}, {1, "High"}}},
        {6, 0, "Interrupt Line", false, 128, {}}}},
      {0x02, "System Event 2", {One(2, "SLP_S5#"), One(1, "SLP_S4#"), One(0, "SLP_S3#")}},
      {0x03, "System Event 3", {One(2, "OOB_RST_WARN"), One(1, "PLTRST#"), One(0, "SUS_STAT#")}},
      {0x04, "System Event 4", {One(3, "PME#"), One(2, "WAKE#"), One(0, "OOB_RST_ACK")}},
      {0x05,
       "System Event 5",
       {{3,
         3,
         "SLAVE_BOOT_LOAD_STATUS",
         true,
         0,
         {{0, "Boot image corrupted"}, {1, "Boot code load successful"}}},
        One(2, "ERROR_NONFATAL"),
        One(1, "ERROR_FATAL"),
        One(0, "SLAVE_BOOT_LOAD_DONE")}},
      {0x06, "System Event 6", {One(3, "HOST_RST_ACK"), One(2, "RCIN#"), One(1, "SMI#"), One(0, "SCI#")}},
      {0x07, "System Event 7", {One(2, "NMIOUT#"), One(1, "SMIOUT#"), One(0, "HOST_RST_WARN")}},
      {0x40, "Platform Specific (40h)", {One(0, "SUS_ACK#")}},
      {0x41,
       "Platform Specific (41h)",
       {One(3, "SLP_A# (SLP_M#)"), One(1, "SUS_PWRDN_ACK"), One(0, "SUS_WARN#")}},
      {0x42, "Platform Specific (42h)", {One(1, "SLP_WLAN#"), One(0, "SLP_LAN#")}},
      {0x43,
       "Platform Specific (43h)",
       {One(3, "PCH_TO_EC_GENERIC_3"), One(2, "PCH_TO_EC_GENERIC_2"), One(1, "PCH_TO_EC_GENERIC_1"),
        One(0, "PCH_TO_EC_GENERIC_0")}},
      {0x44,
       "Platform Specific (44h)",
       {One(3, "PCH_TO_EC_GENERIC_7"), One(2, "PCH_TO_EC_GENERIC_6"), One(1, "PCH_TO_EC_GENERIC_5"),
        One(0, "PCH_TO_EC_GENERIC_4")}},
      {0x45,
       "Platform Specific (45h)",
       {One(3, "EC_TO_PCH_GENERIC_3"), One(2, "EC_TO_PCH_GENERIC_2"), One(1, "EC_TO_PCH_GENERIC_1")}},
      {0x46,
       "Platform Specific (46h)",
       {One(3, "EC_TO_PCH_GENERIC_7"), One(2, "EC_TO_PCH_GENERIC_6"), One(1, "EC_TO_PCH_GENERIC_5"),
        One(0, "EC_TO_PCH_GENERIC_4")}},
      {0x47, "Platform Specific (47h)", {One(0, "HOST_C10")}},
      {0x48,
       "Server PCH/SoC Event(48h)",
       {One(3, "SLV1_TO_PCH_GENERIC_3"), One(2, "SLV1_TO_PCH_GENERIC_2"), One(1, "SLV1_TO_PCH_GENERIC_1")}},
      {0x49,
       "Server PCH/SoC Event(49h)",
       {One(3, "SLV1_TO_PCH_GENERIC_7"), One(2, "SLV1_TO_PCH_GENERIC_6"), One(1, "SLV1_TO_PCH_GENERIC_5"),
        One(0, "SLV1_TO_PCH_GENERIC_4")}},
  };
  return groups;
}

const char* ValueNameOf(const std::vector<ValueName>& values, uint32_t value) {
  for (const ValueName& v : values)
    if (v.value == value) return v.name;
  return nullptr;
}

uint32_t Bits(uint32_t value, int high, int low) {
  const int width = high - low + 1;
  const uint32_t mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
  return (value >> low) & mask;
}

struct NamedByte {
  uint8_t code;
  const char* name;
};

const NamedByte kEcCommands[] = {{0x80, "RD_EC (Read Embedded Controller)"},
                                 {0x81, "WR_EC (Write Embedded Controller)"},
                                 {0x82, "BE_EC (Burst Enable Embedded Controller)"},
                                 {0x83, "BD_EC (Burst Disable Embedded Controller)"},
                                 {0x84, "QR_EC (Query Embedded Controller)"}};
const NamedByte kKbcCommands[] = {{0x20, "Read keyboard controller command byte"},
                                  {0x60, "Write keyboard controller command byte"},
                                  {0xA7, "Disable second PS/2 port"},
                                  {0xA8, "Enable second PS/2 port"},
                                  {0xA9, "Test second PS/2 port"},
                                  {0xAA, "Test PS/2 Controller"},
                                  {0xAB, "Test first PS/2 port"},
                                  {0xAC, "Diagnostic dump"},
                                  {0xAD, "Disable first PS/2 port"},
                                  {0xAE, "Enable first PS/2 port"},
                                  {0xC0, "Read Controller Input Port"},
                                  {0xC1, "Copy bits 0 to 3 of input port to status bits 4 to 7"},
                                  {0xC2, "Copy bits 4 to 7 of input port to status bits 4 to 7"},
                                  {0xD0, "Read Controller Output Port"},
                                  {0xD1, "Write next byte to Controller Output Port"},
                                  {0xD2, "Write next byte to first PS/2 port output buffer"},
                                  {0xD3, "Write next byte to second PS/2 port output buffer"},
                                  {0xD4, "Write next byte to second PS/2 port input buffer"}};
const char* const kEcStatus[8] = {"OBF", "IBF", nullptr, "CMD", "BURST", "SCI_EVT", "SMI_EVT", nullptr};
const char* const kKbcStatus[8] = {"OBF", "IBF", "FLG", "CMD", "INH", "TxTO/MOBF", "RxTO/TO", "PERR"};

template <size_t N>
const char* CommandName(const NamedByte (&table)[N], uint8_t code) {
  for (const NamedByte& c : table)
    if (c.code == code) return c.name;
  return nullptr;
}

}  // namespace

const char* ConfigRegisterName(uint32_t address) {
  const ConfigRegister* r = FindRegister(address);
  return r ? r->name : "Reserved";
}

void StatusBitLines(uint16_t status, std::vector<DetailLine>& out) {
  for (int bit = 15; bit >= 0; --bit) {
    if (!(status & (1u << bit))) continue;
    const char* name = StatusBitName(bit);
    out.push_back({{14, Printf("(Bit %d)", bit), 7}, {16, name ? name : "", 7}});
  }
}

void ConfigRegisterLines(uint32_t address, uint32_t value, std::vector<DetailLine>& out) {
  const ConfigRegister* r = FindRegister(address);
  if (!r) return;
  out.push_back({{1, r->name, 1}});
  for (const RegisterField& f : r->fields) {
    const uint32_t v = Bits(value, f.high, f.low);
    if (f.type == kPlain) {
      out.push_back({{1, Printf("%s = %d", f.name, int(v) + f.addend), 1}});
    } else if (f.type == kEnum) {
      if (const char* name = ValueNameOf(f.values, v))
        out.push_back({{1, Printf("%s = %s(%d)", f.name, name, int(v)), 1}});
    } else {
      for (const ValueName& bit : f.values)
        if (v & bit.value) out.push_back({{1, Printf("%s = %s(%d)", f.name, bit.name, int(bit.value)), 1}});
    }
  }
}

void VWireLines(uint8_t index, uint8_t data, std::vector<DetailLine>& out) {
  for (const WireGroup& g : Groups()) {
    if (g.index != index) continue;
    out.push_back({{1, g.name, 7}, {2, Printf("%02X", data), 5}});
    for (const Wire& w : g.wires) {
      const uint32_t v = Bits(data, w.high, w.low);
      std::string text;
      if (const char* name = ValueNameOf(w.values, v))
        text = name;
      else
        text = Printf("%d", int(v) + w.addend);
      if (w.valid) text += (data >> (w.low + 4)) & 1 ? "(Valid)" : "(Not Valid)";
      out.push_back({{1, w.name, 1}, {2, text, 2}});
    }
    return;
  }
}

void EcKbcLines(uint16_t port, bool read, uint8_t data, uint8_t lastCommand, std::vector<DetailLine>& out) {
  const bool ec = port == 0x62 || port == 0x66;
  const bool command = port == 0x64 || port == 0x66;
  if (port != 0x60 && port != 0x62 && port != 0x64 && port != 0x66) return;
  const int item = read ? 6 : 1;
  if (command && !read) {
    const char* name = ec ? CommandName(kEcCommands, data) : CommandName(kKbcCommands, data);
    out.push_back({{1, name ? Printf("0x%X %s", data, name) : Printf("0x%X Reserved", data), item}});
  } else if (command) {
    const char* const* names = ec ? kEcStatus : kKbcStatus;
    for (int bit = 7; bit >= 0; --bit)
      if ((data >> bit) & 1 && names[bit]) out.push_back({{4, Printf("[%d]%s: 1", bit, names[bit]), 2}});
  } else {
    const char* name = ec ? CommandName(kEcCommands, lastCommand) : CommandName(kKbcCommands, lastCommand);
    out.push_back(
        {{1, name ? name : "Unknown CMD", item}, {2, Printf("0x%X", data), 5}, {13, "EC/KBC Result", item}});
  }
}

void OobLines(const eSPIOobCollector& oob, std::vector<DetailLine>& out) {
  const eSPIByteBuffer& b = oob.Bytes();
  if (b.Size() == 0) return;
  auto targetText = [](uint8_t address) {
    const uint8_t a = address & 0xFE;
    const eSPIOobTarget* t = eSPIOobCollector::FindTarget(a);
    return t ? Printf("%s (%02X)", t->name, a) : Printf("Reserved (%02X)", a);
  };
  const uint8_t dst = b.At(0), code = b.At(1), count = b.At(2), src = b.At(3);
  out.push_back({{1, "Dst Slave Addr.", 1}, {2, targetText(dst), 5}});
  if (b.Size() < 2) return;
  const eSPIOobTarget* target = eSPIOobCollector::FindTarget(oob.Downstream() ? src : dst);
  const eSPIOobCommand* command = eSPIOobCollector::FindCommand(target, code);
  std::string codeText;
  if (target && target->commands.empty())
    codeText = Printf("%02X", code);
  else
    codeText = command ? Printf("%s (%02X)", command->name, code) : Printf("Reserved (%02X)", code);
  if (b.Size() >= 4) out.push_back({{1, "Src Slave Addr.", 1}, {2, targetText(src), 5}});
  out.push_back({{1, "Command Code", 1}, {2, codeText, 5}});
  if (b.Size() < 3) return;
  out.push_back({{1, "Byte Count", 1}, {2, Printf("%02X", count), 5}});
  size_t at = 4;
  if (const std::vector<const char*>* fields = oob.Fields(command)) {
    for (const char* field : *fields) {
      if (at >= b.Size()) return;
      out.push_back({{1, field, 1}, {2, Printf("%02X", b.At(at++)), 5}});
    }
  }
  const size_t first = at;
  while (at < b.Size()) {
    const size_t from = at;
    std::string bytes;
    for (int k = 0; k < 8 && at < b.Size(); ++k) bytes += Printf("%02X ", b.At(at++));
    const int lo = int(from - first), hi = int(at - first - 1);
    std::string name;
    if (hi == lo)
      name = (at == b.Size() && from == first) ? "Data" : Printf("Data [%d]", lo);
    else
      name = Printf("Data [%d:%d]", hi, lo);
    out.push_back({{1, name, 1}, {2, bytes, 5}});
  }
}

void RpmcLines(const eSPIRpmcCollector& rpmc, std::vector<DetailLine>& out) {
  const eSPIByteBuffer& b = rpmc.Bytes();
  if (b.Size() == 0) return;
  struct Field {
    const char* name;
    int size;
  };
  static const char* const kTitles[4] = {"Write Root Key Register(%x)", "Update HMAC Key Register(%x)",
                                         "Increment Monotonic Counter(%x)", "Request Monotonic Counter(%x)"};
  const int type = rpmc.CommandType(rpmc.Device());
  std::vector<Field> fields;
  auto add = [&fields](const char* name, int size) { fields.push_back(Field{name, size}); };
  if (!rpmc.CollectingResponse()) {
    add("Opcode", 1);
    add("CmdType", 1);
    add("CounterAddr[7:0]", 1);
    add("Reserved[7:0]", 1);
    switch (b.At(1)) {
      case 0:
        add("RootKey[255:0]", 32);
        add("TruncatedSign[223:0]", 28);
        break;
      case 1:
        add("Key Data[31:0]", 4);
        add("Signature[255:0]", 32);
        break;
      case 2:
        add("CounterData[31:0]", 4);
        add("Signature[255:0]", 32);
        break;
      case 3:
        add("Tag[95:0]", 12);
        add("Signature[255:0]", 32);
        break;
      default:
        break;
    }
    if (b.At(1) < 4) {
      char title[64];
      std::snprintf(title, sizeof title, kTitles[b.At(1)], b.At(1));
      out.push_back({{1, title, 1}});
    }
  } else if (type == 3) {
    add("Tag[95:0]", 12);
    add("CounterData[31:0]", 4);
    add("Signature[255:0]", 32);
  } else {
    add("ExtendedStatus[7:0]", 1);
  }
  size_t at = 0;
  for (const Field& f : fields) {
    if (at >= b.Size()) break;
    bool firstLine = true;
    for (int done = 0; done < f.size && at < b.Size();) {
      std::string bytes;
      for (int k = 0; k < 8 && done < f.size && at < b.Size(); ++k, ++done)
        bytes += Printf(k == 0 ? "%02X" : " %02X", b.At(at++));
      out.push_back({{1, firstLine ? f.name : "", 1}, {2, bytes, 5}});
      firstLine = false;
    }
  }
  if (rpmc.CollectingResponse() && type != 3 && b.Size() >= 1) {
    const uint8_t status = b.At(0);
    if (status == 0x80) {
      out.push_back({{2, "Successful completion", 5}});
      return;
    }
    struct Row {
      int bit;
      int types;  // mask of command types
      std::vector<const char*> lines;
    };
    static const std::vector<Row> rows = {
        {0, 0xF, {"[0]Busy executing OP1 command"}},
        {1,
         0x1,
         {"[1]Root Key Register Overwrite", "  or Counter Address out of range",
          "  or Truncated Signature mis-match error"}},
        {1, 0x2, {"[1]Montonic counter is uninitialized"}},
        {2,
         0xF,
         {"[2]Signature Mismatch", "  or Counter Address out of range", "  or Cmdtype is out of range",
          "  or Incorrect payload size is received"}},
        {3, 0xC, {"[3]HMAC Key Register uninitialized", "  or Monotonic counter uninitialized"}},
        {4, 0x4, {"[4]Counter Data Mismatch"}},
        {5, 0xF, {"[5]Fatal Error"}},
    };
    const int mask = type >= 0 && type < 4 ? 1 << type : 0xF;
    for (const Row& row : rows)
      if ((status >> row.bit) & 1 && (row.types & mask))
        for (const char* line : row.lines) out.push_back({{2, line, 5}});
  }
}

}  // namespace espi
