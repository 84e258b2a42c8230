// The decode report of the 3-Wire decoder: for LCD and LED drivers one row
// per command or data nibble, for 93-series EEPROMs one row per frame (and
// a continuation row for every further eight words).
#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "CColorPicker.h"
#include "HoltekCommandTables.h"
#include "ThreeWireItemText.h"
#include "ThreeWireSettings.h"
#include "Zq3WireAnalysis.h"
#include "cRptWriter.h"

namespace {

using namespace wire3;

bool AbortRequested(const _PLUGINCFG* cfg) { return cfg->abortFlag && *cfg->abortFlag != 0; }

void SetColourEntry(cRptWriter& writer, int entry, int index) {
  writer.SetColor(entry, CColorPicker::TextColor(index), CColorPicker::BackColor(index));
}

}  // namespace

void Zq3WireAnalysis::BuildReport(_PLUGINCFG* cfg) {
  cfg_ = cfg;
  if (cfg->flags & kFlagNoReport) return;
  CloseReportHandle(reportHandle_);
  reportHandle_ = nullptr;
  auto writer = std::make_unique<cRptWriter>();
  const int32_t rows =
      int32_t(std::clamp<int64_t>(times_.Count(), 0, std::numeric_limits<int32_t>::max() - 8));
  if (!writer->Open(cfg, rows, false)) return;
  if (EepromMode(cfg))
    WriteEepromReport(*writer);
  else
    WriteLcdLedReport(*writer);
  reportHandle_ = writer->Close();
}

void Zq3WireAnalysis::WriteLcdLedReport(cRptWriter& writer) {
  _PLUGINCFG* cfg = cfg_;
  SetColourEntry(writer, 0, ColourIndex(cfg, kColOperation));
  SetColourEntry(writer, 1, ColourIndex(cfg, kColCommand));
  SetColourEntry(writer, 2, ColourIndex(cfg, kColAddress));
  SetColourEntry(writer, 3, ColourIndex(cfg, kColData));
  const char* const titles[4] = {"Operation", "Command", "Address", "Data"};
  for (int c = 0; c < 4; ++c) {
    writer.SetColumnTitle(c, titles[c]);
    writer.SetColumnColor(c, c);
  }
  writer.WriteHeader();

  const int64_t n = values_.Count();
  const int64_t timeCount = times_.Count();
  if (!((n > 0 || live_) && n - timeCount <= 1)) return;
  const int64_t last = live_ ? std::numeric_limits<int64_t>::max() : n;
  const int64_t step = std::max<int64_t>(4 * (n / 1000), 1);
  bool rowWritten = false;
  uint32_t address = 0;
  for (int64_t i = 0; i < last; ++i) {
    if (AbortRequested(cfg)) break;
    // Items beyond the time entries have no time of their own: not read.
    if (!live_ && i >= timeCount) break;
    cfg->progress = int32_t(std::min<int64_t>(i / step + 750, 1000));
    const uint32_t v = values_.At(i);
    if (v & kBitOperation) {
      writer.SetTimestamp(times_.At(i));
      const char* name = OperationName(v, false);
      writer.SetColumnName(0, (ValueText(cfg, v & 7, 3) + (name ? name : "")).c_str());
    } else if (v & kBitAddress) {
      address = v & 0x7F;
      writer.SetColumnName(2, ValueText(cfg, address, 7).c_str());
    } else if (v & kBitCommand) {
      if (rowWritten) writer.SetTimestamp(times_.At(i));
      const std::string text =
          ValueText(cfg, v & 0x1FF, 9) + holtek::CommandName(v, LcdMode(cfg), LcdChip(cfg));
      writer.SetColumnName(1, text.c_str());
      writer.WriteRow();
      rowWritten = true;
    } else if (v & kBitData) {
      if (rowWritten) {
        writer.SetTimestamp(times_.At(i));
        if (!(v & kBitWritten)) address = (address + 1) & 0x7F;
        writer.SetColumnName(2, ValueText(cfg, address, 7).c_str());
      }
      writer.SetColumnName(3, ValueText(cfg, v & 0xF, 4).c_str());
      writer.WriteRow();
      rowWritten = true;
    } else if (v & (kBitIdle | kBitUnfinished)) {
      rowWritten = false;
      address = 0;
    }
  }
}

void Zq3WireAnalysis::WriteEepromReport(cRptWriter& writer) {
  _PLUGINCFG* cfg = cfg_;
  const bool bytes = ByteOrganisation(cfg);
  const EepromChip& chip = EepromChipOf(cfg);
  SetColourEntry(writer, 0, ColourIndex(cfg, kColOperation));
  SetColourEntry(writer, 1, ColourIndex(cfg, kColAddress));
  for (int k = 0; k < 8; ++k) SetColourEntry(writer, 2 + k, ColourIndex(cfg, kColData));
  writer.SetColor(10, 0x000000u, 0xFFFFFFu);
  const int columns = bytes ? 11 : 10;
  writer.SetColumnTitle(0, "Instruction");
  writer.SetColumnTitle(1, "Address");
  for (int k = 0; k < 8; ++k) writer.SetColumnTitle(2 + k, ("D" + std::to_string(k)).c_str());
  if (bytes) writer.SetColumnTitle(10, "ASCII(D0-D7)");
  for (int c = 0; c < columns; ++c) writer.SetColumnColor(c, c);
  writer.WriteHeader();

  const int64_t n = values_.Count();
  const int64_t timeCount = times_.Count();
  if (!(n > 0 || live_)) return;
  const int64_t last = live_ ? std::numeric_limits<int64_t>::max() : std::min(n, timeCount);
  const int64_t step = std::max<int64_t>(4 * (n / 1000), 1);
  int words = 0;
  std::string ascii;
  for (int64_t i = 0; i < last; ++i) {
    if (AbortRequested(cfg)) break;
    cfg->progress = int32_t(std::min<int64_t>(i / step + 750, 1000));
    const uint32_t v = values_.At(i);
    if (v & kBitStart) {
      writer.WriteRow();
      writer.SetTimestamp(times_.At(i));
      words = 0;
      ascii.clear();
    } else if (v & kBitOperation) {
      const char* name = OperationName(v, true);
      writer.SetColumnName(0, (ValueText(cfg, v & 3, 2) + (name ? name : "")).c_str());
    } else if (v & kBitExtended) {
      writer.SetColumnName(0, ExtendedName(v));
    } else if (v & kBitAddress) {
      writer.SetColumnName(1, ValueText(cfg, v & 0xFDFFFFFFu, chip.addressBits).c_str());
    } else if (v & kBitData) {
      // Eight words to a row: a ninth goes on in a row of its own.
      if (words == 8) {
        writer.WriteRow();
        writer.SetTimestamp(times_.At(i));
        words = 0;
        ascii.clear();
      }
      writer.SetColumnName(2 + words, ValueText(cfg, v & 0xF7FFFFFFu, chip.dataBits).c_str());
      if (bytes) {
        const uint8_t byte = uint8_t(v);
        ascii += byte >= 0x1F && byte <= 0x7E ? char(byte) : '.';
        writer.SetColumnName(10, ascii.c_str());
      }
      ++words;
    }
  }
}
