#pragma once

#include <QList>
#include <QtGlobal>

#include <QString>

#include "device/capture/DsoStackDialogRun.h"
#include "trigger/record/ClauseLabel.h"
#include "trigger/record/ClauseTriggerEdit.h"
#include "trigger/record/LevelTriggerEdit.h"
#include "trigger/record/ProtocolTriggerEdit.h"
#include "trigger/record/SimpleTriggerEdit.h"

class LiveModeThreadHelper;
class XRN_LaCapture;
class zQDataStream;

// What the capture controller asks of its logic-analyzer page: the facts of
// the page's analyzer (PODs, memory, model, record lengths), the page's
// stop and break-capture commands and what needs a person (questions, the
// level-trigger dialog, the device-failed message). The page implements
// it; the defaults describe a 64-channel analyzer of no particular model
// and give the answers of a capture with no one to ask (remote control,
// tests), so the controller itself opens no window.
class LaCapturePage {
 public:
  virtual ~LaCapturePage() = default;

  virtual int PodCount() const { return 4; }
  virtual int PodWidth() const { return 16; }
  int DeviceChannels() const { return PodCount() * PodWidth(); }
  // Memory of the page's device 0 in bytes (0 = unknown).
  virtual qint64 DeviceMemorySize() const { return 0; }
  // Model code of device 0 (0 = none).
  virtual int QueryModelId() const { return 0; }
  // Whether the page drives a connected analyzer (false on a demonstration page).
  virtual bool HasConnectedDevice() const { return true; }
  // Longest sample record (channels) the device can store.
  virtual int MaxRecordLength() const { return 64; }
  // The two model groups that store 72-byte records and state captures at 400 MHz.
  virtual bool IsRecord72Model(int modelCode) const {
    Q_UNUSED(modelCode);
    return false;
  }
  // Channel counts a capture can use at a rate for a trigger kind.
  virtual void SampleRateChannelLimits(int triggerKind, quint64 rate, int* maxChannels,
                                       int* minChannels) const {
    Q_UNUSED(triggerKind);
    Q_UNUSED(rate);
    *maxChannels = DeviceChannels();
    *minChannels = 8;
  }
  // Top sample rate and oscilloscope-channel capability of a firmware mode
  // (the device's information item 29); false when the device cannot tell.
  virtual bool ModeCapabilities(int firmwareModeId, quint64* maxRate, bool* ocCapable) const {
    Q_UNUSED(firmwareModeId);
    Q_UNUSED(maxRate);
    Q_UNUSED(ocCapable);
    return false;
  }
  // Sample word widths of time-stamp records at a rate, narrowest first.
  virtual QList<int> RecordLengthList(quint64 rate, int triggerKind) const {
    Q_UNUSED(rate);
    Q_UNUSED(triggerKind);
    return {16, 32, 64};
  }

  // A page file named the retired 300 MHz rate, now loaded as 250 MHz.
  virtual void OnRetiredRateReplaced() {}

  // The page's own settings, written at the head of a logger file's user
  // parameters so that the file reopens as this page.
  virtual void SaveSettingsToStream(zQDataStream& out) { Q_UNUSED(out); }

  // A manual trigger with less than 99 % pre-trigger: "Manual Trigger",
  // move the trigger position to 99 %? (Yes is the default button.)
  virtual bool AskMaximizePreTrigger() { return false; }
  // An imported trigger JSON is active: "Trigger JSON", apply the trigger
  // settings and discard it? (Cancel is the default button.)
  virtual bool AskDiscardImportedTrigger() { return true; }
  // Runs the level-trigger dialog of edit.kind on edit.
  virtual LevelTriggerEdit::Result EditLevelTrigger(LevelTriggerEdit& edit) {
    Q_UNUSED(edit);
    return LevelTriggerEdit::Result::NoEditor;
  }
  // Runs the protocol trigger page of edit.kind as edit.mode asks (shown,
  // storing the default trigger, or rebuilding the image off-screen).
  virtual ProtocolTriggerEdit::Result EditProtocolTrigger(ProtocolTriggerEdit& edit) {
    Q_UNUSED(edit);
    return ProtocolTriggerEdit::Result::NoEditor;
  }
  // Runs the dialog of a simple protocol trigger kind (setup/hold) on edit;
  // accepted, the dialog has saved its settings into edit.record.
  virtual LevelTriggerEdit::Result EditSimpleTrigger(SimpleTriggerEdit& edit) {
    Q_UNUSED(edit);
    return LevelTriggerEdit::Result::NoEditor;
  }
  // Runs the state-machine trigger editor on edit; accepted, edit.data is
  // the new stored trigger.
  virtual LevelTriggerEdit::Result EditClauseTrigger(ClauseTriggerEdit& edit) {
    Q_UNUSED(edit);
    return LevelTriggerEdit::Result::NoEditor;
  }
  // The labels that state-machine trigger conditions name, with their
  // channels; without a waveform view there are none.
  virtual QVector<ClauseLabel> ClauseLabels() const { return {}; }
  // A device of the capture could not report its memory status ("Device
  // failed"); the controller tells once per device and capture.
  virtual void ShowDeviceFailed() {}
  // Runs the oscilloscope stacking settings dialog on run; false when the
  // page has no dialog to show (nothing changes then).
  virtual bool RunDsoStackDialog(DsoStackDialogRun& run) {
    Q_UNUSED(run);
    return false;
  }
  // An oscilloscope connection failed with a text the person should read.
  virtual void ShowDsoWarning(const QString& title, const QString& text) {
    Q_UNUSED(title);
    Q_UNUSED(text);
  }

  // The live run of the page's waveform (null when none was started).
  virtual LiveModeThreadHelper* LiveHelper() const { return nullptr; }

  // Disk logging: the page shows the logger's status window. Started with
  // the logger state, its live header and the new file (autoStopMs > 0:
  // press Stop after that time); each poll's state and header, and whether
  // the device stopped answering; the end, when the page keeps (opens) the
  // file or, after the user's cancel, removes it.
  virtual void OnLoggerStarted(int state, const QByteArray& info, const QString& file, int autoStopMs) {
    Q_UNUSED(state);
    Q_UNUSED(info);
    Q_UNUSED(file);
    Q_UNUSED(autoStopMs);
  }
  virtual void OnLoggerStatus(int state, const QByteArray& info, bool notResponding) {
    Q_UNUSED(state);
    Q_UNUSED(info);
    Q_UNUSED(notResponding);
  }
  virtual void OnLoggerEnded(const QString& file) { Q_UNUSED(file); }
  // True when the page's status window takes the automatic stop, the
  // user's stop (pressed through it) and a cancel (requested through it).
  virtual bool ShowsLoggerStatus() const { return false; }
  virtual void PressLoggerStop() {}
  virtual void RequestLoggerCancel() {}

  // The page's stop command (ends a live capture) and break-capture command
  // (the user's stop, which reaches XRN_LaCapture::StopCapture).
  virtual void onStopCapture() {}
  virtual void onBreakCapture(XRN_LaCapture& capture);
};
