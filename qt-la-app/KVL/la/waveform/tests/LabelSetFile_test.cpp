// The saved label-set files and the CSV row checker and parser, on files
// in a temporary folder.
#include "la/waveform/LabelSetFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Labels {
  CHINFO rows[3];
  Labels() {
    std::memset(static_cast<void*>(rows), 0, sizeof rows);
    const qint32 a[] = {3};
    const qint32 b[] = {0, 1, 2, 3, 4, 5, 6, 7};
    const qint32 c[] = {0};
    rows[0].SetName("CLK");
    rows[0].type = CHINFO::kChannel;
    rows[0].SetChannels(a, 1);
    rows[1].SetName("DATA");
    rows[1].type = CHINFO::kBus;
    rows[1].SetChannels(b, 8);
    rows[2].SetName("BUS_I2C");
    rows[2].type = CHINFO::kProtocol;
    rows[2].SetChannels(c, 1);
    std::strcpy(rows[2].decoderDisplayName, "I2C");
    for (CHINFO& r : rows) r.height = 30;
  }
  ~Labels() {
    for (CHINFO& r : rows) r.FreeChannels();
  }
};

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

qint32 IntAt(const QByteArray& bytes, int at) {
  return qFromLittleEndian<qint32>(reinterpret_cast<const uchar*>(bytes.constData() + at));
}

void PutInt(QByteArray* bytes, int at, qint32 v) {
  qToLittleEndian<qint32>(v, reinterpret_cast<uchar*>(bytes->data() + at));
}

QByteArray Config(char fill) { return QByteArray(LabelSetFile::kDecoderConfigSize, fill); }

class LabelSetFileTest : public ::testing::Test {
 protected:
  QString Folder() const { return dir.path() + "/"; }
  QString ChInfo() const { return Folder() + "FileChInfo.bin"; }
  QString DecodeInfo() const { return Folder() + "FileDecodeInfo.bin"; }
  QStringList Names() {
    LabelSetFile f(Folder());
    QStringList names;
    f.ListNames(&names);
    return names;
  }
  QTemporaryDir dir;
  Labels labels;
};

TEST_F(LabelSetFileTest, NewFilesHoldTheFlagNoEntriesAndTheDataStart) {
  LabelSetFile f(Folder());
  const QByteArray ch = ReadAll(ChInfo());
  ASSERT_GE(ch.size(), 45);
  EXPECT_EQ(ch.at(0), 1);
  EXPECT_EQ(IntAt(ch, 1), 0);
  EXPECT_EQ(IntAt(ch, 5), 445);
  const QByteArray dec = ReadAll(DecodeInfo());
  EXPECT_EQ(IntAt(dec, 5), 110005);
}

TEST_F(LabelSetFileTest, ASavedSetLiesAtTheDataStartAndComesBackWithItsChannels) {
  {
    LabelSetFile f(Folder());
    ASSERT_TRUE(f.SaveSet(labels.rows, 3, "first"));
    ASSERT_TRUE(f.SaveDecoderConfig(Config('x'), 2, "first"));
  }
  const QByteArray ch = ReadAll(ChInfo());
  EXPECT_EQ(IntAt(ch, 1), 1);
  EXPECT_EQ(IntAt(ch, 5), 445);
  EXPECT_EQ(QByteArray(ch.constData() + 9), "first");
  EXPECT_EQ(IntAt(ch, 41), 3);
  // End marker after three records and 1 + 8 + 1 channels.
  EXPECT_EQ(IntAt(ch, 45), 445 + 3 * 160 + 10 * 4);
  const QByteArray dec = ReadAll(DecodeInfo());
  EXPECT_EQ(IntAt(dec, 5), 110005);
  EXPECT_EQ(IntAt(dec, 41), 2);
  EXPECT_EQ(IntAt(dec, 45), 110005 + 1952);

  LabelSetFile f(Folder());
  ASSERT_TRUE(f.LoadSet("first"));
  ASSERT_EQ(f.LabelCount(), 3);
  EXPECT_STREQ(f.Labels()[1].name, "DATA");
  ASSERT_EQ(f.Labels()[1].channelCount, 8);
  EXPECT_EQ(f.Labels()[1].channels[7], 7);
  EXPECT_STREQ(f.Labels()[2].decoderDisplayName, "I2C");
  EXPECT_FALSE(f.LoadSet("First"));  // names compare exactly
  ASSERT_TRUE(f.LoadDecoderConfig(2, "first"));
  EXPECT_EQ(f.DecoderConfig(), Config('x'));
  EXPECT_FALSE(f.LoadDecoderConfig(1, "first"));
}

TEST_F(LabelSetFileTest, TenSetsFillTheDirectoryAndAnEleventhIsRefused) {
  LabelSetFile f(Folder());
  for (int k = 0; k < 10; ++k) ASSERT_TRUE(f.SaveSet(labels.rows, 1, QString("set%1").arg(k)));
  EXPECT_FALSE(f.SaveSet(labels.rows, 1, "eleven"));
  EXPECT_EQ(Names().size(), 10);
  EXPECT_FALSE(f.SaveSet(labels.rows, 1, ""));
}

TEST_F(LabelSetFileTest, DeletingTheOnlySetResetsTheFile) {
  {
    LabelSetFile f(Folder());
    ASSERT_TRUE(f.SaveSet(labels.rows, 3, "only"));
    ASSERT_TRUE(f.DeleteSet("only"));
  }
  const QByteArray ch = ReadAll(ChInfo());
  EXPECT_EQ(ch.at(0), 1);
  EXPECT_EQ(IntAt(ch, 1), 0);
  EXPECT_EQ(IntAt(ch, 5), 445);
  EXPECT_TRUE(Names().isEmpty());
}

TEST_F(LabelSetFileTest, DeletingASetCompactsTheOthersAndLeavesNoTemporaryFile) {
  {
    LabelSetFile f(Folder());
    ASSERT_TRUE(f.SaveSet(labels.rows, 3, "a"));
    ASSERT_TRUE(f.SaveSet(labels.rows, 1, "b"));
    ASSERT_TRUE(f.SaveSet(labels.rows, 2, "c"));
    ASSERT_TRUE(f.DeleteSet("b"));
    EXPECT_FALSE(f.DeleteSet("missing"));
  }
  EXPECT_EQ(Names(), QStringList({"a", "c"}));
  EXPECT_FALSE(QFile::exists(Folder() + "FileChInfo.tmp"));
  const QByteArray ch = ReadAll(ChInfo());
  EXPECT_EQ(IntAt(ch, 45), 445 + 3 * 160 + 10 * 4);  // "c" moved down behind "a"
  LabelSetFile f(Folder());
  ASSERT_TRUE(f.LoadSet("c"));
  ASSERT_EQ(f.LabelCount(), 2);
  EXPECT_STREQ(f.Labels()[1].name, "DATA");
}

TEST_F(LabelSetFileTest, DeletingASetsDecoderItemsLeavesTheOthersAtTheirOffsets) {
  {
    LabelSetFile f(Folder());
    ASSERT_TRUE(f.SaveDecoderConfig(Config('a'), 0, "a"));
    ASSERT_TRUE(f.SaveDecoderConfig(Config('b'), 1, "b"));
    ASSERT_TRUE(f.SaveDecoderConfig(Config('c'), 2, "c"));
    ASSERT_TRUE(f.DeleteDecoderConfigs("b"));
  }
  const QByteArray dec = ReadAll(DecodeInfo());
  EXPECT_EQ(IntAt(dec, 1), 2);
  EXPECT_EQ(IntAt(dec, 5), 110005);
  EXPECT_EQ(IntAt(dec, 45), 110005 + 2 * 1952);  // "c" kept its place
  EXPECT_EQ(IntAt(dec, 85), 110005 + 3 * 1952);
  LabelSetFile f(Folder());
  ASSERT_TRUE(f.LoadDecoderConfig(2, "c"));
  EXPECT_EQ(f.DecoderConfig(), Config('c'));
  EXPECT_FALSE(f.LoadDecoderConfig(1, "b"));
}

TEST_F(LabelSetFileTest, AFileThatBreaksABoundListsAndRecallsNothingAndIsLeftAsItIs) {
  {
    LabelSetFile f(Folder());
    ASSERT_TRUE(f.SaveSet(labels.rows, 3, "a"));
  }
  const QByteArray good = ReadAll(ChInfo());
  struct Case {
    const char* what;
    int at;
    qint32 value;
  };
  const Case cases[] = {
      {"entry count past the directory", 1, 11},
      {"negative entry count", 1, -1},
      {"offset before the data", 5, 100},
      {"offset past the file", 5, 1 << 30},
      {"end marker past the file", 45, good.size() + 1},
      {"label count above 250", 41, 251},
      {"label count past the item", 41, 4},
      {"channel count past the item", 445 + 160 + 4 + 36, 100000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray broken = good;
    PutInt(&broken, c.at, c.value);
    WriteAll(ChInfo(), broken);
    LabelSetFile f(Folder());
    QStringList names;
    f.ListNames(&names);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_FALSE(f.LoadSet("a"));
    EXPECT_FALSE(f.SaveSet(labels.rows, 1, "b"));
    EXPECT_EQ(ReadAll(ChInfo()), broken);
  }
}

TEST_F(LabelSetFileTest, AFileWithoutTheValidFlagIsReset) {
  WriteAll(ChInfo(), QByteArray("garbage"));
  WriteAll(DecodeInfo(), QByteArray());
  LabelSetFile f(Folder());
  EXPECT_EQ(ReadAll(ChInfo()).at(0), 1);
  EXPECT_EQ(IntAt(ReadAll(ChInfo()), 5), 445);
  EXPECT_EQ(IntAt(ReadAll(DecodeInfo()), 5), 110005);
  EXPECT_TRUE(f.SaveSet(labels.rows, 1, "a"));
}

TEST_F(LabelSetFileTest, ABrokenDecoderFileRecallsNoConfiguration) {
  {
    LabelSetFile f(Folder());
    ASSERT_TRUE(f.SaveDecoderConfig(Config('a'), 0, "a"));
  }
  QByteArray broken = ReadAll(DecodeInfo());
  PutInt(&broken, 5, broken.size() - 100);  // item runs past the end
  WriteAll(DecodeInfo(), broken);
  LabelSetFile f(Folder());
  EXPECT_FALSE(f.LoadDecoderConfig(0, "a"));
  EXPECT_FALSE(f.DeleteDecoderConfigs("a"));
  EXPECT_EQ(ReadAll(DecodeInfo()), broken);
}

std::vector<int> Channels(const CHINFO* c) {
  return std::vector<int>(c->channels, c->channels + c->channelCount);
}

TEST(LabelSetFileCsv, AcceptedRowsBecomeChannelAndBusLabels) {
  QTemporaryDir dir;
  LabelSetFile f(dir.path() + "/");
  struct Case {
    QString row;
    const char* name;
    int type;
    std::vector<int> channels;
  };
  const Case cases[] = {
      {"CLK,0\n", "CLK", CHINFO::kChannel, {0}},
      {"D,7..0\n", "D", CHINFO::kBus, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"D,2..4", "D", CHINFO::kBus, {2, 3, 4}},
      {"A,\"3,1,2\"\n", "A", CHINFO::kBus, {3, 1, 2}},
      {"B,4,5,127", "B", CHINFO::kBus, {4, 5, 127}},
      {"S,5..5", "S", CHINFO::kChannel, {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.toStdString());
    QString message;
    EXPECT_TRUE(LabelSetFile::CheckCsvRow(c.row, &message)) << message.toStdString();
    f.ParseCsvRow(c.row, 2, 33);
    EXPECT_STREQ(f.CsvLabel()->name, c.name);
    EXPECT_EQ(f.CsvLabel()->type, c.type);
    EXPECT_EQ(Channels(f.CsvLabel()), c.channels);
    EXPECT_EQ(f.CsvLabel()->colour, 12);
    EXPECT_EQ(f.CsvLabel()->height, 33);
    EXPECT_EQ(f.CsvLabel()->flags, 128);
  }
}

TEST(LabelSetFileCsv, RefusedRowsShowTheirFaultsInRed) {
  struct Case {
    QString row;
    QString expected;
  };
  const QString red = "<font color = Red>%1</font>";
  const Case cases[] = {
      {"X,200", "<font size = 12>X," + red.arg("2") + red.arg("0") + red.arg("0") + "</font>"},
      {"X,1a", "<font size = 12>X,1" + red.arg("a") + "</font>"},
      {"X,.5", "<font size = 12>X," + red.arg(".") + red.arg("5") + "</font>"},
      {"X,1..x", "<font size = 12>X,1" + red.arg(".") + red.arg(".") + red.arg("x") + "</font>"},
      {"X,\"1\"2", "<font size = 12>X,&quot;1&quot;" + red.arg("2") + "</font>"},
      {"X,,", "<font size = 12>" + red.arg("X,,") +
                  "</font><br><br>CSV format error, unable to find valid label name and channel settings!"},
      // The whole row is escaped, the name too.
      {"<b>,<", "<font size = 12>&lt;b&gt;," + red.arg("&lt;") + "</font>"},
      {"CLK", "<font size = 12>" + red.arg("CLK") +
                  "</font><br><br>CSV format error, unable to find valid label name and channel settings!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row.toStdString());
    QString message;
    const bool ok = LabelSetFile::CheckCsvRow(c.row, &message);
    EXPECT_FALSE(ok);
    EXPECT_EQ(message.toStdString(), c.expected.toStdString());
  }
  QString message;
  EXPECT_TRUE(LabelSetFile::CheckCsvRow("\n", &message));
}

}  // namespace
