#pragma once

#include <QtGlobal>

#include <cstring>
#include <memory>
#include <vector>

#include "device/wfm/WfmDataStore.h"
#include "la/waveform/CHINFO.h"

// A page's label table for the report tests: channel labels and buses with
// their own channel lists, freed with the table.
class LabelTable {
 public:
  ~LabelTable() {
    for (CHINFO& l : labels_) l.FreeChannels();
  }
  void Add(const char* name, int type, std::vector<qint32> channels, int radix = 0) {
    CHINFO label;
    std::memset(static_cast<void*>(&label), 0, sizeof(label));
    label.SetName(name);
    label.type = type;
    label.radix = radix;
    labels_.push_back(label);
    labels_.back().SetChannels(channels.data(), int(channels.size()));
  }
  CHINFO* data() { return labels_.data(); }
  int count() const { return int(labels_.size()); }

 private:
  std::vector<CHINFO> labels_;
};

// A store with one record per sample at step ps from 0; each record gives
// the channels of its sample.
inline std::unique_ptr<WfmDataStore> MakeStore(const std::vector<quint32>& records, int channelBits = 16,
                                               quint64 step = 1000) {
  auto store = std::make_unique<WfmDataStore>();
  store->Create();
  store->SetSampleBits(channelBits);
  for (size_t i = 0; i < records.size(); ++i) {
    uchar bytes[4];
    for (int k = 0; k < 4; ++k) bytes[k] = uchar(records[i] >> (8 * k));
    store->AppendSample(quint64(i) * step, bytes, store->recordBytes);
  }
  return store;
}
