#include "la/waveform/CHINFO.h"

#include <cstring>

void CHINFO::Assign(const CHINFO* source) {
  if (!source || source == this) return;
  FreeChannels();
  std::memcpy(static_cast<void*>(this), source, sizeof(CHINFO));
  channels = nullptr;
  channelCount = 0;
  SetChannels(source->channels, source->channels ? source->channelCount : 0);
}

void CHINFO::SetChannels(const qint32* list, int n) {
  qint32* copy = nullptr;
  if (list && n > 0) {
    copy = new qint32[size_t(n)];
    std::memcpy(copy, list, size_t(n) * sizeof(qint32));
  }
  FreeChannels();
  channels = copy;
  channelCount = copy ? n : 0;
}

void CHINFO::FreeChannels() {
  delete[] channels;
  channels = nullptr;
  channelCount = 0;
}

void CHINFO::SetName(const char* text) {
  std::memset(name, 0, sizeof(name));
  if (text) std::strncpy(name, text, sizeof(name) - 1);
}
