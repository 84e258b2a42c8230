#pragma once
// What the state-machine trigger editor dialog offers the rows and branches
// deep inside it. The dialog implements it; ClauseDialogLink finds the
// dialog from any widget and forwards to these, so rows and branches hold
// no pointer to the dialog and also work outside one.
#include <QList>
#include <cstdint>

#include "trigger/record/ClauseRecords.h"

// The waveform's cursors A..Z as the editor sees them: shown flags and
// positions in the waveform's time unit.
struct ClauseCursorTable {
  uint8_t shown[26] = {};
  int64_t position[26] = {};
};

class ClauseDialogServices {
 public:
  virtual ~ClauseDialogServices() = default;
  virtual int StateCount() const = 0;
  virtual uint64_t SampleRate() const = 0;
  virtual bool IsTimer(int resource) const = 0;
  virtual bool CursorTable(ClauseCursorTable* out) const = 0;
  virtual bool GetCursorValues(int cursor, QList<ClauseConditionRecord>* out) const = 0;
  virtual void SetClipboard(const ClauseBranchRecord& branch,
                            const QList<ClauseConditionRecord>& conditions) = 0;
  virtual bool GetClipboard(ClauseBranchRecord* branch, QList<ClauseConditionRecord>* conditions) const = 0;
};
