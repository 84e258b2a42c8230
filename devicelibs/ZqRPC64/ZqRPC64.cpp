// The exported C interface of the library over its one server.
#include "ZqRPC64.h"

#include <grpcpp/version_info.h>
#include <mutex>

#include <string>

#include "ZqRpcServer.h"

namespace {
// GetError hands out a C string that stays valid until the next call.
std::mutex errorMutex;
std::string errorText;
}  // namespace

ZQRPC_API bool Start(uint16_t port) { return ZqRpcServer::Instance().Start("127.0.0.1", port); }

ZQRPC_API bool StartAt(const char* address, uint16_t port) {
  return ZqRpcServer::Instance().Start(address ? address : "", port);
}

ZQRPC_API void Close() { ZqRpcServer::Instance().Close(); }

ZQRPC_API bool IsListening() { return ZqRpcServer::Instance().IsListening(); }

ZQRPC_API void SetHandler(int id, void* handler) { ZqRpcServer::Instance().SetHandler(id, handler); }

ZQRPC_API const char* get_version_string() { return "ZqRPC64 1.0 (gRPC " GRPC_CPP_VERSION_STRING ")"; }

ZQRPC_API uint16_t GetPort() { return ZqRpcServer::Instance().Port(); }

ZQRPC_API const char* GetError() {
  std::lock_guard<std::mutex> lock(errorMutex);
  errorText = ZqRpcServer::Instance().Error();
  return errorText.c_str();
}
