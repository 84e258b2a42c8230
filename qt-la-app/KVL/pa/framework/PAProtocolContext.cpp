#include "pa/framework/PAProtocolContext.h"

#include "device/capture/DeviceCapabilities.h"
#include "ethernet/dissect/SomeIpCatalogue.h"
#include "pa/framework/PAProtocolLookups.h"
#include "pa/framework/cPAFWData.h"
#include "pa/framework/cProtocolFilter.h"
#include "pa/framework/cProtocolParam.h"
#include "pa/framework/cProtocolStat.h"
#include "pa/records/PAColumnTable.h"

#include <QByteArray>

#include <algorithm>
#include <cstring>

int CurrentDeviceSlot = 32;

int CurrentDevicePodCount() { return GetPodCount(CurrentDeviceSlot); }

int CurrentDeviceChannelCount() { return GetPodCount(CurrentDeviceSlot) * GetPodWidth(CurrentDeviceSlot); }

quint8 GetSettingsColumnSet(const void* record) {
  return record ? static_cast<const quint8*>(record)[cProtocolParam::kColumnSetAt] : 0;
}

void SetSettingsColumnSet(void* record, quint8 columnSet) {
  if (record) static_cast<quint8*>(record)[cProtocolParam::kColumnSetAt] = columnSet;
}

PAProtocolContext::PAProtocolContext(const PAProtocolDescriptor* table)
    : table_(table ? table : PAProtocolTable) {}

PAProtocolContext::~PAProtocolContext() { Close(); }

const PAProtocolDescriptor* PAProtocolContext::Descriptor() const { return Ready(); }

int PAProtocolContext::ProtocolId() const { return ready_ ? table_[descriptorIndex].ProtocolId : 0; }

int PAProtocolContext::SelectProtocol(int protocolId) {
  if (protocolId == 0) return 0;
  int index = -1;
  for (int i = 0; table_[i].ProtocolId != 0; ++i) {
    if (table_[i].ProtocolId == protocolId) {
      index = i;
      break;
    }
  }
  // A protocol whose module is not built is refused like an unknown one,
  // so the page keeps the module it has.
  if (index < 0 || !table_[index].Create) return 0;
  if (const PAProtocolDescriptor* old = Ready()) {
    if (old->Destroy) old->Destroy(this);
  }
  Release();
  ready_ = false;
  integerCodes = 0;
  descriptorIndex = index;
  // The Ethernet modules name SOME/IP services from the catalogue in the
  // page's work folder (which also tells the RCP endpoint registry).
  SomeIpCatalogue::Instance().SetFolder(GetPAWorkFolder());
  const PAProtocolDescriptor& d = table_[index];
  const int views = d.Create(this, protocolId);
  if (views <= 0) {
    // Whatever the module built before it failed goes; the context answers
    // nothing until the next selection.
    Release();
    return 0;
  }
  ready_ = true;
  ResetData();
  return views;
}

void PAProtocolContext::Close() {
  if (const PAProtocolDescriptor* d = Ready()) {
    if (d->Destroy) d->Destroy(this);
  }
  Release();
  ready_ = false;
}

void PAProtocolContext::Release() {
  delete columns;
  delete columns2;
  delete engine;
  delete param;
  delete stat;
  delete stat2;
  delete filter;
  delete filter2;
  delete[] resultListColumns;
  delete[] resultListColumns2;
  columns = columns2 = nullptr;
  engine = nullptr;
  param = nullptr;
  stat = stat2 = nullptr;
  filter = filter2 = nullptr;
  resultListColumns = resultListColumns2 = nullptr;
  displayDialog = nullptr;
}

int PAProtocolContext::FeedCaptureData(const char* data, int byteLength, int phase) {
  const PAProtocolDescriptor* d = Ready();
  return d && d->FeedCaptureData ? d->FeedCaptureData(this, data, byteLength, phase) : 0;
}

int PAProtocolContext::BuildTrigger(void** io) {
  const PAProtocolDescriptor* d = Ready();
  return d && d->BuildTrigger && io ? d->BuildTrigger(this, io) : 0;
}

QWidget* PAProtocolContext::CreateSetDlg(int deviceSlot) {
  CurrentDeviceSlot = deviceSlot;
  const PAProtocolDescriptor* d = Ready();
  return d && d->CreateSetDlg ? d->CreateSetDlg(this) : nullptr;
}

QWidget* PAProtocolContext::CreateFilterWidget(int deviceSlot, int view) {
  CurrentDeviceSlot = deviceSlot;
  const PAProtocolDescriptor* d = Ready();
  return d && d->CreateFilterWidget ? d->CreateFilterWidget(this, view) : nullptr;
}

QObject* PAProtocolContext::OpenDisplayDlg(int deviceSlot, QWidget* parent, int op) {
  CurrentDeviceSlot = deviceSlot;
  const PAProtocolDescriptor* d = Ready();
  return d && d->OpenDisplayDlg ? d->OpenDisplayDlg(this, parent, op) : nullptr;
}

int PAProtocolContext::GetParam(void* buffer, int length) {
  const PAProtocolDescriptor* d = Ready();
  return d && d->GetParam && buffer ? d->GetParam(this, buffer, length) : 0;
}

bool PAProtocolContext::SetParam(const void* record) {
  const PAProtocolDescriptor* d = Ready();
  return d && d->SetParam && record ? d->SetParam(this, record) : false;
}

void* PAProtocolContext::GetParamArea() {
  const PAProtocolDescriptor* d = Ready();
  return d && d->GetParamArea ? d->GetParamArea(this) : nullptr;
}

bool PAProtocolContext::MakeLALabels(char* buffer, int length) {
  if (buffer && length > 0) std::memset(buffer, 0, size_t(length));
  const PAProtocolDescriptor* d = Ready();
  return d && d->MakeLALabels && buffer ? d->MakeLALabels(this, buffer, length) : false;
}

QList<PTC_STAT*>* PAProtocolContext::GetStatItems(int view) {
  const PAProtocolDescriptor* d = Ready();
  return d && d->GetStatItems ? d->GetStatItems(this, view) : nullptr;
}

void PAProtocolContext::SetWaveformTargets(void* a, void* b, void* c, void* e) {
  const PAProtocolDescriptor* d = Ready();
  if (d && d->SetWaveformTargets) d->SetWaveformTargets(this, a, b, c, e);
}

int PAProtocolContext::GetFilterData(void* buffer, int length, int view) {
  const PAProtocolDescriptor* d = Ready();
  return d && d->GetFilterData && buffer ? d->GetFilterData(this, buffer, length, view) : 0;
}

bool PAProtocolContext::SetFilterData(const void* record, int view) {
  const PAProtocolDescriptor* d = Ready();
  return d && d->SetFilterData && record ? d->SetFilterData(this, record, view) : false;
}

void PAProtocolContext::PrepareFilter(int view) {
  const PAProtocolDescriptor* d = Ready();
  if (d && d->PrepareFilter) d->PrepareFilter(this, view);
}

bool PAProtocolContext::IsRowShown(int row, int view) {
  const PAProtocolDescriptor* d = Ready();
  // Without a module every row shows.
  return d && d->IsRowShown ? d->IsRowShown(this, row, view) : true;
}

QString PAProtocolContext::GetCodeText(int code) {
  const PAProtocolDescriptor* d = Ready();
  QString text;
  if (d && d->GetCodeText) d->GetCodeText(&text, this, code);
  return text;
}

bool PAProtocolContext::HasDataText() const {
  const PAProtocolDescriptor* d = Ready();
  return d && d->GetDataText;
}

QString PAProtocolContext::GetDataText(const QByteArray& bytes) {
  const PAProtocolDescriptor* d = Ready();
  QString text;
  if (d && d->GetDataText) d->GetDataText(&text, this, &bytes);
  return text;
}

int PAProtocolContext::MakeLADecoders(void* out, int length, const QString* name1, const QString* name2) {
  const PAProtocolDescriptor* d = Ready();
  return d && d->MakeLADecoders && out ? d->MakeLADecoders(this, out, length, name1, name2) : 0;
}

cPAFWData* PAProtocolContext::GetFWData() {
  const PAProtocolDescriptor* d = Ready();
  return d && d->GetFWData ? d->GetFWData(this) : nullptr;
}

bool PAProtocolContext::GetRowDetail(zQListBase<PAReportRecord>* list, int row, QByteArray* raw, int* value,
                                     QString* text) {
  const PAProtocolDescriptor* d = Ready();
  return d && d->GetRowDetail ? d->GetRowDetail(this, list, row, raw, value, text) : false;
}

void PAProtocolContext::ResetData() {
  const PAProtocolDescriptor* d = Ready();
  if (d && d->ResetData) d->ResetData(this);
}

bool PAProtocolContext::AttachGraph(QWidget* graph) {
  const PAProtocolDescriptor* d = Ready();
  return d && d->AttachGraph ? d->AttachGraph(this, graph) : false;
}

bool PAProtocolContext::ShowDetailBytes(const int* row, QAbstractItemModel* model, QWidget* dialog) {
  const PAProtocolDescriptor* d = Ready();
  return d && d->ShowDetailBytes && row ? d->ShowDetailBytes(this, *row, model, dialog) : false;
}

bool PAProtocolContext::HandleLink(void* a, const QString* url) {
  const PAProtocolDescriptor* d = Ready();
  return d && d->HandleLink ? d->HandleLink(this, a, url) : false;
}

bool PAProtocolContext::IsFilterPanelResizable(int deviceSlot) {
  CurrentDeviceSlot = deviceSlot;
  const PAProtocolDescriptor* d = Ready();
  return d && d->GetFeatureFlags ? (d->GetFeatureFlags(this) & 1) != 0 : false;
}

bool PAProtocolContext::HasPcapSupport() const {
  const PAProtocolDescriptor* d = Ready();
  return d && d->GetFeatureFlags && descriptorIndex >= 0
             ? (d->GetFeatureFlags(const_cast<PAProtocolContext*>(this)) & 2) != 0
             : false;
}

void PAProtocolContext::GetViewNames(int viewCount, QStringList* out) {
  if (!out) return;
  out->clear();
  const PAProtocolDescriptor* d = Ready();
  if (!d || !d->GetViewName) return;
  for (int view = 0; view < viewCount; ++view) {
    QString name;
    d->GetViewName(&name, this, view);
    out->append(name);
  }
}

const PAColumnTable* PAProtocolContext::ViewTable(int view) const {
  return view == 1 && columns2 ? columns2 : columns;
}

int PAProtocolContext::ColumnCount(int view) const {
  const PAColumnTable* t = ViewTable(view);
  return t ? t->count() : 0;
}

int PAProtocolContext::ColumnMatchKindAt(int column, int view) const {
  const PAColumnTable* t = ViewTable(view);
  return t ? int(t->Descriptor(column).matchKind) : -1;
}

int PAProtocolContext::ColumnValueFormatAt(int column, int view) const {
  const PAColumnTable* t = ViewTable(view);
  return t ? int(t->Descriptor(column).valueFormat) : 0;
}

int PAProtocolContext::ColumnWidthAt(int column, int view) const {
  const PAColumnTable* t = ViewTable(view);
  return t ? int(t->Descriptor(column).width) : 0;
}

bool PAProtocolContext::ColumnTitleAt(int column, char* out, int view) const {
  const PAColumnTable* t = ViewTable(view);
  if (!t) {
    if (out) out[0] = '\0';
    return false;
  }
  return t->Title(column, out);
}

int PAProtocolContext::FirstDataColumn(int view) const {
  const PAColumnTable* t = ViewTable(view);
  if (!t) return 0;
  for (int c = 0; c < t->count(); ++c) {
    if (t->Descriptor(c).isDataColumn) return c;
  }
  return 0;
}

void PAProtocolContext::ReplaceColumnTable(const PAColumnDescriptor* list, const int* resultListColumnList) {
  if (!columns) return;
  delete columns;
  columns = new PAColumnTable(list);
  delete[] resultListColumns;
  resultListColumns = nullptr;
  if (resultListColumnList) {
    const int n = std::max(0, resultListColumnList[0]);
    resultListColumns = new int[size_t(n) + 1];
    std::memcpy(resultListColumns, resultListColumnList, (size_t(n) + 1) * sizeof(int));
  }
}
