#pragma once
// One trigger record per trigger type, so that every type keeps its own
// settings while the user switches between them. Travels with the page
// stream as an i32 count followed by that many raw 2288-byte records.
#include <memory>

#include "trigger/record/LaTrigRecord.h"

class QDataStream;
class zQDataStream;

class LaTrigRecordTable {
 public:
  static constexpr int kTypeCount = 53;

  LaTrigRecordTable();

  int count() const { return kTypeCount; }
  LaTrigRecord* records() { return m_records.get(); }
  const LaTrigRecord& at(int index) const { return m_records[index]; }

  // Zeroes the table, then reads the count and the records; records past
  // the table are read and dropped. Returns false when the stream ended
  // before the last record; the records read completely are kept.
  bool ReadFrom(QDataStream& in);
  bool ReadFrom(zQDataStream& in);
  void WriteTo(QDataStream& out) const;
  void WriteTo(zQDataStream& out) const;
  static void WriteEmpty(QDataStream& out);
  static void WriteEmpty(zQDataStream& out);

  // Makes entry index current; the current record keeps its sample rate
  // and the capture-owned flag bits 1 to 3. Returns false for a bad index.
  bool GetRecord(int index, LaTrigRecord* current) const;
  bool SetRecord(int index, const LaTrigRecord& record);

 private:
  template <class Stream>
  bool ReadFromStream(Stream& in);
  template <class Stream>
  void WriteToStream(Stream& out) const;

  std::unique_ptr<LaTrigRecord[]> m_records;
};
