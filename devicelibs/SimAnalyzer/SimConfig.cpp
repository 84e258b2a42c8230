#include "SimConfig.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>

namespace simanalyzer {
namespace {

int envInt(const char* name, int fallback, int low, int high) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (*end != 0 || value < low || value > high) return fallback;
  return static_cast<int>(value);
}

}  // namespace

std::vector<int> SimConfig::parseModels(const char* text) {
  std::vector<int> models;
  std::stringstream in(text ? text : "");
  std::string item;
  while (std::getline(in, item, ',')) {
    char* end = nullptr;
    const long value = std::strtol(item.c_str(), &end, 10);
    if (item.empty() || *end != 0 || value < 1 || value > 0x7FFFFFFF) return {222};
    models.push_back(static_cast<int>(value));
  }
  if (models.empty()) models.push_back(222);
  return models;
}

int SimConfig::requestedCount() { return envInt("ZQ_SIMULATED_ANALYZERS", 0, 0, 32); }

std::vector<SimFaultSetting> SimConfig::parseFaults(const std::string& text) {
  std::vector<SimFaultSetting> result;
  std::stringstream in(text);
  std::string item;
  while (std::getline(in, item, ',')) {
    if (item.empty()) continue;
    SimFaultSetting setting;
    const auto at = item.find('@');
    setting.knob = item.substr(0, at);
    if (at != std::string::npos) setting.index = std::atoi(item.c_str() + at + 1);
    result.push_back(setting);
  }
  return result;
}

void SimConfig::parsePods(const std::string& text, SimDeviceOptions* options) {
  std::stringstream in(text);
  std::string item;
  options->podMask = 0;
  for (size_t port = 0; port < options->pods.size(); ++port) {
    if (!std::getline(in, item, ',')) item.clear();
    if (item == "-") item.clear();
    options->pods[port] = item.substr(0, 16);
    if (!item.empty()) options->podMask |= 1 << port;
  }
}

SimConfig SimConfig::fromEnvironment() {
  SimConfig config;
  const int count = requestedCount();
  const std::vector<int> models = parseModels(std::getenv("ZQ_SIM_MODEL"));
  const int memory = envInt("ZQ_SIM_MEMORY", 1, 0, 3);
  const int bootLoaders = envInt("ZQ_SIM_BOOTLOADER", 0, 0, 32);
  for (int i = 0; i < count; ++i) {
    SimDeviceOptions options;
    options.index = i;
    options.modelCode = models[std::min(size_t(i), models.size() - 1)];
    options.memoryKind = memory;
    options.startsAsBootLoader = i < bootLoaders;
    if (const char* pods = std::getenv("ZQ_SIM_PODS")) parsePods(pods, &options);
    if (const char* log = std::getenv("ZQ_SIM_LOG")) options.logFile = log;
    if (const char* file = std::getenv("ZQ_SIM_FAULTS_FILE")) options.faultFile = file;
    options.msoStream.blocks = static_cast<uint32_t>(envInt("ZQ_SIM_MSO_BLOCKS", 24, 0, 1 << 20));
    if (const char* engine = std::getenv("ZQ_SIM_MSO_ENGINE")) {
      const std::string text = engine;
      options.msoEngine = text == "late" ? 1 : text == "never" ? 2 : 0;
    }
    config.devices.push_back(options);
  }
  if (const char* faults = std::getenv("ZQ_SIM_FAULTS")) config.faults = parseFaults(faults);
  return config;
}

}  // namespace simanalyzer
