// The protocol-analyzer page's hand-over to the Ethernet report window: the
// frames of its main report list, the report key and the window itself.

#include "ethernet/analysis/KeptPacketStore.h"
#include "ethernet/dissect/EthProtocolTexts.h"
#include "ethernet/window/EthernetReportDlg.h"
#include "pa/page/PASubWindow.h"
#include "pa/page/PASubWindowForm.h"

#include <QMutexLocker>
#include <QRegularExpression>
#include <QTableView>

namespace {

// Hexadecimal payload text ("45 00 00 1c", "4500001c") as bytes; empty when
// the text holds anything else.
QByteArray HexPayload(const QString& text) {
  static const QRegularExpression kSeparators(QStringLiteral("[\\s:-]"));
  QString digits = text;
  digits.remove(kSeparators);
  static const QRegularExpression kHex(QStringLiteral("^([0-9A-Fa-f]{2})*$"));
  if (digits.isEmpty() || !kHex.match(digits).hasMatch()) return QByteArray();
  return QByteArray::fromHex(digits.toLatin1());
}

bool FrameOfRow(const QStringList& cells, EthernetReportPacket* packet) {
  const int layouts[2][4] = {{1, 2, 3, 4}, {0, 1, 2, 7}};
  for (const auto& layout : layouts) {
    if (layout[3] >= cells.size()) continue;
    const QString dst = cells[layout[0]].trimmed(), src = cells[layout[1]].trimmed();
    bool ok = false;
    const uint type = CutAtSpaceOrParen(cells[layout[2]]).toUInt(&ok, 16);
    const QByteArray data = HexPayload(cells[layout[3]]);
    if (dst.isEmpty() || src.isEmpty() || !ok || type > 0xFFFF || data.isEmpty()) continue;
    packet->dst = dst;
    packet->src = src;
    packet->ethertype = uint16_t(type);
    packet->data = data;
    return true;
  }
  return false;
}

}  // namespace

void PASubWindow::CollectReportPackets(EthernetReportPacketList& out,
                                       const std::function<void(int, int)>& progress) {
  const int total = MainRecordCount();
  for (int i = 0; i < total; ++i) {
    if (i % 2000 == 0 && progress) progress(i, total);
    EthernetReportPacket packet;
    if (!FrameOfRow(RowTexts(0, i), &packet)) continue;
    packet.row = i + 1;
    out.append(packet);
  }
  if (progress) progress(total, total);
}

QString PASubWindow::ReportDataKey() const {
  const int rows = MainRecordCount();
  if (rows == 0) return QString();
  return QStringLiteral("%1|%2|%3|%4|%5|%6")
      .arg(0)
      .arg(0)
      .arg(rows)
      .arg(qHash(RowTexts(0, 0).join(QChar(0x1F))))
      .arg(qHash(RowTexts(0, rows - 1).join(QChar(0x1F))))
      .arg(FilePath());
}

void PASubWindow::onEthernetReport() {
  if (ethReport_) {
    ethReport_->show();
    ethReport_->raise();
    ethReport_->activateWindow();
    return;
  }
  auto* window = new EthernetReportDlg(
      [this](EthernetReportPacketList& out, const EthernetReportDlg::ProgressFunction& progress) {
        CollectReportPackets(out, progress);
      },
      this);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setModal(false);
  window->SetShowFrameHandler([this](int frame) {
    if (frame > 0 && ui_->tableView->model() && frame <= ui_->tableView->model()->rowCount())
      ui_->tableView->selectRow(frame - 1);
  });
  window->SetKeptFolder(PreparePacketStoreFolder(QString()));
  window->AttachSession(&ethSession_, [this] { return ReportDataKey(); });
  ethReport_ = window;
  window->show();
}

EthernetReportDlg* PASubWindow::EthernetReport() const { return ethReport_; }
