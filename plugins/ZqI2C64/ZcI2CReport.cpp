// The decode report of the I2C decoder: one row per frame (more when a frame
// has more bytes than the report has data columns) or, in timing mode, one
// row per over-long SCL low phase.
#include <cstdio>
#include <limits>
#include <string>

#include "CColorPicker.h"
#include "I2cItemText.h"
#include "I2cSettings.h"
#include "ValueText.h"
#include "ZcI2C.h"
#include "cRptWriter.h"

namespace {

using namespace i2c;

bool AbortRequested(const _PLUGINCFG* cfg) { return cfg->abortFlag && *cfg->abortFlag != 0; }

std::string Format(const _PLUGINCFG* cfg, uint32_t value, int bits) {
  char text[64];
  FormatValueText(cfg->flags, value, cfg->displayFormat, bits, text, sizeof text, AsciiNames());
  return text;
}

// Texts of the report are kept to the writer's cell size.
void Limit(std::string& text) {
  if (text.size() > 255) text.resize(255);
}

}  // namespace

bool ZcI2C::BuildReport(_PLUGINCFG* cfg) {
  CloseReportHandle(reportHandle_);
  reportHandle_ = nullptr;
  cRptWriter writer;
  const int64_t count = times_.Count();
  const int64_t rows =
      std::min<int64_t>(std::max<int64_t>(count - 1, 0), std::numeric_limits<int32_t>::max() - 8);
  if (writer.Open(cfg, int32_t(rows), false)) {
    if (cfg->optionBits & kOptTiming)
      WriteTimingReport(writer, cfg);
    else
      WriteProtocolReport(writer, cfg);
  }
  reportHandle_ = writer.Close();
  return true;
}

void ZcI2C::WriteTimingReport(cRptWriter& writer, _PLUGINCFG* cfg) {
  writer.SetColumnTitle(0, "Duration");
  for (int i = 0; i < 16; ++i) writer.SetColor(i, CColorPicker::TextColor(i), CColorPicker::BackColor(i));
  writer.WriteHeader();
  const int64_t n = live_ ? std::numeric_limits<int64_t>::max() : times_.Count() - 1;
  writer.SetColumnColor(0, 7);
  for (int64_t i = 0; i < n; ++i) {
    if (AbortRequested(cfg)) break;
    const int32_t word = int32_t(values_.At(i));
    if (word <= 0) continue;
    writer.SetTimestamp(times_.At(i));
    writer.SetColumnColor(0, 14);
    writer.SetColumnName(0, DurationText(uint64_t(word), cfg->sampleRate).c_str());
    writer.WriteRow();
  }
}

void ZcI2C::WriteProtocolReport(cRptWriter& writer, _PLUGINCFG* cfg) {
  const int w = DataColumns(cfg);
  const bool ascii = (cfg->optionBits & kOptAscii) != 0;
  const bool showNack = (cfg->optionBits & kOptShowNack) != 0;
  writer.SetColumnTitle(0, "Status");
  writer.SetColumnTitle(1, (AddressWord(cfg) & kAddr8) ? "Address(8b)" : "Address");
  for (int k = 0; k < w; ++k) writer.SetColumnTitle(2 + k, ("D" + std::to_string(k)).c_str());
  // Without the ASCII option the column is there but has no title.
  writer.SetColumnTitle(w + 2, ascii ? "ASCII" : "");
  writer.SetColumnTitle(w + 3, "Information");
  for (int i = 0; i < 16; ++i) writer.SetColor(i, CColorPicker::TextColor(i), CColorPicker::BackColor(i));
  writer.WriteHeader();

  const int64_t n = live_ ? std::numeric_limits<int64_t>::max() : times_.Count() - 1;
  for (int k = 0; k < w; ++k) writer.SetColumnColor(k, 7);
  int c = 0, r = 0;
  bool reading = false, tenBit = false, stopSeen = false;
  std::string address, addressCell, dataCell, asciiText;
  uint32_t address10 = 0;

  auto flush = [&] {
    if (ascii) writer.SetColumnName(w + 2, asciiText.c_str());
    writer.WriteRow();
  };
  auto directionColours = [&] {
    const int colour = ColourIndex(cfg, reading ? kColRead : kColWrite);
    for (int k = 0; k < w + 4; ++k) writer.SetColumnColor(k, colour);
  };
  auto directionText = [&] { return std::string(reading ? "Rd " : "Wr "); };

  for (int64_t i = 0; i < n; ++i) {
    if (AbortRequested(cfg)) break;
    const uint32_t word = values_.At(i);
    const uint32_t low = word & 0xFF;
    switch (word >> 28) {
      case kItemStart:
        tenBit = stopSeen = false;
        if (c > 0 || r > 0) {
          flush();
          asciiText.clear();
          r = 0;
        }
        r = 1;
        writer.SetTimestamp(times_.At(i));
        writer.SetColumnName(0, (word & 1) ? "Repeat Start" : "Start");
        c = -1;
        break;
      case kItemAddress7:
        ++r;
        address = Format(cfg, low, 8);
        break;
      case kItemAddress8:
        ++r;
        reading = (word & 1) != 0;
        address = Format(cfg, low, 8);
        addressCell = directionText() + " " + address + " ";
        Limit(addressCell);
        writer.SetColumnName(1, addressCell.c_str());
        dataCell.clear();
        asciiText.clear();
        directionColours();
        break;
      case kItemAddress10First:
        tenBit = true;
        ++r;
        address10 = low << 8;
        break;
      case kItemReadWrite:
        ++r;
        reading = low != 0;
        directionColours();
        addressCell =
            tenBit ? "10b(11110) " + directionText() + " " + address + " " : directionText() + address;
        Limit(addressCell);
        writer.SetColumnName(1, addressCell.c_str());
        dataCell.clear();
        asciiText.clear();
        break;
      case kItemAddress10Second:
        ++r;
        address10 |= low;
        address = Format(cfg, address10 & 0x3FF, 10);
        addressCell = "10b(11110) " + directionText() + " " + address + " ";
        Limit(addressCell);
        writer.SetColumnName(1, addressCell.c_str());
        dataCell.clear();
        c = -1;
        break;
      case kItemAck:
        if (low != 0 && showNack) {
          if (c == -1) {
            addressCell += "*";
            Limit(addressCell);
            writer.SetColumnName(1, addressCell.c_str());
          } else {
            dataCell += "*";
            writer.SetColumnName(c + 2, dataCell.c_str());
          }
        }
        ++c;
        break;
      case kItemDataWrite:
      case kItemDataRead:
        if (c >= w) {
          flush();
          asciiText.clear();
          writer.SetTimestamp(times_.At(i));
          c = 0;
          r = 0;
        }
        ++r;
        dataCell = Format(cfg, low, 8);
        if (asciiText.size() < 255) asciiText += (low >= 0x20 && low <= 0x7F) ? char(low) : '.';
        if (c >= 0) writer.SetColumnName(c + 2, dataCell.c_str());
        break;
      case kItemStop:
        stopSeen = true;
        if (c > 0 || r > 0) {
          flush();
          asciiText.clear();
          c = 0;
          r = 0;
        }
        break;
      default:
        if (c > 0 || r > 0) {
          if (!stopSeen) {
            // Live, the next start may still be on its way: the scan waits
            // for it and has to end when the run is stopped.
            int64_t j = i + 1;
            for (; j < n && !AbortRequested(cfg); ++j)
              if ((values_.At(j) >> 28) == kItemStart) break;
            if (AbortRequested(cfg)) break;
            if (j >= n || (values_.At(j) & 1) == 0) {
              writer.SetColumnName(w + 3, "No Stop");
              writer.SetColumnColor(w + 3, 14);
            }
          }
          flush();
          r = 0;
        }
        c = -1;
        break;
    }
  }
  if (c > 0) {
    if (!stopSeen) {
      writer.SetColumnName(w + 3, "No Stop");
      writer.SetColumnColor(w + 3, 14);
    }
    writer.WriteRow();
  }
}
