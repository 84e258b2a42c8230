#pragma once

#include "pa/framework/PTC_STAT.h"

#include <QList>
#include <QtGlobal>

class PAProtocolContext;
class PAReportRecord;
class QAbstractItemModel;
class QByteArray;
class QObject;
class QString;
class QWidget;
class cPAFWData;
template <typename T>
class zQListBase;

// The entry points of one built-in protocol module. Every call of the page,
// the capture and remote control into a module goes through these slots
// (by way of PAProtocolContext). Optional slots are null where a module
// lacks them; a record whose module is not built has no Create.
struct PAProtocolDescriptor {
  qint32 ProtocolId;  // 0 ends the table
  // Builds the module's objects into the context; the number of report
  // views (1 or 2), 0 on failure.
  int (*Create)(PAProtocolContext* context, int protocolId);
  void (*Destroy)(PAProtocolContext* context);
  // One block of device records; phase 3 starts a capture, 0 ends it.
  int (*FeedCaptureData)(PAProtocolContext* context, const char* data, int byteLength, int phase);
  int (*BuildTrigger)(PAProtocolContext* context, void** io);
  QWidget* (*CreateSetDlg)(PAProtocolContext* context);
  QWidget* (*CreateFilterWidget)(PAProtocolContext* context, int view);
  int (*GetParam)(PAProtocolContext* context, void* buffer, int length);
  bool (*SetParam)(PAProtocolContext* context, const void* record);
  void* (*GetParamArea)(PAProtocolContext* context);
  bool (*MakeLALabels)(PAProtocolContext* context, char* buffer, int length);
  QList<PTC_STAT*>* (*GetStatItems)(PAProtocolContext* context, int view);
  void (*SetWaveformTargets)(PAProtocolContext* context, void* a, void* b, void* c, void* d);
  int (*GetFilterData)(PAProtocolContext* context, void* buffer, int length, int view);
  bool (*SetFilterData)(PAProtocolContext* context, const void* record, int view);
  void (*PrepareFilter)(PAProtocolContext* context, int view);
  bool (*IsRowShown)(PAProtocolContext* context, int row, int view);
  QString* (*GetCodeText)(QString* out, PAProtocolContext* context, int code);
  int (*MakeLADecoders)(PAProtocolContext* context, void* out, int length, const QString* name1,
                        const QString* name2);
  cPAFWData* (*GetFWData)(PAProtocolContext* context);
  bool (*AttachGraph)(PAProtocolContext* context, QWidget* graph);
  QString* (*GetDataText)(QString* out, PAProtocolContext* context, const QByteArray* bytes);
  bool (*GetRowDetail)(PAProtocolContext* context, zQListBase<PAReportRecord>* list, int row, QByteArray* raw,
                       int* value, QString* text);
  void (*ResetData)(PAProtocolContext* context);
  bool (*FeedDisplay)(PAProtocolContext* context, void* a, void* b);
  // Bit 0: resizable filter panel; bit 1: PCAP support.
  int (*GetFeatureFlags)(PAProtocolContext* context);
  QObject* (*OpenDisplayDlg)(PAProtocolContext* context, QWidget* parent, int op);
  bool (*ShowDetailBytes)(PAProtocolContext* context, int row, QAbstractItemModel* model, QWidget* dialog);
  QString* (*GetViewName)(QString* out, PAProtocolContext* context, int view);
  // 0: always offered; else only when it shares a bit with the device's features.
  qint32 RequiredFeatures;
  bool (*HandleLink)(PAProtocolContext* context, void* a, const QString* url);
};

// The built-in protocols in their fixed order, then an all-zero record.
// Each module fills the slots of its own record.
constexpr int kPAProtocolCount = 37;
extern const PAProtocolDescriptor PAProtocolTable[kPAProtocolCount + 1];

// BuildTrigger request words.
constexpr quint32 kTrigRequestCapture = 0x12349878;
constexpr quint32 kTrigRequestMode2 = 0x12349876;
constexpr quint32 kTrigRequestMode2Option = 0x12349877;
