#include "dso/link/VisaStackDso.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cstring>
#include <vector>

#include "dso/link/DsoConnectReportViewer.h"
#include "dso/link/tests/DsoTestBench.h"

namespace {

const DsoModelInfo kModels[] = {
    {"MSO54", 1000000000, 6250000000, 62500000, 4, 0, {}},
    {"DSOX3024T", 200000000, 5000000000, 4000000, 4, 0, {}},
    {"DSO5012A", 100000000, 2000000000, 1000000, 2, 0, {}},
    {"End", 0, 0, 0, 0, 0, {}},
};

// A VISA driver with a small model table and no acquisition commands of
// its own: the shared connect is what is under test.
class TableVisaDso : public VisaStackDso {
 public:
  bool IsAcquisitionDone() override { return false; }
  int GetTriggerState() override { return 0; }
  bool SetTrigForStack(DsoArmSettings*) override { return false; }
  bool ReadWaveforms() override { return false; }
  void ComputeMinMax() override {}

 protected:
  QStringList LibraryNames() const override { return {"tkVISA64.dll", "VISA64.DLL"}; }
  QByteArray IdentityQuestion() const override { return "*idn?"; }
  const DsoModelInfo* ModelTable() const override { return kModels; }
};

std::vector<DsoConnectReportEntry> g_report;
int g_reportsShown = 0;

void keepReport(const DsoConnectReportEntry* entries, int count) {
  ++g_reportsShown;
  g_report.assign(entries, entries + count);
}

class VisaStackDsoTest : public DsoTestBench {
 protected:
  void SetUp() override {
    DsoTestBench::SetUp();
    g_report.clear();
    g_reportsShown = 0;
    SetDsoConnectReportViewer(&keepReport);
  }
  void TearDown() override {
    SetDsoConnectReportViewer(nullptr);
    DsoTestBench::TearDown();
  }
  SimScope& scope(int brand, const std::string& identity = std::string()) {
    SimScopeOptions options;
    options.brand = brand;
    options.identity = identity;
    return StartScope(options);
  }
};

TEST_F(VisaStackDsoTest, ConnectIpOpensTheLanInstrumentAtTheDottedAddressLowestByteFirst) {
  SimScope& tek = scope(8);
  WriteAliases({"TCPIP::192.168.0.1::inst0::INSTR = " + Endpoint(tek)});
  TableVisaDso driver;
  const quint32 address = 192u | (168u << 8) | (0u << 16) | (1u << 24);
  ASSERT_TRUE(driver.ConnectIp(address, 1));
  EXPECT_EQ(driver.LanResource(), "TCPIP::192.168.0.1::inst0::INSTR");
  EXPECT_EQ(driver.GetLastError(), 0);
  QString name;
  ASSERT_TRUE(driver.GetModelName(&name));
  EXPECT_EQ(name, "MSO54");
  EXPECT_EQ(driver.GetChannelCount(), 4);
  EXPECT_TRUE(driver.CheckConnection());
  EXPECT_EQ(g_reportsShown, 0);
}

TEST_F(VisaStackDsoTest, UsbSearchTakesTheFirstRecognisedInstrument) {
  SimScope& agilent = scope(2);
  SimScope& tek = scope(8);
  SimScope& keysight = scope(5);
  WriteAliases({"USB0::0x0957::0x17A4::MY1::INSTR = " + Endpoint(agilent),
                "USB0::0x0699::0x0522::C012345::INSTR = " + Endpoint(tek),
                "USB0::0x2A8D::0x1766::MY59000001::INSTR = " + Endpoint(keysight)});
  TableVisaDso driver;
  ASSERT_TRUE(driver.ConnectIp(0, 0));
  EXPECT_EQ(driver.ModelIndex(), 0);
  QString name;
  driver.GetModelName(&name);
  EXPECT_EQ(name, "MSO54");
  EXPECT_EQ(g_reportsShown, 0);
  // The session in use is the second instrument's.
  const size_t before = tek.Instrument().CommandLog().size();
  EXPECT_TRUE(driver.CheckConnection());
  EXPECT_EQ(tek.Instrument().CommandLog().size(), before + 1);
}

TEST_F(VisaStackDsoTest, ModelNamesAreRecognisedWithABlankAfterTheirThirdLetter) {
  struct Case {
    const char* identity;
    int row;
  };
  const Case cases[] = {
      {"AGILENT TECHNOLOGIES,DSO5012A,MY1,1", 2},
      {"AGILENT TECHNOLOGIES,DSO 5012A,MY1,1", 2},
      {"AGILENT TECHNOLOGIES,DSO50 12A,MY1,1", -1},
      {"agilent technologies,dso5012a,MY1,1", -1},
      {"TEKTRONIX,MSO 54,C1,1", 0},
  };
  TableVisaDso driver;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identity);
    EXPECT_EQ(VisaStackDso::RecogniseModel(kModels, c.identity), c.row);
  }
  // And through a connect: the instrument spells it with the blank.
  SimScope& spaced = scope(2, "AGILENT TECHNOLOGIES,DSO 5012A,MY1,1");
  WriteAliases({"TCPIP::10.0.0.5::inst0::INSTR = " + Endpoint(spaced)});
  ASSERT_TRUE(driver.Connect("10.0.0.5", 1));
  EXPECT_EQ(driver.GetChannelCount(), 2);
}

TEST_F(VisaStackDsoTest, ChannelMaskFallsBackToAllChannelsAndHasNoBitsPastTheCount) {
  SimScope& tek = scope(8);
  WriteAliases({"TCPIP::10.0.0.6::inst0::INSTR = " + Endpoint(tek)});
  TableVisaDso driver;
  ASSERT_TRUE(driver.Connect("10.0.0.6", 1));
  EXPECT_EQ(driver.GetChannelMask(-1), 15u);
  driver.SetChannelMask(0);
  EXPECT_EQ(driver.GetChannelMask(-1), 15u);
  EXPECT_EQ(driver.GetChannelMask(4), 0u);
  EXPECT_EQ(driver.GetChannelMask(3), 8u);
  driver.SetChannelMask(0x5);
  EXPECT_EQ(driver.GetChannelMask(-1), 5u);
  EXPECT_EQ(driver.GetChannelMask(1), 0u);
  EXPECT_EQ(driver.GetChannelMask(2), 4u);
}

TEST_F(VisaStackDsoTest, FailedConnectsShowWhatWasTriedOnlyWhenSomethingWasTried) {
  SimScope& unknown = scope(6);
  WriteAliases({"TCPIP::10.0.0.7::inst0::INSTR = " + Endpoint(unknown)});
  TableVisaDso driver;

  // No address: nothing opened, no report.
  EXPECT_FALSE(driver.Connect(QString(), 1));
  EXPECT_EQ(driver.GetLastError(), 1);
  EXPECT_EQ(g_reportsShown, 0);

  // An instrument of a model the driver does not know.
  EXPECT_FALSE(driver.Connect("10.0.0.7", 1));
  EXPECT_EQ(driver.GetLastError(), 1);
  ASSERT_EQ(g_reportsShown, 1);
  ASSERT_EQ(g_report.size(), 1u);
  EXPECT_EQ(g_report[0].status, -1);
  EXPECT_EQ(g_report[0].fromSearch, 0);
  EXPECT_STREQ(g_report[0].resource, "TCPIP::10.0.0.7::inst0::INSTR");
  EXPECT_TRUE(QByteArray(g_report[0].identity).startsWith("LECROY"));
  EXPECT_EQ(driver.GetChannelCount(), 0);
  QString name;
  EXPECT_FALSE(driver.GetModelName(&name));

  // A USB search that lists nothing.
  WriteAliases({});
  EXPECT_FALSE(driver.Connect(QString(), 0));
  ASSERT_EQ(g_reportsShown, 2);
  ASSERT_EQ(g_report.size(), 1u);
  EXPECT_EQ(g_report[0].fromSearch, 1);
  EXPECT_EQ(g_report[0].status, VI_ERROR_RSRC_NFOUND);

  // An address nobody answers at.
  WriteAliases({"TCPIP::10.0.0.8::inst0::INSTR = 127.0.0.1:1"});
  EXPECT_FALSE(driver.Connect("10.0.0.8", 1));
  ASSERT_EQ(g_reportsShown, 3);
  EXPECT_LT(g_report[0].status, -1);

  // An unknown mode fails without a report.
  EXPECT_FALSE(driver.Connect("10.0.0.7", 5));
  EXPECT_EQ(g_reportsShown, 3);
}

TEST_F(VisaStackDsoTest, AnyResourceModeOpensWithoutAModelAndLaterOperationsFail) {
  SimScope& tek = scope(8);
  WriteAliases({"USB0::0x0699::0x0522::C012345::INSTR = " + Endpoint(tek)});
  TableVisaDso driver;
  ASSERT_TRUE(driver.ConnectAny());
  EXPECT_EQ(driver.ModelIndex(), -1);
  EXPECT_EQ(driver.GetChannelCount(), 0);
  EXPECT_EQ(driver.GetRecordLength(false), 0);
  EXPECT_EQ(driver.GetChannelData(0), nullptr);
  DsoModelInfo info;
  EXPECT_FALSE(driver.GetModelInfo(&info));
  int number = 7;
  EXPECT_FALSE(driver.GetModelNumber(&number));
  EXPECT_EQ(driver.GetChannelMask(0), 0u);
}

TEST_F(VisaStackDsoTest, ALibraryWithoutAFormattedCallIsNoVisa) {
  TempDir folder;
  ASSERT_TRUE(QFile::copy(QRX_VISA_STUB_NO_QUERYF, folder.file("libVisaLayer.so")));
  SetVisaLibraryFolder(folder.path());
  TableVisaDso driver;
  EXPECT_FALSE(driver.Connect("10.0.0.9", 1));
  EXPECT_EQ(driver.GetLastError(), 2);
  EXPECT_EQ(g_reportsShown, 0);
}

TEST_F(VisaStackDsoTest, ConnectIpWritesTheLowestByteFirst) {
  EXPECT_EQ(StackDso::IpText(0x0100A8C0u), "192.168.0.1");
  EXPECT_EQ(StackDso::IpText(0xFFFFFFFFu), "255.255.255.255");
  EXPECT_EQ(StackDso::IpText(0), "0.0.0.0");
}

}  // namespace
