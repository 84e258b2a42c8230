#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "DecoderPluginApi.h"
#include "SpiNandTableCursor.h"
#include "cResultList.h"

class cRptWriter;

// The SPI NAND decode report: one row per command (more for long data
// phases) with opcode, address, dummy, eight data columns, ASCII and memo;
// page addresses, wrap warnings and collapsed repeats in the memo; and a
// closing summary of the opcodes seen. It replays the decode's read-mode
// changes on a cursor of its own.
class SpiNandReport {
 public:
  SpiNandReport(_PLUGINCFG* cfg, cResultList32& words, cResultList64& times, cRptWriter& writer);
  void Write();

 private:
  struct Item {
    int kind;
    int row;
    int mode;
    uint32_t value;
    int64_t time;
  };
  Item ItemAt(int64_t index);
  std::string Format(uint32_t value, int bits) const;
  std::string Duration(int64_t from, int64_t to) const;
  void WriteHeader();
  void DefaultSlots();
  void NewRow(int64_t time);
  void FlushRow();
  void CloseRun(int64_t time, bool writeRow);
  void OnOpcode(const Item& item, int64_t& index, int64_t entries);
  void OnAddress(const Item& item);
  void OnData(const Item& item);
  void OnPair(const Item& item);
  void PageMemo();
  std::string AddressCellText(int64_t address) const;
  bool MergeLookAhead(const Item& item, int64_t& index, int64_t entries);
  void VariantMemo(int64_t index, int64_t entries);

  _PLUGINCFG* cfg_;
  cResultList32& words_;
  cResultList64& times_;
  cRptWriter& writer_;
  SpiNandTableCursor cursor_;

  int dataCells_ = 0;
  std::string ascii_;
  std::string dummy_;
  int64_t pageBase_ = 0;
  int64_t pageMain_ = 2048;
  int64_t address_ = 0;     // N
  int64_t rowAddress_ = 0;  // V
  int64_t columnLimit_ = 0;
  int64_t wrapSize_ = 2048;
  bool tracking_ = false;
  bool showPage_ = false;
  bool physical_ = false;
  bool collapse_ = false;
  int previousKind_ = -1;
  uint32_t previousData_ = 0;
  int previousDirection_ = -1;
  int row_ = 0;
  int runCount_ = 0;
  int64_t runStart_ = 0;
  int64_t lastRowTime_ = 0;
  std::map<int, std::pair<std::string, int>> summary_;
};
