#pragma once

#include <cstdint>

// The five handlers the library transport hands to libZqRPC64.so: plain
// functions that reach the live server core through its process-wide
// pointer and answer 1000 when there is none. They run on the library's
// threads.
namespace ZqVISARPCHandlers {
constexpr uint32_t NoCore = 1000;

uint32_t Write(uint32_t* jobId, const char* command);
uint32_t Read(uint32_t jobId, char* buffer, int64_t length, int64_t* outLength);
uint32_t WaitStatus();
uint32_t SendJson(uint32_t jobId, const char* json);
// The library's order of arguments; the core takes the count first.
uint32_t RequestJson(uint32_t jobId, int32_t configType, char* buffer, int64_t count, int64_t* outLength);
}  // namespace ZqVISARPCHandlers
