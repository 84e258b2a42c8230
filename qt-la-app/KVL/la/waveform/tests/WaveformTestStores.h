#pragma once

// Stores, page links and decoders that the waveform tests share.

#include "la/waveform/WaveformDecoder.h"
#include "la/waveform/WaveformPageLink.h"
#include "core/lists/zQListMapFile.h"
#include "device/wfm/WfmDataStore.h"

#include <QTemporaryDir>

#include <memory>
#include <random>
#include <vector>

// A store of runs: record i holds values[i] from times[i] on. Mapped stores
// go to files in dir and are mapped before they are returned.
inline std::unique_ptr<WfmDataStore> MakeStore(const std::vector<quint64>& times,
                                               const std::vector<std::vector<uchar>>& values, int bits,
                                               const QTemporaryDir* mappedDir = nullptr) {
  auto store = std::make_unique<WfmDataStore>();
  if (mappedDir) {
    store->timeStamps = std::make_unique<zQListMapFile<quint64>>(mappedDir->filePath("t.tmp"));
    store->samples = std::make_unique<zQListMapFile<uchar>>(mappedDir->filePath("s.tmp"));
  } else {
    store->Create();
  }
  store->SetSampleBits(bits);
  for (size_t i = 0; i < times.size(); ++i) {
    store->AppendSample(times[i], values[i].data(), int(values[i].size()));
  }
  if (mappedDir) {
    store->timeStamps->Map(1);
    store->samples->Map(1);
  }
  return store;
}

// Random runs: record gaps of 1..maxGap ps; every channel flips with its own
// probability (a quiet channel beside busy ones).
inline std::unique_ptr<WfmDataStore> MakeRandomStore(unsigned seed, int records, int bits, int maxGap,
                                                     const std::vector<double>& flipChance,
                                                     const QTemporaryDir* mappedDir = nullptr) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> gap(1, maxGap);
  std::uniform_real_distribution<double> chance(0, 1);
  std::vector<quint64> times;
  std::vector<std::vector<uchar>> values;
  std::vector<uchar> v(size_t(bits / 8), 0);
  quint64 t = 1000;
  for (int i = 0; i < records; ++i) {
    for (size_t c = 0; c < flipChance.size(); ++c) {
      if (chance(rng) < flipChance[c]) v[c / 8] ^= uchar(1u << (c % 8));
    }
    times.push_back(t);
    values.push_back(v);
    t += quint64(gap(rng));
  }
  return MakeStore(times, values, bits, mappedDir);
}

class FakePageLink : public WaveformPageLink {
 public:
  bool capturing = false;
  bool demo = true;
  bool stateMode = false;
  qint64 maxRate = 5000000000;  // 200 ps per sample
  int triggerType = 0;
  bool IsCapturing() const override { return capturing; }
  bool IsDemoMode() const override { return demo; }
  bool IsStateMode() const override { return stateMode; }
  qint64 PeakSampleRate() const override { return maxRate; }
  qint64 SampleRate() const override { return maxRate; }
  qint64 MaxSampleRate() const override { return maxRate; }
  int ModelCode() const override { return 0; }
  int TriggerType() const override { return triggerType; }
  QString TriggerTypeName(int type) const override { return type == 3 ? "Multi Level" : "Edge"; }
  std::vector<int> triggerCodes;
  int TriggerCode(int channel) const override {
    return channel >= 0 && channel < int(triggerCodes.size()) ? triggerCodes[size_t(channel)] : 2;
  }
};

// A decoder with fixed results: result k spans [times[k], times[k+1]) and
// shows texts[k]; odd results are idle gaps when idleGaps is set.
class FakeWaveformDecoder : public WaveformDecoder {
 public:
  std::vector<quint64> times;
  QStringList texts;
  std::vector<uchar> format;
  std::vector<int> channels{0, 1};
  QStringList channelNames{"SCL", "SDA"};
  bool busy = false;
  bool finished = true;
  bool loaded = false;
  int starts = 0;
  int aborts = 0;

  void SetResults(const std::vector<quint64>& t, const QStringList& labels) {
    times = t;
    texts = labels;
    format.assign(t.size(), 1);
    format.push_back(0);
  }

  void SetModelCode(int) override {}
  void SetChannelMapping(bool, bool) override {}
  void SetChannelInfo(LPCHINFO, int, int) override {}
  void SetDeviceChannelCount(int) override {}
  void SetWaveData(WfmDataStore*, LiveWaveBuffer*, bool, qint64, quint64, qint64) override {}
  void SetTimeMarks(LPCURSOR_INFO) override {}
  bool LoadPlugin(const QString& path) override { return loaded = !path.isEmpty(); }
  void SetChannelList(const int*, int) override {}
  void ApplyPreset(const DecodeDataSetting*, bool) override {}
  void CopyChannelSettings(const WaveformDecoder* other) override {
    channels = static_cast<const FakeWaveformDecoder*>(other)->channels;
  }
  // The configuration record holds the channel list, one byte each.
  QByteArray PluginConfig() const override {
    QByteArray config(1952, '\0');
    config[0] = char(channels.size());
    for (size_t k = 0; k < channels.size() && k < 100; ++k) config[int(k) + 1] = char(channels[k]);
    return config;
  }
  void CopyChannelSettingsFromConfig(const QByteArray& config) override {
    if (config.size() != 1952) return;
    channels.assign(config.constData() + 1, config.constData() + 1 + uchar(config[0]));
  }
  bool StartAnalysis() override {
    if (!loaded) return false;
    ++starts;
    emit sig_DecodeProgress(0, 5);
    return true;
  }
  void ReleaseResults() override {}
  void Abort() override { ++aborts; }
  bool PollProgress() override { return false; }
  void Finish(QObject*, int) override { finished = true; }
  QAbstractTableModel* ReportModel() override { return nullptr; }
  bool IsLiveResult() const override { return false; }
  bool IsSelfDrawing() const override { return false; }
  bool IsBusy() const override { return busy; }
  bool SupportsLive() const override { return false; }
  bool IsDecodeFinished() const override { return finished; }
  bool HasResults() const override { return finished && !times.empty(); }
  bool VisibleRange(quint64, quint64, uint* first, uint* last) override {
    if (times.empty()) return false;
    *first = 0;
    *last = uint(times.size() - 1);
    return true;
  }
  const uchar* ResultFormatBytes(uint* count) override {
    *count = uint(times.size());
    return format.data();
  }
  quint64 ResultTime(uint p) override { return p < times.size() ? times[p] : ~quint64(0); }
  Display ResultDisplay(uint p) override {
    Display d;
    d.text = texts.value(int(p));
    d.fill = 0x00804000;  // dark blue-green
    d.textColour = 0x00FFFFFF;
    return d;
  }
  QString ResultShortText(uint p) override { return texts.value(int(p)).left(1); }
  QString ResultTextAt(quint64 t) override {
    for (size_t k = 0; k + 1 < times.size(); ++k) {
      if (t >= times[k] && t < times[k + 1]) return texts.value(int(k));
    }
    return QString();
  }
  uint LiveItemCount() override { return 0; }
  uint FirstLiveItemAt(quint64) override { return 0; }
  quint64 LiveItemTime(uint) override { return ~quint64(0); }
  bool IsLiveItemIdle(uint) override { return false; }
  Display LiveItemDisplay(uint) override { return Display(); }
  void DrawRow(QPainter*, QPainter*, LPCHINFO, int, int, int, int, quint64, quint64) override {}
  const int* GetChannelMap(int* count) override {
    *count = int(channels.size());
    return channels.data();
  }
  QString GetChannelName(int index) override { return channelNames.value(index); }
  bool IsExpandable() override { return true; }
  double BitTimePs() override { return 0; }
};
