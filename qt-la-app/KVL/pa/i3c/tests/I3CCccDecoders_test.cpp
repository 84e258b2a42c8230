#include "pa/i3c/I3CCccDecoders.h"
#include "pa/framework/PACellText.h"

#include <gtest/gtest.h>

namespace {

QString B(const char* s) { return HtmlBold(QString::fromLatin1(s)); }

struct DecoderCase {
  const char* name;
  int ccc;
  int state;
  int segment;
  int dataIndex;
  int value;
  int aux;
  QString text;  // exactly what the decoder appends
};

}  // namespace

// The bytes of each command at the places its decoder reads them, and at
// places it must leave alone.
TEST(I3CCccDecoders, FieldsOfEveryCommand) {
  const QString enec09 = "\n" + B("Enable Target Events Command Byte") +
                         " (09H)\n"
                         "  Bits  Field   Value  Meaning\n"
                         "  ----  ------  -----  -----------------------------------\n"
                         "  [3]   ENHJ    1      Enable Hot-Join event\n"
                         "  [1]   ENCR    0      CR Request unchanged\n"
                         "  [0]   ENINT   1      Enable Interrupt (IBI)\n";
  const QString disec0B = "\n" + B("Disable Target Events Command Byte") +
                          " (0BH)\n"
                          "  Bits  Field    Value  Meaning\n"
                          "  ----  -------  -----  -----------------------------------\n"
                          "  [3]   DISHJ    1      Disable Hot-Join event\n"
                          "  [1]   DISCR    1      Disable Controller-Role Request\n"
                          "  [0]   DISINT   1      Disable Interrupt (IBI)\n";
  const DecoderCase cases[] = {
      {"ENEC broadcast", 0x00, 5, 0, 0, 0x09, -1, enec09},
      {"ENEC direct answer", 0x80, 6, 1, 0, 0x09, -1, enec09},
      {"ENEC direct, defining position", 0x80, 6, 0, 0, 0x09, -1, ""},
      {"ENEC second byte", 0x00, 5, 0, 1, 0x09, -1, ""},
      {"DISEC", 0x01, 5, 0, 0, 0x0B, -1, disec0B},
      {"SETMWL MSB", 0x09, 5, 0, 0, 0x01, -1, "\n" + B("MWL MSB") + ": 01\n"},
      {"GETMWL LSB", 0x8B, 6, 1, 1, 0x20, -1, "\n" + B("MWL LSB") + ": 20\n"},
      {"MWL third byte", 0x09, 5, 0, 2, 0x20, -1, ""},
      {"MRL IBI size", 0x8C, 6, 1, 2, 0x08, -1, "\n" + B("IBI Payload Size") + ": 08\n"},
      {"DEFTGTS count", 0x08, 5, 0, 0, 0x02, -1, "\n" + B("Count") + ": 02\n\n"},
      {"DEFTGTS AC address", 0x08, 5, 0, 1, 0x12, -1, B("Dynamic Address of AC") + ": 12\n"},
      {"DEFTGTS AC static", 0x08, 5, 0, 4, 0x50, -1, B("Static Address") + ": 50\n"},
      {"DEFTGTS target 0", 0x08, 5, 0, 5, 0x22, -1, "\n" + B("Target or Group Address_0") + ": 22\n"},
      {"DEFTGTS target 0 DCR", 0x08, 5, 0, 6, 0x44, -1, B("DCR Type of Target or Group_0") + ": 44\n"},
      {"DEFTGTS target 1", 0x08, 5, 0, 9, 0x24, -1, "\n" + B("Target or Group Address_1") + ": 24\n"},
      {"DEFTGTS target 1 static", 0x08, 5, 0, 12, 0x51, -1, B("Static Address_1") + ": 51\n"},
      {"ENTTM exit", 0x0B, 5, 0, 0, 0x00, -1, "\n" + B("Test Mode Byte") + "Exit Test Mode(00)\n"},
      {"ENTTM reserved", 0x0B, 5, 0, 0, 0x07, -1, "\n" + B("Test Mode Byte") + "MIPI Reserved(07)\n"},
      {"SETBUSCON version", 0x0C, 5, 0, 0, 0x21, -1,
       "\n" + B("Context") +
           "[5]I3C Specification Editorial Revision(1)\n[4]I3C Specification Family(0)\n"
           "[3:0]I3C Specification Minor Version(1)\n"},
      {"SETBUSCON vendor", 0x0C, 5, 0, 0, 0xC5, -1, "\n" + B("Context") + "Vendor Custom(C5)\n"},
      {"SETBUSCON optional", 0x0C, 5, 0, 1, 0x33, -1, "\n" + B("Context") + "Optional(33)\n"},
      {"ENDXFER defining", 0x12, 5, 0, 0, 0xFC, -1,
       "\n" + B("Monitoring Device Early Termination Capability") + "(FC)\n"},
      {"ENDXFER data", 0x92, 6, 1, 0, 0x5C, -1, "\n" + B("Data") + ": 5C\n"},
      {"SETXTIME sync tick", 0x28, 5, 0, 0, 0x10, -1, "\n" + B("XTIME Sync Tick") + "(10)\n"},
      {"SETXTIME reserved", 0x28, 5, 0, 0, 0x1F, -1, "\n" + B("XTIME Reserved Sub-Command") + "(1F)\n"},
      {"SETXTIME data", 0x28, 5, 0, 2, 0x99, -1, B("Data byte 1") + ": 99\n"},
      {"XTIME data", 0x98, 6, 1, 1, 0x40, -1, B("Frequency") + ": 40\n"},
      {"XTIME extra", 0x98, 6, 1, 5, 0x40, -1, B("Extra byte 1") + ": 40\n"},
      {"RSTACT defining", 0x2A, 5, 0, 0, 0x82, -1, "\n" + B("Return Time to Reset Whole Target") + "(82)\n"},
      {"RSTACT reserved", 0x9A, 6, 0, 0, 0x10, -1, "\n" + B("Reserved") + "(10)\n"},
      {"RSTACT answer", 0x9A, 6, 1, 0, 0x10, -1, "\n" + B("Returned Data") + ": 10\n"},
      {"DEFGRPA", 0x2B, 5, 0, 1, 0x0F, -1, B("Group Descriptor: ") + "0F\n"},
      {"DEFGRPA address", 0x2B, 5, 0, 4, 0x30, -1, B("Dynamic Addr_1: ") + "30\n"},
      {"SETDASA to 01h", 0x87, 6, 1, 0, 0x10, 0x02, "\n" + B("7'h01(Static)") + B("/1'b0") + ": 08\n"},
      {"SETDASA static", 0x87, 6, 1, 0, 0x10, 0xA0, "\n" + B("Target Addr(Static)") + B("/W") + ": 08\n"},
      {"SETNEWDA", 0x88, 6, 1, 0, 0x13, -1, "\n" + B("New 7-bit Dynamic Address") + B("/1'b1") + ": 09\n"},
      {"SETGRPA", 0x9B, 6, 1, 0, 0x60, -1, "\n" + B("7-bit Group Address:") + "30 \n"},
      {"SETBRGTGT address", 0x93, 6, 1, 4, 0x22, -1, "\n" + B("Dynamic Address") + "_1: 11\n"},
      {"SETBRGTGT id", 0x93, 6, 1, 2, 0x22, -1, B("ID MSB") + "_0: 22\n"},
      {"SETROUTE count", 0x96, 6, 1, 0, 0x02, -1, "\n" + B("Count") + ": 02\n"},
      {"SETROUTE trans count", 0x96, 6, 1, 3, 0x05, -1, B("Start Trans Count") + "_0: 05\n"},
      {"D2DXFER receivers", 0x97, 6, 0, 1, 0x12, -1, "\n" + B("Receiver(s) Address_1: ") + "12\n"},
      {"D2DXFER identifier", 0x97, 6, 1, 0, 0x12, -1, "\n" + B("Data Identifier_0: ") + "12\n"},
      {"GETPID byte 5", 0x8D, 6, 1, 0, 0x04, -1,
       "\n" + B("Byte ") + B("5") + ": 04\n [47:40]MIPI Manufacturer ID[14:7]: 0x04\n"},
      {"GETPID byte 4", 0x8D, 6, 1, 1, 0x6A, -1,
       "\n" + B("Byte ") + B("4") +
           ": 6A\n [39:33]MIPI Manufacturer ID[6:0]: 0x35\n [32]ID Type Selector: 0 (Vendor Fixed Value)\n"},
      {"GETPID byte 1", 0x8D, 6, 1, 4, 0x12, -1,
       "\n" + B("Byte ") + B("1") + ": 12\n [15:12]Instance ID: 0x1 (1)\n [11:8]Extra Info[11:8]: 0x2\n"},
      {"GETPID byte 0", 0x8D, 6, 1, 5, 0x34, -1,
       "\n" + B("Byte ") + B("0") + ": 34\n [7:0]Extra Info[7:0]: 0x34\n"},
      {"GETPID in the CCC's segment", 0x8D, 6, 0, 0, 0x34, -1, ""},
      {"GETDCR unnamed", 0x8F, 6, 1, 0, 0x10, -1, "\n" + B("DCR") + "(10)\n"},
      {"GETDCR second byte", 0x8F, 6, 1, 1, 0x44, -1, ""},
      {"GETACCCR", 0x91, 6, 1, 0, 0x13, -1, "\n7-Bit Dynamic Address: 09/PAR(1)\n"},
      {"GETSTATUS defining", 0x90, 6, 0, 0, 0x00, -1, "\n" + B("TGTSTAT") + "(00)\n"},
      {"GETSTATUS PRECR LSB", 0x90, 6, 1, 1, 0x06, 0x91,
       "[7:2]Reserved: 01\n[1]Handoff Delay NACK: 1\n[0]Deep Sleep Detected: 0\n"},
      {"GETSTATUS third byte", 0x90, 6, 1, 2, 0x06, -1, ""},
      {"GETMXDS maxWr", 0x94, 6, 1, 0, 0x5B, -1,
       "\n" + B("maxWr") +
           "\n[7:4]Maximum Supported Read and Write Frequency: 5\n[3]Defining Byte Support: 1\n"
           "[2:0]Maximum Sustained Data Rate: 3\n"},
      {"GETMXDS turnaround", 0x94, 6, 1, 2, 0x5B, -1, ""},
      {"GETMXDS reserved", 0x94, 6, 1, 1, 0x5B, 0x10, "Reserved: 5B\n"},
      {"GETCAPS defining", 0x95, 6, 0, 0, 0x5A, -1, "\n" + B("TESTPAT") + "(5A)\n"},
      {"GETCAPS test pattern", 0x95, 6, 1, 1, 0xA5, 0x5A, "TESTPAT2: A5\n"},
      {"GETCAPS defining byte 3", 0x95, 6, 1, 1, 0xC3, 0x03,
       "\n" + B("GETCAP2") +
           "\n[7]HDR-DDR Abort CRC: 1\n[6]HDR-DDR Write Abort: 1\n[5:4]Group Address Capabilities: 0\n"
           "[3:0]I3C 1.x Specification Version: 3\n"},
      {"GETCAPS fifth byte", 0x95, 6, 1, 4, 0xC3, -1, ""},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    const I3CCccDecoder decoder = I3CCccDecoderFor(t.ccc);
    ASSERT_NE(decoder, nullptr);
    QString out = "x";
    decoder(nullptr, t.state, t.segment, t.dataIndex, t.value, t.aux, &out);
    EXPECT_EQ(out, "x" + t.text);
  }
}

TEST(I3CCccDecoders, OnlyTheListedCommandsHaveADecoder) {
  const QList<int> decoded = {0x00, 0x80, 0x01, 0x81, 0x08, 0x09, 0x89, 0x8B, 0x0A, 0x8A, 0x8C,
                              0x0B, 0x0C, 0x12, 0x92, 0x28, 0x2A, 0x9A, 0x2B, 0x87, 0x88, 0x8D,
                              0x8E, 0x8F, 0x90, 0x91, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x9B};
  for (int ccc = 0; ccc < 256; ++ccc)
    EXPECT_EQ(I3CCccDecoderFor(ccc) != nullptr, decoded.contains(ccc)) << ccc;
}

TEST(I3CCccDecoders, DeviceIdentityBlocks) {
  QString pid;
  const unsigned char bytes[6] = {0x04, 0x6A, 0x00, 0x01, 0x12, 0x34};
  I3CDecodeProvisionedId(bytes, &pid);
  EXPECT_EQ(pid, B("\nProvisioned ID") +
                     "(046A00011234)\n [47:33]MIPI Manufacturer ID: 0x0235 (565)\n"
                     " [32]ID Type Selector: 0 (Vendor Fixed Value)\n [31:16]Part ID: 0x0001 (1)\n"
                     " [15:12]Instance ID: 0x1 (1)\n [11:0]Extra Info: 0x234 (564)\n");
  QString address;
  I3CDecodeDaaAddress(0x11, &address);
  EXPECT_EQ(address, "\n" + B("Dynamic Address:") + "08 " + B(",Parity:") + "1\n");
  QString bcr;
  I3CDecodeBcr(0x40, &bcr);
  EXPECT_TRUE(bcr.contains("  [7:6]  Device Role                    1      I3C Controller-capable\n"));
  EXPECT_TRUE(bcr.contains("  [0]    Max Data Speed Limitation      0      Full SDR speed\n"));
  // Every named device type, and the gaps between the ranges.
  const struct {
    int dcr;
    const char* name;
  } types[] = {{0x00, "Generic (for v1.0 Devices)"},
               {0x08, "Oxymeter (Blood Oxygenation)"},
               {0x27, "Audio Alarm"},
               {0x44, "Accel/Gyro Combo"},
               {0x64, "Humidit"},
               {0x8A, "Force/Stress sensor"},
               {0xA3, "RF data link"},
               {0xCC, "MCTP"},
               {0xE4, "Camera Focus Control"}};
  for (const auto& t : types) {
    QString out;
    I3CDecodeDcr(t.dcr, &out);
    const QString hex = QStringLiteral("%1").arg(t.dcr, 2, 16, QLatin1Char('0')).toUpper();
    EXPECT_EQ(out, "\n" + B("DCR") + "(" + hex + ")\n [7:0]:" + t.name + "(" + hex + ")\n")
        << out.toStdString();
  }
  int named = 0;
  for (int v = 0; v < 256; ++v) named += I3CDcrTypeName(v).isEmpty() ? 0 : 1;
  EXPECT_EQ(named, 58);
  for (int v : {0x09, 0x10, 0x20, 0x28, 0x47, 0x68, 0x8B, 0xA4, 0xCD, 0xE5, 0xFF})
    EXPECT_TRUE(I3CDcrTypeName(v).isEmpty()) << v;
}
