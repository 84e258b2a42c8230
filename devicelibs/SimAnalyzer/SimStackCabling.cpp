#include "SimStackCabling.h"

#include <cstdlib>

namespace simanalyzer {

SimStackCabling& SimStackCabling::instance() {
  static SimStackCabling cabling;
  return cabling;
}

SimStackCabling::SimStackCabling() { followEnvironment(); }

void SimStackCabling::followEnvironment() {
  const char* mode = std::getenv("ZQ_SIM_STACK");
  const std::string text = mode ? mode : "none";
  std::lock_guard<std::mutex> lock(environmentMutex_);
  if (text == environmentMode_) return;
  environmentMode_ = text;
  setMode(text);
}

void SimStackCabling::setMode(const std::string& mode) {
  std::lock_guard<std::mutex> lock(mutex_);
  from_ = to_ = -1;
  triggerCable_ = true;
  wrongClock_ = false;
  const std::string route = mode.substr(0, mode.find(','));
  const std::string extra =
      mode.find(',') == std::string::npos ? std::string() : mode.substr(mode.find(',') + 1);
  if (route == "A>B") {
    from_ = 0;
    to_ = 1;
  } else if (route == "B>A") {
    from_ = 1;
    to_ = 0;
  }
  triggerCable_ = extra != "no-trig";
  wrongClock_ = extra == "wrong";
}

void SimStackCabling::sendSignature(int analyzer, uint32_t signature) {
  std::lock_guard<std::mutex> lock(mutex_);
  sent_[analyzer] = signature;
}

SimStackCabling::Inputs SimStackCabling::inputs(int analyzer) {
  followEnvironment();
  std::lock_guard<std::mutex> lock(mutex_);
  Inputs in;
  if (analyzer != to_ || from_ < 0) return in;
  const auto sent = sent_.find(from_);
  if (sent == sent_.end()) return in;
  in.flags |= 1u << 3;
  in.clockSource = wrongClock_ ? kStrangeSignature : sent->second;
  if (triggerCable_) {
    in.flags |= 1u << 2;
    in.triggerSource = sent->second;
  }
  return in;
}

void SimStackCabling::reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  sent_.clear();
}

}  // namespace simanalyzer
