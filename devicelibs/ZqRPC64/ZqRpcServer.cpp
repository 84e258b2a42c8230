#include "ZqRpcServer.h"

#include <arpa/inet.h>
#include <grpcpp/grpcpp.h>

#include <chrono>

#include "ZqVisaService.h"

ZqRpcServer& ZqRpcServer::Instance() {
  // Never destroyed: at process exit gRPC's own globals may already be gone.
  static ZqRpcServer* server = new ZqRpcServer;
  return *server;
}

ZqRpcServer::ZqRpcServer() = default;
ZqRpcServer::~ZqRpcServer() = default;

bool ZqRpcServer::Start(const std::string& address, uint16_t port) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (server_) {
    error_ = "the server already runs";
    return false;
  }
  // Only a plain IPv4 address: anything else (a host name, a "unix:" target)
  // would let the text choose what the server opens.
  in_addr parsed{};
  if (inet_pton(AF_INET, address.c_str(), &parsed) != 1) {
    error_ = "not an IPv4 address: " + address;
    return false;
  }
  grpc::ServerBuilder builder;
  // Another server on the port must make the start fail, not share the port.
  builder.AddChannelArgument(GRPC_ARG_ALLOW_REUSEPORT, 0);
  int selectedPort = 0;
  builder.AddListeningPort(address + ":" + std::to_string(port), grpc::InsecureServerCredentials(),
                           &selectedPort);
  auto service = std::make_unique<ZqVisaService>(*this);
  builder.RegisterService(service.get());
  std::unique_ptr<grpc::Server> server = builder.BuildAndStart();
  if (!server || selectedPort == 0) {
    if (server) server->Shutdown();
    error_ = "cannot listen on " + address + ":" + std::to_string(port);
    return false;
  }
  service_ = std::move(service);
  server_ = std::move(server);
  port_ = uint16_t(selectedPort);
  error_.clear();
  return true;
}

void ZqRpcServer::Close() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!server_) return;
  // Calls still waiting after the grace time are cancelled; Shutdown returns
  // once no handler runs, and destroying the server joins its threads.
  server_->Shutdown(std::chrono::system_clock::now() + std::chrono::milliseconds(500));
  server_->Wait();
  server_.reset();
  service_.reset();
  port_ = 0;
}

bool ZqRpcServer::IsListening() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return server_ != nullptr;
}

uint16_t ZqRpcServer::Port() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return port_;
}

std::string ZqRpcServer::Error() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

void ZqRpcServer::SetHandler(int id, void* handler) {
  if (id >= 0 && id < ZQRPC_HANDLER_COUNT) handlers_[id] = handler;
}

void* ZqRpcServer::Handler(int id) const {
  return id >= 0 && id < ZQRPC_HANDLER_COUNT ? handlers_[id].load() : nullptr;
}
