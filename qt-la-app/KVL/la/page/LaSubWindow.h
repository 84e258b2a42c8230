#pragma once

#include <QByteArray>
#include <QMutex>

#include "VirtualSubWindow.h"

class LaDemoTraceView;
class QLabel;

// The logic-analyzer page in its least form: capture settings (channel
// count, sample rate) and a byte-per-sample capture that it stores in and
// loads from its page-file body, shown by a plain trace view. A new page on
// a demonstration model starts with a generated capture.
class LaSubWindow : public VirtualSubWindow {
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

 private:
  bool WriteBody(zQDataStream* stream, bool withData, qint64 first, qint64 last,
                 std::atomic<bool>* forceStop);
  void RefreshView();
  // Refreshes the view when called on the GUI thread.
  void ScheduleRefresh();

  mutable QMutex dataLock_;
  QByteArray samples_;
  bool loaded_ = false;
  LaDemoTraceView* view_;
  QLabel* info_;
};
