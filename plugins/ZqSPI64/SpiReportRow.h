#pragma once

#include <cstdint>
#include <string>

class cRptWriter;

// One line kind of the SPI report (Idle, data, write, latency, read,
// incomplete): collects the words of a report row and writes it, as one
// line or, for two data lines shown "Both", as an SDI and an SDO line.
class SpiReportRow {
 public:
  static constexpr int kMaxWords = 32;

  struct Setup {
    std::string status;    // column 0; empty: the row is not written without words
    std::string status2;   // column 0 of the SDO line
    int width = 0;         // 0: marker, 1: status only, else bits per word
    int valueEntries = 1;  // 32-bit entries per value: 1, or 2 for W > 32
    int radix = 0;
    uint32_t flags = 0;
    bool twoLines = false;
    int show = 2;
    int wordsPerRow = 8;
    bool hideAsciiInfo = false;
  };

  void Configure(const Setup& setup, cRptWriter* writer);
  void Select(int64_t time, int64_t duration, int64_t nsPerSample);
  // Adds the word whose kind entry is entries[0]; the number of entries it
  // took and whether the row is full.
  int AddWord(const uint32_t* entries, bool* full);
  void Flush();
  int Words() const { return words_; }

 private:
  void WriteLine(int pair, const std::string& status, const std::string* cells, const std::string& ascii);

  Setup setup_;
  cRptWriter* writer_ = nullptr;
  int words_ = 0;
  int64_t time_ = 0;
  std::string cellsA_[kMaxWords];
  std::string cellsB_[kMaxWords];
  std::string asciiA_;
  std::string asciiB_;
  std::string duration_;
};

// "Duration: %s" text of a span of d nanoseconds.
std::string SpiDurationText(int64_t nanoseconds);
