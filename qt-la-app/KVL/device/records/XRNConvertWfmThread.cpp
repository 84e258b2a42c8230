#include "device/records/XRNConvertWfmThread.h"

#include "core/TriggerClockRate.h"
#include "device/records/CaptureChunkSource.h"
#include "device/records/CaptureDataSource.h"
#include "device/records/DeviceSpoolFile.h"
#include "device/records/StateFile.h"
#include "device/records/TimeStampRecordParser.h"
#include "device/wfm/WfmDataStore.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr quint64 kPsPerSecond = 1000000000000ull;

inline quint32 LoadLE32(const uchar* p) {
  return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}
inline quint64 LoadLE64(const uchar* p) { return quint64(LoadLE32(p)) | quint64(LoadLE32(p + 4)) << 32; }
inline void StoreLE32(uchar* p, quint32 v) {
  for (int k = 0; k < 4; ++k) p[k] = uchar(v >> (8 * k));
}
inline void StoreLE64(uchar* p, quint64 v) {
  StoreLE32(p, quint32(v));
  StoreLE32(p + 4, quint32(v >> 32));
}

// A 128-bit sample word (four words, most significant first) as the store
// keeps it: the words in reverse order, so that the store's record is the
// little-endian image of the 128 channel bits.
inline void StoreImage128(const uchar* device, uchar* out) {
  for (int w = 0; w < 4; ++w) std::memcpy(out + 4 * w, device + 4 * (3 - w), 4);
}

// Sample runs: appends where the value changes (or always, in a state
// capture), one period apart, and ends with the closing sample.
class SampleRuns {
 public:
  SampleRuns(WfmDataStore& store, quint64 period, bool everySample, int bytes)
      : store_(store), period_(period), everySample_(everySample), last_(size_t(bytes)) {}

  void Add(const uchar* sample) {
    if (first_ || everySample_ || std::memcmp(sample, last_.data(), last_.size()) != 0) {
      store_.AppendSample(t_, sample, int(last_.size()));
      pending_ = false;
    } else {
      pending_ = true;
    }
    std::memcpy(last_.data(), sample, last_.size());
    first_ = false;
    t_ += period_;
  }
  void Close() {
    if (first_ || !pending_) return;
    if (store_.lastTimeStamp != WfmDataStore::kNoTimeStamp &&
        t_ - store_.lastTimeStamp < XRNConvertWfmThread::kClosingGapPs) {
      return;
    }
    store_.AppendSample(t_, last_.data(), int(last_.size()));
  }

 private:
  WfmDataStore& store_;
  quint64 period_;
  bool everySample_;
  std::vector<uchar> last_;
  quint64 t_ = 0;
  bool first_ = true;
  bool pending_ = false;
};

}  // namespace

XRNConvertWfmThread::XRNConvertWfmThread(WfmDataStore& store, CaptureDataSource& source, uchar* buffer,
                                         quint64 bufferSize, const Settings& settings, QObject* parent)
    : QThread(parent),
      store_(store),
      source_(source),
      buffer_(buffer),
      bufferSize_(bufferSize),
      settings_(settings) {}

XRNConvertWfmThread::~XRNConvertWfmThread() = default;

void XRNConvertWfmThread::onExitStop() { exitRequested_.store(true); }

quint64 XRNConvertWfmThread::Period() const {
  return settings_.sampleRate ? kPsPerSecond / settings_.sampleRate : 0;
}

void XRNConvertWfmThread::run() {
  stateFilePath_.clear();
  if (!store_.timeStamps) store_.Create();
  // Widths: the channel width rounded up to 16 bits, then to a divisor of
  // the list blocks.
  store_.SetSampleBits((std::max(settings_.sampleBits, 1) + 15) / 16 * 16);
  if (settings_.timeStampStorage) {
    RunTimeStamps();
  } else {
    RunSamples();
  }
}

void XRNConvertWfmThread::RunTimeStamps() {
  const quint64 rate = settings_.sampleRate;
  const quint64 slices = std::max<quint64>(1, rate / TriggerClockRate(rate));
  TimeStampRecordParser parser;
  parser.SetWorkingDirectory(settings_.workingDirectory);
  parser.SetTempDirectory(settings_.tempDirectory);
  parser.SetAbortFlag(&exitRequested_);
  parser.Configure(int(std::min<quint64>(slices, 1000)), settings_.sampleBits, settings_.extensionWords, 0,
                   rate, settings_.highRateShift, settings_.noGap, settings_.lengthCode);
  if (settings_.deviceCount >= 2) {
    parser.MergeDeviceRecords(settings_.deviceCount, buffer_, bufferSize_, source_, store_);
  } else if (!settings_.stateClock) {
    parser.ConvertTimingRecords(buffer_, bufferSize_, source_, store_);
  } else if (settings_.compactStateRecords) {
    if (settings_.sampleBits == 128) {
      parser.ConvertStateRecords128(buffer_, bufferSize_, source_, store_, settings_.writeStateFile);
    } else {
      parser.ConvertStateRecords48(buffer_, bufferSize_, source_, store_, settings_.writeStateFile);
    }
  } else {
    parser.ConvertStateRecords(buffer_, bufferSize_, source_, store_, settings_.writeStateFile);
  }
  stateFilePath_ = parser.StateFilePath();
  if (exitRequested_.load()) return;
  source_.ComputeChannelActivity();
  quint64 trigger = 0;
  if (parser.GetTriggerTime(&trigger)) {
    emit UpdateTrigPos(Period() * quint64(qint64(settings_.triggerFineOffset)) + trigger, true);
  } else {
    emit UpdateTrigPos(0, false);
  }
  emit Done();
}

void XRNConvertWfmThread::RunSamples() {
  if (settings_.sampleBits == 128) {
    if (settings_.deviceCount >= 2) {
      MergeDeviceSamples128();
    } else {
      ConvertSamples128();
    }
  } else if (settings_.sampleBits == 64) {
    ConvertSamples64();
  } else {
    ConvertNarrow();
  }
  if (exitRequested_.load()) return;
  source_.ComputeChannelActivity();
  ReportFromSamples();
  emit Done();
}

void XRNConvertWfmThread::ReportFromSamples() {
  if (store_.Count() == 0) return;
  const quint64 pos = store_.TimeStampAt(0) + Period() * quint64(qint64(settings_.triggerFineOffset) +
                                                                 qint64(settings_.triggerIndex));
  if (store_.lastTimeStamp < pos) {
    emit UpdateTrigPos(0, false);
  } else {
    emit UpdateTrigPos(pos, true);
  }
}

bool XRNConvertWfmThread::OpenStateFile(StateFile& file) {
  if (!file.Open(settings_.workingDirectory)) return false;
  stateFilePath_ = file.Path();
  return true;
}

template <typename F>
void XRNConvertWfmThread::ForEachChunk(int recordBytes, StateFile& stateFile, F&& onRecord) {
  CaptureChunkSource chunks(source_, buffer_, bufferSize_, &exitRequested_);
  reader_.Reset(recordBytes);
  std::vector<uchar> state;
  const uchar* data = nullptr;
  quint64 n = 0;
  // The State file takes each chunk's samples in one write.
  while (chunks(&data, &n)) {
    state.clear();
    reader_.Walk(data, n, [&](const uchar* record) {
      onRecord(record, chunks.BytesRead(), state);
      return true;
    });
    stateFile.Write(state.data(), qint64(state.size()));
  }
}

void XRNConvertWfmThread::ConvertSamples128() {
  store_.Clear();
  store_.SetSampleBits(128);
  StateFile stateFile;
  const bool writeState = settings_.writeStateFile;
  if (writeState && !OpenStateFile(stateFile)) return;
  SampleRuns runs(store_, Period(), settings_.stateClock, 16);
  ForEachChunk(16, stateFile, [&](const uchar* sample, quint64, std::vector<uchar>& state) {
    uchar image[16];
    StoreImage128(sample, image);
    runs.Add(image);
    if (writeState) state.insert(state.end(), image, image + 16);
  });
  runs.Close();
  stateFile.Close();
}

void XRNConvertWfmThread::ConvertSamples64() {
  store_.Clear();
  store_.SetSampleBits(64);
  StateFile stateFile;
  const bool writeState = settings_.writeStateFile;
  if (writeState && !OpenStateFile(stateFile)) return;
  SampleRuns runs(store_, Period(), settings_.stateClock, 8);
  ForEachChunk(8, stateFile, [&](const uchar* sample, quint64, std::vector<uchar>& state) {
    const quint64 d = LoadLE64(sample);
    // The first device word holds the upper channels; without the no-gap
    // layout the store keeps four empty channels above bit 31 and the
    // word's top four bits are lost.
    const quint64 v = settings_.noGap ? (d << 32) | (d >> 32) : (d << 36) | (d >> 32);
    uchar image[8];
    StoreLE64(image, v);
    runs.Add(image);
    if (writeState) state.insert(state.end(), image, image + 8);
  });
  runs.Close();
  stateFile.Close();
}

void XRNConvertWfmThread::ConvertNarrow() {
  store_.Clear();
  store_.SetSampleBits(32);
  const int b = settings_.sampleBits;
  // Narrow samples pack whole into 32-bit words; other widths have no
  // sample-word layout and give nothing.
  if (b < 1 || b > 32 || 32 % b != 0) return;
  StateFile stateFile;
  const bool writeState = settings_.writeStateFile;
  if (writeState && !OpenStateFile(stateFile)) return;
  const int perWord = 32 / b;
  const quint32 mask = b == 32 ? 0xFFFFFFFFu : (1u << b) - 1;
  const int stateBytes = b / 8;
  const int shift = settings_.highRateShift ? 4 : 0;
  SampleRuns runs(store_, Period(), settings_.stateClock, 4);
  bool storeTakes = true;

  auto onWord = [&](const uchar* p, int samples, std::vector<uchar>& state) {
    const quint32 word = LoadLE32(p);
    for (int k = 0; k < samples; ++k) {
      const quint32 v = (word >> (32 - b * (k + 1))) & mask;
      if (writeState) {
        for (int i = 0; i < stateBytes; ++i) state.push_back(uchar(v >> (8 * i)));
      }
      if (storeTakes) {
        uchar image[4];
        StoreLE32(image, v << shift);
        runs.Add(image);
      }
    }
  };

  ForEachChunk(4, stateFile, [&](const uchar* p, quint64 bytesRead, std::vector<uchar>& state) {
    if (settings_.stateClock && bytesRead > kStateStoreLimit) storeTakes = false;
    onWord(p, perWord, state);
  });
  // A trailing partial word: the samples its bytes cover, from the top.
  const quint64 held = reader_.HeldBytes();
  if (held > 0) {
    std::vector<uchar> state;
    uchar word[4] = {0, 0, 0, 0};
    std::memcpy(word, reader_.Held(), size_t(held));
    onWord(word, std::min<int>(perWord, int(held * 8 / quint64(b))), state);
    stateFile.Write(state.data(), qint64(state.size()));
    reader_.DropHeld();
  }
  runs.Close();
  stateFile.Close();
}

namespace {

// 16-byte samples read from one device's spool.
class SpoolSampleReader {
 public:
  explicit SpoolSampleReader(DeviceSpoolFile& spool) : spool_(spool), buffer_(64 * 1024), reader_(16) {}
  const uchar* Next() {
    return reader_.NextFrom([this](const uchar** data, quint64* n) {
      *n = spool_.Read(buffer_.data(), quint64(buffer_.size()));
      *data = buffer_.data();
      return *n > 0;
    });
  }

 private:
  DeviceSpoolFile& spool_;
  std::vector<uchar> buffer_;
  ChunkedRecordReader reader_;
};

}  // namespace

void XRNConvertWfmThread::MergeDeviceSamples128() {
  const int n = std::min(settings_.deviceCount, 2);
  store_.Clear();
  store_.SetSampleBits(128 * n);
  std::vector<std::unique_ptr<DeviceSpoolFile>> spools;
  bool allFilled = true;
  for (int d = 0; d < n; ++d) {
    spools.push_back(std::make_unique<DeviceSpoolFile>(settings_.tempDirectory));
    allFilled = spools.back()->FillFromDevice(source_, d, buffer_, bufferSize_) && allFilled;
  }
  quint32 smallest = 0xFFFFFFFFu;
  for (int d = 0; d < n; ++d) smallest = std::min(smallest, source_.DeviceTriggerIndex(d));
  source_.ReportCaptureDone();
  if (exitRequested_.load()) return;

  if (allFilled && smallest != 0xFFFFFFFFu) {
    const quint64 rate = settings_.sampleRate;
    const qint64 factor = rate ? qint64((rate + 270000000ull) / 40000000ull) : 0;
    for (int j = 0; j < n; ++j) {
      const quint32 index = source_.DeviceTriggerIndex(j);
      // A device without a trigger index of its own is only moved by the
      // cascade delay.
      const quint64 own = index == 0xFFFFFFFFu ? 0 : quint64(index - smallest);
      const quint64 cascade = factor > 0 ? quint64(factor * (n - 1 - j)) : 0;
      spools[size_t(j)]->Skip((cascade + own) * 16);
    }
  }

  std::vector<std::unique_ptr<SpoolSampleReader>> readers;
  for (auto& s : spools) readers.push_back(std::make_unique<SpoolSampleReader>(*s));
  SampleRuns runs(store_, Period(), settings_.stateClock, 16 * n);
  std::vector<uchar> combined(size_t(16 * n), 0);
  std::vector<uchar> previous(size_t(16 * n), 0);
  for (quint64 step = 0;; ++step) {
    if ((step & 0xFFFF) == 0 && exitRequested_.load()) return;
    bool any = false;
    for (int d = 0; d < n; ++d) {
      uchar* slot = combined.data() + 16 * d;
      if (const uchar* sample = readers[size_t(d)]->Next()) {
        StoreImage128(sample, slot);
        any = true;
      } else if (step == 0) {
        std::memset(slot, 0, 16);
      } else {
        std::memcpy(slot, previous.data() + 16 * d, 16);
      }
    }
    if (!any) break;
    runs.Add(combined.data());
    previous = combined;
  }
  runs.Close();
}
