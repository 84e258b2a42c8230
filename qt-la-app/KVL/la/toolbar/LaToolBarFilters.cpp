// The second lines of the two glitch-filter buttons.
#include "la/toolbar/LaToolBar.h"

#include "la/toolbar/LaToolBarForm.h"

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
