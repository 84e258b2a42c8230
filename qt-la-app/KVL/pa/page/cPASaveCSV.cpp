#include "pa/page/cPASaveCSV.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "core/PathUtil.h"
#include "core/RecentList.h"
#include "core/report/InsertFileNameSuffix.h"
#include "pa/page/Ui_cPASaveCSV.h"
#include "widgets/zQMessageBox.h"

namespace {

constexpr char kRecentCategory[] = "SaveCSV";
constexpr int kMaxFilesWithoutQuestion = 20;

// A number typed into one of the edits; 0 when it is not one.
int EditNumber(const QLineEdit* edit) { return edit->text().trimmed().toInt(); }

int MinusOneKeepingZero(int value) { return value == 0 ? 0 : value - 1; }

void SelectByData(QComboBox* box, int data) {
  const int index = box->findData(data);
  box->setCurrentIndex(index < 0 ? 0 : index);
}

}  // namespace

cPASaveCSV::cPASaveCSV(cPASaveCSVDat data, QWidget* parent) : QDialog(parent), ui(new Ui_cPASaveCSV) {
  ui->setupUi(this);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  ui->FileSaveGroup->setStyleSheet(QStringLiteral("QGroupBox{border:none}"));
  m_bConfirmOverwrite = true;
  m_SaveDat = data;

  if ((m_SaveDat.nRangeMode & cPASaveCSVDat::kRangeModeMask) == 0) {
    ui->m_cbRangeFrom->addItem(tr("Buffer Head"), 0);
    ui->m_cbRangeTo->addItem(tr("Buffer End"), 0);
    if (const quint8* valid = m_SaveDat.pCursorValid) {
      for (int letter = 0; letter < 26; ++letter) {
        if (!valid[letter]) continue;
        const QString text = tr("Cursor") + QLatin1Char(' ') + QChar('A' + letter);
        ui->m_cbRangeFrom->addItem(text, 'A' + letter);
        ui->m_cbRangeTo->addItem(text, 'A' + letter);
      }
    }
    ui->m_ckLimitSize->hide();
    ui->m_spLimitSize->hide();
    ui->m_stLimitSize->hide();
  }

  ui->m_spLimitSize->setRange(16, 8192);
  ui->m_spLimitSize->setSingleStep(1);
  ui->m_spLimitSize->setValue(int(m_SaveDat.nLimitSize));
  ui->m_ckLimitSize->setChecked(m_SaveDat.bLimitSize);

  const quint64 show = m_SaveDat.nShowMask, check = m_SaveDat.nCheckMask;
  ui->ckSaveTime_s->setVisible(show & cPASaveCSVDat::kTimeInSeconds);
  ui->ckIncludeTimeUnit->setVisible(show & cPASaveCSVDat::kTimeUnitText);
  ui->m_cbAdvReport->setVisible(show & cPASaveCSVDat::kAdvanceReport);
  ui->ckIncludeRowNum->setVisible(show & cPASaveCSVDat::kRowNumber);
  ui->m_cbSeparateTS->setVisible(show & cPASaveCSVDat::kSeparateTimestamp);
  ui->ckSaveDuration_s->setVisible(show & cPASaveCSVDat::kDurationNs);
  ui->ckIncTimestamp->setVisible(show & cPASaveCSVDat::kTimestampInfo);
  ui->ckSaveTime_s->setChecked(check & cPASaveCSVDat::kTimeInSeconds);
  ui->ckIncludeTimeUnit->setChecked(check & cPASaveCSVDat::kTimeUnitText);
  ui->ckIncludeRowNum->setChecked(check & cPASaveCSVDat::kRowNumber);
  ui->ckSaveDuration_s->setChecked(check & cPASaveCSVDat::kDurationNs);
  ui->ckIncTimestamp->setChecked(check & cPASaveCSVDat::kTimestampInfo);
  if (!(show & cPASaveCSVDat::kTimestampInfo)) {
    ui->ckIncludeTimeUnit->setEnabled(false);
    ui->ckSaveDuration_s->setEnabled(false);
  }

  if (m_SaveDat.nLinesPerFile < 1 || m_SaveDat.nTotalRows < 1) m_SaveDat.SetDefault();

  m_SaveDat.nFileType = 1;
  ui->cbFileType->blockSignals(true);
  ui->cbFileType->setCurrentIndex(1);
  ui->cbFileType->blockSignals(false);
  ui->cbFileType->setEnabled(false);

  // Every export from here is text: an HTML name is offered as CSV.
  QString& name = m_SaveDat.strFileName;
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot >= 0 && name.mid(dot + 1).compare(QLatin1String("html"), Qt::CaseInsensitive) == 0)
    name = name.left(dot) + QStringLiteral(".csv");

  UpdateDataToForm();
  UpdateUi();

  ui->cbSaveFileName->clear();
  ui->cbSaveFileName->addItem(m_SaveDat.strFileName);
  QStringList recent;
  if (ReadRecentList(kRecentCategory, recent)) ui->cbSaveFileName->addItems(recent);
  ui->cbSaveFileName->setCurrentIndex(0);

  QMetaObject::connectSlotsByName(this);
}

cPASaveCSV::~cPASaveCSV() { delete ui; }

void cPASaveCSV::UpdateDataToForm() {
  const cPASaveCSVDat& d = m_SaveDat;
  ui->cbSaveFileName->setEditText(d.strFileName);
  ui->m_rbSaveSplit->setChecked(d.bSaveSplit);
  ui->m_rbSaveRange->setChecked(d.bSaveRange);
  ui->m_rbSaveAll->setChecked(!d.bSaveSplit && !d.bSaveRange);
  UpdateUi();
  ui->m_txtTotalLines->setText(QString::number(d.nTotalRows));
  ui->m_edSaveSplit_Lines->setText(QString::number(d.nLinesPerFile));
  ui->m_cbAdvReport->setChecked(d.bAdvanceReport);
  ui->m_cbSeparateTS->setChecked(d.bSeparateTimestamp);
  ui->m_gbColSelect->setChecked(d.bColumnRange);
  ui->m_gbRangeSel->setChecked(d.bRowRange);
  ui->m_ckLimitSize->setChecked(d.bLimitSize);
  ui->m_spLimitSize->setValue(int(d.nLimitSize));

  const bool rows = (d.nRangeMode & cPASaveCSVDat::kRangeModeMask) == cPASaveCSVDat::kRangeByRows;
  if (!d.bSaveRange) {
    ui->m_edRowFrom->setText(QStringLiteral("1"));
    ui->m_edRowTo->setText(QString::number(d.nTotalRows));
    ui->m_cbRangeFrom->setCurrentIndex(0);
    ui->m_cbRangeTo->setCurrentIndex(0);
  } else if (!rows) {
    SelectByData(ui->m_cbRangeFrom, d.nRangeFrom);
    SelectByData(ui->m_cbRangeTo, d.nRangeTo);
  } else if (d.bRowRange) {
    ui->m_edRowFrom->setText(QString::number(d.nRangeFrom + 1));
    ui->m_edRowTo->setText(QString::number(d.nRangeTo + 1));
  } else {
    ui->m_edRowFrom->setText(QStringLiteral("1"));
    ui->m_edRowTo->setText(QString::number(d.nTotalRows));
  }
  ui->m_edColFrom->setText(QString::number(d.bColumnRange ? d.nColumnFrom + 1 : 1));
  ui->m_edColTo->setText(QString::number(d.bColumnRange ? d.nColumnTo + 1 : d.nTotalColumns));
}

quint64 cPASaveCSV::CheckMaskOfForm() const {
  quint64 mask = 0;
  if (ui->ckSaveTime_s->isChecked()) mask |= cPASaveCSVDat::kTimeInSeconds;
  if (ui->ckIncludeTimeUnit->isChecked()) mask |= cPASaveCSVDat::kTimeUnitText;
  if (ui->m_cbAdvReport->isChecked()) mask |= cPASaveCSVDat::kAdvanceReport;
  if (ui->ckIncludeRowNum->isChecked()) mask |= cPASaveCSVDat::kRowNumber;
  if (ui->m_cbSeparateTS->isChecked()) mask |= cPASaveCSVDat::kSeparateTimestamp;
  if (ui->ckSaveDuration_s->isChecked()) mask |= cPASaveCSVDat::kDurationNs;
  if (ui->ckIncTimestamp->isChecked()) mask |= cPASaveCSVDat::kTimestampInfo;
  return mask;
}

void cPASaveCSV::UpdateDataToRecord() {
  cPASaveCSVDat& d = m_SaveDat;
  d.strFileName = ui->cbSaveFileName->currentText();
  d.bSaveSplit = ui->m_rbSaveSplit->isChecked();
  d.bSaveRange = ui->m_rbSaveRange->isChecked();
  d.nLinesPerFile = EditNumber(ui->m_edSaveSplit_Lines);
  d.bAdvanceReport = ui->m_cbAdvReport->isChecked();
  d.bSeparateTimestamp = ui->m_cbSeparateTS->isChecked();
  d.bColumnRange = ui->m_gbColSelect->isChecked();
  d.bRowRange = ui->m_gbRangeSel->isChecked();
  d.bLimitSize = ui->m_ckLimitSize->isChecked();
  d.nLimitSize = quint32(ui->m_spLimitSize->value());
  d.nCheckMask = CheckMaskOfForm();
  d.bReserved = false;
  const quint32 mode = d.nRangeMode & cPASaveCSVDat::kRangeModeMask;
  if (mode == cPASaveCSVDat::kRangeByRows) {
    d.nRangeFrom = d.bRowRange ? MinusOneKeepingZero(EditNumber(ui->m_edRowFrom)) : -1;
    d.nRangeTo = d.bRowRange ? MinusOneKeepingZero(EditNumber(ui->m_edRowTo)) : -1;
  } else if (mode == 0) {
    d.nRangeFrom = ui->m_cbRangeFrom->currentData().toInt();
    d.nRangeTo = ui->m_cbRangeTo->currentData().toInt();
  }
  d.nColumnFrom = d.bColumnRange ? MinusOneKeepingZero(EditNumber(ui->m_edColFrom)) : -1;
  d.nColumnTo = d.bColumnRange ? MinusOneKeepingZero(EditNumber(ui->m_edColTo)) : -1;
}

void cPASaveCSV::UpdateUi() {
  const bool range = ui->m_rbSaveRange->isChecked();
  ui->m_edSaveSplit_Lines->setEnabled(ui->m_rbSaveSplit->isChecked());
  ui->m_gbRangeSel->setEnabled(range);
  ui->m_gbColSelect->setEnabled(range);
  ui->m_spLimitSize->setEnabled(ui->m_ckLimitSize->isChecked());
  ui->m_stLimitSize->setEnabled(ui->m_ckLimitSize->isChecked());

  const bool rows = (m_SaveDat.nRangeMode & cPASaveCSVDat::kRangeModeMask) == cPASaveCSVDat::kRangeByRows;
  ui->m_gbRangeSel->setTitle(rows ? tr("Select Row Number") : tr("Select Range"));
  ui->m_cbRangeFrom->setVisible(!rows);
  ui->m_cbRangeTo->setVisible(!rows);
  ui->m_edRowFrom->setVisible(rows);
  ui->m_edRowTo->setVisible(rows);

  if (!m_SaveDat.bShowColumnSelect) {
    ui->m_gbColSelect->hide();
    ui->m_gbRangeSel->setCheckable(false);
  }
  if (!m_SaveDat.bShowRowRange) {
    ui->m_gbRangeSel->hide();
    if (!m_SaveDat.bShowColumnSelect) ui->m_rbSaveRange->hide();
  }
  ui->FileSaveGroup->setVisible(m_SaveDat.bHtmlAllowed);
  if (m_SaveDat.bHtmlAllowed) ui->gbNormal->hide();
  adjustSize();
}

void cPASaveCSV::Warn(const QString& text) {
  QMessageBox::warning(this, tr("Save to TXT/CSV"), text, QMessageBox::Ok);
}

bool cPASaveCSV::CheckRanges() {
  const bool rows = (m_SaveDat.nRangeMode & cPASaveCSVDat::kRangeModeMask) == cPASaveCSVDat::kRangeByRows;
  if (ui->m_gbRangeSel->isChecked() && rows) {
    const int from = EditNumber(ui->m_edRowFrom), to = EditNumber(ui->m_edRowTo);
    if (from < 1 || from > to || to > m_SaveDat.nTotalRows) {
      Warn(tr("Select row range error!\n\nThe validate row range is 1-%1").arg(m_SaveDat.nTotalRows));
      return false;
    }
  }
  if (ui->m_gbColSelect->isChecked()) {
    const int from = EditNumber(ui->m_edColFrom), to = EditNumber(ui->m_edColTo);
    if (from < 1 || from > to || to > m_SaveDat.nTotalColumns) {
      Warn(tr("Select column range error!\n\nThe validate column range is 1-%1").arg(m_SaveDat.nTotalColumns));
      return false;
    }
  }
  return true;
}

void cPASaveCSV::on_bnOK_clicked() {
  if (ui->m_rbSaveRange->isChecked() && !CheckRanges()) return;

  const QString path = ui->cbSaveFileName->currentText();
  const bool split = ui->m_rbSaveSplit->isChecked();
  if (split) {
    qint64 lines = EditNumber(ui->m_edSaveSplit_Lines);
    if (lines <= 0) lines = 1;
    const qint64 files = (qint64(m_SaveDat.nTotalRows) + lines - 1) / lines;
    if (files > kMaxFilesWithoutQuestion) {
      zQMessageBox box(this);
      box.SetIcon(QMessageBox::Warning);
      box.setWindowTitle(tr("Warning"));
      box.SetExtraText(tr("The report will be saved as %1 files, do you wish to continue?").arg(files));
      QPushButton* yes = box.AddButton(tr("Yes"), QMessageBox::YesRole);
      QPushButton* no = box.AddButton(tr("No"), QMessageBox::NoRole);
      yes->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
      no->setIcon(QIcon(":/icon/res/XWT_BTN_CANCEL.png"));
      yes->setFont(QFont(QStringLiteral("Arial"), 9));
      no->setFont(QFont(QStringLiteral("Arial"), 9));
      if (box.exec() != QMessageBox::YesRole) return;
    }
  }

  const QString checked = split && path.contains(QLatin1Char('.')) ? InsertFileNameSuffix(path, 0) : path;
  if (m_bConfirmOverwrite && QFileInfo::exists(checked)) {
    const QMessageBox::StandardButton answer =
        QMessageBox::warning(this, tr("Confirm File Save"),
                             checked + QLatin1Char(' ') + tr("already exists.\nDo you want to replace it?"),
                             QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes) return;
  }

  if (!DirectoryOfPathExists(path)) {
    QMessageBox box(QMessageBox::Warning, tr("Save path not exist"), tr("The save path does not exist!"),
                    QMessageBox::NoButton, this);
    QPushButton* ok = box.addButton(tr("OK"), QMessageBox::AcceptRole);
    ok->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
    ok->setFont(QFont(QStringLiteral("Arial"), 9));
    box.exec();
    return;
  }
  UpdateDataToRecord();
  AddRecentListItem(kRecentCategory, path);
  m_SaveDat.bCsv = QFileInfo(path).completeSuffix().toUpper() == QLatin1String("CSV");
  accept();
}

void cPASaveCSV::on_m_btnBrowse_clicked() {
  const QString file = QFileDialog::getSaveFileName(this, tr("Save Text file"), ui->cbSaveFileName->currentText(),
                                                    tr("Text File (*.txt);;Comma Separated Values (*.csv)"));
  if (file.isEmpty()) return;
  ui->cbSaveFileName->setEditText(file);
  m_bConfirmOverwrite = false;
}

void cPASaveCSV::on_bnCancel_clicked() { reject(); }
void cPASaveCSV::on_m_rbSaveAll_clicked() { UpdateUi(); }
void cPASaveCSV::on_m_rbSaveSplit_clicked() { UpdateUi(); }
void cPASaveCSV::on_m_rbSaveRange_clicked() { UpdateUi(); }
void cPASaveCSV::on_m_gbRangeSel_clicked() { UpdateUi(); }
void cPASaveCSV::on_m_gbColSelect_clicked() { UpdateUi(); }
void cPASaveCSV::on_cbFileType_currentIndexChanged(int) { UpdateUi(); }

void cPASaveCSV::on_ckIncTimestamp_clicked() {
  const bool on = ui->ckIncTimestamp->isChecked();
  for (QCheckBox* box : {ui->ckSaveTime_s, ui->ckSaveDuration_s, ui->ckIncludeTimeUnit, ui->m_cbSeparateTS})
    box->setEnabled(on);
}

void cPASaveCSV::on_m_ckLimitSize_clicked(bool checked) {
  ui->m_spLimitSize->setEnabled(checked);
  ui->m_stLimitSize->setEnabled(checked);
}

void cPASaveCSV::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QDialog::changeEvent(event);
}
