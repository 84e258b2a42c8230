#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "ZqRPC64.h"

namespace grpc {
class Server;
}
class ZqVisaService;

// The one server of the library: a synchronous gRPC server whose service
// hands each call to the registered handlers. Start and Close come from the
// program's GUI thread; the handlers are read by the server's threads.
class ZqRpcServer {
 public:
  static ZqRpcServer& Instance();

  bool Start(const std::string& address, uint16_t port);
  void Close();
  bool IsListening() const;
  uint16_t Port() const;
  std::string Error() const;

  void SetHandler(int id, void* handler);
  void* Handler(int id) const;

 private:
  ZqRpcServer();
  ~ZqRpcServer();

  mutable std::mutex mutex_;
  std::unique_ptr<ZqVisaService> service_;
  std::unique_ptr<grpc::Server> server_;
  uint16_t port_ = 0;
  std::string error_;
  std::atomic<void*> handlers_[ZQRPC_HANDLER_COUNT] = {};
};
