#include "la/waveform/WaveformRowModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The label rows without the widget: rows move, go and are copied with
// their decoders and selection marks, and names stay unique.
namespace {

// Stand-ins for decoders: only their addresses are compared.
WaveformDecoder* Decoder(int k) { return reinterpret_cast<WaveformDecoder*>(quintptr(0x1000 * (k + 1))); }

// Rows "A", "B", ... each with the channel list {k} and decoder k.
void Fill(WaveformRowModel& m, int n) {
  for (int k = 0; k < n; ++k) {
    const int row = m.Append(QString(QChar('A' + k)), CHINFO::kChannel);
    const qint32 channel = k;
    m.labels[row].SetChannels(&channel, 1);
    m.decoders[row] = Decoder(k);
  }
}

std::string Names(const WaveformRowModel& m) {
  std::string out;
  for (int r = 0; r < m.count; ++r) out += m.labels[r].name;
  return out;
}

void ExpectRowsKeepTheirDecodersAndChannels(const WaveformRowModel& m) {
  for (int r = 0; r < m.count; ++r) {
    const int k = m.labels[r].name[0] - 'A';
    EXPECT_EQ(m.decoders[r], Decoder(k)) << m.labels[r].name;
    ASSERT_EQ(m.labels[r].channelCount, 1);
    EXPECT_EQ(m.labels[r].channels[0], k) << m.labels[r].name;
  }
}

TEST(WaveformRowModel, MovingTheSelectionKeepsItsOrderAndItsDecoders) {
  const struct {
    std::vector<int> selected;
    int position;
    const char* order;
    int at;
  } cases[] = {
      {{1, 3}, 0, "BDACE", 0},                           // to the top
      {{0, 1}, 5, "CDEAB", 3},                           // past the end
      {{4}, 2, "ABECD", 2},    {{0, 2}, 4, "BDACE", 2},  // the position counts the moved rows too
      {{}, 1, "ABCDE", -1},                              // nothing selected: nothing moves
  };
  for (const auto& c : cases) {
    WaveformRowModel m;
    Fill(m, 5);
    for (int r : c.selected) m.Select(r, true);
    EXPECT_EQ(m.MoveSelected(c.position), c.at) << c.order;
    EXPECT_EQ(Names(m), c.order);
    ExpectRowsKeepTheirDecodersAndChannels(m);
    for (int r = 0; r < m.count; ++r) {
      const bool inBlock = c.at >= 0 && r >= c.at && r < c.at + int(c.selected.size());
      EXPECT_EQ(m.selected.test(size_t(r)), inBlock) << c.order << " row " << r;
    }
  }
}

TEST(WaveformRowModel, RemovingARowMovesTheRestUp) {
  WaveformRowModel m;
  Fill(m, 4);
  m.Select(2, true);
  m.Select(3, true);
  m.decoders[1] = nullptr;  // the area deletes the decoder first
  m.Remove(1);
  EXPECT_EQ(Names(m), "ACD");
  EXPECT_EQ(m.decoders[3], nullptr);
  EXPECT_TRUE(m.selected.test(1) && m.selected.test(2));
  EXPECT_FALSE(m.selected.test(3));
  EXPECT_EQ(m.selectedRow, -1) << "the row selected last is past the end now";
  EXPECT_EQ(m.labels[3].channels, nullptr);
  m.Remove(7);
  EXPECT_EQ(m.count, 3);
}

TEST(WaveformRowModel, CopiesHaveTheirOwnChannelListAndNoDecoder) {
  WaveformRowModel m;
  Fill(m, 2);
  const int copy = m.AppendCopy(1);
  ASSERT_EQ(copy, 2);
  EXPECT_STREQ(m.labels[copy].name, "B");
  EXPECT_EQ(m.decoders[copy], nullptr);
  ASSERT_NE(m.labels[copy].channels, m.labels[1].channels);
  m.labels[1].channels[0] = 99;
  EXPECT_EQ(m.labels[copy].channels[0], 1);
  EXPECT_EQ(m.AppendCopy(5), -1);

  WaveformRowModel full;
  for (int k = 0; k < WaveformRowModel::kMaxRows; ++k) ASSERT_GE(full.Append("x", CHINFO::kChannel), 0);
  EXPECT_EQ(full.Append("x", CHINFO::kChannel), -1);
  EXPECT_EQ(full.AppendCopy(0), -1);
}

TEST(WaveformRowModel, NamesAreMadeUnique) {
  const QString longName = QString::fromUtf8("Ä") + QString(28, 'n');  // 30 bytes
  const struct {
    std::vector<QString> names;
    int suffix;
    QString expected;
  } cases[] = {
      {{"SDA", "SDA"}, 0, "SDA(1)"},
      {{"SDA", "SDA(1)", "SDA"}, 0, "SDA(2)"},
      {{"SCL", "SDA(4)"}, 0, "SDA"},  // a suffix of its own goes when the name is free
      {{"SCL", "SDA"}, 3, "SDA(3)"},  // a suffix asked for is kept
      {{longName, longName}, 0, QString::fromUtf8("Ä") + QString(23, 'n') + "(1)"},  // cut at 25 bytes
  };
  for (const auto& c : cases) {
    WaveformRowModel m;
    for (const QString& n : c.names) m.Append(n, CHINFO::kChannel);
    const int row = m.count - 1;
    m.MakeUniqueName(row, c.suffix);
    EXPECT_EQ(std::string(m.labels[row].name), c.expected.toStdString());
  }
}

}  // namespace
