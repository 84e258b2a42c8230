#include "pa/i2c/I2CModule.h"

#include "pa/i2c/I2CBusTables.h"
#include "pa/i2c/I2CFamilyEntries.h"
#include "pa/i2c/I2CFilterWidget.h"
#include "pa/i2c/cI2CFilter.h"
#include "pa/i2c/cI2CParam.h"
#include "pa/i2c/cI2CSetDlg.h"
#include "pa/i2c/cI2CStat.h"
#include "pa/i2c/cPAI2C_FWData.h"
#include "pa/records/PAColumnTable.h"

#include <QtEndian>

#include <cstring>

namespace {

#define I2C_COLUMNS(addressTitle, addressWidth)                                              \
  {1, 2, "Timestamp (h:m:s.ms.us.ns dur)", 280, 0}, {10, 9, "Status", 130, 0},               \
      {2, 1, addressTitle, addressWidth, 0}, {10, 9, "RW", 65, 0}, {3, 4, "Data", 250, 1}, { \
    2, 1, "ASCII", 200, 0                                                                    \
  }

const PAColumnDescriptor kColumns7[] = {I2C_COLUMNS("Address(7b/10b)", 105),
                                        {2, 1, "Error", 60, 0},
                                        {2, 1, "Information", 200, 0},
                                        {0, 0, "", 0, 0}};
const PAColumnDescriptor kColumns8[] = {
    I2C_COLUMNS("Address(8b)", 95), {2, 1, "Error", 60, 0}, {2, 1, "Information", 200, 0}, {0, 0, "", 0, 0}};
const PAColumnDescriptor kColumns10[] = {I2C_COLUMNS("Address(10b)", 105),
                                         {2, 1, "Error", 60, 0},
                                         {2, 1, "Information", 200, 0},
                                         {0, 0, "", 0, 0}};
const PAColumnDescriptor kLegacy7[] = {
    I2C_COLUMNS("Address(7b/10b)", 105), {2, 1, "Information", 200, 0}, {0, 0, "", 0, 0}};
const PAColumnDescriptor kLegacy8[] = {
    I2C_COLUMNS("Address(8b)", 95), {2, 1, "Information", 200, 0}, {0, 0, "", 0, 0}};
const PAColumnDescriptor kLegacy10[] = {
    I2C_COLUMNS("Address(10b)", 105), {2, 1, "Information", 200, 0}, {0, 0, "", 0, 0}};

#undef I2C_COLUMNS

const PAColumnDescriptor* ColumnList(int addressMode, int layoutRevision) {
  const bool legacy = layoutRevision < cI2CParam::kLayoutRevision;
  if (addressMode == 2) return legacy ? kLegacy10 : kColumns10;
  if (addressMode == 1) return legacy ? kLegacy8 : kColumns8;
  return legacy ? kLegacy7 : kColumns7;
}

cPAI2C_FWData* Engine(PAProtocolContext* c) { return static_cast<cPAI2C_FWData*>(c->engine); }
cI2CParam* Param(PAProtocolContext* c) { return static_cast<cI2CParam*>(c->param); }

}  // namespace

int I2C_Create(PAProtocolContext* context, int protocolId) {
  if (!context) return 0;
  context->columns = new PAColumnTable(kColumns7);
  auto* param = new cI2CParam;
  context->param = param;
  auto* engine = new cPAI2C_FWData(context);
  engine->columnCount = context->columns->count();
  context->engine = engine;
  context->stat = new cI2CStat(context);
  context->filter = new cI2CFilter(context);
  param->SetInt(cProtocolParam::kProtocolIdAt, protocolId);
  context->resultListColumns = new int[6]{5, 0, 1, 2, 3, 4};
  return 1;
}

int I2C_FeedCaptureData(PAProtocolContext* context, const char* data, int byteLength, int phase) {
  if (!context || !context->engine || !context->param || !context->stat) return 0;
  if (byteLength < 0 || (byteLength > 0 && !data) || phase < 0 || phase > 3) return 0;
  Engine(context)->Feed(data, byteLength, phase);
  return Engine(context)->rowCounter;
}

int I2C_BuildTrigger(PAProtocolContext* context, void** io) {
  if (!context || !context->param || !I2CFamilyEntries::IsTriggerRequest(io)) return 0;
  quint8 program[cI2CParam::kProgramBytes] = {};
  const int n = Param(context)->BuildProgram(program);
  if (n < 1) return 0;
  char* out = new char[cI2CParam::kProgramBytes];
  std::memcpy(out, program, sizeof program);
  *io = out;
  return -n;
}

QWidget* I2C_CreateSetDlg(PAProtocolContext* context) {
  if (!context || !context->param) return nullptr;
  return new cI2CSetDlg(Param(context));
}

QWidget* I2C_CreateFilterWidget(PAProtocolContext* context, int) {
  if (!context || !context->filter) return nullptr;
  return new I2CFilterWidget(static_cast<cI2CFilter*>(context->filter));
}

bool I2C_SetParam(PAProtocolContext* context, const void* record) {
  if (!context || !context->param) return false;
  if (!context->param->SetParam(record)) return false;
  I2C_UpdateColumnTable(context, Param(context)->AddressMode(), Param(context)->LayoutRevision());
  return true;
}

void I2C_UpdateColumnTable(PAProtocolContext* context, int addressMode, int layoutRevision) {
  if (!context || !context->columns) return;
  const PAColumnTable wanted(ColumnList(addressMode, layoutRevision));
  if (!context->columns->Equals(wanted)) context->columns->Copy(wanted);
  if (context->engine) Engine(context)->columnCount = context->columns->count();
}

QList<PTC_STAT*>* I2C_GetStatItems(PAProtocolContext* context, int view) {
  return I2CFamilyEntries::GetStatItems(context, view);
}

QString* I2C_GetCodeText(QString* out, PAProtocolContext*, int code) {
  if (out) *out = I2CCodeTexts(code);
  return out;
}

PAProtocolDescriptor I2CProtocolDescriptor() {
  using namespace I2CFamilyEntries;
  PAProtocolDescriptor d{};
  d.ProtocolId = cI2CParam::kProtocolId;
  d.Create = I2C_Create;
  d.Destroy = Destroy;
  d.FeedCaptureData = I2C_FeedCaptureData;
  d.BuildTrigger = I2C_BuildTrigger;
  d.CreateSetDlg = I2C_CreateSetDlg;
  d.CreateFilterWidget = I2C_CreateFilterWidget;
  d.GetParam = GetParam;
  d.SetParam = I2C_SetParam;
  d.GetParamArea = GetParamArea;
  d.MakeLALabels = MakeLALabels;
  d.GetStatItems = I2C_GetStatItems;
  d.SetWaveformTargets = SetWaveformTargets;
  d.GetFilterData = GetFilterData;
  d.SetFilterData = SetFilterData;
  d.PrepareFilter = PrepareFilter;
  d.IsRowShown = IsRowShown;
  d.GetCodeText = I2C_GetCodeText;
  d.MakeLADecoders = MakeLADecoders;
  d.GetFWData = GetFWData;
  d.ResetData = ResetData;
  return d;
}
