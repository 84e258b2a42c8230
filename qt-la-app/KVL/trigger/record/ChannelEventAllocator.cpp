#include "trigger/record/ChannelEventAllocator.h"

#include <cstring>

#include "trigger/record/LeBytes.h"

ChannelEventAllocator::ChannelEventAllocator(QVector<ClauseLabel> labels) : labels_(std::move(labels)) {}

void ChannelEventAllocator::Reset() {
  keys_.clear();
  ids_.clear();
}

int ChannelEventAllocator::LabelChannelCount(int label) const {
  if (label < 0 || label >= labels_.size()) return 0;
  const ClauseLabel& l = labels_[label];
  if (l.kind < 0 || l.kind > 2) return 0;
  return l.channels.size();
}

int ChannelEventAllocator::LabelChannel(int label, int j) const {
  if (j < 0 || j >= LabelChannelCount(label)) return 0;
  return labels_[label].channels[j];
}

int ChannelEventAllocator::LabelIndex(const QByteArray& name) const {
  for (int i = 0; i < labels_.size(); ++i)
    if (labels_[i].name == name) return i;
  return -1;
}

int ChannelEventAllocator::KeysInSlot(int slot) const {
  int n = 0;
  for (const auto& k : keys_) n += k.slot == slot;
  return n;
}

QList<int> ChannelEventAllocator::Allocate(const ClauseConditionRecord& c, bool highRate) {
  if (c.sourceId == ClauseSource::kAnything) return {};
  if (c.sourceId >= ClauseSource::kTimerCounter0) {
    const int k = c.sourceId - ClauseSource::kTimerCounter0;
    return {kTimerCounterId + ((k >= 1 && k <= 3) ? k : 0)};
  }
  if (c.compare < kCompareEqual || c.compare > kCompareEdge) return {};
  const int label = LabelIndex(c.sourceName);
  const int count = LabelChannelCount(label);
  if (count <= 0) return {};
  ChannelEventKey keys[kSlots];
  bool used[kSlots] = {false, false, false, false};
  for (int s = 0; s < kSlots; ++s) keys[s].slot = uint16_t(s);
  for (int j = 0; j < count; ++j) {
    const int channel = LabelChannel(label, j);
    const int slot = channel / 32;
    if (channel < 0 || slot >= kSlots) continue;
    int bit = channel % 32;
    if (c.compare == kCompareEdge) {
      // In high-rate mode channel 4 of a pod is the event's bit 0; the first
      // four channels of a pod have no edge event there.
      if (highRate) bit -= 4;
      if (bit < 0) continue;
      used[slot] = true;
      if (c.value == 0 || c.value == 2) keys[slot].rising |= 1u << bit;
      if (c.value == 1 || c.value == 2) keys[slot].falling |= 1u << bit;
    } else {
      const uint64_t b = j < 64 ? uint64_t(1) << j : 0;
      if (uint64_t(c.value) & b) {
        keys[slot].maskA |= 1u << bit;
        used[slot] = true;
      }
      if (uint64_t(c.mask) & b) {
        keys[slot].maskB |= 1u << bit;
        used[slot] = true;
      }
    }
  }
  QList<int> result;
  for (int s = 0; s < kSlots; ++s) {
    if (!used[s]) continue;
    if (c.compare != kCompareEdge) keys[s].flags = uint16_t(c.compare);
    result.append(IdFor(keys[s]));
  }
  return result;
}

int ChannelEventAllocator::IdFor(const ChannelEventKey& key) {
  for (size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i] == key) return ids_[int(i)];
  const int id = key.slot * kEventsPerSlot + KeysInSlot(key.slot);
  keys_.push_back(key);
  ids_.append(id);
  return id;
}

bool ChannelEventAllocator::BuildEventTable(ChannelEventTable* table) const {
  if (!table) return false;
  std::memset(table->bytes, 0, ChannelEventTable::kSize);
  int inSlot[kSlots] = {0, 0, 0, 0};
  bool fits = keys_.size() <= size_t(kMaxEvents);
  for (const auto& k : keys_) {
    if (k.slot >= kSlots) return false;
    const int n = inSlot[k.slot]++;
    if (n >= kEventsPerSlot) {
      fits = false;
      continue;
    }
    const int id = k.slot * kEventsPerSlot + n;
    uint8_t* t = table->bytes;
    if (k.flags & 1) t[ChannelEventTable::kNegate + id / 8] |= uint8_t(1u << (id % 8));
    if (k.flags & 2) t[ChannelEventTable::kMagnitude + id / 8] |= uint8_t(1u << (id % 8));
    LeBytes::Put32(t + ChannelEventTable::kValue + 4 * id, k.maskA);
    LeBytes::Put32(t + ChannelEventTable::kCare + 4 * id, k.maskB);
    LeBytes::Put32(t + ChannelEventTable::kRising + 4 * id, k.rising);
    LeBytes::Put32(t + ChannelEventTable::kFalling + 4 * id, k.falling);
  }
  return fits;
}
