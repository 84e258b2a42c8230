/* A plain C program that loads the SPI plug-in by path, as an oscilloscope
 * program or an automation client outside QRX would, and checks the entry
 * points they use. Exit code 0 when every check holds. */
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "DecoderPluginApi.h"

typedef int32_t (*DsoDllInfoFn)(char* name, int32_t* flag);
typedef int32_t (*DsoAnalysisFn)(uint8_t* request, const uint16_t* samples);
typedef int32_t (*DsoDataConvFn)(uint64_t value, char* text, int32_t size, int32_t group);
typedef int32_t (*DsoFreeResFn)(uint8_t* request);
typedef int32_t (*SdkFn)(void);

static int failures = 0;

#define CHECK(condition, what)                 \
  do {                                         \
    if (!(condition)) {                        \
      fprintf(stderr, "FAILED: %s\n", (what)); \
      ++failures;                              \
    }                                          \
  } while (0)

static void put32(uint8_t* record, int offset, int32_t value) { memcpy(record + offset, &value, 4); }
static void put64(uint8_t* record, int offset, int64_t value) { memcpy(record + offset, &value, 8); }
static int32_t get32(const uint8_t* record, int offset) {
  int32_t value;
  memcpy(&value, record + offset, 4);
  return value;
}

/* 2-wire SPI on a 16-bit sample buffer at 100 MHz: SCK channel 0, SDA
 * channel 1, bytes MSB first sampled on rising edges, 4 samples per half
 * clock, each with a pause of pauseSamples after its fourth bit. */
static int appendByte(uint16_t* samples, int n, int capacity, uint8_t byte, int pauseSamples) {
  for (int bit = 7; bit >= 0; --bit) {
    const uint16_t sda = (uint16_t)(((byte >> bit) & 1) << 1);
    for (int k = 0; k < 4 && n < capacity; ++k) samples[n++] = sda;
    for (int k = 0; k < 4 && n < capacity; ++k) samples[n++] = (uint16_t)(sda | 1);
    if (bit == 4)
      for (int k = 0; k < pauseSamples && n < capacity; ++k) samples[n++] = sda;
  }
  for (int k = 0; k < 4 && n < capacity; ++k) samples[n++] = 0;
  return n;
}

/* A pause of 490 samples keeps 0xA5 in one frame under a 5 us (500-sample)
 * guard; one of 520 samples splits 0x3C, which then decodes as no word. */
static int buildTwoWireCapture(uint16_t* samples, int capacity) {
  int n = 0;
  for (int i = 0; i < 16 && n < capacity; ++i) samples[n++] = 0;
  n = appendByte(samples, n, capacity, 0xA5, 490);
  for (int i = 0; i < 600 && n < capacity; ++i) samples[n++] = 0;
  n = appendByte(samples, n, capacity, 0x3C, 520);
  for (int i = 0; i < 600 && n < capacity; ++i) samples[n++] = 0;
  return n;
}

typedef int32_t (*GetPluginInfoFn2)(PluginInfoRecord* info);

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s <path of ZqSPI64.so>\n", argv[0]);
    return 2;
  }
  void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    fprintf(stderr, "cannot load %s: %s\n", argv[1], dlerror());
    return 2;
  }
  DsoDllInfoFn info = (DsoDllInfoFn)dlsym(library, "DsoDllInfo");
  DsoAnalysisFn analysis = (DsoAnalysisFn)dlsym(library, "DsoAnalysis");
  DsoDataConvFn dataConv = (DsoDataConvFn)dlsym(library, "DsoDataConv");
  DsoFreeResFn freeRes = (DsoFreeResFn)dlsym(library, "DsoFreeRes");
  SdkFn stop = (SdkFn)dlsym(library, "qzlaSDKAnalysisStop");
  GetPluginInfoFn2 pluginInfo = (GetPluginInfoFn2)dlsym(library, "GetPluginInfo");
  CHECK(pluginInfo != NULL, "GetPluginInfo found");
  if (pluginInfo) {
    PluginInfoRecord record;
    memset(&record, 0xA5, sizeof record);
    CHECK(pluginInfo(&record) == 1, "GetPluginInfo answers 1");
    CHECK(strcmp(record.name, "SPI") == 0, "the plug-in is named SPI");
    CHECK(record.flags == 0x400000DCu, "flags 0x400000DC");
    CHECK(record.channelCount == 4, "4 channels");
    CHECK(record.decoderId == -1, "identifier -1");
  }
  SdkFn progress = (SdkFn)dlsym(library, "qzlaSDKAnalysisProgress");
  CHECK(info && analysis && dataConv && freeRes && stop && progress,
        "oscilloscope and automation exports found");
  if (failures) return 1;

  char name[32];
  memset(name, 'x', sizeof name);
  CHECK(info(name, NULL) == 0, "DsoDllInfo without a flag pointer answers 0");
  CHECK(strcmp(name, "DSPLUGINSPI") == 0, "DsoDllInfo fills the name anyway");
  int32_t flag = 0;
  CHECK(info(name, &flag) == 1 && flag == 1, "DsoDllInfo with both pointers answers 1 and sets the flag");

  /* Guard time halves 5 and 0x4000 OR-ed: 0x4005, 5 us. */
  static uint16_t samples[8192];
  const int count = buildTwoWireCapture(samples, 8192);
  uint8_t request[1276];
  memset(request, 0, sizeof request);
  put64(request, 76, 100000000);
  put32(request, 84, count);
  put32(request, 252, 0);
  put32(request, 260, 1);
  put32(request, 268, 2);
  put32(request, 272, 8);
  request[279] = 1;
  put32(request, 280, (0x4000 << 16) | 5);
  CHECK(analysis(request, samples) == 1, "DsoAnalysis decodes the 2-wire capture");
  CHECK(strcmp((const char*)request + 32, "SPI Bus") == 0, "the request is named SPI Bus");
  const int32_t items = get32(request, 112);
  CHECK(items >= 4, "a word record and an Idle marker");
  const uint32_t* values = NULL;
  memcpy(&values, request + 88, sizeof values);
  CHECK(values != NULL && values[0] == 1 && values[1] == 0xA5, "the word is 0xA5");
  int words = 0;
  for (int32_t i = 0; values && i < items;) {
    if (values[i] == 1) {
      ++words;
      i += 3;
    } else {
      ++i;
    }
  }
  CHECK(words == 1, "a 520-sample pause ends the frame (guard 500 samples), 490 does not");

  char text[64];
  CHECK(dataConv(0, text, sizeof text, 0) == 0, "an Idle entry has no colour");
  CHECK(strcmp(text, "I") == 0, "an Idle entry reads I");
  /* A group beyond 4 GiB would be cut by a 32-bit value: the whole address
   * goes through. */
  int32_t group[4] = {3, 1, 0xA5, 0};
  CHECK(dataConv((uint64_t)(uintptr_t)group, text, sizeof text, 1) == 1, "a word group has a colour");
  CHECK(strcmp(text, "A5") == 0, "the word group reads A5");

  put64(request, 104, 1);
  CHECK(freeRes(request) == 1 && get32(request, 112) == 0, "DsoFreeRes releases the results");

  CHECK(stop() == 1, "qzlaSDKAnalysisStop answers 1");
  CHECK(progress() == 1000, "progress is 1000 right after a stop");

  dlclose(library);
  if (failures == 0) printf("all checks passed\n");
  return failures == 0 ? 0 : 1;
}
