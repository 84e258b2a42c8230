#pragma once

#include <QList>
#include <QString>
#include <cstdint>

#include "dso/link/DsoFlowStep.h"

// Phases of a flow: 0 "init" (after set-up, before arming), 1 "waitCapture"
// (before the first poll), 2 "readData" (before the first read).
enum DsoFlowPhase { DsoFlowInit = 0, DsoFlowWaitCapture = 1, DsoFlowReadData = 2 };

// Sample formats: 0 auto, 1 unsigned (0..255, mid-scale 128), 2 signed.
enum DsoSampleFormat { DsoSampleAuto = 0, DsoSampleUnsigned = 1, DsoSampleSigned = 2 };

// A brand's list of raw instrument commands in three phases, which the
// generic SCPI device runs around each stacked capture, with two overrides:
// the analog channel count (0: what the device finds, 1..8) and the sample
// format.
class DsoFlow {
 public:
  static constexpr int kPhaseCount = 3;

  int32_t brand = 0;
  int32_t channels = 0;
  int32_t sampleFormat = 0;
  QList<DsoFlowStep> phases[kPhaseCount];

  // The phase list; an index outside 0..2 gives phase 0.
  QList<DsoFlowStep>& Phase(int index);
  const QList<DsoFlowStep>& Phase(int index) const;
  bool IsEmpty() const;
  void ClearPhases();
  // Writes the flow to its brand's stored-flow file, creating the folder.
  bool SaveStored(QString& errorText) const;
};
