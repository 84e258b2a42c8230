#include "la/files/LaLogOpenDlg.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStorageInfo>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtEndian>

#include "core/DeviceModelCodes.h"
#include "core/PathUtil.h"
#include "core/RecentList.h"
#include "core/ValueFormat.h"
#include "core/logger/LoggerConversion.h"
#include "la/files/DeviceLoggerFileAccess.h"
#include "la/files/LaLogCvtThread.h"

namespace {

constexpr char kRecentCategory[] = "LALOGOPEN";
constexpr int kHeaderBytes = 146;

QString LogBaseName(const QString& path) {
  QString name = FileNameOfPath(path);
  if (name.endsWith(QLatin1String(".log"), Qt::CaseInsensitive)) name.chop(4);
  return name;
}

QPushButton* Button(const QString& text, const char* icon, QWidget* parent) {
  auto* b = new QPushButton(QIcon(icon), text, parent);
  b->setMinimumWidth(80);
  return b;
}

}  // namespace

LaLogOpenDlg::LaLogOpenDlg(const QString& logPath, QWidget* parent, LaSubWindow* page,
                           LoggerFileAccess* access)
    : QDialog(parent), page_(page), access_(access), logPath_(logPath) {
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  connect(&timer_, &QTimer::timeout, this, &LaLogOpenDlg::onTimer);
  LoadRecentOutputDirs();
  ReadLogInformation();
  UpdateRangeTable();
  SetBusy(false);
}

LaLogOpenDlg::~LaLogOpenDlg() {
  if (thread_) {
    thread_->onForceStop();
    thread_->wait();
    delete thread_;
  }
}

void LaLogOpenDlg::BuildForm() {
  setObjectName("LaLogOpenDlg");
  setWindowTitle(tr("Load LA Logger file (*.log)"));
  setWindowIcon(QIcon(":/icon/res/DORAZ.png"));
  setFont(QFont("Arial", 9));
  resize(733, 700);
  setMinimumSize(700, 700);
  auto* top = new QVBoxLayout(this);

  auto* info = new QGroupBox(tr("Logger file information"), this);
  auto* grid = new QGridLayout(info);
  grid->setColumnMinimumWidth(1, 20);
  lbFileName_ = new QLabel(tr("File name"), info);
  lbStartTime_ = new QLabel(info);
  lbEndTime_ = new QLabel(info);
  lbRecSize_ = new QLabel(info);
  grid->addWidget(lbFileName_, 0, 0, 1, 3);
  grid->addWidget(new QLabel(tr("Start time"), info), 1, 0);
  grid->addWidget(lbStartTime_, 1, 2);
  grid->addWidget(new QLabel(tr("End time"), info), 2, 0);
  grid->addWidget(lbEndTime_, 2, 2);
  grid->addWidget(new QLabel(tr("Record Size"), info), 3, 0);
  grid->addWidget(lbRecSize_, 3, 2);
  grid->setColumnStretch(2, 1);
  top->addWidget(info);

  gbOutputDir_ = new QGroupBox(tr("Output Directory"), this);
  auto* dirRow = new QHBoxLayout(gbOutputDir_);
  dirRow->setSpacing(5);
  dirRow->setContentsMargins(40, 5, 5, 5);
  cbOutputDir_ = new QComboBox(gbOutputDir_);
  cbOutputDir_->setEditable(true);
  cbOutputDir_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  bnBrowse_ = new QToolButton(gbOutputDir_);
  bnBrowse_->setIcon(QIcon(":/icon/res/XWT_Open.png"));
  dirRow->addWidget(cbOutputDir_);
  dirRow->addWidget(bnBrowse_);
  top->addWidget(gbOutputDir_);

  top->addWidget(new QLabel(tr("Select conversion range from Logger file (*.log)"), this));
  tbCvtSel_ = new QTableWidget(0, 5, this);
  tbCvtSel_->setObjectName("tbCvtSel");
  tbCvtSel_->setHorizontalHeaderLabels(
      {tr("Select"), tr("Load File"), tr("Start Time"), tr("End Time"), tr("File Name")});
  tbCvtSel_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tbCvtSel_->horizontalHeader()->setSortIndicatorShown(true);
  tbCvtSel_->verticalHeader()->setCascadingSectionResizes(true);
  top->addWidget(tbCvtSel_, 1);
  loadChoice_ = new QButtonGroup(this);
  loadChoice_->setExclusive(true);

  wdCtrlWidget_ = new QWidget(this);
  auto* ctrl = new QHBoxLayout(wdCtrlWidget_);
  ctrl->setContentsMargins(0, 0, 0, 0);
  bnSelAll_ = Button(tr("Select All"), "", wdCtrlWidget_);
  bnDeSelAll_ = Button(tr("Deselect All"), "", wdCtrlWidget_);
  bnCvt_ = Button(tr("Convert to .KWF File"), ":/icon/res/XWT_Open.png", wdCtrlWidget_);
  bnCancel_ = Button(tr("Cancel"), ":/icon/res/XWT_BTN_CANCEL.png", wdCtrlWidget_);
  ctrl->addWidget(bnSelAll_);
  ctrl->addWidget(bnDeSelAll_);
  ctrl->addStretch(1);
  ctrl->addWidget(bnCvt_);
  ctrl->addWidget(bnCancel_);
  top->addWidget(wdCtrlWidget_);

  wdProcWidget_ = new QWidget(this);
  auto* proc = new QHBoxLayout(wdProcWidget_);
  proc->setContentsMargins(0, 0, 0, 0);
  pbProgress_ = new QProgressBar(wdProcWidget_);
  pbProgress_->setRange(0, 10000);
  pbProgress_->setValue(0);
  pbProgress_->setFormat("%p%");
  bnStop_ = Button(tr("Stop"), ":/icon/res/XWT_Stop.png", wdProcWidget_);
  proc->addWidget(pbProgress_, 1);
  proc->addWidget(bnStop_);
  top->addWidget(wdProcWidget_);

  connect(tbCvtSel_, &QTableWidget::clicked, this, [this] { on_tbCvtSel_clicked(); });
  connect(bnSelAll_, &QPushButton::clicked, this, &LaLogOpenDlg::on_bnSelAll_clicked);
  connect(bnDeSelAll_, &QPushButton::clicked, this, &LaLogOpenDlg::on_bnDeSelAll_clicked);
  connect(bnCvt_, &QPushButton::clicked, this, &LaLogOpenDlg::on_bnCvt_clicked);
  connect(bnCancel_, &QPushButton::clicked, this, &LaLogOpenDlg::on_bnCancel_clicked);
  connect(bnBrowse_, &QToolButton::clicked, this, &LaLogOpenDlg::on_bnBrowse_clicked);
}

QString LaLogOpenDlg::FormatLogTime(quint64 value, int formatCode) {
  const QDateTime t = formatCode == 6151 ? QDateTime::fromSecsSinceEpoch(qint64(value)).toLocalTime()
                                         : QDateTime::fromSecsSinceEpoch(qint64(quint32(value)));
  return t.toString("yyyy-MM-dd hh:mm:ss");
}

QString LaLogOpenDlg::FreeSpaceText(double gigabytes) {
  return QLocale(QLocale::English).toString(gigabytes, 'g', gigabytes <= 1 ? 2 : 3);
}

void LaLogOpenDlg::LoadRecentOutputDirs() {
  QStringList recent;
  if (ReadRecentList(kRecentCategory, recent))
    for (const QString& dir : recent)
      if (!dir.isEmpty()) cbOutputDir_->addItem(dir);
}

void LaLogOpenDlg::ReadLogInformation() {
  DeviceLoggerFileAccess device;
  LoggerFileAccess& access = access_ ? *access_ : device;
  auto giveUp = [&] {
    access.ReadFile(nullptr);
    access.Close();
  };
  if (!access.Init()) return giveUp();
  uchar header[kHeaderBytes] = {};
  const QByteArray path8 = logPath_.toUtf8();
  if (!access.ReadFile(path8.constData()) || access.ReadHeader(header, kHeaderBytes) != kHeaderBytes)
    return giveUp();
  formatCode_ = qFromLittleEndian<quint16>(header + 36);
  if (formatCode_ != 6150 && formatCode_ != 6151) {
    formatCode_ = 6150;
    return giveUp();
  }
  productFamily_ = ModelFamilyOfCode(qFromLittleEndian<qint32>(header + 60));
  const int sections = int(qMin<quint32>(qFromLittleEndian<quint32>(header + 90), 100000));
  lbFileName_->setText(logPath_);
  lbStartTime_->setText(FormatLogTime(qFromLittleEndian<quint64>(header + 48), formatCode_));
  lbEndTime_->setText(FormatLogTime(qFromLittleEndian<quint64>(header + 40), formatCode_));
  lbRecSize_->setText(FormatByteSize(qint64(qFromLittleEndian<quint64>(header + 68))));
  access.ReadFile(nullptr);

  int rows = sections;
  if (sections > 1) {
    // A last section that never got data is not offered.
    QByteArray head(128, char(0xFF));
    if (!access.SplitFileRead(path8.constData(), sections - 1, head.data(), 128) ||
        head == QByteArray(128, char(0xFF)))
      rows = sections - 1;
  }
  tbCvtSel_->setRowCount(rows);
  for (int i = 0; i < rows; ++i) {
    uchar record[32] = {};
    access.SplitFileInfo(path8.constData(), i, record);
    auto* check = new QTableWidgetItem();
    check->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    check->setCheckState(Qt::Checked);
    tbCvtSel_->setItem(i, 0, check);
    auto* radio = new QRadioButton(tbCvtSel_);
    loadChoice_->addButton(radio, i);
    tbCvtSel_->setCellWidget(i, 1, radio);
    tbCvtSel_->setItem(
        i, 2, new QTableWidgetItem(FormatLogTime(qFromLittleEndian<quint64>(record + 8), formatCode_)));
    tbCvtSel_->setItem(
        i, 3, new QTableWidgetItem(FormatLogTime(qFromLittleEndian<quint64>(record + 0), formatCode_)));
    tbCvtSel_->setItem(i, 4, new QTableWidgetItem(QString()));
    access.ReadFile(nullptr);
  }
  baseName_ = LogBaseName(logPath_);
  suffixDigits_ = QString::number(rows).size();
  suffixFormat_ = QStringLiteral("_%0%1d").arg(suffixDigits_);
  logValid_ = true;
  access.Close();

  const QString beside = DirectoryOfPath(logPath_);
  cbOutputDir_->addItem(beside);
  cbOutputDir_->setCurrentText(beside);
  tbCvtSel_->resizeColumnsToContents();
  tbCvtSel_->setColumnWidth(4, QFontMetrics(font()).horizontalAdvance(baseName_ + suffixFormat_) + 5);
}

void LaLogOpenDlg::UpdateRangeTable() {
  int firstChecked = -1;
  bool radioOnUnchecked = false;
  for (int i = 0; i < tbCvtSel_->rowCount(); ++i) {
    QTableWidgetItem* check = tbCvtSel_->item(i, 0);
    QTableWidgetItem* name = tbCvtSel_->item(i, 4);
    auto* radio = qobject_cast<QRadioButton*>(tbCvtSel_->cellWidget(i, 1));
    const bool on = check && check->checkState() == Qt::Checked;
    if (on) {
      if (name && name->text().isEmpty())
        name->setText(baseName_ + (i > 0 ? QStringLiteral("_%1").arg(i, suffixDigits_, 10, QLatin1Char('0'))
                                         : QString()));
      if (firstChecked < 0) firstChecked = i;
    } else {
      if (name && !name->text().isEmpty()) name->setText(QString());
      if (radio && radio->isChecked()) radioOnUnchecked = true;
    }
    if (radio) radio->setEnabled(on);
  }
  if (firstChecked >= 0 && (radioOnUnchecked || loadChoice_->checkedId() < 0)) {
    QSignalBlocker block(loadChoice_->button(firstChecked));
    loadChoice_->button(firstChecked)->setChecked(true);
  }
  bnCvt_->setEnabled(firstChecked >= 0);
}

void LaLogOpenDlg::on_tbCvtSel_clicked() { UpdateRangeTable(); }

void LaLogOpenDlg::SetAllChecked(bool on) {
  for (int i = 0; i < tbCvtSel_->rowCount(); ++i)
    if (QTableWidgetItem* check = tbCvtSel_->item(i, 0))
      check->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  UpdateRangeTable();
}

void LaLogOpenDlg::on_bnSelAll_clicked() { SetAllChecked(true); }
void LaLogOpenDlg::on_bnDeSelAll_clicked() { SetAllChecked(false); }
void LaLogOpenDlg::on_bnCancel_clicked() { QDialog::reject(); }

void LaLogOpenDlg::reject() {
  // Escape and the title bar's close button wait for a running conversion.
  if (!thread_) QDialog::reject();
}

void LaLogOpenDlg::closeEvent(QCloseEvent* event) {
  if (thread_)
    event->ignore();
  else
    QDialog::closeEvent(event);
}

void LaLogOpenDlg::on_bnBrowse_clicked() {
  QString dir = QFileDialog::getExistingDirectory(this, tr("Select Directory"), cbOutputDir_->currentText(),
                                                  QFileDialog::ShowDirsOnly);
  if (dir.isEmpty()) return;
  if (!dir.endsWith('/') && !dir.endsWith('\\')) dir += '/';
  cbOutputDir_->setCurrentText(NormalizePath(dir));
}

void LaLogOpenDlg::SetBusy(bool busy) {
  tbCvtSel_->setEnabled(!busy);
  wdCtrlWidget_->setVisible(!busy);
  wdProcWidget_->setVisible(busy);
  gbOutputDir_->setEnabled(!busy);
  if (busy)
    timer_.start(1000);
  else
    timer_.stop();
}

void LaLogOpenDlg::on_bnCvt_clicked() {
  const QString dir = cbOutputDir_->currentText();
  if (dir.isEmpty()) {
    QMessageBox::warning(this, tr("Error"), tr("Output directory not found") + "!", QMessageBox::Ok);
    return;
  }
  // The free space of the volume that holds the output folder; an
  // unknown one reads as negative.
  const QStorageInfo storage(dir);
  const double free = storage.isValid() ? double(storage.bytesAvailable()) / 1024 / 1024 / 1024 : -1;
  if (free < 5.0) {
    QMessageBox box(
        QMessageBox::Warning, tr("Low Disk Space"),
        tr("The selected output directory has less than 5GB of available disk space, which may not "
           "be sufficient to fully save the file. Do you want to continue?") +
            "\r\n\t" + tr("Available") + QStringLiteral(": %1 GB").arg(FreeSpaceText(free)),
        QMessageBox::Yes | QMessageBox::Cancel, this);
    if (box.exec() != QMessageBox::Yes) return;
  }
  ranges_.clear();
  for (int i = 0; i < tbCvtSel_->rowCount(); ++i)
    if (tbCvtSel_->item(i, 0) && tbCvtSel_->item(i, 0)->checkState() == Qt::Checked) ranges_.append(i);
  const int loadIndex = loadChoice_->checkedId();

  // Page files of the chosen sections already in the folder are replaced
  // only after one question.
  const int sectionCount = [&] {
    DeviceLoggerFileAccess device;
    return LoggerConversion::ReadLoggerSectionCount(access_ ? *access_ : device, logPath_);
  }();
  QString stem = NormalizePath(dir + "/" + FileNameOfPath(logPath_));
  if (stem.endsWith(QLatin1String(".log"), Qt::CaseInsensitive)) stem.chop(4);
  QStringList existing;
  for (int g : ranges_) {
    const QString target = LoggerConversion::NumberedFileName(stem, g, sectionCount) + ".KWF";
    if (QFileInfo::exists(target)) existing << target;
  }
  if (!existing.isEmpty()) {
    QMessageBox box(QMessageBox::Question, tr("File Exists"),
                    (existing.size() == 1 ? existing.first() : tr("%1 page files").arg(existing.size())) +
                        " " + tr("already exists, do you wish to overwrite?"),
                    QMessageBox::Yes | QMessageBox::Cancel, this);
    if (box.exec() != QMessageBox::Yes) return;
  }

  if (!page_) return;
  lastError_ = 0;
  thread_ = new LaLogCvtThread(logPath_, dir, &ranges_, loadIndex, page_, access_);
  connect(thread_, &LaLogCvtThread::sig_ThreadFinish, this, &LaLogOpenDlg::onProcThreadFinished,
          Qt::QueuedConnection);
  connect(bnStop_, &QPushButton::clicked, thread_, &LaLogCvtThread::onForceStop, Qt::QueuedConnection);
  LaLogCvtThread::ShowStart(pbProgress_, ranges_.size());
  dotCounter_ = 3;
  SetBusy(true);
  thread_->start(QThread::InheritPriority);
}

void LaLogOpenDlg::onTimer() {
  LaLogCvtThread::ShowProgress(pbProgress_, thread_, ranges_.size(), &dotCounter_);
}

void LaLogOpenDlg::onProcThreadFinished(QString strLoadFileName, int iFileCnt, bool fForceStop, bool fCvtOK) {
  if (thread_) {
    lastError_ = thread_->ErrorCode();
    thread_->wait();
    thread_->deleteLater();
    thread_ = nullptr;
  }
  if (lastError_ != 0) {
    pbProgress_->setValue(0);
    QMessageBox::critical(this, tr("Conversion Failed") + "!",
                          LoggerConversion::LoggerConvertErrorText(lastError_), QMessageBox::Ok);
    SetBusy(false);
    return;
  }
  pbProgress_->setFormat(QStringLiteral("100% (%1!)").arg(tr("Finished")));
  pbProgress_->setValue(10000);
  if (fForceStop) {
    SetBusy(false);
    return;
  }
  QString report = tr("Conversion finished") + "!\r\n\r\n" + tr("Log") + ":\r\n\t" + ElidePath(logPath_, 32) +
                   "\r\n\r\n" + tr("Converted to") + " " + QString::number(iFileCnt) + " .KWF " +
                   tr("File(s)");
  if (!fCvtOK)
    report +=
        "\r\n\r\n" +
        tr("Note: Logger waveform content is too large to be fully converted, the waveform will be truncated "
           "for loading. Please adjust the sampling rate appropriately, recommended setting is 5 to 10 times "
           "the frequency of the DUT signals.");
  QMessageBox box(fCvtOK ? QMessageBox::Information : QMessageBox::Warning, tr("Conversion Finished") + "!",
                  report, QMessageBox::NoButton, this);
  box.addButton(QMessageBox::Ok)->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
  box.exec();
  loadedFilePath_ = strLoadFileName;
  AddRecentListItem(kRecentCategory, cbOutputDir_->currentText());
  timer_.stop();
  accept();
}
