#include "pa/capture/cCustChSettings.h"

#include "widgets/WidgetResources.h"
#include "widgets/ZqSpinBox.h"
#include "widgets/cThresWidget.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int kStorageProbeThresholdMode = 3;

QPushButton* MakeButton(QWidget* parent, const char* name, const QRect& geometry,
                        const char* icon = nullptr) {
  auto* button = new QPushButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(geometry);
  button->setAutoDefault(false);
  if (icon) button->setIcon(QIcon(QString::fromLatin1(icon)));
  return button;
}

}  // namespace

cCustChSettings::cCustChSettings(const PAChannelMap& map, int capA, int capB, QWidget* parent)
    : QDialog(parent), m_map(map), m_capA(std::clamp(capA, 0, 32)), m_capB(std::clamp(capB, 0, 32)) {
  InitWidgetResources();
  m_slotMaps[0].InitDefault();
  m_slotMaps[1].InitDefault();
  BuildForm();

  if (m_map.header.slotMode != 2) m_map.header.slotMode = 1;
  if (m_capA == 0) {
    m_Sel_LA_A->setEnabled(false);
    m_Sel_LA_B->setChecked(true);
    if (m_map.header.slotMode == 1) m_map.header.slotMode = 2;
  }
  if (m_capB == 0) {
    m_Sel_LA_B->setEnabled(false);
    m_Sel_LA_A->setChecked(true);
    if (m_map.header.slotMode == 2) m_map.header.slotMode = 1;
  }
  // A map stored in slot B mode always offers the four channels B8-B11.
  if (m_map.header.slotMode == 2 && m_capB != 0) m_capB = 4;
  m_Sel_LA_A->setChecked(m_map.header.slotMode == 1);
  m_Sel_LA_B->setChecked(m_map.header.slotMode == 2);
  BuildRows();

  m_thres = new cThresWidget(nullptr);
  m_ThresGridLayout->addWidget(m_thres, 0, 0);
  m_thres->SetThresholdMode(kStorageProbeThresholdMode);
  m_thres->setEnabled(true);
  m_thres->SetThreshold(static_cast<qint16>(m_map.header.threshold));
  QMetaObject::connectSlotsByName(this);
}

void cCustChSettings::BuildForm() {
  setObjectName(QStringLiteral("cCustChSettings"));
  setFixedSize(759, 589);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont(QStringLiteral("Arial"), 10));

  m_bnDefault = MakeButton(this, "bnDefault", QRect(20, 10, 111, 31), ":/icon/res/XWT_BTN_DEFAULT.png");
  m_bnOK = MakeButton(this, "bnOK", QRect(508, 10, 111, 31), ":/icon/res/XWT_BTN_OK.png");
  m_bnCancel = MakeButton(this, "bnCancel", QRect(628, 10, 111, 31), ":/icon/res/XWT_BTN_CANCEL.png");
  auto* line = new QFrame(this);
  line->setObjectName(QStringLiteral("line_2"));
  line->setGeometry(QRect(10, 46, 739, 8));
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);

  auto* thresHost = new QWidget(this);
  thresHost->setGeometry(QRect(20, 52, 719, 98));
  m_ThresGridLayout = new QGridLayout(thresHost);
  m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
  m_ThresGridLayout->setContentsMargins(0, 0, 0, 0);

  m_group = new QGroupBox(this);
  m_group->setObjectName(QStringLiteral("groupBox"));
  m_group->setGeometry(QRect(20, 152, 719, 50));
  m_ClearAll = MakeButton(m_group, "m_ClearAll", QRect(10, 12, 130, 31));
  m_SetAll = MakeButton(m_group, "m_SetAll", QRect(150, 12, 130, 31));
  m_Set16Ch = MakeButton(m_group, "m_Set16Ch", QRect(290, 12, 130, 31));
  m_Set8Ch = MakeButton(m_group, "m_Set8Ch", QRect(430, 12, 130, 31));

  m_Sel_LA_A = new QRadioButton(this);
  m_Sel_LA_A->setObjectName(QStringLiteral("m_Sel_LA_A"));
  m_Sel_LA_A->setGeometry(QRect(30, 206, 200, 24));
  m_Sel_LA_B = new QRadioButton(this);
  m_Sel_LA_B->setObjectName(QStringLiteral("m_Sel_LA_B"));
  m_Sel_LA_B->setGeometry(QRect(240, 206, 260, 24));

  // The rows sit below on fixed positions: column c = line / 8, row l = line % 8.
  m_rowArea = new QWidget(this);
  m_rowArea->setObjectName(QStringLiteral("rowArea"));
  m_rowArea->setGeometry(QRect(0, 222, 759, 367));
  RetranslateUi();
}

void cCustChSettings::RetranslateUi() {
  setWindowTitle(tr("I/O Channel Settings"));
  m_bnDefault->setText(tr("Default"));
  m_bnOK->setText(tr("OK"));
  m_bnCancel->setText(tr("Cancel"));
  m_ClearAll->setText(tr("Deselect All"));
  m_SetAll->setText(tr("Select All"));
  m_Set16Ch->setText(tr("Set 16 Channles"));
  m_Set8Ch->setText(tr("Set 8 Channles"));
  m_Sel_LA_A->setText(tr("LA Probe - Slot A"));
  m_Sel_LA_B->setText(tr("LA/Protocol Probe - Slot B"));
}

void cCustChSettings::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(event);
}

void cCustChSettings::BuildRows() {
  const bool slotB = m_map.header.slotMode == 2;
  int rows = 0;
  int low = 0;
  int high = 0;
  if (slotB) {
    rows = m_capB;
    low = m_capB == 4 ? 40 : 32;
    high = m_capB == 4 ? 43 : m_capB + 31;
  } else {
    rows = m_capA;
    high = m_capA - 1;
  }
  // Entries of the other slot (a stored map never edited on this one) move
  // to the slot's own channels; entries in range and unused lines stay.
  for (int i = 0; i < rows; ++i) {
    const int entry = m_map.map[i];
    if (entry != PAChannelMap::kUnused && (entry < low || entry > high))
      m_map.map[i] = static_cast<qint16>(low + i);
  }
  m_Set16Ch->setVisible(rows >= 16);
  m_Set8Ch->setVisible(rows >= 8);

  qDeleteAll(m_checks);
  qDeleteAll(m_spins);
  m_checks.clear();
  m_spins.clear();
  for (int i = 0; i < rows; ++i) {
    const int column = i / 8;
    const int line = i % 8;
    const bool used = m_map.map[i] != PAChannelMap::kUnused;
    auto* check = new QCheckBox(tr("I/O%1").arg(i), m_rowArea);
    check->setObjectName(QStringLiteral("m_ckIO%1").arg(i));
    check->setGeometry(175 * column + 30, 40 * (line + 1), 85, 31);
    check->setChecked(used);
    auto* spin = new ZqSpinBox(m_rowArea);
    spin->setObjectName(QStringLiteral("m_spIO%1").arg(i));
    spin->setGeometry(175 * column + 115, 40 * (line + 1), 65, 31);
    spin->setRange(low, high);
    spin->setValue(m_map.map[i]);
    spin->setEnabled(used);
    connect(check, &QCheckBox::clicked, spin, &QWidget::setEnabled);
    check->show();
    spin->show();
    m_checks.append(check);
    m_spins.append(spin);
  }
}

void cCustChSettings::RowsToMap() {
  for (int i = 0; i < m_checks.size(); ++i)
    m_map.map[i] =
        m_checks[i]->isChecked() ? static_cast<qint16>(m_spins[i]->value()) : PAChannelMap::kUnused;
}

void cCustChSettings::CheckRows(int firstChecked, int count) {
  for (int i = 0; i < m_checks.size(); ++i)
    m_checks[i]->setChecked(i >= firstChecked && i < firstChecked + count);
}

void cCustChSettings::on_m_ClearAll_clicked() { CheckRows(0, 0); }
void cCustChSettings::on_m_SetAll_clicked() { CheckRows(0, static_cast<int>(m_checks.size())); }
void cCustChSettings::on_m_Set16Ch_clicked() { CheckRows(0, 16); }
void cCustChSettings::on_m_Set8Ch_clicked() { CheckRows(0, 8); }

void cCustChSettings::on_bnDefault_clicked() {
  if (!m_spins.isEmpty()) {
    const int first = m_spins[0]->minimum();
    for (int i = 0; i < m_spins.size(); ++i) m_spins[i]->setValue(first + i);
  }
  m_thres->SetThreshold(PAChannelMap::kDefaultThreshold);
}

void cCustChSettings::SwitchSlot(int mode) {
  if (m_map.header.slotMode == mode) return;
  RowsToMap();
  m_slotMaps[m_map.header.slotMode == 2 ? 1 : 0] = m_map;
  m_map = m_slotMaps[mode == 2 ? 1 : 0];
  m_map.header.slotMode = mode;
  BuildRows();
}

void cCustChSettings::on_m_Sel_LA_A_clicked() { SwitchSlot(1); }
void cCustChSettings::on_m_Sel_LA_B_clicked() { SwitchSlot(2); }

void cCustChSettings::on_bnOK_clicked() {
  RowsToMap();
  m_map.header.slotMode = m_Sel_LA_B->isChecked() ? 2 : 1;
  m_map.header.threshold = m_thres->GetThreshold();
  accept();
}

void cCustChSettings::on_bnCancel_clicked() { reject(); }
