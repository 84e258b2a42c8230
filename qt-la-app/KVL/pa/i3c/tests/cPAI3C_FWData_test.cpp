#include "pa/i3c/I3CNameTables.h"
#include "pa/i3c/cI3CStat.h"
#include "pa/i3c/tests/I3CTestCapture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using Cell = cPAI3C_FWData;
using W = sim::I3CBusRecordWriter;

namespace {

const std::array<quint8, 6> kPid = {0x04, 0x6A, 0x00, 0x01, 0x12, 0x34};

void Entdaa(W& w, bool badParity) {
  w.Start(10);
  w.Address(10, 0xFC);
  w.Sdr(10, 0x07);
  w.RepeatedStart(10);
  w.Address(10, 0xFD);
  w.EntdaaAnswer(10, kPid, 0x27, 0x44, 0x08);
  w.RepeatedStart(10);
  w.Address(10, 0xFD);
  w.EntdaaAnswer(10, {0x04, 0x6A, 0x00, 0x02, 0x56, 0x78}, 0x06, 0x00, 0x09, badParity);
  w.Stop(10);
}

}  // namespace

TEST(I3CEngine, EntdaaRowsRoundsAndTheAddressTable) {
  I3CTestCapture c;
  c.Run([](W& w) { Entdaa(w, false); });
  ASSERT_EQ(c.RowCount(), 3);
  EXPECT_EQ(c.context.GetCodeText(c.Row(0).cells[Cell::kCccCell].toInt()), "ENTDAA(07)");
  EXPECT_EQ(c.Cell(0, Cell::kInfoCell), "Enter DAA");
  EXPECT_EQ(c.Cell(0, Cell::kAddressCell), "Broadcast Addr.(7Eh)");
  EXPECT_EQ(c.Row(0).flags, 3);
  EXPECT_EQ(c.Cell(1, Cell::kInfoCell), "ENTDAA Round 1");
  EXPECT_EQ(c.Cell(2, Cell::kInfoCell), "ENTDAA Round 2");
  EXPECT_EQ(c.Cell(1, Cell::kDataCell), "04 6A 00 01 12 34 27 44 ...");
  EXPECT_TRUE(c.Cell(1, Cell::kErrorCell).isEmpty());
  const I3CDaaRecord& r = c.Engine()->daaTable[8];
  EXPECT_EQ(r.valid, 1);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(r.pid), 6), QByteArray::fromHex("046A00011234"));
  EXPECT_EQ(r.bcr, 0x27);
  EXPECT_EQ(r.dcr, 0x44);
  EXPECT_EQ(r.round, 1);
  EXPECT_EQ(c.Engine()->daaTable[9].round, 2);
}

TEST(I3CEngine, AWrongAssignedAddressParityRaisesTE3) {
  I3CTestCapture c;
  c.Run([](W& w) { Entdaa(w, true); });
  ASSERT_EQ(c.RowCount(), 3);
  EXPECT_TRUE(c.Cell(1, Cell::kErrorCell).isEmpty());
  EXPECT_EQ(c.Cell(2, Cell::kErrorCell), "TE3");
  EXPECT_EQ(c.Row(2).flags & 0x7F, 0);
  auto* stat = static_cast<cI3CStat*>(c.context.stat);
  const QList<PTC_STAT*>& tree = *stat->items()[0]->children;
  EXPECT_EQ(tree[0]->values, QList<int>{2});
  EXPECT_EQ(tree[7]->values, QList<int>{2});
}

struct ErrorCase {
  const char* name;
  std::function<void(W&)> script;
  const char* error;  // the Error cell of the row that carries it
  const char* info;   // its Information cell (nullptr: not checked)
};

TEST(I3CEngine, ProtocolErrorsReachTheErrorColumn) {
  const ErrorCase cases[] = {
      {"reserved address after START",
       [](W& w) {
         w.Start(5);
         w.Address(5, 0x7C);
         w.Sdr(5, 0x11);
         w.Stop(5);
       },
       "TE0", nullptr},
      {"CCC with even parity",
       [](W& w) {
         w.Start(5);
         w.Address(5, 0xFC);
         w.Sdr(5, 0x06, 0);
         w.Stop(5);
       },
       "TE1", "Reset Dynamic Addr"},
      {"GETSTATUS addressed for writing",
       [](W& w) {
         w.Start(5);
         w.Address(5, 0xFC);
         w.Sdr(5, 0x90);
         w.RepeatedStart(5);
         w.Address(5, 0x12);
         w.Sdr(5, 0x00);
         w.Sdr(5, 0x00);
         w.Stop(5);
       },
       "TE5", nullptr},
      {"write byte with even parity",
       [](W& w) {
         w.Start(5);
         w.Address(5, 0x10);
         w.Sdr(5, 0x5A, 0);
         w.Stop(5);
       },
       "TE2", nullptr},
      {"ENTDAA answered by another address",
       [](W& w) {
         w.Start(5);
         w.Address(5, 0xFC);
         w.Sdr(5, 0x07);
         w.RepeatedStart(5);
         w.Address(5, 0x11);
         w.Stop(5);
       },
       "TE4", nullptr},
      {"hardware error passed on",
       [](W& w) {
         w.Start(5);
         w.Address(5, 0x10);
         w.Sdr(5, 0x01, -1, 14);
         w.Stop(5);
       },
       "Timeout", nullptr},
      {"SETMWL with three bytes",
       [](W& w) {
         w.Start(5);
         w.Address(5, 0xFC);
         w.Sdr(5, 0x09);
         for (int b : {0, 0x40, 0}) w.Sdr(5, quint8(b));
         w.Stop(5);
       },
       "", "Set Max Write Len | Len mismatch: got 3, expected 2"},
      {"GETXTIME expects four",
       [](W& w) {
         w.Start(5);
         w.Address(5, 0xFC);
         w.Sdr(5, 0x99);
         w.RepeatedStart(5);
         w.Address(5, 0x13);
         w.Sdr(5, 0x01);
         w.Stop(5);
       },
       "", "Len mismatch: got 1, expected 4"},
      {"SETBUSCON is never checked",
       [](W& w) {
         w.Start(5);
         w.Address(5, 0xFC);
         w.Sdr(5, 0x0C);
         w.Sdr(5, 1);
         w.Sdr(5, 2);
         w.Stop(5);
       },
       "", "Set Bus Config"},
  };
  for (const ErrorCase& t : cases) {
    SCOPED_TRACE(t.name);
    I3CTestCapture c;
    c.Run(t.script);
    ASSERT_GE(c.RowCount(), 1);
    const qint64 row = c.RowCount() - 1;
    EXPECT_EQ(c.Cell(row, Cell::kErrorCell), QString::fromLatin1(t.error));
    EXPECT_EQ(c.Row(row).flags == 0, *t.error != 0);
    if (t.info) {
      EXPECT_EQ(c.Cell(row, Cell::kInfoCell), QString::fromLatin1(t.info));
    }
  }
}

TEST(I3CEngine, LegacyI2CTargetsAreNotParityCheckedAndShowTheirNacks) {
  QTemporaryDir dir;
  const QString path = dir.filePath("I3C_CustomStaticAddr.bin");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromHex("0508507778"));
  f.close();
  I3CTestCapture c;
  c.Run(
      [](W& w) {
        w.Start(5);
        w.Address(5, 0xA0);
        w.Raw(5, 0x5A, 1);
        w.Raw(5, 0x11, 0);
        w.Stop(5);
      },
      path);
  EXPECT_EQ(c.Engine()->customStaticAddresses, (QVector<int>{0x08, 0x50, 0x77}));
  EXPECT_EQ(c.Engine()->staticI2CTable[0x50], 1);
  EXPECT_EQ(c.Engine()->staticI2CTable[0x05], 0);
  ASSERT_EQ(c.RowCount(), 1);
  EXPECT_EQ(c.Cell(0, Cell::kErrorCell), "");
  EXPECT_EQ(c.Cell(0, Cell::kDataCell), "5A* 11 ");
  EXPECT_EQ(c.Cell(0, Cell::kInfoCell), "NACK: D1");
  EXPECT_EQ(c.Row(0).flags, 15);
  EXPECT_EQ(c.Cell(0, Cell::kAddressCell), "50h");
}

TEST(I3CEngine, TheDataColumnShowsNineBytesAtMost) {
  const struct {
    int bytes;
    const char* text;
  } cases[] = {
      {8, "00 01 02 03 04 05 06 07 "},
      {9, "00 01 02 03 04 05 06 07 08 ..."},
      {10, "00 01 02 03 04 05 06 07 08 ..."},
  };
  for (const auto& t : cases) {
    I3CTestCapture c;
    c.Run([&](W& w) {
      w.Start(5);
      w.Address(5, 0x10);
      for (int i = 0; i < t.bytes; ++i) w.Sdr(5, quint8(i));
      w.Stop(5);
    });
    ASSERT_EQ(c.RowCount(), 1);
    EXPECT_EQ(c.Cell(0, Cell::kDataCell), t.text) << t.bytes;
    EXPECT_EQ(c.Row(0).flags, 4);
  }
}

namespace {

// ENTHDR0, then the words (command first), a CRC word and the exit.
void DdrWrite(W& w, const std::vector<quint16>& words, int badParityWord, int crc) {
  w.Start(5);
  w.Address(5, 0xFC);
  w.Sdr(5, 0x20);
  for (size_t i = 0; i < words.size(); ++i)
    w.DdrWord(5, words[i], i == 0, int(i + 1) == badParityWord ? W::DdrParity(words[i]) ^ 1 : -1);
  w.DdrCrc(5, crc < 0 ? W::DdrCrc5(words) : crc);
  w.Stop(5);
}

}  // namespace

TEST(I3CEngine, HdrDdrWordsAreCheckedForParityAndCrc) {
  const std::vector<quint16> words = {0x0A10, 0x1234, 0xBEEF};
  const int good = W::DdrCrc5(words);
  const struct {
    const char* name;
    int badParityWord;
    int crc;
    QString error;
  } cases[] = {
      {"clean", 0, -1, ""},
      {"word 2 parity", 2, -1, "DDR Parity (word #2)"},
      {"CRC flipped", 0, good ^ 1,
       QStringLiteral("DDR-CRC (got %1h, exp %2h)")
           .arg(QString::number(good ^ 1, 16).rightJustified(2, '0').toUpper(),
                QString::number(good, 16).rightJustified(2, '0').toUpper())},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    I3CTestCapture c;
    c.Run([&](W& w) { DdrWrite(w, words, t.badParityWord, t.crc); });
    ASSERT_EQ(c.RowCount(), 2);
    EXPECT_EQ(c.context.GetCodeText(c.Row(0).cells[Cell::kStateCell].toInt()), "HDR-DDR");
    EXPECT_EQ(c.Cell(0, Cell::kErrorCell), t.error);
    EXPECT_EQ(c.Cell(1, Cell::kInfoCell), "Exit HDR, return to SDR");
    EXPECT_EQ(c.Row(1).cells[Cell::kStateCell].toInt(), 17);
    EXPECT_EQ(c.Row(1).flags, 7);
  }
}

TEST(I3CEngine, TheCrcOfTheSpecExampleIsReportedReceivedFirst) {
  // A single command word whose CRC-5 is 05h, received as 1Ah.
  std::vector<quint16> words;
  for (int w = 0; w < 0x10000 && words.empty(); ++w)
    if (W::DdrCrc5({quint16(w)}) == 0x05) words.push_back(quint16(w));
  ASSERT_FALSE(words.empty());
  I3CTestCapture c;
  c.Run([&](W& w) { DdrWrite(w, words, 0, 0x1A); });
  ASSERT_GE(c.RowCount(), 1);
  EXPECT_EQ(c.Cell(0, Cell::kErrorCell), "DDR-CRC (got 1Ah, exp 05h)");
}

TEST(I3CEngine, AnHdrRestartGetsItsOwnRow) {
  I3CTestCapture c;
  c.Run([](W& w) {
    w.Start(5);
    w.Address(5, 0xFC);
    w.Sdr(5, 0x20);
    w.DdrWord(5, 0x0A10, true);
    w.DdrWord(5, 0x1234, false);
    w.DdrCrc(5, W::DdrCrc5({0x0A10, 0x1234}));
    w.RepeatedStart(5);
    w.DdrWord(5, 0x8A5C, true);
    w.DdrWord(5, 0x2E00, false);
    w.DdrCrc(5, W::DdrCrc5({0x8A5C, 0x2E00}));
    w.Stop(5);
  });
  ASSERT_EQ(c.RowCount(), 4);
  EXPECT_EQ(c.Cell(1, Cell::kInfoCell), "HDR Restart (Sr)");
  EXPECT_EQ(c.Row(1).cells[Cell::kStateCell].toInt(), 16);
  EXPECT_EQ(c.Cell(2, Cell::kErrorCell), "");
  EXPECT_EQ(c.Cell(3, Cell::kInfoCell), "Exit HDR, return to SDR");
}

TEST(I3CEngine, ShortPacketsMakeNoRow) {
  I3CTestCapture c;
  c.Run([](W& w) {
    w.Start(5);
    w.Stop(5);
    w.Start(5);
    w.Address(5, 0xFC);
    w.Stop(5);
  });
  // START STOP: none; 7E/W waiting for its CCC: one, shown as private.
  ASSERT_EQ(c.RowCount(), 1);
  EXPECT_EQ(c.Row(0).cells[Cell::kStateCell].toInt(), 7);
}

TEST(I3CEngine, TheBlobKeepsAtMost255Entries) {
  I3CTestCapture c;
  c.Run([](W& w) {
    w.Start(5);
    w.Address(5, 0x10);
    for (int i = 0; i < 400; ++i) w.Sdr(5, quint8(i));
    w.Stop(5);
  });
  ASSERT_EQ(c.RowCount(), 1);
  const QByteArray blob = c.Row(0).cells[Cell::kRawCell].toByteArray();
  ASSERT_GE(blob.size(), 11);
  EXPECT_EQ(quint8(blob[0]), 3);
  EXPECT_EQ(quint8(blob[1]), 255);
  EXPECT_EQ(quint8(blob[4]), 255);
  EXPECT_EQ(blob.size(), 11 + 2 * 255 + 255);
  EXPECT_EQ(c.Cell(0, Cell::kInfoCell), "RAW cut at 255 entries");
}

TEST(I3CEngine, TheBlobCarriesThePacket) {
  I3CTestCapture c;
  c.Run([](W& w) {
    w.Start(5);
    w.Address(5, 0x10, false);
    w.Sdr(5, 0x5A, 0);
    w.Stop(5);
  });
  ASSERT_EQ(c.RowCount(), 1);
  // 3, n 2, preamble 0, parity 0, T-bits 2, tag 1, count 0 0, state 7,
  // kind 32, no CCC; bytes; symbols Address Data; bits.
  EXPECT_EQ(c.Row(0).cells[Cell::kRawCell].toByteArray().toHex(' '),
            QByteArray("03 02 00 00 02 01 00 00 07 20 ff 10 5a 32 37 01 00"));
  EXPECT_EQ(c.Row(0).cells[Cell::kAckCell].toInt(), kI3CSymNack);
}

TEST(I3CEngine, RandomAndCutBlocksRunClean) {
  std::mt19937 rng(56);
  for (int round = 0; round < 40; ++round) {
    I3CTestCapture c;
    std::vector<uint8_t> block(size_t(rng() % 4096));
    for (uint8_t& b : block) b = uint8_t(rng());
    c.context.FeedCaptureData(nullptr, 0, 3);
    c.context.FeedCaptureData(reinterpret_cast<const char*>(block.data()), int(block.size()), 1);
    // A stream of valid records cut at an arbitrary byte.
    std::vector<uint8_t> records;
    W w(records, c.RecordBytes());
    for (int i = 0; i < 300; ++i) {
      const uint32_t pick = rng() % 6;
      if (pick == 0)
        w.Start(3);
      else if (pick == 1)
        w.RepeatedStart(3);
      else if (pick == 2)
        w.Stop(3);
      else
        w.Raw(3, uint8_t(rng()), int(rng() & 1), int(rng() % 16));
    }
    records.resize(records.size() - rng() % 8);
    c.context.FeedCaptureData(reinterpret_cast<const char*>(records.data()), int(records.size()), 0);
    for (qint64 r = 0; r < c.RowCount(); ++r) {
      const QByteArray blob = c.Row(r).cells[Cell::kRawCell].toByteArray();
      if (!blob.isEmpty()) {
        EXPECT_EQ(quint8(blob[0]), 3);
      }
    }
  }
}

TEST(I3CEngine, TheLastBlockIsDecodedBeforeTheCaptureEnds) {
  I3CTestCapture c;
  std::vector<uint8_t> records;
  W w(records, c.RecordBytes());
  w.Start(5);
  w.Address(5, 0x10);
  w.Sdr(5, 0x01);
  w.Stop(5);
  c.context.FeedCaptureData(nullptr, 0, 3);
  c.context.FeedCaptureData(reinterpret_cast<const char*>(records.data()), int(records.size()), 0);
  EXPECT_EQ(c.RowCount(), 1);
}

TEST(I3CNameTables, CodeTexts) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {0x20007, "ENTDAA(07)"},
      {48, "S"},
      {33, "DDR"},
      {25, ""},
      {0x20090, "GETSTATUS(90)"},
      {0x2000D, "MIPI Reserved(0D)"},
      {0x20023, "ENTHDR3(23)"},
      {10, "HDR-DDR"},
      {8, "Broadcast"},
      {65, "HDR_EXIT"},
      {0x200FF, "MIPI Sensor WG Reserved(FF)"},
  };
  for (const auto& t : cases) EXPECT_EQ(I3C_CodeText(t.code), t.text) << t.code;
  EXPECT_EQ(I3CCccDescription(0x99), "Reserved CCC");
  EXPECT_EQ(ExpectedCccDataLength(0x0C), -1);
  EXPECT_EQ(ExpectedCccDataLength(0x8D), 6);
}
