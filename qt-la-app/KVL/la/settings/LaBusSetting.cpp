#include "la/settings/LaBusSetting.h"

#include "la/settings/SettingsPictures.h"

#include "core/ValueFormat.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

LaBusSetting::LaBusSetting(LPCHINFO lpChInfo, int iChannelCount, int iPodCount, bool fPodB, QWidget* parent)
    : QDialog(parent),
      m_pRecord(lpChInfo),
      m_iChannelCount(qMax(1, iChannelCount)),
      m_iButtonCount(qBound(2, iChannelCount, int(kMaxSignals))),
      m_iPodCount(qMax(0, iPodCount)),
      m_fPodB(fPodB) {
  InitSettingsPictures();
  BuildForm();
  for (int i = 0; i < kMaxSignals; ++i) {
    m_pMenus[i] = new QMenu(this);
    m_pButtons[i] = new QPushButton(this);
    m_pButtons[i]->setObjectName(QString("bnSignal%1").arg(i));
    m_pButtons[i]->setFont(font());
    m_pButtons[i]->hide();
    m_pButtons[i]->setMenu(m_pMenus[i]);
    connect(m_pMenus[i], &QMenu::triggered, this, &LaBusSetting::on_ChBtnMenuClicked);
  }
  const int podB = m_fPodB ? 1 : 0;
  for (int i = 0; i < m_iButtonCount; ++i) {
    for (int j = 0; j < m_iPodCount - podB; ++j) {
      QMenu* pod = m_pMenus[i]->addMenu(tr("Pod %1").arg(QChar('A' + podB + j)));
      for (int k = 0; k < 32; ++k) pod->addAction(tr("CH %1").arg(k))->setData(j * 32 + k);
    }
  }
  for (int p = 0; p < m_iButtonCount; ++p)
    gridLayout->addWidget(m_pButtons[m_iButtonCount - 1 - p], p / 16, p % 16);
  LoadLabel();
}

void LaBusSetting::BuildForm() {
  setWindowTitle(tr("Bus Settings"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* top = new QVBoxLayout(this);
  auto* modeRow = new QHBoxLayout();
  raQuickSetup = new QRadioButton(tr("Quick Setup"), this);
  raQuickSetup->setObjectName("raQuickSetup");
  raUserDefined = new QRadioButton(tr("User Defined"), this);
  raUserDefined->setObjectName("raUserDefined");
  bnAddSignal = new QPushButton(this);
  bnAddSignal->setObjectName("bnAddSignal");
  bnAddSignal->setFixedSize(32, 32);
  bnAddSignal->setIcon(QIcon(":/icon/res/XWT_BN_ADD.png"));
  bnAddSignal->setToolTip(tr("Add Signal"));
  bnDelSignal = new QPushButton(this);
  bnDelSignal->setObjectName("bnDelSignal");
  bnDelSignal->setFixedSize(32, 32);
  bnDelSignal->setIcon(QIcon(":/icon/res/XWT_BN_DEL.png"));
  bnDelSignal->setToolTip(tr("Delete Signal"));
  modeRow->addWidget(raQuickSetup);
  modeRow->addWidget(raUserDefined);
  modeRow->addStretch(1);
  modeRow->addWidget(bnAddSignal);
  modeRow->addWidget(bnDelSignal);
  top->addLayout(modeRow);
  auto* group = new QGroupBox(this);
  auto* groupLayout = new QVBoxLayout(group);
  auto* orderRow = new QHBoxLayout();
  lbLeftCh = new QLabel(tr("MSB"), group);
  lbLeftCh->setObjectName("lbLeftCh");
  bnBusHLSwap = new QToolButton(group);
  bnBusHLSwap->setObjectName("bnBusHLSwap");
  bnBusHLSwap->setText(QString::fromUtf8("\u21c4"));
  bnBusHLSwap->setToolTip(tr("Swap MSB/LSB order"));
  lbRightCh = new QLabel(tr("LSB"), group);
  lbRightCh->setObjectName("lbRightCh");
  orderRow->addWidget(lbLeftCh);
  orderRow->addStretch(1);
  orderRow->addWidget(bnBusHLSwap);
  orderRow->addStretch(1);
  orderRow->addWidget(lbRightCh);
  groupLayout->addLayout(orderRow);
  gridLayout = new QGridLayout();
  gridLayout->setObjectName("gridLayout");
  gridLayout->setSpacing(2);
  groupLayout->addLayout(gridLayout);
  top->addWidget(group);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  pbOK = new QPushButton(QIcon(":/icon/res/XWT_BTN_OK.png"), tr("OK"), this);
  pbOK->setObjectName("pbOK");
  pbCancel = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), tr("Cancel"), this);
  pbCancel->setObjectName("pbCancel");
  buttons->addWidget(pbOK);
  buttons->addWidget(pbCancel);
  top->addLayout(buttons);
  QMetaObject::connectSlotsByName(this);
}

int LaBusSetting::Wrap(int channel) const {
  channel %= m_iChannelCount;
  return channel < 0 ? channel + m_iChannelCount : channel;
}

void LaBusSetting::LoadLabel() {
  if (m_pRecord && m_pRecord->channelCount >= 2 && m_pRecord->channels) {
    m_iSignalCount = qMin(m_pRecord->channelCount, m_iButtonCount);
    const quint32 flags = quint32(m_pRecord->flags);
    m_fQuick = (flags & kFlagUserDefined) == 0;
    m_fReversed = (flags & kFlagReversed) != 0;
    if (m_fQuick) {
      const int top = Wrap(m_pRecord->channels[m_iSignalCount - 1]);
      m_fReversed ? ApplyQuickSequenceReversed(top) : ApplyQuickSequence(top);
    } else {
      for (int i = 0; i < kMaxSignals; ++i)
        m_iChannels[i] = i < m_iSignalCount ? Wrap(m_pRecord->channels[i]) : Wrap(m_iChannels[i - 1] + 1);
    }
  } else {
    m_iSignalCount = qMin(8, m_iButtonCount);
    m_fQuick = true;
    m_fReversed = false;
    for (int i = 0; i < kMaxSignals; ++i) m_iChannels[i] = Wrap(i);
  }
  raQuickSetup->setChecked(m_fQuick);
  raUserDefined->setChecked(!m_fQuick);
  RefreshButtonTexts();
  UpdateButtons();
}

void LaBusSetting::ApplyQuickSequence(int a) {
  const int top = m_iSignalCount - 1;
  for (int i = top; i >= 0; --i) m_iChannels[i] = Wrap(a - (top - i));
  for (int i = top + 1; i < kMaxSignals; ++i) m_iChannels[i] = Wrap(a + (i - top));
  RefreshButtonTexts();
}

void LaBusSetting::ApplyQuickSequenceReversed(int a) {
  const int top = m_iSignalCount - 1;
  for (int i = top; i >= 0; --i) m_iChannels[i] = Wrap(a + (top - i));
  for (int i = top + 1; i < kMaxSignals; ++i) m_iChannels[i] = Wrap(a - (i - top));
  RefreshButtonTexts();
}

void LaBusSetting::RefreshButton(int signal) {
  m_pButtons[signal]->setText(DsoChannelName(m_iChannels[signal], m_fPodB, 0));
}

void LaBusSetting::RefreshButtonTexts() {
  for (int i = 0; i < kMaxSignals; ++i)
    if (m_iChannels[i] >= 0 && m_iChannels[i] < m_iChannelCount) RefreshButton(i);
}

void LaBusSetting::UpdateButtons() {
  for (int i = 0; i < m_iButtonCount; ++i) {
    const bool shown = i < m_iSignalCount;
    m_pButtons[i]->setVisible(shown);
    m_pButtons[i]->setEnabled(shown && (!m_fQuick || i == m_iSignalCount - 1));
  }
  bnAddSignal->setEnabled(m_iSignalCount < m_iButtonCount);
  bnDelSignal->setEnabled(m_iSignalCount > 2);
  if (m_fShown) resize(sizeHint().width(), height());
}

void LaBusSetting::on_ChBtnMenuClicked(QAction* pAction) {
  if (!pAction) return;
  int signal = -1;
  for (int i = 0; i < kMaxSignals && signal < 0; ++i) {
    for (QObject* o = pAction->parent(); o; o = o->parent())
      if (o == m_pMenus[i]) {
        signal = i;
        break;
      }
  }
  if (signal < 0) return;
  m_iChannels[signal] = Wrap(pAction->data().toInt());
  RefreshButton(signal);
  if (m_fQuick) {
    // Only the top signal's button is enabled in quick mode.
    m_fReversed ? ApplyQuickSequenceReversed(m_iChannels[signal]) : ApplyQuickSequence(m_iChannels[signal]);
  }
}

void LaBusSetting::on_bnAddSignal_clicked() {
  if (m_iSignalCount >= m_iChannelCount || m_iSignalCount >= m_iButtonCount) return;
  ++m_iSignalCount;
  UpdateButtons();
}

void LaBusSetting::on_bnDelSignal_clicked() {
  if (m_iSignalCount <= 2) return;
  --m_iSignalCount;
  UpdateButtons();
}

void LaBusSetting::on_raQuickSetup_clicked() {
  m_fQuick = true;
  const int top = m_iChannels[m_iSignalCount - 1];
  m_fReversed ? ApplyQuickSequenceReversed(top) : ApplyQuickSequence(top);
  UpdateButtons();
}

void LaBusSetting::on_raUserDefined_clicked() {
  m_fQuick = false;
  UpdateButtons();
}

void LaBusSetting::on_bnBusHLSwap_clicked() {
  m_fReversed = !m_fReversed;
  if (!m_fQuick) {
    for (int i = 0; i < m_iSignalCount / 2; ++i) {
      std::swap(m_iChannels[i], m_iChannels[m_iSignalCount - 1 - i]);
      RefreshButton(i);
      RefreshButton(m_iSignalCount - 1 - i);
    }
    return;
  }
  const int lsb = m_iChannels[0];
  m_fReversed ? ApplyQuickSequenceReversed(lsb) : ApplyQuickSequence(lsb);
}

void LaBusSetting::on_pbOK_clicked() {
  if (m_pRecord) {
    m_pRecord->SetChannels(m_iChannels, m_iSignalCount);
    quint32 flags = 0;
    if (!m_fQuick) flags |= kFlagUserDefined;
    if (m_fReversed) flags |= kFlagReversed;
    m_pRecord->flags = qint32(flags);
  }
  accept();
}

void LaBusSetting::on_pbCancel_clicked() { reject(); }

void LaBusSetting::on_raPodAB_clicked() { RefreshButtonTexts(); }

void LaBusSetting::on_raPodCD_clicked() { RefreshButtonTexts(); }

void LaBusSetting::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  m_fShown = true;
}
