#include <gtest/gtest.h>

#include "dso/link/DsoBrandTable.h"
#include "dso/link/DsoConnectSettings.h"
#include "dso/link/VisaLibrary.h"
#include "dso/link/VisaLibraryFiles.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

DsoConnectSettings lan(int kind, int board, const QString& device = QString(), int port = 0) {
  DsoConnectSettings settings;
  settings.kind = kind;
  const int octets[4] = {192, 168, 1, 20};
  for (int i = 0; i < 4; ++i) settings.ipv4[i] = octets[i];
  settings.board = board;
  settings.deviceName = device;
  settings.socketPort = static_cast<uint16_t>(port);
  return settings;
}

TEST(DsoResourceString, FollowsTheConnectionKind) {
  struct Case {
    DsoConnectSettings settings;
    const char* expected;
  };
  DsoConnectSettings zeroAddress = lan(2, -1);
  for (int& octet : zeroAddress.ipv4) octet = 0;
  DsoConnectSettings highBits = lan(2, -1);
  highBits.ipv4[0] = 0x1C0;  // only the low byte counts
  DsoConnectSettings serial;
  serial.kind = 4;
  serial.comPort = 3;
  DsoConnectSettings explicitResource = lan(2, -1);
  explicitResource.resource = "USB0::0x0699::0x0522::C0001::INSTR";
  DsoConnectSettings comPort;
  comPort.kind = 5;
  comPort.comPort = 3;
  const Case cases[] = {
      {lan(2, -1), "TCPIP::192.168.1.20::INSTR"},
      {lan(2, 0, "inst0"), "TCPIP0::192.168.1.20::inst0::INSTR"},
      {lan(3, -1, QString(), 0), ""},
      {lan(3, -1, QString(), 5025), "TCPIP::192.168.1.20::5025::SOCKET"},
      {lan(3, 2, QString(), 5025), "TCPIP2::192.168.1.20::5025::SOCKET"},
      {zeroAddress, ""},
      {highBits, "TCPIP::192.168.1.20::INSTR"},
      {serial, "ASRL3::INSTR"},
      {explicitResource, "USB0::0x0699::0x0522::C0001::INSTR"},
      {comPort, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(VisaResourceString(c.settings), QString(c.expected)) << c.expected;
}

TEST(DsoResourceString, SearchExpressionsPerKind) {
  EXPECT_EQ(VisaSearchExpression(1), "USB?*INSTR");
  EXPECT_EQ(VisaSearchExpression(2), "TCPIP?*INSTR");
  EXPECT_EQ(VisaSearchExpression(3), "TCPIP?*SOCKET");
  EXPECT_EQ(VisaSearchExpression(4), "ASRL?*INSTR");
  EXPECT_EQ(VisaSearchExpression(5), "");
}

TEST(DsoBrandTable, ResolvesConnectionKinds) {
  struct Case {
    int brand, kind, expected;
  };
  const Case cases[] = {
      {7, 5, 2}, {7, 1, 1}, {7, 3, 2}, {3, 1, 5}, {3, 5, 5},  {9, 1, 0},
      {8, 2, 2}, {8, 7, 1}, {8, 0, 1}, {1, 2, 6}, {5, -1, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ResolveConnectionKind(c.brand, c.kind), c.expected) << c.brand << " kind " << c.kind;
}

TEST(DsoBrandTable, RowsCarryLibrariesAndSerialFallback) {
  int count = 0;
  DsoBrandTable(&count);
  EXPECT_EQ(count, 8);
  ASSERT_NE(FindDsoBrand(7), nullptr);
  EXPECT_STREQ(FindDsoBrand(7)->name, "Rohde & Schwarz");
  EXPECT_EQ(FindDsoBrand(3)->libraries[0], nullptr);
  EXPECT_STREQ(FindDsoBrand(8)->libraries[2], "VISA32.DLL");
  EXPECT_EQ(FindDsoBrand(2)->family, FindDsoBrand(5)->family);
  for (int brand : {8, 4, 7}) EXPECT_EQ(FindDsoBrand(brand)->serialFallback, 1) << brand;
  for (int brand : {1, 2, 3, 5, 6}) EXPECT_EQ(FindDsoBrand(brand)->serialFallback, 0) << brand;
  EXPECT_EQ(FindDsoBrand(0), nullptr);
}

TEST(VisaLibraryFiles, MapsWindowsNamesToBareFilesInTheProgramFolder) {
  SetVisaLibraryFolder("/opt/qrx");
  EXPECT_EQ(VisaLibraryFile(" visa32.dll "), "libVisaLayer.so");
  EXPECT_EQ(VisaLibraryFile("RsVisa64.dll"), "libVisaLayer.so");
  EXPECT_EQ(VisaLibraryPath("tkVISA64.dll"), "/opt/qrx/libVisaLayer.so");
  // A path is never a library name, whatever file it names.
  for (const char* name :
       {"/usr/lib/libVisaLayer.so", "..\\VISA32.DLL", "C:VISA32.DLL", "lib/VISA32.DLL", ""})
    EXPECT_TRUE(VisaLibraryPath(name).isEmpty()) << name;
  EXPECT_TRUE(VisaLibraryFile("unknown.dll").isEmpty());
  SetVisaLibraryFolder(QString());
}

class VisaLibraryLoad : public DsoTestBench {};

TEST_F(VisaLibraryLoad, SkipsBlankAndUnknownCandidatesAndBindsTheLayer) {
  VisaLibrary visa;
  ASSERT_TRUE(visa.Load({"  ", "nosuch.dll", "VISA32.DLL"}));
  EXPECT_EQ(visa.LibraryName(), "VISA32.DLL");
  EXPECT_NE(visa.viFindRsrc, nullptr);
  EXPECT_NE(visa.viSetBuf, nullptr);
  // Bound already: a second load keeps the first library.
  EXPECT_TRUE(visa.Load({"RsVisa64.dll"}));
  EXPECT_EQ(visa.LibraryName(), "VISA32.DLL");
}

TEST_F(VisaLibraryLoad, FailsWithoutALoadableCandidate) {
  SetVisaLibraryFolder(tables_.path());
  VisaLibrary visa;
  EXPECT_FALSE(visa.Load({"VISA32.DLL", ""}));
  EXPECT_TRUE(visa.LibraryName().isEmpty());
  EXPECT_EQ(visa.viOpen, nullptr);
}

}  // namespace
