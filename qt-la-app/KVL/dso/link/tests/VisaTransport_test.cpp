#include <gtest/gtest.h>

#include <cstring>

#include "dso/link/VisaTransport.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

// Accepts identities that contain a text.
class ContainsMatcher : public IIdnMatcher {
 public:
  explicit ContainsMatcher(const QString& part) : part_(part) {}
  bool Matches(const QString& idn) override { return idn.contains(part_, Qt::CaseInsensitive); }

 private:
  QString part_;
};

DsoConnectSettings socketTo(const SimScope& scope) {
  DsoConnectSettings settings;
  settings.kind = 3;
  const int octets[4] = {127, 0, 0, 1};
  std::copy(octets, octets + 4, settings.ipv4);
  settings.socketPort = static_cast<uint16_t>(scope.Port());
  return settings;
}

DsoConnectSettings usb() {
  DsoConnectSettings settings;
  settings.kind = 1;
  return settings;
}

class VisaTransportTest : public DsoTestBench {};

TEST_F(VisaTransportTest, UsbScanKeepsEveryInstrumentTriedAndTakesTheMatchingOne) {
  SimScopeOptions keysight;
  keysight.brand = 5;
  SimScopeOptions tektronix;
  tektronix.brand = 8;
  SimScope& first = StartScope(keysight);
  SimScope& second = StartScope(tektronix);
  WriteAliases({"USB0::0x2A8D::0x1766::MY59000001::INSTR = " + Endpoint(first),
                "USB0::0x0699::0x0522::C012345::INSTR = " + Endpoint(second),
                "TCPIP::10.0.0.9::INSTR = 127.0.0.1:1"});
  VisaTransport transport(8);
  ContainsMatcher matcher("TEKTRONIX");
  ASSERT_TRUE(transport.Connect(usb(), &matcher));
  EXPECT_EQ(transport.LibraryName(), "tkVISA64.dll");
  const QList<VisaScanEntry> scan = transport.ScanList();
  ASSERT_EQ(scan.size(), 2);
  EXPECT_FALSE(scan[0].accepted);
  EXPECT_TRUE(scan[0].identity.startsWith("KEYSIGHT"));
  EXPECT_TRUE(scan[1].accepted);
  EXPECT_EQ(transport.Address(), "USB0::0x0699::0x0522::C012345::INSTR");
  EXPECT_TRUE(transport.Identity().startsWith("TEKTRONIX,MSO54"));
  EXPECT_EQ(transport.FailureKind(), 0);
  EXPECT_TRUE(LogContains("viFindRsrc(\"USB?*INSTR\") status=0x0 found=2"));
  EXPECT_TRUE(LogContains("rejected"));

  // Queries go through; the INSTR resource ends each write as VISA's END would.
  char reply[64];
  ASSERT_GT(transport.Query("*IDN?", reply, sizeof(reply)), 0);
  EXPECT_TRUE(QString(reply).startsWith("TEKTRONIX"));
}

TEST_F(VisaTransportTest, NothingMatchingTellsHowManyAnswered) {
  SimScopeOptions keysight;
  keysight.brand = 5;
  SimScope& scope = StartScope(keysight);
  WriteAliases({"USB0::1::2::3::INSTR = " + Endpoint(scope)});
  VisaTransport transport(2);
  ContainsMatcher matcher("AGILENT");
  EXPECT_FALSE(transport.Connect(usb(), &matcher));
  EXPECT_EQ(transport.FailureKind(), 1);
  EXPECT_EQ(transport.FailureText(), "Found 1 instrument(s), none matched this brand");
  EXPECT_FALSE(transport.IsOpen());

  WriteAliases({});
  EXPECT_FALSE(transport.Connect(usb(), &matcher));
  EXPECT_EQ(transport.FailureText(), "Can not find the DSO");
  DsoConnectSettings com;
  com.kind = 5;
  EXPECT_FALSE(transport.Connect(com, nullptr));
  EXPECT_EQ(transport.FailureKind(), 1);
  EXPECT_EQ(transport.FailureText(), "Can not find the DSO");
  EXPECT_TRUE(transport.ScanList().isEmpty());
}

TEST_F(VisaTransportTest, SilentInstrumentIsAcceptedOnlyWithoutAMatcher) {
  SimScopeOptions silent;
  silent.silent = true;
  SimScope& scope = StartScope(silent);
  VisaTransport transport(8);
  transport.SetOpenTimeout(50);
  ContainsMatcher matcher("");
  EXPECT_FALSE(transport.Connect(socketTo(scope), &matcher));
  ASSERT_EQ(transport.ScanList().size(), 1);
  EXPECT_TRUE(transport.ScanList()[0].identity.isEmpty());
  EXPECT_TRUE(LogContains("*IDN? no answer, clearing and retrying once"));
  ASSERT_TRUE(transport.Connect(socketTo(scope), nullptr));
  EXPECT_TRUE(transport.Identity().isEmpty());
  EXPECT_EQ(transport.Address(), QString("TCPIP::127.0.0.1::%1::SOCKET").arg(scope.Port()));
}

TEST_F(VisaTransportTest, ReadsRepliesAndBlocksWithinTheirSize) {
  SimScopeOptions options;
  options.recordLength = 100;
  SimScope& scope = StartScope(options);
  VisaTransport transport(8);
  ASSERT_TRUE(transport.Connect(socketTo(scope), nullptr));
  char buffer[16];
  EXPECT_EQ(transport.ReadReply(buffer, 1), -1);
  ASSERT_TRUE(transport.Write("*IDN?\n"));
  std::memset(buffer, 'x', sizeof(buffer));
  EXPECT_EQ(transport.ReadReply(buffer, 8), 7);
  EXPECT_STREQ(buffer, "TEKTRON");
  transport.Resync();

  DsoCommandLog::Instance().Clear();
  ASSERT_TRUE(transport.Write("CURVE?\n"));
  char block[256];
  EXPECT_EQ(transport.ReadRaw(block, 5), 5);  // "#3100"
  const int got = transport.ReadRaw(block, sizeof(block));
  EXPECT_GT(got, 0);
  const QList<DsoLogEntry> entries = DsoCommandLog::Instance().Entries();
  ASSERT_FALSE(entries.isEmpty());
  EXPECT_EQ(entries.first().direction, DsoLogEntry::Tx);
  EXPECT_EQ(entries.first().text, "CURVE?\\n");
  // Each read is an activity step with its size.
  const QList<DsoActivityRecord> history = DsoActivityMonitor::Instance().History();
  ASSERT_GE(history.size(), 3);
  EXPECT_EQ(history[history.size() - 2].command, "(reading 5 bytes of waveform)");
  EXPECT_EQ(history.last().result, QString("%1 bytes").arg(got));
}

TEST_F(VisaTransportTest, TimeOutAndCloseAndInterrupt) {
  SimScope& scope = StartScope(SimScopeOptions());
  VisaTransport transport(8);
  EXPECT_EQ(transport.SetTimeout(200), 0);
  ASSERT_TRUE(transport.Connect(socketTo(scope), nullptr));
  EXPECT_EQ(transport.SetTimeout(0), 0);
  EXPECT_EQ(transport.SetTimeout(200), 5000);

  DsoActivityMonitor::Instance().RequestInterrupt();
  EXPECT_FALSE(transport.Write("*CLS\n"));
  EXPECT_EQ(transport.FailureKind(), 1);
  char buffer[32];
  EXPECT_EQ(transport.ReadReply(buffer, sizeof(buffer)), -1);
  EXPECT_EQ(transport.ReadRaw(buffer, sizeof(buffer)), -1);
  EXPECT_TRUE(scope.Instrument().CommandLog().back() != "*CLS");

  ASSERT_TRUE(transport.Connect(socketTo(scope), nullptr));
  EXPECT_FALSE(DsoActivityMonitor::Instance().IsInterruptRequested());
  EXPECT_EQ(DsoActivityMonitor::Instance().Stage(), "connect");
  EXPECT_TRUE(transport.Write("*CLS\n"));

  transport.Close();
  EXPECT_TRUE(transport.Address().isEmpty());
  EXPECT_TRUE(transport.Identity().isEmpty());
  EXPECT_EQ(transport.FailureKind(), 0);
  EXPECT_FALSE(transport.Write("*CLS\n"));
}

TEST_F(VisaTransportTest, LanInstrumentThroughItsResourceString) {
  SimScope& scope = StartScope(SimScopeOptions());
  WriteAliases({"TCPIP::192.168.1.20::INSTR = " + Endpoint(scope)});
  DsoConnectSettings settings;
  settings.kind = 2;
  const int octets[4] = {192, 168, 1, 20};
  std::copy(octets, octets + 4, settings.ipv4);
  VisaTransport transport(8);
  ContainsMatcher matcher("TEKTRONIX");
  ASSERT_TRUE(transport.Connect(settings, &matcher));
  EXPECT_EQ(transport.Address(), "TCPIP::192.168.1.20::INSTR");
}

TEST_F(VisaTransportTest, SerialFallbackTriesOnlyKnownSerialResources) {
  SimScopeOptions rohde;
  rohde.brand = 7;
  SimScope& scope = StartScope(rohde, true);
  WriteAliases({"ASRL7::INSTR = " + Pty(scope) + " 38400"});
  VisaTransport rohdeTransport(7);
  EXPECT_TRUE(rohdeTransport.SerialFallback());
  ContainsMatcher matcher("Rohde");
  ASSERT_TRUE(rohdeTransport.Connect(usb(), &matcher));
  EXPECT_EQ(rohdeTransport.Address(), "ASRL7::INSTR");
  rohdeTransport.Close();

  VisaTransport keysight(5);
  EXPECT_FALSE(keysight.SerialFallback());
  EXPECT_FALSE(keysight.Connect(usb(), nullptr));
}

TEST_F(VisaTransportTest, NoVisaLibrary) {
  SetVisaLibraryFolder(tables_.path());
  SimScope& scope = StartScope(SimScopeOptions());
  VisaTransport transport(8);
  EXPECT_FALSE(transport.Connect(socketTo(scope), nullptr));
  EXPECT_EQ(transport.FailureKind(), 2);
  EXPECT_EQ(transport.FailureText(), "Can not find the VISA");
  EXPECT_TRUE(LogContains("no VISA runtime loaded, tried: tkVISA64.dll, tkVisa32.dll, VISA32.DLL"));
}

}  // namespace
