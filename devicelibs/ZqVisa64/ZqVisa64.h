#pragma once

#include <cstdint>

// Stand-in for the maker's instrument library of its own oscilloscopes
// (built twice: libZqVisa64.so and the older libZqTS2KVisa64.so, which has
// no viSelectAppType). It talks to one instrument over TCP at the address
// in ZQ_VISA_ADDRESS ("host:port", default 127.0.0.1:5026): each command
// goes out as one line; the instrument acknowledges it with one byte (1
// accepted, 0 refused) and answers a query (a command ending in "?") with a
// 32-bit little-endian length and that many bytes.

#define ZQVISA_API extern "C" __attribute__((visibility("default")))

// viErrCode while the library is still starting, and when the instrument's
// software does not match the library.
constexpr int ZQVI_DLL_NOT_READY = 9999;
constexpr int ZQVI_VERSION_MISMATCH = 7;
// The application type the analyzer software announces.
constexpr int ZQVI_APP_TYPE_LA = 101;

using ZqViOpenRMFn = int (*)(int64_t);
using ZqViCloseRMFn = void (*)();
using ZqViWriteFn = int (*)(const char*);
using ZqViReadFn = int (*)(char*, int);
using ZqViErrCodeFn = int (*)();
using ZqViSelectAppTypeFn = int (*)(int);

// Nonzero: the instrument is open.
ZQVISA_API int viOpenRM(int64_t reserved);
ZQVISA_API void viCloseRM();
// Nonzero: the instrument accepted the command.
ZQVISA_API int viWrite(const char* command);
// The length of the answer (at most size bytes kept); 0 when none came.
ZQVISA_API int viRead(char* buffer, int size);
// 0 ready, ZQVI_DLL_NOT_READY, ZQVI_VERSION_MISMATCH, or 2 no instrument.
ZQVISA_API int viErrCode();
