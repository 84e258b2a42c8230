#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

#include <gtest/gtest.h>

// The simulated analyzer behind the build's real run library, for a test
// that captures as the program does: the simulator's variables (one
// analyzer, fixed waits scaled to nothing), the run library of the build
// loaded, and the first analyzer connected into a slot. The test fails when
// the run library does not offer or run the simulated analyzer: that is a
// fault of the run library, not a reason to skip. The shared device table
// lives in the test program's own namespace (see TestEnvironment).
//
// A process keeps the USB transport its first Init chose, so a session
// needs a process in which no test but another session loaded the device
// libraries before. ctest runs every test in a process of its own; in a run
// of a whole test program the session is skipped after such a test, with
// that reason (TransportTakenEarlier), which is not a fault of the run
// library.
class SimulatedAnalyzerSession {
 public:
  SimulatedAnalyzerSession();
  ~SimulatedAnalyzerSession();
  SimulatedAnalyzerSession(const SimulatedAnalyzerSession&) = delete;
  SimulatedAnalyzerSession& operator=(const SimulatedAnalyzerSession&) = delete;

  // Sets a further variable (ZQ_SIM_BLOCK_LOG, ...) before Start; unset
  // again when the session ends.
  void SetVariable(const char* name, const QByteArray& value);
  // An earlier test of this process, not a session, chose the USB transport.
  static bool TransportTakenEarlier();
  static const char* TransportTakenEarlierReason();
  // Loads the run library and, with connect, connects the first analyzer.
  ::testing::AssertionResult Start(bool connect = true);
  // Checks that the run library can start and stop an LA capture.
  ::testing::AssertionResult CanCapture() const;
  uint32_t Slot() const { return slot_; }
  // Whether the run library still runs a capture on the connected analyzer.
  bool AnalyzerCapturing() const;

  // The build's program folder (QRX_BIN_DIR, else beside the tests).
  static QString BinFolder();

 private:
  QList<QByteArray> variables_;
  uint32_t slot_;
  bool loaded_ = false;
};
