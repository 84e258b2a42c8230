// Page 1 of the import wizard: the list of oscilloscope channels, the
// settings of the selected one, the file preview and Process.
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QStandardItemModel>
#include <QTextStream>

#include <cmath>
#include <cstdlib>

#include "core/PathUtil.h"
#include "la/import/DsoChannelConversion.h"
#include "la/import/DsoHeaderScan.h"
#include "la/import/ZqImportWizardDlg.h"
#include "la/import/ZqImportWizardForm.h"
#include "la/import/cImportConverter.h"

namespace {

constexpr int kNameLength = 25;

// Sets the flag for a scope and puts the earlier value back.
class UpdatingScope {
 public:
  explicit UpdatingScope(bool& flag) : m_flag(flag), m_old(flag) { m_flag = true; }
  ~UpdatingScope() { m_flag = m_old; }
  UpdatingScope(const UpdatingScope&) = delete;
  UpdatingScope& operator=(const UpdatingScope&) = delete;

 private:
  bool& m_flag;
  bool m_old;
};

// Whole number of a box; text that is not a number reads 0.
int WholeNumber(const QLineEdit* edit) { return edit->text().trimmed().toInt(); }

double Atof(const QString& text) { return std::atof(text.toLatin1().constData()); }

// A reference line prepared for splitting: an empty field between two
// separators, or before a leading one, becomes a blank.
QStringList ReferenceFields(QString line, QChar sep) {
  const QString pair = QString(sep) + sep;
  while (line.contains(pair)) line.replace(pair, QString(sep) + QLatin1Char(' ') + sep);
  if (line.startsWith(sep)) line.prepend(QLatin1Char(' '));
  return line.split(sep);
}

// The field right after the label cell at (row, column) of a file; false
// when the file, the line or the field is not there.
bool ReadReferenceCell(const QString& path, int row, int column, char sep, double* value) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  QByteArray line;
  for (int i = 0; i < qMax(row, 1); ++i) {
    line = file.readLine(1 << 20);
    if (line.isEmpty()) return false;
  }
  const QStringList fields = ReferenceFields(QString::fromUtf8(line), QLatin1Char(sep));
  const int col = qMax(column, 1);
  if (fields.size() <= col) return false;
  *value = Atof(fields[col]);
  return true;
}

}  // namespace

QString ZqImportWizardDlg::FormatIntervalText(qint64 ps) {
  const double p = double(ps);
  if (p >= 1e12) return QString::asprintf("%.3lf s", p / 1e12);
  if (p >= 1e9) return QString::asprintf("%.3lf ms", p / 1e9);
  if (p >= 1e6) return QString::asprintf("%.3lf us", p / 1e6);
  if (p >= 1000) return QString::asprintf("%.3lf ns", p / 1000);
  return QString::asprintf("%lld ps", static_cast<long long>(ps));
}

QString ZqImportWizardDlg::FormatThresholdText(qint32 a) {
  qint32 b = a, c = b / 10;
  while (b > 1000 || b < -1000) {
    b = c;
    c = b / 10;
  }
  int i = 0;
  while (b == 10 * c && b != 0 && i < 3) {
    ++i;
    b = c;
    c = c / 10;
  }
  const qint64 m = std::llabs(qint64(a));
  if (m >= 1000000000) return QString::asprintf("%.*lf kV", 3 - i, a / 1e9);
  if (m >= 1000000) return QString::asprintf("%.*lf V", 3 - i, a / 1e6);
  if (m >= 1000) return QString::asprintf("%.*lf mV", 3 - i, a / 1e3);
  return QString::asprintf("%d uV", a);
}

void ZqImportWizardDlg::ScanDsoHeader(int slot) {
  if (m_iCurChannelRow == -1 || slot < 0 || slot >= kChannelSlots) return;
  DsoChannelSetting& s = m_ChannelSetting[size_t(slot)];
  const DsoHeaderScan scan = DsoHeaderScan::ScanFile(s.sourcePath);
  if (!scan.scanned) return;
  const ZqImportWizardForm& f = *m_ui;
  if (scan.intervalFound) {
    s.intervalPs = scan.intervalPs;
    s.rateRefRow = scan.rateRefRow;
    s.rateRefColumn = scan.rateRefColumn;
    if (slot == m_iCurChannelRow) {
      double rate = 1.0 / scan.intervalSeconds;
      m_iDsoRateUnit = 3;
      while (rate >= 1000 && m_iDsoRateUnit > 0) {
        --m_iDsoRateUnit;
        rate /= 1000;
      }
      if (scan.rateKey) {
        f.raSRManual->setChecked(true);
      } else {
        s.rateManual = false;
        f.raSRRefer->setChecked(true);
      }
      f.edSR_Col->setText(QString::number(scan.rateRefColumn));
      f.edSR_Row->setText(QString::number(scan.rateRefRow));
      f.edSampleRate->setText(QString::number(rate, 'f', 3));
    }
  }
  if (scan.triggerFound) {
    s.triggerRow = scan.triggerRow;
    s.triggerRefColumn = scan.triggerRefColumn;
    s.triggerRefRow = scan.triggerRefRow;
    if (slot == m_iCurChannelRow) {
      f.raTrigRefer->setChecked(true);
      f.edTrigPos->setText(QString::number(scan.triggerRow));
      f.edTR_Col->setText(QString::number(scan.triggerRefColumn));
      f.edTR_Row->setText(QString::number(scan.triggerRefRow));
    }
  }
}

void ZqImportWizardDlg::ReadRateReference() {
  if (m_iCurChannelRow < 0 || m_iCurChannelRow >= kChannelSlots) return;
  DsoChannelSetting& s = m_ChannelSetting[size_t(m_iCurChannelRow)];
  if (s.sourcePath.isEmpty() || !m_ui->raSRRefer->isChecked()) return;
  UpdatingScope updating(m_bUpdating);
  double value = 0;
  if (!ReadReferenceCell(s.sourcePath, s.rateRefRow, s.rateRefColumn, s.separator, &value)) return;
  const double ps = value * 1e12;
  // Only an interval a page can hold is taken.
  if (!std::isfinite(ps) || ps < 0.5 || ps >= 9.2e18) return;
  const double F = 1.0 / value;
  QString text;
  if (F >= 1e9) {
    text = QString::number(F / 1e9, 'f', 3);
    m_iDsoRateUnit = 0;
  } else if (F >= 1e6) {
    text = QString::number(F / 1e6, 'f', 3);
    m_iDsoRateUnit = 1;
  } else if (F >= 1000) {
    text = QString::number(F / 1000, 'f', 3);
    m_iDsoRateUnit = 2;
  } else {
    text = QString::number(F, 'f', 1);
    m_iDsoRateUnit = 3;
  }
  s.intervalPs = std::llround(ps);
  m_ui->edSampleRate->setText(text);
  m_ui->bnSR_Unit->setText(UnitText(m_iDsoRateUnit));
}

bool ZqImportWizardDlg::CommitDsoSettings() {
  if (m_iCurChannelRow < 0 || m_iCurChannelRow >= kChannelSlots) return false;
  UpdatingScope updating(m_bUpdating);
  const ZqImportWizardForm& f = *m_ui;
  DsoChannelSetting& s = m_ChannelSetting[size_t(m_iCurChannelRow)];
  if (f.raComma->isChecked())
    s.separator = ',';
  else if (f.raSpace->isChecked())
    s.separator = ' ';
  else if (f.raTab->isChecked())
    s.separator = '\t';
  else if (f.raSemi->isChecked())
    s.separator = ';';
  else if (f.raOtherSep->isChecked()) {
    const QString text = f.edOtherSep->text();
    s.separator = text.isEmpty() ? ' ' : text[0].unicode() > 255 ? '\0' : char(text[0].unicode());
  }
  auto atLeastOne = [](QLineEdit* e) {
    int v = WholeNumber(e);
    if (v < 1) {
      v = 1;
      e->setText(QStringLiteral("1"));
    }
    return v;
  };
  s.rateManual = f.raSRManual->isChecked();
  s.rateRefColumn = atLeastOne(f.edSR_Col);
  s.rateRefRow = atLeastOne(f.edSR_Row);
  if (!s.rateManual) ReadRateReference();
  const double rate = Atof(f.edSampleRate->text());
  if (!(rate > 0)) {
    f.edSampleRate->setFocus();
    return false;
  }
  static const double kMultiplier[4] = {1e9, 1e6, 1e3, 1};
  const double interval = 1e12 / (rate * kMultiplier[qBound(0, m_iDsoRateUnit, 3)]);
  s.intervalPs = std::isfinite(interval) && interval < 9.2e18 ? qint64(interval) : 0;
  s.startRow = qMax(1, WholeNumber(f.edRow));
  f.edRow->setText(QString::number(s.startRow));
  s.voltUnit = qMax(0, f.cbVoltUnit->currentIndex());
  s.dataColumn = qMax(1, WholeNumber(f.edCol));
  s.inputType = f.raDiff_A->isChecked() ? 1 : f.raDiff_B->isChecked() ? 2 : 0;
  QString text = f.cbThreshold->currentText();
  const double v = Atof(text);
  if (v == 0) {
    s.thresholdUv = 0;
  } else {
    text.remove(QLatin1Char(' '));
    const double factor = text.endsWith(QLatin1String("mv"), Qt::CaseInsensitive)   ? 1000
                          : text.endsWith(QLatin1String("uv"), Qt::CaseInsensitive) ? 1
                                                                                    : 1000000;
    s.thresholdUv = qint32(qBound(-2147483648.0, v * factor, 2147483647.0));
  }
  s.triggerManual = f.raTrigManual->isChecked();
  s.triggerRow = atLeastOne(f.edTrigPos);
  s.triggerRefColumn = atLeastOne(f.edTR_Col);
  s.triggerRefRow = atLeastOne(f.edTR_Row);
  return true;
}

void ZqImportWizardDlg::LoadDsoSettings() {
  if (m_iCurChannelRow < 0 || m_iCurChannelRow >= kChannelSlots) return;
  UpdatingScope updating(m_bUpdating);
  const ZqImportWizardForm& f = *m_ui;
  DsoChannelSetting& s = m_ChannelSetting[size_t(m_iCurChannelRow)];
  const char sep = s.separator;
  f.edOtherSep->setText(sep ? QString(QChar(uchar(sep))) : QStringLiteral(","));
  if (sep == ',' || sep == 0)
    f.raComma->setChecked(true);
  else if (sep == ' ')
    f.raSpace->setChecked(true);
  else if (sep == '\t')
    f.raTab->setChecked(true);
  else if (sep == ';')
    f.raSemi->setChecked(true);
  else
    f.raOtherSep->setChecked(true);
  if (s.rateManual) {
    f.raSRManual->setChecked(true);
    double rate = s.intervalPs > 0 ? 1e12 / double(s.intervalPs) : 0;
    m_iDsoRateUnit = 3;
    while (rate >= 1000 && m_iDsoRateUnit > 0) {
      --m_iDsoRateUnit;
      rate /= 1000;
    }
    f.edSampleRate->setText(QString::asprintf("%.3lf", rate));
    f.edSR_Row->setText(QStringLiteral("1"));
    f.edSR_Col->setText(QStringLiteral("1"));
  } else {
    f.raSRRefer->setChecked(true);
    f.edSampleRate->setText(QStringLiteral("200"));
    m_iDsoRateUnit = 1;
    s.rateRefRow = qMax(1, s.rateRefRow);
    s.rateRefColumn = qMax(1, s.rateRefColumn);
    f.edSR_Row->setText(QString::number(s.rateRefRow));
    f.edSR_Col->setText(QString::number(s.rateRefColumn));
  }
  s.startRow = qMax(1, s.startRow);
  f.edRow->setText(QString::number(s.startRow));
  f.cbVoltUnit->setCurrentIndex(qBound(0, s.voltUnit, 2));
  s.dataColumn = qMax(1, s.dataColumn);
  f.edCol->setText(QString::number(s.dataColumn));
  if (s.inputType < 0 || s.inputType > 2) s.inputType = 0;
  if (s.inputType == 1)
    f.raDiff_A->setChecked(true);
  else if (s.inputType == 2)
    f.raDiff_B->setChecked(true);
  else
    f.raSingleEnd->setChecked(true);
  const qint32 t = s.thresholdUv;
  f.cbThreshold->setCurrentText(t >= 1000000 ? QString::asprintf("%.3lfV", t / 1e6)
                                : t >= 1000  ? QString::asprintf("%.3lfmV", t / 1e3)
                                             : QString::asprintf("%duV", t));
  if (s.triggerManual) {
    f.raTrigManual->setChecked(true);
    f.edTrigPos->setText(QString::number(s.triggerRow));
    f.edTR_Row->setText(QStringLiteral("1"));
    f.edTR_Col->setText(QStringLiteral("1"));
  } else {
    f.raTrigRefer->setChecked(true);
    f.edTrigPos->setText(QStringLiteral("1"));
    s.triggerRefRow = qMax(1, s.triggerRefRow);
    s.triggerRefColumn = qMax(1, s.triggerRefColumn);
    f.edTR_Row->setText(QString::number(s.triggerRefRow));
    f.edTR_Col->setText(QString::number(s.triggerRefColumn));
  }
  f.bnSR_Unit->setText(UnitText(m_iDsoRateUnit));
}

QString ZqImportWizardDlg::MakeUniqueChannelName(const QString& proposed, int depth) const {
  if (depth >= 13) return QString();
  const QString text = proposed.right(kNameLength);
  const QString candidate = depth > 0 ? text + QString::number(depth) : text;
  for (const DsoChannelSetting& s : m_ChannelSetting)
    if (s.name.compare(candidate, Qt::CaseInsensitive) == 0) return MakeUniqueChannelName(text, depth + 1);
  return candidate;
}

int ZqImportWizardDlg::AddDsoFiles(int firstSlot, bool single) {
  QStringList files;
  if (m_chooseFiles) {
    files = m_chooseFiles(single);
  } else if (single) {
    const QString file = QFileDialog::getOpenFileName(this, tr("Open DSO Text File"), QString(),
                                                      tr("Csv(*.csv);;Text(*.txt);;All Files(*.*)"));
    if (!file.isEmpty()) files << file;
  } else {
    files = QFileDialog::getOpenFileNames(this, tr("Open DSO Text File"), QString(),
                                          tr("Csv(*.csv);;Text(*.txt);;All Files(*.*)"));
  }
  if (single && files.size() > 1) files = files.mid(0, 1);
  int handled = 0;
  for (int k = 0; k < files.size(); ++k) {
    const int slot = firstSlot + k;
    if (slot >= kChannelSlots) {
      Warn(tr("Exceeded the maximum available channels, please delete some channels before add new one."));
      break;
    }
    const QString path = NormalizePath(files[k]);
    const QString proposed = FileNameOfPath(path);
    const QString final = MakeUniqueChannelName(proposed, 0);
    if (final.compare(proposed, Qt::CaseInsensitive) != 0) {
      const auto answer = QMessageBox::question(
          this, tr("Duplicated Channel Name"),
          tr("Channel name already exist, would you like to rename to") + QLatin1Char('\n') + final,
          QMessageBox::Yes | QMessageBox::No);
      if (answer != QMessageBox::Yes) return 0;
    }
    DsoChannelSetting& s = m_ChannelSetting[size_t(slot)];
    s.Reset(slot);
    s.sourcePath = path;
    s.name = final;
    ScanDsoHeader(slot);
    ++handled;
  }
  return handled;
}

void ZqImportWizardDlg::on_bnAddDSO_clicked() {
  int target = -1;
  for (int i = 0; i < kChannelSlots && target < 0; ++i)
    if (!m_ChannelSetting[size_t(i)].InUse()) target = i;
  if (target < 0) {
    Warn(tr("Exceeded the maximum available channels, please delete some channels before add new one."));
    return;
  }
  int n = 0;
  {
    UpdatingScope updating(m_bUpdating);
    m_iCurChannelRow = target;
    n = AddDsoFiles(target, false);
  }
  if (n <= 0) return;
  LoadDsoSettings();
  RefreshDsoPreview();
  RefreshPage();
  if (n == 1)
    UpdateChannelRow();
  else
    RebuildChannelList();
  // The first channel's row exists only now; its settings become editable.
  RefreshPage();
}

void ZqImportWizardDlg::on_bnChangeDSO_clicked() {
  const int row = m_ui->tbDsoImportView->currentIndex().row();
  if (row < 0 || row >= kChannelSlots || !m_ChannelSetting[size_t(row)].InUse()) return;
  m_iCurChannelRow = row;
  const DsoChannelSetting kept = m_ChannelSetting[size_t(row)];
  m_ChannelSetting[size_t(row)].Reset(row);
  int n = 0;
  {
    UpdatingScope updating(m_bUpdating);
    n = AddDsoFiles(row, true);
  }
  if (n <= 0) {
    m_ChannelSetting[size_t(row)] = kept;
    return;
  }
  RebuildChannelList();
  {
    UpdatingScope updating(m_bUpdating);
    m_ui->tbDsoImportView->selectRow(m_iCurChannelRow);
  }
  LoadDsoSettings();
  RefreshDsoPreview();
  RefreshPage();
}

void ZqImportWizardDlg::on_bnDelDSO_clicked() {
  const int row = m_ui->tbDsoImportView->currentIndex().row();
  if (row < 0 || row >= kChannelSlots || !m_ChannelSetting[size_t(row)].InUse()) return;
  for (int i = row; i + 1 < kChannelSlots; ++i) {
    m_ChannelSetting[size_t(i)] = m_ChannelSetting[size_t(i + 1)];
    m_ChannelSetting[size_t(i)].slot = i;
  }
  m_ChannelSetting[kChannelSlots - 1].Reset(kChannelSlots - 1);
  m_iCurChannelRow = m_ChannelSetting[size_t(row)].InUse() ? row : row - 1;
  RebuildChannelList();
  if (m_iCurChannelRow >= 0) {
    {
      UpdatingScope updating(m_bUpdating);
      m_ui->tbDsoImportView->selectRow(m_iCurChannelRow);
    }
    LoadDsoSettings();
    RefreshDsoPreview();
  }
  RefreshPage();
}

void ZqImportWizardDlg::on_bnApply_clicked() {
  if (m_iCurChannelRow < 0 || m_iCurChannelRow >= kChannelSlots) return;
  const DsoChannelSetting source = m_ChannelSetting[size_t(m_iCurChannelRow)];
  for (DsoChannelSetting& s : m_ChannelSetting) {
    const qint32 slot = s.slot;
    const QString name = s.name, path = s.sourcePath;
    s = source;
    s.slot = slot;
    s.name = name;
    s.sourcePath = path;
  }
  RebuildChannelList();
}

void ZqImportWizardDlg::onDSOSelectionChanged(const QItemSelection&, const QItemSelection&) {
  if (m_bUpdating) return;
  const QModelIndex current = m_ui->tbDsoImportView->currentIndex();
  m_iCurChannelRow = current.isValid() ? current.row() : -1;
  LoadDsoSettings();
  RefreshDsoPreview();
  RefreshPage();
}

void ZqImportWizardDlg::on_ItemChanged() {
  if (m_bUpdating) return;
  RefreshPage();
  if (m_ui->stPageWidget->currentIndex() == 1) {
    RefreshDsoPreview();
    UpdateChannelRow();
  }
}

void ZqImportWizardDlg::on_ItemSelChanged(int) { on_ItemChanged(); }
void ZqImportWizardDlg::on_ItemTextChanged(const QString&) { on_ItemChanged(); }

QList<QStandardItem*> ZqImportWizardDlg::ChannelRowItems(const DsoChannelSetting& s, bool wholeList) const {
  static const char* const kUnits[3] = {"V", "mV", "uV"};
  const QString sep = s.separator == '\t' ? QStringLiteral("  ") : QString(QChar(uchar(s.separator)));
  QList<QStandardItem*> items;
  items << new QStandardItem(QString::number(s.slot)) << new QStandardItem(s.name)
        << new QStandardItem(QLatin1Char('"') + sep + QLatin1Char('"'))
        << new QStandardItem(QLatin1String(kUnits[qBound(0, s.voltUnit, 2)]))
        << new QStandardItem(s.inputType == 0   ? tr("Single End")
                             : s.inputType == 1 ? tr("Diff A")
                                                : tr("Diff B"))
        << new QStandardItem(QString::number(s.dataColumn))
        << new QStandardItem(s.inputType == 0 ? FormatThresholdText(s.thresholdUv)
                             : wholeList      ? QStringLiteral("0")
                                              : QString())
        << new QStandardItem(QString::number(s.startRow))
        << new QStandardItem(s.rateManual ? FormatIntervalText(s.intervalPs)
                                          : QStringLiteral("(%1, %2)").arg(s.rateRefColumn).arg(s.rateRefRow))
        << new QStandardItem(s.triggerManual
                                 ? QString::number(s.triggerRow)
                                 : QStringLiteral("(%1, %2)").arg(s.triggerRefColumn).arg(s.triggerRefRow));
  return items;
}

void ZqImportWizardDlg::RebuildChannelList() {
  UpdatingScope updating(m_bUpdating);
  m_pChannelListModel->removeRows(0, m_pChannelListModel->rowCount());
  SetChannelListTitles();
  for (const DsoChannelSetting& s : m_ChannelSetting)
    if (s.InUse()) m_pChannelListModel->appendRow(ChannelRowItems(s, true));
  FitChannelColumns();
}

void ZqImportWizardDlg::UpdateChannelRow() {
  if (m_iCurChannelRow < 0 || m_iCurChannelRow >= kChannelSlots || !CommitDsoSettings()) return;
  UpdatingScope updating(m_bUpdating);
  const DsoChannelSetting& s = m_ChannelSetting[size_t(m_iCurChannelRow)];
  if (m_pChannelListModel->rowCount() <= m_iCurChannelRow)
    m_pChannelListModel->setRowCount(m_iCurChannelRow + 1);
  const QList<QStandardItem*> items = ChannelRowItems(s, false);
  for (int c = 0; c < items.size(); ++c) {
    if (c == 0 || s.InUse())
      m_pChannelListModel->setItem(m_iCurChannelRow, c, items[c]);
    else
      delete items[c];
  }
}

void ZqImportWizardDlg::RefreshDsoPreview() {
  if (m_iCurChannelRow < 0 || m_iCurChannelRow >= kChannelSlots) return;
  DsoChannelSetting& s = m_ChannelSetting[size_t(m_iCurChannelRow)];
  if (s.sourcePath.isEmpty()) return;
  QFile file(s.sourcePath);
  if (!file.open(QIODevice::ReadOnly)) return;
  UpdatingScope updating(m_bUpdating);
  m_pDsoPreviewModel->clear();
  CommitDsoSettings();
  bool ended = false;
  for (int i = 1; i < s.startRow && !ended; ++i) ended = file.readLine(1 << 20).isEmpty();
  m_pDsoPreviewModel->setColumnCount(10);
  m_pDsoPreviewModel->setRowCount(10);
  int widest = 0;
  const QChar sep = QLatin1Char(s.separator);
  for (int j = 0; j < 10 && !ended; ++j) {
    const QByteArray raw = file.readLine(1 << 20);
    if (raw.isEmpty()) break;
    QString line = QString::fromUtf8(raw);
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    const QStringList fields = ReferenceFields(line, sep);
    if (m_pDsoPreviewModel->columnCount() < fields.size() + 1)
      m_pDsoPreviewModel->setColumnCount(fields.size() + 1);
    m_pDsoPreviewModel->setItem(j, 0, new QStandardItem(QString::number(s.startRow + j)));
    for (int c = 0; c < fields.size(); ++c)
      m_pDsoPreviewModel->setItem(j, c + 1, new QStandardItem(fields[c]));
    widest = qMax(widest, int(fields.size()));
  }
  file.close();
  if (m_ui->raTrigRefer->isChecked()) {
    double value = 0;
    if (ReadReferenceCell(s.sourcePath, s.triggerRefRow, s.triggerRefColumn, s.separator, &value) &&
        std::isfinite(value) && std::fabs(value) < 2e9) {
      s.triggerRow = qMax(int(value + 1), 1);
      m_ui->edTrigPos->setText(QString::number(s.triggerRow));
    }
  }
  bool isNumber = false;
  const int dataColumn = m_ui->edCol->text().trimmed().toInt(&isNumber);
  for (int r = 0; r < m_pDsoPreviewModel->rowCount(); ++r)
    for (int c = 0; c < m_pDsoPreviewModel->columnCount(); ++c)
      if (QStandardItem* item = m_pDsoPreviewModel->item(r, c))
        item->setBackground(isNumber && c == dataColumn ? QBrush(QColor(128, 255, 0))
                                                        : QBrush(Qt::transparent));
  ReadRateReference();
  m_pDsoPreviewModel->setColumnCount(widest + 1);
  QStringList titles{QStringLiteral("R.")};
  for (int k = 1; k <= widest; ++k) titles << QString::number(k);
  m_pDsoPreviewModel->setHorizontalHeaderLabels(titles);
  m_ui->tbPreview->setColumnWidth(0, 25);
}

void ZqImportWizardDlg::on_bnSR_Unit_clicked() {
  m_iDsoRateUnit = m_iDsoRateUnit >= 3 ? 0 : m_iDsoRateUnit + 1;
  RefreshDsoPreview();
  UpdateChannelRow();
  RefreshPage();
}

void ZqImportWizardDlg::on_bnOK_clicked() {
  if (!CheckDemoMode()) return;
  // The settings shown are the selected channel's; take them first.
  if (m_iCurChannelRow >= 0 && m_ChannelSetting[size_t(m_iCurChannelRow)].InUse()) CommitDsoSettings();
  m_strOutputFile.clear();
  for (const DsoChannelSetting& s : m_ChannelSetting) {
    if (s.InUse()) {
      m_strOutputFile = cImportConverter::OutputPathOf(s.sourcePath);
      break;
    }
  }
  if (m_strOutputFile.isEmpty()) {
    Warn(tr("Convert setting is empty!!"));
    return;
  }
  // The page file never replaces one of the files it is made from.
  for (const DsoChannelSetting& s : m_ChannelSetting)
    if (s.InUse() && QFileInfo(s.sourcePath) == QFileInfo(m_strOutputFile))
      m_strOutputFile += QStringLiteral(".KWF");
  if (!ConfirmOutput(m_strOutputFile)) {
    m_strOutputFile.clear();
    return;
  }
  QString reason;
  if (DsoChannelConversion::ConvertDsoChannels(*m_pConverter, m_strOutputFile, m_ChannelSetting.data(),
                                               kChannelSlots, &reason)) {
    accept();
  } else {
    m_strOutputFile.clear();
    Warn(reason);
  }
}
