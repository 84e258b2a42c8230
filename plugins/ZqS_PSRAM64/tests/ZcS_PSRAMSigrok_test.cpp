// The plug-in beside sigrok-cli's parallel decoder on the same traffic, cut
// into transactions at our CS items: the first five CLK words of each are
// our command and address bytes, and the words clocked by DQS1 are our data
// words, at the same samples.
#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <map>
#include <random>

#include "PsramTestDecode.h"

namespace {

using WordMap = std::map<int64_t, uint32_t>;

bool RunParallel(const QString& vcd, const char* clock, WordMap* words, std::string* error) {
  const QString sigrok = QStandardPaths::findExecutable("sigrok-cli");
  if (sigrok.isEmpty()) {
    *error = "sigrok-cli is not installed: the cross-check did not run";
    return false;
  }
  QString decoder = QString("parallel:clk=%1").arg(clock);
  for (int i = 0; i < 8; ++i) decoder += QString(":d%1=d%1").arg(i);
  QProcess process;
  process.start(sigrok, {"-I", "vcd", "-i", vcd, "-P", decoder, "-A", "parallel=items",
                         "--protocol-decoder-samplenum"});
  process.waitForFinished(120000);
  // This sigrok-cli may abort while its Python shuts down, after its output.
  const QByteArray out = process.readAllStandardOutput();
  if (out.isEmpty()) {
    *error = "sigrok-cli gave nothing: " + process.readAllStandardError().toStdString();
    return false;
  }
  for (const QByteArray& line : out.split('\n')) {
    const int dash = line.indexOf('-'), colon = line.indexOf(": ");
    if (dash <= 0 || colon <= 0) continue;
    (*words)[line.left(dash).toLongLong()] = line.mid(colon + 2).trimmed().toUInt(nullptr, 16);
  }
  return true;
}

TEST(PsramSigrok, AgreesWithTheParallelDecoderPerTransaction) {
  PsramFolder folder;
  std::mt19937 random(140);
  auto byte = [&] { return uint8_t(random() & 0xFF); };
  PsramTestBus bus;
  bus.Wait(10);
  for (int round = 0; round < 30; ++round) {
    const uint8_t command = round % 3 == 0 ? 0x00 : round % 3 == 1 ? 0x20 : 0x80;
    bus.Begin();
    bus.Clock(command);
    for (int i = 0; i < 4; ++i) bus.Clock(byte());
    const int latency = command == 0x00 ? 5 : 3;
    for (int i = 0; i < latency; ++i) bus.Clock(0);
    const int words = 3 + int(random() % 10);
    for (int i = 0; i < words; ++i) {
      if (command == 0x80)
        bus.Clock(byte());
      else
        bus.Strobe(byte());
    }
    bus.End(15);
  }
  // One more edge of each clock, outside any transaction, ends sigrok's last
  // words.
  bus.Clock(0);
  bus.Strobe(0);
  _PLUGINCFG cfg;
  BindPsram(bus, cfg);
  const auto items = PsramItems(cfg, Analysis(&cfg));
  TempDir dir;
  const QString vcd = dir.file("psram.vcd");
  std::vector<std::string> names = {"cs", "clk", "dqs1"};
  for (int i = 0; i < 8; ++i) names.push_back("d" + std::to_string(i));
  ASSERT_TRUE(bus.capture.WriteVcd(vcd.toStdString(), names));
  WordMap clk, dqs;
  std::string error;
  ASSERT_TRUE(RunParallel(vcd, "clk", &clk, &error) && RunParallel(vcd, "dqs1", &dqs, &error)) << error;

  int transactions = 0;
  size_t i = 1;
  while (i < items.size()) {
    // A transaction: idle at CS fall ... idle at CS rise.
    if (items[i].Type() != 0xF || i + 1 >= items.size() || items[i + 1].Type() != 0xE) {
      ++i;
      continue;
    }
    const int64_t fall = items[i].time;
    size_t j = i + 1;
    while (j < items.size() && items[j].Type() != 0xF) ++j;
    ASSERT_LT(j, items.size());
    const int64_t rise = items[j].time;
    std::vector<PsramItem> header, data;
    for (size_t k = i + 1; k < j; ++k) {
      if (items[k].Type() >= 0xA) header.push_back(items[k]);
      if (items[k].Type() == 0x9 && (items[i + 1].word & 0xFF) != 0x80) data.push_back(items[k]);
    }
    ASSERT_EQ(header.size(), 5u);
    auto first = clk.upper_bound(fall);
    for (const PsramItem& h : header) {
      ASSERT_NE(first, clk.end());
      EXPECT_EQ(first->first, h.time);
      EXPECT_EQ(first->second, h.word & 0xFF) << "at " << h.time;
      ++first;
    }
    std::vector<PsramItem> theirs;
    for (auto it = dqs.upper_bound(fall); it != dqs.end() && it->first < rise; ++it)
      theirs.push_back({it->first, 0x90000000u | it->second});
    ASSERT_EQ(theirs.size(), data.size()) << "transaction at " << fall;
    for (size_t k = 0; k < data.size(); ++k) {
      EXPECT_EQ(theirs[k].time, data[k].time);
      EXPECT_EQ(theirs[k].word, data[k].word);
    }
    ++transactions;
    i = j;
  }
  EXPECT_EQ(transactions, 30);
}

}  // namespace
