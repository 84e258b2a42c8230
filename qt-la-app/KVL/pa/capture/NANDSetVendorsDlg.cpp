#include "pa/capture/NANDSetVendorsDlg.h"

#include "pa/capture/cNANDParam.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct NandPart {
  const char* vendor;
  const char* part;
  int vendorIndex;
  int partIndex;
  int busWidth;
  bool syncStartup;
  bool dqsUsed;
  int treaCode;
  int tdqsqCode;
};

const NandPart kParts[] = {
    {"Hynix", "HY27SF081G2A", 0, 0, 8, false, false, 5, 0},
    {"Micron", "MT29F16G16ADACA", 1, 2, 16, false, true, 3, 1},
    {"Toshiba", "TH58TEG7DDKBA", 2, 1, 8, true, true, 2, 2},
};

}  // namespace

NANDSetVendorsDlg::NANDSetVendorsDlg(cNANDParam* param, QWidget* parent) : QDialog(parent), m_param(param) {
  setObjectName(QStringLiteral("NANDSetVendorsDlg"));
  auto* layout = new QVBoxLayout(this);
  m_parts = new QComboBox(this);
  m_parts->setObjectName(QStringLiteral("m_CB_Part"));
  for (const NandPart& p : kParts)
    m_parts->addItem(
        QStringLiteral("%1 - %2").arg(QString::fromLatin1(p.vendor), QString::fromLatin1(p.part)));
  layout->addWidget(m_parts);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("bnOK"));
  buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("bnCancel"));
  layout->addWidget(buttons);
  connect(buttons->button(QDialogButtonBox::Ok), &QPushButton::clicked, this,
          &NANDSetVendorsDlg::on_bnOK_clicked);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void NANDSetVendorsDlg::on_bnOK_clicked() {
  const int index = m_parts->currentIndex();
  if (!m_param || index < 0 || index >= static_cast<int>(std::size(kParts))) {
    reject();
    return;
  }
  const NandPart& p = kParts[index];
  PACustChSettings& s = m_param->custCh;
  s.syncStartup = s.syncStartupCopy = p.syncStartup ? 1 : 0;
  s.treaCode = s.treaCodeCopy = p.treaCode;
  s.tdqsqCode = s.tdqsqCodeCopy = p.tdqsqCode;
  s.vendorIndex = p.vendorIndex;
  s.partIndex = p.partIndex;
  s.dqsUsed = p.dqsUsed ? 1 : 0;
  s.vendorChosen = 1;
  WriteTextCell(s.partName, sizeof s.partName, m_parts->currentText());
  WriteTextCell(s.startupText, sizeof s.startupText,
                p.syncStartup ? QStringLiteral("Startup mode: DDR") : QStringLiteral("Startup mode: SDR"));
  WriteTextCell(s.treaText, sizeof s.treaText, QStringLiteral("tREA >= %1ns").arg(5 * p.treaCode + 5));
  WriteTextCell(s.tdqsqText, sizeof s.tdqsqText,
                p.dqsUsed ? QStringLiteral("tDQSQ >= %1ns").arg((p.tdqsqCode + 1) * 0.5, 0, 'f', 1)
                          : QStringLiteral("tDQSQ : ---"));
  s.byteWidth = p.busWidth == 8 ? 1 : 0;
  s.wordWidth = p.busWidth == 16 ? 1 : 0;
  if (s.quickSetup)
    WriteTextCell(s.ioLabel, sizeof s.ioLabel,
                  p.busWidth == 16 ? QStringLiteral("I/O [A15:A0]") : QStringLiteral("I/O [A7:A0]"));
  accept();
}
