#include <gtest/gtest.h>
#include <unistd.h>

#include <zqplatform/SharedMemory.h>
#include <cstring>
#include <string>
#include <vector>

#include "cRptWriter.h"

namespace {

// What the host's output callbacks received.
std::string Output;
bool OutputEnded = false;
struct SinkCall {
  int64_t id;
  std::string text;
};
std::vector<SinkCall> SinkCalls;

int32_t CollectOutput(const void* data, int32_t length) {
  if (!data && length == 0)
    OutputEnded = true;
  else
    Output.append(static_cast<const char*>(data), size_t(length));
  return 0;
}

PluginBool CollectSink(void*, int64_t id, const char* text, int32_t length) {
  SinkCalls.push_back({id, text ? std::string(text, size_t(length)) : std::string()});
  return 1;
}

class ReportWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(&cfg, 0, sizeof cfg);
    cfg.writeOutput = CollectOutput;
    Output.clear();
    OutputEnded = false;
    SinkCalls.clear();
  }
  _PLUGINCFG cfg;
};

TEST_F(ReportWriter, LinesFollowTheReportFormat) {
  cRptWriter writer;
  ASSERT_TRUE(writer.Open(&cfg, 10, false));
  writer.SetColumnTitle(0, "Data");
  for (int i = 0; i < 7; ++i) writer.SetColor(i, 0x000000, 0x100000 * i + 0xAB);
  writer.WriteHeader();
  writer.SetTimestamp(1200);
  ASSERT_TRUE(writer.SetCellColorPair(0, 6));
  writer.SetColumnName(0, "x");
  writer.WriteRow();
  writer.SetTimestamp(1300);
  writer.SetColumnName(0, "a\"b\\c\x01\x9F");
  writer.WriteRow();
  writer.SetTimestamp(1400);  // an empty cell, the colour pair kept
  writer.WriteRow();
  EXPECT_EQ(writer.Close(), nullptr);
  EXPECT_TRUE(OutputEnded);
  EXPECT_EQ(Output,
            "||000000FFFFFF0000000000AB0000001000AB0000002000AB0000003000AB0000004000AB0000005000AB"
            "0000006000AB||Clock,Data\r\n"
            "|@01EF|@1200,\"x\"\r\n"
            "|@01EF|@1300,\"a\\\"b\\\\c..\"\r\n"
            "|@01EF|@1400,\" \"\r\n");
}

TEST_F(ReportWriter, NoColumnsAndRefusedCalls) {
  cRptWriter writer;
  ASSERT_TRUE(writer.Open(&cfg, 0, false));
  EXPECT_FALSE(writer.SetColumnName(0, "no such column"));
  EXPECT_FALSE(writer.SetCellColorPair(0, 0)) << "no colour pair defined yet";
  EXPECT_FALSE(writer.SetColumnTitle(48, "t"));
  EXPECT_FALSE(writer.SetColor(16, 0, 0));
  writer.SetColor(0, 0x123456, 0xABCDEF);
  writer.SetTimestamp(5);
  writer.WriteRow();
  writer.Close();
  EXPECT_EQ(Output, "||000000FFFFFF123456ABCDEF||Clock\r\n|@01|@5\r\n");
}

TEST_F(ReportWriter, OverlongCellIsCutAndRefused) {
  cRptWriter writer;
  writer.Open(&cfg, 0, false);
  writer.SetColumnTitle(0, "T");
  writer.WriteHeader();
  writer.SetTimestamp(0);
  const std::string longText(300, 'z');
  EXPECT_FALSE(writer.SetColumnName(0, longText.c_str()));
  char cell[256];
  ASSERT_TRUE(writer.GetCellText(0, cell));
  EXPECT_EQ(std::string(cell), std::string(255, 'z'));
}

TEST_F(ReportWriter, LiveSinkGetsHeaderRowsAndEnd) {
  int liveHandle = 0;
  cfg.reportSink = CollectSink;
  cfg.liveHandle = &liveHandle;
  cRptWriter writer;
  writer.Open(&cfg, 0, false);
  writer.SetColumnTitle(0, "A");
  writer.WriteHeader();
  writer.SetTimestamp(77);
  writer.SetColumnName(0, "v");
  writer.WriteRow();
  writer.Close();
  ASSERT_EQ(SinkCalls.size(), 3u);
  EXPECT_EQ(SinkCalls[0].id, -1);
  EXPECT_EQ(SinkCalls[1].id, 77);
  EXPECT_EQ(SinkCalls[1].text, "|@0123|@77,\"v\"\r\n");
  EXPECT_EQ(SinkCalls[2].id, 0);
  EXPECT_TRUE(SinkCalls[2].text.empty());
  EXPECT_TRUE(Output.empty());
}

// The named block the host opens after the run, written directly or copied
// from the temporary file at Close.
TEST_F(ReportWriter, SharedMemoryAndTemporaryFileTargets) {
  cfg.writeOutput = nullptr;
  for (bool viaFile : {false, true}) {
    SCOPED_TRACE(viaFile ? "temporary file" : "shared memory");
    std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP%08X_t%d", unsigned(getpid()), int(viaFile));
    cRptWriter writer;
    ASSERT_TRUE(writer.Open(&cfg, -5, viaFile));
    writer.SetColumnTitle(0, "A");
    writer.SetColor(0, 0, 0xFFFFFF);
    writer.SetTimestamp(1);
    writer.SetColumnName(0, "one");
    writer.WriteRow();
    // A colour change after rows: a new header with the same titles, which
    // in the shared block starts the text again; the row keeps its cells.
    writer.SetColor(1, 0, 0);
    writer.SetTimestamp(2);
    writer.SetColumnName(0, "two");
    writer.WriteRow();
    void* handle = writer.Close();
    ASSERT_NE(handle, nullptr);
    zqplatform::SharedMemory reader(cfg.outputName);
    ASSERT_TRUE(reader.attach(true));
    const std::string text(static_cast<const char*>(reader.data()));
    if (!viaFile) {
      EXPECT_EQ(reader.size(), 512u) << "a negative estimate sizes the block as for 0 rows";
      EXPECT_EQ(text, "||000000FFFFFF000000FFFFFF000000000000||Clock,A\r\n|@0123|@2,\"two\"\r\n");
    } else {
      EXPECT_NE(text.find("|@0123|@1,\"one\"\r\n"), std::string::npos);
      EXPECT_NE(text.find("|@0123|@2,\"two\"\r\n"), std::string::npos);
    }
    CloseReportHandle(handle);
    zqplatform::SharedMemory gone(cfg.outputName);
    EXPECT_FALSE(gone.attach(true)) << "releasing the handle removes the name";
  }
}

}  // namespace
