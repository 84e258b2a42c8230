#include "pa/framework/PATrigProgram.h"

#include "trigger/clause/TrigCmdBlob.h"

#include <cstring>

int PATrigProgram::Build(quint8* dst, int dstCapacity, const quint8* channels, int channelCount,
                         const quint8* fixedBlock, const quint8* conditions, int conditionCount,
                         bool highRate) {
  return BuildWithStates(dst, dstCapacity, channels, channelCount, fixedBlock, conditions, nullptr,
                         conditionCount, highRate, false);
}

int PATrigProgram::BuildWithStates(quint8* dst, int dstCapacity, const quint8* channels, int channelCount,
                                   const quint8* fixedBlock, const quint8* conditions, const quint8* states,
                                   int conditionCount, bool highRate, bool sequential) {
  image_.clear();
  TrigCmdBlob blob;
  const int length = BuildProtocolTrigBlob(&blob, triggerKind_, channels, channelCount, fixedBlock,
                                           conditions, conditionCount, highRate, states, sequential);
  if (length <= 0) return 0;
  image_ = blob.bytes();
  if (!dst || dstCapacity < length) return 0;
  std::memcpy(dst, image_.data(), size_t(length));
  return length;
}
