#include "la/page/LaTrigDecodeSource.h"

#include <cstring>

#include "la/decoding/LaWaveformDecoder.h"
#include "la/waveform/WaveformArea.h"

namespace {

QString FixedText(const char* text, size_t room) {
  return QString::fromLatin1(text, int(strnlen(text, room)));
}

}  // namespace

int LaTrigDecodeSource::DecoderEntryCount() const { return area_ ? area_->LabelCount() : 0; }

TrigDecoderEntry LaTrigDecodeSource::DecoderEntryAt(int index) const {
  TrigDecoderEntry e;
  const CHINFO* label = area_ ? area_->Label(index) : nullptr;
  if (!label) return e;
  e.labelName = FixedText(label->name, sizeof label->name);
  e.kind = label->type;
  e.decoderName = FixedText(label->decoderName, sizeof label->decoderName);
  // Rows bound by the area itself name their decoder by catalogue index.
  const QStringList& plugins = area_->Catalogue().pluginNames;
  if (e.decoderName.isEmpty() && label->decoderIndex >= 0 && label->decoderIndex < plugins.size())
    e.decoderName = plugins.at(label->decoderIndex);
  return e;
}

bool LaTrigDecodeSource::DecoderConfigAt(int index, unsigned char* out) const {
  auto* decoder = area_ ? qobject_cast<LaWaveformDecoder*>(area_->DecoderAt(index)) : nullptr;
  if (!decoder || !out) return false;
  static_assert(sizeof(_PLUGINCFG) == kDecoderConfigSize, "a decoder configuration is 1952 bytes");
  std::memcpy(out, &decoder->Handler().config(), kDecoderConfigSize);
  return true;
}
