#pragma once
// The names of DALI command codes: control-gear commands and special
// commands of IEC 62386-102, and device, instance and special commands of
// IEC 62386-103. The DALI trigger's condition editor builds its lists from
// them and the protocol-analyzer DALI module names decoded commands with
// them. Names are UTF-8; an index past a table's end reads as an empty
// name.
#include <cstdint>

struct DaliSpecialCommand {
  uint32_t code;
  const char* name;
};

namespace DaliCommandNames {

// Records 0 to 15 of the 102 special-command table are unused (code 0, no
// name); records 16 to 47 carry the codes 256 to 287.
constexpr int kSpecial102Count = 48;
constexpr int kSpecial102First = 16;

// Table 1: the 256 commands of a 102 forward frame, by data byte.
const char* Command102(int code);
// Table 2 by record index; null outside 0..47.
const DaliSpecialCommand* Special102(int index);
// Table 3: device commands of a 103 frame, by opcode byte (73 names).
const char* DeviceCommand103(int opcode);
// Table 4: instance commands of a 103 frame, by opcode byte (147 names).
const char* InstanceCommand103(int opcode);
// Table 5: 103 special commands, by their second byte (256 names).
const char* SpecialCommand103(int index);
int DeviceCommand103Count();
int InstanceCommand103Count();

}  // namespace DaliCommandNames
