#pragma once

#include <cstdint>
#include <string>

#include "PluginExtParam.h"

// Side files of a decoder kept inside the host's decoder configuration: a
// block "ZQEP" | version u16 | kind u16 | payload length u32 | CRC-32 u32 |
// payload (little-endian), whose payload is a JSON document
// {"files":{"<item>":{"enc":"base64","data":"..."}}}. The decoder reads an
// item as a file in a private cache folder and stores edited files back,
// handing each new block to the host. A null descriptor means the host keeps
// no block: the decoder then uses its files on disk.

// Results of the block check (ExtParamCheckBlock, ExtParamStatus).
enum ExtParamCheck : int32_t {
  kExtParamValid = 0,
  kExtParamEmpty = 1,
  kExtParamNoDescriptor = 2,
  kExtParamBadTag = -1,
  kExtParamBadLength = -2,
  kExtParamBadCrc = -3,
  kExtParamBadVersion = -4,
  kExtParamBadJson = -5
};

int32_t ExtParamStatus(const PluginExtParam* descriptor);
// A path for the decoder to use for item name, in out; false when none.
bool ExtParamAccess(const PluginExtParam* descriptor, const char* name, const char* defaultPath, char* out,
                    int32_t outSize);
int32_t ExtParamStoreFile(const PluginExtParam* descriptor, const char* name, const char* path);
// 1 equal, 3 different, 2 unreadable file, 0 nothing to compare with.
int32_t ExtParamCompareFile(const PluginExtParam* descriptor, const char* name, const char* path);
void ExtParamDeleteEditCopy(const PluginExtParam* descriptor, const char* name);

int32_t ExtParamBuildBlock(const char* payload, int32_t length, uint16_t kind, char* out, int32_t outSize);
int32_t ExtParamCheckBlock(const char* block, int32_t length, const char** payload, int32_t* payloadLength,
                           uint16_t* kind);
int32_t ExtParamFindItem(const PluginExtParam* descriptor, const char* name, std::string* content,
                         bool* found);
bool ExtParamValidName(const char* name);
