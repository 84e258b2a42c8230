// The user's command flows as the generic SCPI device runs them.
#include "dso/link/DsoActivityMonitor.h"
#include "dso/link/DsoFlowFile.h"
#include "dso/link/DsoFlowStore.h"
#include "dso/link/ScpiDsoDevice.h"
#include "zqplatform/Sleep.h"

namespace {

// The line end a stored command carries ("\r\n" for GW Instek), which
// trimming the command would lose.
QString lineEndOf(const QString& command) {
  if (command.endsWith("\r\n")) return "\r\n";
  if (command.endsWith('\n')) return "\n";
  return QString();
}

}  // namespace

void ScpiDsoDevice::RunUserFlow(int phase) {
  if (!IsOpen() || !transport_) return;
  if (phase == DsoFlowInit) {
    QString errorText;
    DsoFlow flow;
    userFlowLoaded_ = LoadStoredFlow(brand_, flow, errorText);
    if (userFlowLoaded_)
      userFlow_ = flow;
    else if (StoredFlowExists(brand_))
      Note(QString("user flow ignored: %1").arg(errorText));
  }
  if (!userFlowLoaded_) return;
  const QList<DsoFlowStep> steps = userFlow_.Phase(phase);
  if (steps.isEmpty()) return;
  const QString name = PhaseKey(phase);
  DsoActivityMonitor& monitor = DsoActivityMonitor::Instance();
  monitor.SetStage(QString("user flow: %1").arg(name));
  Note(QString("applying user %1 flow (%2 steps) from %3")
           .arg(name)
           .arg(steps.size())
           .arg(FlowFilePath(brand_)));
  for (int i = 0; i < steps.size(); ++i) {
    if (monitor.IsInterruptRequested()) {
      Note(QString("user %1 flow interrupted at step %2").arg(name).arg(i + 1));
      return;
    }
    const DsoFlowStep& step = steps.at(i);
    if (!step.enabled || step.command.trimmed().isEmpty()) continue;
    executeFlowStep(phase, i + 1, step);
    if (step.delayMs > 0) zqplatform::sleepMs(static_cast<uint32_t>(step.delayMs));
  }
}

void ScpiDsoDevice::executeFlowStep(int phase, int number, const DsoFlowStep& step) {
  const QString name = PhaseKey(phase);
  const QString command = step.command.trimmed();
  const QByteArray bytes = (command + lineEndOf(step.command)).toLatin1();
  if (phase == DsoFlowInit && IsArmCommand(command))
    Note(QString("user Init step %1 arms the instrument (%2); the driver arms again right after this flow, "
                 "so this "
                 "one has no effect")
             .arg(number)
             .arg(command));
  if (!step.query) {
    if (!transport_->Write(bytes.constData()))
      Note(QString("user %1 step %2 write failed: %3").arg(name).arg(number).arg(command));
    return;
  }
  char buffer[512] = {};
  const int count = transport_->Query(bytes.constData(), buffer, sizeof(buffer));
  if (count <= 0) {
    Note(QString("user %1 step %2 no reply: %3").arg(name).arg(number).arg(command));
    return;
  }
  if (count >= 2 && buffer[0] == '#' && buffer[1] >= '1' && buffer[1] <= '9' &&
      count >= 2 + (buffer[1] - '0')) {
    const int digits = buffer[1] - '0';
    const qint64 declared = QByteArray(buffer + 2, digits).toLongLong();
    const qint64 received = count - 2 - digits;
    if (declared > received) DrainBytes(declared - received);
    DrainBytes(1);
    Note(QString("user %1 step %2 answered with a %3-byte block, discarded: %4")
             .arg(name)
             .arg(number)
             .arg(declared)
             .arg(command));
    return;
  }
  const QString reply = QString::fromLatin1(buffer, count).trimmed();
  if (!step.MatchesReply(reply))
    Note(QString("user %1 step %2 unexpected reply \"%3\", expected any of: %4")
             .arg(name)
             .arg(number)
             .arg(reply, step.ExpectedAlternatives().join(", ")));
}
