#pragma once

#include <QByteArray>
#include <QMutex>
#include <QPixmap>
#include <QThread>
#include <atomic>
#include <memory>

class QGraphicsPixmapItem;
class QGraphicsScene;
class QGraphicsView;
class WfmDataStore;

// The worker that measures the bit rate on one channel of the current
// protocol-analyzer device while a protocol dialog is open: it programs a
// 200 MHz capture of that channel, keeps the newest block of the device
// read queue, estimates the rate from the spacing of the edges and, when
// the dialog asks, draws the trace of the analysed block into the dialog's
// preview. The worker analyses one block per update the dialog has shown
// (AwaitingView is the hand-over), so the GUI reads the sample store while
// the worker leaves it alone.
class cDetectDataRate : public QThread {
  Q_OBJECT

 public:
  static constexpr quint64 kSampleRate = 200000000;
  static constexpr int kTriggerBlockBytes = 1180;
  static constexpr int kSkippedHeadBytes = 1024;

  cDetectDataRate(QObject* sceneParent, QGraphicsView* preview, int emptyDrawStart, int detectionProtocol);
  ~cDetectDataRate() override;

  // Stops the loop, waits for a device call in flight and for the thread;
  // then stops the capture and closes the read queue.
  bool StopAndWait();
  // Redraws the preview over 3 x n bit periods of the last analysed block.
  void DrawPreview(int bitRate, int n);
  // The widget has shown the last result: the worker may analyse again.
  void ClearAwaitingView();
  bool AwaitingView() const;
  WfmDataStore& Store() const { return *m_store; }
  int EmptyDrawCount() const { return m_emptyDrawCount; }

  // Set by the widget before start.
  ushort Channel = 0;
  ushort Threshold[2] = {0, 0};  // mV; only the first goes to the device
  int DetectionProtocol = 32;
  bool OnExtPort = false;
  bool PortMatches = false;
  int DetectKind = 0;

  std::atomic<int> DetectedBitRate{-2};
  std::atomic<int> ReportedBitRate{-2};
  std::atomic<bool> Running{false};

 signals:
  void sig_UpdateWaveformUI();
  void sig_PxSetThreshold(int threshold);

 protected:
  void run() override;

 private:
  void ArmCapture();
  bool ReadBlock(bool first);
  int Analyze(bool useHeld);
  void SetAwaitingView(bool on);
  // A stop may come before the thread has set Running: the request stays.
  bool Live() const { return Running && !m_stopRequested; }
  void DrawTrace(QPainter& painter, int bitRate, int n);

  QGraphicsView* m_preview;
  QGraphicsScene* m_scene = nullptr;
  QGraphicsPixmapItem* m_item = nullptr;
  QPixmap m_pixmap;
  int m_emptyDrawCount;
  std::unique_ptr<WfmDataStore> m_store;
  QMutex m_deviceLock;
  mutable QMutex m_stateLock;
  bool m_awaitingView = false;
  QByteArray m_rawBlock;
  bool m_blockHeld = false;
  std::atomic<bool> m_stopRequested{false};
};

// "%1 ps" below a nanosecond, else the largest unit the value reaches with
// up to three decimals ("104.167 us").
QString FormatPicoseconds(quint64 ps);
