#include "pa/i3c/I3CModule.h"

#include "pa/i2c/I2CFamilyEntries.h"
#include "pa/i3c/I3CFilterWidget.h"
#include "pa/i3c/I3CNameTables.h"
#include "pa/i3c/I3CRowDetail.h"
#include "pa/i3c/I3CSetDlg.h"
#include "pa/i3c/cI3CFilter.h"
#include "pa/i3c/cI3CParam.h"
#include "pa/i3c/cI3CStat.h"
#include "pa/i3c/cPAI3C_FWData.h"
#include "pa/records/PAColumnTable.h"

#include <cstring>

namespace {

#define I3C_COLUMNS                                                                                    \
  {1, 2, "Timestamp (h:m:s.ms.us.ns dur)", 280, 0}, {10, 11, "Type", 100, 0},                          \
      {10, 11, "Common Command Codes", 200, 0}, {10, 11, "S/Sr", 50, 0}, {2, 1, "Address(h)", 180, 0}, \
      {10, 11, "RW", 50, 0}, {10, 11, "ACK", 50, 0}, {                                                 \
    2, 1, "Data(h)", 250, 0                                                                            \
  }

const PAColumnDescriptor kLayoutA[] = {I3C_COLUMNS,
                                       {2, 1, "Error", 80, 0},
                                       {2, 1, "Information", 300, 0},
                                       {10, 11, "End", 50, 0},
                                       {3, 4, "RAW(h)", 250, 1},
                                       {0, 0, "", 0, 0}};
const PAColumnDescriptor kLayoutB[] = {I3C_COLUMNS,
                                       {10, 11, "Stop", 50, 0},
                                       {2, 1, "Error", 80, 0},
                                       {2, 1, "Information", 300, 0},
                                       {3, 4, "RAW(h)", 250, 1},
                                       {0, 0, "", 0, 0}};

#undef I3C_COLUMNS

const int kResultListColumns[8] = {7, 0, 1, 2, 3, 4, 5, 7};

cPAI3C_FWData* Engine(PAProtocolContext* c) { return static_cast<cPAI3C_FWData*>(c->engine); }
cI3CParam* Param(PAProtocolContext* c) { return static_cast<cI3CParam*>(c->param); }

}  // namespace

int I3C_Create(PAProtocolContext* context, int protocolId) {
  if (!context) return 0;
  InitI3CNameTables();
  context->columns = new PAColumnTable(kLayoutA);
  auto* param = new cI3CParam;
  context->param = param;
  context->engine = new cPAI3C_FWData(context, context->columns->count());
  context->stat = new cI3CStat(context);
  context->filter = new cI3CFilter(context);
  param->SetInt(cProtocolParam::kProtocolIdAt, protocolId);
  context->resultListColumns = new int[8];
  std::memcpy(context->resultListColumns, kResultListColumns, sizeof kResultListColumns);
  return 1;
}

// The column list follows the settings of this page only: every page
// keeps its own layout.
void I3C_UpdateColumnTable(PAProtocolContext* context) {
  if (!context || !context->columns || !context->param) return;
  const bool layoutA = Param(context)->Record()[I3CSettingsRecord::kColumnLayoutAt] >= 2;
  const PAColumnTable wanted(layoutA ? kLayoutA : kLayoutB);
  if (!context->columns->Equals(wanted)) context->columns->Copy(wanted);
  if (context->engine) Engine(context)->columnCount = context->columns->count();
}

int I3C_FeedCaptureData(PAProtocolContext* context, const char* data, int byteLength, int mode) {
  if (!context || !context->engine || !context->param || !context->stat) return 0;
  if (byteLength < 0 || (byteLength > 0 && !data) || mode < 0 || mode > 3) return 0;
  const int rows = Engine(context)->Feed(data, byteLength, mode);
  if (mode == 3) I3C_UpdateColumnTable(context);
  return rows;
}

int I3C_BuildTrigger(PAProtocolContext* context, void** io) {
  if (!context || !context->param || !I2CFamilyEntries::IsTriggerRequest(io)) return 0;
  quint8 program[cI3CParam::kProgramBytes] = {};
  const int n = Param(context)->BuildTrigger(program);
  if (n == 0) return 0;
  char* out = new char[cI3CParam::kProgramBytes];
  std::memcpy(out, program, sizeof program);
  *io = out;
  return n;
}

QWidget* I3C_CreateSetDlg(PAProtocolContext* context) {
  if (!context || !context->param) return nullptr;
  return new I3CSetDlg(Param(context));
}

QWidget* I3C_CreateFilterWidget(PAProtocolContext* context, int) {
  if (!context || !context->filter) return nullptr;
  return new I3CFilterWidget(static_cast<cI3CFilter*>(context->filter));
}

bool I3C_SetParam(PAProtocolContext* context, const void* record) {
  if (!context || !context->param) return false;
  if (!context->param->SetParam(record)) return false;
  I3C_UpdateColumnTable(context);
  return true;
}

QString* I3C_GetCodeText(QString* out, PAProtocolContext*, int code) {
  if (out) *out = I3C_CodeText(code);
  return out;
}

bool I3C_GetRowDetail(PAProtocolContext* context, zQListBase<PAReportRecord>* list, int row, QByteArray*,
                      int*, QString* text) {
  if (!context || !text) return false;
  return I3CBuildRowDetail(Engine(context), list, row, cPAI3C_FWData::kRawCell + 1, text);
}

PAProtocolDescriptor I3CProtocolDescriptor() {
  using namespace I2CFamilyEntries;
  PAProtocolDescriptor d{};
  d.ProtocolId = I3CSettingsRecord::kProtocolId;
  d.Create = I3C_Create;
  d.Destroy = Destroy;
  d.FeedCaptureData = I3C_FeedCaptureData;
  d.BuildTrigger = I3C_BuildTrigger;
  d.CreateSetDlg = I3C_CreateSetDlg;
  d.CreateFilterWidget = I3C_CreateFilterWidget;
  d.GetParam = GetParam;
  d.SetParam = I3C_SetParam;
  d.GetParamArea = GetParamArea;
  d.MakeLALabels = MakeLALabels;
  d.GetStatItems = GetStatItems;
  d.SetWaveformTargets = SetWaveformTargets;
  d.GetFilterData = GetFilterData;
  d.SetFilterData = SetFilterData;
  d.PrepareFilter = PrepareFilter;
  d.IsRowShown = IsRowShown;
  d.GetCodeText = I3C_GetCodeText;
  d.MakeLADecoders = MakeLADecoders;
  d.GetFWData = GetFWData;
  d.GetRowDetail = I3C_GetRowDetail;
  d.ResetData = ResetData;
  return d;
}
