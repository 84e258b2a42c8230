#include "dso/link/DsoFlow.h"

#include <QDir>

#include "dso/link/DsoFlowFile.h"
#include "dso/link/DsoFlowStore.h"

QList<DsoFlowStep>& DsoFlow::Phase(int index) {
  return phases[index >= 0 && index < kPhaseCount ? index : 0];
}

const QList<DsoFlowStep>& DsoFlow::Phase(int index) const {
  return phases[index >= 0 && index < kPhaseCount ? index : 0];
}

bool DsoFlow::IsEmpty() const {
  for (const auto& phase : phases)
    if (!phase.isEmpty()) return false;
  return true;
}

void DsoFlow::ClearPhases() {
  for (auto& phase : phases) phase.clear();
}

bool DsoFlow::SaveStored(QString& errorText) const {
  const QString folder = FlowFolder();
  if (!QDir().mkpath(folder)) {
    errorText = QString("Cannot create folder: %1").arg(folder);
    return false;
  }
  return WriteFlowFile(*this, FlowFilePath(brand), errorText);
}
