#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "DecoderPluginApi.h"
#include "cResultList.h"
#include "eSPISettings.h"
#include "eSPITables.h"
#include "pa/espi/eSPIByteBuffer.h"

class cTrWave;

// The eSPI decoder context: walks CS#, SCK and I/O[3:0] transaction by
// transaction (command phase, turn-around, response phase) and stores one
// row per field in two result lists: a header word (kind, opcode, alert,
// category, last EC/KBC command byte) and a value word, both at the same
// sample position. One context serves one decode at a time; the report is
// written from the rows afterwards (eSPIReport).
class eSPIDecoder {
 public:
  eSPIDecoder();
  ~eSPIDecoder();
  eSPIDecoder(const eSPIDecoder&) = delete;
  eSPIDecoder& operator=(const eSPIDecoder&) = delete;

  // Live decoding: the lists forward to the host's (positions 0, values 1).
  void RouteLists(PluginCallbackTable* table);

  // Decodes the record's range. False when the host has no data, on abort,
  // or when the lists end up unequal.
  bool Decode(_PLUGINCFG* cfg);

  cResultList32& Values() { return values_; }
  cResultList64& Positions() { return positions_; }
  // The report block of the last report, released with the context.
  void SetReportHandle(void* handle);

  // The data lines a decode used at its start (after detection).
  int StartDataLines() const { return startLines_; }

  static uint32_t HeaderWord(int kind, uint8_t opcode, bool alert, int32_t category, uint8_t ecCommand);

 private:
  enum Edge { kEdgeRising, kEdgeFalling, kEdgePrevious };
  enum Dir { kFromController, kFromTarget, kDirPrevious };
  enum { kReadOk = 0, kEndOfData = -1, kReleased = -2 };

  struct Link {
    int dataLines = 1;
    int alertMode = 0;
  };

  int DetectDataLines();
  bool RunPhases();
  int ReadUnit(Edge edge, Dir dir, int clocks, uint32_t* value, int64_t* firstEdge);
  int ReadByte(Edge edge, Dir dir, uint8_t* byte, int64_t* firstEdge);
  bool CsInactive(const uint8_t* sample) const;
  bool AlertLow(const uint8_t* sample) const;
  void AppendRow(int64_t position, int kind, uint32_t value, bool alert = false);
  void ResetLink();
  Edge ResponseEdge() const { return settings_.risingResponse ? kEdgeRising : kEdgeFalling; }
  bool Peek(int64_t time, uint8_t* sample);

  int HandleOpcode();
  int HandleHeader(bool response);
  int HandleAddress(int bytes);
  int HandleData(bool response);
  int HandleCrc(bool response);
  int HandleTurnAround();
  int HandleResponse();
  int HandleStatus();
  int HandleVWire(bool response);
  int HandleReserved();
  int Finish(int result);

  cResultList32 values_;
  cResultList64 positions_;
  void* reportHandle_ = nullptr;

  _PLUGINCFG* cfg_ = nullptr;
  espi::eSPIDecodeSettings settings_;
  std::unique_ptr<cTrWave> wave_;
  std::unique_ptr<cTrWave> csWave_;
  uint8_t sample_[16] = {};
  int64_t now_ = 0;
  int64_t lastSckChange_ = -2;
  Edge lastEdge_ = kEdgeRising;
  Dir lastDir_ = kFromController;
  Link active_;
  Link pending_;
  int startLines_ = 1;

  // Transaction state.
  const espi::eSPIOpcode* opcode_ = nullptr;
  uint8_t opcodeByte_ = 0;
  const espi::eSPICycleType* cycle_ = nullptr;
  int32_t category_ = espi::kCatUnknown;
  uint32_t address_ = 0;
  uint8_t ecCommand_ = 0;
  bool resetPending_ = false;
  bool trackConfig_ = false;
  bool configAddressKnown_ = false;
  uint32_t configAddress_ = 0;
  uint32_t configData_ = 0;
  eSPIByteBuffer crc_;
  bool collectEdges_ = false;
  std::vector<int64_t> edgeTimes_;

  // Last row appended, for the IDLE and RESET rules.
  bool haveLast_ = false;
  uint32_t lastHeader_ = 0;
};
