#include "trigger/i2c/I2CCommandImage.h"

#include <cstring>

#include "trigger/clause/TrigCmdBlob.h"
#include "trigger/i2c/I2CTriggerLayout.h"

using namespace I2CTriggerLayout;

int PackI2CClause(const uint8_t* clauseSection, uint8_t* out, int room) {
  if (!clauseSection || !out || room < kPackLength) return 0;
  const int n = PackClauseCommon(clauseSection, out, false);
  std::memcpy(out + n, clauseSection + (kSentBegin - LaTrigRecord::kClauseOffset), size_t(kSentLength));
  return n + kSentLength;
}

namespace {

// A channel outside the analyzer's range is not connected.
uint8_t HwChannel(int channel, bool highRate) {
  const int hw = MapTrigHwChannel(channel, highRate, highRate);
  return hw < 0 || hw > 255 ? uint8_t(255) : uint8_t(hw);
}

}  // namespace

uint8_t* BuildI2CCommandImage(const LaTrigRecord& record, bool highRate) {
  auto* image = new uint8_t[kImageLength]();
  const QList<int> ch = I2CUsedChannels(record);
  image[kImageSclChannel] = HwChannel(ch[0], highRate);
  image[kImageSdaChannel] = HwChannel(ch[1], highRate);
  PackI2CClause(record.clause(), image + kImagePayload, kImageLength - kImagePayload);
  return image;
}

QList<int> I2CUsedChannels(const LaTrigRecord& record) {
  return {int32_t(LeBytes::Get32(record.bytes + kSclChannel)),
          int32_t(LeBytes::Get32(record.bytes + kSdaChannel))};
}
