// The decode report: one line per command with its address and data words
// (a Read of more words than data columns goes on in further lines), the
// partial words and cut-off fields in the Information column.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "CColorPicker.h"
#include "MicrowireChipSets.h"
#include "MicrowireSettings.h"
#include "ZcMicrowire.h"
#include "cRptWriter.h"

using namespace microwire;

namespace {

// Colour slots of the report.
enum Slot {
  kSlotEwen = 0,
  kSlotWrite,
  kSlotRead,
  kSlotEwds,
  kSlotErase,
  kSlotEral,
  kSlotWral,
  kSlotPlain,
  kSlotNote
};

std::string Hex(uint32_t value, int bits) {
  static const char kDigits[] = "0123456789ABCDEF";
  const uint32_t masked = value & LowBitMask(bits);
  std::string text;
  for (int k = (std::clamp(bits, 1, 32) + 3) / 4 - 1; k >= 0; --k) text += kDigits[(masked >> (4 * k)) & 0xF];
  return text;
}

// The pending bytes as the ASCII cell shows them; the writer escapes the
// quote and the backslash of the cell itself.
std::string AsciiCell(const std::string& bytes) {
  std::string text;
  for (unsigned char byte : bytes) text += byte < 30 || byte >= 128 ? '.' : char(byte);
  return text;
}

}  // namespace

void ZcMicrowire::WriteReport(_PLUGINCFG* cfg) {
  cfg_ = cfg;
  DecodeRange(cfg, &rangeStart_, &rangeEnd_);
  CloseReportHandle(reportHandle_);
  reportHandle_ = nullptr;
  auto writer = std::make_unique<cRptWriter>();
  const int32_t rows =
      int32_t(std::clamp<int64_t>(positions_.Count(), 0, std::numeric_limits<int32_t>::max() - 8));
  if (!writer->Open(cfg, rows, false)) return;
  BuildReport(*writer);
  reportHandle_ = writer->Close();
}

void ZcMicrowire::BuildReport(cRptWriter& writer) {
  _PLUGINCFG* cfg = cfg_;
  const int64_t n = positions_.Count();
  if (n - 1 <= 0 && !live_) return;
  const bool sixteen = SixteenColumns(cfg);
  const int D = sixteen ? 16 : 8;
  const int asciiColumn = D + 2, infoColumn = D + 3;
  const MicrowireChipSet& chip = ChipSetParams(ChipSetId(cfg));

  static const Colour kSlotColours[7] = {Colour::kEwen,  Colour::kWrite, Colour::kRead, Colour::kEwds,
                                         Colour::kErase, Colour::kEral,  Colour::kWral};
  for (int s = 0; s < 7; ++s) {
    const int index = ColourIndex(cfg, kSlotColours[s]);
    writer.SetColor(s, CColorPicker::TextColor(index), CColorPicker::BackColor(index));
  }
  writer.SetColor(kSlotPlain, CColorPicker::TextColor(7), CColorPicker::BackColor(7));
  writer.SetColor(kSlotNote, CColorPicker::TextColor(14), CColorPicker::BackColor(14));
  writer.SetColumnTitle(0, "Command");
  writer.SetColumnTitle(1, "Address");
  for (int k = 0; k < D; ++k) writer.SetColumnTitle(2 + k, ("D" + std::to_string(k)).c_str());
  writer.SetColumnTitle(asciiColumn, sixteen ? "ASCII (D0 - D15)" : "ASCII (D0 - D7)");
  writer.SetColumnTitle(infoColumn, "Information");
  const int columns = infoColumn + 1;
  auto resetColours = [&] {
    for (int k = 0; k < columns; ++k) writer.SetCellColorPair(k, kSlotPlain);
  };
  resetColours();
  writer.WriteHeader();

  std::string pending;    // data bytes of the line for its ASCII cell
  bool lineOpen = false;  // the line has cells not written yet
  int words = 0;
  auto cell = [&](int column, int slot, const std::string& text) {
    writer.SetCellColorPair(column, slot);
    writer.SetColumnName(column, text.c_str());
    lineOpen = true;
  };
  auto endLine = [&] {
    if (!pending.empty()) cell(asciiColumn, kSlotPlain, AsciiCell(pending));
    if (lineOpen) writer.WriteRow();
    pending.clear();
    lineOpen = false;
    resetColours();
  };
  auto addBytes = [&](uint32_t word) {
    if (chip.dataBits > 8) pending += char((word >> 8) & 0xFF);
    pending += char(word & 0xFF);
  };

  const int64_t span = rangeEnd_ - rangeStart_;
  const int64_t last = live_ ? std::numeric_limits<int64_t>::max() : n - 1;
  for (int64_t i = 0; i < last; ++i) {
    const int64_t position = positions_.At(i);
    if (cfg->abortFlag && *cfg->abortFlag) break;
    // A range of one sample has nothing left to walk once a row is read.
    const int64_t progress = span > 0 ? (position - rangeStart_) * 500 / span + 500 : 1000;
    if (progress > cfg->progress && progress <= 1000) cfg->progress = int32_t(progress);
    const uint32_t code = codes_.At(i);
    const uint32_t value = code & 0xFFFFFF;
    switch (KindOf(code)) {
      case kRead:
      case kWrite:
      case kErase:
      case kWral:
      case kEral:
      case kEwds:
      case kEwen: {
        endLine();
        writer.SetTimestamp(position);
        words = 0;
        struct Name {
          uint32_t kind;
          const char* text;
          int slot;
        };
        static const Name kNames[] = {{kRead, "Read", kSlotRead},
                                      {kWrite, "Write", kSlotWrite},
                                      {kErase, "Erase", kSlotErase},
                                      {kWral, "Write All", kSlotWral},
                                      {kEral, "Erase All", kSlotEral},
                                      {kEwds, "Erase/Write Disable", kSlotEwds},
                                      {kEwen, "Erase/Write Enable", kSlotEwen}};
        for (const Name& name : kNames)
          if (name.kind == KindOf(code)) cell(0, name.slot, name.text);
        if (KindOf(code) == kEral || KindOf(code) == kEwds || KindOf(code) == kEwen) endLine();
        break;
      }
      case kReadAddr:
      case kWriteAddr:
      case kEraseAddr:
        cell(1, kSlotRead, Hex(value, chip.addressBits));
        break;
      case kReadDo:
        if (words == D) {
          endLine();
          writer.SetTimestamp(position);
          words = 0;
        }
        cell(words + 2, kSlotRead, Hex(value, chip.dataBits));
        ++words;
        addBytes(value);
        break;
      case kWriteDi:
      case kWralDi:
        cell(2, KindOf(code) == kWriteDi ? kSlotWrite : kSlotWral, Hex(value, chip.dataBits));
        addBytes(value);
        endLine();
        break;
      case kUncomplete:
        endLine();
        writer.SetTimestamp(position);
        cell(infoColumn, kSlotNote, Hex(value, chip.dataBits));
        endLine();
        break;
      case kUnknown:
        cell(infoColumn, kSlotNote, "Unknown");
        endLine();
        break;
      default:
        break;
    }
  }
  endLine();
}
