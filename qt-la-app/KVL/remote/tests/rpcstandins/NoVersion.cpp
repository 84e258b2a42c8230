// A server library that lacks its version export: the transport refuses it.
#include <cstdint>

extern "C" bool Start(uint16_t) { return true; }
extern "C" void Close() {}
extern "C" bool IsListening() { return false; }
extern "C" void SetHandler(int, void*) {}
