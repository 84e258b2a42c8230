#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SpiNandTestDecode.h"

namespace {

std::string& Collected() {
  static std::string text;
  return text;
}

int32_t CollectReport(const void* data, int32_t length) {
  if (data && length > 0) Collected().append(static_cast<const char*>(data), size_t(length));
  return 0;
}

struct Row {
  int64_t time = 0;
  std::vector<std::string> cells;  // Op Code, Address, Dummy, D0..D7, ASCII, Memo
  const std::string& Cell(int i) const { return cells.at(size_t(i)); }
};

enum { kOp = 0, kAddr = 1, kDummy = 2, kD0 = 3, kAscii = 11, kMemo = 12 };

// Rows of the report text: |@01<colours>|@<time>,"cell",...
std::vector<Row> ParseRows(const std::string& text) {
  std::vector<Row> rows;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 2;
    if (line.rfind("|@01", 0) != 0) continue;
    const size_t at = line.find("|@", 2);
    Row row;
    size_t i = at + 2;
    row.time = std::stoll(line.substr(i, line.find(',', i) - i));
    i = line.find(',', i) + 1;
    while (i < line.size() && line[i] == '"') {
      std::string cell;
      for (++i; i < line.size() && line[i] != '"'; ++i) {
        if (line[i] == '\\') ++i;
        cell += line[i];
      }
      ++i;  // closing quote
      if (i < line.size() && line[i] == ',') ++i;
      row.cells.push_back(cell == " " ? "" : cell);
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<Row> Report(SpiNandTestBus& bus, int vendor, int device, int startMode, uint32_t setOptions = 0) {
  _PLUGINCFG cfg;
  BindBus(bus, cfg, vendor, device, startMode);
  cfg.displayFormat = 1;  // decimal
  spinand::SetOptionWord(&cfg, spinand::OptionWord(&cfg) | setOptions);
  std::snprintf(cfg.outputName, sizeof cfg.outputName, "SpiNandReport");
  cfg.writeOutput = CollectReport;
  Collected().clear();
  EXPECT_GT(Analysis(&cfg), 0);
  return ParseRows(Collected());
}

void Read03(SpiNandTestBus& bus, int bytes, uint32_t column = 0) {
  bus.Select();
  bus.Host(0x03);
  bus.Host(column, 1, 16);
  bus.Host(0x00);
  for (int i = 0; i < bytes; ++i) bus.Flash(uint8_t(0x41 + i % 26));
  bus.Deselect();
}

TEST(SpiNandReport, BufferReadPastTheMainAreaWrapsToTheRowStart) {
  SpiNandTestBus bus(2, 1);
  Read03(bus, 257 * 8);
  const auto rows = Report(bus, 1, 0, 1);  // W25N01GV, Buffer Read
  ASSERT_GE(rows.size(), 258u);
  EXPECT_EQ(rows[0].Cell(kOp), "Read(3)");
  EXPECT_EQ(rows[0].Cell(kMemo), "Page Addr: 0");
  EXPECT_EQ(rows[0].Cell(kAscii), "ABCDEFGH");
  for (int r = 0; r < 256; ++r) ASSERT_EQ(rows[size_t(r)].Cell(kAddr), std::to_string(8 * r)) << "row " << r;
  EXPECT_EQ(rows[256].Cell(kAddr), "0");
  EXPECT_EQ(rows[256].Cell(kMemo), "Page size (2048+64 byte) exceeded, address warped back to page begin");
  EXPECT_EQ(rows[255].Cell(kMemo), "");
}

TEST(SpiNandReport, SplitColumnWithWrapSelectWrapsAfterSixtyFourBytes) {
  SpiNandTestBus bus(2, 1);
  bus.Select();
  bus.Host(0xBB);           // Micron READ FROM CACHE Dual IO: A2x2s D8 outx2
  bus.Host(0x8000, 2, 16);  // WARP 1000b, column 0
  bus.Host(0x00, 2, 8);
  for (int i = 0; i < 72; ++i) bus.Flash(uint8_t(i), 2);
  bus.Deselect();
  const auto rows = Report(bus, 0, 0, 0);
  ASSERT_GE(rows.size(), 10u);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(rows[size_t(r)].Cell(kAddr), std::to_string(8 * r));
  EXPECT_EQ(rows[8].Cell(kAddr), "0");
  EXPECT_EQ(rows[8].Cell(kMemo), "Page size (2048+64 byte) exceeded, address warped back to page begin");
  EXPECT_EQ(rows[8].Cell(kD0), "64");
}

TEST(SpiNandReport, PageReadSetsThePageAndPhysicalAddressesFollowIt) {
  SpiNandTestBus bus(2, 1);
  bus.Select();
  bus.Host(0x13);
  bus.Host(0x000005, 1, 24);
  bus.Deselect();
  Read03(bus, 16, 0);
  const auto rows = Report(bus, 1, 0, 1, spinand::kPhysicalBit);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0].Cell(kAddr), "5");
  EXPECT_EQ(rows[1].Cell(kMemo), "Page Addr: 5");
  EXPECT_EQ(rows[1].Cell(kAddr), "10240") << "page 5 of 2048 bytes";
  EXPECT_EQ(rows[2].Cell(kAddr), "10248");
}

void GetFeature(SpiNandTestBus& bus, uint8_t address, std::initializer_list<uint8_t> status) {
  bus.Select();
  bus.Host(0x0F);
  bus.Host(address);
  for (uint8_t s : status) bus.Flash(s);
  bus.Deselect(20);
}

TEST(SpiNandReport, EqualPollsMergeIntoOneRowAndTheSummaryCountsOpcodesInOrder) {
  SpiNandTestBus bus(2, 1);
  bus.Select();
  bus.Host(0x06);
  bus.Deselect(20);
  for (int i = 0; i < 5; ++i) GetFeature(bus, 0xC0, {0x01, 0x01});
  bus.Select();
  bus.Host(0x04);
  bus.Deselect(20);
  const auto rows = Report(bus, 1, 0, 0);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_EQ(rows[0].Cell(kOp), "Write Enable(6)");
  EXPECT_EQ(rows[1].Cell(kOp), "Read Status Register(15)");
  EXPECT_EQ(rows[1].Cell(kAddr), "192(SR-3)");
  EXPECT_EQ(rows[1].Cell(kD0), "1");
  EXPECT_NE(rows[1].Cell(kMemo).find("(Repeat: 4 Times)"), std::string::npos) << rows[1].Cell(kMemo);
  EXPECT_EQ(rows[1].Cell(kMemo).rfind("Duration: ", 0), 0u);
  EXPECT_EQ(rows[2].Cell(kOp), "Write Disable(4)");
  // The summary: ascending opcodes, first text and count; merged polls are
  // not counted.
  EXPECT_EQ(rows[3].Cell(kMemo), "Write Disable(4): x1");
  EXPECT_EQ(rows[4].Cell(kMemo), "Write Enable(6): x1");
  EXPECT_EQ(rows[5].Cell(kMemo), "Read Status Register(15): x1");
  EXPECT_EQ(rows[5].time, rows[2].time) << "summary rows take the time of the last row";
}

TEST(SpiNandReport, PollsWithDifferentStatusStayApart) {
  SpiNandTestBus bus(2, 1);
  GetFeature(bus, 0xC0, {0x01, 0x01});
  GetFeature(bus, 0xC0, {0x00, 0x00});
  const auto rows = Report(bus, 1, 0, 0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Cell(kMemo), "");
  EXPECT_EQ(rows[1].Cell(kD0), "0");
  EXPECT_EQ(rows[2].Cell(kMemo), "Read Status Register(15): x2");
}

TEST(SpiNandReport, CollapseFoldsRepeatedStatusBytesOfOneAccess) {
  for (bool collapse : {true, false}) {
    SpiNandTestBus bus(2, 1);
    GetFeature(bus, 0xC0, {0x03, 0x03, 0x03, 0x03, 0x03});
    const auto rows = Report(bus, 1, 0, 0, collapse ? 0 : spinand::kNoCollapseBit);
    ASSERT_GE(rows.size(), 2u);
    EXPECT_EQ(rows[0].Cell(kD0), "3");
    EXPECT_EQ(rows[0].Cell(kD0 + 1), "3");
    if (collapse) {
      EXPECT_EQ(rows[0].Cell(kD0 + 2), "");
      EXPECT_NE(rows[0].Cell(kMemo).find("(Repeat: 4 Times)"), std::string::npos) << rows[0].Cell(kMemo);
    } else {
      EXPECT_EQ(rows[0].Cell(kD0 + 4), "3");
      EXPECT_EQ(rows[0].Cell(kMemo), "");
    }
  }
}

TEST(SpiNandReport, UnknownOpcodeShowsPairsInTheDataColumns) {
  SpiNandTestBus bus(2, 1);
  bus.Select();
  bus.Host(0xFF);
  bus.Pair(0x12, 0x41);
  bus.Pair(0x34, 0x42);
  bus.Deselect();
  const auto rows = Report(bus, 6, 0, 0);  // ESMT: no RESET row
  ASSERT_GE(rows.size(), 1u);
  EXPECT_EQ(rows[0].Cell(kOp), "Unknown OpCode(255)");
  EXPECT_EQ(rows[0].Cell(kD0), "18/65");
  EXPECT_EQ(rows[0].Cell(kD0 + 1), "52/66");
  EXPECT_EQ(rows[0].Cell(kAscii), "AB");
}

TEST(SpiNandReport, VariantRowsAreNamedAfterTheFourBytesThatFollowTheOpcode) {
  SpiNandTestBus bus(2, 1);
  bus.Select();
  bus.Host(0x13);  // GD5F4GQ5xExxG Page Read: A3 in 1 row var
  bus.Host(0x000000, 1, 24);
  bus.Host(0x31);
  bus.Deselect();
  bus.Select();
  bus.Host(0x13);
  bus.Host(0x000004, 1, 24);
  bus.Host(0x00);
  bus.Deselect();
  bus.Select();
  bus.Host(0x13);
  bus.Host(0x000100, 1, 24);
  bus.Host(0x00);
  bus.Deselect();
  const auto rows = Report(bus, 3, 5, 0);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[0].Cell(kMemo), "Next Page Cache Read Random");
  EXPECT_EQ(rows[1].Cell(kMemo), "Read parameter page");
  EXPECT_EQ(rows[2].Cell(kMemo), "") << "no entry matches 00 01 00 00";
}

TEST(SpiNandReport, NoReportWithoutATargetName) {
  SpiNandTestBus bus;
  Read03(bus, 4);
  _PLUGINCFG cfg;
  BindBus(bus, cfg, 1, 0, 1);
  cfg.writeOutput = CollectReport;
  Collected().clear();
  EXPECT_GT(Analysis(&cfg), 0);
  EXPECT_NE(cfg.resultValues, nullptr) << "the lists are still published";
  EXPECT_TRUE(Collected().empty());
}

}  // namespace
