#include "pa/smbus/SMBusModule.h"

#include "pa/i2c/I2CBusTables.h"
#include "pa/i2c/I2CFamilyEntries.h"
#include "pa/records/PAColumnTable.h"
#include "pa/smbus/SMBusFilterWidget.h"
#include "pa/smbus/cPASMBus_FWData.h"
#include "pa/smbus/cSMBusFilter.h"
#include "pa/smbus/cSMBusParam.h"
#include "pa/smbus/cSMBusSetDlg.h"
#include "pa/smbus/cSMBusStat.h"

#include <cstring>

namespace {

// The address carries its NACK in bit 24, shown as "*".
#define SMBUS_COLUMNS(addressTitle)                                                                         \
  {1, 2, "Timestamp (h:m:s.ms.us.ns dur)", 280, 0}, {10, 9, "Status", 130, 0}, {6, 5, addressTitle, 95, 0}, \
      {10, 9, "RW", 65, 0}, {2, 1, "Command", 200, 0}, {6, 1, "Byte Count", 95, 0}, {3, 4, "Data", 200, 1}, \
      {2, 1, "ASCII", 130, 0}, {2, 1, "PEC", 100, 0}, {2, 1, "Error", 100, 0},                              \
      {2, 1, "Information", 400, 0}, {                                                                      \
    0, 0, "", 0, 0                                                                                          \
  }

const PAColumnDescriptor kColumns7[] = {SMBUS_COLUMNS("Address(7b)")};
const PAColumnDescriptor kColumns8[] = {SMBUS_COLUMNS("Address(8b)")};

#undef SMBUS_COLUMNS

cPASMBus_FWData* Engine(PAProtocolContext* c) { return static_cast<cPASMBus_FWData*>(c->engine); }
cSMBusParam* Param(PAProtocolContext* c) { return static_cast<cSMBusParam*>(c->param); }

}  // namespace

int SMBus_Create(PAProtocolContext* context, int protocolId) {
  if (!context) return 0;
  context->columns = new PAColumnTable(kColumns7);
  auto* param = new cSMBusParam;
  context->param = param;
  auto* engine = new cPASMBus_FWData(context);
  engine->columnCount = context->columns->count();
  context->engine = engine;
  auto* stat = new cSMBusStat(context);
  context->stat = stat;
  context->filter = new cSMBusFilter(context);
  param->SetInt(cProtocolParam::kProtocolIdAt, protocolId);
  context->resultListColumns = new int[8]{7, 0, 1, 2, 3, 4, 5, 6};
  return 1;
}

int SMBus_FeedCaptureData(PAProtocolContext* context, const char* data, int byteLength, int mode) {
  if (!context || !context->engine || !context->param || !context->stat) return 0;
  if (byteLength < 0 || (byteLength > 0 && !data) || mode < 0 || mode > 3) return 0;
  Engine(context)->Feed(data, byteLength, mode);
  return Engine(context)->rowCounter;
}

int SMBus_BuildTrigger(PAProtocolContext* context, void** io) {
  if (!context || !context->param || !I2CFamilyEntries::IsTriggerRequest(io)) return 0;
  quint8 program[cSMBusParam::kProgramBytes] = {};
  const int n = Param(context)->BuildProgram(program);
  if (n < 1) return 0;
  char* out = new char[cSMBusParam::kProgramBytes];
  std::memcpy(out, program, sizeof program);
  *io = out;
  return -n;
}

QWidget* SMBus_CreateSetDlg(PAProtocolContext* context) {
  if (!context || !context->param) return nullptr;
  return new cSMBusSetDlg(Param(context));
}

QWidget* SMBus_CreateFilterWidget(PAProtocolContext* context, int) {
  if (!context || !context->filter) return nullptr;
  return new SMBusFilterWidget(static_cast<cSMBusFilter*>(context->filter));
}

bool SMBus_SetParam(PAProtocolContext* context, const void* record) {
  if (!context || !context->param) return false;
  if (!context->param->SetParam(record)) return false;
  SelectSMBusColumns(context, Param(context)->AddressMode());
  return true;
}

void SelectSMBusColumns(PAProtocolContext* context, int addressMode) {
  if (!context || !context->columns) return;
  const PAColumnTable wanted(addressMode == 1 ? kColumns8 : kColumns7);
  if (!context->columns->Equals(wanted)) context->columns->Copy(wanted);
  if (context->engine) Engine(context)->columnCount = context->columns->count();
}

QList<PTC_STAT*>* SMBus_GetStatItems(PAProtocolContext* context, int view) {
  return I2CFamilyEntries::GetStatItems(context, view);
}

QString* SMBus_GetCodeText(QString* out, PAProtocolContext*, int code) {
  // Codes outside the table have no text.
  if (out) *out = I2CCodeTexts(code);
  return out;
}

PAProtocolDescriptor SMBusProtocolDescriptor() {
  using namespace I2CFamilyEntries;
  PAProtocolDescriptor d{};
  d.ProtocolId = cSMBusParam::kProtocolId;
  d.Create = SMBus_Create;
  d.Destroy = Destroy;
  d.FeedCaptureData = SMBus_FeedCaptureData;
  d.BuildTrigger = SMBus_BuildTrigger;
  d.CreateSetDlg = SMBus_CreateSetDlg;
  d.CreateFilterWidget = SMBus_CreateFilterWidget;
  d.GetParam = GetParam;
  d.SetParam = SMBus_SetParam;
  d.GetParamArea = GetParamArea;
  d.MakeLALabels = MakeLALabels;
  d.GetStatItems = SMBus_GetStatItems;
  d.SetWaveformTargets = SetWaveformTargets;
  d.GetFilterData = GetFilterData;
  d.SetFilterData = SetFilterData;
  d.PrepareFilter = PrepareFilter;
  d.IsRowShown = IsRowShown;
  d.GetCodeText = SMBus_GetCodeText;
  d.MakeLADecoders = MakeLADecoders;
  d.GetFWData = GetFWData;
  d.ResetData = ResetData;
  return d;
}
