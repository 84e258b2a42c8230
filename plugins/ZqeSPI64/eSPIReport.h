#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DecoderPluginApi.h"
#include "cResultList.h"
#include "eSPIAddressFilter.h"
#include "eSPIDetails.h"
#include "eSPITables.h"
#include "pa/espi/eSPIOobCollector.h"
#include "pa/espi/eSPIRpmcCollector.h"

class cRptWriter;

// The decode report of the eSPI decoder: replays the rows of a decode and
// writes one report line per command and per response of each transaction,
// extra lines for long data and for the field details the settings ask for,
// with the display filter or an address filter applied. In raw-bytes mode
// the lines are the bare bytes, eight per line.
class eSPIReport {
 public:
  eSPIReport(_PLUGINCFG* cfg, cResultList32& values, cResultList64& positions, bool live);

  // Writes the report into the host's report block (or live sink); the
  // block's handle, null when none could be opened.
  void* Write();

  // "1us 234ns 567ps " and so on: a position against time zero.
  static std::string TimeText(int64_t position, const _PLUGINCFG* cfg);
  // The text of the CRC-mismatch message.
  static std::string CrcSummary(int count, const std::vector<std::string>& times);

 private:
  struct Row {
    uint32_t header;
    uint32_t value;
    int64_t position;
    int kind() const { return int(header & 0xFF); }
  };
  struct Line {
    bool open = false;
    int64_t time = 0;
    std::string cells[17];
    int items[17];
    int byteColumn = 0;
    std::string ascii;
    int vwireColumn = 0;
    // Details waiting for the line to be written.
    int status = -1;
    bool config = false;
    uint32_t configAddress = 0;
    uint32_t configValue = 0;
    std::vector<std::pair<uint8_t, uint8_t>> wires;
    bool ec = false;
    uint16_t ecPort = 0;
    bool ecRead = false;
    uint8_t ecData = 0;
    uint8_t ecCommand = 0;
  };

  bool RowAt(int64_t index, Row& row);
  bool Abort() const;
  // Filter decision for the transaction that starts at row index; the index
  // of its last row (the response CRC) through last.
  bool Shown(int64_t index, int64_t* last);
  void WriteDecoded();
  void WriteRaw(cRptWriter& writer);
  void StartLine(int64_t time);
  void FlushLine(bool details);
  void AddByte(const Row& row, int item);
  void SetCell(int column, const std::string& text, int item);
  std::string Value(uint32_t value, int bits) const;
  void Progress(int64_t done);

  _PLUGINCFG* cfg_;
  cResultList32& values_;
  cResultList64& positions_;
  bool live_;
  int64_t rows_ = 0;
  cRptWriter* writer_ = nullptr;
  Line line_;
  bool singleRow_ = false;
  uint32_t pin_ = 0, display_ = 0;
  uint16_t filterOptions_ = 0;

  // Filter.
  int filterType_ = 0;
  bool filterUsable_ = false;
  std::vector<espi::eSPIFilterRecord> records_;
  bool showMatches_ = true;

  // Replay state.
  const espi::eSPIOpcode* opcode_ = nullptr;
  uint8_t opcodeByte_ = 0;
  int lastStatus_ = -1;
  int previousStatus_ = -1;
  int waitStates_ = 0;
  bool lastWasWait_ = false;
  uint64_t lineAddress_ = 0;
  bool lineHasAddress_ = false;
  int extraLines_ = 0;
  bool trackConfig_ = false;
  uint32_t configAddress_ = 0;
  uint32_t configData_ = 0;
  int configBytes_ = 0;
  uint16_t ioPort_ = 0;
  eSPIOobCollector oob_;
  eSPIRpmcCollector rpmc_;
  bool oobPending_ = false;
  bool rpmcPending_ = false;
  int crcMismatches_ = 0;
  std::vector<int64_t> mismatchPositions_;
};
