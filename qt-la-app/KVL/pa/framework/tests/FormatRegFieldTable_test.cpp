#include "pa/framework/FormatRegFieldTable.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

// A record with texts given by slot.
RegFieldTableEntry Entry(int first, int second, int type, int count, int byteIndex,
                         std::initializer_list<std::pair<int, const char*>> texts, quint32 flags = 0,
                         quint64 condition = 0) {
  RegFieldTableEntry e{};
  e.firstBit = first;
  e.secondBit = second;
  e.type = quint8(type);
  e.count = count;
  e.byteIndex = byteIndex;
  e.flags = flags;
  e.condition = condition;
  for (const auto& t : texts) e.texts[t.first] = t.second;
  return e;
}

RegFieldTableEntry End() { return Entry(-1, 0, 0, 0, 0, {}); }

TEST(FormatRegFieldTable, WorkedExample) {
  const std::vector<RegFieldTableEntry> table = {
      Entry(15, 14, 2, 3, 0, {{0, "MODE"}, {1, "Off"}, {2, "On"}, {3, "Auto"}}, 1),
      Entry(13, 8, 4, 0, 0, {{0, "LEVEL"}, {1, "steps"}}),
      Entry(7, 0, 1, 8, 0, {{0, "FLAGS"}, {2, "READY"}, {16, "ERROR"}}),
      Entry(0, 0, 0, 0, 0, {{0, "shown when MODE is On"}}, 2, 1),
      Entry(0, 0, 0, 0, 0, {{0, "shown when MODE is Auto"}}, 2, 2),
      End(),
  };
  const quint8 image[] = {0x4B, 0x81};
  RegFieldState state;
  EXPECT_EQ(FormatRegFieldTable(&state, image, 2, table.data()),
            " [15:14] MODE= On (1)\n [13:8] LEVEL= 11 steps\n [7:0]= FLAGS\n    [7]= READY (1)\n"
            "    [0]= ERROR (1)\n [0]= shown when MODE is On\n");
  EXPECT_EQ(state.selector, 1u);
  EXPECT_EQ(FormatRegFieldTable(&state, image, 2, nullptr), "");
}

TEST(FormatRegFieldTable, Cases) {
  // Accumulator programs: (1 + 0) x 4 x byte 0, checked against 1..65535.
  auto sizeProgram = [](int first, int second) {
    return std::vector<RegFieldTableEntry>{
        Entry(0, 0, 63, 0, 0, {}),
        Entry(0, 0, 96, 1, 0, {}),
        Entry(0, 0, 98, 4, 0, {}),
        Entry(0, 0, 80, 0, 0, {}),
        Entry(first, second, 62, 0, 0, {{0, "SIZE"}, {1, "kb"}, {2, "Not defined"}, {3, "Too big"}}),
        End()};
  };
  struct Case {
    const char* what;
    std::vector<quint8> image;
    std::vector<RegFieldTableEntry> table;
    const char* text;
    quint64 selectorBefore;
    quint64 selectorAfter;
  } const cases[] = {
      {"empty table", {0x01}, {End()}, "", 0, 0},
      {"a byte index at the end stops the walk",
       std::vector<quint8>(16, 0x11),
       {Entry(3, 0, 3, 0, 15, {{0, "A"}}), Entry(3, 0, 3, 0, 16, {{0, "B"}}),
        Entry(3, 0, 3, 0, 0, {{0, "C"}}), End()},
       " [3:0] A= 1h\n",
       0,
       0},
      {"meaning widths",
       {0x05, 0x0A, 0x01},
       {Entry(0, 0, 2, 2, 0, {{0, "ONE"}, {1, "zero"}, {2, "one"}}),
        Entry(11, 8, 2, 16, 0, {{0, "FOUR"}, {11, "ten"}}),
        Entry(23, 16, 2, 6, 0, {{0, "EIGHT"}, {6, "five"}}), End()},
       " [0] ONE= one (1)\n [11:8] FOUR= ten (Ah)\n [23:16] EIGHT= five (05h)\n",
       0,
       0},
      {"hexadecimal widths and offset",
       {0x0A, 0xBC},
       {Entry(2, 0, 3, 0, 0, {{0, "H3"}}), Entry(11, 0, 3, 0, 0, {{0, "H12"}}),
        Entry(3, 0, 3, 2, 0, {{0, "OFF"}}), End()},
       " [2:0] H3= 4\n [11:0] H12= ABCh\n [3:0] OFF= Eh\n",
       0,
       0},
      {"binary and decimal with note",
       {0x03},
       {Entry(4, 0, 5, 0, 0, {{0, "B"}}), Entry(0, 4, 4, 10, 0, {{0, "D"}, {1, "ms"}}), End()},
       " [4:0] B= 00011b\n [4:0] D= 13 ms\n",
       0,
       0},
      {"characters",
       {0x41, 0x00},
       {Entry(15, 0, 6, 0, 0, {{0, "C"}}), End()},
       " [15:0] C=A. (412Eh)\n",
       0,
       0},
      {"byte characters with note",
       {0x7E, 0x48},
       {Entry(15, 0, 55, 0, 1, {{0, "ID"}, {1, "tag"}}), End()},
       " [15:0] ID=H~ tag (487Eh)\n",
       0,
       0},
      {"value equal to the count shows and stores nothing",
       {0x03},
       {Entry(1, 0, 2, 3, 0, {{0, "M"}, {1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}, 1),
        Entry(0, 0, 22, 3, 0, {{0, "N"}, {4, "d"}}, 1), End()},
       "",
       7,
       7},
      {"empty meaning still stores", {0x02}, {Entry(1, 0, 2, 3, 0, {{0, "M"}}, 1), End()}, "", 7, 2},
      {"flag byte without texts",
       {0x41},
       {Entry(7, 0, 21, 0, 0, {{0, "F"}}), End()},
       " [0] F=  (41h)\n",
       0,
       0},
      {"flag byte with texts",
       {0x81},
       {Entry(7, 0, 21, 0, 0, {{0, "F"}, {2, "HI"}, {16, "B0"}, {3, "b6"}}), End()},
       " [0] F= HI b6 B0  (81h)\n",
       0,
       0},
      {"check in range", {0x04}, sizeProgram(1, 65535), " [0] SIZE= 16 KB (10h)\n", 0, 0},
      {"check bounds in either order", {0x04}, sizeProgram(65535, 1), " [0] SIZE= 16 KB (10h)\n", 0, 0},
      {"check below range", {0x00}, sizeProgram(1, 65535), " [0] SIZE= NOT DEFINED (00h)\n", 0, 0},
      {"check above range", {0xFF}, sizeProgram(1, 16), " [0] SIZE= TOO BIG (FFh)\n", 0, 0},
      {"a bound of -2 is 2^64 - 2",
       {0x00},
       {Entry(0, 0, 63, 0, 0, {}), Entry(0, 0, 97, 1, 0, {}), Entry(-2, -1, 62, 0, 0, {{0, "X"}}, 1), End()},
       " [0] X= 18446744073709551615\n",
       0,
       ~quint64(0)},
      {"zero divisors leave the accumulator",
       {0x00},
       {Entry(0, 0, 63, 0, 0, {}), Entry(0, 0, 96, 9, 0, {}), Entry(0, 0, 88, 0, 0, {}),
        Entry(0, 0, 99, 0, 0, {}), Entry(0, 100, 62, 0, 0, {{0, "Q"}}), End()},
       " [0] Q= 9\n",
       0,
       0},
      {"types without meaning are passed over",
       {0x01},
       {Entry(0, 0, 7, 0, 0, {{0, "x"}}), Entry(0, 0, 12, 0, 0, {{0, "y"}}),
        Entry(0, 0, 150, 0, 0, {{0, "z"}}), Entry(0, 0, 3, 0, 0, {{0, "V"}}), End()},
       " [0] V= 1\n",
       0,
       0},
      {"records outside the image are passed over",
       {0x12, 0x34},
       {Entry(16, 0, 3, 0, 0, {{0, "WIDE"}}), Entry(0, 0, 31, 0, 0, {{0, "SHORT"}}),
        Entry(70, 0, 3, 0, 0, {{0, "BIG"}}), Entry(0, 0, 65, 0, 0, {}), Entry(0, 0, 30, 0, 1, {{0, "OK"}}),
        End()},
       " [1] OK= 34h\n",
       0,
       0},
      {"byte number lines",
       {0x12, 0x34, 0x1F, 0x05},
       {Entry(0, 0, 31, 0, 1, {{0, "W"}, {1, "ms"}}), Entry(0, 0, 38, 0, 2, {{0, "D"}, {1, "sec"}}),
        Entry(0, 0, 46, 0, 3, {{0, "B"}}), Entry(0, 0, 39, 1, 1, {{0, "D2"}}), End()},
       " [1:0] W= 3412h ms (3412h)\n [2] D= 31 SEC (1Fh)\n [3] B= 00000101b\n [1:0] D2= 13331\n",
       0,
       0},
      {"byte meaning and bit list",
       {0x01, 0x00, 0x02},
       {Entry(0, 0, 23, 2, 1, {{0, "M"}, {2, "one"}}),
        Entry(1, 0, 13, 0, 2, {{0, "L"}, {2, "b1 set"}, {3, "b0 clear"}}), End()},
       " [1:0] M= one (0001h)\n [1:0]= L\n    [1]= b1 set (1)\n    [0]= b0 clear (0)\n",
       0,
       0},
      {"selector conditions",
       {0x02},
       {Entry(1, 0, 4, 0, 0, {{0, "SEL"}}, 1), Entry(0, 0, 0, 0, 0, {{0, "two"}}, 2, 2),
        Entry(0, 0, 0, 0, 0, {{0, "three"}}, 2, 3), Entry(1, 0, 63, 0, 0, {}, 2, 3), End()},
       " [1:0] SEL= 2\n [0]= two\n",
       0,
       2},
  };
  for (const auto& c : cases) {
    RegFieldState state;
    state.selector = c.selectorBefore;
    EXPECT_EQ(FormatRegFieldTable(&state, c.image.data(), int(c.image.size()), c.table.data()).toStdString(),
              c.text)
        << c.what;
    EXPECT_EQ(state.selector, c.selectorAfter) << c.what;
  }
}

}  // namespace
