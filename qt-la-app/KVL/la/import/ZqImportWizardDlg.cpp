#include "la/import/ZqImportWizardDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QMessageBox>
#include <QResizeEvent>
#include <QStandardItemModel>

#include "la/import/ImportReaders.h"
#include "la/import/ZqImportWizardForm.h"
#include "la/import/cImportConverter.h"
#include "widgets/FilePrompts.h"

namespace {

constexpr int kPageFormat = 0;
constexpr int kPageDso = 1;
constexpr int kPageText = 2;

}  // namespace

ZqImportWizardDlg::ZqImportWizardDlg(const DsoChannelSetting* initial, int count, bool demoMode,
                                     QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<ZqImportWizardForm>()) {
  m_ui->Setup(this);
  setWindowTitle(tr("Import Setting Dialog"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  for (int i = 0; i < kChannelSlots; ++i) m_ChannelSetting[size_t(i)].Reset(i);
  for (int i = 0; i < qBound(0, count, kChannelSlots) && initial; ++i)
    m_ChannelSetting[size_t(i)] = initial[i];

  m_pChannelListModel = new QStandardItemModel(0, 10, this);
  m_pDsoPreviewModel = new QStandardItemModel(this);
  m_pTextPreviewModel = new QStandardItemModel(this);
  m_pConverter = std::make_unique<cImportConverter>();
  m_bDemoMode = demoMode;
  m_ui->tbDsoImportView->setModel(m_pChannelListModel);
  m_ui->tbPreview->setModel(m_pDsoPreviewModel);
  m_ui->tbPreview_2->setModel(m_pTextPreviewModel);
  ConnectControls();

  m_ui->ltFileFormat->addItems({tr("Digital Data - Agilent LA Module CSV text file (*.csv)"),
                                tr("Digital Data - Tektronix TLA Data Exchange Format (*.txt)"),
                                tr("Digital Data - LA Text File (*.txt)"),
                                tr("Analog Data - DSO Text File (*.txt | *.csv)"),
                                tr("Digital Data - Other Text File (*.txt)")});
  m_ui->ltFileFormat->setCurrentRow(-1);
  m_ui->cbThreshold->addItems({QStringLiteral("1.490V"), QStringLiteral("1.600V")});
  m_ui->cbVoltUnit->addItems({QStringLiteral("V"), QStringLiteral("mV"), QStringLiteral("uV")});
  SetChannelListTitles();
  FitChannelColumns();

  m_ui->raComma_2->setChecked(true);
  m_ui->raSRRefer_2->setChecked(true);
  m_ui->edOtherSep_2->setText(QStringLiteral(","));
  m_ui->edSampleRate_2->setText(QStringLiteral("1"));
  m_ui->raComma->setChecked(true);
  m_ui->raSingleEnd->setChecked(true);
  m_ui->raSRManual->setChecked(true);
  m_ui->raTrigManual->setChecked(true);
  m_ui->edCol->setStyleSheet(QStringLiteral("QLineEdit:Enabled{background:%1};").arg("rgb(128, 255, 0)"));
  m_ui->stPageWidget->setCurrentIndex(kPageFormat);
  RefreshPage();
}

ZqImportWizardDlg::~ZqImportWizardDlg() = default;

void ZqImportWizardDlg::ConnectControls() {
  const ZqImportWizardForm& f = *m_ui;
  auto button = [this](QAbstractButton* b, void (ZqImportWizardDlg::*slot)()) {
    connect(b, &QAbstractButton::clicked, this, slot);
  };
  button(f.bnBrowse, &ZqImportWizardDlg::on_bnBrowse_clicked);
  button(f.bnNext, &ZqImportWizardDlg::on_bnNext_clicked);
  button(f.bnOK, &ZqImportWizardDlg::on_bnOK_clicked);
  button(f.bnPrevious, &ZqImportWizardDlg::on_bnPrevious_clicked);
  button(f.bnAddDSO, &ZqImportWizardDlg::on_bnAddDSO_clicked);
  button(f.bnDelDSO, &ZqImportWizardDlg::on_bnDelDSO_clicked);
  button(f.bnChangeDSO, &ZqImportWizardDlg::on_bnChangeDSO_clicked);
  button(f.bnSR_Unit, &ZqImportWizardDlg::on_bnSR_Unit_clicked);
  button(f.bnApply, &ZqImportWizardDlg::on_bnApply_clicked);
  button(f.bnCancel, &ZqImportWizardDlg::on_bnCancel_clicked);
  button(f.bnCancel_2, &ZqImportWizardDlg::on_bnCancel_2_clicked);
  button(f.bnCancel_3, &ZqImportWizardDlg::on_bnCancel_3_clicked);
  button(f.bnOK_2, &ZqImportWizardDlg::on_bnOK_2_clicked);
  button(f.bnPrevious_2, &ZqImportWizardDlg::on_bnPrevious_2_clicked);
  button(f.bnSR_Unit_2, &ZqImportWizardDlg::on_bnSR_Unit_2_clicked);
  connect(f.ltFileFormat, &QListWidget::currentRowChanged, this,
          &ZqImportWizardDlg::on_ltFileFormat_currentRowChanged);
  connect(f.ltFileFormat, &QListWidget::doubleClicked, this,
          &ZqImportWizardDlg::on_ltFileFormat_doubleClicked);
  connect(f.stPageWidget, &QStackedWidget::currentChanged, this,
          &ZqImportWizardDlg::on_stPageWidget_currentChanged);
  connect(f.cbFileName, &QComboBox::currentTextChanged, this, [this] { RefreshPage(); });

  for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
           f.raComma, f.raSemi, f.raSpace, f.raTab, f.raOtherSep, f.raSingleEnd, f.raDiff_A, f.raDiff_B,
           f.raSRManual, f.raSRRefer, f.raTrigManual, f.raTrigRefer, f.raSRRefer_2, f.raSRManual_2,
           f.raComma_2, f.raSemi_2, f.raSpace_2, f.raTab_2, f.raOtherSep_2})
    button(b, &ZqImportWizardDlg::on_ItemChanged);
  for (QLineEdit* e : {f.edCol, f.edRow, f.edOtherSep, f.edSampleRate, f.edSR_Col, f.edSR_Row, f.edTrigPos,
                       f.edTR_Col, f.edTR_Row, f.edSampleRate_2})
    connect(e, &QLineEdit::textChanged, this, &ZqImportWizardDlg::on_ItemTextChanged);
  connect(f.cbThreshold, &QComboBox::currentTextChanged, this, &ZqImportWizardDlg::on_ItemTextChanged);
  connect(f.cbVoltUnit, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &ZqImportWizardDlg::on_ItemSelChanged);
  connect(f.spRefColumn, qOverload<int>(&QSpinBox::valueChanged), this,
          &ZqImportWizardDlg::on_ItemSelChanged);
  connect(f.spStartRow, qOverload<int>(&QSpinBox::valueChanged), this, &ZqImportWizardDlg::on_ItemSelChanged);
  connect(f.tbDsoImportView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &ZqImportWizardDlg::onDSOSelectionChanged);
}

bool ZqImportWizardDlg::GetImportedFile(QString& path) const {
  if (m_strOutputFile.isEmpty()) return false;
  path = m_strOutputFile;
  return true;
}

QString ZqImportWizardDlg::UnitText(int unit) {
  static const char* const kUnits[4] = {"GHz", "MHz", "KHz", "Hz"};
  return QString::fromLatin1(kUnits[qBound(0, unit, 3)]);
}

bool ZqImportWizardDlg::CheckDemoMode() {
  if (!m_bDemoMode) return true;
  QMessageBox::warning(this, tr("Demo Mode"), tr("Import function is not supported in Demo mode!"));
  return false;
}

void ZqImportWizardDlg::Warn(const QString& text, const QString& title) {
  QMessageBox::warning(this, title.isEmpty() ? tr("Error") : title, text);
}

bool ZqImportWizardDlg::ConfirmOutput(const QString& path) { return AskOverwriteFile(path, this); }

void ZqImportWizardDlg::RefreshPage() {
  const ZqImportWizardForm& f = *m_ui;
  const int page = f.stPageWidget->currentIndex();
  if (page == kPageFormat) {
    const int row = f.ltFileFormat->currentRow();
    const bool twoStep = row == kLaText || row == kDsoText;
    f.bnNext->setText(twoStep ? tr("Next") + QStringLiteral(" >>") : tr("Process"));
    const bool dso = row == kDsoText;
    f.cbFileName->setEnabled(!dso);
    f.bnBrowse->setEnabled(!dso);
    f.bnNext->setEnabled(dso || !f.cbFileName->currentText().isEmpty());
  } else if (page == kPageDso) {
    const bool selected = m_pChannelListModel->rowCount() > 0 && m_iCurChannelRow != -1;
    f.wdDsoImportSetting->setEnabled(selected);
    f.edOtherSep->setEnabled(f.raOtherSep->isChecked());
    f.edSR_Row->setEnabled(f.raSRRefer->isChecked());
    f.edSR_Col->setEnabled(f.raSRRefer->isChecked());
    f.edSampleRate->setEnabled(f.raSRManual->isChecked());
    f.bnSR_Unit->setEnabled(f.raSRManual->isChecked());
    f.lbThreshold->setEnabled(f.raSingleEnd->isChecked());
    f.cbThreshold->setEnabled(f.raSingleEnd->isChecked());
    f.edTR_Row->setEnabled(f.raTrigRefer->isChecked());
    f.edTR_Col->setEnabled(f.raTrigRefer->isChecked());
    f.edTrigPos->setEnabled(f.raTrigManual->isChecked());
    f.tbPreview->setEnabled(selected);
    f.bnSR_Unit->setText(UnitText(m_iDsoRateUnit));
    FitChannelColumns();
  } else if (page == kPageText) {
    f.edOtherSep_2->setEnabled(f.raOtherSep_2->isChecked());
    f.spRefColumn->setEnabled(f.raSRRefer_2->isChecked());
    f.edSampleRate_2->setEnabled(f.raSRManual_2->isChecked());
    f.bnSR_Unit_2->setText(UnitText(m_iTextRateUnit));
    PreviewTextFile();
  }
  QWidget* current = f.stPageWidget->currentWidget();
  if (current && isVisible()) {
    const int width = current->sizeHint().width() - (page == kPageFormat ? 100 : 0);
    resize(qMax(width, minimumSizeHint().width()), height());
  }
}

void ZqImportWizardDlg::SetChannelListTitles() {
  static const char* const kTitles[10] = {"CH",       "Src File",  "Sep. by",   "Unit",     "Type",
                                          "Data Col", "Threshold", "Start Row", "Time Ref", "Trig. Pos"};
  QStringList titles;
  for (const char* t : kTitles) titles << tr(t);
  m_pChannelListModel->setColumnCount(10);
  m_pChannelListModel->setHorizontalHeaderLabels(titles);
}

void ZqImportWizardDlg::FitChannelColumns() {
  const QFontMetrics metrics(font());
  const int columns = m_pChannelListModel->columnCount();
  QVector<int> widths;
  int sum = 0;
  for (int c = 0; c < columns; ++c) {
    widths << metrics.horizontalAdvance(m_pChannelListModel->headerData(c, Qt::Horizontal).toString());
    sum += widths.back();
  }
  const int available = m_ui->tbDsoImportView->width() - 10;
  if (sum <= 0 || available <= 0) return;
  for (int c = 0; c < columns; ++c)
    m_ui->tbDsoImportView->setColumnWidth(c, int(qint64(available) * widths[c] / sum));
  m_ui->tbPreview->setColumnWidth(0, 25);
}

void ZqImportWizardDlg::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FitChannelColumns();
}

void ZqImportWizardDlg::on_bnBrowse_clicked() {
  const QString file =
      QFileDialog::getOpenFileName(this, tr("Select Source File"), QDir::currentPath(),
                                   tr("Text File (*.txt);;Comma Separated Values (*.csv);;All Files(*.*)"));
  if (file.isEmpty()) return;
  m_ui->cbFileName->setEditText(file);
  RefreshPage();
}

void ZqImportWizardDlg::on_bnNext_clicked() {
  if (!CheckDemoMode()) return;
  const int row = m_ui->ltFileFormat->currentRow();
  const QString path = m_ui->cbFileName->currentText();
  if (path.isEmpty() && row != kDsoText) {
    Warn(tr("The file path is empty!"));
    return;
  }
  if (row < 0 || row > kOtherText) {
    Warn(tr("File import failed, please re-verify the source file format."));
    return;
  }
  if (row == kDsoText) {
    m_ui->stPageWidget->setCurrentIndex(kPageDso);
    return;
  }
  m_strOutputFile = cImportConverter::OutputPathOf(path);
  if (row == kLaText) {
    m_ui->stPageWidget->setCurrentIndex(kPageText);
    return;
  }
  if (!ConfirmOutput(m_strOutputFile)) return;
  bool ok = false;
  if (row == kAgilentCsv)
    ok = ReadAgilentCsv(*m_pConverter, path, m_strOutputFile);
  else if (row == kTlaVectors)
    ok = ReadTlaVectors(*m_pConverter, path, m_strOutputFile);
  else
    ok = ReadOtherText(*m_pConverter, path, m_strOutputFile);
  if (ok)
    accept();
  else
    Warn(tr("File import failed, please re-verify the source file format."));
}

void ZqImportWizardDlg::on_bnPrevious_clicked() { m_ui->stPageWidget->setCurrentIndex(kPageFormat); }
void ZqImportWizardDlg::on_bnPrevious_2_clicked() { m_ui->stPageWidget->setCurrentIndex(kPageFormat); }
void ZqImportWizardDlg::on_ltFileFormat_currentRowChanged(int) { RefreshPage(); }
void ZqImportWizardDlg::on_ltFileFormat_doubleClicked(const QModelIndex&) { on_bnNext_clicked(); }
void ZqImportWizardDlg::on_bnCancel_clicked() { reject(); }
void ZqImportWizardDlg::on_bnCancel_2_clicked() { reject(); }
void ZqImportWizardDlg::on_bnCancel_3_clicked() { reject(); }

void ZqImportWizardDlg::on_stPageWidget_currentChanged(int) {
  QWidget* current = m_ui->stPageWidget->currentWidget();
  if (current && isVisible()) resize(current->sizeHint());
  RefreshPage();
}
