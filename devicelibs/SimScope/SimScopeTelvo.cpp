#include "SimScopeTelvo.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string frame(const std::string& payload) {
  const uint32_t n = static_cast<uint32_t>(payload.size());
  std::string out;
  out += static_cast<char>(n & 0xFF);
  out += static_cast<char>((n >> 8) & 0xFF);
  out += static_cast<char>((n >> 16) & 0xFF);
  out += static_cast<char>((n >> 24) & 0xFF);
  return out + payload;
}

// "CH3:VOLTS?" -> 3 and "VOLTS?"; 0 when the header names no channel.
int channelOf(const std::string& header, std::string* rest) {
  if (header.compare(0, 2, "CH") != 0) return 0;
  const size_t colon = header.find(':');
  if (colon == std::string::npos) return 0;
  const int channel = std::atoi(header.c_str() + 2);
  *rest = header.substr(colon + 1);
  return channel;
}

}  // namespace

std::string SimScopeTelvo::Handle(const std::string& line, const SimScopeOptions& options, bool refused) {
  if (line.empty() || refused) return std::string(1, '\0');
  const size_t space = line.find_first_of(" \t");
  const std::string header = upper(line.substr(0, space));
  std::string argument = space == std::string::npos ? std::string() : line.substr(space + 1);
  while (!argument.empty() && argument.front() == ' ') argument.erase(0, 1);
  bool handled = true;
  const std::string reply = answer(header, argument, options, &handled);
  std::string out(1, '\1');
  if (!header.empty() && header.back() == '?') {
    const auto fixed = options.fixedReplies.find(header);
    out += frame(fixed != options.fixedReplies.end() ? fixed->second : reply);
  }
  return out;
}

int SimScopeTelvo::status(const SimScopeOptions& options) {
  if (options.rollMode) return 6;
  if (!running_) return 4 | (acquired_ ? 0x80 : 0);
  if (triggerMode_ == 2 && upper(source_) == "EXT") {
    if (polls_ < options.pollsBeforeTrigger) {
      ++polls_;
      return 0;
    }
    running_ = false;
    acquired_ = true;
    return 4 | 0x80;
  }
  return 1;
}

std::string SimScopeTelvo::waveform(const SimScopeOptions& options) const {
  const long long points = recordLength_ > 0 ? recordLength_ : options.recordLength;
  std::string bytes(static_cast<size_t>(points) * 2, '\0');
  for (long long i = 0; i < points; ++i) {
    // A sine of a few periods, one amplitude per channel.
    const double value = 1000.0 * dataSource_ * std::sin(2.0 * M_PI * 4.0 * static_cast<double>(i) / points);
    const int16_t sample = static_cast<int16_t>(std::lround(value));
    bytes[static_cast<size_t>(2 * i)] = static_cast<char>(sample & 0xFF);
    bytes[static_cast<size_t>(2 * i + 1)] = static_cast<char>((sample >> 8) & 0xFF);
  }
  return bytes;
}

std::string SimScopeTelvo::answer(const std::string& header, const std::string& argument,
                                  const SimScopeOptions& options, bool* handled) {
  char text[64];
  if (header == "ZQVI:STATE?") {
    if (notReadySent_ < options.notReadyAnswers) {
      ++notReadySent_;
      return "9999";
    }
    return std::to_string(options.libraryState);
  }
  if (header == "*IDN?") return options.identity.empty() ? "TELVO-DK-3100A,TVS00001,V2.10" : options.identity;
  if (header == "*NUMCHS?") return std::to_string(options.channels);
  if (header == "*STB?") return std::to_string(status(options));
  if (header == "RUNSTOP") {
    if (running_) {
      running_ = false;
    } else if (!options.stuckStopped) {
      running_ = true;
      acquired_ = false;
      polls_ = 0;
    }
    return std::string();
  }
  if (header == "TRIGGER:A:METHOD?") return method_;
  if (header == "TRIGGER:A:METHOD") {
    method_ = upper(argument);
    return std::string();
  }
  if (header == "TRIGGER:A:MODE?") return std::to_string(triggerMode_);
  if (header == "TRIGGER:A:MODE") {
    const std::string mode = upper(argument);
    triggerMode_ = mode == "SINGLE" ? 2 : mode == "NORMAL" ? 1 : 0;
    if (triggerMode_ == 2 && !options.stuckStopped) {
      // Single mode starts one acquisition at once.
      running_ = true;
      acquired_ = false;
      polls_ = 0;
    }
    return std::string();
  }
  if (header == "TRIGGER:A:SOURCE?") return source_;
  if (header == "TRIGGER:A:SOURCE") {
    source_ = upper(argument);
    return std::string();
  }
  if (header == "HORIZONTAL:RECORDLENGTH?")
    return std::to_string(recordLength_ > 0 ? recordLength_ : options.recordLength);
  if (header == "HORIZONTAL:RECORDLENGTH") {
    recordLength_ = std::atoll(argument.c_str());
    return std::string();
  }
  if (header == "HORIZONTAL:SCALE?") return std::to_string(scalePs_) + " ps";
  if (header == "HORIZONTAL:SCALE") {
    scalePs_ = std::atoll(argument.c_str());
    return std::string();
  }
  if (header == "HORIZONTAL:SAMPLERATE?") {
    const long long points = recordLength_ > 0 ? recordLength_ : options.recordLength;
    const double rate = scalePs_ > 0 ? static_cast<double>(points) * 1e12 / (10.0 * scalePs_) : 0;
    std::snprintf(text, sizeof(text), "%.6g MHz", rate / 1e6);
    return text;
  }
  if (header == "HORIZONTAL:TRIGGER:POSITION?") {
    std::snprintf(text, sizeof(text), "%.2f%%", triggerPosition_);
    return text;
  }
  if (header == "HORIZONTAL:TRIGGER:POSITION") {
    triggerPosition_ = std::atof(argument.c_str());
    return std::string();
  }
  if (header == "ACQUIRE:RESOLUTION?") return std::to_string(resolution_) + " bits";
  if (header == "ACQUIRE:RESOLUTION") {
    resolution_ = std::atoi(argument.c_str());
    return std::string();
  }
  if (header == "WAVEFORM?") return waveform(options);
  if (header == "WFMPRE:XOFS?") return "0";
  if (header == "WFMPRE:XINCR?") return "2000";
  if (header == "WFMPRE:YMUL?") return "1000";
  if (header == "WFMPRE:YOFSA?" || header == "WFMPRE:YOFSB?") return "0";
  if (header.compare(0, 15, "MEASUREMENT:VPP") == 0) return std::to_string(2000 * dataSource_) + "mV";
  if (header.compare(0, 17, "MEASUREMENT:VHIGH") == 0) return std::to_string(1000 * dataSource_) + "mV";
  if (header.compare(0, 16, "MEASUREMENT:VLOW") == 0) return "-" + std::to_string(1000 * dataSource_) + "mV";
  if (header.compare(0, 14, "DATA:SOURCE:CH") == 0) {
    dataSource_ = std::atoi(header.c_str() + 14);
    return std::string();
  }
  std::string rest;
  const int channel = channelOf(header, &rest);
  if (channel >= 1 && channel <= 32) {
    const unsigned bit = 1u << (channel - 1);
    const unsigned on = channelsOnSet_ ? channelsOn_ : options.channelsOn;
    if (rest == "ON?") return channel <= options.channels && (on & bit) ? "ON" : "OFF";
    if (rest == "ON") {
      channelsOn_ = (channelsOnSet_ ? channelsOn_ : options.channelsOn);
      channelsOnSet_ = true;
      channelsOn_ = upper(argument) == "ON" ? channelsOn_ | bit : channelsOn_ & ~bit;
      return std::string();
    }
    if (rest == "VOLTS?") {
      const auto found = voltsMicro_.find(channel);
      const long long micro = found == voltsMicro_.end() ? 500000 : found->second;
      std::snprintf(text, sizeof(text), "%gmV", static_cast<double>(micro) / 1000.0);
      return text;
    }
    if (rest == "VOLTS") {
      // "200mV"
      voltsMicro_[channel] = std::llround(std::atof(argument.c_str()) * 1000.0);
      return std::string();
    }
    if (rest == "POSITION?") {
      std::snprintf(text, sizeof(text), "%.2f", position_[channel]);
      return text;
    }
    if (rest == "POSITION") {
      position_[channel] = std::atof(argument.c_str());
      return std::string();
    }
    if (rest == "OFFSET?") return "0";
    if (rest == "OFFSET") return std::string();
    if (rest == "PROBETYPE?") return "VOLTAGE";
    if (rest == "PROBE?") return "10";
  }
  *handled = false;
  return std::string();
}
