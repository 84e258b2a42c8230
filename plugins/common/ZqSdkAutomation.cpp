#include "ZqSdkAutomation.h"

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "PluginMsgInfo.h"

// The plug-in's own information (its name); weak, so programs that link the
// automation code without a plug-in around it still link.
extern "C" PluginBool GetPluginInfo(PluginInfoRecord* info) __attribute__((weak));

namespace {

struct Report {
  std::vector<sdk::Field> fields;
  std::vector<std::vector<uint8_t>> rows;
  std::string name;
};

struct Reader {
  const Report* report = nullptr;
  int64_t lineTime = 0;
  // The values of the line read last: field id and 8 value bytes each.
  struct Value {
    uint8_t type = 0;
    uint8_t bytes[8] = {};
  };
  std::vector<Value> line;
};

struct State {
  int32_t lastError = 0;
  int32_t stop = 0;
  int32_t finished = 0;
  SdkHostOps ops = {};
  bool registered = false;
  _PLUGINCFG config = {};
  char path[260] = {};
  std::unique_ptr<Report> report;
  std::unique_ptr<Reader> reader;
};

State& S() {
  static State state;
  return state;
}

void PutLe(std::vector<uint8_t>& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

uint64_t GetLe(const uint8_t* p, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint64_t(p[i]) << (8 * i);
  return v;
}

int32_t HostError() { return S().ops.GetError ? S().ops.GetError() : -1; }

// The reader's line buffer for a line: its values in row order, each with
// its field id as type; false when the line is malformed.
bool LoadLine(Reader& reader, int32_t line) {
  const std::vector<uint8_t>& row = reader.report->rows[size_t(line)];
  reader.line.clear();
  if (row.size() < 9) return false;
  reader.lineTime = int64_t(GetLe(row.data(), 8));
  const int count = row[8];
  size_t at = 9;
  for (int i = 0; i < count && at < row.size(); ++i) {
    Reader::Value value;
    value.type = row[at++];
    for (const sdk::Field& field : reader.report->fields) {
      if (field.id != value.type) continue;
      if (field.size != 0) {
        if (at + 8 > row.size()) return false;
        std::memcpy(value.bytes, &row[at], 8);
        at += 8;
      }
      break;
    }
    reader.line.push_back(value);
  }
  return true;
}

}  // namespace

namespace sdk {

_PLUGINCFG& AnalysisConfig() { return S().config; }
bool StopRequested() { return S().stop != 0; }
void SetFinished(bool finished) { S().finished = finished ? 1 : 0; }

void BeginReport(const char* protocol, const std::vector<Field>& fields) {
  auto report = std::make_unique<Report>();
  for (size_t i = 0; i < fields.size() && i < size_t(kMaxFields); ++i) {
    Field f = fields[i];
    if (f.name.size() > 15) f.name.resize(15);
    report->fields.push_back(f);
  }
  char folder[kPluginWorkDirBufferSize] = {};
  std::string dir;
  if (GetMsgInfo(kMsgWorkDirectory, folder) && folder[0] && ::access(folder, R_OK | W_OK) == 0) {
    dir = folder;
    if (dir.back() != '/') dir += '/';
  }
  std::string name(protocol ? protocol : "");
  if (name.size() > 15) name.resize(15);
  if (S().path[0]) {
    report->name = S().path;
  } else {
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    localtime_r(&now, &local);
    char text[400];
    std::snprintf(text, sizeof text, "%sZq%s_%04d%02d%02d%02d%02d%02d.bin", dir.c_str(), name.c_str(),
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                  local.tm_sec);
    report->name = text;
  }
  S().reader.reset();
  S().report = std::move(report);
}

void AddRow(int64_t time, const std::vector<std::pair<uint8_t, uint64_t>>& values) {
  if (!S().report) return;
  std::vector<uint8_t> row;
  PutLe(row, uint64_t(time), 8);
  const size_t count = values.size() < 255 ? values.size() : 255;
  row.push_back(uint8_t(count));
  for (size_t i = 0; i < count; ++i) {
    row.push_back(values[i].first);
    for (const Field& f : S().report->fields) {
      if (f.id != values[i].first) continue;
      if (f.size != 0) PutLe(row, values[i].second, 8);
      break;
    }
  }
  S().report->rows.push_back(std::move(row));
}

std::string ReportName() { return S().report ? S().report->name : std::string(); }

void ResetAutomation() {
  State& s = S();
  s.reader.reset();
  s.report.reset();
  s.path[0] = 0;
  s.lastError = s.stop = s.finished = 0;
  s.ops = SdkHostOps{};
  s.registered = false;
  s.config = _PLUGINCFG{};
}

}  // namespace sdk

extern "C" {

int32_t qzlaSDKRegisterHost(const SdkHostOps* ops) {
  if (!ops) {
    S().ops = SdkHostOps{};
    S().registered = false;
    return 0;
  }
  S().ops = *ops;
  S().registered = true;
  return 1;
}

int32_t qzlaSDKInit(void) {
  S().path[0] = 0;
  return 1;
}

int32_t qzlaSDKClose(void) { return 0; }

int32_t qzlaSDKGetLastErr(void) { return S().lastError; }

int32_t qzlaSDKCapture(void* settings, const char* path) {
  State& s = S();
  if (path) {
    std::snprintf(s.path, sizeof s.path, "%s", path);
  } else {
    s.path[0] = 0;
  }
  if (!s.ops.LoadSettings || !s.ops.Command || !s.ops.StartCapture) {
    s.lastError = HostError();
    return 0;
  }
  std::vector<uint8_t> record(2144, 0);
  char name[64] = {};
  if (s.ops.LoadSettings(settings, record.data()) && s.ops.Command(sdk::kCommandPrepareName, nullptr) &&
      s.ops.Command(sdk::kCommandDecoderName, name)) {
    name[63] = 0;
    PluginInfoRecord info;
    std::memset(&info, 0, sizeof info);
    if (GetPluginInfo) GetPluginInfo(&info);
    if (strcasecmp(info.name, name) != 0) {
      s.lastError = sdk::kErrOtherDecoder;
      return 0;
    }
    if (s.ops.StartCapture(record.data())) return 1;
  }
  s.lastError = HostError();
  return 0;
}

int32_t qzlaSDKCaptureReady(void* argument) {
  return S().ops.IsCaptureReady && S().ops.IsCaptureReady(argument) ? 1 : 0;
}

int32_t qzlaSDKCaptureStop(void* argument) {
  return S().ops.StopCapture && S().ops.StopCapture(argument) ? 1 : 0;
}

int32_t qzlaSDKAnalysis(void) {
  State& s = S();
  if (s.ops.Command && s.ops.Command(sdk::kCommandAnalysis, &s.config)) return 1;
  s.lastError = HostError();
  return 0;
}

int32_t qzlaSDKAnalysisFinished(void) { return S().finished; }

int32_t qzlaSDKAnalysisProgress(void) {
  if (S().stop || S().finished) return 1000;
  return S().config.progress;
}

int32_t qzlaSDKAnalysisStop(void) {
  S().stop = 1;
  return 1;
}

int32_t qzlaSDKRdRPTInit(void) {
  State& s = S();
  s.reader = std::make_unique<Reader>();
  s.lastError = 0;
  if (!s.report) {
    s.lastError = sdk::kErrNoReport;
    return 0;
  }
  s.reader->report = s.report.get();
  return 1;
}

int32_t qzlaSDKRdRPTClose(void) {
  if (S().reader) {
    S().lastError = 0;
    S().reader.reset();
  }
  return 0;
}

int32_t qzlaSDKRdRPTLineNum(void) {
  State& s = S();
  if (!s.reader) return 0;
  s.lastError = 0;
  return s.reader->report ? int32_t(s.reader->report->rows.size()) : 0;
}

int32_t qzlaSDKRdRPTFieldNum(void) {
  State& s = S();
  if (!s.reader) return 0;
  s.lastError = 0;
  return s.reader->report ? int32_t(s.reader->report->fields.size()) : 0;
}

int32_t qzlaSDKRdRPTFieldName(int32_t field, char* name) {
  State& s = S();
  if (!s.reader) return 0;
  s.lastError = 0;
  if (!name) {
    s.lastError = sdk::kErrNoReport;
    return 0;
  }
  if (!s.reader->report || field < 0 || field >= int32_t(s.reader->report->fields.size())) return 0;
  std::snprintf(name, 16, "%s", s.reader->report->fields[size_t(field)].name.c_str());
  return 1;
}

uint8_t qzlaSDKRdRPTFieldID(int32_t field) {
  State& s = S();
  if (!s.reader) return 255;
  s.lastError = 0;
  if (!s.reader->report || field < 0 || field >= int32_t(s.reader->report->fields.size())) return 255;
  return s.reader->report->fields[size_t(field)].id;
}

int32_t qzlaSDKRdRPTFieldDataSize(int32_t field) {
  State& s = S();
  if (!s.reader) return -1;
  s.lastError = 0;
  if (!s.reader->report || field < 0 || field >= int32_t(s.reader->report->fields.size())) return 255;
  return s.reader->report->fields[size_t(field)].size;
}

int32_t qzlaSDKRdRPTData(int32_t line, int32_t field, uint8_t* type, void** value) {
  State& s = S();
  if (!s.reader) return 0;
  s.lastError = 0;
  if (!s.reader->report || !type || !value) {
    s.lastError = sdk::kErrNoReport;
    return 0;
  }
  if (line < 0 || line >= int32_t(s.reader->report->rows.size())) {
    s.lastError = sdk::kErrLineRange;
    return 0;
  }
  if (!LoadLine(*s.reader, line) || field < 0 || field >= int32_t(s.reader->line.size())) return 0;
  Reader::Value& v = s.reader->line[size_t(field)];
  *type = v.type;
  *value = v.bytes;
  return 1;
}

int64_t qzlaSDKRdRPTTimestamp(int32_t line) {
  State& s = S();
  if (!s.reader) return -1;
  s.lastError = 0;
  if (!s.reader->report) {
    s.lastError = sdk::kErrNoReport;
    return -1;
  }
  if (line < 0 || line >= int32_t(s.reader->report->rows.size())) {
    s.lastError = sdk::kErrLineRange;
    return -1;
  }
  if (!LoadLine(*s.reader, line)) return -1;
  return s.reader->lineTime;
}

}  // extern "C"
