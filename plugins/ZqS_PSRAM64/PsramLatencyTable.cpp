#include "PsramLatencyTable.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "PluginMsgInfo.h"

const char* const kPsramParamsDefault =
    "[CMD],0x00,\n[Latency],5,\n[CMD],0x40,\n[Latency],5,\n[CMD],0x20,\n[Latency],3,\n"
    "[CMD],0x80,\n[Latency],3,\n[CMD],0xC0,\n[Latency],3,\n[CMD],0xA0,\n[Latency],3,\n";

namespace {

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.push_back(std::string());
  return fields;
}

// "0x" then hexadecimal digits, or decimal digits; nothing else.
bool Number(const std::string& text, int32_t* value) {
  const bool hex = text.size() > 2 && text[0] == '0' && text[1] == 'x';
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty() || digits.size() > 9) return false;
  for (char c : digits) {
    if (hex ? !std::isxdigit(static_cast<unsigned char>(c)) : !std::isdigit(static_cast<unsigned char>(c)))
      return false;
  }
  *value = int32_t(std::strtol(digits.c_str(), nullptr, hex ? 16 : 10));
  return true;
}

}  // namespace

void PsramLatencyTable::Reset() {
  for (Entry& e : entries_) e = {-1, kNoLatency};
}

bool PsramLatencyTable::Parse(const std::string& text) {
  Reset();
  int index = 0;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> fields = Fields(line);
    if (fields.empty()) return false;
    const bool command = fields[0] == "[CMD]";
    if (!command && fields[0] != "[Latency]") return false;
    for (size_t k = 1; k < fields.size() && !fields[k].empty(); ++k) {
      if (index >= kEntries) return false;  // no entry left: stop with what was read
      int32_t value = 0;
      if (command) {
        if (!Number(fields[k], &value)) return false;
        entries_[index].code = value;
      } else if (fields[k] == "x") {
        entries_[index].latency = kNoLatency;
        index += 2;
      } else {
        if (fields[k].rfind("0x", 0) == 0 || !Number(fields[k], &value)) return false;
        entries_[index].latency = value;
        ++index;
      }
    }
  }
  return true;
}

int32_t PsramLatencyTable::Latency(int32_t code) const {
  for (int i = kEntries - 1; i >= 0; --i) {
    if (entries_[i].code == code) return entries_[i].latency;
  }
  return kNoLatency;
}

std::string PsramParamsPath() {
  char folder[kPluginWorkDirBufferSize] = {};
  std::string path;
  if (GetMsgInfo(kMsgWorkDirectory, folder) && folder[0]) {
    folder[sizeof folder - 1] = 0;
    path = folder;
    if (path.back() != '/') path += '/';
  }
  return path + "S_PSRAM_Params.csv";
}

bool ReadPsramParams(PsramLatencyTable& table) {
  table.Reset();
  std::ifstream in(PsramParamsPath(), std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  return table.Parse(text.str());
}

bool WritePsramParamsDefault() {
  const std::string path = PsramParamsPath();
  struct stat info;
  if (::stat(path.c_str(), &info) == 0) return true;
  FILE* f = std::fopen(path.c_str(), "wx");  // never over a file made meanwhile
  if (!f) return errno == EEXIST;
  const bool written = std::fputs(kPsramParamsDefault, f) >= 0;
  return std::fclose(f) == 0 && written;
}
