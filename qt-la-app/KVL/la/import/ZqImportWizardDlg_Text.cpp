// Page 2 of the import wizard: a separated digital text table with a header
// line, read with a time column or a fixed sample rate.
#include <QFile>
#include <QHeaderView>
#include <QStandardItemModel>

#include <cmath>
#include <cstdlib>

#include "la/import/ImportReaders.h"
#include "la/import/ZqImportWizardDlg.h"
#include "la/import/ZqImportWizardForm.h"
#include "la/import/cImportConverter.h"

bool ZqImportWizardDlg::ReadTextPageSettings(bool showErrors) {
  const ZqImportWizardForm& f = *m_ui;
  if (f.raComma_2->isChecked()) {
    m_cTextSeparator = ',';
  } else if (f.raTab_2->isChecked()) {
    m_cTextSeparator = '\t';
  } else if (f.raSemi_2->isChecked()) {
    m_cTextSeparator = ';';
  } else if (f.raSpace_2->isChecked()) {
    m_cTextSeparator = ' ';
  } else {
    const QString text = f.edOtherSep_2->text();
    m_cTextSeparator = text.isEmpty() ? ',' : text[0].unicode() > 255 ? '\0' : char(text[0].unicode());
  }
  if (f.raSRManual_2->isChecked()) {
    m_dTextSampleRate = std::atof(f.edSampleRate_2->text().toLatin1().constData());
    if (m_dTextSampleRate < 0 || !std::isfinite(m_dTextSampleRate)) {
      if (showErrors) Warn(tr("Input sample rate format error!"));
      f.edSampleRate_2->setFocus();
      return false;
    }
    m_dTextSampleRate *= std::pow(1000.0, 3 - m_iTextRateUnit);
    m_iTextTimeColumn = -1;
  } else {
    m_dTextSampleRate = -1;
    m_iTextTimeColumn = f.spRefColumn->value();
  }
  m_iTextHeaderRow = qMax(1, f.spStartRow->value());
  return true;
}

void ZqImportWizardDlg::PreviewTextFile() {
  const QString path = m_ui->cbFileName->currentText();
  if (path.isEmpty()) return;
  m_pTextPreviewModel->clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || !ReadTextPageSettings(false)) return;
  for (int i = 1; i < m_iTextHeaderRow; ++i)
    if (file.readLine(1 << 20).isEmpty()) return;
  const QChar sep = QLatin1Char(m_cTextSeparator);
  const QByteArray headerLine = file.readLine(1 << 20);
  if (headerLine.isEmpty()) return;
  auto split = [sep](const QByteArray& raw) {
    QStringList fields = QString::fromUtf8(raw).split(sep);
    for (QString& field : fields) {
      field.remove(QLatin1Char('\n'));
      field.remove(QLatin1Char('\r'));
    }
    return fields;
  };
  const QStringList header = split(headerLine);
  m_pTextPreviewModel->setColumnCount(header.size() + 1);
  m_pTextPreviewModel->setRowCount(10);
  QStringList titles{QString::number(m_iTextHeaderRow)};
  titles << header;
  m_pTextPreviewModel->setHorizontalHeaderLabels(titles);
  int rows = 0;
  for (int j = 0; j < 10; ++j) {
    const QByteArray raw = file.readLine(1 << 20);
    if (raw.isEmpty()) break;
    const QStringList fields = split(raw);
    if (m_pTextPreviewModel->columnCount() < fields.size() + 1)
      m_pTextPreviewModel->setColumnCount(fields.size() + 1);
    m_pTextPreviewModel->setItem(j, 0, new QStandardItem(QString::number(m_iTextHeaderRow + j)));
    for (int i = 0; i < fields.size(); ++i)
      m_pTextPreviewModel->setItem(j, i + 1, new QStandardItem(fields[i]));
    rows = j + 1;
  }
  m_pTextPreviewModel->setRowCount(rows);
  m_ui->tbPreview_2->verticalHeader()->hide();
  m_ui->tbPreview_2->setColumnWidth(0, 25);
}

void ZqImportWizardDlg::on_bnSR_Unit_2_clicked() {
  m_iTextRateUnit = (m_iTextRateUnit + 1) % 4;
  RefreshPage();
}

void ZqImportWizardDlg::on_bnOK_2_clicked() {
  if (!CheckDemoMode()) return;
  if (!ReadTextPageSettings(true)) return;
  const QString source = m_ui->cbFileName->currentText();
  m_strOutputFile = cImportConverter::OutputPathOf(source);
  if (!ConfirmOutput(m_strOutputFile)) return;
  DsoChannelSetting settings;
  settings.separator = m_cTextSeparator;
  settings.startRow = m_iTextHeaderRow;
  const double interval = m_dTextSampleRate == 0 ? 5000 : 1e12 / m_dTextSampleRate;
  settings.intervalPs = std::isfinite(interval) && std::fabs(interval) < 9.2e18 ? qint64(interval) : 0;
  settings.rateRefColumn = m_iTextTimeColumn;
  settings.dataColumn = m_iTextTimeColumn;
  if (m_iTextTimeColumn < 0 && settings.intervalPs <= 0) {
    Warn(tr("Input sample rate format error!"));
    m_ui->edSampleRate_2->setFocus();
    return;
  }
  if (ReadLaText(*m_pConverter, source, m_strOutputFile, settings))
    accept();
  else
    Warn(tr("Text file convertion fail, please check the file format and try again!"));
}
