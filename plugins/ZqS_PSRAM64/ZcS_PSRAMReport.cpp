// The serial PSRAM decode report: one row per transaction with command,
// address, the last latency count, up to 16 data words and their ASCII
// text, and a continuation row for every further 16 words.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "CColorPicker.h"
#include "PsramSettings.h"
#include "ZcS_PSRAM.h"
#include "cRptWriter.h"

using namespace psram;

namespace {

bool AbortRequested(const _PLUGINCFG* cfg) { return cfg->abortFlag && *cfg->abortFlag != 0; }

std::string Hex(const char* format, uint32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

bool ZcS_PSRAM::BuildReport(_PLUGINCFG* cfg) {
  CloseReportHandle(reportHandle_);
  reportHandle_ = nullptr;
  cRptWriter writer;
  const int64_t n = times_.Count();
  if (writer.Open(cfg, int32_t(std::clamp<int64_t>(n - 1, 0, INT32_MAX - 8)), false)) {
    cfg->resultValues = reinterpret_cast<int32_t*>(values_.Data());
    cfg->resultPositions = reinterpret_cast<uint64_t*>(times_.Data());
    writer.SetColumnTitle(0, "Command");
    writer.SetColumnTitle(1, "Address");
    writer.SetColumnTitle(2, "Latency");
    for (int k = 0; k < 16; ++k) writer.SetColumnTitle(3 + k, ("D" + std::to_string(k)).c_str());
    writer.SetColumnTitle(19, "ASCII");
    for (int i = 0; i < 16; ++i) writer.SetColor(i, CColorPicker::TextColor(i), CColorPicker::BackColor(i));
    writer.WriteHeader();
    if (n != 1) {
      for (int k = 0; k < 20; ++k) writer.SetColumnColor(k, 7);
      if (n == 0) {
        writer.SetTimestamp(0);
        writer.WriteRow();
      }
      bool open = false;
      int columns = 0;
      std::string ascii;
      uint32_t address = 0;
      auto flush = [&] {
        writer.SetColumnName(19, ascii.c_str());
        writer.WriteRow();
        ascii.clear();
        columns = 0;
      };
      for (int64_t i = 0; i + 1 < n; ++i) {
        if (AbortRequested(cfg)) break;
        const int64_t t = times_.At(i);
        if (end_ > start_) {
          const int64_t progress = (t - start_) * 500 / (end_ - start_) + 500;
          if (progress > cfg->progress && progress <= 1000) cfg->progress = int32_t(progress);
        }
        const uint32_t word = values_.At(i);
        const uint32_t v = word & 0xFFFF;
        switch (word >> 28) {
          case 0xE:
            writer.SetTimestamp(t);
            writer.SetColumnColor(0, CommandColour(cfg));
            writer.SetColumnName(0, (std::string(CommandName(v)) + Hex("(%02X)", v)).c_str());
            address = 0;
            open = true;
            break;
          case 0xD:
            address = v << 24;
            break;
          case 0xC:
            address |= v << 16;
            break;
          case 0xB:
            address |= v << 8;
            break;
          case 0xA:
            address |= v;
            writer.SetColumnName(1, Hex("%08X", address).c_str());
            writer.SetColumnColor(1, AddressColour(cfg));
            break;
          case 0x7:
            writer.SetColumnName(1, Hex("%02X", v).c_str());
            writer.SetColumnColor(1, AddressColour(cfg));
            break;
          case 0x2:
            writer.SetColumnName(2, Hex("x%02X", v).c_str());
            writer.SetColumnColor(2, 7);
            break;
          case 0x9:
          case 0x8:
            if ((word >> 28) == 0x9) ascii += (v >= 32 && v <= 126) ? char(v) : '.';
            if (columns == 0) writer.SetTimestamp(t);
            writer.SetColumnColor(3, DataColour(cfg));
            writer.SetColumnName(3 + columns, Hex((word >> 28) == 0x9 ? "%02X" : "%04X", v).c_str());
            ++columns;
            open = false;
            if (columns == 16) flush();
            break;
          case 0xF:
            if (open || columns > 0) {
              flush();
              open = false;
            }
            break;
          default:
            break;
        }
      }
      writer.WriteRow();
    }
  }
  reportHandle_ = writer.Close();
  return true;
}
