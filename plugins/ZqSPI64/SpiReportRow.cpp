#include "SpiReportRow.h"

#include <cstdio>

#include "SpiValueFormat.h"
#include "cRptWriter.h"

namespace {

char Printable(uint8_t c) { return (c >= 0x20 && c < 0x7F) ? char(c) : '.'; }

}  // namespace

std::string SpiDurationText(int64_t d) {
  char text[64];
  if (d < 1000)
    std::snprintf(text, sizeof text, "%d ns", int(d));
  else if (d <= 999999)
    std::snprintf(text, sizeof text, "%.3f us", double(d) / 1000);
  else if (d < 1000000000)
    std::snprintf(text, sizeof text, "%.3f ms", double(d) / 1e6);
  else
    // Spans of 1000 s and more keep the seconds form rather than the text
    // of an earlier row.
    std::snprintf(text, sizeof text, "%.3f S", double(d) / 1e9);
  return text;
}

void SpiReportRow::Configure(const Setup& setup, cRptWriter* writer) {
  setup_ = setup;
  if (setup_.wordsPerRow > kMaxWords) setup_.wordsPerRow = kMaxWords;
  if (setup_.wordsPerRow < 1) setup_.wordsPerRow = 1;
  writer_ = writer;
  words_ = 0;
  asciiA_.clear();
  asciiB_.clear();
  duration_.clear();
}

void SpiReportRow::Select(int64_t time, int64_t duration, int64_t nsPerSample) {
  time_ = time;
  duration_.clear();
  if (!setup_.hideAsciiInfo && duration > 0)
    duration_ = "Duration: " + SpiDurationText(duration * nsPerSample);
}

int SpiReportRow::AddWord(const uint32_t* entries, bool* full) {
  *full = false;
  const int step = 1 + 2 * setup_.valueEntries;
  if (setup_.width == 0) return 1;
  if (setup_.width == 1) return step;
  const uint64_t a = setup_.valueEntries == 2 ? (uint64_t(entries[2]) << 32) | entries[1] : entries[1];
  const uint64_t b = setup_.valueEntries == 2 ? (uint64_t(entries[4]) << 32) | entries[3] : entries[2];
  // The report shows ASCII in its own column: cells stay hexadecimal.
  const int radix = setup_.radix == 4 ? 0 : setup_.radix;
  char text[96];
  auto format = [&](uint64_t v) {
    FormatSpiWord(setup_.flags, v, radix, setup_.width, text, 20, AsciiNamesCsv());
    return std::string(text);
  };
  const bool ascii = setup_.width == 7 || setup_.width == 8;
  if (!setup_.twoLines || setup_.show != 1) {
    cellsA_[words_] = format(a);
    if (ascii) asciiA_ += Printable(uint8_t(a));
  }
  if (setup_.twoLines && (setup_.show == 1 || setup_.show == 2)) {
    cellsB_[words_] = format(b);
    if (ascii) asciiB_ += Printable(uint8_t(b));
  }
  ++words_;
  *full = words_ >= setup_.wordsPerRow;
  return step;
}

void SpiReportRow::WriteLine(int pair, const std::string& status, const std::string* cells,
                             const std::string& ascii) {
  const int n = setup_.wordsPerRow;
  const int columns = setup_.hideAsciiInfo ? n + 1 : n + 3;
  for (int c = 0; c < columns; ++c) writer_->SetCellColorPair(c, pair);
  writer_->SetTimestamp(time_);
  writer_->SetColumnName(0, status.c_str());
  if (cells)
    for (int k = 0; k < words_ && k < n; ++k) writer_->SetColumnName(1 + k, cells[k].c_str());
  if (!setup_.hideAsciiInfo) {
    writer_->SetColumnName(n + 1, ascii.c_str());
    writer_->SetColumnName(n + 2, duration_.c_str());
  }
  writer_->WriteRow();
}

void SpiReportRow::Flush() {
  if (words_ > 0) {
    if (setup_.twoLines && setup_.show == 1) {
      WriteLine(1, "SDO", cellsB_, asciiB_);
    } else if (setup_.twoLines && setup_.show == 2) {
      WriteLine(0, "SDI", cellsA_, asciiA_);
      WriteLine(1, "SDO", cellsB_, asciiB_);
    } else if (setup_.twoLines) {
      WriteLine(0, "SDI", cellsA_, asciiA_);
    } else {
      WriteLine(0, setup_.status, cellsA_, asciiA_);
    }
  } else if (setup_.width <= 1 && !setup_.status.empty()) {
    WriteLine(2, setup_.status, nullptr, std::string());
  }
  words_ = 0;
  asciiA_.clear();
  asciiB_.clear();
  for (int k = 0; k < kMaxWords; ++k) cellsA_[k].clear(), cellsB_[k].clear();
}
