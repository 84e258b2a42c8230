#pragma once
// Base of the generic level-trigger pages (single level, timeout, width,
// multi level): a modal dialog that edits a copy of the record's 1180-byte
// level-trigger block plus pass count, trigger delay and its own settings
// area. The capture controller drives every page through these operations,
// also off-screen, so a page gives a correct block without being shown.
#include <QDialog>
#include <QList>
#include <cstdint>

#include "trigger/record/LaTrigBlock.h"
#include "trigger/record/LaTrigRecord.h"
#include "trigger/record/StateClockSetting.h"

class TrigLabelSource;

// The record's 128-byte page settings area (record offset 112).
struct TrigPageSettings {
  uint8_t bytes[LaTrigRecord::kPageSettingsSize];
};
static_assert(sizeof(TrigPageSettings) == 128, "TrigPageSettings is 128 bytes");

class VirtualMultiTrig_UI : public QDialog {
 public:
  VirtualMultiTrig_UI(LaTrigRecord* record, QWidget* parent);

  virtual void LoadTrigBlock(const LaTrigBlock* block) = 0;
  virtual LaTrigBlock* GetTrigBlock(LaTrigBlock* out) = 0;
  virtual void SetLabelSource(const TrigLabelSource* source) { m_labelSource = source; }
  virtual void LoadPageSettings(TrigPageSettings* settings) { m_pageSettings = settings; }
  virtual void SetSampleRate(uint64_t hz) { m_sampleRate = hz; }
  virtual void SetHighRateMode(bool on) { m_highRate = on; }
  virtual void RefreshTrigBlock() {}
  virtual void SetClockRecord(const StateClockSetting* record, int clockMode);
  virtual bool GetClockRecord(StateClockSetting* out) const;

  int passCount() const { return m_passCount; }
  void setPassCount(int count) { m_passCount = count; }
  uint64_t triggerDelay() const { return m_triggerDelay; }
  const QList<int>& triggerChannels() const { return m_triggerChannels; }
  uint64_t sampleRate() const { return m_sampleRate; }
  bool highRate() const { return m_highRate; }
  int clockMode() const { return m_clockMode; }

 protected:
  LaTrigBlock m_block;
  TrigPageSettings* m_pageSettings = nullptr;
  const TrigLabelSource* m_labelSource = nullptr;
  LaTrigRecord* m_record;
  uint64_t m_sampleRate = 200000000;
  int m_passCount = 0;
  uint64_t m_triggerDelay = 0;
  bool m_highRate = false;
  QList<int> m_triggerChannels;
  StateClockSetting m_clockRecord;
  int m_clockMode = 0;
  bool m_clockFlag = false;
};
