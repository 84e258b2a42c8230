#pragma once

#include <QtGlobal>

#include <vector>

// The ready-made capture environments of the LA page's quick setup: the
// default level-trigger setup (id 0) and the storage buses with their probe
// tips. The tool bar lists them, the page confirms them with the user and
// the capture controller applies them. Channel lists are capture channel
// numbers in the order the bus decoder takes them.
struct QuickEnvironmentTip {
  const char* name;
  quint64 sampleRate;
  // The probe sits on POD B: high-rate channel mapping.
  int podB;
  // Channels used for the capture and for the label rows (often the same).
  std::vector<int> captureChannels;
  std::vector<int> labelChannels;
  // The storage decoders take their preset from the probe's wiring.
  bool decoderPreset;
};

struct QuickEnvironment {
  int id;
  // Trigger kind of the capture controller (2 level, 17 SD/MMC, 18 NAND).
  int triggerKind;
  const char* name;  // empty for the default environment
  int thresholdMv;
  std::vector<QuickEnvironmentTip> tips;
};

// The environments in menu order; position is the row index the capture
// controller takes.
const std::vector<QuickEnvironment>& QuickEnvironments();
// The environment with that id and its position; null when there is none.
const QuickEnvironment* FindQuickEnvironment(int id, int* position = nullptr);
