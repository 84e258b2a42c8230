#pragma once

#include "la/waveform/CHINFO.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The saved label sets of the add menu's "Label Save/Recall" and the rows
// of a CSV label import. Two files in the working folder hold the sets:
// "FileChInfo.bin" (up to ten sets: the label records with their channel
// lists) and "FileDecodeInfo.bin" (the 1952-byte decoder configuration of
// every decoded row of every set). Both start with a valid flag byte, the
// entry count N and a directory of 40-byte entries (item offset, set name,
// a value), entry N marking where the next item goes. Everything read from
// them is bounded before use: a file that breaks a bound lists and recalls
// nothing and is left as it is. Lives for one operation.
class LabelSetFile {
 public:
  static constexpr int kFileChInfo = 0;
  static constexpr int kFileChInfoTmp = 1;
  static constexpr int kFileDecodeInfo = 2;
  static constexpr int kFileDecodeInfoTmp = 3;
  static constexpr int kEntrySize = 40;
  static constexpr int kMaxSets = 10;
  static constexpr int kMaxLabels = 250;
  static constexpr int kSetEntries = kMaxSets + 1;
  static constexpr int kDecodeEntries = (kMaxSets + 1) * kMaxLabels;
  static constexpr qint64 kSetDataStart = 5 + qint64(kSetEntries) * kEntrySize;
  static constexpr qint64 kDecodeDataStart = 5 + qint64(kDecodeEntries) * kEntrySize;
  static constexpr int kDecoderConfigSize = 1952;
  static constexpr int kMaxCsvRows = 500;

  // folder holds the four files (with a trailing "/"); files 0 and 2 are
  // checked at once.
  explicit LabelSetFile(const QString& folder);
  ~LabelSetFile();
  LabelSetFile(const LabelSetFile&) = delete;
  LabelSetFile& operator=(const LabelSetFile&) = delete;

  QString Path(int index) const { return m_strPath[index]; }
  void CheckFile(int index);
  void ResetFile(int index);

  void ListNames(QStringList* names);
  bool SaveSet(const CHINFO* labels, int count, const QString& name);
  bool SaveDecoderConfig(const QByteArray& config, int label, const QString& name);
  bool LoadSet(const QString& name);
  bool LoadDecoderConfig(int label, const QString& name);
  bool DeleteSet(const QString& name);
  bool DeleteDecoderConfigs(const QString& name);
  void ClearAll();

  // The recalled set (LoadSet) and decoder configuration (LoadDecoderConfig).
  int LabelCount() const { return m_iLabelCount; }
  const CHINFO* Labels() const { return m_ChInfo; }
  const QByteArray& DecoderConfig() const { return m_DecoderConfig; }

  // CSV rows: the check fills message with the row as rich text, its faults
  // in red; the parse turns an accepted row into CsvLabel().
  static bool CheckCsvRow(const QString& row, QString* message);
  void ParseCsvRow(const QString& row, int colour, int height);
  const CHINFO* CsvLabel() const { return &m_ChInfo[kMaxLabels]; }

 private:
  struct Entry {
    qint64 offset = 0;
    QByteArray name;
    qint32 value = 0;
  };
  // The directory of a file, entry N (the end marker) included; false when
  // the file cannot be read or breaks a bound.
  bool ReadDirectory(int index, std::vector<Entry>* entries, QByteArray* bytes) const;
  bool WriteFile(int index, const std::vector<Entry>& entries, const QByteArray& data) const;
  bool ReplaceWithTmp(int index) const;
  void ClearScratch();

  QString m_strPath[4];
  CHINFO m_ChInfo[kMaxLabels + 1];
  int m_iLabelCount = 0;
  QByteArray m_DecoderConfig;
};
