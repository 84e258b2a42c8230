// The threshold dialog and the second lines of the two glitch-filter
// buttons.
#include "la/toolbar/LaToolBar.h"

#include "la/toolbar/LaToolBarForm.h"

#include "la/settings/LaThresWidget.h"

#include <QRegularExpression>
#include <QToolButton>

void LaToolBar::on_UpdateGlitchFilter(QString strText, bool fDisabled) {
  m_pUi->bnGlitchFilter->setText(tr("Glitch Filter") + "\n" + (fDisabled ? QString() : QString("< ")) +
                                 strText);
}

void LaToolBar::onSWFilterDisplayUpdate(QString strText) {
  m_pUi->bnSWGlitchFilter->setIcon(QIcon(":/icon/res/XRN/XRN_GlitchFilter.png"));
  QString digits = strText;
  digits.remove(QRegularExpression("[^0123456789.]"));
  const double value = digits.toDouble();
  if (value != 0)
    m_pUi->bnSWGlitchFilter->setText(QString("%1\n< %2").arg(tr("SWFilter"), strText));
  else
    m_pUi->bnSWGlitchFilter->setText(QString("%1\n").arg(tr("SWFilter")) + tr("OFF"));
}

QList<PodThresholdRange> LaToolBar::ThresholdRanges() const {
  QList<int> types;
  QStringList names;
  if (!m_ProbeQuery || !m_ProbeQuery(&types, &names)) {
    types.clear();
    names.clear();
  }
  QList<PodThresholdRange> ranges;
  for (int pod = 0; pod < 4; ++pod)
    ranges << PodThresholdRange::ForProbeType(pod < types.size() ? types[pod] : 0,
                                              pod < names.size() ? names[pod] : QString());
  return ranges;
}

void LaToolBar::on_bnLaThreshold_clicked() {
  const QString captions[4];
  LaThresholdTable table;
  std::copy(m_iThresholdMv, m_iThresholdMv + LaThresholdTable::kEntries, table.mv);
  LaThresWidget dialog(m_iPodCount, captions, m_fThresByTip, m_fSchmitt, &table, ThresholdRanges(), this);
  const bool accepted = dialog.exec() == QDialog::Accepted;
  // The dialog writes the table only on OK.
  std::copy(table.mv, table.mv + LaThresholdTable::kEntries, m_iThresholdMv);
  if (!accepted) return;
  m_fSchmitt = dialog.schmitt();
  m_fThresByTip = dialog.byTip();
  for (int pod = 0; pod < LaThresholdTable::kEntries; ++pod)
    emit sig_ThresholdChanged(m_iThresholdMv[pod], pod);
  // The end mark: the page sends the thresholds it collected.
  emit sig_ThresholdChanged(0, -1);
  emit sig_UpdateSchmitt(m_fSchmitt, m_fThresByTip);
  m_pUi->bnLaThreshold->setText(tr("Threshold"));
  m_pUi->bnLaThreshold->setIcon(
      QIcon(m_fSchmitt ? ":/icon/res/XWT_Threshold_Schmitt.png" : ":/icon/res/XWT_Threshold.png"));
}
