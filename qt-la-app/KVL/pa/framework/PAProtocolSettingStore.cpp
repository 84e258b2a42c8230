#include "pa/framework/PAProtocolSettingStore.h"

#include "core/pagefile/zQDataStream.h"
#include "pa/framework/PAProtocolContext.h"
#include "pa/framework/PAProtocolLookups.h"
#include "pa/framework/cProtocolStat.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

bool ViewOk(int view) { return view == 0 || view == 1; }

int MapStoredProtocolId(int id) {
  switch (id) {
    case 105:
      return 340;
    case 106:
      return 330;
    case 107:
      return 310;
    case 109:
      return 320;
    default:
      return MapLegacyProtocolId(id);
  }
}

bool ReadBlob(zQDataStream& stream, qint32 size, int limit, std::vector<quint8>* out) {
  if (size < 0 || size > limit) return false;
  out->assign(size_t(size), 0);
  return size == 0 || stream.readRawData(reinterpret_cast<char*>(out->data()), size) == size;
}

}  // namespace

PAProtocolSettingStore::PAProtocolSettingStore(PAProtocolContext* context, int count)
    : count_(std::min(std::max(count, 0), kMaxEntries)), context_(context) {}

PAProtocolSettingStore::PAProtocolSettingStore(PAProtocolContext* context,
                                               const PAProtocolSettingStore& other)
    : count_(0), context_(context) {
  CopyFrom(other);
}

PAProtocolSettingStore::~PAProtocolSettingStore() {
  for (int i = 0; i < kMaxEntries; ++i) FreeStatLists(i);
}

void PAProtocolSettingStore::SetId(int i, int id) {
  if (i >= 0 && i < kMaxEntries) entries_[size_t(i)].id = id;
}

void PAProtocolSettingStore::SetName(int i, const QString& name) {
  if (i >= 0 && i < kMaxEntries) entries_[size_t(i)].name = name;
}

QString PAProtocolSettingStore::NameAt(int i) const {
  return i >= 0 && i < kMaxEntries ? entries_[size_t(i)].name : QString();
}

int PAProtocolSettingStore::IdAt(int i) const {
  return i >= 0 && i < kMaxEntries ? entries_[size_t(i)].id : 0;
}

int PAProtocolSettingStore::IndexOf(int id) const {
  for (int i = 0; i < count_; ++i) {
    if (entries_[size_t(i)].id == id) return i;
  }
  return -1;
}

PAProtocolSettingStore::Entry* PAProtocolSettingStore::EntryOf(int id) {
  const int i = IndexOf(id);
  return i < 0 ? nullptr : &entries_[size_t(i)];
}

const PAProtocolSettingStore::Entry* PAProtocolSettingStore::EntryOf(int id) const {
  const int i = IndexOf(id);
  return i < 0 ? nullptr : &entries_[size_t(i)];
}

bool PAProtocolSettingStore::Save(int id, void* record, int size) {
  Entry* e = EntryOf(id);
  if (!e || !record || size <= 0 || size > kMaxRecordBytes) return false;
  quint8* bytes = static_cast<quint8*>(record);
  if (size >= kStampAt + 4) qToLittleEndian<qint32>(stamp_, bytes + kStampAt);
  e->record.assign(bytes, bytes + size);
  return true;
}

bool PAProtocolSettingStore::SaveFilter(int id, const void* blob, int size, int view) {
  Entry* e = EntryOf(id);
  if (!e || !blob || size <= 0 || size > kMaxFilterBytes || !ViewOk(view)) return false;
  const quint8* bytes = static_cast<const quint8*>(blob);
  e->filters[size_t(view)].assign(bytes, bytes + size);
  return true;
}

const void* PAProtocolSettingStore::Find(int id) const {
  const Entry* e = EntryOf(id);
  return e && !e->record.empty() ? e->record.data() : nullptr;
}

bool PAProtocolSettingStore::Has(int id) const { return Find(id) != nullptr; }

int PAProtocolSettingStore::GetRecord(int id, void* dst) const {
  const Entry* e = EntryOf(id);
  if (!e || !dst || e->record.empty()) return 0;
  std::memcpy(dst, e->record.data(), e->record.size());
  return int(e->record.size());
}

int PAProtocolSettingStore::RecordSize(int id) const {
  const Entry* e = EntryOf(id);
  return e ? int(e->record.size()) : 0;
}

int PAProtocolSettingStore::LAModeFlag(int id) const {
  const Entry* e = EntryOf(id);
  return e && e->record.size() > 28 ? e->record[28] : 0;
}

int PAProtocolSettingStore::GetFilter(int id, void* dst, int view) const {
  const Entry* e = EntryOf(id);
  if (!e || !dst || !ViewOk(view) || e->filters[size_t(view)].empty()) return 0;
  const auto& f = e->filters[size_t(view)];
  std::memcpy(dst, f.data(), f.size());
  return int(f.size());
}

const void* PAProtocolSettingStore::FindFilter(int id, int view) const {
  const Entry* e = EntryOf(id);
  if (!e || !ViewOk(view) || e->filters[size_t(view)].empty()) return nullptr;
  return e->filters[size_t(view)].data();
}

void PAProtocolSettingStore::SetStatList(int id, const QList<PTC_STAT*>* list, int view) {
  Entry* e = EntryOf(id);
  if (!e || !ViewOk(view)) return;
  auto& stored = e->stats[size_t(view)];
  if (!stored) stored = new QList<PTC_STAT*>();
  cProtocolStat::ReplaceStatItems(*stored, list);
}

void PAProtocolSettingStore::CopyStatList(int id, QList<PTC_STAT*>* list, int view) const {
  const Entry* e = EntryOf(id);
  if (!e || !list || !ViewOk(view) || !e->stats[size_t(view)]) return;
  cProtocolStat::ReplaceStatItems(*list, e->stats[size_t(view)]);
}

void PAProtocolSettingStore::FreeStatLists(int index) {
  if (index < 0 || index >= kMaxEntries) return;
  for (auto& list : entries_[size_t(index)].stats) {
    if (!list) continue;
    cProtocolStat::FreeStatItems(*list);
    delete list;
    list = nullptr;
  }
}

void PAProtocolSettingStore::EnsureEntry(int id) {
  Entry* e = EntryOf(id);
  if (!e || !context_) return;
  if (e->record.empty()) {
    std::vector<quint8> scratch(kMaxRecordBytes, 0);
    const int n = context_->GetParam(scratch.data(), kMaxRecordBytes);
    if (n > 0) {
      e->record.assign(size_t(n), 0);
      if (n >= kStampAt + 4) qToLittleEndian<qint32>(stamp_, e->record.data() + kStampAt);
    }
  }
  for (int view = 0; view < 2; ++view) {
    if (e->filters[size_t(view)].empty()) {
      std::vector<quint8> scratch(kMaxFilterBytes, 0);
      const int n = context_->GetFilterData(scratch.data(), kMaxFilterBytes, view);
      if (n > 0) e->filters[size_t(view)].assign(size_t(n), 0);
    }
    if (!e->stats[size_t(view)]) {
      e->stats[size_t(view)] = new QList<PTC_STAT*>();
      if (const QList<PTC_STAT*>* items = context_->GetStatItems(view))
        cProtocolStat::CopyStatItems(*e->stats[size_t(view)], *items);
    }
  }
}

void PAProtocolSettingStore::CopyFrom(const PAProtocolSettingStore& other) {
  count_ = other.count_;
  stamp_ = other.stamp_;
  context_ = other.context_;
  for (int i = 0; i < kMaxEntries; ++i) {
    Entry& e = entries_[size_t(i)];
    const Entry& o = other.entries_[size_t(i)];
    e.id = o.id;
    e.name = o.name;
    // Saving again writes this store's stamp, as the page expects.
    std::vector<quint8> record = o.record;
    e.record.clear();
    if (!record.empty() && i < count_) Save(e.id, record.data(), int(record.size()));
    e.filters = o.filters;
    FreeStatLists(i);
    for (int view = 0; view < 2; ++view) {
      if (!o.stats[size_t(view)]) continue;
      e.stats[size_t(view)] = new QList<PTC_STAT*>();
      cProtocolStat::CopyStatItems(*e.stats[size_t(view)], *o.stats[size_t(view)]);
    }
  }
}

bool PAProtocolSettingStore::SaveToStream(zQDataStream& stream) const {
  stream << qint32(count_);
  for (int i = 0; i < count_; ++i) {
    const Entry& e = entries_[size_t(i)];
    stream << qint32(e.record.size());
    if (!e.record.empty())
      stream.writeRawData(reinterpret_cast<const char*>(e.record.data()), int(e.record.size()));
    stream << qint32(-1);
    for (const auto& f : e.filters) {
      stream << qint32(f.size());
      if (!f.empty()) stream.writeRawData(reinterpret_cast<const char*>(f.data()), int(f.size()));
    }
  }
  return stream.status() == QDataStream::Ok;
}

bool PAProtocolSettingStore::LoadFromStream(zQDataStream& stream) {
  qint32 n = 0;
  stream >> n;
  if (stream.status() != QDataStream::Ok || n < 0) return false;
  for (qint32 k = 0; k < n; ++k) {
    qint32 size = 0;
    stream >> size;
    std::vector<quint8> record;
    if (stream.status() != QDataStream::Ok || !ReadBlob(stream, size, kMaxRecordBytes, &record)) return false;
    qint32 marker = 0;
    stream >> marker;
    if (stream.status() != QDataStream::Ok) return false;
    std::array<std::vector<quint8>, 2> filters;
    if (marker == -1) {
      for (auto& f : filters) {
        qint32 filterSize = 0;
        stream >> filterSize;
        if (stream.status() != QDataStream::Ok || !ReadBlob(stream, filterSize, kMaxFilterBytes, &f))
          return false;
      }
    } else if (!ReadBlob(stream, marker, kMaxFilterBytes, &filters[0])) {
      return false;  // an older file: the size of its only filter blob
    }
    if (record.size() < 8) continue;
    const int id = MapStoredProtocolId(qFromLittleEndian<qint32>(record.data() + 4));
    qToLittleEndian<qint32>(id, record.data() + 4);
    for (Entry& e : entries_) {
      if (id == 0 || e.id != id) continue;  // unused cells hold id 0
      e.record = std::move(record);
      e.filters = std::move(filters);
      break;
    }
  }
  return true;
}
