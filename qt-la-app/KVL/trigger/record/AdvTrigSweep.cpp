#include "trigger/record/AdvTrigSweep.h"

#include <chrono>
#include <random>

#include "core/ProgramConfig.h"
#include "core/cEnvFile.h"
#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/PackClauseCommon.h"

namespace {

struct SweepState {
  AdvTrigParams params;
  bool start = false;
  int timerDrawn = 0;
  int counterDrawn = 0;
};

SweepState& State() {
  static SweepState state;
  return state;
}

struct RandomSource {
  std::mt19937 engine;
  std::function<void(uint64_t)> seed;
  std::function<uint32_t()> next;
  std::function<uint64_t()> clock;
};

RandomSource& Random() {
  static RandomSource source;
  return source;
}

void SeedSeries() {
  RandomSource& r = Random();
  const uint64_t seconds = r.clock ? r.clock()
                                   : uint64_t(std::chrono::duration_cast<std::chrono::seconds>(
                                                  std::chrono::system_clock::now().time_since_epoch())
                                                  .count());
  if (r.seed)
    r.seed(seconds);
  else
    r.engine.seed(uint32_t(seconds ^ (seconds >> 32)));
}

// A value 0..n, every one equally likely.
uint64_t Draw(uint64_t n) {
  RandomSource& r = Random();
  const uint64_t bits = (uint64_t(r.next ? r.next() : r.engine()) << 32) | (r.next ? r.next() : r.engine());
  return n == UINT64_MAX ? bits : bits % (n + 1);
}

QString SettingsPath() { return SettingsFilePath(QStringLiteral("UserEnv_PA.zqr")); }

const char* const kTimeLowerKey = "AdvTrig_TimeMax";  // the stored files cross the two names
const char* const kTimeUpperKey = "AdvTrig_TimeMin";

int64_t RandomTimerValue(const AdvTrigParams& p) {
  if (p.timeStep <= 0 || p.timeUpper <= p.timeLower) return p.timeLower;
  const uint64_t span = uint64_t(p.timeUpper - p.timeLower);
  const uint64_t n = (span + uint64_t(p.timeStep) - 1) / uint64_t(p.timeStep);
  const uint64_t v = uint64_t(p.timeLower) + Draw(n) * uint64_t(p.timeStep);
  return v > uint64_t(p.timeUpper) ? p.timeUpper : int64_t(v);
}

bool NextTimerValue(int64_t* t, bool first) {
  SweepState& s = State();
  const AdvTrigParams& p = s.params;
  if (!(p.flags & AdvTrigParams::kAdjustTimer)) return false;
  if (first) {
    *t = p.timeLower / 5;
    s.timerDrawn = 0;
  }
  if (p.flags & AdvTrigParams::kRandomTimer) {
    *t = RandomTimerValue(p) / 5;
    ++s.timerDrawn;
    return s.timerDrawn <= p.timeRandCount;
  }
  if (first) return true;
  *t += p.timeStep / 5;
  return *t <= p.timeUpper / 5;
}

bool NextCounterValue(int64_t* c, bool first) {
  SweepState& s = State();
  const AdvTrigParams& p = s.params;
  if (!(p.flags & AdvTrigParams::kAdjustCounter)) return false;
  if (first) {
    *c = p.countMin;
    s.counterDrawn = 0;
  }
  if (p.flags & AdvTrigParams::kRandomCounter) {
    *c = p.countMax > p.countMin ? p.countMin + int64_t(Draw(uint64_t(int64_t(p.countMax) - p.countMin)))
                                 : p.countMin;
    ++s.counterDrawn;
    return s.counterDrawn <= p.countRandCount;
  }
  if (first) return true;
  *c += 1;
  return *c <= p.countMax;
}

}  // namespace

AdvTrigParams LoadAdvTrigParams() {
  AdvTrigParams p;
  const QString path = SettingsPath();
  if (path.isEmpty()) return p;
  cEnvFile file;
  if (file.Open(path, false) != 0) return p;
  qint64 v = 0;
  auto read = [&](const char* key) {
    v = 0;
    file.ReadInt64(QString::fromLatin1(key), v, 0);
    return v;
  };
  p.timeLower = read(kTimeLowerKey);
  p.timeUpper = read(kTimeUpperKey);
  p.timeStep = read("AdvTrig_TimeStep");
  p.countMin = int32_t(read("AdvTrig_CountMin"));
  p.countMax = int32_t(read("AdvTrig_CountMax"));
  p.flags = int32_t(read("AdvTrig_Flag"));
  p.timeRandCount = int32_t(read("AdvTrig_TimeRandCount"));
  p.countRandCount = int32_t(read("AdvTrig_PCRandCount"));
  return p;
}

void SaveAdvTrigParams(const AdvTrigParams& p) {
  const QString path = SettingsPath();
  if (path.isEmpty()) return;
  cEnvFile file;
  if (file.Open(path, false) != 0) return;
  file.WriteInt64(kTimeLowerKey, p.timeLower);
  file.WriteInt64(kTimeUpperKey, p.timeUpper);
  file.WriteInt64("AdvTrig_TimeStep", p.timeStep);
  file.WriteInt64("AdvTrig_CountMin", p.countMin);
  file.WriteInt64("AdvTrig_CountMax", p.countMax);
  file.WriteInt64("AdvTrig_Flag", p.flags);
  file.WriteInt64("AdvTrig_TimeRandCount", p.timeRandCount);
  file.WriteInt64("AdvTrig_PCRandCount", p.countRandCount);
}

bool AdvTrigAdvance(LaTrigRecord* record, const AdvTrigParams* params) {
  SweepState& s = State();
  if (params) {
    s.params = *params;
    s.start = true;
    // One seed per series: draws within a second no longer repeat.
    SeedSeries();
    return true;
  }
  if (!record) return true;
  for (int round = 0; round < 2; ++round) {
    const AdvTrigParams& p = s.params;
    if (!(p.flags & (AdvTrigParams::kAdjustTimer | AdvTrigParams::kAdjustCounter))) return true;
    int64_t t = int64_t(record->timerValue(0));
    int64_t c = int64_t(record->counterValue(0)) + 1;
    const bool start = s.start;
    if (start) {
      NextTimerValue(&t, true);
      NextCounterValue(&c, true);
    }
    bool usedUp = false;
    bool startAtEnd = false;
    if (NextTimerValue(&t, start)) {
    } else if (NextCounterValue(&c, start)) {
      if (p.flags & AdvTrigParams::kAdjustTimer) {
        s.timerDrawn = 0;
        t = p.timeLower / 5;
        if (p.flags & AdvTrigParams::kRandomTimer) {
          t = RandomTimerValue(p) / 5;
          s.timerDrawn = 1;
        }
      }
    } else {
      usedUp = true;
      startAtEnd = start;
    }
    s.start = false;
    record->setTimerValue(0, uint64_t(t));
    record->setCounterValue(0, uint32_t(c - 1));
    if (!usedUp) return true;
    if ((p.flags & AdvTrigParams::kManualStop) && !startAtEnd) {
      s.start = true;
      continue;
    }
    s.params.flags = 0;
    return false;
  }
  return true;
}

bool AdvTrigStep(uint8_t* blob, int length, LaTrigRecord* record, bool first) {
  if (!blob || length <= 0 || !record) return true;
  const AdvTrigParams p = LoadAdvTrigParams();
  if (!(p.flags & (AdvTrigParams::kAdjustTimer | AdvTrigParams::kAdjustCounter))) return true;
  if (first) AdvTrigAdvance(record, &p);
  const bool r = AdvTrigAdvance(record, nullptr);
  if (r && length >= 48 + kClausePayloadSize) PackClauseCommon(record->clause(), blob + 48, false);
  return r;
}

void SetAdvTrigRandomSource(std::function<void(uint64_t)> seed, std::function<uint32_t()> next) {
  Random().seed = std::move(seed);
  Random().next = std::move(next);
}

void SetAdvTrigClock(std::function<uint64_t()> seconds) { Random().clock = std::move(seconds); }

void ResetAdvTrigSweep() { State() = SweepState(); }
