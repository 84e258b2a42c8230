// Oscilloscope text files become digital channels: the threshold with its
// 1 % band, differential pairs, resampling onto the first channel's
// interval, trigger alignment, the analog channel of each file, and the
// refusals of settings a conversion cannot hold.
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "core/WorkDirectories.h"
#include "la/import/DsoChannelConversion.h"
#include "la/import/DsoChannelSetting.h"
#include "la/import/DsoHeaderScan.h"
#include "la/import/cImportConverter.h"
#include "la/import/tests/ImportFixture.h"
#include "la/waveform/CHINFO.h"
#include "la/waveform/WaveformArea.h"

namespace {

using ImportFixture::Records;
using ImportFixture::RecordsOf;

class DsoConversion : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 12; ++i) settings[size_t(i)].Reset(i);
  }
  // One value per line, in column 1.
  DsoChannelSetting& Channel(int slot, const QString& name, const std::vector<double>& values,
                             qint64 intervalPs = 1000) {
    QByteArray text;
    for (double v : values) text += QByteArray::number(v) + "\n";
    DsoChannelSetting& s = settings[size_t(slot)];
    s.sourcePath = ImportFixture::Write(dir, name, text);
    s.name = name;
    s.intervalPs = intervalPs;
    return s;
  }
  bool Convert(QString* reason = nullptr) {
    QString why;
    const bool ok = DsoChannelConversion::ConvertDsoChannels(converter, dir.file("out.KWF"), settings.data(),
                                                             12, reason ? reason : &why);
    return ok;
  }
  // Bit b of every stored record, expanded to one entry per base interval.
  std::vector<int> Bits(int b, qint64 base, int words) {
    std::vector<int> out;
    const Records r = RecordsOf(converter.Store());
    for (int k = 0; k < words; ++k) {
      const quint64 t = quint64(k) * quint64(base);
      quint64 w = 0;
      for (const auto& rec : r)
        if (rec.first <= t) w = rec.second;
      out.push_back(int((w >> b) & 1));
    }
    return out;
  }
  int TempFiles() const { return QDir(GetWorkTempDirectory()).entryList(QDir::Files).size(); }

  TempDir dir;
  cImportConverter converter;
  std::array<DsoChannelSetting, 12> settings;
};

TEST_F(DsoConversion, OneSingleEndedFileBecomesAChannelAndAnAnalogChannel) {
  const int before = TempFiles();
  Channel(0, "scope.csv", {0.0, 3.3, 3.3, 0.0});
  ASSERT_TRUE(Convert());
  EXPECT_EQ(RecordsOf(converter.Store()), (Records{{0, 0}, {1000, 1}, {3000, 0}}));
  ASSERT_EQ(converter.m_nLabelCount, 2);
  EXPECT_STREQ(converter.Labels()[0].name, "scope.csv");
  EXPECT_EQ(converter.Labels()[0].channels[0], 0);
  EXPECT_STREQ(converter.Labels()[1].name, "scope.csvDSO");
  EXPECT_EQ(converter.Labels()[1].type, 4);
  EXPECT_EQ(converter.Labels()[1].channels[0], 4096);
  EXPECT_EQ(converter.Labels()[1].analogScale, 1000000);
  EXPECT_DOUBLE_EQ(converter.m_dSampleRate, 1e9);
  // No value file outlives the conversion.
  EXPECT_EQ(TempFiles(), before);
  LaSubWindow page;
  ASSERT_TRUE(ImportFixture::OpenPage(dir.file("out.KWF"), page));
  EXPECT_EQ(RecordsOf(page.Waveform()->DataStore()), (Records{{0, 0}, {1000, 1}, {3000, 0}}));
  EXPECT_EQ(page.Waveform()->LabelCount(), 2);
}

TEST_F(DsoConversion, AnalogRangeIsTheFirstStepWhoseFourDivisionsHoldThePeak) {
  const struct {
    double peak, divisor;
    qint64 range;
  } cases[] = {{3.3, 1e6, 1000000},   {0.001, 1e6, 2000}, {50, 1e6, 10000000},
               {3300, 1000, 1000000}, {1.9, 1e6, 500000}, {2.0, 1e6, 1000000}};
  for (const auto& c : cases)
    EXPECT_EQ(DsoChannelConversion::AnalogRangeUv(c.peak, c.divisor), c.range) << c.peak << " " << c.divisor;
}

TEST_F(DsoConversion, ASignalInsideTheBandKeepsItsState) {
  // Range 0..3.3 V: the band is 1.6 V +- 0.033 V.
  Channel(0, "a.csv", {0.0, 3.3, 1.62, 1.58, 1.62, 1.0, 1.58, 1.62, 3.3});
  ASSERT_TRUE(Convert());
  EXPECT_EQ(Bits(0, 1000, 9), (std::vector<int>{0, 1, 1, 1, 1, 0, 0, 0, 1}));
  // The threshold follows the unit of the file.
  // 1.6 V is 1600 in a millivolt file: 1500 reads low, 1700 high.
  settings[0].voltUnit = 1;
  Channel(0, "mv.csv", {0, 1700, 1500, 3300});
  ASSERT_TRUE(Convert());
  EXPECT_EQ(Bits(0, 1000, 4), (std::vector<int>{0, 1, 0, 1}));
}

TEST_F(DsoConversion, ADifferentialPairGivesEqualBitsAndOneLabel) {
  Channel(0, "plus.csv", {0, 1, 1, 0, 1}).inputType = 1;
  Channel(1, "minus.csv", {1, 0, 0, 1, 0}).inputType = 2;
  ASSERT_TRUE(Convert());
  EXPECT_EQ(Bits(0, 1000, 5), (std::vector<int>{0, 1, 1, 0, 1}));
  EXPECT_EQ(Bits(1, 1000, 5), Bits(0, 1000, 5));
  ASSERT_EQ(converter.m_nLabelCount, 3);
  EXPECT_STREQ(converter.Labels()[0].name, "plus.csv");
  EXPECT_STREQ(converter.Labels()[1].name, "plus.csvDSO");
  EXPECT_STREQ(converter.Labels()[2].name, "minus.csvDSO");

  // The later file's type decides which is Data+.
  settings[0].inputType = 2;
  settings[1].inputType = 1;
  ASSERT_TRUE(Convert());
  EXPECT_EQ(Bits(0, 1000, 5), (std::vector<int>{1, 0, 0, 1, 0}));

  // Partners of different length fail.
  Channel(1, "short.csv", {1, 0, 0}).inputType = 1;
  QString reason;
  EXPECT_FALSE(Convert(&reason));
  EXPECT_EQ(reason, "Encounter error while processing file, please check the file format and try again!");
}

TEST_F(DsoConversion, ChannelsAreResampledOntoTheFirstInterval) {
  Channel(0, "a.csv", {0, 3.3, 0, 3.3}, 1000);
  Channel(1, "b.csv", {3.3, 0}, 2000);
  Channel(2, "c.csv", {3.3, 3.3, 3.3, 3.3}, 500);
  ASSERT_TRUE(Convert());
  EXPECT_EQ(Bits(1, 1000, 4), (std::vector<int>{1, 1, 0, 0}));
  EXPECT_EQ(Bits(2, 1000, 4), (std::vector<int>{0, 0, 0, 0}));
}

TEST_F(DsoConversion, TriggerRowsMeetAtTheSameWord) {
  std::vector<double> a(200, 0.0), b(200, 0.0);
  a[100] = 3.3;  // row 101
  b[50] = 3.3;   // row 51
  Channel(0, "a.csv", a).triggerRow = 101;
  Channel(1, "b.csv", b).triggerRow = 51;
  ASSERT_TRUE(Convert());
  EXPECT_EQ(converter.m_nTriggerIndex, 100);
  const std::vector<int> bit0 = Bits(0, 1000, 200), bit1 = Bits(1, 1000, 200);
  EXPECT_EQ(bit0[100], 1);
  EXPECT_EQ(bit1[100], 1);
  EXPECT_EQ(std::count(bit1.begin(), bit1.begin() + 100, 1), 0);
}

TEST_F(DsoConversion, NamesLoseTheirSpaces) {
  Channel(0, "my scope ch1.csv", {0, 3.3});
  ASSERT_TRUE(Convert());
  EXPECT_STREQ(converter.Labels()[0].name, "myscopech1.csv");
  EXPECT_STREQ(converter.Labels()[1].name, "myscopech1.csvDSO");
}

TEST_F(DsoConversion, SettingsAConversionCannotHoldAreRefused) {
  const int before = TempFiles();
  QString reason;
  EXPECT_FALSE(Convert(&reason));  // no slot in use

  Channel(0, "a.csv", {0, 3.3}, 0);  // a rate above 1 THz
  EXPECT_FALSE(Convert(&reason));
  EXPECT_TRUE(reason.contains("1 ps")) << reason.toStdString();

  Channel(0, "a.csv", {0, 3.3}, 1000).triggerRow = 16000001;
  EXPECT_FALSE(Convert(&reason));
  EXPECT_TRUE(reason.contains("trigger")) << reason.toStdString();

  // A lead whose product does not fit 64 bits is refused the same way.
  settings[0].triggerRow = 1;
  Channel(1, "slow.csv", {0, 3.3}, 9000000000000000000ll).triggerRow = 1000000000;
  EXPECT_FALSE(Convert(&reason));
  EXPECT_TRUE(reason.contains("trigger")) << reason.toStdString();

  settings[1].Reset(1);
  settings[1].sourcePath = dir.file("missing.csv");
  settings[1].name = "missing.csv";
  EXPECT_FALSE(Convert(&reason));
  EXPECT_EQ(TempFiles(), before);

  settings[1].Reset(1);
  Channel(1, "empty.csv", {});
  EXPECT_FALSE(Convert(&reason));

  settings[1].Reset(1);
  ASSERT_TRUE(
      DsoChannelConversion::ConvertDsoChannels(converter, dir.file("ok.KWF"), settings.data(), 12, &reason));
  EXPECT_FALSE(DsoChannelConversion::ConvertDsoChannels(converter, dir.file("no/such/dir.KWF"),
                                                        settings.data(), 12, &reason));
  EXPECT_TRUE(reason.contains("could not be written")) << reason.toStdString();
  EXPECT_EQ(TempFiles(), before);
}

QList<QByteArray> Lines(const char* text) {
  QList<QByteArray> lines;
  for (const QByteArray& l : QByteArray(text).split('\n')) lines << l + "\n";
  return lines;
}

TEST(DsoHeaderScan, FindsIntervalsRatesAndTriggersInTheFirstTenLines) {
  const struct {
    const char* name;
    const char* text;
    bool interval;
    qint64 ps;
    int row, column;
    bool trigger;
    int triggerRow;
  } cases[] = {
      {"interval on line 3", "Model,X\nLabel,V\nSampleInterval,2e-9\n1\n2\n3\n4\n5\n6\n7", true, 2000, 3, 1,
       false, 0},
      {"rate ignoring case", "SAMPLINGRATE,500000\n1\n2\n3\n4\n5\n6\n7\n8\n9", true, 2000000, 1, 1, false, 0},
      {"quoted keys", "\"Sample Interval\",1e-9\n'TrigPos',101\n1\n2\n3\n4\n5\n6\n7\n8", true, 1000, 1, 1,
       true, 101},
      {"title with a space", "My title\nSampleRate;1E9\n1\n2\n3\n4\n5\n6\n7\n8", false, 0, 0, 0, false, 0},
      {"trigger that is not a number", "TriggerPosition,abc\nTrigPos,5\n1\n2\n3\n4\n5\n6\n7\n8", false, 0, 0,
       0, true, 0},
      {"trigger -1 is no trigger", "TriggerPoint,-1\nTrigPos,5\n1\n2\n3\n4\n5\n6\n7\n8", false, 0, 0, 0, true,
       5},
      {"key as the last field", "x,SampleInterval\n1\n2\n3\n4\n5\n6\n7\n8\n9", false, 0, 0, 0, false, 0},
      {"interval of zero", "SampleInterval,0\n1\n2\n3\n4\n5\n6\n7\n8\n9", false, 0, 0, 0, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DsoHeaderScan r = DsoHeaderScan::Scan(Lines(c.text));
    EXPECT_TRUE(r.scanned);
    EXPECT_EQ(r.intervalFound, c.interval);
    if (c.interval) {
      EXPECT_EQ(r.intervalPs, c.ps);
      EXPECT_EQ(r.rateRefRow, c.row);
      EXPECT_EQ(r.rateRefColumn, c.column);
    }
    EXPECT_EQ(r.triggerFound, c.trigger);
    if (c.trigger) {
      EXPECT_EQ(r.triggerRow, c.triggerRow);
    }
  }
  // Nine lines are not scanned.
  EXPECT_FALSE(DsoHeaderScan::Scan(Lines("SampleInterval,1e-9\n1\n2\n3\n4\n5\n6\n7\n8")).scanned);
  EXPECT_FALSE(DsoHeaderScan::ScanFile("/nonexistent/file.csv").scanned);
}

}  // namespace
