#include "pa/espi/eSPIOobCollector.h"

namespace {

std::vector<eSPIOobCommand> CreditCommands() {
  return {
      {0xF0, "OOB Credit Init", {"FW OOB Initial Credit"}, {"FW OOB Initial Credit"}},
      {0xF1, "OOB Credit Init", {"FW OOB Initial Credit"}, {"FW OOB Initial Credit"}},
      {0xF2, "OOB Credit increment", {"FW OOB Credit Increment"}, {"FW OOB Credit Increment"}},
      {0xF3, "OOB Credit increment", {"FW OOB Credit Increment"}, {"FW OOB Credit Increment"}},
  };
}

std::vector<eSPIOobCommand> MctpCommands() {
  const std::vector<const char*> mctp = {"Header Version", "Dst Endpoint ID", "Src Endpoint ID", "Flag",
                                         "IC/Msg Type"};
  std::vector<eSPIOobCommand> commands = {{0x0F, "MCTP", mctp, mctp}};
  for (eSPIOobCommand& c : CreditCommands()) commands.push_back(c);
  return commands;
}

const std::vector<eSPIOobTarget>& Targets() {
  static const std::vector<eSPIOobTarget> targets = [] {
    const std::vector<const char*> rtc = {"DM/HF/DS",    "Second",       "Minute", "Hour",
                                          "Day of week", "Day of month", "Month",  "Year"};
    std::vector<eSPIOobCommand> peci = {
        {0x01,
         "PECI Command",
         {"PECI Target Address", "Write Length", "Read Length", "1st Data (Command)"},
         {"PECI Response/Error Status", "1st Data (Opt. PECI Completion Code)"}}};
    for (eSPIOobCommand& c : CreditCommands()) peci.push_back(c);
    return std::vector<eSPIOobTarget>{
        {0x02,
         "PCH/SoC eSPI-MC (hardware) Request Handler",
         {{0x01, "Get_Temperature", {"Temperature"}, {"Temperature"}}, {0x02, "Get_RTC_Time", rtc, rtc}}},
        {0x0E, "eSPI Slave 0 / EC", {}},
        {0x10, "PCH/SoC Intel ME FW SMBus Request Handler", MctpCommands()},
        {0x20, "Intel PCH PECI SMBus MCTP", peci},
        {0x30, "Intel PCH IE SMBus MCTP", MctpCommands()},
    };
  }();
  return targets;
}

}  // namespace

void eSPIOobCollector::Reset() {
  bytes_.Clear();
  enabled_ = false;
  downstream_ = false;
}

void eSPIOobCollector::Enable(bool downstream) {
  bytes_.Clear();
  enabled_ = true;
  downstream_ = downstream;
}

void eSPIOobCollector::Append(uint8_t byte) {
  if (enabled_) bytes_.Append(byte);
}

const eSPIOobTarget* eSPIOobCollector::FindTarget(uint8_t address) {
  for (const eSPIOobTarget& target : Targets())
    if (target.address == (address & 0xFE)) return &target;
  return nullptr;
}

const eSPIOobCommand* eSPIOobCollector::FindCommand(const eSPIOobTarget* target, uint8_t code) {
  if (!target) return nullptr;
  for (const eSPIOobCommand& command : target->commands)
    if (command.code == code) return &command;
  return nullptr;
}

const std::vector<const char*>* eSPIOobCollector::Fields(const eSPIOobCommand* command) const {
  if (!command) return nullptr;
  return downstream_ ? &command->responseFields : &command->requestFields;
}
