#include "pa/pmbus/PMBusModule.h"

#include "pa/i2c/I2CBusTables.h"
#include "pa/i2c/I2CFamilyEntries.h"
#include "pa/pmbus/PMBusFilterWidget.h"
#include "pa/pmbus/PMBusRowDetail.h"
#include "pa/pmbus/cPAPMBus_FWData.h"
#include "pa/pmbus/cPMBusFilter.h"
#include "pa/pmbus/cPMBusParam.h"
#include "pa/pmbus/cPMBusSetDlg.h"
#include "pa/pmbus/cPMBusStat.h"
#include "pa/records/PAColumnTable.h"

#include <cstring>

namespace {

// The address carries its NACK in bit 24.
#define PMBUS_COLUMNS(addressTitle)                                                                         \
  {1, 2, "Timestamp (h:m:s.ms.us.ns dur)", 280, 0}, {10, 9, "Status", 100, 0}, {6, 3, addressTitle, 95, 0}, \
      {10, 9, "RW", 65, 0}, {6, 3, "Extended Command", 120, 0}, {2, 1, "Command/Status Mask", 250, 0},      \
      {3, 4, "Data", 150, 1}, {2, 1, "ASCII", 100, 0}, {2, 1, "PEC", 60, 0}, {2, 1, "Error", 60, 0},        \
      {2, 1, "Information", 200, 0}, {                                                                      \
    0, 0, "", 0, 0                                                                                          \
  }

const PAColumnDescriptor kColumns7[] = {PMBUS_COLUMNS("Address(7b)")};
const PAColumnDescriptor kColumns8[] = {PMBUS_COLUMNS("Address(8b)")};

#undef PMBUS_COLUMNS

cPAPMBus_FWData* Engine(PAProtocolContext* c) { return static_cast<cPAPMBus_FWData*>(c->engine); }
cPMBusParam* Param(PAProtocolContext* c) { return static_cast<cPMBusParam*>(c->param); }

}  // namespace

int PMBus_Create(PAProtocolContext* context, int protocolId) {
  if (!context) return 0;
  context->columns = new PAColumnTable(kColumns7);
  auto* param = new cPMBusParam;
  context->param = param;
  auto* engine = new cPAPMBus_FWData(context);
  engine->columnCount = context->columns->count();
  context->engine = engine;
  context->stat = new cPMBusStat(context);
  context->filter = new cPMBusFilter(context);
  param->SetInt(cProtocolParam::kProtocolIdAt, protocolId);
  context->resultListColumns = new int[8]{7, 0, 1, 2, 3, 4, 5, 6};
  return 1;
}

int PMBus_FeedCaptureData(PAProtocolContext* context, const char* data, int byteLength, int mode) {
  if (!context || !context->engine || !context->param || !context->stat) return 0;
  if (byteLength < 0 || (byteLength > 0 && !data) || mode < 0 || mode > 3) return 0;
  Engine(context)->Feed(data, byteLength, mode);
  return Engine(context)->rowCounter;
}

int PMBus_BuildTrigger(PAProtocolContext* context, void** io) {
  if (!context || !context->param || !I2CFamilyEntries::IsTriggerRequest(io)) return 0;
  quint8 program[cPMBusParam::kProgramBytes] = {};
  const int n = Param(context)->BuildProgram(program);
  if (n < 1) return 0;
  char* out = new char[cPMBusParam::kProgramBytes];
  std::memcpy(out, program, sizeof program);
  *io = out;
  return -n;
}

QWidget* PMBus_CreateSetDlg(PAProtocolContext* context) {
  if (!context || !context->param) return nullptr;
  return new cPMBusSetDlg(Param(context));
}

QWidget* PMBus_CreateFilterWidget(PAProtocolContext* context, int) {
  if (!context || !context->filter) return nullptr;
  return new PMBusFilterWidget(static_cast<cPMBusFilter*>(context->filter));
}

bool PMBus_SetParam(PAProtocolContext* context, const void* record) {
  if (!context || !context->param) return false;
  if (!context->param->SetParam(record)) return false;
  SelectPMBusColumns(context, Param(context)->AddressMode());
  return true;
}

void SelectPMBusColumns(PAProtocolContext* context, int addressMode) {
  if (!context || !context->columns) return;
  const PAColumnTable wanted(addressMode == 1 ? kColumns8 : kColumns7);
  if (!context->columns->Equals(wanted)) context->columns->Copy(wanted);
  if (context->engine) Engine(context)->columnCount = context->columns->count();
}

QString* PMBus_GetCodeText(QString* out, PAProtocolContext*, int code) {
  // Codes outside the table have no text.
  if (out) *out = I2CCodeTexts(code);
  return out;
}

bool PMBus_GetRowDetail(PAProtocolContext*, zQListBase<PAReportRecord>* list, int row, QByteArray*, int*,
                        QString* text) {
  return PMBusRowDetail(list, row, text);
}

PAProtocolDescriptor PMBusProtocolDescriptor() {
  using namespace I2CFamilyEntries;
  PAProtocolDescriptor d{};
  d.ProtocolId = cPMBusParam::kProtocolId;
  d.Create = PMBus_Create;
  d.Destroy = Destroy;
  d.FeedCaptureData = PMBus_FeedCaptureData;
  d.BuildTrigger = PMBus_BuildTrigger;
  d.CreateSetDlg = PMBus_CreateSetDlg;
  d.CreateFilterWidget = PMBus_CreateFilterWidget;
  d.GetParam = GetParam;
  d.SetParam = PMBus_SetParam;
  d.GetParamArea = GetParamArea;
  d.MakeLALabels = MakeLALabels;
  d.GetStatItems = GetStatItems;
  d.SetWaveformTargets = SetWaveformTargets;
  d.GetFilterData = GetFilterData;
  d.SetFilterData = SetFilterData;
  d.PrepareFilter = PrepareFilter;
  d.IsRowShown = IsRowShown;
  d.GetCodeText = PMBus_GetCodeText;
  d.MakeLADecoders = MakeLADecoders;
  d.GetFWData = GetFWData;
  d.GetRowDetail = PMBus_GetRowDetail;
  d.ResetData = ResetData;
  return d;
}
