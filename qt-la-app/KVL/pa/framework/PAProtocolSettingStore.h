#pragma once

#include "pa/framework/PTC_STAT.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <vector>

class PAProtocolContext;
class zQDataStream;

// The settings of every protocol a page's device offers: per protocol the
// settings record, the filter records of both report views and the
// statistics trees of both views. The context holds only the selected
// module, so switching protocols, the protocol dialogs and the page file
// keep each protocol's settings here. GUI thread only.
class PAProtocolSettingStore {
 public:
  static constexpr int kMaxEntries = 50;
  static constexpr int kMaxRecordBytes = 40960;
  static constexpr int kMaxFilterBytes = 32768;
  static constexpr int kStampAt = 52;

  PAProtocolSettingStore(PAProtocolContext* context, int count);
  PAProtocolSettingStore(PAProtocolContext* context, const PAProtocolSettingStore& other);
  ~PAProtocolSettingStore();
  PAProtocolSettingStore(const PAProtocolSettingStore&) = delete;
  PAProtocolSettingStore& operator=(const PAProtocolSettingStore&) = delete;

  int count() const { return count_; }
  void SetId(int i, int id);
  void SetName(int i, const QString& name);
  QString NameAt(int i) const;
  int IdAt(int i) const;
  int IndexOf(int id) const;
  void SetStamp(int value) { stamp_ = value; }
  int stamp() const { return stamp_; }

  // Writes the stamp into record (bytes 52..55) and keeps a copy; false for
  // a null record, a size outside 1..40960 or an id not listed.
  bool Save(int id, void* record, int size);
  bool SaveFilter(int id, const void* blob, int size, int view);
  const void* Find(int id) const;
  bool Has(int id) const;
  int GetRecord(int id, void* dst) const;
  int RecordSize(int id) const;
  int LAModeFlag(int id) const;
  int GetFilter(int id, void* dst, int view) const;
  const void* FindFilter(int id, int view) const;

  void SetStatList(int id, const QList<PTC_STAT*>* list, int view);
  void CopyStatList(int id, QList<PTC_STAT*>* list, int view) const;
  void FreeStatLists(int index);

  // Completes an entry from the selected module: an empty record and
  // filters of the module's sizes, its statistics trees.
  void EnsureEntry(int id);

  void CopyFrom(const PAProtocolSettingStore& other);
  // The store's section of a PA page file. Load fails (entries loaded so
  // far kept) on a record over 40960 bytes, a filter over 32768 bytes, a
  // negative size or a cut stream.
  bool LoadFromStream(zQDataStream& stream);
  bool SaveToStream(zQDataStream& stream) const;

 private:
  struct Entry {
    qint32 id = 0;
    QString name;
    std::vector<quint8> record;
    std::array<std::vector<quint8>, 2> filters;
    std::array<QList<PTC_STAT*>*, 2> stats{{nullptr, nullptr}};
  };
  Entry* EntryOf(int id);
  const Entry* EntryOf(int id) const;

  int count_;
  int stamp_ = 0;
  PAProtocolContext* context_;
  std::array<Entry, kMaxEntries> entries_;
};
