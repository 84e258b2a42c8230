#include "pa/records/PARowMatch.h"
#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"
#include "pa/records/PAColumnRegistry.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <atomic>
#include <thread>

namespace {

const PAColumnDescriptor kColumns[] = {
    {1, 2, "Timestamp (h:m:s.ms.us.ns dur)", 220, 0},
    {6, 3, "Value", 60, 0},    // cell 0
    {2, 4, "Data", 120, 1},    // cell 1
    {8, 2, "Address", 80, 0},  // cell 2
    {1, 1, "Text", 100, 0},    // cell 3
    {7, 5, "Word", 80, 0},     // cell 4
    {0, 0, "", 0, 0},
};

TEST(PAColumnTable, BuildsComparesAndCopies) {
  const PAColumnDescriptor none[] = {{0, 1, "x", 1, 1}};
  const PAColumnTable emptyA(none), emptyB(nullptr);
  EXPECT_EQ(emptyA.count(), 0);
  EXPECT_TRUE(emptyA.Equals(emptyB));

  const PAColumnTable table(kColumns);
  EXPECT_EQ(table.count(), 6);
  EXPECT_EQ(table.MatchKindOfCell(0), 3u);
  EXPECT_EQ(table.ValueFormatOfCell(1), 2u);
  EXPECT_EQ(table.MatchKindOfCell(40), 0u);
  char title[32];
  EXPECT_TRUE(table.Title(2, title));
  EXPECT_STREQ(title, "Data");

  PAColumnTable copy;
  copy.Copy(table);
  EXPECT_TRUE(copy.Equals(table));
  PAColumnDescriptor changed[7];
  std::copy(std::begin(kColumns), std::end(kColumns), changed);
  changed[2].title[30] = 'x';  // past the title's NUL: still a different table
  EXPECT_FALSE(PAColumnTable(changed).Equals(table));
}

TEST(PAColumnRegistry, KeepsEqualTablesAndSparesReaders) {
  PAColumnRegistry registry;
  EXPECT_EQ(registry.Table(0), nullptr);
  const PAColumnTable table(kColumns);
  registry.RegisterColumnTable(&table, 0);
  const auto first = registry.Table(0);
  registry.RegisterColumnTable(&table, 0);
  EXPECT_EQ(registry.Table(0), first) << "an equal table keeps the registered copy";
  registry.RegisterColumnTable(nullptr, 0);
  EXPECT_EQ(registry.Table(0), first);
  registry.RegisterColumnTable(&table, 2);
  const PAColumnTable other(kColumns + 1);
  registry.RegisterColumnTable(&other, 0);
  EXPECT_NE(registry.Table(0), first);
  EXPECT_EQ(first->count(), 6) << "a reader's old table stays readable";
}

TEST(PARowMatch, HexBytePatterns) {
  struct {
    const char* text;
    bool ok;
  } const cases[] = {{"12 AB", true}, {"AB", true}, {"2 A", true}, {"12AB", false}, {"ab", false},
                     {"", true},      {"G", false}, {"1", true},   {"A B C", true}};
  for (const auto& c : cases) EXPECT_EQ(IsHexBytePattern(c.text), c.ok) << c.text;
}

// Column n searches cell n - 1; column 0 every cell.
PAReportRecord Pattern(int column, const QString& text) {
  PAReportRecord p;
  p.flags = quint8(column);
  p.cells[column == 0 ? 0 : column - 1] = text;
  return p;
}

// Rows are matched against the text their column shows.
TEST(PARowMatch, MatchesWhatTheColumnShows) {
  PARowMatchContext context;
  context.tables[0] = std::make_shared<PAColumnTable>(kColumns);
  const PAMatchScope scope(&context);

  PAReportRecord bytes;
  bytes.cells[1] = QByteArray("\x01\x12\xAB", 3);
  PAReportRecord flagged;
  flagged.cells[1] = QByteArray("\x02\x41\x42\x07\x00", 5);  // two bytes, flag bytes 7 and 0
  PAReportRecord number;
  number.cells[0] = quint64(0x0641);
  PAReportRecord star;
  star.cells[0] = quint64(0x0141);
  PAReportRecord wide;
  wide.cells[2] = quint64(0x1234ABCD);
  wide.cells[3] = QStringLiteral("Write ACK");
  wide.cells[4] = quint64(0x0500BEEF);  // flags 5 in bits 24-31
  PAReportRecord nibble;
  nibble.cells[1] = QByteArray("\x05\x0A\xBC", 3);

  struct Case {
    const PAReportRecord* row;
    int column;
    const char* text;
    bool matches;
  } const cases[] = {
      {&bytes, 2, "12 AB", true},   {&bytes, 2, "AB", true},      {&bytes, 2, "2 A", true},
      {&bytes, 2, "12AB", false},   {&bytes, 2, "ab", false},     {&bytes, 0, "12 AB", true},
      {&flagged, 2, "[41*]", true}, {&flagged, 2, "42 ", true},   {&flagged, 2, "41 42", false},
      {&number, 1, "[41]", true},   {&number, 1, "41]", true},    {&number, 1, "41", true},
      {&number, 1, "41*", false},   {&star, 1, "41*", true},      {&star, 1, "[41", false},
      {&wide, 3, "1234ABCD", true}, {&wide, 3, "1234abcd", true}, {&wide, 4, "ack", true},
      {&wide, 5, "BEEF*]", true},   {&wide, 5, "00BEEF", false},  {&wide, 0, "beef", true},
      {&nibble, 2, "0ABC", true},   {&nibble, 2, "0A BC", false}, {&wide, 1, "41", false},
      {&bytes, 0, "", false},       {&number, 2, "41", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.row->MatchesPattern(Pattern(c.column, c.text)), c.matches)
        << "column " << c.column << " text " << c.text;
  }
  // Through the list's search.
  zQListFileExt<PAReportRecord> list;
  list.append(bytes);
  list.append(number);
  EXPECT_EQ(list.indexOf(Pattern(1, "[41]")), 1);
}

TEST(PARowMatch, CodeColumnsAskTheProtocol) {
  const PAColumnDescriptor columns[] = {
      {1, 2, "T", 1, 0}, {6, 9, "Code", 1, 0}, {6, 10, "Codes", 1, 0}, {0, 0, "", 0, 0}};
  PARowMatchContext context;
  context.tables[0] = std::make_shared<PAColumnTable>(columns);
  const PAMatchScope scope(&context);
  PAReportRecord row;
  row.cells[0] = 0x141;
  row.cells[1] = QByteArray("\x41", 1);
  // Without a protocol code cells match nothing.
  EXPECT_FALSE(row.MatchesPattern(Pattern(2, "ACK")));
  EXPECT_FALSE(row.MatchesPattern(Pattern(3, "A")));
}

// Two pages with different column tables search side by side, each with its
// own match context, while their lists page out.
TEST(PARowMatch, TwoPagesSearchSideBySide) {
  const PAColumnDescriptor textFirst[] = {{1, 2, "T", 1, 0}, {1, 1, "Text", 1, 0}, {0, 0, "", 0, 0}};
  const PAColumnDescriptor hexFirst[] = {{1, 2, "T", 1, 0}, {6, 2, "Hex", 1, 0}, {0, 0, "", 0, 0}};
  PAColumnRegistry pageA, pageB;
  const PAColumnTable a(textFirst), b(hexFirst);
  pageA.RegisterColumnTable(&a, 0);
  pageB.RegisterColumnTable(&b, 0);
  zQListFileExt<PAReportRecord> listA, listB;
  constexpr int kRows = 5000;
  for (int i = 0; i < kRows; ++i) {
    PAReportRecord row;
    row.timeStamp = quint64(i);
    row.cells[0] = i == kRows - 1 ? QVariant(QStringLiteral("FF")) : QVariant(QStringLiteral("x"));
    listA.append(row);
    row.cells[0] = i == kRows - 1 ? QVariant(quint64(0xFF)) : QVariant(quint64(0x10));
    listB.append(row);
  }
  std::atomic<int> done{0};
  auto search = [&done](PAColumnRegistry& registry, zQListFileExt<PAReportRecord>& list, qint64* found) {
    PARowMatchContext context;
    context.tables[0] = registry.Table(0);
    const PAMatchScope scope(&context);
    for (int round = 0; round < 5; ++round) *found = list.indexOf(Pattern(1, "FF"));
    list.ReleasePage();
    ++done;
  };
  qint64 foundA = -2, foundB = -2;
  std::thread ta(search, std::ref(pageA), std::ref(listA), &foundA);
  std::thread tb(search, std::ref(pageB), std::ref(listB), &foundB);
  ta.join();
  tb.join();
  EXPECT_EQ(done.load(), 2);
  EXPECT_EQ(foundA, kRows - 1);
  EXPECT_EQ(foundB, kRows - 1) << "the number 0xFF shows as FF in a format-6 column";
  EXPECT_EQ(PAMatchScope::Current(), nullptr) << "the scope belongs to its thread";
}

TEST(PAReportList, PagesOutAndClearShrinksTheFile) {
  zQListFileExt<PAReportRecord> list;
  PAReportRecord row;
  row.cells[0] = QStringLiteral("a text cell in any column keeps its type");
  for (int i = 0; i < 2049; ++i) {
    row.timeStamp = quint64(i);
    list.append(row);
  }
  EXPECT_EQ(list.pagesWritten(), 1);
  PAReportRecord back;
  std::thread reader([&] {
    back = list.constAt(0);
    list.ReleasePage();
  });
  reader.join();
  EXPECT_EQ(back.timeStamp, 0u);
  EXPECT_EQ(back.cells[0].userType(), int(QMetaType::QString));
  EXPECT_GT(QFileInfo(list.fileName()).size(), 0);
  list.Clear();
  EXPECT_EQ(QFileInfo(list.fileName()).size(), 0);
  for (int i = 0; i < 2049; ++i) {
    row.timeStamp = quint64(100 + i);
    list.append(row);
  }
  EXPECT_EQ(list.at(0)->timeStamp, 100u);
  EXPECT_EQ(list.at(2048)->timeStamp, 2148u);
  EXPECT_FALSE(list.hadFileError());
}

}  // namespace
