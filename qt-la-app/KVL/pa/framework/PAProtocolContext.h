#pragma once

#include "pa/framework/PAProtocolDescriptor.h"

#include <QString>
#include <QStringList>

class PAColumnTable;
struct PAColumnDescriptor;
class cProtocolFilter;
class cProtocolParam;
class cProtocolStat;

// The protocol module of one protocol-analyzer page. SelectProtocol binds
// the context to a record of the protocol table and lets the module's
// Create fill the fields below; from then on the page, its models, the
// capture and remote control reach the module only through the operations
// here, each of which calls one slot of the selected record.
//
// After a Create that failed, or before any, every operation answers
// nothing (0, false, null, empty) instead of calling into a module that is
// not there.
class PAProtocolContext {
 public:
  // table: the protocol table to select from (tests pass their own).
  explicit PAProtocolContext(const PAProtocolDescriptor* table = PAProtocolTable);
  ~PAProtocolContext();
  PAProtocolContext(const PAProtocolContext&) = delete;
  PAProtocolContext& operator=(const PAProtocolContext&) = delete;

  // Binds the context to protocolId and builds the module's objects; the
  // number of report views, or 0 (the old module kept) for an id not in
  // the table or whose module is not built, and 0 when Create fails.
  int SelectProtocol(int protocolId);
  // Destroy of the selected module, then Release; the page is closing.
  void Close();
  // Deletes the module's objects and clears their fields.
  void Release();

  // The selected record; null before a successful selection.
  const PAProtocolDescriptor* Descriptor() const;
  bool IsReady() const { return ready_; }
  int ProtocolId() const;

  // Dispatchers.
  int FeedCaptureData(const char* data, int byteLength, int phase);
  int BuildTrigger(void** io);
  QWidget* CreateSetDlg(int deviceSlot);
  QWidget* CreateFilterWidget(int deviceSlot, int view);
  QObject* OpenDisplayDlg(int deviceSlot, QWidget* parent, int op);
  int GetParam(void* buffer, int length);
  bool SetParam(const void* record);
  void* GetParamArea();
  bool MakeLALabels(char* buffer, int length);
  QList<PTC_STAT*>* GetStatItems(int view);
  void SetWaveformTargets(void* a, void* b, void* c, void* d);
  int GetFilterData(void* buffer, int length, int view);
  bool SetFilterData(const void* record, int view);
  void PrepareFilter(int view);
  bool IsRowShown(int row, int view);
  QString GetCodeText(int code);
  bool HasDataText() const;
  QString GetDataText(const QByteArray& bytes);
  int MakeLADecoders(void* out, int length, const QString* name1, const QString* name2);
  cPAFWData* GetFWData();
  bool GetRowDetail(zQListBase<PAReportRecord>* list, int row, QByteArray* raw, int* value, QString* text);
  void ResetData();
  bool AttachGraph(QWidget* graph);
  bool ShowDetailBytes(const int* row, QAbstractItemModel* model, QWidget* dialog);
  bool HandleLink(void* a, const QString* url);
  bool IsFilterPanelResizable(int deviceSlot);
  bool HasPcapSupport() const;
  void GetViewNames(int viewCount, QStringList* out);

  // Columns of a view; the view-1 table where view 1 is asked and exists.
  PAColumnTable* ColumnTable(int view) const { return view == 1 ? columns2 : columns; }
  const int* ResultListColumns(int view) const { return view == 1 ? resultListColumns2 : resultListColumns; }
  int ColumnCount(int view) const;
  int ColumnMatchKindAt(int column, int view) const;
  int ColumnValueFormatAt(int column, int view) const;
  int ColumnWidthAt(int column, int view) const;
  bool ColumnTitleAt(int column, char* out, int view) const;
  int FirstDataColumn(int view) const;
  // Installs new view-0 columns (modules whose columns follow their settings).
  void ReplaceColumnTable(const PAColumnDescriptor* list, const int* resultListColumnList);

  // Filled by the module's Create.
  PAColumnTable* columns = nullptr;
  cPAFWData* engine = nullptr;
  cProtocolParam* param = nullptr;
  cProtocolStat* stat = nullptr;
  cProtocolFilter* filter = nullptr;
  QObject* displayDialog = nullptr;  // not owned
  int* resultListColumns = nullptr;  // count, then column numbers
  int* resultListColumns2 = nullptr;
  PAColumnTable* columns2 = nullptr;
  cProtocolStat* stat2 = nullptr;
  cProtocolFilter* filter2 = nullptr;
  // Set by the page: the next statistics read empties both trees.
  quint8 statResetRequest = 0;
  // Code-bytes cells hold their bytes as one int, lowest byte first.
  quint8 integerCodes = 0;
  qint32 descriptorIndex = 0;

 private:
  const PAColumnTable* ViewTable(int view) const;
  const PAProtocolDescriptor* Ready() const { return ready_ ? &table_[descriptorIndex] : nullptr; }

  const PAProtocolDescriptor* table_;
  bool ready_ = false;
};

// The device slot of the page whose settings page, filter widget or
// display dialog is being built (32: none). GUI thread only.
extern int CurrentDeviceSlot;
// PODs and channels (PODs x channels per POD) of that device.
int CurrentDevicePodCount();
int CurrentDeviceChannelCount();

// The column set a module keeps in byte 14 of its settings record.
quint8 GetSettingsColumnSet(const void* record);
void SetSettingsColumnSet(void* record, quint8 columnSet);
