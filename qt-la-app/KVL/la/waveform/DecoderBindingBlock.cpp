#include "la/waveform/DecoderBindingBlock.h"

#include "core/pagefile/zQDataStream.h"

void DecoderBindingBlock::Write(zQDataStream& stream) const {
  stream << channelMapWord << setting;
  for (qint32 w : extraPairs) stream << w;
  for (qint32 w : channelMap) stream << w;
  stream << channelsUsed << configFlags;
}

bool DecoderBindingBlock::Read(zQDataStream& stream, int sectionVersion) {
  DecoderBindingBlock b = *this;
  stream >> b.channelMapWord >> b.setting;
  for (qint32& w : b.extraPairs) stream >> w;
  for (qint32& w : b.channelMap) stream >> w;
  if (sectionVersion > 101) stream >> b.channelsUsed;
  if (sectionVersion > 104) stream >> b.configFlags;
  if (stream.status() != QDataStream::Ok) return false;
  *this = b;
  return true;
}
