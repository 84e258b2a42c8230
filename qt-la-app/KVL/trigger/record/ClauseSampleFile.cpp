#include "trigger/record/ClauseSampleFile.h"

#include <cstring>

#include "trigger/record/ClauseSettingData.h"
#include "trigger/record/LeBytes.h"

namespace {

qint32 Get32Be(const char* p) {
  const auto* u = reinterpret_cast<const uint8_t*>(p);
  return qint32((uint32_t(u[0]) << 24) | (uint32_t(u[1]) << 16) | (uint32_t(u[2]) << 8) | uint32_t(u[3]));
}

void Put32Be(QByteArray& out, qint32 v) {
  for (int i = 0; i < 4; ++i) out.append(char(uint32_t(v) >> (24 - 8 * i)));
}

ClauseConditionRecord Edge(const char* name, int edge, int joiner = 0) {
  ClauseConditionRecord c;
  c.sourceName = name;
  c.sourceId = -1;
  c.compare = kCompareEdge;
  c.value = edge;
  c.joiner = joiner;
  return c;
}

ClauseConditionRecord Value(const char* name, int64_t value, int64_t mask, int joiner = 0) {
  ClauseConditionRecord c;
  c.sourceName = name;
  c.sourceId = -1;
  c.compare = kCompareEqual;
  c.value = value;
  c.mask = mask;
  c.joiner = joiner;
  return c;
}

ClauseConditionRecord TimerCounter(int k, int joiner = 0) {
  ClauseConditionRecord c;
  c.sourceName = QByteArray("Timer/Counter ") + QByteArray::number(k);
  c.sourceId = ClauseSource::kTimerCounter0 + k;
  c.joiner = joiner;
  return c;
}

// Builds one trigger from its states: each state is its description and its
// branches, each branch its record and conditions.
struct BranchSpec {
  int kind;
  int64_t actions;
  int32_t next;
  QVector<ClauseConditionRecord> conditions;
};
struct StateSpec {
  const char* description;
  QVector<BranchSpec> branches;
};

QByteArray Make(uint8_t flags, QVector<uint64_t> values, const QVector<StateSpec>& states,
                double tenthOccurrence = 0) {
  ClauseSettingData d;
  d.resources.flags = flags;
  for (int k = 0; k < 4; ++k) d.resources.values[k] = values.value(k, 100);
  for (int s = 0; s < states.size(); ++s) {
    ClauseStateRecord sr;
    sr.branchCount = states[s].branches.size();
    sr.stateNumber = s;
    sr.description = states[s].description;
    d.states.append(sr);
    for (const BranchSpec& b : states[s].branches) {
      ClauseBranchRecord br;
      br.conditionCount = b.conditions.size();
      br.kind = b.kind;
      br.actions = b.actions;
      br.next = b.next;
      d.branches.append(br);
      d.conditions += b.conditions;
    }
  }
  QByteArray bytes = d.Serialize();
  // The shipped samples carry the integer 1 in their occurrence fields (a
  // count of one) and 0xFE after each description's terminator; readers
  // ignore both.
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  uint8_t* state = p + ClauseLayout::kFixedSize;
  for (int s = 0; s < d.states.size(); ++s, state += ClauseLayout::kStateSize) {
    const int used = d.states[s].description.size() + 1;
    std::memset(state + 8 + used, 0xFE, size_t(ClauseLayout::kDescriptionSize - used));
  }
  uint8_t* branch = state;
  for (int b = 0; b < d.branches.size(); ++b, branch += ClauseLayout::kBranchSize) {
    if (tenthOccurrence > 0 && b == 0) {
      uint64_t bits;
      std::memcpy(&bits, &tenthOccurrence, sizeof bits);
      LeBytes::Put64(branch + 24, bits);
    } else {
      LeBytes::Put64(branch + 24, 1);
    }
  }
  return bytes;
}

constexpr int64_t kStartTimer0 = ClauseAction::kStartOrIncrease;
constexpr int64_t kStopTimer0 = ClauseAction::kStopOrDecrease;
constexpr int64_t kResetTimer0 = ClauseAction::kResetOrClear;
constexpr int64_t kStartTimer1 = ClauseAction::kStartOrIncrease << 4;
constexpr int64_t kResetTimer1 = ClauseAction::kResetOrClear << 4;

}  // namespace

QVector<ClauseSampleFile::Sample> ClauseSampleFile::Parse(const QByteArray& file) {
  QVector<Sample> samples;
  qint64 at = 0;
  const qint64 size = file.size();
  while (size - at >= 20) {
    const char* p = file.constData() + at;
    qint32 len[4];
    qint64 total = 0;
    bool sane = true;
    for (int i = 0; i < 4; ++i) {
      len[i] = Get32Be(p + 4 + 4 * i);
      if (len[i] < 0) sane = false;
      total += len[i];
    }
    if (!sane || total > size - at - 20) break;
    at += 20;
    Sample s;
    QByteArray* parts[4] = {&s.name, &s.description, &s.image, &s.data};
    for (int i = 0; i < 4; ++i) {
      *parts[i] = file.mid(int(at), len[i]);
      at += len[i];
    }
    samples.append(s);
  }
  return samples;
}

QByteArray ClauseSampleFile::Build(const QVector<Sample>& samples) {
  QByteArray out;
  for (const Sample& s : samples) {
    Put32Be(out, s.name.size() + s.description.size() + s.image.size() + s.data.size());
    Put32Be(out, s.name.size());
    Put32Be(out, s.description.size());
    Put32Be(out, s.image.size());
    Put32Be(out, s.data.size());
    out += s.name + s.description + s.image + s.data;
  }
  return out;
}

QVector<ClauseSampleFile::Sample> ClauseSampleFile::BuiltInSamples() {
  const char* ch0 = "CH-00";
  const char* ch8 = "CH-08";
  const char* bus = "Bus_[A7:A0]";
  const char* bus2 = "Bus_[A8:A1]";
  const int32_t autoNext = ClauseNext::kAuto;
  // Resource 0 compares "<=" (within a time) in 0x6F, ">" (later than a
  // time) in 0x7F; 0x5F also lets resource 1 bound a width from above.
  const uint8_t within = 0x6F;
  const uint8_t later = 0x7F;
  QVector<Sample> v;
  v.append({"Edge Trigger", "Trigger on an Edge of a Channel", "P_Trigger-1",
            Make(within, {}, {{"Note: Trigger on CH-00 rising edge", {{0, 0, autoNext, {Edge(ch0, 0)}}}}})});
  v.append(
      {"10th Edge Trigger", "Trigger on 10th Edge of a Channel", "P_Trigger-2",
       Make(within, {}, {{"Note: Trigger on the 10th CH-00 rising edge", {{0, 0, autoNext, {Edge(ch0, 0)}}}}},
            10.0)});
  v.append(
      {"Channel Value", "Trigger on specified Value of a Channel", "P_Trigger-3",
       Make(within, {}, {{"Note: Trigger when CH-00 is high", {{0, 0, autoNext, {Value(ch0, 1, 1)}}}}})});
  v.append(
      {"Bus Value", "Trigger on specified Value of a Bus", "P_Trigger-5",
       Make(within, {},
            {{"Note: Trigger when Bus_[A7:A0] holds 0x55", {{0, 0, autoNext, {Value(bus, 0x55, 0xFF)}}}}})});
  v.append({"Bus Value on Signal Edge",
            "Trigger on an Edge of a Channel with specified Value matched on a Bus", "P_Trigger-4",
            Make(within, {},
                 {{"Note: Trigger on CH-08 rising edge while Bus_[A7:A0] holds 0xA5",
                   {{0, 0, autoNext, {Edge(ch8, 0), Value(bus, 0xA5, 0xFF)}}}}})});
  v.append(
      {"Edges Too Close", "Trigger on 2 Edges occurred within specified time range", "P_Trigger-6",
       Make(within, {},
            {{"Note: Startup Timer 0 when find first CH-00 rising edge",
              {{0, kStartTimer0, autoNext, {Edge(ch0, 0)}}}},
             {"Note: Trigger on the next CH-00 rising edge within Timer 0",
              {{0, 0, autoNext, {Edge(ch0, 0), TimerCounter(0)}}, {1, kResetTimer0, 1, {Edge(ch0, 0)}}}}})});
  v.append(
      {"Edges Too Far Apart", "Trigger on 2 Edges do NOT occur within specified time range", "P_Trigger-10",
       Make(later, {},
            {{"Note: Startup Timer 0 when find first CH-00 rising edge",
              {{0, kStartTimer0, autoNext, {Edge(ch0, 0)}}}},
             {"Note: Trigger on the next CH-00 rising edge after Timer 0",
              {{0, 0, autoNext, {Edge(ch0, 0), TimerCounter(0)}}, {1, kResetTimer0, 1, {Edge(ch0, 0)}}}}})});
  v.append(
      {"Edge Followed by Bus",
       "Trigger on Value of a Bus occurs within specified time range after an Edge of a Channel",
       "P_Trigger-8",
       Make(within, {},
            {{"Note: Startup Timer 0 on CH-00 rising edge", {{0, kStartTimer0, autoNext, {Edge(ch0, 0)}}}},
             {"Note: Trigger when Bus_[A7:A0] holds 0x5A within Timer 0",
              {{0, 0, autoNext, {Value(bus, 0x5A, 0xFF), TimerCounter(0)}},
               {1, kResetTimer0, 1, {Edge(ch0, 0)}}}}})});
  v.append(
      {"Edge Not Followed by Bus",
       "Trigger on Value of a Bus do NOT occur within specified time range after an Edge of a Channel",
       "P_Trigger-9",
       Make(later, {},
            {{"Note: Startup Timer 0 on CH-00 rising edge", {{0, kStartTimer0, autoNext, {Edge(ch0, 0)}}}},
             {"Note: Trigger when Timer 0 expires before Bus_[A8:A1] holds 0x5A",
              {{0, 0, autoNext, {TimerCounter(0)}},
               {1, kStopTimer0 | kResetTimer0, 0, {Value(bus2, 0x5A, 0xFF)}},
               {1, kResetTimer0, 1, {Edge(ch0, 0)}}}}})});
  v.append({"Pulse Width Time", "Trigger on a Pulse with specified Width range", "P_Trigger-7",
            Make(0x5F, {100, 200, 100, 100},
                 {{"Note: Trigger on a CH-00 high pulse longer than Timer 0 and at most Timer 1",
                   {{0, 0, autoNext, {Edge(ch0, 1), TimerCounter(0), TimerCounter(1)}},
                    {1, kResetTimer0 | kResetTimer1 | kStartTimer0 | kStartTimer1, 0, {Edge(ch0, 0)}}}}})});
  return v;
}
