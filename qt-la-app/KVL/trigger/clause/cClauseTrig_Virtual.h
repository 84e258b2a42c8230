#pragma once
// Base of every protocol's clause model: a private copy of the page's
// trigger record, twelve trigger objects (0-7 protocol conditions, 8-9
// counters, 10-11 timers) and twelve states, converted to and from the
// packed clause section. A subclass per protocol adds its trigger objects
// and packs its protocol section.
#include <memory>
#include <vector>

#include "trigger/clause/cTrigState.h"
#include "trigger/record/LaTrigRecord.h"

class cTrigObj;

class cClauseTrig_Virtual {
 public:
  cClauseTrig_Virtual(const LaTrigRecord* record, int objectCount, int groupCount, int stateCount);
  cClauseTrig_Virtual(const cClauseTrig_Virtual&) = delete;
  cClauseTrig_Virtual& operator=(const cClauseTrig_Virtual&) = delete;

  virtual void ConvertClause(bool encode, LaTrigRecord* record);
  virtual void SetChannel(int signal, int channel) = 0;
  virtual int GetChannel(int signal) = 0;
  virtual ~cClauseTrig_Virtual();
  virtual bool Convert(bool encode) = 0;

  bool StoreRecord(LaTrigRecord* out) const;
  bool LoadRecord(const LaTrigRecord* in);
  LaTrigRecord& record() { return m_record; }
  const LaTrigRecord& record() const { return m_record; }

  cTrigObj* TrigObjAt(int i) const;
  cTrigState* StateAt(int i);
  int objectCount() const { return m_objectCount; }
  int stateCount() const { return m_stateCount; }
  int groupCount() const { return m_groupCount; }
  void SetTrigKind(int kind) { m_kindCode = kind; }
  int trigKind() const { return m_kindCode; }

  void ClearLinks();
  void ClearTriggerFlags();
  void SetTriggerFlag(int state);
  bool TriggerFlagOf(int state) const;
  void SetStartAndTriggerState(int start, int trigger);
  int startState() const { return m_start; }
  int triggerState() const { return m_triggerState; }

  void ClearButtonTable();
  void ClearRecordBody();
  bool ButtonEntryAt(int i, int* state, int* mask) const;
  void SetButtonEntry(int i, bool valid, int state, int mask);

  void EncodeTimers(LaTrigRecord* record);
  void CopyLinkedStates(LaTrigRecord* record);

  int timerConditions[8] = {};
  int timerStarts[8] = {};
  int counterResets[10] = {};

 protected:
  // The subclass creates its objects in index order; the model owns them.
  void AddTrigObj(cTrigObj* object);

  LaTrigRecord m_record;

 private:
  std::vector<std::unique_ptr<cTrigObj>> m_objects;
  std::vector<cTrigState> m_states;
  int m_kindCode = LaTrigRecord::kKindStored;
  int m_start = 0;
  int m_triggerState = 0;
  int m_objectCount;
  int m_groupCount;
  int m_stateCount;
};
