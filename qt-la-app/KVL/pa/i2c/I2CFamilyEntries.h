#pragma once

#include "core/lists/zQListFileExt.h"
#include "pa/PAReportRecord.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/cPAFWData.h"
#include "pa/framework/cProtocolFilter.h"
#include "pa/framework/cProtocolParam.h"
#include "pa/framework/cProtocolStat.h"

// The descriptor entries that the I2C-family modules share unchanged: they
// reach the settings, filter and engine objects the module's Create made.
namespace I2CFamilyEntries {

inline void Destroy(PAProtocolContext*) {}
inline int GetParam(PAProtocolContext* c, void* b, int n) { return c->param ? c->param->GetParam(b, n) : 0; }
inline void* GetParamArea(PAProtocolContext* c) { return c->param ? c->param->ParamArea() : nullptr; }
inline bool MakeLALabels(PAProtocolContext* c, char* b, int n) {
  return c->param && c->param->MakeLALabels(b, n);
}
// The capture hands the page's report lists with the waveform targets (the
// main list first, the second list last): the rows go there.
inline void SetWaveformTargets(PAProtocolContext* c, void* a, void* b, void* t3, void* d) {
  if (!c->engine) return;
  c->engine->SetWaveformTargets(a, b, t3, d);
  if (a)
    c->engine->SetReportLists(nullptr, nullptr, static_cast<zQListFileExt<PAReportRecord>*>(a),
                              static_cast<zQListFileExt<PAReportRecord>*>(d));
}
inline int GetFilterData(PAProtocolContext* c, void* b, int n, int) {
  return c->filter ? c->filter->GetFilterData(b, n) : 0;
}
inline bool SetFilterData(PAProtocolContext* c, const void* r, int) {
  return c->filter && c->filter->SetFilterData(r);
}
inline void PrepareFilter(PAProtocolContext* c, int view) {
  if (c->filter) c->filter->PrepareFilter(view);
}
inline bool IsRowShown(PAProtocolContext* c, int row, int view) {
  return !c->filter || c->filter->IsRowShown(row, view);
}
inline int MakeLADecoders(PAProtocolContext* c, void* o, int n, const QString* a, const QString* b) {
  return c->param ? c->param->MakeLADecoders(c, o, n, a, b) : 0;
}
inline cPAFWData* GetFWData(PAProtocolContext* c) { return c->engine; }
inline void ResetData(PAProtocolContext* c) {
  if (c->engine) c->engine->ResetDecodeState();
  if (c->stat) c->stat->ResetStatistics();
}
inline QList<PTC_STAT*>* GetStatItems(PAProtocolContext* c, int) {
  return c->stat ? c->stat->GetStatItems(c) : nullptr;
}
// The capture requests a module builds a program for.
inline bool IsTriggerRequest(void** io) {
  if (!io || !*io) return false;
  const quint32 request = *static_cast<const quint32*>(*io);
  return request == kTrigRequestCapture || request == kTrigRequestMode2 || request == kTrigRequestMode2Option;
}

}  // namespace I2CFamilyEntries
