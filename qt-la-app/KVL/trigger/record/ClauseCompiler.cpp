#include "trigger/record/ClauseCompiler.h"

#include <QVector>
#include <array>
#include <cmath>
#include <cstring>

#include "trigger/record/ClauseRateEntry.h"
#include "trigger/record/ClauseSettingData.h"
#include "trigger/record/LeBytes.h"

namespace {

using Term = std::array<uint8_t, ClauseTrigImage::kTermBytes>;

void SetBit(uint8_t* bitmap, int i) { bitmap[i / 8] |= uint8_t(1u << (i % 8)); }

// A double from a stored record, cut to an unsigned count: negative and NaN
// values count as 0 and huge ones stop at 2^63 instead of being undefined.
uint64_t ToCount(double v) {
  if (!(v > 0)) return 0;
  if (v >= 9.2e18) return uint64_t(9.2e18);
  return uint64_t(v);
}

}  // namespace

bool ClauseCompiler::CompileImage(const uint8_t* data, uint32_t size, ClauseTrigImage* image, uint64_t rate,
                                  ChannelEventAllocator& allocator, bool highRate, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (!image) return fail(QStringLiteral("No trigger program to fill."));
  ClauseSettingData d;
  QString why;
  if (!ClauseSettingData::Parse(data, size, &d, &why)) return fail(why);

  ClearClauseImage(image);
  uint8_t* img = image->bytes;

  // Comparators: one list of term bits per condition, in record order.
  allocator.Reset();
  QVector<QList<int>> termBits;
  termBits.reserve(d.conditions.size());
  for (const auto& c : d.conditions) termBits.append(allocator.Allocate(c, highRate));
  if (allocator.KeyCount() > ChannelEventAllocator::kMaxEvents)
    return fail(
        QStringLiteral("The trigger needs %1 comparators; the analyzer has 64.").arg(allocator.KeyCount()));
  const ClauseRateEntry entry = ClauseRateEntry::For(rate, highRate);
  for (int pod = 0; pod < ChannelEventAllocator::kSlots; ++pod) {
    const int used = allocator.KeysInSlot(pod);
    const int available = entry.SlotsOfPod(pod, highRate);
    if (used > available)
      return fail(QStringLiteral("Slot %1 needs %2 comparators; %3 are available at this sample rate.")
                      .arg(QChar('A' + pod))
                      .arg(used)
                      .arg(available));
  }
  ChannelEventTable table;
  if (!allocator.BuildEventTable(&table))
    return fail(QStringLiteral("The comparators do not fit the analyzer."));
  std::memcpy(img + ClauseTrigImage::kEventTable, table.bytes, ChannelEventTable::kSize);

  const double period = 1e9 / double(rate ? rate : 1);
  const uint8_t flags = d.resources.flags;
  img[ClauseTrigImage::kModes] = uint8_t((flags << 4) | (~(flags >> 4) & 0x0F));

  // Occurrence limits belong to the IFs; every state begins with its IF, so
  // the d-th IF is state d's.
  int ifIndex = 0;
  for (const auto& b : d.branches) {
    if (b.kind != 0) continue;
    const int s = ifIndex++;
    // Only 16 states have an occurrence limit; later ones are ignored as
    // the rest of the program ignores them.
    if (s >= kMaxStates) continue;
    const bool timeMode = b.IsTimeMode();
    if (!timeMode && !(b.occurrence > 1.0)) continue;
    SetBit(img + ClauseTrigImage::kOccurEnable, s);
    uint64_t limit;
    if (timeMode) {
      SetBit(img + ClauseTrigImage::kOccurIsTime, s);
      limit = ToCount(b.occurrence / period + 0.5);
    } else {
      limit = ToCount(b.occurrence - 1);
    }
    uint8_t* p = img + ClauseTrigImage::kOccurLimits + 3 * s;
    p[0] = uint8_t(limit);
    p[1] = uint8_t(limit >> 8);
    p[2] = uint8_t(limit >> 16);
  }

  std::memset(img + 55, 0xFF, 9);
  for (int s = 0; s < kMaxStates; ++s)
    for (int m = 0; m < kMaxBranches; ++m)
      LeBytes::Put16(img + ClauseTrigImage::kNextState + 8 * s + 2 * m, uint16_t(1u << s));

  QVector<Term> terms;
  int branchIndex = 0;
  int conditionIndex = 0;
  const int stateCount = d.states.size();
  for (int s = 0; s < stateCount && s < kMaxStates; ++s) {
    const int branchCount = d.states[s].branchCount;
    if (branchCount < 0 || branchCount > kMaxBranches)
      return fail(QStringLiteral("State %1 claims %2 branches.").arg(s).arg(branchCount));
    for (int m = 0; m < branchCount; ++m) {
      if (branchIndex >= d.branches.size())
        return fail(QStringLiteral("State %1 claims more branches than the trigger holds.").arg(s));
      const ClauseBranchRecord& b = d.branches[branchIndex++];
      const int slot = 4 * s + m;
      if (b.conditionCount < 0 || b.conditionCount > d.conditions.size() - conditionIndex)
        return fail(
            QStringLiteral("A branch of state %1 claims more conditions than the trigger holds.").arg(s));

      // AND binds tighter than OR: a term closes before every OR and after
      // the branch's last condition.
      Term acc{};
      bool accUsed = false;
      uint64_t termSet = 0;
      auto closeTerm = [&]() -> bool {
        if (!accUsed) return true;
        int e = terms.indexOf(acc);
        if (e < 0) {
          if (terms.size() >= ClauseTrigImage::kMaxTerms) return false;
          e = terms.size();
          terms.append(acc);
          std::memcpy(img + ClauseTrigImage::kTerms + ClauseTrigImage::kTermBytes * e, acc.data(),
                      acc.size());
        }
        termSet |= uint64_t(1) << e;
        acc.fill(0);
        accUsed = false;
        return true;
      };
      for (int i = 0; i < b.conditionCount; ++i) {
        const int ci = conditionIndex++;
        if (i > 0 && d.conditions[ci].joiner == 1 && !closeTerm())
          return fail(QStringLiteral("The trigger needs more than 64 condition terms."));
        for (int bit : termBits[ci]) {
          SetBit(acc.data(), bit);
          accUsed = true;
        }
      }
      if (!closeTerm()) return fail(QStringLiteral("The trigger needs more than 64 condition terms."));
      LeBytes::Put64(img + ClauseTrigImage::kBranchTerms + 8 * slot, termSet);

      const int32_t c = b.next;
      const bool last = s == stateCount - 1;
      uint16_t mask;
      if ((c & ClauseNext::kSetTriggered) || ((c & ClauseNext::kAuto) && last)) {
        mask = 1;
        SetBit(img + ClauseTrigImage::kTriggers, slot);
      } else if ((c & ClauseNext::kGotoNext) || (c & ClauseNext::kAuto)) {
        mask = uint16_t(1u << qMin(s + 1, kMaxStates - 1));
      } else {
        mask = uint16_t(uint32_t(1) << (c & 31));
      }
      LeBytes::Put16(img + ClauseTrigImage::kNextState + 2 * slot, mask);

      const uint64_t a = uint64_t(b.actions);
      for (int k = 0; k < ClauseLayout::kResourceCount; ++k) {
        uint8_t* r = img + ClauseTrigImage::kResourceActions + 24 * k;
        if (a & (uint64_t(ClauseAction::kResetOrClear) << (4 * k))) SetBit(r, slot);
        if (a & (uint64_t(ClauseAction::kStartOrIncrease) << (4 * k))) SetBit(r + 8, slot);
        if (a & (uint64_t(ClauseAction::kStopOrDecrease) << (4 * k))) SetBit(r + 16, slot);
      }
      if (a & uint64_t(ClauseAction::kResumeStore | ClauseAction::kStopStore))
        SetBit(img + ClauseTrigImage::kStoreChange, slot);
      if (a & uint64_t(ClauseAction::kResumeStore)) SetBit(img + ClauseTrigImage::kStoreResume, slot);
    }
  }

  for (int k = 0; k < ClauseLayout::kResourceCount; ++k) {
    uint32_t limit;
    if (d.resources.IsTimer(k)) {
      const uint32_t n = uint32_t(ToCount(double(d.resources.values[k]) / period));
      limit = n >= 12 ? n - 12 : 0;
    } else {
      limit = uint32_t(d.resources.values[k]);
    }
    LeBytes::Put32(img + ClauseTrigImage::kResourceLimits + 4 * k, limit);
  }

  uint64_t hasTerm = 0;
  for (int slot = 0; slot < 64; ++slot)
    if (LeBytes::Get64(img + ClauseTrigImage::kBranchTerms + 8 * slot)) hasTerm |= uint64_t(1) << slot;
  LeBytes::Put64(img + ClauseTrigImage::kBranchHasTerm, hasTerm);
  std::memset(img + 1504, 0xFF, 8);
  return true;
}
