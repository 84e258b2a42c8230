#pragma once

#include <QString>

// What the wait dialog needs of a protocol-analyzer page that stops a
// capture: whether the capture runs, the progress figures of its capture
// worker, and whether decoding of the captured waveform follows. The
// queries are called from the dialog's worker thread; the page answers
// them from values its capture worker keeps thread-safe.
class PAWaitCapture {
 public:
  virtual ~PAWaitCapture() = default;

  virtual bool HasCaptureWorker() const = 0;
  virtual bool IsCaptureRunning() const = 0;
  // A decoder is selected in the page's tool bar and decoder plug-ins exist.
  virtual bool DecodingFollows() const = 0;
  virtual bool HasNoWaveformToDecode() const = 0;
  virtual int GetProgressPercent() const = 0;
  virtual int GetDevicePendingPercent() const = 0;
  virtual bool IsTransferPhase() const = 0;
  virtual int GetTransferProgress() const = 0;
  virtual QString GetStateText() const = 0;
  virtual int GetWaveformConvertPercent() const = 0;
  // Stops the capture worker's display updates (the user cancelled).
  virtual void AbortUiUpdate() = 0;
  // Asks the page, from any thread, to refresh its status bar.
  virtual void RequestStatusBarUpdate() = 0;
};
