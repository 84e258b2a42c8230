#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "SimScope.h"
#include "SimScopeWaveform.h"
#include "VisaLayer.h"
#include "VisaResourceName.h"

namespace {

using visalayer::MatchesExpression;
using visalayer::ParseAliasTarget;
using visalayer::ResolveResource;

TEST(VisaResourceName, ResolvesResourcesAndAliases) {
  const zqplatform::NameMap aliases = {{"USB0::0x0699::0x0522::C1::INSTR", "127.0.0.1:6000"},
                                       {"ASRL3::INSTR", "/dev/pts/7 38400"},
                                       {"TCPIP::10.1.2.3::INSTR", "localhost:7000"},
                                       {"ASRL4::INSTR", "/dev/pts/8 fast"}};
  struct Case {
    const char* resource;
    VisaEndpoint::Kind kind;
    const char* where;
    int portOrBaud;
    bool endAsLineFeed;
  };
  const Case cases[] = {
      {"TCPIP::192.168.1.20::5025::SOCKET", VisaEndpoint::Tcp, "192.168.1.20", 5025, false},
      {"tcpip0::scope.lab::4000::socket", VisaEndpoint::Tcp, "scope.lab", 4000, false},
      {"TCPIP::192.168.1.20::INSTR", VisaEndpoint::Tcp, "192.168.1.20", 5025, true},
      {"TCPIP0::192.168.1.20::inst0::INSTR", VisaEndpoint::Tcp, "192.168.1.20", 5025, true},
      {"usb0::0x0699::0x0522::c1::instr", VisaEndpoint::Tcp, "127.0.0.1", 6000, true},
      {"ASRL3::INSTR", VisaEndpoint::Serial, "/dev/pts/7", 38400, true},
      {"TCPIP::10.1.2.3::INSTR", VisaEndpoint::Tcp, "localhost", 7000, true},
      {"ASRL4::INSTR", VisaEndpoint::None, "", 0, false},
      {"ASRL5::INSTR", VisaEndpoint::None, "", 0, false},
      {"USB0::1::2::3::INSTR", VisaEndpoint::None, "", 0, false},
      {"TCPIP::192.168.1.20::0::SOCKET", VisaEndpoint::None, "", 0, false},
      {"TCPIP::192.168.1.20::70000::SOCKET", VisaEndpoint::None, "", 0, false},
      {"TCPIP::192.168.1.20::SOCKET", VisaEndpoint::None, "", 0, false},
      {"TCPIPx::1.2.3.4::INSTR", VisaEndpoint::None, "", 0, false},
      {"TCPIP::::INSTR", VisaEndpoint::None, "", 0, false},
      {"GPIB0::7::INSTR", VisaEndpoint::None, "", 0, false},
      {"", VisaEndpoint::None, "", 0, false},
  };
  for (const Case& c : cases) {
    const VisaEndpoint endpoint = ResolveResource(c.resource, aliases);
    EXPECT_EQ(endpoint.kind, c.kind) << c.resource;
    if (c.kind == VisaEndpoint::Tcp) {
      EXPECT_EQ(endpoint.host, c.where) << c.resource;
      EXPECT_EQ(endpoint.port, c.portOrBaud) << c.resource;
    }
    if (c.kind == VisaEndpoint::Serial) {
      EXPECT_EQ(endpoint.path, c.where) << c.resource;
      EXPECT_EQ(endpoint.baud, c.portOrBaud) << c.resource;
    }
    EXPECT_EQ(endpoint.endAsLineFeed, c.endAsLineFeed) << c.resource;
  }
  EXPECT_EQ(ParseAliasTarget("/dev/ttyUSB0").baud, 9600);
  EXPECT_EQ(ParseAliasTarget("host:").kind, VisaEndpoint::None);
}

TEST(VisaResourceName, SearchExpressions) {
  struct Case {
    const char* expression;
    const char* name;
    bool matches;
  };
  const Case cases[] = {{"USB?*INSTR", "USB0::0x0699::0x0522::C1::INSTR", true},
                        {"USB?*INSTR", "usb0::1::instr", true},
                        {"USB?*INSTR", "USBINSTR", false},
                        {"USB?*INSTR", "ASRL1::INSTR", false},
                        {"ASRL?*INSTR", "ASRL12::INSTR", true},
                        {"TCPIP?*SOCKET", "TCPIP::1.2.3.4::INSTR", false},
                        {"?*", "anything", true},
                        {"?*", "", false}};
  for (const Case& c : cases)
    EXPECT_EQ(MatchesExpression(c.expression, c.name), c.matches) << c.expression << " " << c.name;
}

// The exported calls against a simulated oscilloscope, through an alias
// table of this test.
class VisaLayerCalls : public ::testing::Test {
 protected:
  void SetUp() override {
    SimScopeOptions options;
    options.recordLength = 3000;
    scope_ = std::make_unique<SimScope>(options);
    ASSERT_TRUE(scope_->Start(0, true));
    const QString aliases = dir_.filePath("aliases.txt");
    QFile file(aliases);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QString("# test instruments\nUSB0::1::2::SIM::INSTR = 127.0.0.1:%1\nASRL2::INSTR = %2 38400\n")
                   .arg(scope_->Port())
                   .arg(QString::fromStdString(scope_->PtyPath()))
                   .toUtf8());
    file.close();
    ::setenv("QRX_VISA_ALIASES", QFile::encodeName(aliases).constData(), 1);
    ASSERT_EQ(viOpenDefaultRM(&manager_), VI_SUCCESS);
  }
  void TearDown() override {
    viClose(manager_);
    scope_.reset();
  }

  ViSession open(const std::string& resource) {
    ViSession session = 0;
    EXPECT_EQ(viOpen(manager_, resource.c_str(), 0, 0, &session), VI_SUCCESS) << resource;
    viSetAttribute(session, VI_ATTR_TMO_VALUE, 500);
    return session;
  }

  std::string socket() const { return "TCPIP::127.0.0.1::" + std::to_string(scope_->Port()) + "::SOCKET"; }

  QTemporaryDir dir_;
  std::unique_ptr<SimScope> scope_;
  ViSession manager_ = 0;
};

TEST_F(VisaLayerCalls, FindListsOnlyTheAliasTable) {
  ViFindList list = 0;
  ViUInt32 count = 0;
  char description[VI_FIND_BUFLEN] = {};
  ASSERT_EQ(viFindRsrc(manager_, "USB?*INSTR", &list, &count, description), VI_SUCCESS);
  EXPECT_EQ(count, 1u);
  EXPECT_STREQ(description, "USB0::1::2::SIM::INSTR");
  EXPECT_EQ(viFindNext(list, description), VI_ERROR_RSRC_NFOUND);
  EXPECT_EQ(viClose(list), VI_SUCCESS);
  ASSERT_EQ(viFindRsrc(manager_, "?*", &list, &count, description), VI_SUCCESS);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(viFindNext(list, description), VI_SUCCESS);
  EXPECT_STREQ(description, "ASRL2::INSTR");
  EXPECT_EQ(viFindRsrc(manager_, "TCPIP?*INSTR", &list, &count, description), VI_ERROR_RSRC_NFOUND);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(viFindRsrc(12345, "?*", &list, &count, description), VI_ERROR_INV_OBJECT);
}

TEST_F(VisaLayerCalls, ReadsEndAtTheLineFeedOrTheSize) {
  const ViSession session = open(socket());
  ViUInt32 done = 0;
  ASSERT_EQ(viWrite(session, reinterpret_cast<const ViByte*>("*IDN?\n"), 6, &done), VI_SUCCESS);
  EXPECT_EQ(done, 6u);
  ViByte buffer[256] = {};
  ViUInt32 got = 0;
  EXPECT_EQ(viRead(session, buffer, 9, &got), VI_SUCCESS_MAX_CNT);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), "TEKTRONIX");
  EXPECT_EQ(viRead(session, buffer, sizeof(buffer), &got), VI_SUCCESS);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), got), ",MSO54,C012345,CF:91.1CT FV:1.0\n");
  // Nothing more: the time-out.
  EXPECT_EQ(viRead(session, buffer, sizeof(buffer), &got), VI_ERROR_TMO);
  EXPECT_EQ(got, 0u);
  // Without the termination character a read takes the whole block.
  ASSERT_EQ(viSetAttribute(session, VI_ATTR_TERMCHAR_EN, 0), VI_SUCCESS);
  ASSERT_EQ(viWrite(session, reinterpret_cast<const ViByte*>("CURVE?\n"), 7, &done), VI_SUCCESS);
  std::vector<ViByte> block(3000 + 7);
  ASSERT_EQ(viRead(session, block.data(), static_cast<ViUInt32>(block.size()), &got), VI_SUCCESS_MAX_CNT);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(block.data()), 6), "#43000");
  const std::vector<uint8_t> expected = simscope::Waveform(0, 3000);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), block.begin() + 6));
  EXPECT_EQ(block.back(), '\n');
  EXPECT_EQ(viSetAttribute(session, 0x3FFF0000u, 1), VI_ERROR_NSUP_ATTR);
  EXPECT_EQ(viClose(session), VI_SUCCESS);
  EXPECT_EQ(viRead(session, buffer, 4, &got), VI_ERROR_INV_OBJECT);
}

TEST_F(VisaLayerCalls, InstrResourcesEndEachWriteAndSerialLinesWork) {
  for (const std::string resource : {"USB0::1::2::SIM::INSTR", "ASRL2::INSTR"}) {
    const ViSession session = open(resource);
    ViUInt32 done = 0;
    // The INSTR over TCP gets its line end from the END emulation; the
    // serial line needs the caller's.
    const std::string command = resource[0] == 'U' ? "*IDN?" : "*IDN?\n";
    ASSERT_EQ(viWrite(session, reinterpret_cast<const ViByte*>(command.data()),
                      static_cast<ViUInt32>(command.size()), &done),
              VI_SUCCESS);
    ViByte buffer[128] = {};
    ViUInt32 got = 0;
    EXPECT_EQ(viRead(session, buffer, sizeof(buffer), &got), VI_SUCCESS) << resource;
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), 10), "TEKTRONIX,") << resource;
    EXPECT_EQ(viClear(session), VI_SUCCESS);
    EXPECT_EQ(viFlush(session, 0x40), VI_SUCCESS);
    EXPECT_EQ(viSetBuf(session, 3, 4096), VI_SUCCESS);
  }
  ViSession session = 0;
  EXPECT_EQ(viOpen(manager_, "USB0::9::9::NONE::INSTR", 0, 0, &session), VI_ERROR_RSRC_NFOUND);
  EXPECT_EQ(viOpen(manager_, "TCPIP::127.0.0.1::1::SOCKET", 0, 300, &session), VI_ERROR_RSRC_NFOUND);
  EXPECT_EQ(session, 0u);
}

TEST_F(VisaLayerCalls, FormattedInputAndOutput) {
  const ViSession session = open(socket());
  EXPECT_EQ(viPrintf(session, "DATA:SOURCE CH%d;:%s\n", 2, "HORIZONTAL:RECORDLENGTH 1234"), VI_SUCCESS);
  int points = 0;
  EXPECT_EQ(viQueryf(session, "%s\n", "%d", "HORIZONTAL:RECORDLENGTH?", &points), VI_SUCCESS);
  EXPECT_EQ(points, 1234);
  double scale = 0;
  EXPECT_EQ(viQueryf(session, "CH%d:%c%s?\n", "%lf", 1, 'S', "CALE", &scale), VI_SUCCESS);
  EXPECT_DOUBLE_EQ(scale, 0.1);
  char model[64] = {};
  EXPECT_EQ(viPrintf(session, "%-6s\n", "*IDN?"), VI_SUCCESS);
  EXPECT_EQ(viScanf(session, "%*[^,],%63[^,]", model), VI_SUCCESS);
  EXPECT_STREQ(model, "MSO54");
  EXPECT_EQ(viPrintf(session, "%b\n", 5), VI_ERROR_INV_FMT);
  const std::vector<std::string> log = scope_->Instrument().CommandLog();
  EXPECT_EQ(log[0], "DATA:SOURCE CH2;:HORIZONTAL:RECORDLENGTH 1234");
  EXPECT_EQ(log[2], "CH1:SCALE?");
  EXPECT_EQ(log[3], "*IDN? ");
}

}  // namespace
