// Page files of other device families: a small writer of our own builds
// them field by field (uncompressed unless asked), the loader must keep the
// settings, skip the bulk data and refuse whatever does not hold together.
#include "la/files/WaveFileLoader.h"

#include "core/pagefile/zQDataStream.h"
#include "device/wfm/WfmDataStore.h"
#include "la/files/ReadTimingCheckSettings.h"
#include "la/page/LaSubWindow.h"
#include "la/waveform/WaveformArea.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>

namespace {

struct FileShape {
  qint32 headerWord = 12 | 0x8000;
  qint32 pageCode = 17;
  qint64 storedSize = 0;  // -1: patch the real size
  qint64 date = 20190101;
  qint32 sectionVersion = 107;
  int labels = 2;
  bool withSamples = true;
  qint32 samples = 4;
  qint32 width = 8;
  qint32 captureVersion = 124;
  qint32 captureRateIndex = 5;
  std::vector<qint64> scopeCounts;             // per entry (family 1 and 0: 2n entries)
  std::function<void(zQDataStream&)> capture;  // overrides the family block
};

void WriteLabel(zQDataStream& s, int i) {
  uchar r[96] = {};
  qToLittleEndian<qint32>(0, r);      // a channel label
  qToLittleEndian<qint32>(1, r + 4);  // one channel
  qToLittleEndian<qint32>(7, r + 8);
  std::snprintf(reinterpret_cast<char*>(r + 64), 32, "L%d", i);
  if (i == 0) std::memcpy(r + 48, "I2C", 3);
  s.writeRawData(reinterpret_cast<const char*>(r), 96);
}

void WriteTrigTable(zQDataStream& s) { s << qint32(0); }

void WriteScope(zQDataStream& s, const std::vector<qint64>& counts, bool wide, bool kind, bool tail) {
  for (qint64 c : counts) {
    s << 1.0 << 2.0 << 3.0 << 4.0 << qint32(0) << qint32(0);
    if (wide)
      s << c;
    else
      s << qint32(c);
    s << qint64(0) << qint16(0) << qint16(0);
    if (kind) s << qint32(c % 2 ? 3 : 0);
    if (tail) s << qint32(0);
  }
  for (qint64 c : counts) {
    const int bytes = int(c) * ((c % 2 && kind) ? 2 : 1);
    s.writeRawData(QByteArray(bytes, 'x').constData(), bytes);
  }
}

// The family-1 block as the writer of its block versions laid it out.
void WriteFamily1(zQDataStream& s, const FileShape& f) {
  const qint32 v = f.captureVersion;
  s << qint32(1) << v << qint32(11);
  if (v >= 102) s << qint32(12);
  if (v >= 121) s << qint32(13) << qint32(14);
  s << qint32(2) << qint32(1) << qint32(2);
  s << qint64(15) << qint32(16);
  if (v >= 104) {
    uchar rec[2288] = {};
    qToLittleEndian<qint32>(f.captureRateIndex, rec + 28);
    s.writeRawData(reinterpret_cast<const char*>(rec), 2288);
  }
  if (v >= 117) s << qint64(777);
  if (v >= 112) s << qint32(3) << qint8(1) << qint8(2) << qint8(3);
  if (v >= 103) s << qint32(1);
  if (v >= 105) s.writeRawData(QByteArray(36, 'a').constData(), 36);
  if (v >= 107) s << qint8(5);
  if (v >= 108) s.writeRawData(QByteArray(24, 'b').constData(), 24);
  if (v >= 109) WriteTrigTable(s);
  if (v >= 110) s << qint64(17);
  if (v >= 120) s << qint64(18) << qint64(19);
  if (v >= 111) {
    const int n = v >= 114 ? 136 : 128;
    s.writeRawData(QByteArray(n, 'c').constData(), n);
    s << qint8(1);
  }
  s << qint64(0) << qint32(0);
  s << qint32(f.scopeCounts.size() / 2);
  WriteScope(s, f.scopeCounts, v >= 123, v >= 106, v >= 122);
  if (v >= 106) s << "scope";
  if (v >= 113) s.writeRawData(QByteArray(160, 'd').constData(), 160);
  if (v >= 115) s << 2.0e8 << qint32(0);
  if (v >= 116) s << false << qint32(0);
  if (v >= 118) s << QString("x") << qint32(1);
  if (v >= 124) s.writeRawData(QByteArray(128, char(0xEE)).constData(), 128);
}

void WriteFamily0(zQDataStream& s, const FileShape& f) {
  const qint32 v = f.captureVersion;
  s << qint32(0) << v << qint32(21) << qint32(22) << qint64(25);
  if (v != 100) s << qint32(26);
  uchar rec[2288] = {};
  qToLittleEndian<qint32>(f.captureRateIndex, rec + 28);
  s.writeRawData(reinterpret_cast<const char*>(rec), 2288);
  if (v >= 108) s << qint64(888);
  if (v >= 102) s.writeRawData(QByteArray(24, 'b').constData(), 24);
  if (v >= 103) WriteTrigTable(s);
  if (v >= 105) s << qint64(27);
  if (v >= 110) s << qint64(28) << qint64(29);
  if (v >= 107) s << true << qint32(0);
  s << qint64(0) << qint32(0) << qint32(f.scopeCounts.size() / 2);
  // Below 111 every entry with points holds two bytes a point.
  std::vector<qint64> counts = f.scopeCounts;
  for (const qint64 c : counts) {
    s << 1.0 << 2.0 << 3.0 << 4.0 << qint32(0) << qint32(0);
    if (v >= 106)
      s << c;
    else
      s << qint32(c);
    s << qint64(0) << qint16(0) << qint16(0);
    if (v >= 111) s << qint32(c % 2 ? 3 : 0);
  }
  for (const qint64 c : counts) {
    const int bytes = int(c) * (v < 111 ? 2 : (c % 2 ? 2 : 1));
    s.writeRawData(QByteArray(bytes, 'y').constData(), bytes);
  }
  if (v >= 111) s << "scope";
}

void WriteFamily4(zQDataStream& s, qint32 v) {
  s << qint32(4) << v;
  QByteArray inner;
  {
    zQDataStream in(&inner, QIODevice::WriteOnly);
    zQDataStream& t = v >= 102 ? in : s;
    t << qint32(41) << qint32(42) << qint32(43);
    if (v >= 102) t << qint32(0) << qint32(0);
    t << qint64(0) << qint64(500) << qint16(0) << qint16(0) << qint32(0) << qint64(45) << qint32(46) << 1.0
      << qint32(0);
    uchar rec[2288] = {};
    qToLittleEndian<qint32>(2, rec + 28);
    t.writeRawData(reinterpret_cast<const char*>(rec), 2288);
    t.writeRawData(QByteArray(24, 'e').constData(), 24);
    WriteTrigTable(t);
    t << qint64(47) << false << qint32(0) << qint64(0) << qint32(0);
    if (v >= 102) t << qint64(48) << qint64(49) << qint32(1) << qint32(9);
    in.Close();
  }
  if (v >= 102) s << inner;
  s << qint32(1);
  // n entries of family 4: data blocks of 2 x count bytes each.
  s << 1.0 << 2.0 << 3.0 << 4.0 << qint32(0) << qint32(0);
  if (v >= 106)
    s << qint64(5);
  else
    s << qint32(5);
  s << qint64(0) << qint16(0) << qint16(0) << qint32(0);
  if (v >= 105) s << qint32(0);
  s.writeRawData("0123456789", 10);
  s << qint64(0) << qint32(0) << qint32(0) << "end";
}

QByteArray Build(const FileShape& f) {
  QByteArray bytes;
  zQDataStream s(&bytes, QIODevice::WriteOnly);
  const qint32 version = f.headerWord & 0x7FFF;
  s << f.headerWord;
  if (version >= 7) s << qint32(0x16118B03);
  if (version >= 11) s << qint64(qbswap(quint64(f.storedSize < 0 ? 0 : f.storedSize)));
  s.SetCompressed(!(f.headerWord & 0x8000) && version >= 5);
  s << QString(version < 6 ? "Wendrixon files01" : "Telvo PA files");
  if (version >= 8) s << f.pageCode;
  s << qint32(1) << QString("SER-A") << qint32(301);
  if (version >= 4) s << qint32(5);
  if (version >= 9) s << qint32(0x1234) << qint32(0x20208);
  if (version >= 10) s << qint32(2) << QString("SER-B");

  s << f.date;
  if (f.date == 20150923)
    s << qint32(3);
  else if (f.date > 20150922)
    s << qint64(3);
  // Waveform section.
  const qint32 sv = f.sectionVersion;
  s << qint32(0x55) << sv << !f.withSamples << qint64(10) << qint64(2000) << qint64(500) << qint32(20)
    << qint32(9) << qint32(f.labels);
  if (f.withSamples) s << QRect(0, 0, 120, 150) << QRect(0, 0, 80, 150);
  s << qint64(1000) << qint64(0);
  if (sv >= 101) s << true;
  if (sv >= 103) s << qint32(4);
  if (sv >= 107) s << qint32(1);
  for (int i = 0; i < f.labels; ++i) WriteLabel(s, i);
  for (int i = 0; i < f.labels; ++i) {
    qint32 ch = qToLittleEndian<qint32>(i % 16);
    s.writeRawData(reinterpret_cast<const char*>(&ch), 4);
  }
  uchar cursors[240] = {};
  cursors[0] = cursors[2] = 1;
  qToLittleEndian<qint64>(123456, cursors + 32 + 16);
  s.writeRawData(reinterpret_cast<const char*>(cursors), 240);
  if (f.withSamples) {
    s << f.samples;
    const int w = sv >= 106 ? f.width : 8;
    if (sv >= 106) s << f.width;
    const int written = int(qMin<qint64>(qint64(f.samples) * (8 + w), 64));
    s.writeRawData(QByteArray(written, 's').constData(), written);
  }
  s << qint32(0);
  for (int i = 0; i < f.labels; ++i) {
    s << qint8(i == 0 ? 1 : 0);
    if (i == 0) {
      // The binding's layout of the section version.
      s << qint16(0) << qint64(99);
      for (int w = 0; w < DecoderBindingBlock::kExtraWords + DecoderBindingBlock::kMapWords; ++w)
        s << qint32(3);
      if (sv > 101) s << qint64(0);
      if (sv > 104) s << qint32(0);
    }
  }
  if (sv >= 104) {
    s << qint32(1);
    uchar note[136] = {};
    qToLittleEndian<qint32>(4, note + 120);
    s.writeRawData(reinterpret_cast<const char*>(note), 136);
    s.writeRawData("abcd", 4);
  }
  // Family block.
  const int family = WaveFileLoader::FamilyOfPageCode(version >= 8 ? f.pageCode : 0);
  if (f.capture)
    f.capture(s);
  else if (family == 1 && version >= 8)
    WriteFamily1(s, f);
  else if ((family == 0 || family == 10) && version >= 8)
    WriteFamily0(s, f);
  else if (family == 4 && version >= 8)
    WriteFamily4(s, f.captureVersion);
  // Cursor measurement: 12 pairs, two of them out of range.
  s << qint32(2) << qint32(12);
  for (int i = 0; i < 12; ++i) s << qint32(i) << qint32(i == 1 ? 40 : i + 1);
  if (f.date > 20160418) {
    s << qint32(1442841) << qint32(2);
    for (int i = 0; i < 2; ++i) {
      QByteArray r(88, char(i + 1));
      s.writeRawData(r.constData(), 88);
    }
  }
  if (f.date > 20180408) {
    s << qint32(2) << qint32(100);
    s.writeRawData(QByteArray(200, 'r').constData(), 200);
    if (f.date > 20181224) s << qint32(2) << qint32(7) << qint32(8);
  }
  if (f.date > 20180715) {
    s << qint32(6);
    QByteArray block;
    {
      zQDataStream b(&block, QIODevice::WriteOnly);
      b << qint32(256) << qint32(0);
      b.Close();
    }
    s << qint32(300) << qint32(3) << QByteArray("xyz");
    s << qint32(257) << qint32(block.size()) << block;
    s << qint32(0x10000);
  }
  s.Close();
  if (f.storedSize < 0) {
    const quint64 size = quint64(bytes.size());
    qToBigEndian<quint64>(qbswap(size), bytes.data() + 8);
  }
  return bytes;
}

class WaveFileLoaderTest : public ::testing::Test {
 protected:
  QString Write(const QByteArray& bytes) {
    const QString path = dir.filePath(QString("f%1.KWF").arg(++counter));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
  }
  bool Load(const FileShape& f, WaveFileLoader* loader) { return loader->Load(Write(Build(f))); }

  QTemporaryDir dir;
  int counter = 0;
};

TEST_F(WaveFileLoaderTest, KeepsTheSettingsOfAFamilyOneFileAndSkipsItsData) {
  FileShape f;
  f.scopeCounts = {3, 4, 5, 6};  // kinds 3 (2 bytes a point) and 0 alternate
  WaveFileLoader l;
  ASSERT_TRUE(Load(f, &l)) << l.Error().toStdString();
  EXPECT_EQ(l.family, 1);
  EXPECT_EQ(l.pageStrings, QStringList({"SER-A", "SER-B"}));
  EXPECT_EQ(l.deviceCount, 2);
  EXPECT_EQ(l.pageValue1, 301);
  EXPECT_EQ(l.pageValue3, 0x1234);
  EXPECT_EQ(l.zoomMode, 3);
  EXPECT_EQ(l.displayStart, 10);
  EXPECT_EQ(l.timeDivIdx, 20);
  EXPECT_EQ(l.labelPanel, QRect(0, 0, 120, 150));
  ASSERT_EQ(l.labels.size(), 2u);
  EXPECT_EQ(l.labels[1].channels, std::vector<qint32>{1});
  ASSERT_EQ(l.decoders.size(), 2u);
  EXPECT_TRUE(l.decoders[0].present);
  EXPECT_EQ(l.decoders[0].block.setting, 99);
  EXPECT_FALSE(l.decoders[1].present);
  EXPECT_TRUE(l.cursors.enabled[2]);
  EXPECT_FALSE(l.cursors.enabled[1]);
  EXPECT_EQ(l.cursors.time[2], 123456);
  // The block's final 128 bytes skipped: the cursor measurement follows.
  EXPECT_EQ(l.cursorMeasMode, 2);
  ASSERT_EQ(l.cursorPairs.size(), 10u);
  EXPECT_EQ(l.cursorPairs[1][1], 0);  // 40 is no cursor
  EXPECT_EQ(l.cursorPairs[9][1], 10);
  ASSERT_EQ(l.measRecords.size(), 2u);
  EXPECT_EQ(l.measRecords[1].size(), 136);
  EXPECT_EQ(l.measRecords[1][83], 2);
  EXPECT_EQ(l.measRecords[1][84], 0);
  EXPECT_EQ(l.measRecords[1][128], 2);
  ASSERT_EQ(l.custRecords.size(), 2u);
  EXPECT_EQ(l.custRecords[0].left(96), QByteArray(96, 'r'));
  EXPECT_EQ(l.custValues, (std::vector<qint32>{7, 8}));
  EXPECT_EQ(l.reportKind, 6);
  EXPECT_EQ(l.capture.secondSampleRate, 777);
  EXPECT_EQ(l.capture.scopeEntries, 2);
}

TEST_F(WaveFileLoaderTest, HeaderAndBodyChecks) {
  struct Case {
    const char* name;
    std::function<void(FileShape&)> change;
    bool ok;
  } cases[] = {
      {"version 13", [](FileShape& f) { f.headerWord = 13 | 0x8000; }, false},
      {"version 12, compressed", [](FileShape& f) { f.headerWord = 12; }, true},
      {"header version 4, old type text", [](FileShape& f) { f.headerWord = 4 | 0x8000; }, true},
      {"header version 7, no page code", [](FileShape& f) { f.headerWord = 7; }, true},
      {"header version 10, compressed", [](FileShape& f) { f.headerWord = 10; }, true},
      {"stored size 0", [](FileShape& f) { f.storedSize = 0; }, true},
      {"stored size right", [](FileShape& f) { f.storedSize = -1; }, true},
      {"stored size wrong", [](FileShape& f) { f.storedSize = 40; }, false},
      {"date 20150917", [](FileShape& f) { f.date = 20150917; }, false},
      {"date 20150918, no zoom", [](FileShape& f) { f.date = 20150918; }, true},
      {"date 20150923, int32 zoom", [](FileShape& f) { f.date = 20150923; }, true},
      {"page code 22, no capture block", [](FileShape& f) { f.pageCode = 22; }, true},
      {"section 100, 16-byte samples", [](FileShape& f) { f.sectionVersion = 100; }, true},
      {"section 108", [](FileShape& f) { f.sectionVersion = 108; }, false},
      {"samples past the end", [](FileShape& f) { f.samples = 0x7FFFFFFF; }, false},
      {"settings only", [](FileShape& f) { f.withSamples = false; }, true},
      {"family 1 version 100", [](FileShape& f) { f.captureVersion = 100; }, true},
      {"family 1 version 111", [](FileShape& f) { f.captureVersion = 111; }, true},
      {"family 1 version 118", [](FileShape& f) { f.captureVersion = 118; }, true},
      {"page code 18, family 0 version 100",
       [](FileShape& f) {
         f.pageCode = 18;
         f.captureVersion = 100;
         f.scopeCounts = {0, 3, 4, 5};
       },
       true},
      {"page code 18, family 0 version 106",
       [](FileShape& f) {
         f.pageCode = 18;
         f.captureVersion = 106;
         f.scopeCounts = {0, 3, 4, 5};
       },
       true},
      {"page code 20, family 10 version 111",
       [](FileShape& f) {
         f.pageCode = 20;
         f.captureVersion = 111;
         f.scopeCounts = {0, 3, 4, 5};
       },
       true},
      {"page code 19, family 4 version 101",
       [](FileShape& f) {
         f.pageCode = 19;
         f.captureVersion = 101;
       },
       true},
      {"page code 19, family 4 version 106",
       [](FileShape& f) {
         f.pageCode = 19;
         f.captureVersion = 106;
       },
       true},
      {"a sample width past the file", [](FileShape& f) { f.width = 0x40000000; }, false},
  };
  for (const Case& c : cases) {
    FileShape f;
    c.change(f);
    WaveFileLoader l;
    EXPECT_EQ(Load(f, &l), c.ok) << c.name << ": " << l.Error().toStdString();
    if (c.ok) {
      EXPECT_EQ(l.cursorMeasMode, 2) << c.name << ": the blocks lost their place";
    } else {
      EXPECT_FALSE(l.Error().isEmpty()) << c.name;
    }
  }
  FileShape f;
  f.headerWord = 12 | 0x8000;
  WaveFileLoader l;
  ASSERT_TRUE(Load(f, &l));
  EXPECT_FALSE(l.compressed);
  f.pageCode = 22;
  ASSERT_TRUE(Load(f, &l));
  EXPECT_EQ(l.family, WaveFileLoader::kNoFamily);
  EXPECT_FALSE(l.capture.present);
  f.pageCode = 19;
  f.captureVersion = 102;
  WaveFileLoader four;
  ASSERT_TRUE(Load(f, &four)) << four.Error().toStdString();
  EXPECT_EQ(four.family, 4);
  EXPECT_EQ(four.capture.value1, 41);
  EXPECT_EQ(four.capture.value9, 49);
  EXPECT_EQ(four.capture.secondSampleRate, 500);
}

TEST_F(WaveFileLoaderTest, FamilyCodesSelectTheirReaders) {
  const std::pair<qint32, int> table[] = {{16, 3},  {17, 1},  {18, 0},   {19, 4},
                                          {20, 10}, {21, 11}, {22, 255}, {0, 255}};
  for (const auto& [code, family] : table) EXPECT_EQ(WaveFileLoader::FamilyOfPageCode(code), family) << code;
}

TEST_F(WaveFileLoaderTest, MoreThan260LabelsKeep260) {
  FileShape f;
  f.labels = 263;
  WaveFileLoader l;
  ASSERT_TRUE(Load(f, &l)) << l.Error().toStdString();
  EXPECT_EQ(l.labels.size(), 260u);
  EXPECT_EQ(l.decoders.size(), 260u);
  EXPECT_EQ(l.cursorMeasMode, 2);
}

TEST_F(WaveFileLoaderTest, OscilloscopeEntriesSkipExactlyTheirData) {
  for (qint32 v : {105, 106, 122, 123, 124}) {
    FileShape f;
    f.captureVersion = v;
    f.scopeCounts = {0, 1, 7, 1000};
    WaveFileLoader l;
    ASSERT_TRUE(Load(f, &l)) << v << ": " << l.Error().toStdString();
    EXPECT_EQ(l.cursorMeasMode, 2) << v;
    EXPECT_EQ(l.capture.blockVersion, v);
  }
}

TEST_F(WaveFileLoaderTest, CaptureRecordCorrections) {
  struct Case {
    int family, version;
    qint32 index, corrected;
  } cases[] = {
      {1, 111, 4, 6},   {1, 111, 3, 4}, {1, 118, 1, 2},   {1, 118, 0, 0}, {1, 119, 7, 7},
      {1, 124, 51, 50}, {0, 103, 4, 6}, {0, 103, 3, 4},   {0, 108, 0, 1}, {0, 109, 3, 3},
      {4, 102, 1, 2},   {4, 103, 1, 1}, {4, 102, 50, 50},
  };
  for (const Case& c : cases) {
    uchar raw[2288] = {};
    qToLittleEndian<qint32>(c.index, raw + 28);
    QByteArray rec(reinterpret_cast<const char*>(raw), 2288);
    WaveFileLoader::CorrectCaptureRecord(&rec, c.family, c.version);
    EXPECT_EQ(qFromLittleEndian<qint32>(rec.constData() + 28), c.corrected) << c.family << "/" << c.version;
    EXPECT_EQ(qFromLittleEndian<qint64>(rec.constData() + 32), c.family == 1 ? 200000000 : 0);
    EXPECT_EQ(qFromLittleEndian<qint64>(rec.constData() + 40), c.family == 1 ? 1 : 0);
  }
}

TEST_F(WaveFileLoaderTest, EveryCutAndFlippedByteFailsCleanly) {
  FileShape f;
  f.labels = 1;
  f.scopeCounts = {2, 3};
  const QByteArray whole = Build(f);
  for (int cut = 0; cut < whole.size(); ++cut) {
    WaveFileLoader l;
    // The tagged blocks may end at any point.
    if (!l.Load(Write(whole.left(cut)))) {
      EXPECT_FALSE(l.Error().isEmpty()) << cut;
    }
  }
  int loaded = 0;
  for (int i = 0; i < whole.size(); ++i) {
    QByteArray bad = whole;
    bad[i] = char(bad[i] ^ 0xFF);
    WaveFileLoader l;
    loaded += l.Load(Write(bad)) ? 1 : 0;
  }
  EXPECT_GT(loaded, 0);
}

TEST_F(WaveFileLoaderTest, ACutBeforeTheTaggedBlocksFails) {
  const QByteArray whole = Build(FileShape());
  WaveFileLoader l;
  EXPECT_FALSE(l.Load(Write(whole.left(whole.size() / 2))));
  EXPECT_FALSE(l.Load(dir.filePath("missing.KWF")));
}

QByteArray TimingBlock(qint32 v, int items, int entries) {
  QByteArray bytes;
  zQDataStream s(&bytes, QIODevice::WriteOnly);
  s << v;
  if (v > 256) s << qint32(1);
  s << qint32(items);
  for (int i = 0; i < items; ++i) {
    if (v > 256) s << QString("a") << QString("b");
    s << QString("c") << QString("d") << qint32(5) << 1.5 << 2.5 << true << false << QString("e")
      << QString("f") << true << true << QString("g") << 3.5;
    if (v >= 260) s << qint32(6) << qint32(7) << 4.5 << 5.5 << qint32(8) << qint32(9);
    if (v >= 262) s << qint32(10) << qint32(11);
    if (v >= 263) s << qint32(12) << 6.5;
  }
  if (v > 257) {
    s << qint32(entries);
    for (int i = 0; i < entries; ++i) {
      s << qint32(1) << qint32(2);
      if (v >= 259) s << qint32(2);
      s << QVariant(3) << QVariant(QString("v")) << QString("t1") << QString("t2");
    }
  }
  if (v > 260) s << QString("last");
  s.Close();
  return bytes;
}

TEST(ReadTimingCheckSettingsTest, ReadsVersions256To263AndRefusesOthers) {
  for (qint32 v = 256; v <= 263; ++v) {
    QByteArray bytes = TimingBlock(v, 2, 2);
    zQDataStream s(&bytes, QIODevice::ReadOnly);
    TimingCheckSettings t;
    ASSERT_EQ(ReadTimingCheckSettings(&s, &t) & 0xFF, 1) << v;
    ASSERT_EQ(t.items.size(), 2) << v;
    const TimingCheckItem& item = t.items[1];
    EXPECT_EQ(item.text1, v > 256 ? "a" : "");
    EXPECT_EQ(item.text3, "c");
    EXPECT_EQ(item.flag3, true);
    EXPECT_EQ(item.text7, "g");
    EXPECT_EQ(item.dbl6, 3.5);
    EXPECT_EQ(item.int2, v >= 260 ? 6 : -1) << v;
    EXPECT_EQ(item.int5, v >= 260 ? 9 : 0) << v;
    EXPECT_EQ(item.int7, v >= 262 ? 11 : 0) << v;
    EXPECT_EQ(item.int8, v >= 263 ? 12 : -1) << v;
    EXPECT_EQ(item.dbl5, v >= 263 ? 6.5 : 0) << v;
    EXPECT_EQ(t.entries.size(), v > 257 ? 2 : 0) << v;
    if (v > 257) {
      EXPECT_EQ(t.entries[0].values.size(), 2);
      EXPECT_EQ(t.entries[0].values[1].toString(), "v");
      EXPECT_EQ(t.entries[0].text2, "t2");
    }
    EXPECT_EQ(t.flag, v > 256);
    EXPECT_EQ(t.text1, v > 260 ? "last" : "");
  }
  // An unknown version, a cut block and a count past its end leave the record.
  TimingCheckSettings kept;
  kept.items.append(TimingCheckItem());
  const QByteArray bad[] = {TimingBlock(264, 1, 0), TimingBlock(255, 1, 0), TimingBlock(263, 2, 2).left(40)};
  for (QByteArray b : bad) {
    zQDataStream s(&b, QIODevice::ReadOnly);
    EXPECT_EQ(ReadTimingCheckSettings(&s, &kept) & 0xFF, 0);
    EXPECT_EQ(kept.items.size(), 1);
  }
  QByteArray huge;
  {
    zQDataStream s(&huge, QIODevice::WriteOnly);
    s << qint32(263) << qint32(0) << qint32(0x7FFFFFFF);
    s.Close();
  }
  zQDataStream s(&huge, QIODevice::ReadOnly);
  EXPECT_EQ(ReadTimingCheckSettings(&s, &kept) & 0xFF, 0);
}

TEST_F(WaveFileLoaderTest, TheAreaTakesLabelsDecodersViewAndCursors) {
  FileShape f;
  WaveFileLoader l;
  ASSERT_TRUE(Load(f, &l)) << l.Error().toStdString();
  WaveformArea area(1, 16, 4);
  const qint64 samplesBefore = area.DataStore()->Count();
  EXPECT_TRUE(area.onLoadForeignLAW(&l));
  ASSERT_EQ(area.LabelCount(), 2);
  EXPECT_STREQ(area.Label(1)->name, "L1");
  EXPECT_EQ(area.Label(1)->channelCount, 1);
  EXPECT_EQ(area.Label(1)->channels[0], 1);
  EXPECT_EQ(area.Cursors()->time[2], 123456);
  EXPECT_FALSE(area.Cursors()->enabled[1]);
  EXPECT_EQ(area.DataStore()->Count(), samplesBefore);
}

}  // namespace

namespace {

TEST_F(WaveFileLoaderTest, ThePageTakesTheHeaderValuesAndLabelsFromTheLoader) {
  LaSubWindow page;
  QByteArray none;
  zQDataStream unused(&none, QIODevice::ReadOnly);
  const int labelsBefore = page.Waveform()->LabelCount();

  // A damaged file changes nothing of the page.
  FileShape bad;
  bad.date = 20150917;
  page.SetFilePath(Write(Build(bad)), 0);
  page.ForeignFamily = true;
  EXPECT_FALSE(page.LoadFromStream(&unused, 0));
  EXPECT_EQ(page.Waveform()->LabelCount(), labelsBefore);

  page.SetFilePath(Write(Build(FileShape())), 0);
  ASSERT_TRUE(page.LoadFromStream(&unused, 0));
  EXPECT_EQ(page.ProtocolId, 301u);
  EXPECT_EQ(page.StoredItem5, 5);
  EXPECT_EQ(page.VirtualSubWindow::ModelCode, 0x1234);
  EXPECT_EQ(page.StoredProgramVersion, 0x20208u);
  EXPECT_EQ(page.SlotCount, 2);
  EXPECT_EQ(page.FileSerial[0], "SER-A");
  EXPECT_EQ(page.FileSerial[1], "SER-B");
  EXPECT_EQ(page.ZoomSelection(), 3);
  ASSERT_EQ(page.Waveform()->LabelCount(), 2);
  EXPECT_STREQ(page.Waveform()->Label(0)->name, "L0");
}

}  // namespace
