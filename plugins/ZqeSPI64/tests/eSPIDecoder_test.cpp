#include <gtest/gtest.h>

#include <vector>

#include "eSPITestCapture.h"

namespace {

using namespace espi;
using Row = eSPITestCapture::Row;

// What a status-only answer looks like: ACCEPT, status 030Fh.
const std::vector<uint8_t> kAccept = {0x08, 0x0F, 0x03};

TEST(eSPIDecoder, CommandAndResponseFieldsInEveryIoMode) {
  struct Case {
    int lines;
    uint32_t ioModeBits;
  };
  for (const Case c : {Case{1, 0}, Case{2, 1}, Case{4, 2}, Case{4, 3}}) {
    eSPITestCapture capture;
    capture.bus.Transaction({0x40, 0x00, 0x62}, {0x08, 0xA5, 0x0F, 0x03}, c.lines);
    capture.bus.Transaction({0x44, 0x00, 0x80, 0x3C}, kAccept, c.lines);
    _PLUGINCFG& cfg = capture.Bind();
    SetPinOptions(&cfg, PinOptions(&cfg) | c.ioModeBits << kPinIoModeShift);
    bool ok = false;
    const auto rows = capture.Decode(&ok);
    ASSERT_TRUE(ok) << c.lines;
    const std::vector<int> expected = {
        kRowIdle,     kRowOpcode,       kRowAddress, kRowAddress,     kRowCrc,         kRowTurnAround,
        kRowResponse, kRowResponseData, kRowStatus,  kRowStatus,      kRowResponseCrc, kRowIdle,
        kRowOpcode,   kRowAddress,      kRowAddress, kRowData,        kRowCrc,         kRowTurnAround,
        kRowResponse, kRowStatus,       kRowStatus,  kRowResponseCrc, kRowIdle};
    EXPECT_EQ(eSPITestCapture::Kinds(rows), expected) << "lines " << c.lines << " mode bits " << c.ioModeBits;
    EXPECT_EQ(eSPITestCapture::Bytes(rows, {kRowResponseData}), std::vector<uint8_t>{0xA5});
    EXPECT_EQ(eSPITestCapture::Bytes(rows, {kRowData}), std::vector<uint8_t>{0x3C});
    // Header words carry the opcode and the peripheral category.
    EXPECT_EQ((rows[2].header >> 8) & 0xFF, 0x40u);
    EXPECT_EQ((rows[2].header >> 16) & 0xFE, uint32_t(kCatPeripheral));
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i].position, rows[i - 1].position);
  }
}

TEST(eSPIDecoder, CsPulsesShorterThanTshslDoNotEndATransaction) {
  // tSHSL 50 ns at 100 MHz is 5 samples: a 3-sample pulse is a glitch, a
  // 6-sample one ends the transaction.
  for (const uint64_t pulse : {3u, 6u}) {
    eSPITestCapture capture;
    capture.bus.Select();
    capture.bus.ControllerBytes({0x40}, 1);
    capture.bus.Set(simanalyzer::EspiBus::kCS, true);
    capture.bus.Wait(pulse);
    capture.bus.Set(simanalyzer::EspiBus::kCS, false);
    capture.bus.ControllerBytes({0x00, 0x62}, 1);
    capture.bus.Deselect(40);
    capture.Bind();
    const auto rows = capture.Decode();
    const auto addresses = eSPITestCapture::Bytes(rows, {kRowAddress});
    if (pulse == 3) {
      EXPECT_EQ(addresses, (std::vector<uint8_t>{0x00, 0x62})) << "the glitch is ignored";
    } else {
      EXPECT_TRUE(addresses.empty()) << "a new transaction starts with an opcode";
    }
  }
}

TEST(eSPIDecoder, ACaptureStartingInsideATransactionGivesReservedBytesFirst) {
  eSPITestCapture capture;
  capture.bus.Select();
  capture.bus.ControllerBytes({0x12, 0x34}, 1);
  capture.bus.Deselect(40);
  capture.bus.Transaction({0x25}, kAccept, 1);
  _PLUGINCFG& cfg = capture.Bind();
  // The decode starts after CS# fell.
  SetDisplayOptions(&cfg, DisplayOptions(&cfg) | 2u);  // from cursor A
  cfg.rangePoints[kRangeCursorA] = 45;
  const auto rows = capture.Decode();
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[1].kind, kRowReserved);
  EXPECT_EQ(rows[2].kind, kRowReserved);
  EXPECT_EQ(eSPITestCapture::Bytes(rows, {kRowOpcode}), std::vector<uint8_t>{0x25})
      << "then decodes normally";
}

TEST(eSPIDecoder, AutoModeDetectsTheLinesOrFallsBackToSingle) {
  struct Case {
    int playedLines;
    bool longTransaction;
    int detected;
  };
  for (const Case c : {Case{4, true, 4}, Case{2, true, 2}, Case{1, true, 1}, Case{4, false, 1}}) {
    eSPITestCapture capture;
    if (c.longTransaction) {
      capture.bus.Transaction({0x40, 0x00, 0x62}, {0x08, 0x11, 0x0F, 0x03}, c.playedLines);
    } else {
      // Four quad clocks, then CS# released: never more than eight.
      capture.bus.Select();
      capture.bus.ControllerBytes({0x25, 0xFB}, c.playedLines);
      capture.bus.Deselect(40);
    }
    _PLUGINCFG& cfg = capture.Bind();
    SetPinOptions(&cfg, PinOptions(&cfg) | 3u << kPinIoModeShift);
    eSPIDecoder decoder;
    decoder.Decode(&cfg);
    EXPECT_EQ(decoder.StartDataLines(), c.detected) << c.playedLines << " " << c.longTransaction;
  }
}

TEST(eSPIDecoder, SetConfigurationChangesTheLinesAtTheNextTransaction) {
  eSPITestCapture capture;
  capture.bus.Transaction({0x22, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08}, kAccept, 1);  // quad I/O
  capture.bus.Transaction({0x40, 0x00, 0x11}, {0x08, 0x77, 0x0F, 0x03}, 4);
  capture.bus.Transaction({0x22, 0x00, 0x08, 0x00, 0x00, 0x00, 0x04}, kAccept, 4);  // dual
  capture.bus.Transaction({0x25}, kAccept, 2);
  capture.Bind();
  const auto rows = capture.Decode();
  EXPECT_EQ(eSPITestCapture::Bytes(rows, {kRowOpcode}), (std::vector<uint8_t>{0x22, 0x40, 0x22, 0x25}));
  EXPECT_EQ(eSPITestCapture::Bytes(rows, {kRowResponseData}), std::vector<uint8_t>{0x77});
  EXPECT_EQ(eSPITestCapture::Bytes(rows, {kRowCrcMismatch, kRowResponseCrcMismatch}).size(), 0u);
}

TEST(eSPIDecoder, WaitStatesEachGiveAResponseRow) {
  eSPITestCapture capture;
  capture.bus.Transaction({0x40, 0x00, 0x62}, {0x08, 0x42, 0x0F, 0x03}, 1, 3);
  capture.Bind();
  const auto rows = capture.Decode();
  EXPECT_EQ(eSPITestCapture::Bytes(rows, {kRowResponse}), (std::vector<uint8_t>{0x0F, 0x0F, 0x0F, 0x08}));
  EXPECT_EQ(eSPITestCapture::Bytes(rows, {kRowResponseData}), std::vector<uint8_t>{0x42});
  EXPECT_EQ(eSPITestCapture::Bytes(rows, {kRowResponseCrc}).size(), 1u)
      << "the CRC starts after the wait states";
}

TEST(eSPIDecoder, GetStatusAppendBitsChooseWhatFollows) {
  // 01b: a peripheral completion header; 10b: a virtual-wire list.
  eSPITestCapture capture;
  capture.bus.Transaction({0x25}, {0x48, 0x06, 0x10, 0x00, 0x0F, 0x03}, 1);
  capture.bus.Transaction({0x25}, {0x88, 0x00, 0x02, 0x11, 0x0F, 0x03}, 1);
  capture.Bind();
  const auto rows = capture.Decode();
  const auto kinds = eSPITestCapture::Kinds(rows);
  const std::vector<int> expected = {kRowIdle,
                                     kRowOpcode,
                                     kRowCrc,
                                     kRowTurnAround,
                                     kRowResponse,
                                     kRowCycleType,
                                     kRowTag,
                                     kRowLength,
                                     kRowLength,
                                     kRowStatus,
                                     kRowStatus,
                                     kRowResponseCrc,
                                     kRowIdle,
                                     kRowOpcode,
                                     kRowCrc,
                                     kRowTurnAround,
                                     kRowResponse,
                                     kRowLength,
                                     kRowResponseVWireIndex,
                                     kRowResponseVWireData,
                                     kRowStatus,
                                     kRowStatus,
                                     kRowResponseCrc,
                                     kRowIdle};
  EXPECT_EQ(kinds, expected);
  EXPECT_EQ((rows[5].header >> 16) & 0xFE, uint32_t(kCatPeripheral)) << "the append bits set the category";
}

TEST(eSPIDecoder, IdleRowsFollowTheAlertLineWithoutRepeats) {
  eSPITestCapture capture;
  capture.bus.Transaction({0x25}, kAccept, 1);
  capture.bus.AlertPulse(simanalyzer::EspiBus::kIO1, 30);
  capture.bus.Transaction({0x25}, kAccept, 1);
  _PLUGINCFG& cfg = capture.Bind();
  SetPinOptions(&cfg, PinOptions(&cfg) | kPinAlert);
  const auto rows = capture.Decode();
  std::vector<int> idle;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].kind != kRowIdle) continue;
    idle.push_back((rows[i].header >> 16) & 1);
    if (i > 0 && rows[i - 1].kind == kRowIdle) {
      EXPECT_NE((rows[i].header ^ rows[i - 1].header) & (1u << 16), 0u)
          << "two IDLE rows with one state at " << i;
    }
  }
  EXPECT_EQ(idle, (std::vector<int>{0, 0, 1, 0, 0}));
}

TEST(eSPIDecoder, CrcMismatchesKeepBothValues) {
  eSPITestCapture capture;
  capture.bus.Transaction({0x25}, kAccept, 1, 0, true, false);
  capture.bus.Transaction({0x25}, kAccept, 1, 0, false, true);
  capture.Bind();
  const auto rows = capture.Decode();
  const uint8_t good = simanalyzer::EspiBus::Crc8({0x25});
  const uint8_t goodResponse = simanalyzer::EspiBus::Crc8(kAccept);
  std::vector<uint32_t> mismatches;
  for (const Row& r : rows)
    if (r.kind == kRowCrcMismatch || r.kind == kRowResponseCrcMismatch)
      mismatches.push_back(r.value | r.kind << 16);
  EXPECT_EQ(mismatches,
            (std::vector<uint32_t>{
                uint32_t(kRowCrcMismatch) << 16 | uint32_t(good ^ 1) << 8 | good,
                uint32_t(kRowResponseCrcMismatch) << 16 | uint32_t(goodResponse ^ 1) << 8 | goodResponse}));
}

TEST(eSPIDecoder, ResetPinAndResetOpcodeReturnToSingleIo) {
  // Quad is set; a one-sample Reset# pulse is ignored, a longer one resets.
  for (const uint64_t width : {1u, 4u}) {
    eSPITestCapture capture;
    capture.bus.Transaction({0x22, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08}, kAccept, 1);
    capture.bus.AlertPulse(simanalyzer::EspiBus::kReset, width);
    const int lines = width == 1 ? 4 : 1;
    capture.bus.Transaction({0x40, 0x00, 0x62}, {0x08, 0x99, 0x0F, 0x03}, lines);
    _PLUGINCFG& cfg = capture.Bind();
    SetDisplayOptions(&cfg, DisplayOptions(&cfg) | kDispReset);
    cfg.channelMap[3].first = 7;  // Reset# in slot 6 while the Alert pin is off
    const auto rows = capture.Decode();
    EXPECT_EQ(eSPITestCapture::Bytes(rows, {kRowResponseData}), std::vector<uint8_t>{0x99}) << width;
    EXPECT_EQ(eSPITestCapture::Bytes(rows, {kRowReset}).size(), width == 1 ? 0u : 1u);
  }
  eSPITestCapture capture;
  capture.bus.Transaction({0x22, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08}, kAccept, 1);
  capture.bus.Select();
  capture.bus.ControllerBytes({0xFF, 0xFF}, 4);
  capture.bus.Deselect(40);
  capture.bus.Transaction({0x40, 0x00, 0x62}, {0x08, 0x98, 0x0F, 0x03}, 1);
  capture.Bind();
  const auto rows = capture.Decode();
  EXPECT_EQ(eSPITestCapture::Bytes(rows, {kRowReserved}).size(), 0u) << "bytes after RESET are not stored";
  EXPECT_EQ(eSPITestCapture::Bytes(rows, {kRowResponseData}), std::vector<uint8_t>{0x98});
}

TEST(eSPIDecoder, UnknownOpcodesAndTruncatedDataEndCleanly) {
  eSPITestCapture capture;
  capture.bus.Transaction({0x77, 0x01}, kAccept, 1);
  capture.bus.Select();
  capture.bus.ControllerBytes({0x40, 0x00}, 1);  // the capture ends mid-address
  capture.Bind(3);
  bool ok = false;
  const auto rows = capture.Decode(&ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(rows[1].kind, kRowOpcode);
  EXPECT_EQ((rows[1].header >> 16) & 0xFE, 128u) << "unknown category";
  EXPECT_EQ(rows[2].kind, kRowReserved);
  EXPECT_EQ(rows.back().kind, kRowIdle);
}

TEST(eSPIDecoder, AbortStopsWithoutClearingTheHostsFlag) {
  eSPITestCapture capture;
  for (int i = 0; i < 20; ++i) capture.bus.Transaction({0x25}, kAccept, 1);
  capture.Bind();
  capture.abort = 1;
  bool ok = true;
  capture.Decode(&ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(capture.abort, 1) << "the stop request stays for the host";
}

TEST(eSPIDecoder, RangeEndBeforeStartIsSwapped) {
  eSPITestCapture capture;
  capture.bus.Transaction({0x25}, kAccept, 1);
  capture.bus.Transaction({0x40, 0x00, 0x62}, {0x08, 0x10, 0x0F, 0x03}, 1);
  _PLUGINCFG& cfg = capture.Bind();
  const int64_t second = int64_t(capture.bus.Truth()[1].start) - 10;
  cfg.rangePoints[kRangeCursorA] = second;
  cfg.rangePoints[kRangeCursorA + 1] = capture.End();
  SetDisplayOptions(&cfg, (DisplayOptions(&cfg) & ~0xFFu) | 3u | 2u << 4);  // from B to A
  const auto rows = capture.Decode();
  EXPECT_EQ(eSPITestCapture::Bytes(rows, {kRowOpcode}), std::vector<uint8_t>{0x40});
}

}  // namespace
