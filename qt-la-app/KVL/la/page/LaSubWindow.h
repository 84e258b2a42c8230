#pragma once

#include <QByteArray>
#include <QMutex>

#include <functional>

#include "VirtualSubWindow.h"
#include "waveform/WaveformPageLink.h"

class LaToolBar;
class QLabel;
class QProgressBar;
class WaveformArea;
class XRN_LaCapture;

// The logic-analyzer page in its least form: capture settings (channel
// count, sample rate) and a byte-per-sample capture that it stores in and
// loads from its page-file body, shown in its waveform area under its tool
// bar. A new page on a demonstration model starts with a generated capture.
class LaSubWindow : public VirtualSubWindow, public WaveformPageLink {
  Q_OBJECT
 public:
  explicit LaSubWindow(QWidget* parent = nullptr);

  bool SaveToStream(zQDataStream* stream, bool swap, bool whole, int start, int end,
                    std::atomic<bool>* forceStop) override;
  bool SaveSettingsToStream(zQDataStream* stream) override;
  bool LoadFromStream(zQDataStream* stream, int mode) override;
  QString IconPath() const override;
  bool InitPage() override;
  bool EndFileLoad() override;
  bool SetPageActive(bool active, bool swap, bool keep) override;

  void RefreshModelId(bool flag);
  // Replaces the capture with a generated one: channel c toggles every
  // 2^c samples, with a seeded noise channel 7.
  void GenerateDemoCapture(qint64 sampleCount, quint32 seed);
  qint64 SampleCount() const;
  QByteArray Samples() const;

  int ChannelCount = 8;
  qint64 SampleRateHz = 100000000;

  LaToolBar* ToolBar() const { return toolBar_; }
  WaveformArea* Waveform() const { return area_; }

  // What the waveform area asks of the page.
  bool IsCapturing() const override { return capturing_; }
  bool IsDemoMode() const override { return DemoModelCode > 0 || SlotNumber[0] >= kNoSlot; }
  bool IsStateMode() const override { return false; }
  qint64 PeakSampleRate() const override { return SampleRateHz; }
  qint64 SampleRate() const override { return SampleRateHz; }
  qint64 MaxSampleRate() const override { return SampleRateHz; }
  int ModelCode() const override { return VirtualSubWindow::ModelCode; }
  int TriggerType() const override { return 0; }
  QString TriggerTypeName(int type) const override;
  int TriggerCode(int channel) const override;

 public slots:
  void onStartCapture();
  // A progress report of the capture, a decode or a file job.
  void onCaptureProgress(double dbProgress, int iCaptureFlag);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool WriteBody(zQDataStream* stream, bool withData, qint64 first, qint64 last,
                 std::atomic<bool>* forceStop);
  void RefreshView();
  // Refreshes the view when called on the GUI thread.
  void ScheduleRefresh();

  mutable QMutex dataLock_;
  QByteArray samples_;
  bool loaded_ = false;
  void ShowSamplesInWaveform(const QByteArray& data);

  LaToolBar* toolBar_;
  QWidget* areaHolder_;
  WaveformArea* area_;
  QLabel* info_;
  QProgressBar* progress_;
  bool capturing_ = false;
  int captureCount_ = 0;
  int shownChannels_ = 0;

  // ---- Page operations the main window, Save As and file loads drive
  // (LaSubWindowOperations.cpp) ----
 public:
  QString WindowTitle() const override;
  bool IsBusy() const override;
  void ApplyEnvSettings(const QList<int>& codes) override;
  // The sample rate of the data in hand, else the selected one.
  qint64 GetSampleRate() const;
  qint64 GetPeakSampleRate() const;
  qint64 GetMinSampleRate() const;
  // Chooses memory-mapped sample lists when count records do not fit in RAM.
  void ReallocateWfmMemory(int count);
  void ReservedHook() {}
  void ClearWaveform();
  void ForceStopDecode();
  void ClearRecords() {}
  void SetContentEnabled(bool fEnable);
  qint64 EstimateVCDFileSize(int, int) const { return 0; }
  void SetProgress(int iProgress);
  // The next page check takes the settings as they are as its baseline.
  void RebaselineSettings() { m_fRebaseline = true; }
  // Available memory in KiB (the main window's memory manager answers; by
  // default the system's free memory).
  std::function<qint64()> AvailableMemoryKiB;

 signals:
  // The page's settings differ from the ones last stored.
  void sig_DataChange();

 protected:
  void OnCheckTimer() override;

 private:
  XRN_LaCapture* CaptureController() const;
  QByteArray m_baSettingsSnapshot;
  bool m_fRebaseline = true;
  // ---- end of page operations ----
};
