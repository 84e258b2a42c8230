#pragma once

struct QRX_FW_TRIG_INFO;

// The logic-analyzer capture controller's rule for reads of the firmware
// trigger information that lack a marker: the first four such reads are
// refused (a good read resets the count); from the fifth failure on the
// device is taken to be done and every read is accepted, marked memory-full.
class FwTrigInfoReadGuard {
 public:
  static constexpr int kFailuresBeforeAccept = 5;

  // Applies the rule to a block just read; true when the caller may use it.
  bool Accept(QRX_FW_TRIG_INFO& block);
  void Reset() { failures_ = 0; }
  int Failures() const { return failures_; }

 private:
  int failures_ = 0;
};
