#pragma once

#include <QThread>

class cCaptureReader;

// The reader thread of a capture: streams the device's data into the raw
// blocks of the capture buffer until the capture ends.
class cReadDataThread : public QThread {
 public:
  explicit cReadDataThread(cCaptureReader& owner) : owner_(owner) {}

 protected:
  void run() override;

 private:
  cCaptureReader& owner_;
};
