// The flow editor's second half: connecting to an instrument and running
// steps against it in the GUI thread.
#include <QBrush>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <vector>

#include "dso/dialogs/DsoFlowDlg.h"
#include "dso/link/DsoBrandTable.h"
#include "dso/link/SerialTransport.h"
#include "dso/link/VisaTransport.h"
#include "zqplatform/Sleep.h"

namespace DsoStackV2 {

namespace {

const int kReplyBufferSize = 4096;
const int kLoggedReplyChars = 200;
const int kResultReplyChars = 60;
const int kResultColumn = 7;

const QColor kSuccessColour(16, 112, 16);
const QColor kFailureColour(170, 0, 0);
const QColor kSkipColour(176, 108, 0);

QString phaseTitle(int phase) {
  switch (phase) {
    case DsoFlowWaitCapture:
      return "2. Wait For Capture";
    case DsoFlowReadData:
      return "3. Read Data";
    default:
      return "1. Initialize";
  }
}

}  // namespace

void DsoFlowDlg::UpdateConnectionState() {
  const bool connected = IsConnected();
  bnConnect_->setEnabled(!connected);
  for (QPushButton* button : {bnDisconnect_, bnRunStep_, bnRunPhase_, bnRunAll_})
    button->setEnabled(connected);
  lbConnection_->setText(connected
                             ? QString("<span style='color:#107010'>%1</span>").arg(transport_->Address())
                             : QString("<span style='color:gray'>%1</span>").arg("not connected"));
}

bool DsoFlowDlg::BuildConnectSettings(int brand, DsoConnectSettings& settings) {
  settings = context_.connection;
  settings.kind = ResolveConnectionKind(brand, cbInterface_->currentData().toInt());
  if (settings.kind != 2 && settings.kind != 3) return true;
  const QStringList parts = edAddress_->text().trimmed().split('.');
  if (parts.size() != 4) {
    LogError("Enter the instrument address as four numbers, for example 192.168.0.50.");
    return false;
  }
  int octets[4];
  for (int i = 0; i < 4; ++i) {
    bool ok = false;
    octets[i] = parts[i].trimmed().toInt(&ok, 10);
    if (!ok || octets[i] < 0 || octets[i] > 255) {
      LogError(QString("\"%1\" is not a valid address.").arg(edAddress_->text()));
      return false;
    }
  }
  for (int i = 0; i < 4; ++i) settings.ipv4[i] = octets[i];
  return true;
}

void DsoFlowDlg::onConnect() {
  onDisconnect();
  const int brand = selectedBrand();
  context_.brand = brand;
  if (!FindDsoBrand(brand)) {
    LogError("No capability entry for this brand.");
    return;
  }
  DsoConnectSettings settings;
  if (!BuildConnectSettings(brand, settings)) return;
  VisaTransport* visa = nullptr;
  if (settings.kind == 5) {
    transport_ = std::make_unique<SerialTransport>();
  } else {
    auto made = std::make_unique<VisaTransport>(brand);
    visa = made.get();
    transport_ = std::move(made);
  }
  if (!transport_->Connect(settings, nullptr)) {
    LogError(QString("Connect failed: %1").arg(transport_->FailureText()));
    transport_.reset();
    UpdateConnectionState();
    return;
  }
  if (visa) LogNote(QString("VISA runtime in use: %1").arg(visa->LibraryName()));
  context_.connection = settings;
  LogLine(QString("Connected: %1").arg(transport_->Address()));
  if (!transport_->Identity().isEmpty()) LogNote(QString("*IDN? -> \"%1\"").arg(transport_->Identity()));
  UpdateConnectionState();
}

void DsoFlowDlg::onDisconnect() {
  if (!transport_) return;
  transport_->Close();
  transport_.reset();
  LogNote("Disconnected.");
  UpdateConnectionState();
}

void DsoFlowDlg::setResultCell(int phase, int row, const QColor& colour, const QString& text) {
  QTableWidget* table = tableOfPhase(phase);
  if (row < 0 || row >= table->rowCount()) return;
  QTableWidgetItem* item = table->item(row, kResultColumn);
  if (!item) return;
  item->setText(text);
  item->setForeground(QBrush(colour));
}

void DsoFlowDlg::SetResult(int phase, int row, bool success, const QString& text) {
  setResultCell(phase, row, success ? kSuccessColour : kFailureColour, text);
}

void DsoFlowDlg::MarkSkipped(int phase, int row) { setResultCell(phase, row, kSkipColour, "SKIP"); }

bool DsoFlowDlg::RunStep(const DsoFlowStep& step, int phase, int row) {
  if (!step.enabled) {
    SetResult(phase, row, true, "skipped");
    return true;
  }
  LogLine(QString("TX   %1").arg(step.command.trimmed()));
  const QByteArray command = step.command.toLatin1();
  if (step.query) {
    std::vector<char> buffer(kReplyBufferSize, 0);
    const int count = transport_->Query(command.constData(), buffer.data(), kReplyBufferSize);
    if (count < 0) {
      LogError(QString("     no reply: %1").arg(transport_->FailureText()));
      SetResult(phase, row, false, "no reply");
      return false;
    }
    QString reply = QString::fromLatin1(buffer.data(), std::min(count, kReplyBufferSize)).trimmed();
    // The byte count told is that of the reply without its line end.
    if (reply.size() > kLoggedReplyChars)
      reply = reply.left(kLoggedReplyChars) + QString("... (%1 bytes)").arg(reply.size());
    LogLine(QString("RX   %1").arg(reply));
    if (!step.MatchesReply(reply)) {
      const QStringList expected = step.ExpectedAlternatives();
      if (expected.size() == 1)
        LogError(QString("     expected \"%1\"").arg(expected.first()));
      else
        LogError(QString("     expected any of: %1").arg(expected.join(", ")));
      SetResult(phase, row, false, "unexpected");
      return false;
    }
    LogLine("     OK");
    SetResult(phase, row, true, reply.left(kResultReplyChars));
  } else {
    if (!transport_->Write(command.constData())) {
      LogError(QString("     write failed: %1").arg(transport_->FailureText()));
      SetResult(phase, row, false, "write failed");
      return false;
    }
    LogLine("     OK");
    SetResult(phase, row, true, "OK");
  }
  if (step.delayMs > 0) zqplatform::sleepMs(static_cast<uint32_t>(step.delayMs));
  return true;
}

bool DsoFlowDlg::RunPhase(int phase, int& skipped) {
  skipped = 0;
  const QList<DsoFlowStep> steps = flow_.Phase(phase);
  LogNote(QString("--- %1 (%2 steps) ---").arg(phaseTitle(phase)).arg(steps.size()));
  for (int row = 0; row < steps.size(); ++row) {
    if (RunStep(steps[row], phase, row)) continue;
    if (!steps[row].allowSkip) {
      LogError(QString("Stopped at step %1.").arg(row + 1));
      return false;
    }
    LogNote("     skipped - this step is allowed to fail");
    MarkSkipped(phase, row);
    ++skipped;
  }
  if (skipped > 0) LogNote(QString("--- finished with %1 skipped step(s) ---").arg(skipped));
  return true;
}

void DsoFlowDlg::onRunStep() {
  if (!IsConnected()) {
    LogError("Not connected.");
    return;
  }
  ReadTables();
  const int phase = currentPhase();
  const int row = tableOfPhase(phase)->currentRow();
  const QList<DsoFlowStep>& steps = flow_.Phase(phase);
  if (row >= 0 && row < steps.size()) {
    const DsoFlowStep step = steps[row];
    RunStep(step, phase, row);
  } else {
    LogError("No step selected.");
  }
}

void DsoFlowDlg::onRunPhase() {
  if (!IsConnected()) {
    LogError("Not connected.");
    return;
  }
  ReadTables();
  int skipped = 0;
  RunPhase(currentPhase(), skipped);
}

void DsoFlowDlg::onRunAll() {
  if (!IsConnected()) {
    LogError("Not connected.");
    return;
  }
  ReadTables();
  int total = 0;
  for (int phase = 0; phase < DsoFlow::kPhaseCount; ++phase) {
    int skipped = 0;
    if (!RunPhase(phase, skipped)) return;
    total += skipped;
  }
  if (total == 0)
    LogLine("All phases finished.");
  else
    LogNote(QString("All phases finished, %1 step(s) skipped.").arg(total));
}

}  // namespace DsoStackV2
