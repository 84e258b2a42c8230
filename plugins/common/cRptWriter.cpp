#include "cRptWriter.h"

#include <stdlib.h>
#include <unistd.h>

#include <zqplatform/SharedMemory.h>
#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

char ColorChar(int entry) { return char(entry < 10 ? '0' + entry : entry + 55); }

void AppendHex6(std::string& out, uint32_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%06X", value & 0xFFFFFFu);
  out += text;
}

// The handle handed out by Close: the block and the name to remove later.
struct ReportBlock {
  explicit ReportBlock(const std::string& n) : name(n), memory(n) {}
  std::string name;
  zqplatform::SharedMemory memory;
};

}  // namespace

cRptWriter::cRptWriter() {
  std::memset(textColors_, 0, sizeof textColors_);
  std::memset(backColors_, 0, sizeof backColors_);
  std::memset(titles_, 0, sizeof titles_);
  std::memset(cells_, 0, sizeof cells_);
  std::memset(cellColor_, 0, sizeof cellColor_);
}

cRptWriter::~cRptWriter() {
  if (file_) {
    std::fclose(file_);
    std::remove(tempFileName_.c_str());
  }
}

bool cRptWriter::OpenSharedMemory(size_t size) {
  const std::string name(config_->outputName, strnlen(config_->outputName, sizeof config_->outputName));
  if (name.empty()) return false;
  auto* block = new ReportBlock(name);
  // A block left by an earlier report of the same name is replaced.
  if (!block->memory.create(size)) {
    zqplatform::SharedMemory::remove(name);
    if (!block->memory.create(size)) {
      delete block;
      return false;
    }
  }
  mapping_ = block;
  view_ = static_cast<char*>(block->memory.data());
  viewSize_ = int32_t(std::min<size_t>(block->memory.size(), INT32_MAX));
  return viewSize_ > 0;
}

bool cRptWriter::Open(const _PLUGINCFG* config, int32_t rows, bool toTempFile) {
  config_ = config;
  if (!config) return false;
  if (config->reportSink && config->liveHandle) {
    mode_ = Mode::LiveSink;
  } else if (config->writeOutput) {
    mode_ = Mode::Sink;
  } else if (toTempFile) {
    mode_ = Mode::TempFile;
    std::error_code error;
    std::string folder = std::filesystem::temp_directory_path(error).string();
    if (folder.empty()) folder = "/tmp";
    std::string pattern = folder + "/BD_RptXXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
      file_ = fdopen(fd, "w+b");
      tempFileName_ = pattern;
    }
  } else {
    mode_ = Mode::SharedMemory;
    const int64_t count = std::max<int32_t>(rows, 0);
    if (!OpenSharedMemory(size_t(count + 2) * 256)) {
      CloseReportHandle(mapping_);
      mapping_ = nullptr;
      if (!OpenSharedMemory(size_t(count + 8) * 64)) return false;
    }
    writeOffset_ = 0;
    view_[0] = 0;
  }
  headerPending_ = false;
  headerWritten_ = false;
  rowPending_ = false;
  for (auto& cell : cells_) cell[0] = 0;
  textColors_[0] = 0;
  backColors_[0] = 0;
  return true;
}

bool cRptWriter::SetColumnTitle(int column, const char* text) {
  if (column < 0 || column >= kMaxColumns || !text) return false;
  std::snprintf(titles_[column], kCellSize, "%s", text);
  columnCount_ = std::max(columnCount_, column + 1);
  headerPending_ = true;
  return true;
}

bool cRptWriter::SetColor(int pair, uint32_t textColor, uint32_t backColor) {
  if (pair < 0 || pair >= kMaxColors) return false;
  textColors_[pair] = textColor;
  backColors_[pair] = backColor;
  colorCount_ = std::max(colorCount_, pair + 1);
  headerPending_ = true;
  return true;
}

bool cRptWriter::SetCellColorPair(int column, int pair) {
  if (column < 0 || column >= kMaxColumns || pair < 0 || pair >= colorCount_) return false;
  cellColor_[column] = pair;
  return true;
}

void cRptWriter::SetTimestamp(int64_t time) {
  rowTime_ = time;
  rowPending_ = true;
}

bool cRptWriter::SetColumnName(int column, const char* text) {
  if (column < 0 || column >= columnCount_ || !text) return false;
  rowPending_ = true;
  const size_t length = std::strlen(text);
  if (length < size_t(kCellSize)) {
    std::memcpy(cells_[column], text, length + 1);
    return true;
  }
  std::memcpy(cells_[column], text, kCellSize - 1);
  cells_[column][kCellSize - 1] = 0;
  std::fprintf(stderr,
               "[ERROR] SetColumnName: String too long! %zu >= %d\n[ERROR] iColumnIdx = %d\n"
               "[ERROR] First 32 bytes (hex):",
               length, kCellSize, column);
  for (int i = 0; i < 32; ++i) std::fprintf(stderr, " %02x", unsigned(uint8_t(text[i])));
  std::fprintf(stderr, "\n");
  return false;
}

bool cRptWriter::GetCellText(int column, char* out) const {
  if (column < 0 || !out || column >= columnCount_) return false;
  std::memcpy(out, headerWritten_ ? cells_[column] : titles_[column], kCellSize);
  return true;
}

void cRptWriter::AppendCell(std::string& line, const char* text) const {
  line += '"';
  if (!*text) line += ' ';
  for (const char* p = text; *p; ++p) {
    const uint8_t c = uint8_t(*p);
    if (c == '"' || c == '\\') {
      line += '\\';
      line += char(c);
    } else if (c < 0x20 || c >= 0x80) {
      line += '.';
    } else {
      line += char(c);
    }
  }
  line += "\",";
}

bool cRptWriter::Deliver(const std::string& line, int64_t time) {
  switch (mode_) {
    case Mode::LiveSink:
      return config_->reportSink(config_->liveHandle, time, line.data(), int32_t(line.size())) != 0;
    case Mode::Sink:
      return config_->writeOutput(line.data(), int32_t(line.size())) == 0;
    case Mode::TempFile:
      return file_ && std::fwrite(line.data(), 1, line.size(), file_) == line.size();
    case Mode::SharedMemory:
      // A line that no longer fits is dropped: the text stays terminated.
      if (!view_ || int64_t(writeOffset_) + int64_t(line.size()) + 1 > viewSize_) return false;
      std::memcpy(view_ + writeOffset_, line.data(), line.size());
      writeOffset_ += int32_t(line.size());
      view_[writeOffset_] = 0;
      return true;
  }
  return false;
}

bool cRptWriter::WriteHeader() {
  if (!headerPending_ || !config_) return false;
  std::string line = "||000000FFFFFF";
  for (int i = 0; i < colorCount_; ++i) {
    AppendHex6(line, textColors_[i]);
    AppendHex6(line, backColors_[i]);
  }
  line += "||Clock,";
  for (int k = 0; k < columnCount_; ++k) {
    line += titles_[k];
    line += ',';
  }
  line.back() = '\r';
  line += '\n';
  headerPending_ = false;
  headerWritten_ = true;
  // In shared memory the header always starts the text.
  if (mode_ == Mode::SharedMemory) writeOffset_ = 0;
  return Deliver(line, -1);
}

void cRptWriter::WriteRow() {
  if (!rowPending_ || !config_) return;
  if (headerPending_) WriteHeader();
  std::string line = "|@01";
  for (int k = 0; k < columnCount_; ++k) {
    line += ColorChar(2 + 2 * cellColor_[k]);
    line += ColorChar(3 + 2 * cellColor_[k]);
  }
  line += "|@" + std::to_string(rowTime_) + ",";
  for (int k = 0; k < columnCount_; ++k) {
    AppendCell(line, cells_[k]);
    cells_[k][0] = 0;
  }
  line.back() = '\r';
  line += '\n';
  rowPending_ = false;
  Deliver(line, rowTime_);
}

void* cRptWriter::Close() {
  if (!config_) return nullptr;
  if (rowPending_) WriteRow();
  switch (mode_) {
    case Mode::LiveSink:
      config_->reportSink(config_->liveHandle, 0, nullptr, 0);
      return nullptr;
    case Mode::Sink:
      config_->writeOutput(nullptr, 0);
      return nullptr;
    case Mode::SharedMemory: {
      void* handle = mapping_;
      mapping_ = nullptr;
      view_ = nullptr;
      return handle;
    }
    case Mode::TempFile: {
      if (!file_) return nullptr;
      std::fputc(0, file_);
      std::fflush(file_);
      const long size = std::ftell(file_);
      if (size > 0 && OpenSharedMemory(size_t(size))) {
        std::rewind(file_);
        const size_t n = std::fread(view_, 1, std::min<size_t>(size_t(size), size_t(viewSize_)), file_);
        view_[std::min<size_t>(n, size_t(viewSize_) - 1)] = 0;
      }
      std::fclose(file_);
      file_ = nullptr;
      std::remove(tempFileName_.c_str());
      void* handle = mapping_;
      mapping_ = nullptr;
      view_ = nullptr;
      return handle;
    }
  }
  return nullptr;
}

void CloseReportHandle(void* handle) {
  if (!handle) return;
  auto* block = static_cast<ReportBlock*>(handle);
  block->memory.detach();
  zqplatform::SharedMemory::remove(block->name);
  delete block;
}
