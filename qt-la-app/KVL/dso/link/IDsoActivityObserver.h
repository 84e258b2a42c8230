#pragma once

// Told, on the thread that started it, when an operation of the
// oscilloscope stack starts. It must do only cheap work.
class IDsoActivityObserver {
 public:
  virtual ~IDsoActivityObserver() = default;
  virtual void OnActivityStarted() = 0;
};
