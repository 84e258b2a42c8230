#include "pa/framework/RegFieldFormatter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <thread>
#include <utility>
#include <vector>

namespace {

RegFieldDef Field(quint32 high, quint32 low, int kind, int count,
                  std::initializer_list<std::pair<int, const char*>> texts, int condition = 0) {
  RegFieldDef f{};
  f.lowBit = low;
  f.highBit = high;
  f.kind = quint8(kind);
  f.count = quint16(count);
  f.condition = quint16(condition);
  for (const auto& t : texts) f.texts[t.first] = t.second;
  return f;
}

RegFieldDef End() { return Field(0, 0xFFFFFFFFu, 0, 0, {}); }

// A kind-7 key lives in a text slot.
const char* Key(quintptr key) { return reinterpret_cast<const char*>(key); }

TEST(RegFieldFormatter, WorkedExamples) {
  const std::vector<RegFieldDef> status = {
      Field(15, 15, 0, 1, {{0, "BUSY"}, {1, "idle"}, {2, "busy"}}),
      Field(14, 14, 0, 1, {{0, "ERR"}, {2, "error"}}),
      Field(11, 8, 1, 3, {{0, "STATE"}, {1, "Init"}, {2, "Run"}, {3, "Halt"}}),
      Field(7, 0, 2, 0xFFFF, {{0, "CODE"}}),
      End(),
  };
  RegFieldFormatter context;
  EXPECT_EQ(FormatRegFieldColored(&context, 0x8205, status.data(), 0, "Status", 0, QColor()).toStdString(),
            "\nStatus[15:0]=8205h\n\n [15] BUSY=busy (1)\n [11:8] STATE=Halt (2)\n [7:0] CODE=05h\n");
  EXPECT_EQ(context.selector, 5);

  const std::vector<RegFieldDef> head = {
      Field(15, 8, 2, 0, {{0, "SYNC"}}),
      Field(7, 0, 7, 0xFFFF, {{0, "OP"}, {1, "START"}, {2, Key(1)}, {3, "STOP"}, {4, Key(2)}}),
      End(),
  };
  const std::vector<RegFieldDef> length = {Field(15, 0, 21, 0, {{0, "LENGTH"}}), End()};
  const RegBlockDef blocks[] = {{0, 2, head.data()}, {2, 2, length.data()}, {-1, 0, nullptr}};
  RegFieldFormatter packet;
  EXPECT_EQ(FormatRegBlockList(&packet, QByteArray("\x7C\x02\x01\x2C", 4), blocks).toStdString(),
            "0  [15:8] SYNC=7Ch\n   [7:0] OP=STOP (02h)\n2  [15:0] LENGTH=300\n");
}

TEST(RegFieldFormatter, RegisterCases) {
  const std::vector<RegFieldDef> none = {End()};
  const std::vector<RegFieldDef> top = {Field(15, 12, 2, 0xFFFF, {{0, "T"}}), End()};
  const std::vector<RegFieldDef> low = {Field(3, 0, 2, 0xFFFF, {{0, "N"}}), End()};
  const std::vector<RegFieldDef> conditional = {
      Field(3, 0, 2, 0xFFFF, {{0, "A"}}),                   // selector 3
      Field(7, 4, 1, 2, {{0, "B"}, {1, "b0"}, {2, "b1"}}),  // 2 = count: nothing, selector kept
      Field(3, 0, 5, 0xFFFF, {{0, "C"}}, 3),
      Field(3, 0, 5, 0xFFFF, {{0, "D"}}, 2),
      Field(0, 0, 4, 1, {{0, "E"}, {2, "set"}}, 3),
      Field(0, 0, 3, 2, {{0, "F"}, {1, "off"}, {2, "on"}}, 9),
      Field(0, 0, 6, 0, {{0, "Caption"}}),
      End(),
  };
  const std::vector<RegFieldDef> values = {
      Field(7, 0, 21, 2000, {{0, "SUM"}}),
      Field(15, 8, 22, 0, {{0, "ID"}}),
      Field(23, 16, 23, 0, {{0, "HEX"}}),
      Field(27, 24, 2, 0, {{1, "fixed"}}),
      Field(27, 24, 2, 0, {{0, "NAME"}, {1, "unit"}}),
      Field(31, 28, 2, 0, {{0, "C"}}),
      Field(31, 28, 0, 0xFFFF, {{0, "hidden"}}),
      Field(30, 28, 0, 3, {{0, "LIST"}, {1, "b28=0"}, {2, "b28=1"}, {4, "b29=1"}, {5, "b30=0"}}),
      Field(31, 0, 9, 0, {{0, "nine"}}),
      End(),
  };
  struct Case {
    const char* what;
    quint64 value;
    const std::vector<RegFieldDef>* fields;
    int registerKind;
    const char* prefix;
    int word;
    const char* text;
  } const cases[] = {
      {"table without fields", 0x8205, &none, 0, "Status", 0, "\nStatus[15:0]=8205h\n\n"},
      {"value cut to 16 bits", 0x12345, &top, 0, nullptr, 0, "\n[15:0]=2345h\n\n [15:12] T=2\n"},
      {"24-bit register", 0xABCDEF, &none, 1, nullptr, 0, "\n[23:0]=ABCDEFh\n\n"},
      {"32-bit register", 0x1ABCDEF, &none, 2, "R", 0, "\nR[31:0]=01ABCDEFh\n\n"},
      {"64-bit word 0", 0x1122334455667788ull, &none, 3, nullptr, 0,
       "\n[31:0]=55667788h [63:32]=11223344h\n\n"},
      {"64-bit word 2", 0x112233445566778Cull, &low, 4, nullptr, 2,
       "\n[191:160]=11223344h [159:128]=5566778Ch\n\n [131:128] N=Ch\n"},
      {"fields without register line", 0x5, &low, -1, "ignored", 0, "\n [3:0] N=5\n"},
      {"conditions", 0x23, &conditional, -1, nullptr, 0,
       "\n [3:0] A=3\n [3:0] C=3\n [0] E=set (1)\n Caption\n"},
      {"value texts", 0x9A0A414Eull, &values, -1, nullptr, 0,
       "\n [7:0] SUM=2078\n [15:8] ID=A\n [23:16] HEX=0Ah\n [27:24]=fixed (Ah)\n [27:24] NAME=unit (Ah)\n"
       " [31:28] C=9\n [30:28] LIST\n    [30]=b30=0 (0)\n    [28]=b28=1 (1)\n"},
  };
  for (const auto& c : cases) {
    RegFieldFormatter context;
    EXPECT_EQ(
        FormatRegFieldColored(&context, c.value, c.fields->data(), c.registerKind, c.prefix, c.word, QColor())
            .toStdString(),
        c.text)
        << c.what;
  }
  RegFieldFormatter context;
  EXPECT_EQ(FormatRegFieldColored(&context, 1, nullptr, 0, "P", 0, QColor()), "");
  const QString coloured =
      FormatRegFieldColored(&context, 0x1234, none.data(), 0, "P", 0, QColor(Qt::yellow));
  EXPECT_TRUE(coloured.contains("P[15:0]=1234h")) << coloured.toStdString();
  EXPECT_NE(coloured, "\nP[15:0]=1234h\n\n");
}

TEST(RegFieldFormatter, BlockAndTextCases) {
  const std::vector<RegFieldDef> noText = {Field(0, 0, 0, 1, {{0, "N"}, {2, "on"}}),
                                           Field(7, 4, 2, 0xFFFF, {{0, "X"}}), End()};
  const std::vector<RegFieldDef> nothing = {Field(0, 0, 0, 1, {{0, "N"}, {2, "on"}}), End()};
  const std::vector<RegFieldDef> sum = {Field(7, 0, 21, 2000, {{0, "S"}}), End()};
  const std::vector<RegFieldDef> unknown = {Field(7, 0, 7, 0xFFFF, {{0, "OP"}, {1, "START"}, {2, Key(1)}}),
                                            End()};
  const std::vector<RegFieldDef> hex = {Field(11, 0, 8, 0, {{0, "H"}}), Field(15, 0, 8, 0, {{0, "W"}}),
                                        End()};
  const std::vector<RegFieldDef> chars = {Field(15, 0, 22, 0, {{0, "T"}}), End()};
  const QByteArray packet("\x20\x0E\xAB\xCD\x41\x05\x00\x00\x00\x00\x00\x0E", 12);
  struct Case {
    const char* what;
    std::vector<RegBlockDef> blocks;
    const char* text;
  } const cases[] = {
      {"a field without text adds no separator", {{0, 1, noText.data()}, {-1, 0, nullptr}}, "0  [7:4] X=2\n"},
      {"an empty block ends the list",
       {{0, 1, sum.data()}, {1, 1, nothing.data()}, {2, 1, sum.data()}, {-1, 0, nullptr}},
       "0  [7:0] S=2032\n"},
      {"offsets 9 and 10",
       {{9, 1, sum.data()}, {10, 1, sum.data()}, {-1, 0, nullptr}},
       "9  [7:0] S=2000\n10 [7:0] S=2000\n"},
      {"kind 7 without a matching key", {{1, 1, unknown.data()}, {-1, 0, nullptr}}, "1  [7:0] OP\n"},
      {"kind 8 bytes", {{2, 2, hex.data()}, {-1, 0, nullptr}}, "2  [11:0] H=BCDh\n   [15:0] W=ABCDh\n"},
      {"characters", {{4, 2, chars.data()}, {-1, 0, nullptr}}, "4  [15:0] T=A \n"},
      {"a block past the packet",
       {{11, 1, sum.data()}, {40, 1, unknown.data()}, {-1, 0, nullptr}},
       "11 [7:0] S=2014\n"},
  };
  for (const auto& c : cases) {
    RegFieldFormatter context;
    EXPECT_EQ(FormatRegBlockList(&context, packet, c.blocks.data()).toStdString(), c.text) << c.what;
    EXPECT_EQ(context.separator, "  ");
  }

  const quint8 bytes[] = {0x01, 0xAF, 0x20, 0x03, 0x12, 0x34, 0xAB, 0xCD};
  EXPECT_EQ(FormatBitRangeLabel(bytes, 4).toStdString(), "[01AF] [2003]");
  EXPECT_EQ(FormatBitRangeLabel(bytes, 6).toStdString(), "[01AF] [2003] 1234 ABCD ");
  EXPECT_EQ(FormatRegValue(0xAB, 2), "AB");
  EXPECT_EQ(FormatRegValue(0xAB, 4), "00AB");
  EXPECT_EQ(FormatRegValue(0x1AF, 4), "01AF");
  EXPECT_EQ(FormatFieldValueText(7, 0, 3, 0), "7");
  EXPECT_EQ(FormatFieldValueText(12, 0, 3, 0), "Ch");
  EXPECT_EQ(FormatFieldValueText(7, 0, 7, 0), "07h");
  EXPECT_EQ(FormatFieldValueText(300, 0, 15, 1), "300");
}

// Character fields are formatted on decoding threads and in the GUI at
// once; each call builds its own text.
TEST(RegFieldFormatter, CharacterFieldsFromTwoThreads) {
  const std::vector<RegFieldDef> chars = {Field(31, 0, 22, 0, {{0, "T"}}), End()};
  auto run = [&](quint64 value, const char* expected, bool* ok) {
    RegFieldFormatter context;
    for (int i = 0; i < 2000; ++i)
      if (FormatRegFieldColored(&context, value, chars.data(), -1, nullptr, 0, QColor()) != expected)
        *ok = false;
  };
  bool okA = true, okB = true;
  std::thread a(run, 0x41424344u, "\n [31:0] T=ABCD\n", &okA);
  std::thread b(run, 0x57585960u, "\n [31:0] T=WXY`\n", &okB);
  a.join();
  b.join();
  EXPECT_TRUE(okA);
  EXPECT_TRUE(okB);
}

}  // namespace
