#include "pa/capture/NANDSetCustChannelsDlg.h"

#include "widgets/ZqSpinBox.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

#include <algorithm>

NANDSetCustChannelsDlg::NANDSetCustChannelsDlg(int channelLimit, bool x16, bool dqNaming, bool slotB,
                                               QWidget* parent)
    : QDialog(parent), m_slotB(slotB) {
  setObjectName(QStringLiteral("NANDSetCustChannelsDlg"));
  auto* layout = new QFormLayout(this);
  const int limit = std::clamp(channelLimit, 0, 63);
  for (int i = 0; i < kRows; ++i) {
    auto* spin = new ZqSpinBox(this);
    spin->setObjectName(QStringLiteral("m_SP_IO%1").arg(i));
    spin->setRange(slotB ? std::min(32, limit) : 0, limit);
    m_rows.append(spin);
    if (i < 8 || x16)
      layout->addRow(dqNaming ? tr("DQ%1").arg(i) : tr("I/O%1").arg(i), spin);
    else
      spin->hide();
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void NANDSetCustChannelsDlg::SetChannel(int row, int channel) {
  if (row < 0 || row >= kRows) return;
  m_rows[row]->setValue(m_slotB && channel < 32 ? channel + 32 : channel);
}

int NANDSetCustChannelsDlg::Channel(int row) const {
  return row >= 0 && row < kRows ? m_rows[row]->value() : 0;
}
