#include "ZqVisaService.h"

#include <algorithm>
#include <string>

#include "ZqRPC64.h"
#include "ZqRpcServer.h"

namespace {

// The buffer a read offers: what the client asked for, within the limit.
// At least one byte, so the handler always has somewhere to write.
std::string ReadBuffer(int64_t requested) {
  return std::string(size_t(std::clamp<int64_t>(requested, 1, ZQRPC_MAX_READ)), '\0');
}

}  // namespace

grpc::Status ZqVisaService::Write(grpc::ServerContext*, const zqvisa::WriteRequest* request,
                                  zqvisa::WriteReply* reply) {
  const auto handler = reinterpret_cast<ZqRpcWriteHandler>(server_.Handler(ZQRPC_HANDLER_WRITE));
  uint32_t jobId = 0;
  // The command goes on as a C string: it ends at its first NUL.
  reply->set_status(handler ? handler(&jobId, request->command().c_str()) : ZQRPC_NO_HANDLER);
  reply->set_job_id(jobId);
  return grpc::Status::OK;
}

grpc::Status ZqVisaService::Read(grpc::ServerContext*, const zqvisa::ReadRequest* request,
                                 zqvisa::ReadReply* reply) {
  const auto handler = reinterpret_cast<ZqRpcReadHandler>(server_.Handler(ZQRPC_HANDLER_READ));
  if (!handler) {
    reply->set_status(ZQRPC_NO_HANDLER);
    return grpc::Status::OK;
  }
  std::string buffer = ReadBuffer(request->max_len());
  // A length of 0 or less is the handler's to refuse.
  const int64_t length = request->max_len() <= 0 ? request->max_len() : int64_t(buffer.size());
  int64_t got = 0;
  const uint32_t status = handler(request->job_id(), buffer.data(), length, &got);
  reply->set_status(status);
  if (status == 0) {
    buffer.resize(size_t(std::clamp<int64_t>(got, 0, int64_t(buffer.size()))));
    reply->set_data(std::move(buffer));
  }
  return grpc::Status::OK;
}

grpc::Status ZqVisaService::WaitStatus(grpc::ServerContext*, const zqvisa::WaitStatusRequest*,
                                       zqvisa::StatusReply* reply) {
  const auto handler = reinterpret_cast<ZqRpcWaitStatusHandler>(server_.Handler(ZQRPC_HANDLER_WAIT_STATUS));
  reply->set_status(handler ? handler() : ZQRPC_NO_HANDLER);
  return grpc::Status::OK;
}

grpc::Status ZqVisaService::SendJson(grpc::ServerContext*, const zqvisa::SendJsonRequest* request,
                                     zqvisa::StatusReply* reply) {
  const auto handler = reinterpret_cast<ZqRpcSendJsonHandler>(server_.Handler(ZQRPC_HANDLER_SEND_JSON));
  reply->set_status(handler ? handler(request->job_id(), request->json().c_str()) : ZQRPC_NO_HANDLER);
  return grpc::Status::OK;
}

grpc::Status ZqVisaService::RequestJson(grpc::ServerContext*, const zqvisa::RequestJsonRequest* request,
                                        zqvisa::ReadReply* reply) {
  const auto handler = reinterpret_cast<ZqRpcRequestJsonHandler>(server_.Handler(ZQRPC_HANDLER_REQUEST_JSON));
  if (!handler) {
    reply->set_status(ZQRPC_NO_HANDLER);
    return grpc::Status::OK;
  }
  std::string buffer = ReadBuffer(request->max_len());
  const int64_t count = std::clamp<int64_t>(request->max_len(), 0, int64_t(buffer.size()));
  int64_t got = 0;
  const uint32_t status = handler(request->job_id(), request->config_type(), buffer.data(), count, &got);
  reply->set_status(status);
  if (status == 0) {
    buffer.resize(size_t(std::clamp<int64_t>(got, 0, count)));
    reply->set_data(std::move(buffer));
  }
  return grpc::Status::OK;
}
