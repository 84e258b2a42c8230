#include "la/LALogHeader.h"

#include <cstring>

#include "params/ByteView.h"

LALogHeader LALogHeader::Fresh(uint32_t userLength) {
  LALogHeader header;
  header.Clear();
  header.SetU32(kHeaderSizeAt, kSize);
  std::memcpy(header.bytes + kTextAt, kText, sizeof kText);
  header.SetU16(kFormatAt, kFormat);
  header.SetU32(kUserLengthAt, userLength);
  return header;
}

LALogHeader LALogHeader::FromOlderHeader(const uint8_t* older) {
  zqparams::ByteView in(const_cast<uint8_t*>(older), kOlderSize);
  LALogHeader header;
  header.Clear();
  // Text, format and the times, firmware, model and rate keep their place;
  // the counters behind them moved when the header shrank.
  std::memcpy(header.bytes + kTextAt, older + kTextAt, 36 - kTextAt);
  header.SetU16(kFormatAt, in.U16(36));
  header.SetU16(38, in.U16(38));
  header.SetU64(kEndTimeAt, in.U64(40));
  header.SetU64(kStartTimeAt, in.U64(48));
  header.SetU32(kFirmwareAt, in.U32(56));
  header.SetU32(kModelCodeAt, in.U32(60));
  header.SetU32(kAverageRateAt, in.U32(64));
  header.SetU64(kDataBytesAt, in.U64(72));
  header.SetU16(kProgressAt, in.U16(80));
  header.SetU32(kSplitIndexAt, in.U32(84));
  header.SetU64(kSplitBytesAt, in.U64(88));
  header.SetU32(kSectionCountAt, in.U32(96));
  header.SetU32(kUserLengthAt, in.U32(148));
  header.SetU32(kHeaderSizeAt, kOlderSize);
  return header;
}
