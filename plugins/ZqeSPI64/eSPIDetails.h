#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pa/espi/eSPIOobCollector.h"
#include "pa/espi/eSPIRpmcCollector.h"

// The field detail decoders of the eSPI report: each turns what a report
// line carried (a status word, a configuration register value, virtual
// wires, an EC/KBC port access, an OOB message, RPMC bytes) into extra lines
// of cells. The tables are data, kept in eSPIDetails.cpp.
namespace espi {

struct DetailCell {
  int column;
  std::string text;
  int item;  // report colour item
};
using DetailLine = std::vector<DetailCell>;

void StatusBitLines(uint16_t status, std::vector<DetailLine>& out);
// Register fields of a GET/SET_CONFIGURATION access; nothing for an
// address outside the register map.
void ConfigRegisterLines(uint32_t address, uint32_t value, std::vector<DetailLine>& out);
// One virtual-wire group with its data byte; nothing for an unknown index.
void VWireLines(uint8_t index, uint8_t data, std::vector<DetailLine>& out);
// A short I/O access to an EC or KBC port (60h, 62h, 64h, 66h); nothing
// for other ports. lastCommand is the byte last written to a command port.
void EcKbcLines(uint16_t port, bool read, uint8_t data, uint8_t lastCommand, std::vector<DetailLine>& out);
void OobLines(const eSPIOobCollector& oob, std::vector<DetailLine>& out);
void RpmcLines(const eSPIRpmcCollector& rpmc, std::vector<DetailLine>& out);

// The name of a configuration register address ("Reserved" when none).
const char* ConfigRegisterName(uint32_t address);

}  // namespace espi
