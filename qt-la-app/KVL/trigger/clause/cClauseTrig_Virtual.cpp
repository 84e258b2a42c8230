#include "trigger/clause/cClauseTrig_Virtual.h"

#include <cstring>

#include "trigger/clause/cTrigObj.h"

cClauseTrig_Virtual::cClauseTrig_Virtual(const LaTrigRecord* record, int objectCount, int groupCount,
                                         int stateCount)
    : m_objectCount(objectCount), m_groupCount(groupCount), m_stateCount(stateCount) {
  if (record)
    m_record = *record;
  else
    m_record.Clear();
  m_states.resize(size_t(stateCount > 0 ? stateCount : 0));
  for (size_t i = 0; i < m_states.size(); ++i) m_states[i].index = int(i);
}

cClauseTrig_Virtual::~cClauseTrig_Virtual() = default;

void cClauseTrig_Virtual::AddTrigObj(cTrigObj* object) { m_objects.emplace_back(object); }

cTrigObj* cClauseTrig_Virtual::TrigObjAt(int i) const {
  if (i < 0 || size_t(i) >= m_objects.size()) return nullptr;
  return m_objects[size_t(i)].get();
}

cTrigState* cClauseTrig_Virtual::StateAt(int i) {
  if (i < 0 || size_t(i) >= m_states.size()) return nullptr;
  return &m_states[size_t(i)];
}

bool cClauseTrig_Virtual::StoreRecord(LaTrigRecord* out) const {
  if (!out) return false;
  *out = m_record;
  return true;
}

bool cClauseTrig_Virtual::LoadRecord(const LaTrigRecord* in) {
  if (!in) return false;
  m_record = *in;
  return true;
}

void cClauseTrig_Virtual::ConvertClause(bool encode, LaTrigRecord* r) {
  if (!r) return;
  const int g = m_groupCount;
  auto word = [r](int i) { return LeBytes::Get16(r->stateEntry(i) + 1); };
  auto setWordBits = [r](int i, uint16_t mask, uint16_t bits) {
    uint8_t* e = r->stateEntry(i);
    LeBytes::Put16(e + 1, uint16_t((LeBytes::Get16(e + 1) & ~mask) | (bits & mask)));
  };
  // States past the eight full entries use the two counter-state entries;
  // further ones have no room in the section.
  auto counterEntry = [r, g](int state) -> uint8_t* {
    const int k = state - g;
    return (k >= 0 && k < 2) ? r->counterStateEntry(k) : nullptr;
  };
  const int full = g < 8 ? g : 8;

  if (encode) {
    for (cTrigState& s : m_states) s.objectMask = 0;
    for (auto& o : m_objects) {
      o->ConvertObj(true, r);
      const int owner = o->ownerState();
      if (owner >= 0 && size_t(owner) < m_states.size())
        m_states[size_t(owner)].objectMask |= 1 << o->index();
    }
    for (cTrigState& s : m_states) s.ConvertState(true, r);
    uint8_t* c = r->clause();
    c[LaTrigRecord::kClauseStartState] =
        uint8_t((c[LaTrigRecord::kClauseStartState] & 0xF0) | ((m_start + 1) & 0x0F));

    const int t = m_triggerState;
    if (t >= 0 && t < full)
      setWordBits(t, 0x00F0, 0);
    else if (uint8_t* e = counterEntry(t))
      e[0] &= 0xF0;

    for (int i = 0; i < m_stateCount; ++i) {
      const bool trig = m_states[size_t(i)].triggerFlag != 0;
      if (i < full)
        setWordBits(i, 0x0200, trig ? 0x0200 : 0);
      else if (uint8_t* e = counterEntry(i))
        e[1] = uint8_t((e[1] & ~0x01) | (trig ? 1 : 0));
    }
    for (int i = 0; i < full; ++i) {
      const int ts = timerStarts[i];
      setWordBits(i, 0x0C00, uint16_t(((ts & 1) << 10) | (((ts >> 8) & 1) << 11)));
      const int tc = timerConditions[i];
      setWordBits(i, 0x000F, uint16_t((tc & 0x3) | (((tc >> 8) & 0x3) << 2)));
    }
    if (!m_states.empty()) m_states[0].StoreObjFlags(counterResets, r);
    for (int i = 0; i < full && size_t(i) < m_states.size(); ++i)
      setWordBits(i, 0x0100, m_states[size_t(i)].andMode ? 0x0100 : 0);
    return;
  }

  for (auto& o : m_objects) {
    o->ConvertObj(false, r);
    o->UpdateEditor();
  }
  for (cTrigState& s : m_states) s.ConvertState(false, r);
  for (int i = 0; i < m_stateCount; ++i) {
    if (i < full)
      m_states[size_t(i)].triggerFlag = (word(i) & 0x0200) ? 1 : 0;
    else if (uint8_t* e = counterEntry(i))
      m_states[size_t(i)].triggerFlag = e[1] & 0x01;
  }
  for (int i = 0; i < full; ++i) {
    const uint16_t w = word(i);
    timerStarts[i] = ((w >> 10) & 1) | (((w >> 11) & 1) << 8);
    timerConditions[i] = (w & 0x3) | (((w >> 2) & 0x3) << 8);
  }
  if (!m_states.empty()) m_states[0].LoadObjFlags(counterResets, r);
  for (int i = 0; i < full && size_t(i) < m_states.size(); ++i)
    m_states[size_t(i)].andMode = (word(i) >> 8) & 1;
}

void cClauseTrig_Virtual::ClearLinks() {
  for (cTrigState& s : m_states) {
    s.next = 0;
    s.elseState = 0;
    s.andMode = 0;
  }
  for (auto& o : m_objects) o->setOwnerState(-1);
}

void cClauseTrig_Virtual::ClearTriggerFlags() {
  for (cTrigState& s : m_states) s.triggerFlag = 0;
}

void cClauseTrig_Virtual::SetTriggerFlag(int state) {
  if (cTrigState* s = StateAt(state)) s->triggerFlag = 1;
}

bool cClauseTrig_Virtual::TriggerFlagOf(int state) const {
  if (state < 0 || size_t(state) >= m_states.size()) return false;
  return m_states[size_t(state)].triggerFlag != 0;
}

void cClauseTrig_Virtual::SetStartAndTriggerState(int start, int trigger) {
  m_start = start;
  m_triggerState = trigger;
}

void cClauseTrig_Virtual::ClearButtonTable() {
  std::memset(m_record.bytes + LaTrigRecord::kStateButtonsOffset, 0, 4 * LaTrigRecord::kStateButtonCount);
}

void cClauseTrig_Virtual::ClearRecordBody() {
  std::memset(m_record.bytes + LaTrigRecord::kStateButtonsOffset, 0,
              LaTrigRecord::kSize - LaTrigRecord::kStateButtonsOffset);
}

bool cClauseTrig_Virtual::ButtonEntryAt(int i, int* state, int* mask) const {
  const int32_t e = m_record.stateButton(i);
  if (e == -1 || !(uint32_t(e) & 0x80000000u)) return false;
  const int s = (e >> 16) & 0xFF;
  if (state) *state = s;
  if (mask) *mask = e & 0xFFFF;
  return s != 255;
}

void cClauseTrig_Virtual::SetButtonEntry(int i, bool valid, int state, int mask) {
  m_record.setStateButton(
      i, valid ? int32_t(0x80000000u | (uint32_t(state & 0xFF) << 16) | uint32_t(mask & 0xFFFF)) : -1);
}

void cClauseTrig_Virtual::EncodeTimers(LaTrigRecord* record) {
  for (auto& o : m_objects)
    if (o->kind() == cTrigObj::KindTimer) o->ConvertObj(true, record);
}

void cClauseTrig_Virtual::CopyLinkedStates(LaTrigRecord* record) {
  for (cTrigState& s : m_states) {
    const int n = s.next;
    if (n == -1 || s.elseState != s.index || n < 0 || n >= m_stateCount) continue;
    if (m_states[size_t(n)].elseState == n) continue;
    s.CopyStateFrom(n, record);
  }
}
