#include "widgets/cThresWidget.h"

#include <QEvent>
#include <cstring>

#include "ui_cThresWidget.h"
#include "widgets/ThresholdPresets.h"

cThresWidget::cThresWidget(QWidget* parent)
    : QWidget(parent),
      m_form(new Ui::cThresWidget),
      m_presetValues(ThresPresetsStandardValues),
      m_presetNames(ThresPresetsStandard) {
  m_form->setupUi(this);
  SetRange(1200, -6000, 10);
  m_form->m_ThresSlider->setValue(760);
  UpdateValueText(1600);
  FillPresetList();
  ShowSchmitt(false);
}

cThresWidget::~cThresWidget() { delete m_form; }

void cThresWidget::SetRange(int maximumPosition, int offset, int step) {
  m_maximumPosition = maximumPosition;
  m_minimumPosition = 0;
  m_offset = offset;
  m_step = step;
  m_form->m_ThresProgress->setRange(m_minimumPosition, m_maximumPosition);
  m_form->m_ThresSlider->setRange(m_minimumPosition, m_maximumPosition);
}

void cThresWidget::FillPresetList() {
  QComboBox* list = m_form->m_CBSelectThres;
  list->clear();
  list->addItem(tr("Quick Setup"));
  for (const QString* name = m_presetNames; !name->isNull(); ++name) list->addItem(*name);
}

void cThresWidget::SetThresholdMode(int mode) {
  m_mode = mode;
  switch (mode) {
    case 2:
      m_presetValues = ThresPresetsFullValues;
      m_presetNames = ThresPresetsFull;
      SetRange(1200, -6000, 10);
      break;
    case 3:
      m_presetValues = ThresPresetsLow2Values;
      m_presetNames = ThresPresetsLow2;
      SetRange(600, 0, 10);
      break;
    case 5:
      m_presetValues = ThresPresetsFullValues;
      m_presetNames = ThresPresetsFull;
      SetRange(600, 0, 10);
      break;
    default:
      break;
  }
  FillPresetList();
}

void cThresWidget::UpdateValueText(int millivolts) {
  // Stored thresholds are 16-bit; the cast matches what the device keeps.
  const int v = static_cast<qint16>(millivolts);
  m_form->m_ThresProgress->setValue((v - m_offset) / m_step);
  const int c = m_form->m_ThresProgress->value() * m_step + m_offset;
  const int decimals = m_mode == 0 ? 2 : 1;
  const int unit = decimals == 2 ? 10 : 100;  // millivolts per last shown digit
  const int scaled = (qAbs(c) + unit / 2) / unit;
  const int divisor = decimals == 2 ? 100 : 10;
  const QString text = QStringLiteral("%1%2.%3V")
                           .arg(c < 0 ? QStringLiteral("-") : QString())
                           .arg(scaled / divisor)
                           .arg(scaled % divisor, decimals, 10, QLatin1Char('0'));
  m_form->m_ThresProgress->setFormat(text);
}

void cThresWidget::SetThreshold(int millivolts) {
  UpdateValueText(millivolts);
  m_form->m_ThresSlider->setValue(m_form->m_ThresProgress->value());
}

int cThresWidget::GetThreshold() const { return m_form->m_ThresProgress->value() * m_step + m_offset; }

void cThresWidget::SetWidgetEnabled(bool enabled) {
  m_form->m_GPThres->setEnabled(enabled);
  setEnabled(enabled);
}

void cThresWidget::SetControlsEnabled(bool enabled) {
  m_form->m_ThresSlider->setEnabled(enabled);
  m_form->m_ThresProgress->setEnabled(enabled);
  m_form->m_CBSelectThres->setEnabled(enabled);
}

void cThresWidget::ShowSchmitt(bool show) {
  m_form->m_bnSchmitt->setVisible(show);
  m_form->m_ckSchmitt->setVisible(show);
}

void cThresWidget::SetSchmitt(bool on) {
  m_form->m_ckSchmitt->setChecked(on);
  if (on) m_form->m_bnSchmitt->setText(QStringLiteral("ON"));
  on_m_ckSchmitt_clicked(on);
}

QString cThresWidget::GetSchmittText() const { return m_form->m_bnSchmitt->text(); }

void cThresWidget::StoreSchmittBlock(const quint8 block[32]) {
  if (block) std::memcpy(m_schmittBlock, block, sizeof m_schmittBlock);
}

void cThresWidget::on_m_ThresSlider_valueChanged(int position) {
  UpdateValueText(position * m_step + m_offset);
  emit sig_m_ThresSlider_valueChanged();
}

void cThresWidget::ApplyPreset(int index) {
  if (index < 1) return;
  UpdateValueText(static_cast<qint16>(m_presetValues[index - 1]));
  m_form->m_ThresSlider->setValue(m_form->m_ThresProgress->value());
  m_form->m_CBSelectThres->setCurrentIndex(0);
}

void cThresWidget::on_m_CBSelectThres_currentIndexChanged(int index) { ApplyPreset(index); }

void cThresWidget::on_m_CBSelectThres_activated(int index) { ApplyPreset(index); }

void cThresWidget::on_m_bnSchmitt_clicked() {}

void cThresWidget::on_m_ckSchmitt_clicked(bool checked) {
  m_form->m_bnSchmitt->setEnabled(checked);
  if (!checked) m_form->m_bnSchmitt->setText(QStringLiteral("..."));
  SetControlsEnabled(!(checked && m_form->m_bnSchmitt->text() == QLatin1String("ON")));
}

void cThresWidget::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) m_form->retranslateUi(this);
}
