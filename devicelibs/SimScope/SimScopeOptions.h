#pragma once

#include <map>
#include <string>
#include <vector>

// What one simulated oscilloscope is and how it misbehaves. The defaults
// make a well-behaved two-channel instrument of the brand.
struct SimScopeOptions {
  int brand = 8;               // brand code of the oscilloscope link
  std::string identity;        // "*IDN?" answer; empty: the brand's own
  int channels = 2;            // channels that exist
  unsigned channelsOn = 0x1;   // bit n: channel n+1 displayed
  int recordLength = 1000;     // points per channel
  int pollsBeforeTrigger = 2;  // state queries after arming that still answer "waiting"
  std::string triggerMode = "AUTO";
  bool errorQueue = true;            // ":SYSTem:ERRor?" is understood
  bool answerBeyondChannels = true;  // channels past the count answer "0" and queue an error
  // Fault knobs.
  bool silent = false;                       // no replies at all
  bool shortBlocks = false;                  // blocks stop after half their data
  bool indefiniteBlocks = false;             // blocks start "#0"
  int oversizeFactor = 1;                    // blocks carry this many times the record
  bool wrongIdentity = false;                // answers with another maker's identity
  std::vector<std::string> refusedPrefixes;  // commands starting so queue an error and change nothing
  // The maker's own instrument (brand 1) behind its instrument library.
  int notReadyAnswers = 0;    // the library reports "not ready" this many times first
  int libraryState = 0;       // then 0 ready, or 7 software and library do not match
  bool rollMode = false;      // the status byte reports roll / log mode
  bool stuckStopped = false;  // RUNSTOP never starts an acquisition
  // GW Instek: the series whose ":ACQ<n>:MEM?" answer to give (0 GDS-2000,
  // 1 GDS-1000A: a period header and 16-bit samples; 2 GDS-3000,
  // 3 GDS-2000E: text fields, then 16-bit samples); -1 a plain byte block.
  int gdsMemoryKind = -1;
  // Queries (upper case) answered with a fixed text instead of the state.
  std::map<std::string, std::string> fixedReplies;
};

// The identity a brand's instrument gives by default.
std::string SimScopeBrandIdentity(int brand);
