#include "pa/hidoveri2c/HIDOverI2CModule.h"

#include "pa/hidoveri2c/HIDOverI2CFilterWidget.h"
#include "pa/hidoveri2c/cHIDOverI2CFilter.h"
#include "pa/hidoveri2c/cHIDOverI2CParam.h"
#include "pa/hidoveri2c/cHIDOverI2CSetDlg.h"
#include "pa/hidoveri2c/cHIDOverI2CStat.h"
#include "pa/hidoveri2c/cPAHIDOverI2C_FWData.h"
#include "pa/i2c/I2CBusTables.h"
#include "pa/i2c/I2CFamilyEntries.h"
#include "pa/records/PAColumnTable.h"

#include <cstring>

namespace {

// The Address cell holds the address with the address byte's NACK in bits
// 24-31, shown as a "*" after the address.
#define HID_COLUMNS(addressFormat, addressTitle, addressWidth)                                          \
  {1, 2, "Timestamp (h:m:s.ms.us.ns dur)", 280, 0}, {10, 9, "Status", 100, 0},                          \
      {addressFormat, 5, addressTitle, addressWidth, 0}, {10, 9, "RW", 65, 0}, {2, 1, "Field", 250, 1}, \
      {2, 1, "Information", 400, 0}, {                                                                  \
    0, 0, "", 0, 0                                                                                      \
  }

const PAColumnDescriptor kColumns7[] = {HID_COLUMNS(6, "Address(7b)", 95)};
const PAColumnDescriptor kColumns8[] = {HID_COLUMNS(6, "Address(8b)", 95)};
const PAColumnDescriptor kColumns10[] = {HID_COLUMNS(11, "Address(10b)", 105)};

#undef HID_COLUMNS

cPAHIDOverI2C_FWData* Engine(PAProtocolContext* c) { return static_cast<cPAHIDOverI2C_FWData*>(c->engine); }
cHIDOverI2CParam* Param(PAProtocolContext* c) { return static_cast<cHIDOverI2CParam*>(c->param); }

}  // namespace

int HIDOverI2C_Create(PAProtocolContext* context, int protocolId) {
  if (!context) return 0;
  context->columns = new PAColumnTable(kColumns7);
  auto* param = new cHIDOverI2CParam;
  context->param = param;
  auto* engine = new cPAHIDOverI2C_FWData(context);
  engine->columnCount = context->columns->count();
  context->engine = engine;
  context->stat = new cHIDOverI2CStat(context);
  context->filter = new cHIDOverI2CFilter(context);
  param->SetInt(cProtocolParam::kProtocolIdAt, protocolId);
  context->resultListColumns = new int[6]{5, 0, 1, 2, 3, 4};
  return 1;
}

int HIDOverI2C_FeedCaptureData(PAProtocolContext* context, const char* data, int byteLength, int phase) {
  // Checked like the I2C feed: the page and remote control pass what they got.
  if (!context || !context->engine || !context->param || !context->stat) return 0;
  if (byteLength < 0 || (byteLength > 0 && !data) || phase < 0 || phase > 3) return 0;
  if (phase == 3) HIDOverI2C_UpdateColumnTable(context, Param(context)->AddressMode());
  Engine(context)->Feed(data, byteLength, phase);
  return Engine(context)->rowCounter;
}

int HIDOverI2C_BuildTrigger(PAProtocolContext* context, void** io) {
  if (!context || !context->param || !I2CFamilyEntries::IsTriggerRequest(io)) return 0;
  char* out = new char[cHIDOverI2CParam::kTriggerBufferBytes];
  Param(context)->BuildTrigger(reinterpret_cast<quint8*>(out));
  *io = out;
  return cHIDOverI2CParam::kTriggerBufferBytes;
}

QWidget* HIDOverI2C_CreateSetDlg(PAProtocolContext* context) {
  if (!context || !context->param) return nullptr;
  return new cHIDOverI2CSetDlg(Param(context));
}

QWidget* HIDOverI2C_CreateFilterWidget(PAProtocolContext* context, int) {
  if (!context || !context->filter) return nullptr;
  return new HIDOverI2CFilterWidget(static_cast<cHIDOverI2CFilter*>(context->filter));
}

bool HIDOverI2C_SetParam(PAProtocolContext* context, const void* record) {
  if (!context || !context->param) return false;
  // The columns follow only a record that was taken.
  if (!context->param->SetParam(record)) return false;
  HIDOverI2C_UpdateColumnTable(context, Param(context)->AddressMode());
  return true;
}

void HIDOverI2C_UpdateColumnTable(PAProtocolContext* context, int addressMode) {
  if (!context || !context->columns) return;
  const PAColumnDescriptor* list = addressMode == 2 ? kColumns10 : (addressMode == 1 ? kColumns8 : kColumns7);
  const PAColumnTable wanted(list);
  if (!context->columns->Equals(wanted)) context->columns->Copy(wanted);
}

QString* HIDOverI2C_GetCodeText(QString* out, PAProtocolContext*, int code) {
  if (out) *out = I2CCodeTexts(code);
  return out;
}

PAProtocolDescriptor HIDOverI2CProtocolDescriptor() {
  using namespace I2CFamilyEntries;
  PAProtocolDescriptor d{};
  d.ProtocolId = cHIDOverI2CParam::kProtocolId;
  d.Create = HIDOverI2C_Create;
  d.Destroy = Destroy;
  d.FeedCaptureData = HIDOverI2C_FeedCaptureData;
  d.BuildTrigger = HIDOverI2C_BuildTrigger;
  d.CreateSetDlg = HIDOverI2C_CreateSetDlg;
  d.CreateFilterWidget = HIDOverI2C_CreateFilterWidget;
  d.GetParam = GetParam;
  d.SetParam = HIDOverI2C_SetParam;
  d.GetParamArea = GetParamArea;
  d.MakeLALabels = MakeLALabels;
  d.GetStatItems = GetStatItems;
  d.SetWaveformTargets = SetWaveformTargets;
  d.GetFilterData = GetFilterData;
  d.SetFilterData = SetFilterData;
  d.PrepareFilter = PrepareFilter;
  d.IsRowShown = IsRowShown;
  d.GetCodeText = HIDOverI2C_GetCodeText;
  d.MakeLADecoders = MakeLADecoders;
  d.GetFWData = GetFWData;
  d.ResetData = ResetData;
  return d;
}
