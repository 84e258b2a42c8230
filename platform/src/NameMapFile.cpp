#include "zqplatform/NameMapFile.h"

#include <strings.h>

#include <cstdlib>
#include <fstream>

namespace zqplatform {
namespace {

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::string();
  const auto last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

NameMap readNameMapFile(const std::string& path) {
  NameMap map;
  std::ifstream in(path, std::ios::binary);
  if (!in) return map;
  in.seekg(0, std::ios::end);
  const auto size = in.tellg();
  if (size < 0 || size > (1 << 20)) return map;
  in.seekg(0);
  std::string line;
  while (std::getline(in, line)) {
    const std::string text = trimmed(line);
    if (text.empty() || text[0] == '#') continue;
    const auto equals = text.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = trimmed(text.substr(0, equals));
    const std::string target = trimmed(text.substr(equals + 1));
    if (!name.empty() && !target.empty()) map.emplace_back(name, target);
  }
  return map;
}

std::string lookUpName(const NameMap& map, const std::string& name) {
  for (const auto& entry : map)
    if (::strcasecmp(entry.first.c_str(), name.c_str()) == 0) return entry.second;
  return std::string();
}

std::string userConfigFile(const char* envName, const char* fileName) {
  if (envName) {
    const char* value = std::getenv(envName);
    if (value && *value) return value;
  }
  std::string root;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    root = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    root = std::string(home) + "/.config";
  } else {
    return std::string();
  }
  return root + "/Telvo/QRX/" + fileName;
}

}  // namespace zqplatform
