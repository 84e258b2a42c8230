#pragma once

#include <QThread>

class cLaLoggerControl;

// The logger thread of one device: runs the draining loop of its
// controller's logger until the recording ends.
class LALogThread : public QThread {
 public:
  explicit LALogThread(cLaLoggerControl& owner) : owner_(owner) {}

 protected:
  void run() override;

 private:
  cLaLoggerControl& owner_;
};
