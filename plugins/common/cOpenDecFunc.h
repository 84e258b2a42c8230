#pragma once

#include <cstdint>

#include "DecoderPluginApi.h"

class cRptWriter;
class cTrWave;
struct PluginConfig;

// The object through which a decoder of an adapter plug-in talks to the
// host during one call: the host record and the plug-in record, the
// waveform reader and report writer of the decode, progress and the stop
// question. Every operation is a guarded forward that fails softly and
// leaves an error code for the last operation (ErrorCode).
class cOpenDecFunc {
 public:
  enum Error : int32_t {
    kNoError = 0,
    kNoHostRecord = 1,
    kNoObject = 2,
    kBadColumn = 3,
    kNullText = 4,
    kBadColour = 5,
    kNullBuffer = 9
  };

  cOpenDecFunc() = default;
  // Writes the plug-in record back into the host record when asked to.
  ~cOpenDecFunc();
  cOpenDecFunc(const cOpenDecFunc&) = delete;
  cOpenDecFunc& operator=(const cOpenDecFunc&) = delete;

  bool SetHostConfig(_PLUGINCFG* host);
  void SetPluginConfig(PluginConfig* record) { pluginRecord_ = record; }
  void SetWriteBack(bool on) { writeBack_ = on; }
  // Takes the host record of the context stored in the plug-in record.
  cOpenDecFunc* AttachInternalConfig(PluginConfig* record);
  _PLUGINCFG* HostConfig() const { return host_; }
  PluginConfig* InternalConfig() const { return pluginRecord_; }
  int32_t ErrorCode() const { return error_; }

  bool OpenWave(int64_t start, int64_t end);
  bool CloseWave();
  int64_t WaveStartTime();
  int64_t WaveEndTime();
  bool ReadSample(const int64_t* time, uint8_t* sample);
  bool NextTransition(int64_t* time, uint8_t* sample);
  // Bit 0: the host has no data; bit 1: a stop was asked for. 1 without host.
  int32_t CheckAbort();

  bool OpenReport(int32_t rowEstimate, uint8_t toTempFile);
  bool WriteReportHeader();
  void WriteReportRow();
  void* CloseReport();
  bool SetReportColor(int32_t pair, int32_t textColor, int32_t backColor);
  void SetReportTime(int64_t time);
  bool SetReportCellColor(int32_t column, int32_t pair);
  bool SetReportCell(int32_t column, const char* text);
  bool SetReportColumnTitle(int32_t column, const char* text);

  void SetProgressRange(int32_t start, int32_t end, int64_t total);
  void SetProgress(int64_t position);

 private:
  cTrWave* reader_ = nullptr;
  int64_t progressStart_ = 0;
  int64_t progressEnd_ = 0;
  int64_t progressTotal_ = 0;
  cRptWriter* writer_ = nullptr;
  _PLUGINCFG* host_ = nullptr;
  PluginConfig* pluginRecord_ = nullptr;
  uint8_t writeBack_ = 1;
  int32_t error_ = kNoError;
};
