// A small decoder behind the export adapter, as an adapter plug-in has one.
// It reports what it was handed so the test can see the conversions:
// settings[0] picks a behaviour (1: the dialog accepts), DataConv answers the
// list it got as "count:first" with colour settings[1].first (-1 = none),
// and Analysis writes one item per change of channel 0 and a report row.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "DecoderEntryFunctions.h"
#include "cOpenDecFunc.h"
#include "cResultList.h"

namespace {

struct TestDecoder : cOpenDecFunc {
  cResultList64 positions;
  cResultList32 values;
};

std::unique_ptr<TestDecoder> Instance;
const int32_t Layout[] = {80, 0};

TestDecoder& Decoder(void* decoder, PluginConfig* record) {
  auto& d = decoder ? *static_cast<TestDecoder*>(decoder) : *Instance;
  d.AttachInternalConfig(record);
  return d;
}

}  // namespace

int32_t DecoderPluginInfo(int32_t* id, char* name, int32_t nameSize, const int32_t** reportLayout) {
  if (!Instance) Instance = std::make_unique<TestDecoder>();
  *id = -1;
  std::snprintf(name, size_t(nameSize), "AdapterTest");
  if (!*reportLayout) *reportLayout = Layout;
  return 3;
}

int32_t DecoderDisplayName(char* text, int32_t size) {
  std::snprintf(text, size_t(size), "Adapter Test");
  return 1;
}

int32_t DecoderQuickSet(int32_t* first, int32_t* second, int64_t* third) {
  *first = 3;
  *second = 1800;
  *third = 25000000;
  return 1;
}

int32_t QuickSetEntries = 2;

int32_t DecoderQuickSetCount(int32_t* count, int32_t* extra) {
  *count = QuickSetEntries;
  *extra = 77;
  return 1;
}

int32_t DecoderQuickSetItem(int32_t index, char* text, int32_t size) {
  std::snprintf(text, size_t(size), "E%d", int(index));
  return 1;
}

void DecoderConfigDialog(PluginConfig* record) {
  record->settings[2].first = 0x5EE;
  if (record->settings[0].first == 1) record->dialogResult = 1;
}

void DecoderDefaultSettings(PluginConfig* record) {
  record->channelMap[0].first = 0;
  record->settings[0].first = 0;
  record->settings[1].first = 5;
}

int32_t DecoderChannelName(PluginConfig* record, int32_t index, char* text, int32_t size) {
  if (index == 0) {
    std::snprintf(text, size_t(size), "SIG");
  } else {
    const int32_t* flat = &record->channelMap[0].first;
    std::snprintf(text, size_t(size), "%d", int(flat[index]));
  }
  return 1;
}

int32_t DecoderColumnTitles(PluginConfig*, char* text, int32_t* length) {
  std::snprintf(text, 64, "Clock,Value");
  if (length) *length = int32_t(std::strlen(text)) + 1;
  return 1;
}

int32_t DecoderAnalysis(void* decoder, PluginConfig* record, uint64_t** positions, int32_t** values) {
  TestDecoder& d = Decoder(decoder, record);
  d.positions.Reset();
  d.values.Reset();
  if (d.OpenWave(0, record->rangePoints[0])) {
    uint8_t sample[16];
    d.ReadSample(nullptr, sample);
    int64_t t = 0;
    d.SetProgressRange(0, 800, record->rangePoints[0]);
    while (d.NextTransition(&t, sample) && d.CheckAbort() == 0) {
      d.positions.Append(t);
      d.values.Append(sample[0]);
      d.SetProgress(t);
    }
    d.CloseWave();
  }
  *positions = reinterpret_cast<uint64_t*>(d.positions.Data());
  *values = reinterpret_cast<int32_t*>(d.values.Data());
  return int32_t(d.positions.Count());
}

int32_t DecoderWriteReport(void* decoder, PluginConfig* record) {
  TestDecoder& d = Decoder(decoder, record);
  if (!d.OpenReport(int32_t(d.positions.Count()), 0)) return 1;
  d.SetReportColumnTitle(0, "Value");
  d.SetReportColor(0, 0, 0xFFFFFF);
  d.WriteReportHeader();
  for (int64_t i = 0; i < d.positions.Count(); ++i) {
    d.SetReportTime(d.positions.At(i));
    d.SetReportCell(0, std::to_string(d.values.At(i)).c_str());
    d.WriteReportRow();
  }
  d.CloseReport();
  return 1;
}

int32_t DecoderDataConv(void* decoder, PluginConfig* record, const int32_t* list, char* text, int32_t size,
                        int32_t* colourIndex) {
  Decoder(decoder, record);
  std::snprintf(text, size_t(size), "%d:%X", int(list[0]), unsigned(list[1]));
  *colourIndex = record->settings[1].first;
  return 1;
}
