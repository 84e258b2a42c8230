#include "pa/capture/cPACustLA.h"

#include "pa/capture/PASignalDefaultTables.h"
#include "widgets/WidgetResources.h"
#include "widgets/ZqSpinBox.h"
#include "widgets/cThresWidget.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

cPACustLA::cPACustLA(const PAChannelMap& map, bool slotA, int kind, bool informationMode, QWidget* parent)
    : QWidget(parent), m_map(map), m_slotA(slotA), m_kind(kind), m_informationMode(informationMode) {
  InitWidgetResources();
  setObjectName(QStringLiteral("cPACustLA"));
  setWindowTitle(tr("Form"));
  resize(765, 594);
  auto* thresArea = new QWidget(this);
  thresArea->setObjectName(QStringLiteral("gridLayoutWidget"));
  thresArea->setGeometry(0, 400, 631, 141);
  m_ThresGridLayout = new QGridLayout(thresArea);
  m_ThresGridLayout->setObjectName(QStringLiteral("m_ThresGridLayout"));
  m_ThresGridLayout->setContentsMargins(0, 0, 0, 0);

  const PASignalDefaultRow* table = kind == 4 ? SdDefaultTable : EmmcDefaultTable;
  const QFont font(QStringLiteral("Arial"), 10);
  if (kind == 1 || kind == 4) {
    for (int i = 0;
         i < kMaxRows && table[i].name[0] != 0 && QLatin1String(table[i].name) != QLatin1String("---"); ++i) {
      const int column = i / 8;
      const int row = i % 8;
      auto* check = new QCheckBox(QLatin1String(table[i].name), this);
      check->setGeometry(30 + 175 * column, 20 + 40 * row, 85, 31);
      check->setFont(font);
      auto* spin = new ZqSpinBox(this);
      spin->setGeometry(125 + 175 * column, 20 + 40 * row, 65, 31);
      spin->setFont(font);
      spin->setRange(slotA ? 0 : 32, slotA ? 31 : 63);
      const int index = table[i].index;
      const int channel = index < PAChannelMap::kLines ? m_map.map[index] : PAChannelMap::kUnused;
      const bool used = channel != PAChannelMap::kUnused;
      int shown = 0;
      if (used)
        shown = slotA ? (channel >= 32 ? channel - 32 : channel) : (channel < 32 ? channel + 32 : channel);
      spin->setValue(shown);
      check->setChecked(used);
      spin->setEnabled(used);
      connect(check, &QCheckBox::clicked, spin, &QWidget::setEnabled);
      m_checks[i] = check;
      m_spins[i] = spin;
      m_signalIndex[i] = index;
      m_rows = i + 1;
    }
  }
  const char* const presetTexts[3] = {"Set CLK/CMD", "Set CLK/CMD/DAT0", "Set All"};
  for (int b = 0; b < 3; ++b) {
    auto* button =
        new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_DEFAULT.png")), tr(presetTexts[b]), this);
    button->setGeometry(467, 20 + 40 * b, 212, 31);
    button->setStyleSheet(QStringLiteral("text-align: left;"));
    m_presets[b] = button;
  }
  connect(m_presets[0], &QPushButton::pressed, this, &cPACustLA::on_PressSetCMDCLK);
  connect(m_presets[1], &QPushButton::pressed, this, &cPACustLA::on_PressSetCMDCLKDAT0);
  connect(m_presets[2], &QPushButton::pressed, this, &cPACustLA::on_PressSetAll);

  m_thres = new cThresWidget(this);
  m_ThresGridLayout->addWidget(m_thres);
  m_thres->SetWidgetEnabled(true);
  m_thres->SetThresholdMode(2);
  m_thres->SetThreshold(m_map.header.threshold);
}

void cPACustLA::SetRow(int row, bool used) {
  m_checks[row]->setChecked(used);
  m_spins[row]->setEnabled(used);
}

void cPACustLA::CheckFirstRows(int count) {
  for (int i = 0; i < m_rows; ++i) SetRow(i, i < count);
}

void cPACustLA::on_PressSetAll() { CheckFirstRows(m_rows); }
void cPACustLA::on_PressSetCMDCLK() { CheckFirstRows(2); }
void cPACustLA::on_PressSetCMDCLKDAT0() { CheckFirstRows(3); }

void cPACustLA::SettingOK() {
  if (!m_informationMode) {
    for (qint16& channel : m_map.map) channel = PAChannelMap::kUnused;
    for (int i = 0; i < m_rows; ++i) {
      if (m_signalIndex[i] >= PAChannelMap::kLines) continue;
      m_map.map[m_signalIndex[i]] =
          m_checks[i]->isChecked() ? qint16(m_spins[i]->value()) : PAChannelMap::kUnused;
    }
  }
  m_map.header.threshold = m_thres->GetThreshold();
  close();
}
