#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "SimScopeOptions.h"
#include "SimScopeTelvo.h"

// The instrument side of a simulated oscilloscope: takes one command line at
// a time and gives the bytes of its reply (none for a set command or an
// unknown query). It understands the SCPI every brand shares: identity,
// error queue, channel scale and display queries, trigger mode set and
// query with refused candidates, arming and a trigger state that turns
// after a set number of polls, record length, source channel, preamble and
// definite-length waveform blocks. Thread-safe; every command received is
// kept in a log.
class SimScopeInstrument {
 public:
  explicit SimScopeInstrument(const SimScopeOptions& options);

  // The reply to one command line (line end already removed).
  std::string Handle(const std::string& line);

  std::vector<std::string> CommandLog() const;
  std::string TriggerMode() const;
  SimScopeOptions Options() const;
  void SetOptions(const SimScopeOptions& options);
  // The line end of replies: line feed, or CR LF for GW Instek.
  std::string ReplyEnd() const;

 private:
  std::string handleLocked(const std::string& header, const std::string& argument);
  std::string block(int channel) const;
  std::string tektronix(const std::string& header, const std::string& end);
  std::string keysight(const std::string& header, const std::string& common, const std::string& end);
  std::string gwInstek(const std::string& header, const std::string& end);
  std::string gwMemory(int channel) const;
  std::string rohde(const std::string& header, const std::string& argument, const std::string& end);
  std::string lecroy(const std::string& header, const std::string& argument, const std::string& end);
  std::string preamble() const;
  void queueError(const std::string& entry);
  bool refused(const std::string& line) const;

  mutable std::mutex lock_;
  SimScopeOptions options_;
  std::vector<std::string> log_;
  std::vector<std::string> errors_;
  // The last waveform made: large records are not computed again for each
  // read.
  mutable std::vector<uint8_t> cachedWave_;
  mutable int cachedChannel_ = -1;
  // Settings no handler knows, kept as sent, so that a query of the same
  // header reads them back (the trigger source a driver verifies).
  std::map<std::string, std::string> settings_;
  // The encoding the driver asked for: signed bytes (Tektronix RIBINARY,
  // LeCroy, Keysight without ":WAVeform:UNSigned ON").
  bool signedSamples_ = false;
  SimScopeTelvo telvo_;
  int source_ = 1;
  bool armed_ = false;
  int polls_ = 0;
};
