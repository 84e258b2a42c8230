#pragma once

#include <string>

// Where a VISA resource leads once its name and the alias table have been
// read: a TCP host and port, or a serial line with its rate.
struct VisaEndpoint {
  enum Kind { None, Tcp, Serial };
  Kind kind = None;
  std::string host;
  int port = 0;
  std::string path;
  int baud = 9600;
  // An INSTR resource over a raw SCPI port: the END indicator that VISA
  // sends with the last byte of each write becomes a line feed.
  bool endAsLineFeed = false;
};
