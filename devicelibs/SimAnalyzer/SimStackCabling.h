#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

// The MCX cables between simulated analyzers, as the stack detection sees
// them: each analyzer sends the signature the host gave it on its clock and
// trigger outputs, and its information block reports what its Clk-In and
// Trig-In inputs receive. ZQ_SIM_STACK says how analyzers 0 (A, serial
// "SIM<model>-0") and 1 (B) are cabled:
//   "A>B"         A's outputs feed B's inputs (the usual stack)
//   "B>A"         the other way round
//   "A>B,no-trig" only the clock cable is there
//   "A>B,wrong"   B's Clk-In receives a signature no analyzer sends
//   "none" or unset: no cables.
namespace simanalyzer {

class SimStackCabling {
 public:
  static SimStackCabling& instance();

  struct Inputs {
    uint32_t flags = 0;  // bit 3 Clk-In signal present, bit 2 Trig-In signal present
    uint32_t clockSource = 0;
    uint32_t triggerSource = 0;
  };

  // Replaces the cabling (the environment's is read at the first use).
  void setMode(const std::string& mode);
  void sendSignature(int analyzer, uint32_t signature);
  // Follows ZQ_SIM_STACK when it changed since the last look.
  Inputs inputs(int analyzer);
  void reset();

  static constexpr uint32_t kStrangeSignature = 0x5A5A5A5A;

 private:
  SimStackCabling();
  void followEnvironment();
  std::mutex environmentMutex_;
  std::string environmentMode_;  // the variable's text last applied
  mutable std::mutex mutex_;
  int from_ = -1;  // the analyzer whose outputs are cabled
  int to_ = -1;    // the analyzer whose inputs they reach
  bool triggerCable_ = true;
  bool wrongClock_ = false;
  std::map<int, uint32_t> sent_;
};

}  // namespace simanalyzer
