#include "la/settings/LaThresWidget.h"

#include "la/settings/SettingsPictures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

#include "la/settings/LaThresholdManual.h"
#include "la/settings/ThresholdQuickSetupTable.h"
#include "widgets/WidgetResources.h"

namespace {
QChar PodLetter(int pod) { return QChar(char('A' + pod)); }
}  // namespace

LaThresWidget::LaThresWidget(int podCount, const QString captions[4], bool byTip, bool schmitt,
                             LaThresholdTable* thresholds, const QList<PodThresholdRange>& ranges,
                             QWidget* parent)
    : QDialog(parent),
      m_thresholds(thresholds),
      m_podCount(std::clamp(podCount, 0, 4)),
      m_schmitt(schmitt),
      m_byTip(byTip),
      m_ranges(ranges) {
  InitSettingsPictures();
  InitWidgetResources();
  while (m_ranges.size() < 4) m_ranges.append(PodThresholdRange());
  for (PodThresholdRange& r : m_ranges)
    if (r.step <= 0) r.step = 10;  // a zero step would divide by zero below
  BuildForm();
  m_ckSetThresByTip->setChecked(byTip);

  m_cbQuickSetup->addItem(tr("Quick Setup"));
  for (const ThresholdQuickSetupEntry& e : ThresholdQuickSetupTable::kEntries)
    m_cbQuickSetup->addItem(QString::fromLatin1(e.caption));
  m_cbQuickSetup->setCurrentIndex(0);

  CollectTipWidgets();
  for (int p = 0; p < 4; ++p) {
    if (p >= m_podCount) {
      m_names[p]->hide();
      m_manualButtons[p]->hide();
      for (int t = 0; t < 4; ++t) {
        m_sliders[p][t]->hide();
        m_bars[p][t]->hide();
      }
      continue;
    }
    const PodThresholdRange& r = m_ranges[p];
    for (int t = 0; t < 4; ++t) {
      m_sliders[p][t]->setRange(r.minimum / r.step, r.maximum / r.step);
      m_sliders[p][t]->setSingleStep(1);
      m_bars[p][t]->setRange(r.minimum / r.step, r.maximum / r.step);
    }
    QString caption = captions && !captions[p].isEmpty() ? captions[p] : tr("Pod %1").arg(PodLetter(p));
    caption += r.probeName.isEmpty() ? tr("\r\n (No Probe)") : tr("\r\n (%1)").arg(r.probeName);
    m_names[p]->setText(caption);
    for (int t = 0; t < 4; ++t) {
      const int32_t mv = thresholds ? thresholds->mv[(byTip || schmitt) ? p + 4 * t : p] : 0;
      m_sliders[p][t]->setValue(mv / r.step);
      connect(m_sliders[p][t], &QSlider::valueChanged, this, &LaThresWidget::on_ThresholdChanged);
    }
  }
  m_ckSchmitt->setChecked(schmitt);
  UpdateTipVisibility();
  on_ThresholdChanged(0);
  UpdatePicture();
  QMetaObject::connectSlotsByName(this);
}

void LaThresWidget::BuildForm() {
  setWindowTitle(tr("Threshold Settings"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont(QStringLiteral("Arial"), 9));
  auto* v = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  m_lbPicture = new QLabel(this);
  m_lbPicture->setObjectName(QStringLiteral("lbPicture"));
  top->addWidget(m_lbPicture);
  auto* options = new QVBoxLayout;
  m_ckSchmitt = new QCheckBox(tr("Schmitt circuit"), this);
  m_ckSchmitt->setObjectName(QStringLiteral("ckSchmitt"));
  m_cbQuickSetup = new QComboBox(this);
  m_cbQuickSetup->setObjectName(QStringLiteral("cbQuickSetup"));
  m_cbQuickSetup->setMaxVisibleItems(10);
  m_ckSetThresByTip = new QCheckBox(tr("Set individual threshold on each Tip"), this);
  m_ckSetThresByTip->setObjectName(QStringLiteral("ckSetThresByTip"));
  options->addWidget(m_ckSchmitt);
  options->addWidget(m_cbQuickSetup);
  options->addWidget(m_ckSetThresByTip);
  top->addLayout(options);
  v->addLayout(top);

  auto* grid = new QGridLayout;
  for (int p = 0; p < 4; ++p) {
    const QChar L = PodLetter(p);
    auto* name = new QLabel(this);
    name->setObjectName(QStringLiteral("lbName%1").arg(p + 1));
    auto* button = new QToolButton(this);
    button->setObjectName(QStringLiteral("tbThresBtn%1").arg(L));
    button->setText(QStringLiteral("..."));
    grid->addWidget(name, 4 * p, 0, 4, 1);
    grid->addWidget(button, 4 * p, 3, 4, 1);
    for (int t = 0; t < 4; ++t) {
      auto* bar = new QProgressBar(this);
      bar->setObjectName(QStringLiteral("pbThreshold%1_%2").arg(L).arg(t));
      bar->setTextVisible(true);
      auto* slider = new QSlider(Qt::Horizontal, this);
      slider->setObjectName(QStringLiteral("slThreshold%1_%2").arg(L).arg(t));
      const int row = 4 * p + 2 * (t / 2);
      const int column = 1 + (t % 2);
      grid->addWidget(bar, row, column);
      grid->addWidget(slider, row + 1, column);
    }
  }
  v->addLayout(grid);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  auto* ok = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")), tr("OK"), this);
  ok->setObjectName(QStringLiteral("pbOK"));
  auto* cancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")), tr("Cancel"), this);
  cancel->setObjectName(QStringLiteral("pbCancel"));
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  v->addLayout(buttons);
}

void LaThresWidget::CollectTipWidgets() {
  for (int p = 0; p < 4; ++p) {
    const QChar L = PodLetter(p);
    m_names[p] = findChild<QLabel*>(QStringLiteral("lbName%1").arg(p + 1));
    m_manualButtons[p] = findChild<QToolButton*>(QStringLiteral("tbThresBtn%1").arg(L));
    for (int t = 0; t < 4; ++t) {
      m_sliders[p][t] = findChild<QSlider*>(QStringLiteral("slThreshold%1_%2").arg(L).arg(t));
      m_bars[p][t] = findChild<QProgressBar*>(QStringLiteral("pbThreshold%1_%2").arg(L).arg(t));
    }
  }
}

int LaThresWidget::Step(int pod) const { return m_ranges[pod].step; }

bool LaThresWidget::TipsShownSeparately(int pod) const {
  return m_ckSetThresByTip->isChecked() || (m_ckSchmitt->isChecked() && pod == 0);
}

QString LaThresWidget::TipPrefix(int pod, int tip) {
  const QChar L = PodLetter(pod);
  return QStringLiteral("%1%2 to %3%4:\t\t").arg(L).arg(8 * tip).arg(L).arg(8 * tip + 7);
}

void LaThresWidget::UpdateTipVisibility() {
  for (int p = 0; p < m_podCount; ++p) {
    const bool shown = TipsShownSeparately(p);
    for (int t = 1; t < 4; ++t) {
      m_sliders[p][t]->setVisible(shown);
      m_bars[p][t]->setVisible(shown);
    }
  }
  adjustSize();
}

void LaThresWidget::on_ThresholdChanged(int) {
  for (int p = 0; p < m_podCount; ++p) {
    const QString prefixBase = TipsShownSeparately(p) ? QStringLiteral("x") : QString();
    for (int t = 0; t < 4; ++t) {
      const int v = m_sliders[p][t]->value();
      m_bars[p][t]->setValue(v);
      const QString prefix = prefixBase.isEmpty() ? QString() : TipPrefix(p, t);
      m_bars[p][t]->setFormat(prefix + QString::number(v * Step(p) / 1000.0, 'g', 3) + QStringLiteral(" V"));
    }
  }
}

void LaThresWidget::UpdatePicture() {
  m_picturePath = m_ckSchmitt->isChecked() ? QStringLiteral(":/image/res/XRN/Threshold_Schmitt.png")
                                           : QStringLiteral(":/image/res/Threshold.png");
  m_lbPicture->setPixmap(QPixmap(m_picturePath));
}

void LaThresWidget::on_ckSchmitt_clicked() {
  UpdatePicture();
  UpdateTipVisibility();
  on_ThresholdChanged(0);
}

void LaThresWidget::on_ckSetThresByTip_clicked() {
  UpdateTipVisibility();
  on_ThresholdChanged(0);
}

void LaThresWidget::on_cbQuickSetup_currentIndexChanged(int index) {
  if (index >= 1 && index <= ThresholdQuickSetupTable::kCount) {
    const int v = ThresholdQuickSetupTable::kEntries[index - 1].millivolts;
    for (int p = 0; p < m_podCount; ++p) {
      for (int t = 0; t < 4; ++t) {
        int mv = v;
        if (m_ckSchmitt->isChecked() && p == 0) mv = t < 2 ? int(v + 0.2 * v) : int(v - 0.2 * v);
        m_sliders[p][t]->setValue(mv / Step(p));
      }
    }
  }
  // Back to the heading, so that the same preset can be chosen again.
  if (index != 0) m_cbQuickSetup->setCurrentIndex(0);
}

void LaThresWidget::OpenManualEntry(int p) {
  if (p < 0 || p >= m_podCount) return;
  const PodThresholdRange& r = m_ranges[p];
  ManualThresholdRequest req;
  req.minimum = r.minimum / 1000.0;
  req.maximum = r.maximum / 1000.0;
  req.step = r.step / 1000.0;
  if (TipsShownSeparately(p)) {
    req.rowMask = 15;
    const QChar L = PodLetter(p);
    for (int t = 0; t < 4; ++t) {
      req.captions[t] = QStringLiteral("%1%2 to %3%4").arg(L).arg(8 * t).arg(L).arg(8 * t + 7);
      req.values[t] = m_sliders[p][t]->value() * r.step / 1000.0;
    }
  } else {
    req.rowMask = 1;
    req.captions[0] = m_names[p]->text();
    req.values[0] = m_sliders[p][0]->value() * r.step / 1000.0;
  }
  LaThresholdManual dlg(req, this);
  if (dlg.exec() != QDialog::Accepted) return;
  for (int row = 0; row < 4; ++row) {
    if (!(req.rowMask & (1 << row))) continue;
    // The spin box holds whole hundredths of a volt: round to millivolts
    // first so that 1.65 V is 1650 mV, then to slider positions.
    const qint64 mv = std::llround(dlg.GetValue(row) * 1000.0);
    m_sliders[p][row]->setValue(int(mv / r.step));
  }
}

void LaThresWidget::on_tbThresBtnA_clicked() { OpenManualEntry(0); }
void LaThresWidget::on_tbThresBtnB_clicked() { OpenManualEntry(1); }
void LaThresWidget::on_tbThresBtnC_clicked() { OpenManualEntry(2); }
void LaThresWidget::on_tbThresBtnD_clicked() { OpenManualEntry(3); }

void LaThresWidget::on_pbOK_clicked() {
  m_schmitt = m_ckSchmitt->isChecked();
  m_byTip = m_ckSetThresByTip->isChecked();
  if (m_thresholds) {
    for (int p = 0; p < m_podCount; ++p) {
      for (int t = 0; t < 4; ++t) {
        const int tip = (m_byTip || m_schmitt) ? t : 0;
        m_thresholds->mv[LaThresholdTable::Index(p, t)] = m_sliders[p][tip]->value() * Step(p);
      }
    }
  }
  accept();
}

void LaThresWidget::on_pbCancel_clicked() { reject(); }
