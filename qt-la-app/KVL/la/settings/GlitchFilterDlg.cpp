#include "la/settings/GlitchFilterDlg.h"

#include "core/ValueFormat.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cstring>

GlitchFilterDlg::GlitchFilterDlg(const GlitchFilterSetting& setting, quint64 clockRateHz, int channelCount,
                                 QWidget* parent)
    : QDialog(parent),
      m_Setting(setting),
      m_u64ClockRate(clockRateHz),
      m_iChannelCount(qBound(0, channelCount, 8 * GlitchFilterSetting::kMaskBytes)) {
  setWindowTitle(tr("Glitch Filter Settings"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont("Arial", 9));
  auto* top = new QVBoxLayout(this);
  glChSet = new QGridLayout();
  glChSet->setObjectName("glChSet");
  top->addLayout(glChSet);
  auto* widthRow = new QHBoxLayout();
  lbFilterText = new QLabel(tr("Filter signal width <"), this);
  lbFilterText->setObjectName("lbFilterText");
  lbFilterValue = new QLabel(this);
  lbFilterValue->setObjectName("lbFilterValue");
  lbFilterValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbFilterValue->setMinimumWidth(80);
  hlFilterValue = new QSlider(Qt::Horizontal, this);
  hlFilterValue->setObjectName("hlFilterValue");
  widthRow->addWidget(lbFilterText);
  widthRow->addWidget(lbFilterValue);
  widthRow->addWidget(hlFilterValue, 1);
  top->addLayout(widthRow);
  auto* buttons = new QHBoxLayout();
  bnClear = new QPushButton(QIcon(":/icon/res/XWT_BTN_DEFAULT.png"), tr("Reset"), this);
  bnClear->setObjectName("bnClear");
  bnSetAll = new QPushButton(tr("All On"), this);
  bnSetAll->setObjectName("bnSetAll");
  bnOK = new QPushButton(QIcon(":/icon/res/XWT_BTN_OK.png"), tr("OK"), this);
  bnOK->setObjectName("bnOK");
  bnCancel = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), tr("Cancel"), this);
  bnCancel->setObjectName("bnCancel");
  buttons->addWidget(bnClear);
  buttons->addWidget(bnSetAll);
  buttons->addStretch(1);
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  top->addLayout(buttons);

  for (int c = 0; c < m_iChannelCount; ++c) {
    auto* box = new QCheckBox(DsoChannelName(c, false, 0), this);
    box->setFont(QFont("Arial", 9));
    box->setChecked((m_Setting.mask[c / 8] >> (c % 8)) & 1);
    glChSet->addWidget(box, c / 8, c % 8);
    m_Boxes.push_back(box);
  }
  hlFilterValue->setRange(1, 7);
  hlFilterValue->setValue(m_Setting.width);
  QMetaObject::connectSlotsByName(this);
  UpdateWidthText();
}

void GlitchFilterDlg::UpdateWidthText() {
  const double ns = m_u64ClockRate ? hlFilterValue->value() * (1e9 / double(m_u64ClockRate)) : 0.0;
  lbFilterValue->setText(QString::number(ns, 'g', 6) + " ns");
}

void GlitchFilterDlg::on_hlFilterValue_valueChanged(int) { UpdateWidthText(); }

void GlitchFilterDlg::on_bnClear_clicked() {
  for (QCheckBox* b : m_Boxes) b->setChecked(false);
}

void GlitchFilterDlg::on_bnSetAll_clicked() {
  for (QCheckBox* b : m_Boxes) b->setChecked(true);
}

void GlitchFilterDlg::on_bnOK_clicked() {
  std::memset(m_Setting.mask, 0, sizeof m_Setting.mask);
  for (int c = 0; c < m_iChannelCount; ++c)
    if (m_Boxes[size_t(c)]->isChecked()) m_Setting.mask[c / 8] |= quint8(1 << (c % 8));
  m_Setting.width = quint8(hlFilterValue->value());
  accept();
}

void GlitchFilterDlg::on_bnCancel_clicked() { reject(); }
