// The decode report of the EEPROM decoder: one row per frame with the
// fields of the control byte, the direction, the word address (or high and
// low address), up to 16 data bytes and their ASCII text; longer frames go
// on in continuation rows.
#include <algorithm>
#include <limits>
#include <string>

#include "CColorPicker.h"
#include "CZcI2CEEPROM.h"
#include "EepromItemText.h"
#include "EepromReportLayout.h"
#include "EepromSettings.h"
#include "I2cFrontEnd.h"
#include "cRptWriter.h"

namespace {

using namespace i2ceeprom;

// Colour entry of the cells that have no item colour.
constexpr int kNeutralEntry = 13;

std::string AsciiOf(const uint8_t* bytes, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (bytes[i] >= 0x20 && bytes[i] < 0x7F) ? char(bytes[i]) : '.';
  return text;
}

}  // namespace

void CZcI2CEEPROM::BuildReport(_PLUGINCFG* cfg) {
  cfg_ = cfg;
  if (cfg->flags & kFlagNoReport) return;
  CloseReportHandle(reportHandle_);
  reportHandle_ = nullptr;
  cRptWriter writer;
  const int64_t count = times_.Count();
  const int32_t rows = int32_t(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max() - 8));
  if (writer.Open(cfg, rows, false)) WriteReport(writer);
  reportHandle_ = writer.Close();
}

void CZcI2CEEPROM::WriteReport(cRptWriter& writer) {
  _PLUGINCFG* cfg = cfg_;
  const int64_t n = live_ ? std::numeric_limits<int64_t>::max() : times_.Count();
  if (n == 0) return;
  for (int k = 0; k < kColourCount; ++k) {
    const int index = ColourIndex(cfg, k);
    writer.SetColor(k, CColorPicker::TextColor(index), CColorPicker::BackColor(index));
  }
  writer.SetColor(kNeutralEntry, CColorPicker::TextColor(7), CColorPicker::BackColor(7));
  const ReportLayout layout = LayoutOf(cfg);
  const int columns = int(layout.titles.size());
  for (int c = 0; c < columns; ++c) writer.SetColumnTitle(c, layout.titles[size_t(c)].c_str());
  writer.WriteHeader();
  auto resetColours = [&] {
    for (int c = 0; c < columns; ++c) writer.SetColumnColor(c, kNeutralEntry);
  };
  resetColours();
  auto cell = [&](int column, int entry, const std::string& text) {
    if (column < 0) return;
    writer.SetColumnColor(column, entry);
    writer.SetColumnName(column, text.c_str());
  };

  bool rowOpen = false;
  uint8_t bytes[16];
  int byteCount = 0;
  auto closeRow = [&] {
    if (byteCount > 0) {
      cell(layout.ascii, kNeutralEntry, AsciiOf(bytes, byteCount));
      byteCount = 0;
    }
    writer.WriteRow();
    resetColours();
  };

  for (int64_t i = 0; i < n; ++i) {
    if (I2cFrontEnd::AbortRequested(cfg)) break;
    const uint32_t w = values_.At(i);
    const bool nibble = int32_t(w) < 0 || (w & kItemChipSelect) != 0;
    const std::string value = ValueText(cfg, w & (nibble ? 0x0F : 0xFF), nibble ? 4 : 8);
    switch (w & 0xFFFFFF00u) {
      case kItemStart:
        if (rowOpen) closeRow();
        writer.SetTimestamp(times_.At(i));
        rowOpen = true;
        break;
      case kItemControlCode:
      case kItemAddress7:
        cell(0, kColControl, value);
        break;
      case kItemChipSelect:
        cell(1, kColChip, value);
        break;
      case kItemOutputEnable:
        cell(1, kColOutputEnable, value);
        break;
      case kItemCommandSelect:
        cell(2, kColCommandSelect, ReportCommandName(w & 0xFF));
        break;
      case kItemDeviceId:
        cell(3, kColDeviceId, value);
        break;
      case kItemAddress8Read:
        cell(0, kColControl, value);
        cell(layout.readWrite, kColRead, "Read");
        break;
      case kItemAddress8Write:
        cell(0, kColControl, value);
        cell(layout.readWrite, kColWrite, "Write");
        break;
      case kItemRead:
        cell(layout.readWrite, kColRead, "Read");
        break;
      case kItemWrite:
        cell(layout.readWrite, kColWrite, "Write");
        break;
      case kItemWordAddress:
        cell(layout.word, kColAddress, value);
        break;
      case kItemHighAddress:
        cell(layout.high, kColAddress, value);
        break;
      case kItemLowAddress:
        cell(layout.low, kColAddress, value);
        break;
      case kItemData:
        if (byteCount == 16) {
          closeRow();
          writer.SetTimestamp(times_.At(i));
          rowOpen = true;
        }
        cell(layout.data + byteCount, kColData, value);
        bytes[byteCount++] = uint8_t(w);
        break;
      default:
        break;
    }
  }
  // The last row is written when the writer closes; its ASCII text first.
  if (rowOpen && byteCount > 0) cell(layout.ascii, kNeutralEntry, AsciiOf(bytes, byteCount));
}
