#pragma once

#include <cstdint>

// Exported interface of the firmware pack reader libZqDataMng64.so. Entry
// indexes run from 0 to FW_GetModeNum() - 1; every function returns 0 while
// no pack is open. Buffers are the caller's: FW_GetCode writes at most the
// size that FW_GetCodeSize reported for the entry, FW_GetDemoData at most
// FW_GetDemoSize, FW_GetName 16 bytes, FW_GetFWFileFullPath 260 bytes.
#define ZQDATAMNG_API extern "C" __attribute__((visibility("default")))

ZQDATAMNG_API void Init();
ZQDATAMNG_API void Close();
// Opens a pack: an absolute path as given, else the name in the program's
// folder, else in this library's folder. Null means "LAFwPack.bin".
ZQDATAMNG_API int FW_Init(const char* packName);
ZQDATAMNG_API int FW_Close();
ZQDATAMNG_API int FW_GetModeNum();
ZQDATAMNG_API int FW_GetIndex(uint32_t uniqueId);
ZQDATAMNG_API uint32_t FW_GetUniqueID(int index);
ZQDATAMNG_API int FW_GetName(int index, char* out);
ZQDATAMNG_API int FW_GetType(int index);
ZQDATAMNG_API int FW_GetCodeSize(int index);
ZQDATAMNG_API int FW_GetCode(int index, uint8_t* out);
ZQDATAMNG_API int FW_GetDemoSize(int index);
ZQDATAMNG_API int FW_GetDemoData(int index, uint8_t* out);
ZQDATAMNG_API int FW_GetNomalFreq(int index, uint32_t* out);
ZQDATAMNG_API int FW_GetNomalFreqSize(int index);
ZQDATAMNG_API int FW_GetNomalChMode(int index, char* out);
ZQDATAMNG_API int FW_GetNomalChModeSize(int index);
ZQDATAMNG_API int FW_GetTrFreq(int index, uint32_t* out);
ZQDATAMNG_API int FW_GetTrFreqSize(int index);
ZQDATAMNG_API int FW_GetTrChMode(int index, char* out);
ZQDATAMNG_API int FW_GetTrChModeSize(int index);
ZQDATAMNG_API int FW_GetTrigList(int index, const char** out);
ZQDATAMNG_API int FW_GetTrigListSize(int index);
ZQDATAMNG_API int FW_GetFWFileFullPath(char* out);
