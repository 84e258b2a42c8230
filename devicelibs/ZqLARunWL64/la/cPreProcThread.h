#pragma once

#include <QThread>
#include <atomic>
#include <cstdint>

class cCaptureBuffer;

// The pre-processing thread of a capture: takes the raw blocks the reader
// commits and turns them into the caller's sample words, in the word
// format of the firmware that captured them:
//   Plain           (cPreProcXRNLA)            the words as they came
//   TransitionMode  (cPreProcMSOLA_TrMode)     bit 30 of a word marks the trigger
//   MsoLaMode       (cPreProcMSOLA)            each block ends with a 4-word trailer
//   TimeStamp16     (cPreProcTimeStamp16)      equal samples merge, durations add up
//   TimeStampOthers (cPreProcTimeStampOthers)  runs of time-stamp words merge
class cPreProcThread : public QThread {
 public:
  enum class Format { Plain, TransitionMode, MsoLaMode, TimeStamp16, TimeStampOthers };

  cPreProcThread(cCaptureBuffer& buffer, std::atomic<bool>& captureRunning, Format format)
      : buffer_(buffer), captureRunning_(captureRunning), format_(format) {}

  // One block through the format's converter (also used by tests).
  void ConvertBlock(const uint32_t* words, size_t n);

 protected:
  void run() override;

 private:
  void Plain(const uint32_t* words, size_t n);
  void TransitionMode(const uint32_t* words, size_t n);
  bool MsoLaMode(const uint32_t* words, size_t n);
  void TimeStamp16(const uint32_t* words, size_t n);
  void TimeStampOthers(const uint32_t* words, size_t n);
  // Pushes a pending duration sum as one time-stamp word.
  void FlushSum(uint32_t& sum);

  cCaptureBuffer& buffer_;
  std::atomic<bool>& captureRunning_;
  Format format_;
  bool ended_ = false;
  // cPreProcTimeStamp16 across blocks.
  bool firstRecord_ = true;
  bool haveValue_ = false;
  uint32_t lastValue_ = 0;
};
