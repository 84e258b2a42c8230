#pragma once

#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

#include "la/waveform/CHINFO.h"

class WfmDataStore;
struct DsoConvertState;

// The working object of the import wizard: the readers of the foreign
// formats fill its label table and its sample store, set the page's sample
// rate and ask it to write the page file, which is the whole result of an
// import. One converter serves every attempt of one wizard; each reader
// starts by emptying it (StartRead).
//
// Every sample word of an import is 64 bits (bit b is channel b) and every
// time stamp is in picoseconds. Rows keep the time at which they begin:
// row 0 is stored at 0 and the last row of a file is kept.
class cImportConverter {
 public:
  static constexpr int kMaxLabels = 200;
  static constexpr int kMaxColumns = 128;
  static constexpr int kMaxChannels = 64;
  static constexpr int kAnalogChannelBase = 4096;

  // labelHeight: the height of every label made (the "Default Label
  // Height" option unless a caller gives another).
  explicit cImportConverter(int labelHeight = DefaultLabelHeight());
  ~cImportConverter();
  cImportConverter(const cImportConverter&) = delete;
  cImportConverter& operator=(const cImportConverter&) = delete;

  // No labels, an empty store, no pending row, trigger 0.
  void StartRead();

  // Label m_nLabelCount: n channels from c upwards. False (nothing added)
  // when the table is full or n is negative.
  bool AddChannelLabel(const QString& name, int n, int c);
  // The analog label of the oscilloscope conversion: the list runs
  // downwards, the kind is always 4 and value goes to the scale field.
  bool AddBusLabel(const QString& name, int n, int c, qint64 value);

  // Value of a sample field: mode 1 hexadecimal (the last 8 digits count),
  // 0 binary, anything else decimal with atoi's rules. Never fails: text
  // without a digit of the mode gives 0.
  static qint32 ParseValue(const char* text, int mode);

  // Adds a record d picoseconds after the previous one (the first record
  // at d); a time that does not advance appends nothing.
  void AppendSample(quint64 d, quint64 w);

  // The rows of a reader, each at the time it begins. A row whose time
  // does not advance past the row before replaces that row's word. The
  // last row is stored by FinishRows.
  void AddRow(quint64 timePs, quint64 word);
  void FinishRows();
  qint64 RowCount() const { return m_nRows; }

  // The page file with the store's time stamps as picoseconds; called only
  // when the store holds records.
  bool WritePageFile(const QString& path);
  // False, with nothing written and an earlier file kept, when the page
  // file cannot be written whole.
  bool WritePageFileEx(const QString& path, qint64 unitPs, quint64 last, const DsoConvertState* records,
                       int count);

  // The page file of a source: the file name's extension becomes ".KWF"
  // (a name without one gets ".KWF" appended); a source that would name
  // itself keeps its whole name and gets ".KWF" appended.
  static QString OutputPathOf(const QString& source);
  // Index of the first 1-2-5 step not below span, plus one; 51 when none.
  static qint32 ScaleIndexOf(quint64 span);
  // The "Default Label Height" option, 45 when unset or out of range.
  static int DefaultLabelHeight();

  const CHINFO* Labels() const { return m_pLabels.get(); }
  WfmDataStore* Store() const { return m_pStore.get(); }

  qint32 m_bOk = 0;
  qint64 m_nTriggerIndex = 0;
  qint32 m_nLabelCount = 0;
  double m_dSampleRate = 0;
  quint64 m_nRunningTime = 0;
  char m_cSeparator = ',';
  qint32 m_iTimeColumn = -1;
  qint64 m_iRowPeriodPs = 0;
  qint32 m_iHeaderRow = 1;
  qint64 m_nDsoTrigger = 0;

 private:
  bool FillLabel(const QString& name, int n, int c, bool downwards, qint32 kind, qint64 value);

  int m_iLabelHeight = 45;
  std::unique_ptr<CHINFO[]> m_pLabels;
  std::unique_ptr<WfmDataStore> m_pStore;
  bool m_bPending = false;
  quint64 m_nPendingTime = 0;
  quint64 m_nPendingWord = 0;
  qint64 m_nRows = 0;
};
