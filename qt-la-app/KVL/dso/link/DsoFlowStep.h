#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

// One raw instrument command of a command flow.
struct DsoFlowStep {
  bool enabled = true;  // a disabled step is kept and stored but not run
  QString label;
  QString command;         // sent exactly, line end included where the brand needs one
  bool query = false;      // a reply is read after the command
  int32_t delayMs = 100;   // pause after the step; 0 or less: none
  QString expect;          // accepted replies, alternatives separated by "|"
  bool allowSkip = false;  // a failure does not stop the phase

  // The non-empty trimmed alternatives of expect, in order.
  QStringList ExpectedAlternatives() const;
  // True without alternatives, else when the reply contains one of them
  // (without regard to case).
  bool MatchesReply(const QString& reply) const;
};

DsoFlowStep MakeFlowStep(const QString& label, const QString& command, bool query = false,
                         const QString& expect = QString(), bool allowSkip = false);
