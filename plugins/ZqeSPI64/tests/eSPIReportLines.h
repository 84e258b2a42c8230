#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "DecoderPluginApi.h"

// The report text a decode writes through the host's output callback, split
// into lines of cells (the time first, then the columns).
class eSPIReportLines {
 public:
  static void Attach(_PLUGINCFG& cfg) {
    Text().clear();
    cfg.writeOutput = &eSPIReportLines::Collect;
    std::snprintf(cfg.outputName, sizeof cfg.outputName, "TMP00000000_ZqeSPI64.so");
  }

  // Every row line after the header, as {time, cell 0, cell 1, ...}.
  static std::vector<std::vector<std::string>> Rows() {
    std::vector<std::vector<std::string>> rows;
    size_t from = 0;
    bool header = true;
    for (size_t at; (at = Text().find("\r\n", from)) != std::string::npos; from = at + 2) {
      const std::string line = Text().substr(from, at - from);
      if (header) {
        header = false;
        continue;
      }
      const size_t start = line.rfind("|@");
      if (start == std::string::npos) continue;
      std::vector<std::string> cells;
      size_t i = start + 2;
      const size_t comma = line.find(',', i);
      cells.push_back(line.substr(i, comma - i));
      i = comma;
      while (i != std::string::npos && i < line.size() && line[i] == ',') {
        i += 2;  // ,"
        std::string cell;
        while (i < line.size() && line[i] != '"') {
          if (line[i] == '\\' && i + 1 < line.size()) ++i;
          cell += line[i++];
        }
        cells.push_back(cell == " " ? "" : cell);
        i = i + 1 < line.size() ? i + 1 : std::string::npos;
      }
      rows.push_back(cells);
    }
    return rows;
  }
  // Column c (0 = "OpCode/Response") of every row.
  static std::vector<std::string> Column(int c) {
    std::vector<std::string> out;
    for (const auto& row : Rows()) out.push_back(size_t(c + 1) < row.size() ? row[size_t(c + 1)] : "");
    return out;
  }
  static std::string& Text() {
    static std::string text;
    return text;
  }

 private:
  static int32_t Collect(const void* data, int32_t length) {
    if (data) Text().append(static_cast<const char*>(data), size_t(length));
    return 0;
  }
};
