#pragma once

#include <cstdint>

// The gRPC server library of the remote-control server (libZqRPC64.so). It
// serves the ZqVisa service of zqvisa.proto and hands every call to one of
// five handlers that the program registers; a handler blocks until the
// program has an answer. The library runs the calls on its own threads.

#define ZQRPC_API extern "C" __attribute__((visibility("default")))

// Handler ids of SetHandler and their signatures; each returns a status
// (0 success). Lengths and counts are 64-bit.
constexpr int ZQRPC_HANDLER_WRITE = 0;
constexpr int ZQRPC_HANDLER_READ = 1;
constexpr int ZQRPC_HANDLER_WAIT_STATUS = 2;
constexpr int ZQRPC_HANDLER_SEND_JSON = 3;
constexpr int ZQRPC_HANDLER_REQUEST_JSON = 4;
constexpr int ZQRPC_HANDLER_COUNT = 5;

// The status a call gets while no handler is registered for it.
constexpr uint32_t ZQRPC_NO_HANDLER = 1000;
// Longest reply a client may ask for in one Read or RequestJson: a client
// cannot make the library reserve more than this.
constexpr int64_t ZQRPC_MAX_READ = 64 * 1024 * 1024;

using ZqRpcWriteHandler = uint32_t (*)(uint32_t* jobId, const char* command);
using ZqRpcReadHandler = uint32_t (*)(uint32_t jobId, char* buffer, int64_t length, int64_t* outLength);
using ZqRpcWaitStatusHandler = uint32_t (*)();
using ZqRpcSendJsonHandler = uint32_t (*)(uint32_t jobId, const char* json);
using ZqRpcRequestJsonHandler = uint32_t (*)(uint32_t jobId, int32_t configType, char* buffer, int64_t count,
                                             int64_t* outLength);

using ZqRpcStartFn = bool (*)(uint16_t port);
using ZqRpcStartAtFn = bool (*)(const char* address, uint16_t port);
using ZqRpcCloseFn = void (*)();
using ZqRpcIsListeningFn = bool (*)();
using ZqRpcSetHandlerFn = void (*)(int id, void* handler);
using ZqRpcVersionFn = const char* (*)();
using ZqRpcGetPortFn = uint16_t (*)();
using ZqRpcGetErrorFn = const char* (*)();

// Listens on 127.0.0.1 at the port; false when the port cannot be taken or
// a server already runs.
ZQRPC_API bool Start(uint16_t port);
// Listens on the given IPv4 address (the user's explicit choice) at the port.
ZQRPC_API bool StartAt(const char* address, uint16_t port);
// Stops the server: calls in progress are cancelled, and every thread that
// may run a handler has ended when it returns.
ZQRPC_API void Close();
ZQRPC_API bool IsListening();
// id 0 to 4, handler of the matching signature above (null clears it).
ZQRPC_API void SetHandler(int id, void* handler);
ZQRPC_API const char* get_version_string();
// The port listened on, 0 when stopped.
ZQRPC_API uint16_t GetPort();
// Why the last Start failed (empty after a successful one).
ZQRPC_API const char* GetError();
