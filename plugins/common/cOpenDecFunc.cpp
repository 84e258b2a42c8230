#include "cOpenDecFunc.h"

#include <new>

#include "PluginConfig.h"
#include "cRptWriter.h"
#include "cTrWave.h"
#include "cTrWaveLive.h"

cOpenDecFunc::~cOpenDecFunc() {
  if (writeBack_ && host_ && pluginRecord_) PluginCfgToHost(this, pluginRecord_, host_);
}

bool cOpenDecFunc::SetHostConfig(_PLUGINCFG* host) {
  error_ = kNoError;
  host_ = host;
  return true;
}

cOpenDecFunc* cOpenDecFunc::AttachInternalConfig(PluginConfig* record) {
  error_ = kNoError;
  if (!record) return nullptr;
  if (record->context) host_ = record->context->HostConfig();
  return record->context;
}

bool cOpenDecFunc::OpenWave(int64_t start, int64_t end) {
  error_ = kNoError;
  if (!host_) {
    error_ = kNoHostRecord;
    return false;
  }
  reader_ =
      host_->liveHandle ? static_cast<cTrWave*>(new (std::nothrow) cTrWaveLive) : new (std::nothrow) cTrWave;
  if (!reader_) {
    error_ = kNoObject;
    return false;
  }
  return reader_->SetTimeRange(host_, start, end, 0, 0);
}

bool cOpenDecFunc::CloseWave() {
  error_ = kNoError;
  delete reader_;
  reader_ = nullptr;
  return true;
}

int64_t cOpenDecFunc::WaveStartTime() {
  error_ = kNoError;
  if (!reader_) {
    error_ = kNoObject;
    return -1;
  }
  return reader_->StartTime();
}

int64_t cOpenDecFunc::WaveEndTime() {
  error_ = kNoError;
  if (!reader_) {
    error_ = kNoObject;
    return -1;
  }
  return reader_->EndTime();
}

bool cOpenDecFunc::ReadSample(const int64_t* time, uint8_t* sample) {
  error_ = kNoError;
  if (!reader_) {
    error_ = kNoObject;
    return false;
  }
  if (!sample) {
    error_ = kNullBuffer;
    return false;
  }
  return reader_->GetSampleAt(time ? *time : reader_->StartTime(), sample);
}

bool cOpenDecFunc::NextTransition(int64_t* time, uint8_t* sample) {
  error_ = kNoError;
  if (!reader_) {
    error_ = kNoObject;
    return false;
  }
  if (!sample) {
    error_ = kNullBuffer;
    return false;
  }
  return reader_->NextTransition(time, sample);
}

int32_t cOpenDecFunc::CheckAbort() {
  error_ = kNoError;
  if (!host_) return 1;
  int32_t bits = 0;
  if (host_->noData && (host_->noData(this) & 1)) bits |= 1;
  if (host_->abortFlag && *host_->abortFlag != 0) bits |= 2;
  return bits;
}

bool cOpenDecFunc::OpenReport(int32_t rowEstimate, uint8_t toTempFile) {
  error_ = kNoError;
  writer_ = new (std::nothrow) cRptWriter;
  if (!writer_) {
    error_ = kNoObject;
    return false;
  }
  return writer_->Open(host_, rowEstimate, toTempFile != 0);
}

bool cOpenDecFunc::WriteReportHeader() {
  error_ = kNoError;
  if (!writer_) {
    error_ = kNoObject;
    return false;
  }
  return writer_->WriteHeader();
}

void cOpenDecFunc::WriteReportRow() {
  error_ = kNoError;
  if (!writer_) {
    error_ = kNoObject;
    return;
  }
  writer_->WriteRow();
}

void* cOpenDecFunc::CloseReport() {
  error_ = kNoError;
  if (!writer_) return nullptr;
  void* handle = writer_->Close();
  delete writer_;
  writer_ = nullptr;
  return handle;
}

bool cOpenDecFunc::SetReportColor(int32_t pair, int32_t textColor, int32_t backColor) {
  error_ = kNoError;
  if (!writer_) {
    error_ = kNoObject;
    return false;
  }
  if (!writer_->SetColor(pair, uint32_t(textColor), uint32_t(backColor))) {
    error_ = kBadColour;
    return false;
  }
  return true;
}

void cOpenDecFunc::SetReportTime(int64_t time) {
  error_ = kNoError;
  if (!writer_) {
    error_ = kNoObject;
    return;
  }
  writer_->SetTimestamp(time);
}

bool cOpenDecFunc::SetReportCellColor(int32_t column, int32_t pair) {
  error_ = kNoError;
  if (!writer_) {
    error_ = kNoObject;
    return false;
  }
  if (column < 0) {
    error_ = kBadColumn;
    return false;
  }
  if (!writer_->SetCellColorPair(column, pair)) {
    error_ = kBadColour;
    return false;
  }
  return true;
}

bool cOpenDecFunc::SetReportCell(int32_t column, const char* text) {
  error_ = kNoError;
  if (!writer_) {
    error_ = kNoObject;
    return false;
  }
  if (!text) {
    error_ = kNullText;
    return false;
  }
  if (!writer_->SetColumnName(column, text)) {
    error_ = kBadColumn;
    return false;
  }
  return true;
}

bool cOpenDecFunc::SetReportColumnTitle(int32_t column, const char* text) {
  error_ = kNoError;
  if (!writer_) {
    error_ = kNoObject;
    return false;
  }
  if (!text) {
    error_ = kNullText;
    return false;
  }
  if (!writer_->SetColumnTitle(column, text)) {
    error_ = kBadColumn;
    return false;
  }
  return true;
}

void cOpenDecFunc::SetProgressRange(int32_t start, int32_t end, int64_t total) {
  error_ = kNoError;
  progressStart_ = start;
  progressEnd_ = end;
  progressTotal_ = total;
}

void cOpenDecFunc::SetProgress(int64_t position) {
  error_ = kNoError;
  if (progressTotal_ <= 0 || !host_) return;
  host_->progress = int32_t(progressStart_ + (progressEnd_ - progressStart_) * position / progressTotal_);
}
