#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SimScopeInstrument.h"
#include "SimScopeOptions.h"

// One simulated oscilloscope on the loopback interface: a TCP listener on
// 127.0.0.1 (raw SCPI, one command per line) and, when asked, a
// pseudo-terminal in raw 8N1 at 38400 baud, served by one thread. Commands
// end at a line feed (a carriage return before it is dropped); replies go
// out as the instrument gives them.
class SimScope {
 public:
  explicit SimScope(const SimScopeOptions& options);
  ~SimScope();
  SimScope(const SimScope&) = delete;
  SimScope& operator=(const SimScope&) = delete;

  // Starts listening on port (0: any free port) and, with pty, opens the
  // pseudo-terminal. False when either fails.
  bool Start(int port = 0, bool pty = false);
  void Stop();

  int Port() const { return port_; }
  // Path of the pseudo-terminal's device ("/dev/pts/N"); empty without one.
  std::string PtyPath() const { return ptyPath_; }
  SimScopeInstrument& Instrument() { return instrument_; }

 private:
  struct Connection;
  void run();
  void receive(Connection& connection);
  void flush(Connection& connection);

  SimScopeInstrument instrument_;
  int listenFd_ = -1;
  int port_ = 0;
  int ptyMaster_ = -1;
  int ptySlave_ = -1;
  std::string ptyPath_;
  int wakeFds_[2] = {-1, -1};
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};
