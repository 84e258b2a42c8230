#pragma once

#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PAProtocolDescriptor.h"
#include "pa/framework/cPAFWData.h"
#include "pa/framework/cProtocolFilter.h"
#include "pa/framework/cProtocolParam.h"
#include "pa/framework/cProtocolStat.h"
#include "pa/records/PAColumnTable.h"

#include <QMutexLocker>
#include <QString>
#include <QtEndian>

#include <cstring>

// A protocol module for tests: two report views, lane records with a
// 4-byte payload, one report row per data record (to the second list when
// the payload's top bit is set), a statistics item counting data records
// per view, a filter whose on-flag hides odd rows, and the settings record
// header with 16 bytes of its own.
namespace PATestModule {

constexpr int kPayloadBytes = 4;
constexpr int kRecordBytes = 408 + 16;

namespace detail {

inline int lastCreatedId = 0;
inline bool createFails = false;

inline const PAColumnDescriptor kColumns[] = {
    {1, 2, "Timestamp (h:m:s.ms.us.ns dur)", 220, 0},
    {6, 3, "Value", 60, 0},
    {1, 1, "Text", 100, 0},
    {2, 4, "Data", 120, 1},
    {0, 0, "", 0, 0},
};
inline const PAColumnDescriptor kColumns2[] = {
    {1, 2, "Timestamp", 220, 0},
    {10, 2, "Count", 80, 0},
    {0, 0, "", 0, 0},
};

class Param : public cProtocolParam {
 public:
  Param() : cProtocolParam(record_) { InitParamRecord(record_, kRecordBytes, true); }
  bool MakeLALabels(char* buffer, int length) override { return length >= 2 && MakeOneCharText(buffer, 'T'); }
  int MakeLADecoders(PAProtocolContext*, void*, int, const QString*, const QString*) override { return 0; }

 private:
  quint8 record_[kRecordBytes] = {};
};

class Stat : public cProtocolStat {
 public:
  using cProtocolStat::cProtocolStat;
  void ResetStatistics() override {
    QMutexLocker lock(&mutex());
    FreeStatItems(items());
    auto* item = new PTC_STAT;
    ResetStatItem(item);
    item->code = 1;
    std::strcpy(item->name, "Records");
    items().append(item);
  }
  void ClearStatistics() override {}
  void Count() {
    QMutexLocker lock(&mutex());
    if (!items().isEmpty()) ++items()[0]->count;
  }
};

class Filter : public cProtocolFilter {
 public:
  explicit Filter(PAProtocolContext* context) : cProtocolFilter(context, record_) { ClearFilter(16); }
  bool PrepareFilter(int) override { return true; }
  bool IsRowShown(int row, int) override { return !IsFilterOn() || row % 2 == 0; }

 private:
  quint8 record_[16] = {};
};

class Engine : public cPAFWData {
 public:
  using cPAFWData::cPAFWData;
  void DecodeRecord() override { BuildReportRow(); }
  void BuildReportRow() override {
    const quint32 word = qFromLittleEndian<quint32>(payload_);
    PAReportRecord row;
    row.timeStamp = timePs;
    row.flags = overflow ? 0x0F : 0x00;
    if (word & 0x80000000u) {
      row.cells[0] = QVariant(quint64(word & 0xFFFF));
      AddRecord2(&row);
      static_cast<Stat*>(context()->stat2)->Count();
    } else {
      row.cells[0] = QVariant(quint64(word & 0xFFFF));
      row.cells[1] = QVariant(QStringLiteral("rec %1").arg(word));
      row.cells[2] = QVariant(QByteArray("\x01", 1) + QByteArray(reinterpret_cast<const char*>(payload_), 4));
      AddRecord(&row);
      static_cast<Stat*>(context()->stat)->Count();
    }
    ++rowCounter;
  }
  quint8 payload_[kPayloadBytes] = {};
};

inline Engine* EngineOf(PAProtocolContext* c) { return static_cast<Engine*>(c->engine); }

inline int Create(PAProtocolContext* c, int id) {
  lastCreatedId = id;
  c->columns = new PAColumnTable(kColumns);
  c->columns2 = new PAColumnTable(kColumns2);
  c->param = new Param;
  if (createFails) return 0;
  c->engine = new Engine(c);
  c->stat = new Stat(c);
  c->stat2 = new Stat(c);
  c->filter = new Filter(c);
  c->filter2 = new Filter(c);
  c->resultListColumns = new int[3]{2, 1, 2};
  c->resultListColumns2 = new int[2]{1, 1};
  qToLittleEndian<qint32>(id, static_cast<quint8*>(c->param->ParamArea()) + cProtocolParam::kProtocolIdAt);
  return 2;
}

inline void Destroy(PAProtocolContext*) {}

inline int Feed(PAProtocolContext* c, const char* data, int length, int phase) {
  Engine* e = EngineOf(c);
  if (phase == 3) {
    e->BeginLaneCapture(length, kPayloadBytes);
    e->SetLaneBuffer(e->payload_, kPayloadBytes);
  }
  e->ClearCurrentRecord();
  if (e->SetCaptureData(data, length)) {
    for (qint32 r = e->ReadNextRecord(); r != cPAFWData::kBlockDone; r = e->ReadNextRecord()) {
      if (r == cPAFWData::kDataRecord) e->DecodeRecord();
    }
  }
  if (phase == 0) e->EndCapture();
  return e->rowCounter;
}

inline int BuildTrigger(PAProtocolContext*, void** io) {
  const quint32 request = *static_cast<const quint32*>(*io);
  if (request != kTrigRequestCapture && request != kTrigRequestMode2) return 0;
  char* program = new char[8]();
  *io = program;
  return 8;
}

inline int GetParam(PAProtocolContext* c, void* b, int n) { return c->param->GetParam(b, n); }
inline bool SetParam(PAProtocolContext* c, const void* r) { return c->param->SetParam(r); }
inline void* GetParamArea(PAProtocolContext* c) { return c->param->ParamArea(); }
inline bool MakeLALabels(PAProtocolContext* c, char* b, int n) { return c->param->MakeLALabels(b, n); }
inline QList<PTC_STAT*>* GetStatItems(PAProtocolContext* c, int view) {
  return (view == 1 ? c->stat2 : c->stat)->GetStatItems(c);
}
inline void SetWaveformTargets(PAProtocolContext* c, void* a, void* b, void* t3, void* d) {
  c->engine->SetWaveformTargets(a, b, t3, d);
}
inline cProtocolFilter* FilterOf(PAProtocolContext* c, int view) {
  return view == 1 ? c->filter2 : c->filter;
}
inline int GetFilterData(PAProtocolContext* c, void* b, int n, int view) {
  return FilterOf(c, view)->GetFilterData(b, n);
}
inline bool SetFilterData(PAProtocolContext* c, const void* r, int view) {
  return FilterOf(c, view)->SetFilterData(r);
}
inline void PrepareFilter(PAProtocolContext* c, int view) { FilterOf(c, view)->PrepareFilter(view); }
inline bool IsRowShown(PAProtocolContext* c, int row, int view) {
  return FilterOf(c, view)->IsRowShown(row, view);
}
inline QString* GetCodeText(QString* out, PAProtocolContext*, int code) {
  *out = code == 0x41 ? QStringLiteral("ACK") : QString();
  return out;
}
inline int MakeLADecoders(PAProtocolContext* c, void* o, int n, const QString* a, const QString* b) {
  return c->param->MakeLADecoders(c, o, n, a, b);
}
inline cPAFWData* GetFWData(PAProtocolContext* c) { return c->engine; }
inline void ResetData(PAProtocolContext* c) {
  c->engine->ResetDecodeState();
  c->stat->ResetStatistics();
  c->stat2->ResetStatistics();
}
inline QString* GetViewName(QString* out, PAProtocolContext*, int view) {
  *out = view == 0 ? QStringLiteral("Packets") : QStringLiteral("Counts");
  return out;
}
inline int GetFeatureFlags(PAProtocolContext*) { return 2; }

}  // namespace detail

// The module's descriptor, with the given protocol id.
inline PAProtocolDescriptor Descriptor(int protocolId) {
  PAProtocolDescriptor d{};
  d.ProtocolId = protocolId;
  d.Create = detail::Create;
  d.Destroy = detail::Destroy;
  d.FeedCaptureData = detail::Feed;
  d.BuildTrigger = detail::BuildTrigger;
  d.GetParam = detail::GetParam;
  d.SetParam = detail::SetParam;
  d.GetParamArea = detail::GetParamArea;
  d.MakeLALabels = detail::MakeLALabels;
  d.GetStatItems = detail::GetStatItems;
  d.SetWaveformTargets = detail::SetWaveformTargets;
  d.GetFilterData = detail::GetFilterData;
  d.SetFilterData = detail::SetFilterData;
  d.PrepareFilter = detail::PrepareFilter;
  d.IsRowShown = detail::IsRowShown;
  d.GetCodeText = detail::GetCodeText;
  d.MakeLADecoders = detail::MakeLADecoders;
  d.GetFWData = detail::GetFWData;
  d.ResetData = detail::ResetData;
  d.GetFeatureFlags = detail::GetFeatureFlags;
  d.GetViewName = detail::GetViewName;
  return d;
}

// The id Create was called with last.
inline int LastCreatedId() { return detail::lastCreatedId; }
// When set, Create fails after building half of its objects.
inline void SetCreateFails(bool fails) { detail::createFails = fails; }

}  // namespace PATestModule
