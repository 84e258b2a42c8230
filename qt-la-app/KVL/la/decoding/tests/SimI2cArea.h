#pragma once

// A waveform area holding a capture of the simulated analyzer's I2C engine,
// with the real decoder plug-ins of the build bound through the catalogue,
// and the traffic as the wires carry it, read back from the simulator's
// sample-level truth independently of any decoder.

#include "la/waveform/tests/WaveformTestStores.h"
#include "CaptureEngine.h"
#include "TempDir.h"
#include "la/decoding/LaDecoderCatalogue.h"
#include "la/waveform/WaveformArea.h"

#include <QString>

#include <memory>
#include <vector>

struct I2cTruthItem {
  quint64 sample;
  QString text;  // as the I2C decoder labels it
};

// The frames on the wires: START where SDA falls under a high SCL, each
// byte at the clock rise of its first bit, R/W at the eighth address bit,
// the acknowledge at the ninth rise, STOP at the clock rise before SDA
// rises under a high SCL. Only whole frames of the capture.
inline std::vector<I2cTruthItem> I2cTruthItems(const simanalyzer::SampleTruth& truth) {
  std::vector<I2cTruthItem> items, frame;
  std::vector<quint64> rises;
  std::vector<int> bits;
  bool inFrame = false;
  auto level = [&](size_t i, int c) { return int(truth.samples[i] >> c) & 1; };
  for (size_t i = 1; i < truth.samples.size(); ++i) {
    const int scl = level(i, simanalyzer::kI2cScl), sda = level(i, simanalyzer::kI2cSda);
    const int scl0 = level(i - 1, simanalyzer::kI2cScl), sda0 = level(i - 1, simanalyzer::kI2cSda);
    if (scl && scl0 && sda0 && !sda) {
      frame = {{quint64(i), "S"}};
      rises.clear();
      bits.clear();
      inFrame = true;
    } else if (inFrame && scl && scl0 && !sda0 && sda) {
      for (size_t b = 0; b + 9 <= bits.size(); b += 9) {
        int value = 0;
        for (size_t k = 0; k < 8; ++k) value = value << 1 | bits[b + k];
        const QString hex = QString("%1").arg(b == 0 ? value >> 1 : value, 2, 16, QChar('0')).toUpper();
        frame.push_back({rises[b], b == 0 ? "Addr(7b):" + hex : hex});
        if (b == 0) frame.push_back({rises[7], (value & 1) ? "Rd" : "Wr"});
        frame.push_back({rises[b + 8], bits[b + 8] ? "N" : "A"});
      }
      frame.push_back({rises.back(), "P"});
      items.insert(items.end(), frame.begin(), frame.end());
      inFrame = false;
    } else if (inFrame && scl && !scl0) {
      rises.push_back(i);
      bits.push_back(sda);
    }
  }
  return items;
}

struct SimI2cArea {
  simanalyzer::SampleTruth truth;
  quint64 psPerSample = 0;
  FakePageLink link;
  TempDir cacheDir;
  DecoderCatalogue catalogue;
  std::unique_ptr<WaveformArea> area;

  static QString PluginFolder() { return qEnvironmentVariable("QRX_BIN_DIR") + "/plugin/x64"; }

  // An LA page's area of the given size; the capture stored as runs (a
  // record where a channel changes, and a closing record).
  SimI2cArea(int width, int height, quint64 sampleCount = 1u << 18) {
    simanalyzer::CaptureSettings settings;
    settings.channelMask = 0xFF;
    settings.channelWidth = 8;
    settings.sampleCount = sampleCount;
    truth = simanalyzer::CaptureEngine::capture(settings, 7);
    psPerSample = 1000000000000ull / settings.sampleRateHz;
    link.maxRate = qint64(settings.sampleRateHz);
    link.demo = true;

    area = std::make_unique<WaveformArea>(1, 8, 1);
    area->SetPageLink(&link);
    catalogue = ScanDecoderCatalogue(PluginFolder(), cacheDir.file("DecodeEnv.zqr"));
    area->SetDecoderCatalogue(catalogue);
    area->resize(width, height);
    area->RecalcLayout(true);

    area->ReallocateWfmList(false);
    WfmDataStore* store = area->DataStore();
    store->SetSampleBits(8);
    uint32_t last = ~0u;
    for (size_t i = 0; i < truth.samples.size(); ++i) {
      if (truth.samples[i] == last) continue;
      last = truth.samples[i];
      const uchar byte = uchar(last);
      store->AppendSample(quint64(i) * psPerSample, &byte, 1);
    }
    const uchar byte = uchar(last);
    store->AppendSample(quint64(truth.samples.size() - 1) * psPerSample, &byte, 1);
    area->OnCaptureStored();
  }

  std::vector<I2cTruthItem> Items() const { return I2cTruthItems(truth); }
};
