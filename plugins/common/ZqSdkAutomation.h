#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "DecoderPluginApi.h"

// The automation interface ("qzlaSDK" exports) that some plug-ins carry: an
// outside program loads the plug-in, registers its host operations, has a
// capture and a decode run through them, follows the progress and reads the
// decode report line by line and field by field. One state per loaded
// library; failures are reported through a last-error code.

extern "C" {

// Host operations of an automation client, in table order.
typedef struct SdkHostOps {
  int32_t (*GetError)(void);
  void* unused1;
  PluginBool (*StartCapture)(void* settings);
  PluginBool (*StopCapture)(void* argument);
  PluginBool (*IsCaptureReady)(void* argument);
  void* unused5;
  PluginBool (*Command)(uint32_t command, void* data);
  PluginBool (*LoadSettings)(void* argument, void* settings);
} SdkHostOps;

ZQ_PLUGIN_EXPORT int32_t qzlaSDKRegisterHost(const SdkHostOps* ops);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKInit(void);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKClose(void);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKGetLastErr(void);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKCapture(void* settings, const char* path);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKCaptureReady(void* argument);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKCaptureStop(void* argument);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKAnalysis(void);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKAnalysisFinished(void);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKAnalysisProgress(void);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKAnalysisStop(void);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKRdRPTInit(void);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKRdRPTClose(void);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKRdRPTLineNum(void);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKRdRPTFieldNum(void);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKRdRPTFieldName(int32_t field, char* name);
ZQ_PLUGIN_EXPORT uint8_t qzlaSDKRdRPTFieldID(int32_t field);
ZQ_PLUGIN_EXPORT int32_t qzlaSDKRdRPTFieldDataSize(int32_t field);
// value k of a line: its field id in type, its 8 bytes at *value.
ZQ_PLUGIN_EXPORT int32_t qzlaSDKRdRPTData(int32_t line, int32_t field, uint8_t* type, void** value);
ZQ_PLUGIN_EXPORT int64_t qzlaSDKRdRPTTimestamp(int32_t line);
}

namespace sdk {

constexpr uint32_t kCommandAnalysis = 0x31196108u;
constexpr uint32_t kCommandPrepareName = 0x96947217u;
constexpr uint32_t kCommandDecoderName = 0x96947218u;
constexpr int32_t kErrNoReport = 8193;
constexpr int32_t kErrLineRange = 8194;
constexpr int32_t kErrOtherDecoder = 8198;
constexpr int kMaxFields = 48;

// The decoder configuration handed to the host for a decode; its progress
// word is the automation progress.
_PLUGINCFG& AnalysisConfig();
bool StopRequested();
void SetFinished(bool finished);

// The automation report a decoder builds: fields first, then rows packed as
// 64-bit time, 8-bit field count, per field 8-bit id and, when the field
// has a size, 8 value bytes (little-endian).
struct Field {
  std::string name;  // at most 15 characters
  uint8_t id = 0;
  int32_t size = 0;
};
void BeginReport(const char* protocol, const std::vector<Field>& fields);
void AddRow(int64_t time, const std::vector<std::pair<uint8_t, uint64_t>>& values);
// The name a report file of this run would get.
std::string ReportName();
// Forgets the report and the path (tests).
void ResetAutomation();

}  // namespace sdk
