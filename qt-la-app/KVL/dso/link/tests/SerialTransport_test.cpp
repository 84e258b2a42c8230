#include <gtest/gtest.h>

#include "dso/link/SerialTransport.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

class GwMatcher : public IIdnMatcher {
 public:
  bool Matches(const QString& idn) override { return idn.startsWith("GW,"); }
};

DsoConnectSettings comPort(int port) {
  DsoConnectSettings settings;
  settings.kind = 5;
  settings.comPort = port;
  return settings;
}

class SerialTransportTest : public DsoTestBench {
 protected:
  SimScope& startGw(int recordLength = 1000, const std::string& identity = std::string()) {
    SimScopeOptions options;
    options.brand = 3;
    options.recordLength = recordLength;
    options.identity = identity;
    return StartScope(options, true);
  }
};

TEST_F(SerialTransportTest, ScansOnlyConfiguredPortsAndTakesTheMatchingOne) {
  SimScope& other = startGw(1000, "FLUKE,190,0,1");
  SimScope& gw = startGw();
  WriteComPorts({"COM2 = " + Pty(other), "COM5 = " + Pty(gw), "COM30 = " + Pty(gw), "COM6 = relative/path"});
  SerialTransport transport;
  GwMatcher matcher;
  ASSERT_TRUE(transport.Connect(comPort(0), &matcher));
  EXPECT_EQ(transport.Address(), "COM5");
  EXPECT_EQ(transport.PortNumber(), 5);
  EXPECT_TRUE(transport.Identity().startsWith("GW,GDS-2104E"));
  EXPECT_EQ(transport.FailureKind(), 0);
  EXPECT_TRUE(LogContains("*IDN? -> \"FLUKE,190,0,1\"  (rejected)"));
  EXPECT_EQ(other.Instrument().CommandLog(), std::vector<std::string>({"*IDN?"}));
}

TEST_F(SerialTransportTest, PortsOutsideTheTableAreNeverOpened) {
  SimScope& gw = startGw();
  WriteComPorts({"COM24 = " + Pty(gw)});
  SerialTransport transport;
  EXPECT_FALSE(transport.Connect(comPort(24), nullptr));
  EXPECT_FALSE(transport.Connect(comPort(0), nullptr));
  EXPECT_FALSE(transport.Connect(comPort(3), nullptr));
  EXPECT_EQ(transport.FailureKind(), 1);
  EXPECT_EQ(transport.FailureText(), "Can not find the DSO on any COM port");
  EXPECT_TRUE(gw.Instrument().CommandLog().empty());
}

TEST_F(SerialTransportTest, RepliesDropCarriageReturnsAndEndAtTheLineFeed) {
  SimScope& gw = startGw(1000, "ABC");
  WriteComPorts({"COM1 = " + Pty(gw)});
  SerialTransport transport;
  ASSERT_TRUE(transport.Connect(comPort(1), nullptr));
  char buffer[16] = {};
  EXPECT_EQ(transport.Query("*IDN?\r\n", buffer, sizeof(buffer)), 3);
  EXPECT_STREQ(buffer, "ABC");
  EXPECT_EQ(transport.ReadReply(buffer, 1), -1);
  const QList<DsoLogEntry> entries = DsoCommandLog::Instance().Entries();
  EXPECT_EQ(entries.last().direction, DsoLogEntry::Rx);
  EXPECT_EQ(entries.last().text, "ABC");
  EXPECT_EQ(entries.last().source, "COM1");
  // A long reply fills the buffer; the rest is dropped by the next query.
  char small[4] = {};
  ASSERT_TRUE(transport.Write(":ACQ:RECO?\r\n"));
  EXPECT_EQ(transport.ReadReply(small, sizeof(small)), 3);
  EXPECT_STREQ(small, "100");
  EXPECT_EQ(transport.Query("*IDN?\r\n", buffer, sizeof(buffer)), 3);
}

TEST_F(SerialTransportTest, TimeOutIsTheTotalReadTime) {
  SimScope& gw = startGw();
  WriteComPorts({"COM1 = " + Pty(gw)});
  SerialTransport transport;
  EXPECT_EQ(transport.SetTimeout(200), 0);
  ASSERT_TRUE(transport.Connect(comPort(1), nullptr));
  EXPECT_EQ(transport.SetTimeout(200), 1000);
  EXPECT_EQ(transport.SetTimeout(200), 200);
  EXPECT_EQ(transport.SetTimeout(-5), 0);
}

TEST_F(SerialTransportTest, RawReadsReturnWhatCameAndLogOnlyBlocks) {
  struct Case {
    int points;  // the block with its header and CR LF: points + 6 bytes
    int expected;
    bool logged;
  };
  for (const Case& c : {Case{94, 100, true}, Case{14, 20, false}}) {
    SimScope& gw = startGw(c.points);
    WriteComPorts({"COM1 = " + Pty(gw)});
    SerialTransport transport;
    ASSERT_TRUE(transport.Connect(comPort(1), nullptr));
    transport.SetTimeout(150);
    DsoCommandLog::Instance().Clear();
    ASSERT_TRUE(transport.Write(":ACQ1:MEM?\r\n"));
    char buffer[4096];
    EXPECT_EQ(transport.ReadRaw(buffer, sizeof(buffer)), c.expected);
    const QList<DsoLogEntry> entries = DsoCommandLog::Instance().Entries();
    EXPECT_EQ(entries.last().direction == DsoLogEntry::Data, c.logged) << c.points;
    if (c.logged) {
      EXPECT_TRUE(entries.last().text.startsWith("100 bytes  [23 32 39 34 "))
          << entries.last().text.toStdString();
    }
  }
}

TEST_F(SerialTransportTest, InterruptStopsRawReads) {
  SimScope& gw = startGw(200000);
  WriteComPorts({"COM1 = " + Pty(gw)});
  SerialTransport transport;
  ASSERT_TRUE(transport.Connect(comPort(1), nullptr));
  ASSERT_TRUE(transport.Write(":ACQ1:MEM?\r\n"));
  std::vector<char> buffer(300000);
  DsoActivityMonitor::Instance().RequestInterrupt();
  EXPECT_EQ(transport.ReadRaw(buffer.data(), static_cast<int>(buffer.size())), -1);
  DsoActivityMonitor::Instance().ClearInterrupt();
  EXPECT_GT(transport.ReadRaw(buffer.data(), 64), 0);
}

}  // namespace
