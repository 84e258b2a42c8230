#include "device/wfm/WfmDataStore.h"
#include "la/files/DG_LABEL_RECORD.h"
#include "la/files/WriteDgWaveformFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {
struct Rec {
  quint64 t;
  std::vector<uchar> bytes;
};

void Fill(WfmDataStore& s, int bits, const std::vector<Rec>& recs) {
  s.Create();
  s.SetSampleBits(bits);
  for (const Rec& r : recs) s.AppendSample(r.t, r.bytes.data(), int(r.bytes.size()));
}

quint32 U32(const QByteArray& b, int at) {
  quint32 v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | uchar(b[at + i]);
  return v;
}
quint64 U64(const QByteArray& b, int at) { return quint64(U32(b, at)) | quint64(U32(b, at + 4)) << 32; }

// A waveform file taken apart by its header.
struct DgwFile {
  QByteArray bytes;
  int labels = 0, slotCount = 0;
  quint32 vectorsAt = 0;
  struct Command {
    qint32 vector, opcode, parameter;
  };
  std::vector<Command> commands;  // the filled slotCount
  std::vector<QByteArray> vectors;

  explicit DgwFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return;
    bytes = f.readAll();
    if (bytes.size() < 904) return;
    labels = int(U32(bytes, 52) / 100);
    slotCount = int(U32(bytes, 60) / 12);
    vectorsAt = U32(bytes, 64);
    for (int i = 0; i < slotCount; ++i) {
      const int at = int(U32(bytes, 56)) + 12 * i;
      const Command c{qint32(U32(bytes, at)), qint32(U32(bytes, at + 4)), qint32(U32(bytes, at + 8))};
      if (c.vector || c.opcode || c.parameter) commands.push_back(c);
    }
    for (int at = int(vectorsAt); at + 16 <= bytes.size(); at += 16) vectors.push_back(bytes.mid(at, 16));
  }
  double Clock() const {
    double c;
    std::memcpy(&c, bytes.constData() + 88 + 8, 8);
    return c;
  }
  // Output periods the generator plays: holds and loops applied.
  quint64 Periods() const {
    std::map<qint32, quint64> hold, times;
    for (const Command& c : commands) {
      if (c.opcode == 7) hold[c.vector] = quint64(c.parameter);
      if (c.opcode == 1)
        for (const Command& end : commands)
          if (end.opcode == 2 && end.parameter == c.vector + 1)
            for (qint32 v = c.vector + 1; v <= end.vector; ++v) times[v] = quint64(c.parameter);
    }
    quint64 total = 0;
    for (qint32 v = 0; v < qint32(vectors.size()); ++v)
      total += (hold.count(v) ? hold.at(v) : 1) * (times.count(v) ? times.at(v) : 1);
    return total;
  }
};

DG_EXPORT_OPTION Option(quint64 hz) {
  DG_EXPORT_OPTION o;
  o.workFrequency = hz;
  o.channelCount = 64;
  return o;
}

DG_LABEL_RECORD Label(int channel) {
  DG_LABEL_RECORD r;
  r.SetChannel(channel);
  r.SetName(QString("CH%1").arg(channel));
  r.SetPosition(1);
  return r;
}

class DgWaveformFile : public ::testing::Test {
 protected:
  bool Write(const DG_EXPORT_OPTION& o, QList<DG_LABEL_RECORD> labels = {}) {
    return WriteDgWaveformFile(path, store, o, &progress, &abortFlag, &info, labels);
  }
  QTemporaryDir dir;
  QString path = dir.filePath("w.dgw");
  WfmDataStore store;
  DG_CONVERT_INFO info;
  std::atomic<double> progress{0};
  std::atomic<bool> abortFlag{false};
};

TEST_F(DgWaveformFile, HeaderBlockAndLayout) {
  Fill(store, 16, {{0, {1, 0}}, {100000, {3, 0}}, {300000, {3, 0}}});
  DG_EXPORT_OPTION o = Option(100000000);
  o.modelCode = 0x025A03;
  ASSERT_TRUE(Write(o, {Label(0), Label(1)}));
  const DgwFile f(path);
  EXPECT_EQ(QByteArray(f.bytes.constData(), 31), QByteArray("Telvo Technology Inc. Quelmarin"));
  EXPECT_EQ(f.bytes[31], '\0');
  const quint32 expected[] = {256, 88, 88, 816, 904, 200, 1104, 0, 1104, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(U32(f.bytes, 32 + 4 * i), expected[i]) << i;
  // 10 preamble, 10 + 20 run vectors, one closing vector.
  ASSERT_EQ(f.vectors.size(), 41u);
  EXPECT_EQ(U64(f.bytes, 72), 16u * 41);
  EXPECT_EQ(U64(f.bytes, 80), 1104u + 16 * 41);
  EXPECT_EQ(qint64(U64(f.bytes, 80)), f.bytes.size());
  EXPECT_EQ(U32(f.bytes, 88), 16u);
  EXPECT_EQ(f.Clock(), 1e8);
  EXPECT_EQ(U32(f.bytes, 88 + 16), 5000u);
  EXPECT_EQ(U32(f.bytes, 88 + 580), 0x025A03u);
  EXPECT_EQ(U32(f.bytes, 88 + 584), 0u);
  EXPECT_EQ(U32(f.bytes, 88 + 588), 2u);
  EXPECT_EQ(uchar(f.vectors[19][0]), 1);
  EXPECT_EQ(uchar(f.vectors[20][0]), 3);
  EXPECT_EQ(uchar(f.vectors[20][15]), 0);
}

TEST_F(DgWaveformFile, ChannelShiftOfTheSlotRemapping) {
  Fill(store, 64, {{0, {0, 1, 2, 3, 4, 5, 6, 7}}, {100000, {0, 1, 2, 3, 4, 5, 6, 7}}});
  const struct {
    int remap;
    bool podB;
    std::vector<uchar> head;    // first data bytes of a vector
    std::vector<int> channels;  // label channels 5 and 40 after the shift
  } cases[] = {
      {32, false, {4, 5, 6, 7, 0}, {8}},
      {0, true, {0, 0, 0, 0, 0, 1, 2}, {37, 72}},
      {0, false, {0, 1, 2, 3}, {5, 40}},
  };
  for (const auto& c : cases) {
    DG_EXPORT_OPTION o = Option(100000000);
    o.remapOffset = c.remap;
    o.podBHighRate = c.podB;
    ASSERT_TRUE(Write(o, {Label(5), Label(40)}));
    const DgwFile f(path);
    ASSERT_EQ(f.labels, int(c.channels.size())) << c.remap;
    for (size_t i = 0; i < c.channels.size(); ++i)
      EXPECT_EQ(qint32(U32(f.bytes, 904 + 100 * int(i))), c.channels[i]) << c.remap;
    for (size_t i = 0; i < c.head.size(); ++i)
      EXPECT_EQ(uchar(f.vectors[0][int(i)]), c.head[i]) << c.remap << " " << i;
  }
}

TEST_F(DgWaveformFile, ClockHalvingsAboveThreeHundredMegahertz) {
  Fill(store, 8, {{0, {1}}, {100000, {1}}});
  const struct {
    quint64 hz;
    int k;
    double clock;
  } cases[] = {
      {2400000000ull, 3, 3e8}, {1000000000ull, 2, 2.5e8}, {4800000000ull, 3, 6e8}, {300000000ull, 0, 3e8}};
  for (const auto& c : cases) {
    ASSERT_TRUE(Write(Option(c.hz)));
    const DgwFile f(path);
    EXPECT_EQ(int(U32(f.bytes, 88 + 584)), c.k) << c.hz;
    EXPECT_EQ(f.Clock(), c.clock) << c.hz;
  }
}

TEST_F(DgWaveformFile, TimestampedControlWords) {
  EXPECT_EQ(DgWaveformLayout::ControlWord(3), 0x80000000u);
  EXPECT_EQ(DgWaveformLayout::ControlWord(2), 0x80FFFFFFu);
  EXPECT_EQ(DgWaveformLayout::ControlWord(1), 0u);
  // Runs of 3, 2 and 1 periods, then 524288 + 2 periods in two vectors.
  Fill(store, 8, {{0, {1}}, {30000, {2}}, {50000, {3}}, {60000, {4}}, {60000 + 524290ull * 10000, {4}}});
  DG_EXPORT_OPTION o = Option(100000000);
  o.timestampMode = 1;
  ASSERT_TRUE(Write(o));
  const DgwFile f(path);
  ASSERT_EQ(f.vectors.size(), 10u + 5 + 1);
  const quint32 words[] = {0x80000000u, 0x80FFFFFFu, 0, 0x8007FFFDu, 0x80FFFFFFu, 0};
  const uchar values[] = {1, 2, 3, 4, 4, 4};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(U32(f.vectors[size_t(10 + i)], 12), words[i]) << i;
    EXPECT_EQ(uchar(f.vectors[size_t(10 + i)][0]), values[i]) << i;
  }
}

TEST_F(DgWaveformFile, IdleCompressionHoldsAndLoopsKeepTheTiming) {
  const quint64 P = 10000;
  const struct {
    quint64 periods;
    size_t commands;
  } cases[] = {{30000000, 4}, {5, 1}, {20000000, 3}, {70368727400449ull + 7, 5}};
  for (const auto& c : cases) {
    Fill(store, 8, {{0, {1}}, {c.periods * P, {2}}, {c.periods * P + 3 * P, {2}}});
    DG_EXPORT_OPTION o = Option(100000000);
    o.idleThresholdUs = 0;
    ASSERT_TRUE(Write(o));
    const DgwFile f(path);
    EXPECT_EQ(f.slotCount, 7999);
    // Both runs are idle: the long one and the 3 periods of value 2.
    EXPECT_EQ(f.commands.size(), c.commands + 1) << c.periods;
    EXPECT_EQ(f.Periods(), 10 + c.periods + 3 + 1) << c.periods;
  }
  Fill(store, 8, {{0, {1}}, {30000000 * P, {2}}, {30000000 * P + P, {2}}});
  DG_EXPORT_OPTION o = Option(100000000);
  o.idleThresholdUs = 10;
  ASSERT_TRUE(Write(o));
  const DgwFile f(path);
  ASSERT_EQ(f.commands.size(), 4u);
  EXPECT_EQ(f.commands[0].vector, 10);
  EXPECT_EQ(f.commands[0].opcode, 1);
  EXPECT_EQ(f.commands[0].parameter, 3);
  EXPECT_EQ(f.commands[1].opcode, 7);
  EXPECT_EQ(f.commands[1].parameter, 8388607);
  EXPECT_EQ(f.commands[2].vector, 23);
  EXPECT_EQ(f.commands[2].opcode, 2);
  EXPECT_EQ(f.commands[2].parameter, 11);
  EXPECT_EQ(f.commands[3].vector, 24);
  EXPECT_EQ(f.commands[3].parameter, 4834142);
  EXPECT_EQ(f.vectors.size(), 10u + 15 + 1 + 1);
}

TEST_F(DgWaveformFile, CommandSlotsAndTheRepeatJump) {
  Fill(store, 8, {{0, {1}}, {100000, {2}}, {200000, {2}}});
  const struct {
    int idle;
    bool timestamped;
    int slotCount;
  } cases[] = {{0, false, 8000}, {-1, false, 1}, {0, true, 1}};
  for (const auto& c : cases) {
    DG_EXPORT_OPTION o = Option(100000000);
    o.repeatOutput = 1;
    o.idleThresholdUs = c.idle;
    o.timestampMode = c.timestamped;
    ASSERT_TRUE(Write(o));
    const DgwFile f(path);
    EXPECT_EQ(f.slotCount, c.slotCount);
    ASSERT_FALSE(f.commands.empty());
    EXPECT_EQ(f.commands.back().opcode, 3);
    EXPECT_EQ(f.commands.back().vector, qint32(f.vectors.size()) - 1);
    EXPECT_EQ(f.commands.back().parameter, 10);
  }
}

TEST_F(DgWaveformFile, InterleavedSamplesAndTheCompletedLastVector) {
  // 2.4 GHz: eight samples a vector, P = 416 ps.
  Fill(store, 8, {{0, {1}}, {416 * 3, {2}}, {416 * 5, {2}}});
  DG_EXPORT_OPTION o = Option(2400000000ull);
  o.repeatOutput = 1;
  ASSERT_TRUE(Write(o));
  const DgwFile f(path);
  ASSERT_EQ(f.vectors.size(), 2u);
  EXPECT_EQ(uchar(f.vectors[0][0]), 0xFF);  // channel 0, preamble samples 0..7
  EXPECT_EQ(uchar(f.vectors[0][1]), 0x00);
  EXPECT_EQ(uchar(f.vectors[1][0]), 0x07);  // three samples of 01
  EXPECT_EQ(uchar(f.vectors[1][1]), 0xF8);  // two of 02, then filled with 02
  EXPECT_EQ(U64(f.bytes, 72), 32u);
  EXPECT_EQ(f.commands.back().vector, 1);
  EXPECT_EQ(f.commands.back().parameter, 8);
}

TEST_F(DgWaveformFile, LimitAndFailures) {
  std::vector<Rec> recs;
  for (int i = 0; i < 3000; ++i) recs.push_back({quint64(i) * 10000, {uchar(i & 1)}});
  Fill(store, 8, recs);
  DG_EXPORT_OPTION o = Option(100000000);
  o.resourceLimit = 1000;
  ASSERT_TRUE(Write(o));
  EXPECT_EQ(DgwFile(path).vectors.size(), 950u + 1);
  EXPECT_LT(info.endIndex, 2999u);

  DG_EXPORT_OPTION beyond = Option(100000000);
  beyond.startTime = 1ull << 60;
  EXPECT_FALSE(Write(beyond));
  WfmDataStore empty;
  empty.Create();
  QString error;
  EXPECT_FALSE(WriteDgWaveformFile(path, empty, o, &progress, &abortFlag, &info, {}, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(DgLabelRecords, NamesPositionsAndUniqueness) {
  QList<DgLabelSource> labels;
  for (int i = 0; i < 3; ++i) labels.append({"CLK", 0, {i}, {}});
  labels.append({"DATA", 1, {8, 9, 10}, {}});
  labels.append({"I2C", 2, {20, 21}, {"SCL", ""}});
  labels.append({"SCOPE", 4, {4096}, {}});
  labels.append({QString(40, 'N'), 0, {30}, {}});
  const QList<DG_LABEL_RECORD> r = BuildDgLabelRecords(labels);
  ASSERT_EQ(r.size(), 3 + 3 + 2 + 1);
  const char* names[] = {"CLK", "CLK_1", "CLK_2", "DATA_8", "DATA_9", "DATA_10", "I2C_SCL", "I2C_21"};
  const int positions[] = {1, 1, 1, 2, 12, 9999, 2, 9999};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(r[i].Name(), names[i]) << i;
    EXPECT_EQ(r[i].Position(), positions[i]) << i;
  }
  EXPECT_EQ(r[8].Name(), QString(29, 'N'));
  EXPECT_EQ(r[8].Channel(), 30);
  EXPECT_EQ(r[4].Bytes()[0], 9);
  EXPECT_EQ(r[4].Bytes()[12], 'D');
  EXPECT_EQ(r[4].Bytes()[84], 12);
}
}  // namespace
