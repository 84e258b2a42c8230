#pragma once

#include <QString>
#include <cstdint>

// How main asks the main window to start the remote-control server: the
// command-line "host" (empty when absent; "grpc" in any case selects the gRPC
// transport, "tcp" the TCP server on the loopback address) and "port" (0 when
// absent or not a 16-bit decimal number).
struct RemoteServerStart {
  QString host;
  uint16_t port = 0;
};
