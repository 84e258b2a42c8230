#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PluginConfig.h"
#include "SafeSpiProtocol.h"
#include "cOpenDecFunc.h"
#include "cResultList.h"

// One CS assertion: the SCK edges seen and the bits of both lines taken on
// them (the first bit ends up highest).
struct SafeSpiFrame {
  int64_t start = 0;
  int64_t end = 0;
  int32_t leadingEdges = 0;
  uint64_t mosiLeading = 0;
  uint64_t mosiTrailing = 0;
  uint64_t misoLeading = 0;
  uint64_t misoTrailing = 0;
  int64_t leadingPositions[48] = {};
  int64_t trailingPositions[48] = {};
  bool cutOff = false;
};

// The worst case of one bus timing parameter over a decode.
struct SafeSpiTimingStat {
  uint64_t worstPs = 0;
  int64_t worstPosition = -1;
  int32_t violations = 0;
  int32_t measurements = 0;
};

// The SafeSPI decoder: CS, SCK, MOSI and MISO into framed, CRC-checked
// command and response fields (a time-ordered list of item codes with
// their sample positions), its report and the bus timing check.
class cZqSafeSPIAnalysis : public cOpenDecFunc {
 public:
  cZqSafeSPIAnalysis();
  ~cZqSafeSPIAnalysis();

  // Live work: positions forward to host list 0, items to host list 1.
  void RouteLists(PluginCallbackTable* table);

  // One whole run; the item count.
  int Analyse(PluginConfig* cfg, uint64_t** positions, int32_t** items);
  void MakeReport(PluginConfig* cfg);

  // The label of an item; 1 with a text, 0 without.
  static int FormatItem(const PluginConfig* cfg, const int32_t* list, char* buffer, int size, int* colour);

  // The report column widths of the settings, ended by 0.
  static int32_t ColumnWidths[16];
  static void UpdateColumnWidths(const PluginConfig* cfg);

  cResultList32& Items() { return items_; }
  cResultList64& Times() { return times_; }

 private:
  bool Run();
  void ResetState();
  void MeasureSckPeriods();
  void MeasureSck(bool csBefore, bool csNow, bool activeBefore, bool activeNow, int64_t t,
                  int64_t* lastLeading);
  uint32_t SckRateCode() const;
  void DecodeFrames();
  void ClockBit(bool leading, bool mosi, bool miso, int64_t position);
  void ProcessFrame();
  void ChooseFrameFormat(int* bits, bool* inFrame) const;
  int64_t QueueItem(int64_t position, uint32_t code);
  int64_t QueueItemAfter(int64_t position, uint32_t code);
  void CommitItems(size_t count);
  bool Asserted(const uint8_t* sample) const;
  bool Abort() { return (CheckAbort() & 2) != 0; }
  void MeasureBusTiming();
  void RecordTiming(int index, int64_t samples, int64_t position);
  void BuildReport();
  std::string FormatValue(uint32_t value, int width) const;

  cResultList32 items_;
  cResultList64 times_;
  std::vector<int64_t> queuePositions_;
  std::vector<uint32_t> queueCodes_;
  PluginConfig* cfg_ = nullptr;
  int csChannel_ = 0, sckChannel_ = 1, mosiChannel_ = 2, misoChannel_ = 3;
  int frameLength_ = 0, mode_ = 2, slaveAddress_ = 0;
  bool fixedFrame_ = false, csHigh_ = false, cpol_ = false, verifyCrc_ = true, zeroRule_ = false;
  bool frTyp_ = false, dataMiso_ = false, bothDirections_ = true, checkTiming_ = true;
  int64_t rangeStart_ = 0;
  int64_t rangeEnd_ = 0;
  SafeSpiHistogram* periodHistogram_;
  SafeSpiHistogram* activeHistogram_;
  double sckPeriod_ = 0;
  uint32_t sckFlags_ = 0;
  bool frameOpen_ = false;
  SafeSpiFrame frame_;
  bool previousRequest_ = false;
  uint32_t previousTarget_ = 0;
  int64_t waitingAnswer_ = -1;
  int64_t timingIndex_ = -1;
  SafeSpiTimingStat timing_[15];
  double samplePs_ = 0;
  void* reportHandle_ = nullptr;
  bool live_ = false;
};
