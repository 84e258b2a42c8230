#include "pa/capture/PALoggerHeader.h"

const char PALoggerHeader::kText[] = "Telvo Logger File V02\n";

void PALoggerHeader::InitNew(quint32 protocolId) {
  Clear();
  SetU32(kSizeAt, kSize);
  std::memcpy(bytes + kTextAt, kText, sizeof kText);  // with its terminating zero
  SetU16(kTagAt, kTag);
  SetU32(kProtocolIdAt, protocolId);
  SetI64(kZero64At, 0);
  SetU32(kOneAt, 1);
}
