#include "pa/i3c/I3CRowDetail.h"
#include "pa/framework/PACellText.h"
#include "pa/i3c/I3CStateColor.h"
#include "pa/i3c/tests/I3CTestCapture.h"
#include "pa/records/PADataModel.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <random>

using Cell = cPAI3C_FWData;
using W = sim::I3CBusRecordWriter;

namespace {

constexpr int kRawColumn = Cell::kRawCell + 1;
const std::array<quint8, 6> kPid = {0x04, 0x6A, 0x00, 0x01, 0x12, 0x34};

QString Detail(I3CTestCapture& c, qint64 row) {
  QString out;
  EXPECT_TRUE(c.context.GetRowDetail(&c.rows, int(row), nullptr, nullptr, &out));
  return out;
}

QString Red(const QString& text) { return HtmlColorText(text, QColor(200, 0, 0)); }
QString Plain(const QString& html) { return HtmlToPlainText(html); }

void Entdaa(W& w) {
  w.Start(10);
  w.Address(10, 0xFC);
  w.Sdr(10, 0x07);
  w.RepeatedStart(10);
  w.Address(10, 0xFD);
  w.EntdaaAnswer(10, kPid, 0x27, 0x44, 0x08);
  w.Stop(10);
}

// A direct CCC: 7E/W, the code, the bytes of its own segment, then the
// target's segment (address byte and its bytes).
void DirectCcc(W& w, quint8 ccc, const std::vector<quint8>& first, quint8 target,
               const std::vector<quint8>& answer) {
  w.Start(10);
  w.Address(10, 0xFC);
  w.Sdr(10, ccc);
  for (quint8 b : first) w.Sdr(10, b);
  w.RepeatedStart(10);
  w.Address(10, target);
  for (quint8 b : answer) w.Sdr(10, b);
  w.Stop(10);
}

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

TEST(I3CRowDetail, PrivateWriteBytesShowTheirTBitAndItsParityError) {
  const struct {
    const char* name;
    quint8 address;
    int tBit;
    QString line;
    bool red;
  } cases[] = {
      {"write, even parity", 0x50 << 1, 0, "5A, T0 (TE2 Error)", true},
      {"write, odd parity", 0x50 << 1, 1, "5A, T1", false},
      {"read never checked", 0x50 << 1 | 1, 0, "5A, T0", false},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    I3CTestCapture c;
    c.Run([&](W& w) {
      w.Start(1);
      w.Address(1, t.address);
      w.Sdr(1, 0x5A, t.tBit);
      w.Stop(1);
    });
    ASSERT_EQ(c.RowCount(), 1);
    const QString d = Detail(c, 0);
    EXPECT_TRUE(d.contains(QStringLiteral("\n") + (t.red ? Red(t.line) : t.line) + QStringLiteral("\n")))
        << d.toStdString();
    EXPECT_EQ(d.contains("TE2 Error"), t.red);
    EXPECT_TRUE(d.contains("  Address  : 50h\n"));
    EXPECT_TRUE(d.contains(HtmlColorText(HtmlBold("Private"), I3CStateColor(7))));
    // The hex dump leaves out the address byte.
    EXPECT_TRUE(Plain(d).contains("[Raw Data]"));
    EXPECT_TRUE(d.contains("5A")) << d.toStdString();
  }
}

TEST(I3CRowDetail, BroadcastCccLinesNameTheCommand) {
  I3CTestCapture c;
  c.Run([](W& w) {
    w.Start(1);
    w.Address(1, 0xFC);
    w.Sdr(1, 0x03);
    w.Stop(1);
  });
  ASSERT_EQ(c.RowCount(), 1);
  const QString d = Detail(c, 0);
  EXPECT_TRUE(d.contains(" (CCC 03H)\n  T-bit    : T1\n  Enter Activity State 1 (~1us latency tolerance)\n"))
      << d.toStdString();
  EXPECT_TRUE(d.contains(HtmlBold("Broadcast") + "</span> - "));
  EXPECT_TRUE(d.contains("  Address  : Broadcast Addr.(7Eh)\n"));
}

TEST(I3CRowDetail, HdrDdrCommandWordFields) {
  I3CTestCapture c;
  c.Run([](W& w) { DdrWrite(w, {0x8A5C, 0x1234}, 0, -1); });
  ASSERT_GE(c.RowCount(), 1);
  const QString d = Detail(c, 0);
  for (const char* line : {"  WORD #1  : 8A 5C\n", "  Preamble : 01\n", "  [15]    R/W           : Read\n",
                           "  [14:8]  COMMAND CODE  : 0AH\n", "  [7:1]   TARGET ADDRESS: 2EH\n",
                           "  [0]     Parity Adjust : 0\n", "  WORD #2 : 12 34   Preamble=10   Parity="})
    EXPECT_TRUE(d.contains(QLatin1String(line))) << line << "\n" << d.toStdString();
  EXPECT_FALSE(d.contains("PARITY ERR"));
  EXPECT_FALSE(d.contains("CRC MISMATCH"));
}

TEST(I3CRowDetail, HdrDdrParityAndCrcFaultsAreMarked) {
  const std::vector<quint16> words = {0x0A10, 0x1234, 0xBEEF};
  const int good = W::DdrCrc5(words);
  const QString goodHex = QStringLiteral("%1").arg(good, 2, 16, QLatin1Char('0')).toUpper();
  const QString badHex = QStringLiteral("%1").arg(good ^ 1, 2, 16, QLatin1Char('0')).toUpper();
  const struct {
    const char* name;
    int badParityWord;
    int crc;
    QStringList shown;
    QStringList absent;
  } cases[] = {
      {"clean", 0, -1, {"  COMPUTED : " + goodHex + "H\n"}, {"[PARITY ERR]", "[CRC MISMATCH]", "Errors"}},
      {"word 2 parity", 2, -1, {"    [PARITY ERR]\n", Red("- DDR Parity (word #2)")}, {"[CRC MISMATCH]"}},
      {"CRC flipped",
       0,
       good ^ 1,
       {"  RECEIVED : " + badHex + "H", "  COMPUTED : " + goodHex + "H    [CRC MISMATCH]\n",
        Red("- DDR-CRC (got " + badHex + "h, exp " + goodHex + "h)")},
       {"[PARITY ERR]"}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.name);
    I3CTestCapture c;
    c.Run([&](W& w) { DdrWrite(w, words, t.badParityWord, t.crc); });
    ASSERT_EQ(c.RowCount(), 2);
    const QString d = Detail(c, 0);
    for (const QString& s : t.shown) EXPECT_TRUE(d.contains(s)) << s.toStdString() << "\n" << d.toStdString();
    for (const QString& s : t.absent) EXPECT_FALSE(d.contains(s)) << s.toStdString();
  }
}

TEST(I3CRowDetail, TheComputedCrcMatchesAnIndependentCrc5) {
  // python3-crccheck's CRC-5 (width 5, polynomial 0x05, initial 0x1F) over
  // the words' bytes; skipped where the module is not installed.
  // Debian's interpreter: the module is Debian's python3-crccheck.
  const QString python = QStringLiteral("/usr/bin/python3");
  QProcess probe;
  probe.start(python, {"-c", "import crccheck"});
  if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
    GTEST_SKIP() << "python3-crccheck is not installed (scripts/setup.sh installs it)";
  std::mt19937 random(56);
  for (int run = 0; run < 8; ++run) {
    std::vector<quint16> words;
    const int count = 1 + int(random() % 5);
    QString hex;
    for (int k = 0; k < count; ++k) {
      words.push_back(quint16(random()));
      hex += QStringLiteral("%1").arg(words.back(), 4, 16, QLatin1Char('0'));
    }
    QProcess py;
    py.start(python, {"-c",
                      "import sys\n"
                      "from crccheck.crc import Crc\n"
                      "print(Crc(5, 0x05, initvalue=0x1F).calc(bytes.fromhex(sys.argv[1])))\n",
                      hex});
    ASSERT_TRUE(py.waitForFinished(30000));
    ASSERT_EQ(py.exitCode(), 0) << py.readAllStandardError().toStdString();
    const int independent = QString::fromLatin1(py.readAllStandardOutput()).trimmed().toInt();
    EXPECT_EQ(independent, W::DdrCrc5(words)) << hex.toStdString();
    I3CTestCapture c;
    c.Run([&](W& w) { DdrWrite(w, words, 0, -1); });
    const QString computed =
        QStringLiteral("  COMPUTED : %1H\n").arg(independent, 2, 16, QLatin1Char('0')).toUpper();
    EXPECT_TRUE(Detail(c, 0).contains(computed)) << hex.toStdString();
    EXPECT_TRUE(c.Cell(0, Cell::kErrorCell).isEmpty());

    // One flipped bit of the received CRC.
    const int flipped = independent ^ (1 << (run % 5));
    I3CTestCapture bad;
    bad.Run([&](W& w) { DdrWrite(w, words, 0, flipped); });
    const QString error = QStringLiteral("DDR-CRC (got %1h, exp %2h)")
                              .arg(QStringLiteral("%1").arg(flipped, 2, 16, QLatin1Char('0')).toUpper(),
                                   QStringLiteral("%1").arg(independent, 2, 16, QLatin1Char('0')).toUpper());
    EXPECT_EQ(bad.Cell(0, Cell::kErrorCell), error);
    EXPECT_TRUE(Detail(bad, 0).contains(Red("- " + error)));
  }
}

TEST(I3CRowDetail, AnEntdaaRoundShowsTheTargetsIdentityOnce) {
  I3CTestCapture c;
  c.Run([](W& w) { Entdaa(w); });
  ASSERT_EQ(c.RowCount(), 2);
  const QString d = Detail(c, 1);
  EXPECT_EQ(d.count("Provisioned ID"), 1);
  for (const char* s : {"(046A00011234)\n", " [47:33]MIPI Manufacturer ID: 0x0235 (565)\n",
                        " [32]ID Type Selector: 0 (Vendor Fixed Value)\n", " [31:16]Part ID: 0x0001 (1)\n",
                        " [15:12]Instance ID: 0x1 (1)\n", " [11:0]Extra Info: 0x234 (564)\n", " (27H)\n",
                        "  [7:6]  Device Role                    0      I3C Target\n",
                        "  [5]    Advanced Capabilities          1      Supports v1.1 advanced CCCs\n",
                        "  [4]    Virtual Target Support         0      Single target\n",
                        "  [3]    Offline Capable                0      Always online\n",
                        "  [2]    IBI Payload                    1      IBI carries MDB + data\n",
                        "  [1]    IBI Request Capable            1      Target can request IBI\n",
                        "  [0]    Max Data Speed Limitation      1      SDR speed limited (see GETMXDS)\n",
                        "(44)\n", " [7:0]:Accel/Gyro Combo(44)\n", "08 <b>,Parity:</b>"})
    EXPECT_TRUE(d.contains(QLatin1String(s))) << s << "\n" << d.toStdString();
  // The dump shows the re-packed answer, not the bytes on the wire.
  EXPECT_TRUE(Plain(d).contains("04 6A 00 01 12 34 27 44")) << Plain(d).toStdString();
  // The walk ends with the answer: the STOP's symbol is not decoded.
  EXPECT_EQ(d.count("Address  :"), 1);
}

TEST(I3CRowDetail, TargetsShowWhatTheWholeCaptureAssignedThem) {
  I3CTestCapture c;
  c.Run([](W& w) {
    DirectCcc(w, 0x90, {}, 0x08 << 1 | 1, {0x00, 0x45});
    Entdaa(w);
  });
  ASSERT_EQ(c.RowCount(), 4);
  const QString d = Detail(c, 1);
  for (const char* s : {"  Target   : assigned in ENTDAA Round 1\n", "    PID    : 04 6A 00 01 12 34\n",
                        "    BCR    : 27H\n", "    DCR    : 44H\n"})
    EXPECT_TRUE(d.contains(QLatin1String(s))) << s << "\n" << d.toStdString();
}

TEST(I3CRowDetail, GetAnswersFollowTheDefiningByteOfTheirOwnTransfer) {
  I3CTestCapture c;
  c.Run([](W& w) {
    // A private write first: the first transfer is not report row 1.
    w.Start(1);
    w.Address(1, 0x30 << 1);
    w.Sdr(1, 0x11);
    w.Stop(1);
    DirectCcc(w, 0x90, {0xD7}, 0x08 << 1 | 1, {0x12, 0x34});  // GETSTATUS NASTAT
    DirectCcc(w, 0x90, {}, 0x08 << 1 | 1, {0x00, 0x45});      // plain GETSTATUS
    DirectCcc(w, 0x95, {0x03}, 0x08 << 1 | 1, {0x81, 0x00, 0x00, 0x00});
    DirectCcc(w, 0x94, {0x91}, 0x08 << 1 | 1, {0x07});
  });
  ASSERT_EQ(c.RowCount(), 9);
  const struct {
    int row;
    QStringList shown;
    QStringList absent;
  } cases[] = {
      {1, {"\n<b>NASTAT</b>(D7)\n"}, {}},
      {2, {"\n<b>NASTAT</b>\n[7:0]Current Status: 12\n"}, {"MSB", "LSB"}},
      {4,
       {"\n<b>MSB</b>\n[15:8]Vendor Reserved: 00\n", "  [7:6]  Activity Mode      1      Activity State 1\n",
        "  [5]    Protocol Error     0      No\n", "  [3:0]  Pending Interrupt  5h     Interrupt pending\n"},
       {"NASTAT"}},
      {6,
       {"\n<b>GETCAP1</b>\n[7]HDR Mode 7: 1\n", "[0]HDR Mode 0: 1\n", "<b>GETCAP2</b>"},
       {"<b>Reserved</b>", "TESTPAT"}},
      {8, {"\n<b>CRHDLY</b>\n[2]Set Bus Activity State: 1\n[1:0]Controller Handoff Activity State: 3\n"}, {}},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.row);
    const QString d = Detail(c, t.row);
    for (const QString& s : t.shown) EXPECT_TRUE(d.contains(s)) << s.toStdString() << "\n" << d.toStdString();
    for (const QString& s : t.absent) EXPECT_FALSE(d.contains(s)) << s.toStdString();
  }
}

TEST(I3CRowDetail, HdrRestartAndExitRowsExplainThemselves) {
  I3CTestCapture c;
  c.Run([](W& w) {
    w.Start(5);
    w.Address(5, 0xFC);
    w.Sdr(5, 0x20);
    w.DdrWord(5, 0x0A10, true);
    w.DdrCrc(5, W::DdrCrc5({0x0A10}));
    w.RepeatedStart(5);
    w.DdrWord(5, 0x8A5C, true);
    w.DdrCrc(5, W::DdrCrc5({0x8A5C}));
    w.Stop(5);
  });
  const qint64 restart = c.FindRow(Cell::kInfoCell, "HDR Restart (Sr)");
  const qint64 exit = c.FindRow(Cell::kInfoCell, "Exit HDR, return to SDR");
  ASSERT_GE(restart, 0);
  ASSERT_GE(exit, 0);
  const QString r = Detail(c, restart);
  EXPECT_TRUE(r.contains("  Phase    : Repeated START inside HDR transaction\n"));
  EXPECT_TRUE(r.contains(HtmlColorText(HtmlBold("HDR Restart"), QColor(68, 68, 68))));
  EXPECT_FALSE(r.contains("[Raw Data]"));
  const QString e = Detail(c, exit);
  EXPECT_TRUE(e.contains("  Phase    : HDR Exit pattern + STOP\n"));
  EXPECT_FALSE(e.contains("[Raw Data]"));
}

TEST(I3CRowDetail, ShortAndBrokenBlobsNeverCrash) {
  auto detail = [](const QByteArray& blob) {
    zQListFileExt<PAReportRecord> rows;
    PAReportRecord r;
    r.cells[Cell::kStateCell] = 7;
    if (!blob.isNull()) r.cells[Cell::kRawCell] = blob;
    rows.append(r);
    QString out;
    EXPECT_TRUE(I3CBuildRowDetail(nullptr, &rows, 0, kRawColumn, &out));
    return out;
  };
  EXPECT_TRUE(detail(QByteArray()).contains("(no detail data available)\n"));
  EXPECT_TRUE(detail(QByteArray::fromHex("03010203")).contains("(no detail data available)\n"));
  zQListFileExt<PAReportRecord> rows;
  QString out;
  EXPECT_TRUE(I3CBuildRowDetail(nullptr, &rows, 5, kRawColumn, &out));
  EXPECT_TRUE(out.contains("(no detail data available)"));
  // Counts far beyond the blob's length.
  EXPECT_TRUE(detail(QByteArray::fromHex("03FFFFFFFF010000070090")).contains("<b>Private</b>"));
  std::mt19937 random(820);
  for (int run = 0; run < 3000; ++run) {
    QByteArray blob(int(random() % 80), 0);
    for (char& b : blob) b = char(random());
    if (!blob.isEmpty() && run % 2) blob[0] = 3;
    if (blob.size() > 10 && run % 3 == 0) blob[10] = char(0x8D + random() % 12);
    detail(blob);
  }
}

TEST(I3CRowDetail, TheReportTableShowsTheDetailOfTheRawCell) {
  I3CTestCapture c;
  c.Run([](W& w) { Entdaa(w); });
  PADataModel model(&c.context, nullptr, &c.rows, 0);
  QStringList titles;
  QList<int> formats;
  for (int k = 0; k <= kRawColumn; ++k) {
    titles << QString::number(k);
    formats << (k == kRawColumn ? 3 : 1);
  }
  model.SetColumns(titles, formats);
  model.doUpdateUI();
  ASSERT_EQ(model.rowCount(), 2);
  // The round row leaves its type cell empty and still has its detail.
  const QString d = model.data(model.index(1, kRawColumn), PADataModel::kDetailRole).toString();
  EXPECT_TRUE(d.contains("Provisioned ID")) << d.toStdString();
  EXPECT_EQ(d, Detail(c, 1));
}
