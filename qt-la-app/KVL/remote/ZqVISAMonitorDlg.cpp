#include "remote/ZqVISAMonitorDlg.h"

#include <QHeaderView>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QStandardItemModel>

#include "remote/RemoteCommandTable.h"
#include "remote/ZqVISAPrivate.h"
#include "remote/ZqVISATransportType.h"
#include "ui_ZqVISAMonitorDlg.h"

namespace {
constexpr int MinPort = 5025;
constexpr int MaxPort = 5050;
constexpr int ReadBufferSize = 255;
constexpr int TemplateLevels = 5;
}  // namespace

ZqVISAMonitorDlg::ZqVISAMonitorDlg(QWidget* parent)
    : QDialog(parent), ui_(new Ui::ZqVISAMonitorDlg), core_(ZqVISAPrivate::Current()) {
  ui_->setupUi(this);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setAttribute(Qt::WA_DeleteOnClose);
  fillAddresses();
  ui_->cbCommand->setMaxCount(MaxCommands);
  ui_->raTcpServer->setChecked(true);
  ui_->tabWidget->setCurrentIndex(0);

  if (core_) {
    ui_->tvResult->setModel(core_->CommandModel());
    ui_->tvLog->setModel(core_->InputModel());
    connect(core_->CommandModel(), &QAbstractItemModel::rowsInserted, this,
            &ZqVISAMonitorDlg::on_ScrollResultToBottom);
    connect(core_->InputModel(), &QAbstractItemModel::rowsInserted, this,
            &ZqVISAMonitorDlg::on_ScrollHistoryToBottom);
    connect(ui_->tvResult->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &ZqVISAMonitorDlg::on_ResultSelectionChanged);
    ui_->tvResult->setColumnWidth(0, 150);
    ui_->tvResult->setColumnWidth(1, 250);
    ui_->tvResult->setColumnWidth(2, 250);
    ui_->tvLog->setColumnWidth(0, 150);
    ui_->tvLog->horizontalHeader()->setStretchLastSection(true);
  }
  fillTemplates();
  updateStartButton();
  ui_->tabWidget->removeTab(ui_->tabWidget->indexOf(ui_->tbLog));
  ui_->btnWrite->hide();
  ui_->btnRead->hide();
  ui_->tabWidget->removeTab(ui_->tabWidget->indexOf(ui_->tbQueue));
}

ZqVISAMonitorDlg::~ZqVISAMonitorDlg() { delete ui_; }

void ZqVISAMonitorDlg::fillAddresses() {
  // The loopback address first: serving this PC only is the safe choice, a
  // network address is the user's explicit one.
  ui_->cbIP->addItem("127.0.0.1");
  for (const QNetworkInterface& net : QNetworkInterface::allInterfaces()) {
    for (const QNetworkAddressEntry& entry : net.addressEntries()) {
      const QHostAddress ip = entry.ip();
      if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip == QHostAddress(QHostAddress::LocalHost) ||
          entry.netmask().isNull())
        continue;
      ui_->cbIP->addItem(ip.toString());
    }
  }
}

void ZqVISAMonitorDlg::fillTemplates() {
  QString path[TemplateLevels];
  const QRegularExpression digits("\\d+");
  const QSignalBlocker block(ui_->cbTemplate);
  for (int i = 0; i < RemoteCommandCount; ++i) {
    const RemoteCommandRecord& record = RemoteCommandTable[i];
    if (record.flags & RemoteCommandRecord::NoTemplate) continue;
    if (record.level < 0 || record.level >= TemplateLevels) continue;
    QString keyword = QString::fromLatin1(record.longKeyword);
    keyword.replace(digits, "x");
    if (record.functionIndex == RemoteCommandRecord::InnerNode) keyword += ':';
    path[record.level] = keyword;
    QString full;
    for (int level = 0; level <= record.level; ++level) full += path[level];
    ui_->cbTemplate->addItem(QString(4 * record.level, ' ') + keyword, full);
  }
  if (ui_->cbTemplate->count() > 0) ui_->cbCommand->setEditText(ui_->cbTemplate->itemData(0).toString());
}

void ZqVISAMonitorDlg::SetConfig(uint hostType, const QString& address, quint16 port) {
  if (hostType == uint(ZqVISATransport::TCP))
    ui_->raTcpServer->setChecked(true);
  else if (hostType == uint(ZqVISATransport::RPC))
    ui_->ragRPCServer->setChecked(true);
  const int entry = ui_->cbIP->findText(address);
  ui_->cbIP->setCurrentIndex(entry < 0 ? 0 : entry);
  ui_->spPort->setValue(qBound(MinPort, int(port), MaxPort));
}

void ZqVISAMonitorDlg::SetCommandList(const QStringList& texts) {
  const QString shown = ui_->cbCommand->currentText();
  ui_->cbCommand->addItems(texts);
  ui_->cbCommand->setEditText(shown);
}

void ZqVISAMonitorDlg::updateStartButton() {
  bool running = false;
  if (core_ && core_->IsListening(ZqVISATransport::RPC)) {
    ui_->ragRPCServer->setChecked(true);
    running = true;
  } else if (core_ && core_->IsListening(ZqVISATransport::TCP)) {
    ui_->raTcpServer->setChecked(true);
    running = true;
  }
  for (QWidget* w : {static_cast<QWidget*>(ui_->raTcpServer), static_cast<QWidget*>(ui_->ragRPCServer),
                     static_cast<QWidget*>(ui_->cbIP), static_cast<QWidget*>(ui_->spPort)})
    w->setEnabled(!running);
  ui_->btnStartStop->setText(running ? tr("Stop") : tr("Start"));
}

void ZqVISAMonitorDlg::showStartError(const QString& detail) {
  QString text = tr("Unable to establish ZqVISA host server on the specified port on this PC.");
  if (!detail.isEmpty()) text += QString(" %1").arg(detail);
  QMessageBox::warning(this, tr("ZqVISA Error"), text);
}

void ZqVISAMonitorDlg::on_btnStartStop_clicked() {
  if (!core_) return;
  const QString address = ui_->cbIP->currentText();
  const quint16 port = quint16(ui_->spPort->value());
  if (ui_->ragRPCServer->isChecked()) {
    if (core_->IsListening(ZqVISATransport::RPC)) {
      core_->Stop(ZqVISATransport::RPC);
      core_->StartLocal();
      updateStartButton();
      return;
    }
    core_->Stop(ZqVISATransport::Local);
    if (core_->StartRPC(port, address)) {
      updateStartButton();
      emit saveConfig(uint(ZqVISATransport::RPC), address, port);
    } else {
      showStartError(core_->ErrorString(ZqVISATransport::RPC));
    }
    return;
  }
  if (core_->IsListening(ZqVISATransport::TCP)) {
    core_->Stop(ZqVISATransport::TCP);
    core_->StartLocal();
    updateStartButton();
    return;
  }
  core_->Stop(ZqVISATransport::Local);
  if (core_->StartTCP(address, port)) {
    updateStartButton();
    emit saveConfig(uint(ZqVISATransport::TCP), address, port);
  } else {
    // A TCP transport that could not listen is not left behind.
    core_->Stop(ZqVISATransport::TCP);
    showStartError(QString());
  }
}

void ZqVISAMonitorDlg::on_btnWrite_clicked() {
  if (!core_) return;
  const QString text = ui_->cbCommand->currentText();
  core_->SubmitCommand(lastJobId_, text.toUtf8());

  // The newest command on top, each text once, at most ten kept.
  QStringList commands{text};
  for (int i = 0; i < ui_->cbCommand->count(); ++i)
    if (ui_->cbCommand->itemText(i) != text) commands << ui_->cbCommand->itemText(i);
  while (commands.size() > MaxCommands) commands.removeLast();
  ui_->cbCommand->clear();
  ui_->cbCommand->addItems(commands);
  ui_->cbCommand->setCurrentIndex(0);
  emit saveCommand(commands);
}

void ZqVISAMonitorDlg::on_btnRead_clicked() {
  if (!core_) return;
  char buffer[ReadBufferSize];
  int64_t length = 0;
  core_->ReadReply(lastJobId_, buffer, ReadBufferSize, &length);
}

void ZqVISAMonitorDlg::on_btnQuery_clicked() {
  on_btnWrite_clicked();
  on_btnRead_clicked();
}

void ZqVISAMonitorDlg::on_cbTemplate_currentIndexChanged(int index) {
  if (index >= 0) ui_->cbCommand->setEditText(ui_->cbTemplate->itemData(index).toString());
}

void ZqVISAMonitorDlg::on_btnClearResult_clicked() {
  if (core_ && ui_->tabWidget->currentIndex() == 0)
    core_->CommandModel()->removeRows(0, core_->CommandModel()->rowCount());
}

void ZqVISAMonitorDlg::on_btnClearLog_clicked() {
  if (core_ && ui_->tabWidget->currentIndex() == 1)
    core_->InputModel()->removeRows(0, core_->InputModel()->rowCount());
}

void ZqVISAMonitorDlg::on_ScrollResultToBottom() {
  if (ui_->tabWidget->currentIndex() == 0) ui_->tvResult->scrollToBottom();
}

void ZqVISAMonitorDlg::on_ScrollHistoryToBottom() {
  if (ui_->tabWidget->currentIndex() == 1) ui_->tvLog->scrollToBottom();
}

void ZqVISAMonitorDlg::on_ResultSelectionChanged(const QModelIndex& current, const QModelIndex&) {
  if (!current.isValid() || !core_) return;
  ui_->cbCommand->setEditText(core_->CommandModel()->index(current.row(), 1).data().toString());
}
