#include "la/waveform/WaveformExporter.h"
#include "la/waveform/ExportFileBuffer.h"
#include "la/waveform/WaveformArea.h"
#include "la/waveform/tests/WaveformTestStores.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr quint64 kRate = 1000000000;  // 1 GHz: 1000 ps per sample

std::unique_ptr<WaveformArea> NewArea(FakePageLink* link, int channels = 16) {
  auto area = std::make_unique<WaveformArea>(1, channels, 4);
  area->SetPageLink(link);
  DecoderCatalogue catalogue;
  catalogue.pluginNames = QStringList{"I2C"};
  catalogue.displayNames = QStringList{"I2C"};
  catalogue.libraryPaths = QStringList{"/nonexistent/libI2C.so"};
  catalogue.createHandler = [] { return new FakeWaveformDecoder; };
  area->SetDecoderCatalogue(catalogue);
  return area;
}

void Fill(WaveformArea* area, int bits, const std::vector<quint64>& times,
          const std::vector<std::vector<uchar>>& values) {
  area->ReallocateWfmList(false);
  WfmDataStore* s = area->DataStore();
  s->SetSampleBits(bits);
  for (size_t i = 0; i < times.size(); ++i)
    s->AppendSample(times[i], values[i].data(), int(values[i].size()));
}

QByteArray ReadAll(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Channel rows A (channel 0) and B (channel 1), a bus of channels 2, 5, 7
// and a decode row. Samples (time in ps, 16 bits):
//   0: A=1 B=0 bus 1,0,0   1000: all 0   2000: B=1 bus 1,0,0   4500: A=B=1   5500: closing
class ExportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    area = NewArea(&link);
    area->AddChannelLabel("A", 0);
    area->AddChannelLabel("B", 1);
    area->AddBusLabel("Bus", {2, 5, 7}, 3);
    decodeRow = area->AddProtocolLabel("Dec", "I2C");
    Fill(area.get(), 16, {0, 1000, 2000, 4500, 5500},
         {{0x05, 0}, {0x00, 0}, {0x06, 0}, {0x07, 0}, {0x07, 0}});
  }
  QString Path(const char* name) const { return dir.filePath(name); }
  QByteArray Text(WaveformExporter::TextKind kind, int flags, quint64 start = WaveformExporter::kNoTime,
                  quint64 end = WaveformExporter::kNoTime) {
    WaveformExporter e(area.get(), &progress, &stop);
    EXPECT_TRUE(e.WriteText(kind, Path("t.csv"), start, end, kRate, flags)) << e.ErrorText().toStdString();
    return ReadAll(Path("t.csv"));
  }

  QTemporaryDir dir;
  FakePageLink link;
  std::unique_ptr<WaveformArea> area;
  int decodeRow = -1;
  int progress = 0;
  std::atomic<bool> stop{false};
};

TEST(WaveformExporterFormat, SecondsTimescaleAndRecordWidths) {
  const struct {
    qint64 ps;
    const char* text;
  } seconds[] = {{0, "0.,"},
                 {-1500, "-0.0000000015,"},
                 {1500, "0.0000000015,"},
                 {2000000000000, "2.,"},
                 {1234567890123456, "1234.567890123456,"}};
  for (const auto& c : seconds) EXPECT_EQ(WaveformExporter::SecondsText(c.ps), QByteArray(c.text)) << c.ps;

  const struct {
    quint64 rate;
    const char* text;
  } scales[] = {{1000000000, "1000 ps"}, {5000000000, "200 ps"}, {200000000, "5 ns"},
                {250000, "4 us"},        {500, "2 ms"},          {0, "5 ns"}};
  for (const auto& c : scales)
    EXPECT_EQ(WaveformExporter::VcdTimescale(c.rate), QByteArray(c.text)) << c.rate;

  const int widths[][2] = {{8, 1}, {15, 1}, {16, 2}, {32, 4}, {64, 8}, {127, 8}, {128, 16}, {256, 16}};
  for (const auto& w : widths) EXPECT_EQ(WaveformExporter::BinaryRecordBytes(w[0]), w[1]) << w[0];
  EXPECT_EQ(WaveformExporter::PeriodPs(0), 5000u);
}

TEST_F(ExportFixture, TextHeadersAndTimeColumns) {
  const struct {
    WaveformExporter::TextKind kind;
    int flags;
    const char* start;
  } cases[] = {
      {WaveformExporter::kTransitionText, 3, "Timestamp,A,B,Bus,Dec\r\n0,1,0,001,\r\n1000,0,0,000,\r\n"},
      {WaveformExporter::kStateText, 3, "Timestamp,A,B,Bus,Dec,\r\n0,1,0,001,\r\n"},
      {WaveformExporter::kSampleText, 1, "A,B,Bus,Dec\r\n1,0,001,\r\n0,0,000,\r\n0,1,001,\r\n0,1,001,\r\n"},
      {WaveformExporter::kTransitionText, 6, "0.,1,0,001,\r\n0.000000001,0,0,000,\r\n"},
  };
  for (const auto& c : cases) {
    const QByteArray text = Text(c.kind, c.flags);
    EXPECT_TRUE(text.startsWith(c.start)) << c.kind << " " << c.flags << "\n" << text.toStdString();
  }
  // The transition text has one line per change, none for the closing record.
  EXPECT_EQ(Text(WaveformExporter::kTransitionText, 2),
            QByteArray("0,1,0,001,\r\n1000,0,0,000,\r\n2000,0,1,001,\r\n4500,1,1,001,\r\n"));
  // The sample text steps by one period up to the end of the data.
  EXPECT_EQ(Text(WaveformExporter::kSampleText, 0).count("\r\n"), 6);
}

TEST_F(ExportFixture, TimesAreRelativeToTheTrigger) {
  area->SetTrigger(true, 2000);
  const QByteArray text = Text(WaveformExporter::kTransitionText, 2);
  EXPECT_TRUE(text.startsWith("-2000,1,0,001,\r\n-1000,0,0,000,\r\n0,0,1,001,\r\n")) << text.toStdString();
  EXPECT_TRUE(Text(WaveformExporter::kTransitionText, 6).startsWith("-0.000000002,1,0,001,\r\n"));
}

TEST_F(ExportFixture, DecodeRowsAddTheirItems) {
  area->StartDecode(decodeRow);
  auto* decoder = static_cast<FakeWaveformDecoder*>(area->DecoderAt(decodeRow));
  ASSERT_NE(decoder, nullptr);
  decoder->SetResults({500, 1500, 3000}, {"Start", "0x50", "Stop"});
  const QByteArray text = Text(WaveformExporter::kTransitionText, 2);
  // Lines at each sample change and at each new item, stepping by 1 ns.
  // Start covers 500..1500, 0x50 1500..3000, Stop from 3000 on.
  EXPECT_EQ(text, QByteArray("0,1,0,001,\r\n1000,0,0,000,Start\r\n2000,0,1,001,0x50\r\n3000,0,1,001,Stop\r\n"
                             "4500,1,1,001,\r\n"))
      << text.toStdString();
}

TEST_F(ExportFixture, BinaryAndMatlabRepeatLongSamples) {
  WaveformExporter e(area.get(), &progress, &stop);
  // Binary: samples 0..3 (the closing record left out); sample 2 lasts
  // 2.5 periods and is written twice.
  ASSERT_TRUE(
      e.WriteBinary(Path("b.bin"), WaveformExporter::kNoTime, WaveformExporter::kNoTime, kRate, false));
  EXPECT_EQ(ReadAll(Path("b.bin")), QByteArray::fromHex("05000000060006000700"));
  ASSERT_TRUE(
      e.WriteBinary(Path("s.bin"), WaveformExporter::kNoTime, WaveformExporter::kNoTime, kRate, true));
  EXPECT_EQ(ReadAll(Path("s.bin")), QByteArray::fromHex("0500000006000700"));
  // Matlab: samples 0..2 (the last two records left out).
  ASSERT_TRUE(e.WriteMatlab(Path("m.m"), WaveformExporter::kNoTime, WaveformExporter::kNoTime, kRate, false));
  EXPECT_EQ(ReadAll(Path("m.m")),
            QByteArray("A=[1, 0, 0, 0, ];\r\nB=[0, 0, 1, 1, ];\r\nBus=[1, 0, 1, 1, ];\r\nDec=[];\r\n"));
  EXPECT_EQ(progress, 10000);
}

TEST_F(ExportFixture, TransitionBinaryRecords) {
  area->SetTrigger(true, 1000);
  WaveformExporter e(area.get(), &progress, &stop);
  ASSERT_TRUE(
      e.WriteTransitionBinary(Path("tr.bin"), WaveformExporter::kNoTime, WaveformExporter::kNoTime, 32));
  const QByteArray bytes = ReadAll(Path("tr.bin"));
  ASSERT_EQ(bytes.size(), 5 * 12);
  const qint64 t0 = qFromLittleEndian<qint64>(bytes.constData());
  EXPECT_EQ(t0, -1000);
  EXPECT_EQ(bytes.mid(8, 4), QByteArray::fromHex("05000000"));  // 2 data bytes, 2 zero
  EXPECT_EQ(qFromLittleEndian<qint64>(bytes.constData() + 48), 4500);
}

TEST_F(ExportFixture, VcdDefinitionsAndChanges) {
  WaveformExporter e(area.get(), &progress, &stop);
  ASSERT_TRUE(e.WriteVcd(Path("w.vcd"), WaveformExporter::kNoTime, WaveformExporter::kNoTime, kRate));
  const QByteArray vcd = ReadAll(Path("w.vcd"));
  EXPECT_TRUE(vcd.contains("$timescale 1000 ps $end\r\n"));
  // The decode row has neither a decoder nor channels: no variable.
  EXPECT_TRUE(
      vcd.contains("$var reg 1 L0 A $end\r\n$var reg 1 L1 B $end\r\n$var reg 3 L2 Bus $end\r\n$upscope"));
  // Bus 2, 5, 7 at 1, 0, 0: channel 7 first.
  EXPECT_TRUE(vcd.contains("#0\r\n1L0\r\n0L1\r\nb001 L2\r\n")) << vcd.toStdString();
  EXPECT_TRUE(vcd.contains("#1\r\n0L0\r\nb000 L2\r\n#2\r\n1L1\r\nb001 L2\r\n#4\r\n1L0\r\n"))
      << vcd.toStdString();
  // No time line without a value line after it.
  const QList<QByteArray> lines = vcd.split('\n');
  for (int i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].startsWith('#')) {
      EXPECT_FALSE(lines[i + 1].startsWith('#')) << i;
    }
  }
  // The data ends at 5500 ps: a last time line tells readers how long the
  // last values lasted.
  EXPECT_TRUE(vcd.endsWith("#4\r\n1L0\r\n#5\r\n")) << vcd.toStdString();
}

TEST(WaveformExporterVcd, HighChannelsKeepTheirOwnLevel) {
  FakePageLink link;
  auto area = NewArea(&link, 128);
  area->AddChannelLabel("C0", 0);
  area->AddChannelLabel("C64", 64);
  area->AddBusLabel("Hi", {63, 64, 127}, 0);
  std::vector<uchar> a(16, 0), b(16, 0);
  a[0] = 0x01;                // channel 0 high, channel 64 low
  b[8] = 0x01, b[15] = 0x80;  // channel 64 and 127 high, channel 0 low
  Fill(area.get(), 128, {0, 1000, 2000}, {a, b, b});
  QTemporaryDir dir;
  int progress = 0;
  WaveformExporter e(area.get(), &progress, nullptr);
  ASSERT_TRUE(e.WriteVcd(dir.filePath("w.vcd"), WaveformExporter::kNoTime, WaveformExporter::kNoTime, kRate));
  const QByteArray vcd = ReadAll(dir.filePath("w.vcd"));
  EXPECT_TRUE(vcd.contains("#0\r\n1L0\r\n0L1\r\nb000 L2\r\n#1\r\n0L0\r\n1L1\r\nb110 L2\r\n"))
      << vcd.toStdString();
}

TEST(WaveformExporterVcd, BusOfMoreThan256ChannelsIsRefused) {
  FakePageLink link;
  auto area = NewArea(&link, 512);
  std::vector<int> channels(300);
  for (int i = 0; i < 300; ++i) channels[size_t(i)] = i;
  area->AddBusLabel("Wide", channels, 0);
  Fill(area.get(), 512, {0, 1000}, {std::vector<uchar>(64, 0), std::vector<uchar>(64, 0)});
  QTemporaryDir dir;
  WaveformExporter e(area.get(), nullptr, nullptr);
  EXPECT_FALSE(
      e.WriteVcd(dir.filePath("w.vcd"), WaveformExporter::kNoTime, WaveformExporter::kNoTime, kRate));
  EXPECT_TRUE(e.ErrorText().contains("Wide")) << e.ErrorText().toStdString();
  EXPECT_FALSE(QFile::exists(dir.filePath("w.vcd")));
}

TEST_F(ExportFixture, FailuresReportFalseAndLeaveNoPartialFile) {
  // A stopped export: false, the file removed.
  stop = true;
  for (int kind = 0; kind < 5; ++kind) {
    WaveformExporter e(area.get(), &progress, &stop);
    const QString p = Path("stopped.out");
    bool ok = true;
    if (kind < 3) {
      ok = e.WriteText(WaveformExporter::TextKind(kind), p, WaveformExporter::kNoTime,
                       WaveformExporter::kNoTime, kRate, 3);
    } else if (kind == 3) {
      ok = e.WriteBinary(p, WaveformExporter::kNoTime, WaveformExporter::kNoTime, kRate, false);
    } else {
      ok = e.WriteVcd(p, WaveformExporter::kNoTime, WaveformExporter::kNoTime, kRate);
    }
    EXPECT_FALSE(ok) << kind;
    EXPECT_FALSE(QFile::exists(p)) << kind;
  }
  // Kept on purpose: the unfinished file stays, the export still fails.
  {
    WaveformExporter e(area.get(), &progress, &stop);
    e.SetKeepPartial(true);
    EXPECT_FALSE(e.WriteVcd(Path("kept.vcd"), WaveformExporter::kNoTime, WaveformExporter::kNoTime, kRate));
    EXPECT_TRUE(QFile::exists(Path("kept.vcd")));
  }
  stop = false;
  // A folder that does not exist; a device that refuses every write.
  WaveformExporter e(area.get(), &progress, &stop);
  EXPECT_FALSE(
      e.WriteVcd(Path("no/such/dir/w.vcd"), WaveformExporter::kNoTime, WaveformExporter::kNoTime, kRate));
  EXPECT_FALSE(e.ErrorText().isEmpty());
  // Only where /dev/full is the device (never a regular file of that name).
  if (QFileInfo::exists("/dev/full") && !QFileInfo("/dev/full").isFile()) {
    EXPECT_FALSE(
        e.WriteBinary("/dev/full", WaveformExporter::kNoTime, WaveformExporter::kNoTime, kRate, false));
    EXPECT_TRUE(QFile::exists("/dev/full"));  // only regular files are removed
  }
  // An empty store.
  FakePageLink link2;
  auto empty = NewArea(&link2);
  empty->AddChannelLabel("A", 0);
  WaveformExporter none(empty.get(), &progress, &stop);
  EXPECT_FALSE(none.WriteText(WaveformExporter::kTransitionText, Path("e.csv"), WaveformExporter::kNoTime,
                              WaveformExporter::kNoTime, kRate, 3));
  EXPECT_FALSE(QFile::exists(Path("e.csv")));
}

TEST_F(ExportFixture, EstimatesUse200MHzForRateZero) {
  // Line: 13 + 2 (A) + 2 (B) + 2 (bus) + 1 (decode row, no channels) = 20.
  EXPECT_EQ(area->GetEstimateTransFileSize(-1, -1, 0), 5 * 20);
  EXPECT_EQ(area->GetEstimateStateFileSize(-1, -1, 0), 5 * 20);
  // 5500 ps at 200 MHz is 1.1 periods of 20 bytes (double arithmetic).
  EXPECT_EQ(area->GetEstimateSampleFileSize(-1, -1, 0), 22);
  EXPECT_EQ(area->GetEstimateSampleFileSize(-1, -1, 1000000000), 110);
  EXPECT_EQ(area->GetEstimateBinFileSize(-1, -1, 0, false), 2);
  EXPECT_EQ(area->GetEstimateBinFileSize(-1, -1, 0, true), 2 * 4);
  // Per row: N x (digits + 2) + name length; N = 1 period.
  EXPECT_EQ(area->GetEstimateMatlabFileSize(-1, -1, 0, false), (3 + 1) + (3 + 1) + (3 + 3) + (2 + 3));
  EXPECT_EQ(area->GetEstimateVCDFileSize(-1, -1, 0), 0);
}

QString RunTool(const QString& program, const QStringList& args, int* exitCode) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(120000)) return "did not finish";
  *exitCode = p.exitCode();
  return QString::fromUtf8(p.readAll());
}

// Independent readers read the files back: sigrok-cli the levels of the
// VCD (it takes one-bit variables only, so the channel rows alone), GTKWave's
// vcd2fst the whole VCD, pandas the texts and numpy the binaries.
TEST_F(ExportFixture, IndependentReadersReadTheFilesBack) {
  const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
  const QString vcd2fst = QStandardPaths::findExecutable("vcd2fst");
  const QString python = QStandardPaths::findExecutable("python3", {"/usr/bin"});
  if (sigrok.isEmpty() || vcd2fst.isEmpty() || python.isEmpty())
    GTEST_SKIP() << "sigrok-cli, vcd2fst or python3 missing (scripts/setup.sh installs them)";
  int code = -1;
  WaveformExporter e(area.get(), &progress, &stop);
  ASSERT_TRUE(e.WriteVcd(Path("w.vcd"), WaveformExporter::kNoTime, WaveformExporter::kNoTime, kRate));
  QString out = RunTool(vcd2fst, {Path("w.vcd"), Path("w.fst")}, &code);
  EXPECT_EQ(code, 0) << out.toStdString();
  EXPECT_GT(QFileInfo(Path("w.fst")).size(), 0);

  FakePageLink link2;
  auto channels = NewArea(&link2);
  channels->AddChannelLabel("A", 0);
  channels->AddChannelLabel("B", 1);
  Fill(channels.get(), 16, {0, 1000, 2000, 4500, 5500},
       {{0x05, 0}, {0x00, 0}, {0x06, 0}, {0x07, 0}, {0x07, 0}});
  WaveformExporter e2(channels.get(), &progress, &stop);
  ASSERT_TRUE(e2.WriteVcd(Path("c.vcd"), WaveformExporter::kNoTime, WaveformExporter::kNoTime, kRate));
  out = RunTool(sigrok, {"-i", Path("c.vcd"), "-I", "vcd", "-O", "bits"}, &code);
  EXPECT_EQ(code, 0) << out.toStdString();
  EXPECT_TRUE(out.contains("A:10001")) << out.toStdString();
  EXPECT_TRUE(out.contains("B:00111")) << out.toStdString();

  ASSERT_TRUE(e.WriteText(WaveformExporter::kTransitionText, Path("tr.csv"), WaveformExporter::kNoTime,
                          WaveformExporter::kNoTime, kRate, 3));
  ASSERT_TRUE(e.WriteText(WaveformExporter::kSampleText, Path("sa.csv"), WaveformExporter::kNoTime,
                          WaveformExporter::kNoTime, kRate, 3));
  ASSERT_TRUE(
      e.WriteBinary(Path("b.bin"), WaveformExporter::kNoTime, WaveformExporter::kNoTime, kRate, false));
  ASSERT_TRUE(
      e.WriteTransitionBinary(Path("t.bin"), WaveformExporter::kNoTime, WaveformExporter::kNoTime, 16));
  const QString script = QString(R"(
import sys, numpy, pandas
t = pandas.read_csv(sys.argv[1], dtype=str, keep_default_na=False)
print("trans", list(t.columns), list(t["Timestamp"]), list(t["A"]), list(t["Bus"]))
s = pandas.read_csv(sys.argv[2], dtype=str, keep_default_na=False)
print("sample", len(s), list(s["B"]))
print("bin", list(numpy.fromfile(sys.argv[3], dtype="<u2")))
r = numpy.fromfile(sys.argv[4], dtype=numpy.dtype([("t", "<i8"), ("v", "<u2")]))
print("trbin", list(r["t"]), list(r["v"]))
)");
  out = RunTool(python, {"-c", script, Path("tr.csv"), Path("sa.csv"), Path("b.bin"), Path("t.bin")}, &code);
  ASSERT_EQ(code, 0) << out.toStdString();
  EXPECT_TRUE(
      out.contains("trans ['Timestamp', 'A', 'B', 'Bus', 'Dec'] ['0', '1000', '2000', '4500'] "
                   "['1', '0', '0', '1'] ['001', '000', '001', '001']"))
      << out.toStdString();
  EXPECT_TRUE(out.contains("sample 6 ['0', '0', '1', '1', '1', '1']")) << out.toStdString();
  EXPECT_TRUE(out.contains("bin [5, 0, 6, 6, 7]")) << out.toStdString();
  EXPECT_TRUE(out.contains("trbin [0, 1000, 2000, 4500, 5500] [5, 0, 6, 7, 7]")) << out.toStdString();
}

}  // namespace
