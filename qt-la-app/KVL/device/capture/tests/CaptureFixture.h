#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <memory>

#include "device/capture/LaCapturePage.h"
#include "device/capture/XRN_LaCapture.h"
#include "device/capture/tests/FakeDevice.h"
#include "device/wfm/WfmDataStore.h"

// A page of a 64-channel analyzer (128 with eight PODs) whose firmware
// modes run up to 5 GHz.
class CaptureTestPage : public LaCapturePage {
 public:
  int PodCount() const override { return pods; }
  qint64 DeviceMemorySize() const override { return deviceMemory; }
  bool ModeCapabilities(int, quint64* maxRate, bool* oc) const override {
    *maxRate = 5000000000ull;
    *oc = false;
    return true;
  }
  bool HasConnectedDevice() const override { return connected; }
  int QueryModelId() const override { return modelCode; }
  void SampleRateChannelLimits(int kind, quint64 rate, int* maxChannels, int* minChannels) const override {
    LaCapturePage::SampleRateChannelLimits(kind, rate, maxChannels, minChannels);
    if (channelLimit) *maxChannels = channelLimit;
  }
  void onBreakCapture(XRN_LaCapture& capture) override {
    ++breaks;
    LaCapturePage::onBreakCapture(capture);
  }
  void onStopCapture() override { ++stops; }
  // The person's answers, scripted; each question asked is noted by its title.
  bool AskMaximizePreTrigger() override {
    questions << "Manual Trigger";
    return maximizeAnswer;
  }
  bool AskDiscardImportedTrigger() override {
    questions << "Trigger JSON";
    return discardAnswer;
  }
  LevelTriggerEdit::Result EditLevelTrigger(LevelTriggerEdit& edit) override {
    questions << "Level dialog";
    return editor ? editor(edit) : LaCapturePage::EditLevelTrigger(edit);
  }
  LevelTriggerEdit::Result EditSimpleTrigger(SimpleTriggerEdit& edit) override {
    questions << "Simple dialog";
    return simpleEditor ? simpleEditor(edit) : LaCapturePage::EditSimpleTrigger(edit);
  }
  LevelTriggerEdit::Result EditClauseTrigger(ClauseTriggerEdit& edit) override {
    questions << "Clause dialog";
    return clauseEditor ? clauseEditor(edit) : LaCapturePage::EditClauseTrigger(edit);
  }
  QVector<ClauseLabel> ClauseLabels() const override { return clauseLabels; }
  void ShowDeviceFailed() override { ++deviceFailedMessages; }

  int pods = 4;
  int modelCode = 0;
  int channelLimit = 0;  // 0: the device's channels
  qint64 deviceMemory = 2ll << 30;
  bool connected = true;
  int breaks = 0;
  int stops = 0;
  bool maximizeAnswer = false;
  bool discardAnswer = true;
  std::function<LevelTriggerEdit::Result(LevelTriggerEdit&)> editor;
  std::function<LevelTriggerEdit::Result(SimpleTriggerEdit&)> simpleEditor;
  std::function<LevelTriggerEdit::Result(ClauseTriggerEdit&)> clauseEditor;
  QVector<ClauseLabel> clauseLabels;
  QStringList questions;
  int deviceFailedMessages = 0;
};

// A capture controller on slot 3 of the fake device.
class CaptureFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    device.Install();
    store.Create();
    MakeCapture();
  }
  void TearDown() override {
    capture.reset();
    DeviceApi::Clear();
  }
  void MakeCapture() {
    capture = std::make_unique<XRN_LaCapture>(&page, &store);
    capture->SetCommandSettleMs(0);
    int slot = 3;
    capture->setVMIndex(&slot, 1);
    device.calls.clear();
  }

  FakeDevice device;
  CaptureTestPage page;
  WfmDataStore store;
  std::unique_ptr<XRN_LaCapture> capture;
};
