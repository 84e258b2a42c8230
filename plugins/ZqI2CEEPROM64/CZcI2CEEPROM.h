#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"
#include "cResultList.h"

class cRptWriter;

// The 24-series EEPROM decoder: on the bit front end that it shares with
// the I2C decoder it splits the device-address byte into the fields of an
// EEPROM control byte (control code and chip select, or the 24LCS61/62
// command fields, or a plain 7-bit or 8-bit address), tags the first bytes
// of a write as word address (or high and low address) and marks bytes cut
// short by a STOP; and it writes the decode report from those items.
//
// Item k lasts from its own time to the time of item k + 1; a complete run
// ends with an idle item at the end of the range. An item word is a flag
// combination (the kItem* words of EepromSettings.h) with the value in the
// low byte.
class CZcI2CEEPROM {
 public:
  CZcI2CEEPROM();
  virtual ~CZcI2CEEPROM();
  CZcI2CEEPROM(const CZcI2CEEPROM&) = delete;
  CZcI2CEEPROM& operator=(const CZcI2CEEPROM&) = delete;

  // Live decoding: both lists forward to the host's lists (time list 0,
  // value list 1).
  void RouteLists(PluginCallbackTable* table);

  // 1 when the whole range was decoded, 0 when there was nothing to decode
  // (host's answer, empty range, no sample rate) or the run was aborted;
  // then the lists are empty (the host's answer leaves them untouched).
  int Decode(_PLUGINCFG* cfg);
  void BuildReport(_PLUGINCFG* cfg);

  cResultList32& Values() { return values_; }
  cResultList64& Times() { return times_; }
  int LastResult() const { return result_; }

 private:
  int DecodeBus(_PLUGINCFG* cfg);
  void WriteReport(cRptWriter& writer);
  void Append(int64_t time, uint32_t word) {
    times_.Append(time);
    values_.Append(word);
  }

  cResultList32 values_;
  cResultList64 times_;
  _PLUGINCFG* cfg_ = nullptr;
  int result_ = 0;
  int64_t rangeStart_ = 0;
  int64_t rangeEnd_ = 0;
  void* reportHandle_ = nullptr;
  bool live_ = false;
};
