#include <gtest/gtest.h>

#include <QFile>
#include <set>

#include "remote/RemoteCommandTable.h"
#include "remote/ZqVISAPrivate.h"

namespace {

struct Found {
  uint32_t function;
  uint32_t bits;
  QStringList parameters;
};

Found find(const QString& text) {
  QStringList keywords, parameters, captures;
  uint32_t bits = 0;
  ZqVISAPrivate::ParseCommandText(text, keywords, parameters);
  const uint32_t function =
      ZqVISAPrivate::FindCommand(RemoteCommandTable, RemoteCommandCount, keywords, captures, bits);
  EXPECT_TRUE(captures.isEmpty());
  return {function, bits, parameters};
}

struct CommandCase {
  const char* text;
  uint32_t function;
  uint32_t bits;
  QStringList parameters;
};

TEST(RemoteCommandParserTest, CommandsFindTheirFunctionBitsAndParameters) {
  const CommandCase cases[] = {
      {"*IDN?", 0x1001, 0x0, {}},
      {"*idn?", 0x1001, 0x0, {}},
      {"*IDN? ", 0x1001, 0x0, {}},
      {"*IDN?\r\n", 0, 0x0, {}},
      {"*LA:TIMINGREPORT:ROWCOUNT?", 0x2201, 0x6C, {}},
      {"*la:timingreport:rowcount?", 0x2201, 0x6C, {}},
      {"*PX:CAPTURE:START", 0x4001, 0xC004, {}},
      {"*WINDOW:SIZE?", 0x100D, 0x0, {}},
      {"*WINDOW:SIZE 800 600", 0x100E, 0x0, {"800", "600"}},
      {"*LA:CAPTURE", 1, 0x8, {}},
      {"*LA:NOSUCH", 0, 0x8, {}},
      {"*LA::START", 0, 0x8, {}},
      {"*NOSUCH", 0, 0x0, {}},
      {"", 0, 0x0, {}},
      {"*PX:ATEMODE:ON", 0x4005, 0xC004, {}},
      {"*PX:ATEMODE:ENTER", 0x4005, 0xC004, {}},
      {"*PX:ATEMODE:OFF", 0x4006, 0xC004, {}},
      {"*PX:ATEMODE:STATUS?", 0x400F, 0x4004, {}},
      {"*PX:ATEMODE:STATUS:CLEAR", 0x4010, 0x4004, {}},
      {"*LA:CURSOR:SEARCH:SET:BYTIME 5us", 0x2651, 0xC, {"5us"}},
      {"*LA:CURSOR:DELETE   -ALL", 0x2601, 0xC, {"-ALL"}},
      {"*FILE:LOAD \"/tmp/My Capture.KWF\"", 0x1003, 0x6, {"/tmp/My Capture.KWF"}},
      {"*FILE:LOAD /tmp/My Capture.KWF", 0x1003, 0x6, {"/tmp/My", "Capture.KWF"}},
      {"*FILE:LOAD \"/tmp/open end", 0x1003, 0x6, {"\"/tmp/open end"}},
      {"*FILE:LOAD \"\"", 0x1003, 0x6, {""}},
      {"*FILE:LOAD \"\" x", 0x1003, 0x6, {"", "x"}},
      {"*FILE:SAVE MixedCase.KWF", 0x1008, 0x5, {"MixedCase.KWF"}},
      {"*LA:I_CAPTURE:MODE 1", 0x2010, 0xC, {"1"}},
      {"*PA:REPORT:DATA? 0 10", 0x3104, 0x1004, {"0", "10"}},
  };
  for (const CommandCase& c : cases) {
    SCOPED_TRACE(c.text);
    const Found found = find(c.text);
    EXPECT_EQ(found.function, c.function);
    EXPECT_EQ(found.bits, c.bits);
    EXPECT_EQ(found.parameters, c.parameters);
  }
}

// Every record is reachable by its full path and yields its own index with
// the bits of its path; the tree order of the table is what makes the walk
// work, so a misplaced record shows here.
TEST(RemoteCommandParserTest, EveryRecordIsFoundByItsPath) {
  QStringList path;
  uint32_t pathBits[5] = {};
  std::set<QString> seen;
  for (int i = 0; i < RemoteCommandCount; ++i) {
    const RemoteCommandRecord& r = RemoteCommandTable[i];
    ASSERT_LE(r.level, 4);
    ASSERT_LE(r.level, path.size()) << "record " << i << " skips a level";
    while (path.size() > r.level) path.removeLast();
    path << r.longKeyword;
    pathBits[r.level] = (r.level ? pathBits[r.level - 1] : 0) | r.pathBits;
    const QString text = path.join(':');
    SCOPED_TRACE(text.toStdString());
    EXPECT_TRUE(seen.insert(text).second) << "duplicate path";
    EXPECT_EQ(r.shortKeyword, nullptr);
    EXPECT_EQ(r.flags & ~RemoteCommandRecord::NoTemplate, 0u);
    const Found found = find(text);
    EXPECT_EQ(found.function, r.functionIndex);
    EXPECT_EQ(found.bits, pathBits[r.level]);
  }
  EXPECT_EQ(seen.size(), size_t(RemoteCommandCount));
}

// The compiled table against the reference transcribed into a data file:
// every row's path, function index, own and accumulated bits and flags.
TEST(RemoteCommandParserTest, TableMatchesTheTranscribedReference) {
  QFile file(REMOTE_TEST_DATA_DIR "/RemoteCommandTable.txt");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
  QStringList path;
  int rows = 0;
  while (!file.atEnd()) {
    const QString line = QString::fromUtf8(file.readLine()).trimmed();
    if (line.isEmpty() || line.startsWith('#')) continue;
    const QStringList f = line.split(' ');
    ASSERT_EQ(f.size(), 6) << line.toStdString();
    const int row = f[0].toInt();
    ASSERT_EQ(row, rows) << "rows out of order";
    ASSERT_LT(row, RemoteCommandCount);
    const RemoteCommandRecord& r = RemoteCommandTable[row];
    SCOPED_TRACE(line.toStdString());
    const QStringList keywords = f[1].split(':');
    EXPECT_EQ(r.level, keywords.size() - 1);
    EXPECT_EQ(QString::fromLatin1(r.longKeyword), keywords.last());
    EXPECT_EQ(r.functionIndex, f[2].toUInt(nullptr, 16));
    EXPECT_EQ(r.pathBits, f[3].toUInt(nullptr, 16));
    EXPECT_EQ(r.flags, f[5].toUInt(nullptr, 16));
    const Found found = find(f[1]);
    EXPECT_EQ(found.function, f[2].toUInt(nullptr, 16));
    EXPECT_EQ(found.bits, f[4].toUInt(nullptr, 16));
    ++rows;
  }
  EXPECT_EQ(rows, RemoteCommandCount);
}

TEST(RemoteCommandParserTest, OnlyTheInternalCaptureBranchIsLeftOutOfTheTemplates) {
  for (int i = 0; i < RemoteCommandCount; ++i) {
    const bool hidden = RemoteCommandTable[i].flags & RemoteCommandRecord::NoTemplate;
    EXPECT_EQ(hidden, i >= 39 && i <= 52) << i;
  }
}

// A small tree with abbreviated spellings and a pattern keyword: the short
// keyword is tried after the long one, and a pattern match is captured.
TEST(RemoteCommandParserTest, ShortKeywordsAndPatternKeywords) {
  const RemoteCommandRecord table[] = {
      {0, "*MEASURE", "*MEAS", 0, 0x1, 1},
      {1, "CHANNEL", "CHAN", 0, 0x2, 1},
      {2, "^CH[0-9]+$", nullptr, RemoteCommandRecord::RegExp, 0x4, 0x77},
      {1, "VOLTAGE?", "VOLT?", 0, 0x8, 0x78},
      {0, "*RESET", "*RST", 0, 0, 0x79},
  };
  struct Case {
    const char* text;
    uint32_t function;
    uint32_t bits;
    QStringList captures;
  } cases[] = {
      {"*MEASURE:VOLTAGE?", 0x78, 0x9, {}},
      {"*meas:volt?", 0x78, 0x9, {}},
      {"*MEAS:CHAN:ch12", 0x77, 0x7, {"CH12"}},
      {"*MEASURE:CHANNEL:CHX", 0, 0x3, {}},
      {"*RST", 0x79, 0x0, {}},
      {"*RS", 0, 0x0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    QStringList keywords, parameters, captures;
    uint32_t bits = 0;
    ZqVISAPrivate::ParseCommandText(c.text, keywords, parameters);
    EXPECT_EQ(ZqVISAPrivate::FindCommand(table, 5, keywords, captures, bits), c.function);
    EXPECT_EQ(bits, c.bits);
    EXPECT_EQ(captures, c.captures);
  }
}

}  // namespace
