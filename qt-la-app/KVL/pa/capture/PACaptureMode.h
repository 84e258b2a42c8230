#pragma once

#include <QtGlobal>

// The four ways a protocol-analyzer page captures (the mode dialog's
// choices, in its order).
enum PACaptureMode : qint32 {
  Analyzer = 0,     // "Protocol Analyzer": streamed and decoded while running
  LoggerToPc = 1,   // "Protocol logger - Stream to PC Storage"
  Monitor = 2,      // "Protocol Monitor": captured into device memory, read afterwards
  LoggerToSsd = 3,  // "Protocol logger - Stream to Device SSD"
};

// Where a monitor run stands.
enum MonitorPhase : quint32 {
  PhaseWaiting = 0,
  PhaseProcessing = 1,
  PhaseTransferring = 2,
  PhaseFinishing = 3,
  PhaseDone = 4,
};

// The request word a protocol module receives when it builds its trigger
// program.
enum TriggerRequestKind : quint32 {
  RequestCapture = 0x12349878u,
  RequestMonitorWaitStop = 0x12349876u,
  RequestMonitorWaitTrigger = 0x12349877u,
};
