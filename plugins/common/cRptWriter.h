#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "DecoderPluginApi.h"

// The report writer of a decoder: it turns column titles, colour pairs and
// rows of cells into the report text the host reads, and delivers each line
// to the target chosen at Open: the live report sink, the host's output
// callback, a temporary file copied into a named shared-memory block at
// Close, or that named block directly.
//
// Text format (every line ends CR LF):
//   header  ||000000FFFFFF<TTTTTTBBBBBB per pair>||Clock,<title>,...
//   row     |@01<two colour characters per column>|@<time>,"cell",...
// A row refers to header colours by one character: entry n is the digit n
// below 10, else the character n + 55 (10 is 'A'). Entry 0 is black, 1
// white, 2 + 2i and 3 + 2i the text and back colour of pair i. Inside the
// quotes '"' and '\' are escaped with '\', bytes below 0x20 or from 0x80 up
// become '.', and an empty cell is written as a quoted blank.
class cRptWriter {
 public:
  static constexpr int kMaxColumns = 48;
  static constexpr int kMaxColors = 16;
  static constexpr int kCellSize = 256;

  cRptWriter();
  ~cRptWriter();
  cRptWriter(const cRptWriter&) = delete;
  cRptWriter& operator=(const cRptWriter&) = delete;

  // rows sizes the shared-memory block; toTempFile picks the temporary-file
  // target when the host gave no callback. False only when no shared-memory
  // block could be made.
  bool Open(const _PLUGINCFG* config, int32_t rows, bool toTempFile);
  bool SetColumnTitle(int column, const char* text);
  bool SetColor(int pair, uint32_t textColor, uint32_t backColor);
  bool SetCellColorPair(int column, int pair);
  bool SetColumnColor(int column, int pair) { return SetCellColorPair(column, pair); }
  void SetTimestamp(int64_t time);
  bool SetColumnName(int column, const char* text);
  bool GetCellText(int column, char* out) const;
  bool WriteHeader();
  void WriteRow();
  // Ends the report; the handle of the shared-memory block that holds it, or
  // null for the callback targets. Release it with CloseReportHandle.
  void* Close();

  int ColumnCount() const { return columnCount_; }
  int ColorCount() const { return colorCount_; }

 private:
  enum class Mode { SharedMemory, TempFile, Sink, LiveSink };

  void AppendCell(std::string& line, const char* text) const;
  bool Deliver(const std::string& line, int64_t time);
  bool OpenSharedMemory(size_t size);

  char* view_ = nullptr;
  int32_t writeOffset_ = 0;
  int32_t viewSize_ = 0;
  int32_t columnCount_ = 0;
  int32_t colorCount_ = 0;
  const _PLUGINCFG* config_ = nullptr;
  bool headerPending_ = false;
  bool rowPending_ = false;
  uint32_t textColors_[kMaxColumns];
  uint32_t backColors_[kMaxColumns];
  // Titles and cells are kept apart, so a header written again after rows
  // (colours or titles changed) neither takes a row's cells as titles nor
  // empties them.
  char titles_[kMaxColumns][kCellSize];
  char cells_[kMaxColumns][kCellSize];
  bool headerWritten_ = false;
  int32_t cellColor_[kMaxColumns];
  int64_t rowTime_ = 0;
  void* mapping_ = nullptr;
  FILE* file_ = nullptr;
  Mode mode_ = Mode::SharedMemory;
  std::string tempFileName_;
};

// Releases a report block returned by cRptWriter::Close: unmaps it and
// removes its name, so the next report can use the name again.
void CloseReportHandle(void* handle);
