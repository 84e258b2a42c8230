#include "trigger/protocol/i3c/I3CCommandImage.h"

#include <cstring>

#include "trigger/clause/TrigCmdBlob.h"
#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/PackClauseCommon.h"

QByteArray BuildI3CCommandImage(const LaTrigRecord& record, bool highRate) {
  QByteArray image(kI3CCommandLength, '\0');
  auto* b = reinterpret_cast<uint8_t*>(image.data());
  const QList<int> ch = I3CUsedChannels(record);
  b[8] = uint8_t(MapTrigHwChannel(ch[0], highRate, highRate));
  b[9] = uint8_t(MapTrigHwChannel(ch[1], highRate, highRate));
  PackClauseCommon(record.clause(), b + 48, false);
  std::memcpy(b + 137, record.bytes + 337, 506 - 337 + 1);
  return image;
}

QList<int> I3CUsedChannels(const LaTrigRecord& record) {
  return {int32_t(LeBytes::Get32(record.bytes + 329)), int32_t(LeBytes::Get32(record.bytes + 333))};
}
