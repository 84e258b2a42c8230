#pragma once

#include <map>
#include <string>

#include "SimScopeOptions.h"

// The maker's own oscilloscope as its instrument library reaches it: every
// command line is acknowledged with one byte (1 accepted, 0 refused), and a
// query is answered with a 32-bit little-endian length and that many bytes
// ("WAVEFORM?" with the record's 16-bit samples). The status byte ("*STB?")
// has the run state in its low four bits (0 armed and waiting for the
// trigger, 1 running freely, 4 stopped, 6 roll mode) and 0x80 once a single
// acquisition has completed. Not thread-safe: SimScopeInstrument locks.
class SimScopeTelvo {
 public:
  std::string Handle(const std::string& line, const SimScopeOptions& options, bool refused);

 private:
  std::string answer(const std::string& header, const std::string& argument, const SimScopeOptions& options,
                     bool* handled);
  int status(const SimScopeOptions& options);
  std::string waveform(const SimScopeOptions& options) const;

  int notReadySent_ = 0;
  bool running_ = false;
  bool acquired_ = false;
  int polls_ = 0;
  int triggerMode_ = 0;  // 0 auto, 1 normal, 2 single
  std::string method_ = "EDGE FALLING";
  std::string source_ = "CH1";
  int dataSource_ = 1;
  long long recordLength_ = 0;
  long long scalePs_ = 2000000;
  double triggerPosition_ = 50.0;
  int resolution_ = 8;
  unsigned channelsOn_ = 0;
  bool channelsOnSet_ = false;
  std::map<int, long long> voltsMicro_;
  std::map<int, double> position_;
};
