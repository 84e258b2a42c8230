#pragma once

#include <cstdint>
#include <vector>

#include "pa/espi/eSPIByteBuffer.h"

// The SMBus targets that eSPI OOB messages tunnel to, with the commands each
// one answers and the names of their fixed request and response bytes.
struct eSPIOobCommand {
  uint8_t code;
  const char* name;
  std::vector<const char*> requestFields;
  std::vector<const char*> responseFields;
};

struct eSPIOobTarget {
  uint8_t address;  // bit 0 clear
  const char* name;
  std::vector<eSPIOobCommand> commands;
};

// Collects the bytes of one OOB message (tunnelled SMBus packet) and names
// its parts: the target by the destination address of an upstream message
// (GET_OOB) or by the source address of a downstream one (PUT_OOB), and the
// command by its code, which selects the request or the response fields.
class eSPIOobCollector {
 public:
  void Reset();
  void Enable(bool downstream);
  void Append(uint8_t byte);

  bool Enabled() const { return enabled_; }
  bool Downstream() const { return downstream_; }
  const eSPIByteBuffer& Bytes() const { return bytes_; }

  // Bit 0 of the address is ignored; null when no target has it.
  static const eSPIOobTarget* FindTarget(uint8_t address);
  // The command of a target, null when the target has none of that code.
  static const eSPIOobCommand* FindCommand(const eSPIOobTarget* target, uint8_t code);
  // The field names of a command in the collector's direction.
  const std::vector<const char*>* Fields(const eSPIOobCommand* command) const;

 private:
  eSPIByteBuffer bytes_;
  bool enabled_ = false;
  bool downstream_ = false;
};
