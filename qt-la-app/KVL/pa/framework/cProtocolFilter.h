#pragma once

#include <QtGlobal>

class PAProtocolContext;

// Base of every protocol module's filter: owns the view's filter record
// (int32 size, int32 on-flag, then the module's fields), usually embedded
// in the derived object, and decides which report rows the view shows.
class cProtocolFilter {
 public:
  // Filter records travel through buffers of this size.
  static constexpr int kMaxRecordBytes = 32768;

  cProtocolFilter(PAProtocolContext* context, void* record)
      : record_(static_cast<quint8*>(record)), context_(context) {}
  virtual ~cProtocolFilter();
  cProtocolFilter(const cProtocolFilter&) = delete;
  cProtocolFilter& operator=(const cProtocolFilter&) = delete;

  // Copies a record of the same size in; false otherwise.
  virtual bool SetFilterData(const void* record);
  virtual bool PrepareFilter(int view) = 0;
  virtual bool IsRowShown(int row, int view) = 0;

  void ClearFilter(int size);
  int IsFilterOn() const;
  int RecordSize() const;
  // Copies the record out; 0 when dst cannot hold it.
  int GetFilterData(void* dst, int dstLength) const;

  PAProtocolContext* context() const { return context_; }

 protected:
  quint8* record_;

 private:
  PAProtocolContext* context_;
};
