#include "pa/framework/PACellText.h"

#include "ethernet/filter/EthDisplayFilterExpr.h"
#include "pa/PAReportRecord.h"

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

TEST(PACellText, TaggedBytesPackAndUnpack) {
  EXPECT_EQ(MakeTaggedBytes("abc", 3), Hex("01616263"));
  EXPECT_EQ(UnpackTaggedBytes(MakeTaggedBytes("abc", 3)), "abc");
  EXPECT_EQ(MakeTaggedBytes2("ab", "cd", 2), Hex("0261626364"));
  EXPECT_EQ(UnpackTaggedBytes(MakeTaggedBytes2("ab", "cd", 2)), "ab");
  EXPECT_EQ(MakeTaggedBytesN(3, 0x123456), Hex("05123456"));
  EXPECT_EQ(MakeTaggedBytesN(8, 0x0102030405060708ull), Hex("050102030405060708"));
  EXPECT_EQ(MakeTaggedBytes(nullptr, 5), Hex("01"));
  struct {
    const char* packed;
    const char* payload;
  } const cases[] = {
      {"", ""},
      {"00414243", ""},
      {"06414243", ""},
      {"030102030405", ""},              // tag 3 needs 7 bytes
      {"03010203040041", "41"},          // kind 0: all data
      {"0301020304024142434a", "4142"},  // kind 2: the first half
      {"04aabb", "aabb"},
      {"050102", "0102"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UnpackTaggedBytes(Hex(c.packed)).toHex(), QByteArray(c.payload)) << c.packed;
}

TEST(PACellText, RawDataDump) {
  const QByteArray bytes = QByteArray("A\n\\n") + QByteArray(13, 'z');  // 17 bytes
  const QString dump = FormatRawDataText(bytes, 16, 0, "[Raw Data]", true, -1);
  const QStringList lines = dump.split('\n');
  // blank, title, column header, two data lines, end
  ASSERT_EQ(lines.size(), 6) << dump.toStdString();
  EXPECT_EQ(lines[1], "[Raw Data]");
  EXPECT_TRUE(lines[3].contains("00h ")) << "two address digits for 17 bytes";
  EXPECT_TRUE(lines[4].contains("10h "));
  EXPECT_TRUE(lines[0].startsWith("<span style=\"color:#404040;\"><b>")) << "the header bold and grey";
  EXPECT_TRUE(lines[3].contains("<span style=\"color:#404040;\"><b>00h </b></span>"));
  EXPECT_TRUE(lines[3].contains("41 0A 5C 6E 7A ")) << lines[3].toStdString();
  EXPECT_TRUE(lines[3].contains("&#65;.&#92;&#92&#110;&#122;"));
  EXPECT_TRUE(lines[4].contains("7A " + QString(45, ' ') + " &#122;")) << "15 empty groups";
  EXPECT_TRUE(lines[2].endsWith(" E  F   ASCII"));

  for (int perLine : {0, 40}) {
    const QStringList wide = FormatRawDataText(QByteArray(32, 'x'), perLine, 2, "t", false, -1).split('\n');
    EXPECT_EQ(wide.size(), 6) << perLine;
  }
  const QString cut = FormatRawDataText(QByteArray(20, 'x'), 8, 2, "t", false, 10);
  EXPECT_TRUE(cut.endsWith(".\n.\n."));
  EXPECT_EQ(cut.count("h </b>"), 2);
  EXPECT_EQ(FormatRawDataText(QByteArray(), 8, 2, "t", true, 0), "");
}

TEST(PACellText, ColouredRanges) {
  const PARawColorRange ranges[] = {
      {0, 1, QColor(255, 0, 0), QColor()}, {1, 1, QColor(), QColor(0, 0, 255)}, {-1, -1, QColor(), QColor()}};
  const QString dump = FormatRawDataTextColored(QByteArray("\x01\x02\x03", 3), 4, 1, "t", true, ranges, 0);
  EXPECT_TRUE(dump.contains("<span style=\"color:#FF0000;\">01 </span>"));
  EXPECT_TRUE(dump.contains("<span style=\"background-color:#0000FF;\">02 </span>")) << "hex: the last range";
  EXPECT_TRUE(dump.contains("03 "));
}

TEST(PACellText, HtmlAndAddresses) {
  EXPECT_EQ(WrapCourierPre("x"), "<pre><span style=\" font-family:'Courier';\">x</span></pre>");
  EXPECT_EQ(HtmlColorBackColorText("x", QColor(1, 2, 3), QColor(255, 254, 253)),
            "<span style=\"color:#010203;background-color:#FFFEFD;\">x</span>");
  EXPECT_EQ(ParseHexAddressText("12:34:56:78:9A:BC"), 0x123456789ABCull);
  EXPECT_EQ(ParseHexAddressText("12-34-56-78-9a-bc"), 0x123456789ABCull);
  EXPECT_EQ(ParseHexAddressText("12 34 56 78 9A BC"), 0x123456789ABCull);
  EXPECT_EQ(ParseHexAddressText("zz"), 0u);
  EXPECT_EQ(HtmlToPlainText("<p>a<b>b</b></p>"), "ab");
  EXPECT_EQ(HtmlToPlainText("plain"), "plain");
}

// A 10BASE-T1S report row as the modules fill it, read back as the display
// filter's frame input.
TEST(PACellText, ReadFrameFromRowFeedsTheDisplayFilter) {
  PAReportRecord row;
  row.cells[1] = QStringLiteral("02:00:1B:5E:00:01");
  row.cells[2] = QStringLiteral("02-00-00-00-00-02");
  row.cells[3] = QStringLiteral("0800 (IPv4)");
  const QByteArray ip = Hex("4500001c000000004011000a0a0000010a000002") + Hex("9c40771a00080000");
  row.cells[4] = MakeTaggedBytes(ip.constData(), unsigned(ip.size()));

  EthFilterFrame frame;
  ASSERT_TRUE(ReadFrameFromRow(&row, 1, 2, 3, 4, true, &frame));
  EXPECT_EQ(frame.dst, 0x02001B5E0001ull);
  EXPECT_EQ(frame.src, 0x020000000002ull);
  EXPECT_EQ(frame.type_or_length, 0x0800);
  EXPECT_EQ(frame.payload, ip);
  EthDisplayFilterExpr filter;
  QString error;
  ASSERT_TRUE(filter.Parse(QStringLiteral("udp.dstport == 30490 && eth.src == 02:00:00:00:00:02"), error));
  EXPECT_TRUE(filter.Matches(frame));

  EthFilterFrame header_only;
  ASSERT_TRUE(ReadFrameFromRow(&row, 1, 2, 3, 4, false, &header_only));
  EXPECT_TRUE(header_only.payload.isEmpty());

  row.cells[2] = QString();
  EthFilterFrame untouched;
  untouched.dst = 7;
  EXPECT_FALSE(ReadFrameFromRow(&row, 1, 2, 3, 4, true, &untouched));
  EXPECT_EQ(untouched.dst, 7u);
  EXPECT_FALSE(ReadFrameFromRow(&row, 1, 99, 3, 4, true, &untouched)) << "a cell outside the row is empty";
}

}  // namespace
