#include "trigger/json/JsonI3CTrigger.h"

#include <cstring>
#include <memory>
#include <string>

#include "trigger/json/JsonImportText.h"
#include "trigger/json/TriggerJsonImport.h"
#include "trigger/protocol/i3c/I3C_ClauseStruct.h"
#include "trigger/protocol/i3c/I3C_TrigObj.h"
#include "trigger/record/LaTrigRecord.h"

namespace {

const char* const kLimitNames[8] = {
    "t_SUSTA/tCBSr", "tHDSTA/tCAS/tCASr", "tSUDAT/tSU_OD/tSU_PP", "tHDDAT/tHD_PP",
    "tSUSTO/tCBP",   "tBUF/tIDLE",        "tLOW/tLOW_OD",         "tHIGH"};
const uint16_t kLimitDefaults[8] = {800, 800, 50, 50, 800, 2500, 800, 300};

// The string value of a member, or null when it is missing or no string.
const char* StringMember(const rapidjson::Value* object, const char* name, std::string* holder) {
  const rapidjson::Value* v = JsonParser::FindMember(object, name);
  if (!v || !v->IsString()) return nullptr;
  holder->assign(v->GetString(), v->GetStringLength());
  return holder->c_str();
}

const rapidjson::Value* ObjectMember(const rapidjson::Value* object, const char* name) {
  const rapidjson::Value* v = JsonParser::FindMember(object, name);
  return v && v->IsObject() ? v : nullptr;
}

}  // namespace

bool JsonI3CTrigger::IsAndLogic(const Value& event) {
  const Value* v = FindMember(&event, "logic condition");
  if (!v || !v->IsString()) return true;
  const std::string s(v->GetString(), v->GetStringLength());
  return !(s.size() == 2 && (s[0] == 'o' || s[0] == 'O') && (s[1] == 'r' || s[1] == 'R'));
}

void JsonI3CTrigger::ResetI3CImportDefaults(I3C_ClauseStruct& model) {
  model.SetChannel(0, 0);
  model.SetChannel(1, 1);
  model.startOfFrame = model.repeatStart = model.stopOfFrame = model.ackTrig = model.nackTrig = false;
  for (bool& e : model.sdrError) e = false;
  model.ddrCrcError = model.ddrParityError = model.ddrPreambleError = model.ddrReadNackError = false;
  model.timingViolation = false;
  for (uint16_t& l : model.timingLimit) l = 0;
}

bool JsonI3CTrigger::Parse(const char* text, size_t length, uint64_t sampleRate, uint8_t* image267,
                           LaTrigRecord* record) {
  m_error.clear();
  if (!text || !image267) return Fail("null payload or output");
  const size_t n = strnlen(text, length);
  const JsonImportText t = SkipUtf8Bom(text, n);
  rapidjson::Document doc;
  if (!ParseJsonStrict(doc, t.text, t.length)) return Fail("invalid JSON");
  return ParseRoot(doc, sampleRate, image267, record);
}

bool JsonI3CTrigger::ParseRoot(const Value& root, uint64_t sampleRate, uint8_t* image267,
                               LaTrigRecord* record) {
  if (!root.IsObject()) return Fail("root must be object");
  std::string schema;
  if (!IsTriggerSchemaName(StringMember(&root, "importSchema", &schema)))
    return Fail("missing or invalid importSchema");
  std::string protocol;
  const char* p = StringMember(&root, "protocol", &protocol);
  if (!p || protocol != "MIPI I3C") return Fail("protocol must be MIPI I3C");
  if (JsonGetIntOr(&root, "Version", 1) < 1) return Fail("Version must be >= 1");

  LaTrigRecord scratch;
  scratch.Clear();
  LeBytes::Put32(scratch.bytes, 0x006408F0u);
  scratch.setSampleRate(int64_t(sampleRate) > 0 ? sampleRate : 200000000ull);
  auto model = std::make_unique<I3C_ClauseStruct>(&scratch);
  model->SetTrigKind(100);
  model->ClearButtonTable();
  model->ClearLinks();
  ResetI3CImportDefaults(*model);

  if (const Value* config = ObjectMember(&root, "protocol config")) ParseProtocolConfig(*config, *model);
  const Value* states = FindMember(&root, "clause trigger");
  if (states && states->IsArray() && !states->Empty()) {
    if (!ParseClauseTrigger(*states, *model)) return false;
  } else {
    LaTrigRecord& r = model->record();
    std::memset(r.clause(), 0, LaTrigRecord::kClauseSize);
    r.clause()[LaTrigRecord::kClauseStartState] = 1;
    r.stateEntry(0)[0] = 1;
    LeBytes::Put16(r.stateEntry(0) + 1, 0x0200);
    r.stateEntry(0)[6] = 1;
    model->SetStartAndTriggerState(0, 0);
    model->SetTriggerFlag(0);
    // The state-button table names the default state too, so that the
    // I3C page shows it.
    model->SetButtonEntry(0, true, 0, 1);
  }
  for (int i = 0; i < 8; ++i)
    if (I3C_TrigObj* o = model->Condition(i))
      if (o->enabled()) o->UpdateEditor();
  model->Convert(true);
  const LaTrigRecord& out = model->record();
  std::memcpy(image267, out.bytes + LaTrigRecord::kClauseOffset, kTriggerImportImageSize);
  if (record)
    std::memcpy(record->bytes + LaTrigRecord::kStateButtonsOffset,
                out.bytes + LaTrigRecord::kStateButtonsOffset, 4 * LaTrigRecord::kStateButtonCount);
  return true;
}

bool JsonI3CTrigger::ParseProtocolConfig(const Value& config, I3C_ClauseStruct& model) {
  if (const Value* ch = ObjectMember(&config, "Channel")) {
    int scl = JsonGetIntOr(ch, "SCK", 0);
    int sda = JsonGetIntOr(ch, "SDA", 1);
    if (scl < 0) scl = 0;
    if (sda < 0) sda = 1;
    model.SetChannel(0, scl);
    model.SetChannel(1, sda);
  }
  if (const Value* simple = ObjectMember(&config, "Simple Trigger")) {
    model.startOfFrame = JsonGetBoolOr(simple, "Start of frame", false);
    model.repeatStart = JsonGetBoolOr(simple, "Repeat start", false);
    model.stopOfFrame = JsonGetBoolOr(simple, "Stop of frame", false);
  }
  if (const Value* errors = ObjectMember(&config, "Error Trigger")) {
    if (const Value* sdr = ObjectMember(errors, "SDR")) {
      const char* names[6] = {"TE0", "TE1", "TE2", "TE3", "TE4", "TE5"};
      for (int k = 0; k < 6; ++k) model.sdrError[k] = JsonGetBoolOr(sdr, names[k], false);
    }
    if (const Value* ddr = ObjectMember(errors, "DDR")) {
      model.ddrCrcError = JsonGetBoolOr(ddr, "CRC", false);
      model.ddrParityError = JsonGetBoolOr(ddr, "Parity", false);
      model.ddrPreambleError = JsonGetBoolOr(ddr, "Preamble", false);
      model.ddrReadNackError = JsonGetBoolOr(ddr, "Read DDR NACK", false);
    }
  }
  if (const Value* timing = ObjectMember(&config, "Timing Violation")) {
    bool any = false;
    bool given[8] = {};
    for (int k = 0; k < 8; ++k) {
      const Value* v = FindMember(timing, kLimitNames[k]);
      given[k] = v && v->IsNumber();
      any |= given[k];
      model.timingLimit[k] = uint16_t(given[k] ? JsonGetIntOr(timing, kLimitNames[k], 0) : 0);
    }
    if (any) {
      for (int k = 0; k < 8; ++k)
        if (!given[k]) model.timingLimit[k] = kLimitDefaults[k];
      model.timingViolation = true;
    }
  }
  return true;
}

bool JsonI3CTrigger::ParseClauseTrigger(const Value& states, I3C_ClauseStruct& model) {
  const int n = int(states.Size());
  if (n < 1 || n > 8) return Fail("clause trigger array size invalid");
  model.ClearTriggerFlags();
  int i = 0;
  for (int j = 0; j < n; ++j) {
    const Value& element = states[rapidjson::SizeType(j)];
    if (!element.IsObject()) return Fail("invalid clause trigger node");
    int fb = JsonGetIntOr(&element, "false branch to", 0);
    if (fb < 0 || fb >= n) fb = 0;
    const Value* event = ObjectMember(&element, "Event");
    if (!event) return Fail("clause trigger node missing Event");
    const bool andLogic = IsAndLogic(*event);
    if (i > 7) return Fail("too many clause events");
    if (!ParseEvent(*event, j, i, model)) return false;
    int mask = 1 << i;
    ++i;
    const Value* more = FindMember(event, "clause trigger");
    if (more && more->IsArray()) {
      for (const Value& nested : more->GetArray()) {
        const Value* nestedEvent = nested.IsObject() ? ObjectMember(&nested, "Event") : nullptr;
        if (!nestedEvent) continue;
        if (i > 7) break;
        if (!ParseEvent(*nestedEvent, j, i, model)) return false;
        mask |= 1 << i;
        ++i;
      }
    }
    cTrigState* s = model.StateAt(j);
    s->andMode = andLogic ? 1 : 0;
    s->elseState = fb;
    s->next = j + 1 < n ? j + 1 : -1;
    if (j == n - 1) model.SetTriggerFlag(j);
    model.SetButtonEntry(j, true, j, mask);
  }
  model.SetStartAndTriggerState(0, n - 1);
  return true;
}

bool JsonI3CTrigger::ParseEvent(const Value& event, int state, int index, I3C_ClauseStruct& model) {
  if (!event.IsObject()) return Fail("invalid Event object");
  if (index < 0 || index > 7) return Fail("event index out of range");
  I3C_TrigObj* o = model.Condition(index);
  o->setEnabled(true);
  o->setOwnerState(state);
  o->headerCount = 0;
  std::memset(o->headerValue, 0, sizeof o->headerValue);
  std::memset(o->headerMask, 0, sizeof o->headerMask);
  std::memset(o->dataValue, 0, sizeof o->dataValue);
  std::memset(o->dataMask, 0, sizeof o->dataMask);
  o->ackValue = o->ackCare = 0;
  o->tBitValue = o->tBitCare = 0;
  o->cccIndex = 0;
  o->spare = 0;
  o->entdaa = false;
  o->dataTValue = o->dataTCare = 0;

  o->fixedOffset = JsonGetBoolOr(&event, "Fixed offset", false);
  if (JsonGetBoolOr(&event, "Any offset", true)) {
    o->fixedOffset = false;
    o->offset = 0;
  } else if (o->fixedOffset) {
    o->offset = 0;
  }

  std::string text;
  if (const Value* address = ObjectMember(&event, "Address")) {
    uint8_t v = 0, m = 0, r = 0, c = 0;
    if (const char* s = StringMember(address, "value", &text))
      if (!ParseHexBytePattern(s, &v, &m, 1)) v = m = 0;
    if (m != 0) {
      v &= 0x7F;
      m &= 0x7F;
    }
    if (const char* s = StringMember(address, "R/W", &text))
      if (!ParseReadWriteBit(s, &r, &c)) r = c = 0;
    if (m != 0 || c != 0) {
      o->headerValue[0] = uint8_t(v << 1 | (c ? r : 0));
      o->headerMask[0] = uint8_t(m << 1 | c);
      o->headerCount = 1;
    }
    uint8_t av = 0, ac = 0;
    if (const char* s = StringMember(address, "ACK", &text))
      if (ParseAckBit(s, &av, &ac)) SetBitPair(0, av, ac, &o->ackValue, &o->ackCare);
  }
  if (const Value* ccc = ObjectMember(&event, "CCC")) {
    uint8_t v = 0, m = 0;
    if (const char* s = StringMember(ccc, "value", &text)) {
      if (ParseHexBytePattern(s, &v, &m, 1) && m != 0) {
        o->headerCount = 2;
        o->headerValue[1] = v;
        o->headerMask[1] = m;
        o->cccIndex = v;
      }
    }
    uint8_t tv = 0, tc = 0;
    if (const char* s = StringMember(ccc, "T-bit", &text))
      if (ParseAckBit(s, &tv, &tc)) SetBitPair(1, tv, tc, &o->ackValue, &o->ackCare);
  }
  const Value* data = FindMember(&event, "Data");
  if (data && data->IsArray()) {
    for (rapidjson::SizeType k = 0; k < data->Size() && k < 4; ++k) {
      const Value& d = (*data)[k];
      if (!d.IsObject()) continue;
      uint8_t v = 0, m = 0;
      if (const char* s = StringMember(&d, "value", &text))
        if (ParseHexBytePattern(s, &v, &m, 1)) {
          o->dataValue[k] = v;
          o->dataMask[k] = m;
        }
      uint8_t tv = 0, tc = 0;
      if (const char* s = StringMember(&d, "T-bit", &text))
        if (ParseAckBit(s, &tv, &tc)) SetBitPair(3 - int(k), tv, tc, &o->tBitValue, &o->tBitCare);
    }
  }
  for (int b = o->headerCount; b < 3; ++b) o->headerValue[b] = o->headerMask[b] = 0;
  return true;
}
