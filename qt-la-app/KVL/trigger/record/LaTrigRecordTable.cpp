#include "trigger/record/LaTrigRecordTable.h"

#include <QDataStream>
#include <cstring>

#include "core/pagefile/zQDataStream.h"

LaTrigRecordTable::LaTrigRecordTable() : m_records(new LaTrigRecord[kTypeCount]) {
  std::memset(m_records.get(), 0, sizeof(LaTrigRecord) * kTypeCount);
}

template <class Stream>
bool LaTrigRecordTable::ReadFromStream(Stream& in) {
  std::memset(m_records.get(), 0, sizeof(LaTrigRecord) * kTypeCount);
  qint32 n = 0;
  in >> n;
  if (in.status() != QDataStream::Ok) return false;
  LaTrigRecord scratch;
  for (qint32 i = 0; i < n; ++i) {
    // A count from a damaged stream can be anything: the stream's own end
    // bounds the loop, and a record is only taken once it is complete.
    if (in.readRawData(reinterpret_cast<char*>(scratch.bytes), LaTrigRecord::kSize) != LaTrigRecord::kSize)
      return false;
    if (i < kTypeCount) m_records[i] = scratch;
  }
  return true;
}

template <class Stream>
void LaTrigRecordTable::WriteToStream(Stream& out) const {
  out << qint32(kTypeCount);
  out.writeRawData(reinterpret_cast<const char*>(m_records.get()), LaTrigRecord::kSize * kTypeCount);
}

bool LaTrigRecordTable::ReadFrom(QDataStream& in) { return ReadFromStream(in); }

bool LaTrigRecordTable::ReadFrom(zQDataStream& in) { return ReadFromStream(in); }

void LaTrigRecordTable::WriteTo(QDataStream& out) const { WriteToStream(out); }

void LaTrigRecordTable::WriteTo(zQDataStream& out) const { WriteToStream(out); }

void LaTrigRecordTable::WriteEmpty(QDataStream& out) { out << qint32(0); }

void LaTrigRecordTable::WriteEmpty(zQDataStream& out) { out << qint32(0); }

bool LaTrigRecordTable::GetRecord(int index, LaTrigRecord* current) const {
  if (!current || index < 0 || index >= kTypeCount) return false;
  const uint64_t rate = current->sampleRate();
  const uint32_t captureBits = current->flags() & 0x0Eu;
  *current = m_records[index];
  current->setSampleRate(rate);
  current->setFlags((current->flags() & ~0x0Eu) | captureBits);
  return true;
}

bool LaTrigRecordTable::SetRecord(int index, const LaTrigRecord& record) {
  if (index < 0 || index >= kTypeCount) return false;
  m_records[index] = record;
  return true;
}
