// Legacy LAW files become page files: every version text and sample
// encoding converts into the runs the format describes, the labels, the
// decoder binding, the cursors and the analog channels carry over, bad
// files fail with their own codes and never destroy an earlier page file,
// and the page file opens in an LA page like a saved one.
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/pagefile/PageFileHeader.h"
#include "core/pagefile/zQDataStream.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/wfm/WfmDataStore.h"
#include "la/files/cLawConverter.h"
#include "la/files/tests/LawFixtures.h"
#include "la/page/LaSubWindow.h"
#include "la/waveform/CHINFO.h"
#include "la/waveform/CURSOR_INFO.h"
#include "la/waveform/WaveformArea.h"

namespace {

using Runs = std::vector<std::pair<quint64, quint64>>;

// The page file as the converted writer lays it out, read back field by
// field without the page loader.
struct ParsedPage {
  qint32 version = 0, modelCode = -1, nameCount = -1, pageKind = 0;
  qint64 bodyDate = 0, viewStart = 0, lastTime = 0, viewSpan = 0, triggerTime = 0;
  qint32 scaleIndex = 0, labelCount = 0, recordBytes = 0;
  QByteArray labels, cursors;
  std::vector<std::vector<qint32>> channels;
  Runs runs;
  std::vector<bool> bound;
  struct Binding {
    qint16 option = 0;
    qint32 params[32] = {};
    qint32 map[256] = {};
    qint64 used = 0;
    qint32 flags = 0;
  };
  std::vector<Binding> bindings;
  bool ok = false;
};

ParsedPage Parse(const QString& path) {
  ParsedPage p;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return p;
  zQDataStream s(&f);
  qint32 magic = 0, format = 0, device = 0, option = 0, program = 0;
  qint64 size = 0;
  QString type, name;
  s >> p.version >> magic >> size;
  s.SetCompressed(true);
  s >> type >> format >> p.pageKind >> name >> device >> option >> p.modelCode >> program >> p.nameCount;
  qint64 zoom = 0;
  qint32 tag = 0, sectionVersion = 0, zero = 0, vscroll = 0;
  bool settingsOnly = true, trigValid = false;
  QRect a, b;
  s >> p.bodyDate >> zoom >> tag >> sectionVersion >> settingsOnly >> p.viewStart >> p.lastTime >>
      p.viewSpan >> p.scaleIndex >> zero >> p.labelCount >> a >> b >> p.triggerTime >> size >> trigValid >>
      vscroll;
  if (tag != 0x62179694 || sectionVersion != 106 || p.labelCount < 0 || p.labelCount > 250) return p;
  p.labels.resize(96 * p.labelCount);
  s.readRawData(p.labels.data(), p.labels.size());
  for (int i = 0; i < p.labelCount; ++i) {
    const qint32 n = qFromLittleEndian<qint32>(p.labels.constData() + 96 * i + 4);
    std::vector<qint32> list(size_t(qMax(0, n)));
    s.readRawData(reinterpret_cast<char*>(list.data()), int(list.size() * 4));
    p.channels.push_back(list);
  }
  p.cursors.resize(240);
  s.readRawData(p.cursors.data(), 240);
  qint32 n = 0;
  s >> n >> p.recordBytes;
  std::vector<quint64> times(size_t(qMax(0, n)));
  s.readRawData(reinterpret_cast<char*>(times.data()), int(times.size() * 8));
  QByteArray samples(n * p.recordBytes, '\0');
  s.readRawData(samples.data(), samples.size());
  for (int i = 0; i < n; ++i) {
    quint64 v = 0;
    std::memcpy(&v, samples.constData() + i * p.recordBytes, size_t(qMin(8, p.recordBytes)));
    p.runs.emplace_back(times[size_t(i)], v);
  }
  s >> zero;
  for (int i = 0; i < p.labelCount; ++i) {
    bool bound = false;
    s >> bound;
    p.bound.push_back(bound);
    ParsedPage::Binding k;
    if (bound) {
      qint64 setting = 0;
      s >> k.option >> setting;
      for (qint32& w : k.params) s >> w;
      for (qint32& w : k.map) s >> w;
      s >> k.used >> k.flags;
    }
    p.bindings.push_back(k);
  }
  s >> zero;
  p.ok = s.status() == QDataStream::Ok;
  s.Close();
  return p;
}

qint32 Convert(const QString& source, const QString& target) {
  cLawConverter c;
  c.SetJob(0, source, 1, target);
  c.Run();
  return c.Result();
}

class LawConversion : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(LawFixtures::Get().Ok()) << "gen_law_fixtures.py failed"; }
  QString Fixture(const QString& name) const { return LawFixtures::Get().Path(name); }
  QString Target(const QString& name) const { return out_.filePath(name); }
  QTemporaryDir out_;
};

constexpr quint64 P = 10000;  // 100 MHz fixtures

struct EncodingCase {
  int encoding;
  Runs runs;
};

const std::vector<EncodingCase>& EncodingCases() {
  static const std::vector<EncodingCase> cases = {
      {0, {{0, 5}, {2 * P, 7}, {4 * P, 7}}},
      {2, {{0, 0x123456789ull}, {3 * P, 0xABC}, {(3 + (1ull << 32) + 1) * P, 0xABC}}},
      {3, {{0, 0x11}, {2 * P, 0x22}, {259 * P, 0x22}}},
      {4, {{0, 0xDEADBEEFull}, {4 * P, 1}, {10 * P, 1}}},
      // The paired runs' time axis starts where the first A run ends; the
      // B value at that same time is not kept.
      {5, {{0, 0x10}, {P, 0x30}, {5 * P, 0x40}, {17 * P, 0x40}}},
  };
  return cases;
}

TEST_F(LawConversion, EveryVersionAndEncodingGivesTheFormatsRuns) {
  for (const char* version : {"200", "201", "202", "203", "300", "301", "302"}) {
    for (const EncodingCase& c : EncodingCases()) {
      const QString name = QString("v%1_e%2").arg(version).arg(c.encoding);
      SCOPED_TRACE(name.toStdString());
      const QString target = Target(name + ".KWF");
      ASSERT_EQ(Convert(Fixture(name + ".law"), target), cLawConverter::kWritten);
      const ParsedPage page = Parse(target);
      ASSERT_TRUE(page.ok);
      EXPECT_EQ(page.runs, c.runs);
      EXPECT_EQ(page.recordBytes, 8);
      EXPECT_EQ(page.lastTime, qint64(c.runs.back().first));
    }
  }
}

TEST_F(LawConversion, LabelsDecoderBindingAndAnalogChannelCarryOver) {
  for (const char* version : {"200", "203", "302"}) {
    SCOPED_TRACE(version);
    const QString target = Target(QString("labels%1.KWF").arg(version));
    ASSERT_EQ(Convert(Fixture(QString("v%1_e0.law").arg(version)), target), cLawConverter::kWritten);
    const ParsedPage page = Parse(target);
    ASSERT_TRUE(page.ok);
    const bool analog = std::strcmp(version, "200") != 0;
    ASSERT_EQ(page.labelCount, analog ? 4 : 3);
    auto field = [&](int label, int offset) {
      return qFromLittleEndian<qint32>(page.labels.constData() + 96 * label + offset);
    };
    // The bus: channels in reverse table order, with its display option.
    EXPECT_EQ(field(0, 0), CHINFO::kBus);
    EXPECT_EQ(page.channels[0], (std::vector<qint32>{5, 4, 3}));
    EXPECT_EQ(field(0, 20), 7);
    EXPECT_FALSE(page.bound[0]);
    // The decoder label: table order, the name without its trailing blank,
    // the channel map and channels used, parameters, flags, option word.
    EXPECT_EQ(field(1, 0), CHINFO::kProtocol);
    EXPECT_EQ(page.channels[1], (std::vector<qint32>{3, 4, 5}));
    EXPECT_EQ(QByteArray(page.labels.constData() + 96 + 48, 16), QByteArray("I2C", 3) + QByteArray(13, '\0'));
    ASSERT_TRUE(page.bound[1]);
    const ParsedPage::Binding& k = page.bindings[1];
    EXPECT_EQ(k.map[0], 3);
    EXPECT_EQ(k.map[1], 4);
    EXPECT_EQ(k.map[2], 5);
    EXPECT_EQ(k.used, 3);
    EXPECT_EQ(k.params[0], 11);
    EXPECT_EQ(k.params[2], 33);
    EXPECT_EQ(k.flags, 0x55);
    EXPECT_EQ(k.option, 0x1234);
    // Version 3.02 copies the label's parameter record into the block.
    EXPECT_EQ(k.params[3], std::strcmp(version, "302") == 0 ? 0x06060606 : 0);
    // The single channel: colour 20 counts as 14, palette 4; height 0 the
    // default 45; flag bit 13 marks it; a 32-character name has no end byte.
    EXPECT_EQ(field(2, 0), CHINFO::kChannel);
    EXPECT_EQ(field(2, 8), 4);
    EXPECT_EQ(field(2, 12), 45);
    EXPECT_EQ(field(2, 24), CHINFO::kFlagExpanded);
    EXPECT_EQ(QByteArray(page.labels.constData() + 2 * 96 + 64, 32),
              QByteArray("ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"));
    if (analog) {
      EXPECT_EQ(field(3, 0), CHINFO::kDso);
      EXPECT_EQ(page.channels[3], (std::vector<qint32>{4097}));
      EXPECT_EQ(qFromLittleEndian<qint64>(page.labels.constData() + 3 * 96 + 32), 1000ll * 10 * 1000);
      EXPECT_EQ(field(3, 40), -100);
    }
  }
}

TEST_F(LawConversion, CursorsViewAndTriggerAreInPicoseconds) {
  for (const char* version : {"200", "302"}) {
    SCOPED_TRACE(version);
    const QString target = Target(QString("view%1.KWF").arg(version));
    ASSERT_EQ(Convert(Fixture(QString("v%1_e0.law").arg(version)), target), cLawConverter::kWritten);
    const ParsedPage page = Parse(target);
    ASSERT_TRUE(page.ok);
    const uchar* c = reinterpret_cast<const uchar*>(page.cursors.constData());
    const int enabled[] = {0, 1, 2, 3, 4, 19};
    const qint64 at[] = {10, 20, 30, 40, 50, 7};
    for (int i = 0; i < 26; ++i) {
      const int k = int(std::find(std::begin(enabled), std::end(enabled), i) - std::begin(enabled));
      EXPECT_EQ(c[i], k < 6 ? 1 : 0) << i;
      if (k < 6) {
        EXPECT_EQ(qFromLittleEndian<qint64>(c + 32 + 8 * i), at[k] * qint64(P)) << i;
      }
    }
    EXPECT_EQ(page.viewStart, 2 * qint64(P));
    // Version 2 takes the trigger cursor, version 3 the analog header's
    // trigger position; both are 7 samples here.
    EXPECT_EQ(page.triggerTime, 7 * qint64(P));
    // L = 4 * (250000 << 2 >> 3) = 500000: the first step above is 1 us.
    EXPECT_EQ(page.scaleIndex, 18);
    EXPECT_GT(page.viewSpan, 0);
    EXPECT_EQ(page.modelCode, 222);
    EXPECT_EQ(page.nameCount, 0);
    EXPECT_EQ(page.version, 11);
    EXPECT_EQ(page.bodyDate, 20161206);
  }
}

TEST_F(LawConversion, SampleClockWidthsAndEqualSamples) {
  ParsedPage page;
  ASSERT_EQ(Convert(Fixture("rate3g.law"), Target("rate3g.KWF")), cLawConverter::kWritten);
  page = Parse(Target("rate3g.KWF"));
  EXPECT_EQ(page.runs, (Runs{{0, 5}, {2 * 333, 7}, {4 * 333, 7}}));

  ASSERT_EQ(Convert(Fixture("equal.law"), Target("equal.KWF")), cLawConverter::kWritten);
  page = Parse(Target("equal.KWF"));
  EXPECT_EQ(page.runs, (Runs{{0, 0x42}, {1000 * P, 0x42}}));

  // All width fields 0 with settings byte 272 bit 0: 32-bit samples, one a word.
  ASSERT_EQ(Convert(Fixture("widths.law"), Target("widths.KWF")), cLawConverter::kWritten);
  page = Parse(Target("widths.KWF"));
  EXPECT_EQ(page.runs, (Runs{{0, 3}, {2 * P, 4}, {3 * P, 4}}));
}

TEST_F(LawConversion, BadFilesFailWithTheirCodeAndKeepAnEarlierPageFile) {
  const struct {
    const char* file;
    qint32 code;
  } cases[] = {
      {"missing.law", cLawConverter::kOpenFailed},    {"empty.law", cLawConverter::kNothingRead},
      {"v303.law", cLawConverter::kBadHeader},        {"headerword.law", cLawConverter::kBadHeader},
      {"rate0.law", cLawConverter::kBadHeader},       {"chunked-zero.law", cLawConverter::kBadHeader},
      {"nosamples.law", cLawConverter::kNoSamples},   {"mode3.law", cLawConverter::kUnsupported},
      {"encoding7.law", cLawConverter::kUnsupported}, {"labels251.law", cLawConverter::kBadHeader},
      {"channels257.law", cLawConverter::kBadHeader}, {"analog12.law", cLawConverter::kBadHeader},
      {"width65.law", cLawConverter::kBadHeader},
  };
  const QByteArray earlier = "an earlier page file that must survive";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString target = Target(QString(c.file) + ".KWF");
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(earlier);
    f.close();
    EXPECT_EQ(Convert(Fixture(c.file), target), c.code);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), earlier);
    f.close();
    EXPECT_FALSE(cLawConverter::ResultText(c.code).isEmpty());
    EXPECT_EQ(QDir(out_.path()).entryList(QDir::Files).filter(QString(c.file) + ".KWF").size(), 1);
  }
  // 250 labels still fit.
  EXPECT_EQ(Convert(Fixture("labels250.law"), Target("labels250.KWF")), cLawConverter::kWritten);
  EXPECT_EQ(Parse(Target("labels250.KWF")).labelCount, 250);
  // A target folder that does not exist cannot be written.
  EXPECT_EQ(Convert(Fixture("v302_e0.law"), out_.filePath("no/such/folder/x.KWF")),
            cLawConverter::kOpenFailed);
}

TEST_F(LawConversion, ChunkedAnalogBlockAndAnalogChannelRecords) {
  for (const char* name : {"v302_e0", "chunked"}) {
    SCOPED_TRACE(name);
    const QString target = Target(QString(name) + ".KWF");
    ASSERT_EQ(Convert(Fixture(QString(name) + ".law"), target), cLawConverter::kWritten);
    LaSubWindow page;
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    zQDataStream s(&f);
    PageFileHeader header;
    ASSERT_EQ(header.Read(s, target, f.size()), PageFileHeader::Status::Ok);
    ASSERT_TRUE(page.LoadFromStream(&s, 0)) << page.LastFileError().toStdString();
    s.Close();
    int count = 0;
    const std::vector<DsoChannelWaveform>& segments = page.Capture()->GetSegmentRecords(&count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(segments[0].samples, QByteArray("\x01\x02\x03\x04", 4));
    EXPECT_EQ(segments[1].samples, QByteArray("\x05\x06\x07\x08", 4));
    EXPECT_EQ(segments[0].brand, 4);
    EXPECT_EQ(segments[0].sampleInterval, 1000);
    EXPECT_EQ(segments[1].probeFactor, 10);  // the DSO label on analog channel 1
    EXPECT_EQ(segments[0].probeFactor, 1);
    EXPECT_EQ(segments[0].triggerIndex, -1000);  // 1 us before, at 1 ns a sample
    EXPECT_DOUBLE_EQ(segments[0].countOffset, 1.5);
    EXPECT_DOUBLE_EQ(segments[0].gain, 2.0);
    EXPECT_DOUBLE_EQ(segments[0].levelOffset, 3.0);
  }
}

TEST_F(LawConversion, TheConvertedPageOpensInAnLaPage) {
  const QString target = Target("open.KWF");
  ASSERT_EQ(Convert(Fixture("v302_e4.law"), target), cLawConverter::kWritten);
  LaSubWindow page;
  QFile f(target);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  zQDataStream s(&f);
  PageFileHeader header;
  ASSERT_EQ(header.Read(s, target, f.size()), PageFileHeader::Status::Ok);
  EXPECT_EQ(header.modelCode, 222);
  EXPECT_EQ(header.pageKind, PageFileHeader::kLogicAnalyzer);
  ASSERT_TRUE(page.LoadFromStream(&s, 0)) << page.LastFileError().toStdString();
  s.Close();
  WaveformArea* area = page.Waveform();
  EXPECT_EQ(area->DataStore()->Count(), 3);
  EXPECT_EQ(area->DataStore()->TimeStampAt(1), 4 * P);
  EXPECT_EQ(area->LabelCount(), 4);
  EXPECT_STREQ(area->Label(0)->name, "BUS");
  EXPECT_EQ(area->Cursors()->time[19], qint64(7 * P));
  EXPECT_TRUE(area->Cursors()->enabled[19]);
}

TEST(LawTargetPath, TheExtensionIsReplacedAfterTheLastDot) {
  EXPECT_EQ(cLawConverter::TargetPathOf("/x/CAPTURE.LAW"), "/x/CAPTURE.KWF");
  EXPECT_EQ(cLawConverter::TargetPathOf("/x/a.b.law"), "/x/a.b.KWF");
  EXPECT_EQ(cLawConverter::TargetPathOf("/x.y/name"), "/x.y/name.KWF");
  EXPECT_TRUE(cLawConverter::IsLawFile("/x/A.LaW"));
  EXPECT_FALSE(cLawConverter::IsLawFile("/x/a.kwf"));
}

TEST(LawConvertedImage, CutAndFlippedFilesFailCleanly) {
  ASSERT_TRUE(LawFixtures::Get().Ok());
  QFile f(LawFixtures::Get().Path("v302_e2.law"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray image = f.readAll();
  // Cuts at every header and table boundary and a spread of flipped bytes.
  for (int cut = 0; cut < image.size(); cut += cut < 1200 ? 7 : 997) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    const qint32 rc = cLawConverter::ConvertImage(image.left(cut), &out);
    EXPECT_NE(rc, cLawConverter::kWritten) << cut;
  }
  for (int at = 0; at < image.size(); at += at < 1200 ? 3 : 1009) {
    QByteArray bad = image;
    bad[at] = char(bad[at] ^ 0xA5);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    cLawConverter::ConvertImage(bad, &out);
  }
}

}  // namespace
