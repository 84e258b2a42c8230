#include "dso/link/DsoFlowStep.h"

QStringList DsoFlowStep::ExpectedAlternatives() const {
  QStringList alternatives;
  for (const QString& part : expect.split('|')) {
    const QString text = part.trimmed();
    if (!text.isEmpty()) alternatives << text;
  }
  return alternatives;
}

bool DsoFlowStep::MatchesReply(const QString& reply) const {
  const QStringList alternatives = ExpectedAlternatives();
  if (alternatives.isEmpty()) return true;
  for (const QString& alternative : alternatives)
    if (reply.contains(alternative, Qt::CaseInsensitive)) return true;
  return false;
}

DsoFlowStep MakeFlowStep(const QString& label, const QString& command, bool query, const QString& expect,
                         bool allowSkip) {
  DsoFlowStep step;
  step.label = label;
  step.command = command;
  step.query = query;
  step.expect = expect;
  step.allowSkip = allowSkip;
  return step;
}
