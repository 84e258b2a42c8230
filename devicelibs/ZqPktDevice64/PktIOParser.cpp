#include "PktIOParser.h"

#include "DiagnosticLog.h"
#include "PacketFormat.h"

namespace zqpkt {

void PktIOParser::startPacket(const uint8_t* header) {
  axis_ = header[0];
  packetWords_ = getLe16(header + 2);
  remaining_ = static_cast<int32_t>(packetWords_) * 4;
}

void PktIOParser::reset() {
  remaining_ = -1;
  carried_ = 0;
  axis_ = 0;
  packetWords_ = 0;
}

bool PktIOParser::ParsePktIO(const uint8_t* data, size_t length) {
  if (!data) return length == 0;
  if (length == 0) return true;
  if (dumpName_.empty() && nameProvider_) dumpName_ = nameProvider_();
  if (!dumpName_.empty()) DumpRaw(dumpName_.c_str(), kDumpRead, 0, data, length);

  size_t position = 0;
  if (remaining_ < 0) {
    if (length >= kResyncMinimum) {
      int run = 0;
      while (run < 3) {
        if (length - position < 4) return true;  // still out of step
        run = getLe32(data + position) == kResyncWord ? run + 1 : 0;
        position += 4;
      }
      LogLine("PktIOParser::ParsePktIO: Performed resync");
    }
    remaining_ = 0;
  }

  // A header split between two reads is completed from the next one;
  // payload bytes go out as they come, whatever the read's length.
  if (carried_ > 0) {
    while (carried_ < 4 && position < length) carry_[carried_++] = data[position++];
    if (carried_ < 4) return true;
    startPacket(carry_);
    carried_ = 0;
  }
  while (position < length) {
    if (remaining_ <= 0) {
      if (length - position < 4) {
        while (position < length) carry_[carried_++] = data[position++];
        break;
      }
      startPacket(data + position);
      position += 4;
      continue;
    }
    const size_t left = length - position;
    const size_t piece = left < static_cast<size_t>(remaining_) ? left : static_cast<size_t>(remaining_);
    const bool last = left >= static_cast<size_t>(remaining_);
    if (!dumpName_.empty()) DumpRaw(dumpName_.c_str(), kDumpAxisRx, axis_, data + position, piece);
    if (handlers_[axis_])
      handlers_[axis_](axis_, data + position, piece, last);
    else
      LogLine("Got unhandled AXIS Pkt from %02x with length %d/%d bytes", axis_, static_cast<int>(piece),
              static_cast<int>(packetWords_) * 4);
    remaining_ -= static_cast<int32_t>(piece);
    position += piece;
  }
  return true;
}

}  // namespace zqpkt
