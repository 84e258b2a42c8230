#pragma once

#include "zqvisa.grpc.pb.h"

class ZqRpcServer;

// The ZqVisa service: each call becomes one handler call of the program,
// its buffers sized from the request and bounded before use.
class ZqVisaService final : public zqvisa::ZqVisa::Service {
 public:
  explicit ZqVisaService(const ZqRpcServer& server) : server_(server) {}

  grpc::Status Write(grpc::ServerContext* context, const zqvisa::WriteRequest* request,
                     zqvisa::WriteReply* reply) override;
  grpc::Status Read(grpc::ServerContext* context, const zqvisa::ReadRequest* request,
                    zqvisa::ReadReply* reply) override;
  grpc::Status WaitStatus(grpc::ServerContext* context, const zqvisa::WaitStatusRequest* request,
                          zqvisa::StatusReply* reply) override;
  grpc::Status SendJson(grpc::ServerContext* context, const zqvisa::SendJsonRequest* request,
                        zqvisa::StatusReply* reply) override;
  grpc::Status RequestJson(grpc::ServerContext* context, const zqvisa::RequestJsonRequest* request,
                           zqvisa::ReadReply* reply) override;

 private:
  const ZqRpcServer& server_;
};
