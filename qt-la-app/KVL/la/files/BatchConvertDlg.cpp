#include "la/files/BatchConvertDlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/PathUtil.h"
#include "core/RecentList.h"
#include "core/ViewerMode.h"
#include "la/files/BatchConvertParam.h"
#include "la/files/BatchConvertThread.h"

namespace {
QString ForwardSlashes(QString path) { return path.replace('\\', '/'); }

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}
}  // namespace

BatchConvertDlg::BatchConvertDlg(QWidget* parent) : QDialog(parent) {
  BuildForm();
  filter_ = QStringLiteral("%1 files (*%2 | *.LAW)").arg("Sylvanter", ".KWF");
  pbProgress_->setRange(0, 10000);
  savedViewerMode_ = IsViewerMode();
  SetViewerMode(true);
  connect(&timer_, &QTimer::timeout, this, &BatchConvertDlg::onProgressTimer);
  raFileExtCsv_->setChecked(true);
  raUseOwnSetting_->setChecked(true);
  ckOneFile_->setChecked(false);
  edFileSeperator_->setText("//========%FileName%");
  ckSaveTimeCol_->setChecked(true);
  ckSaveHeader_->setChecked(true);
  bnStop_->hide();
  onUpdateUI();
  QStringList recent;
  if (ReadRecentList("BatchOutputDir", recent)) cbOutputDir_->addItems(recent);
  recent.clear();
  if (ReadRecentList("BatchTemplateFile", recent)) cbTemplateFile_->addItems(recent);
}

BatchConvertDlg::~BatchConvertDlg() {
  StopAndJoin();
  SetViewerMode(savedViewerMode_);
}

void BatchConvertDlg::BuildForm() {
  setWindowTitle(tr("Batch Report Save Dialog"));
  setWindowIcon(QIcon(":/icon/res/XRN/BatchRptSave.png"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont("Arial", font().pointSize()));
  resize(570, 657);
  auto* layout = new QVBoxLayout(this);

  auto* files = new QHBoxLayout;
  listFile_ = Named(new QListWidget(this), "listFile");
  listFile_->setSelectionMode(QAbstractItemView::SingleSelection);
  files->addWidget(listFile_);
  auto* fileButtons = new QVBoxLayout;
  bnSelDir_ = Named(new QPushButton(tr("Select Directory"), this), "bnSelDir");
  bnSelFile_ = Named(new QPushButton(tr("Select File(s)"), this), "bnSelFile");
  bnRemoveSel_ = Named(new QPushButton(tr("Remove Selected"), this), "bnRemoveSel");
  bnMoveUp_ = Named(new QPushButton(tr("Move Up"), this), "bnMoveUp");
  bnMoveDown_ = Named(new QPushButton(tr("Move Down"), this), "bnMoveDown");
  for (QPushButton* b : {bnSelDir_, bnSelFile_, bnRemoveSel_, bnMoveUp_, bnMoveDown_})
    fileButtons->addWidget(b);
  fileButtons->addStretch();
  files->addLayout(fileButtons);
  layout->addLayout(files);

  layout->addWidget(Named(new QLabel(tr("Report Output Directory"), this), "label"));
  auto* output = new QHBoxLayout;
  cbOutputDir_ = Named(new QComboBox(this), "cbOutputDir");
  cbOutputDir_->setEditable(true);
  cbOutputDir_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  cbOutputDir_->lineEdit()->setFont(font());
  bnSelOutputDir_ = Named(new QToolButton(this), "bnSelOutputDir");
  bnSelOutputDir_->setText("...");
  output->addWidget(cbOutputDir_);
  output->addWidget(bnSelOutputDir_);
  layout->addLayout(output);

  auto* options = Named(new QGroupBox(tr("Report Save Options"), this), "gbOption");
  auto* grid = new QGridLayout(options);
  grid->addWidget(Named(new QLabel(tr("File Ext.:"), options), "label_3"), 0, 0);
  raFileExtCsv_ = Named(new QRadioButton(".csv", options), "raFileExtCsv");
  raFileExtTxt_ = Named(new QRadioButton(".txt", options), "raFileExtTxt");
  auto* extGroup = new QHBoxLayout;
  extGroup->addWidget(raFileExtCsv_);
  extGroup->addWidget(raFileExtTxt_);
  extGroup->addStretch();
  grid->addLayout(extGroup, 0, 1, 1, 2);
  // The two setting sources are one choice, apart from the extension's.
  auto* source = new QWidget(options);
  auto* sourceLayout = new QVBoxLayout(source);
  sourceLayout->setContentsMargins(0, 0, 0, 0);
  raUseOwnSetting_ =
      Named(new QRadioButton(tr("Save decode report using file native decode settings"), source),
            "raUseOwnSetting");
  raUseTemplate_ =
      Named(new QRadioButton(tr("Save decode report using template file decode settings"), source),
            "raUseTemplate");
  sourceLayout->addWidget(raUseOwnSetting_);
  sourceLayout->addWidget(raUseTemplate_);
  grid->addWidget(source, 1, 0, 1, 3);
  cbTemplateFile_ = Named(new QComboBox(options), "cbTemplateFile");
  cbTemplateFile_->setEditable(true);
  cbTemplateFile_->lineEdit()->setFont(font());
  bnSelTemplateFile_ = Named(new QPushButton("...", options), "bnSelTemplateFile");
  grid->addWidget(cbTemplateFile_, 2, 0, 1, 2);
  grid->addWidget(bnSelTemplateFile_, 2, 2);
  ckOneFile_ = Named(new QCheckBox(tr("Save all reports in 1 file"), options), "ckOneFile");
  grid->addWidget(ckOneFile_, 3, 0, 1, 3);
  lbFileSeparate_ = Named(new QLabel(tr("File Separate by"), options), "lbFileSeparate");
  edFileSeperator_ = Named(new QLineEdit(options), "edFileSeperator");
  bnAddSepSyntax_ = Named(new QToolButton(options), "bnAddSepSyntax");
  bnAddSepSyntax_->setIcon(QIcon(":/icon/res/AddCross.png"));
  bnAddSepSyntax_->setText("+");
  bnAddSepSyntax_->setPopupMode(QToolButton::InstantPopup);
  separatorMenu_ = new QMenu(bnAddSepSyntax_);
  separatorMenu_->addAction(tr("Add New Line (\\n)"))->setData(0);
  separatorMenu_->addAction(tr("Add File Name (%FileName%)"))->setData(1);
  bnAddSepSyntax_->setMenu(separatorMenu_);
  grid->addWidget(lbFileSeparate_, 4, 0);
  grid->addWidget(edFileSeperator_, 4, 1);
  grid->addWidget(bnAddSepSyntax_, 4, 2);
  ckSaveTimeCol_ = Named(new QCheckBox(tr("Save Timestamp Information"), options), "ckSaveTimeCol");
  ckSaveHeader_ = Named(new QCheckBox(tr("Save Header Information"), options), "ckSaveHeader");
  grid->addWidget(ckSaveTimeCol_, 5, 0, 1, 3);
  grid->addWidget(ckSaveHeader_, 6, 0, 1, 3);
  layout->addWidget(options);

  pbProgress_ = Named(new QProgressBar(this), "pbProgress");
  pbProgress_->setTextVisible(true);
  layout->addWidget(pbProgress_);
  auto* buttons = new QHBoxLayout;
  bnOK_ = Named(new QPushButton(tr("Start Convert"), this), "bnOK");
  bnStop_ = Named(new QPushButton(tr("Stop"), this), "bnStop");
  bnCancel_ = Named(new QPushButton(tr("Close"), this), "bnCancel");
  buttons->addStretch();
  buttons->addWidget(bnOK_);
  buttons->addWidget(bnStop_);
  buttons->addWidget(bnCancel_);
  layout->addLayout(buttons);

  connect(bnSelDir_, &QPushButton::clicked, this, &BatchConvertDlg::on_bnSelDir_clicked);
  connect(bnSelFile_, &QPushButton::clicked, this, &BatchConvertDlg::on_bnSelFile_clicked);
  connect(bnRemoveSel_, &QPushButton::clicked, this, &BatchConvertDlg::on_bnRemoveSel_clicked);
  connect(bnMoveUp_, &QPushButton::clicked, this, &BatchConvertDlg::on_bnMoveUp_clicked);
  connect(bnMoveDown_, &QPushButton::clicked, this, &BatchConvertDlg::on_bnMoveDown_clicked);
  connect(bnSelOutputDir_, &QToolButton::clicked, this, &BatchConvertDlg::on_bnSelOutputDir_clicked);
  connect(bnSelTemplateFile_, &QPushButton::clicked, this, &BatchConvertDlg::on_bnSelTemplateFile_clicked);
  connect(bnOK_, &QPushButton::clicked, this, &BatchConvertDlg::on_bnOK_clicked);
  connect(bnStop_, &QPushButton::clicked, this, &BatchConvertDlg::on_bnStop_clicked);
  connect(bnCancel_, &QPushButton::clicked, this, &BatchConvertDlg::on_bnCancel_clicked);
  connect(listFile_, &QListWidget::currentRowChanged, this, &BatchConvertDlg::on_listFile_currentRowChanged);
  connect(separatorMenu_, &QMenu::triggered, this, &BatchConvertDlg::on_AddFileSepActionClicked);
  for (QAbstractButton* b :
       std::initializer_list<QAbstractButton*>{raUseOwnSetting_, raUseTemplate_, ckOneFile_})
    connect(b, &QAbstractButton::clicked, this, &BatchConvertDlg::onUpdateUI);
}

QStringList BatchConvertDlg::Captures() const {
  QStringList paths;
  for (int i = 0; i < listFile_->count(); ++i) paths << listFile_->item(i)->text();
  return paths;
}

void BatchConvertDlg::AddCaptures(const QStringList& paths) {
  for (const QString& path : paths) {
    auto* item = new QListWidgetItem(path, listFile_);
    item->setToolTip(path);
  }
  onUpdateUI();
}

void BatchConvertDlg::onUpdateUI() {
  const bool oneFile = ckOneFile_->isChecked();
  edFileSeperator_->setEnabled(oneFile && !busy_);
  bnAddSepSyntax_->setEnabled(oneFile && !busy_);
  lbFileSeparate_->setEnabled(oneFile && !busy_);
  const bool useTemplate = raUseTemplate_->isChecked();
  cbTemplateFile_->setEnabled(useTemplate && !busy_);
  bnSelTemplateFile_->setEnabled(useTemplate && !busy_);
  const int row = listFile_->currentRow(), count = listFile_->count();
  bnMoveUp_->setEnabled(!busy_ && count > 0 && row > 0);
  bnMoveDown_->setEnabled(!busy_ && count > 0 && row >= 0 && row < count - 1);
}

void BatchConvertDlg::on_listFile_currentRowChanged(int) { onUpdateUI(); }

void BatchConvertDlg::on_bnSelDir_clicked() {
  const QString folder =
      QFileDialog::getExistingDirectory(this, QString(), QString(), QFileDialog::ShowDirsOnly);
  if (folder.isEmpty()) return;
  QStringList paths;
  for (const QString& name :
       QDir(folder).entryList({"*.KWF", "*.law"}, QDir::Files, QDir::NoSort | QDir::IgnoreCase))
    paths << ToBackslashPath(folder + "/" + name);
  AddCaptures(paths);
  if (cbOutputDir_->currentText().isEmpty()) cbOutputDir_->setEditText(ToBackslashPath(folder));
}

void BatchConvertDlg::on_bnSelFile_clicked() {
  const QStringList files = QFileDialog::getOpenFileNames(this, tr("Open File"), ".", filter_);
  QStringList paths;
  for (const QString& file : files) paths << ToBackslashPath(file);
  AddCaptures(paths);
}

void BatchConvertDlg::on_bnRemoveSel_clicked() {
  const int row = listFile_->currentRow();
  if (row >= 0) delete listFile_->takeItem(row);
  onUpdateUI();
}

void BatchConvertDlg::on_bnMoveUp_clicked() {
  const int row = listFile_->currentRow();
  if (row <= 0) return;
  listFile_->insertItem(row - 1, listFile_->takeItem(row));
  listFile_->setCurrentRow(row - 1);
  listFile_->setFocus();
  onUpdateUI();
}

void BatchConvertDlg::on_bnMoveDown_clicked() {
  const int row = listFile_->currentRow();
  if (row < 0 || row >= listFile_->count() - 1) return;
  listFile_->insertItem(row + 1, listFile_->takeItem(row));
  listFile_->setCurrentRow(row + 1);
  listFile_->setFocus();
  onUpdateUI();
}

void BatchConvertDlg::on_bnSelOutputDir_clicked() {
  const QString folder =
      QFileDialog::getExistingDirectory(this, QString(), QString(), QFileDialog::ShowDirsOnly);
  if (!folder.isEmpty()) cbOutputDir_->setEditText(ToBackslashPath(folder));
}

void BatchConvertDlg::on_bnSelTemplateFile_clicked() {
  const QString file = QFileDialog::getOpenFileName(this, tr("Open Template File"), ".", filter_);
  if (!file.isEmpty()) cbTemplateFile_->setEditText(ToBackslashPath(file));
  onUpdateUI();
}

void BatchConvertDlg::on_AddFileSepActionClicked(QAction* pAction) {
  if (!pAction) return;
  const int what = pAction->data().toInt();
  if (what == 0) edFileSeperator_->setText(edFileSeperator_->text() + "\\n");
  if (what == 1) edFileSeperator_->setText(edFileSeperator_->text() + "%FileName%");
}

void BatchConvertDlg::SetBusy(bool busy) {
  busy_ = busy;
  for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    if (w != bnOK_ && w != pbProgress_ && w != bnStop_) w->setEnabled(!busy);
  bnOK_->setVisible(!busy);
  bnStop_->setVisible(busy);
  if (!busy) onUpdateUI();
}

void BatchConvertDlg::on_bnOK_clicked() {
  if (busy_) return;
  const QString output = cbOutputDir_->currentText().trimmed();
  // Reports written to the root of the file system are never what was
  // meant: an output folder must be given.
  if (output.isEmpty()) {
    QMessageBox::warning(this, windowTitle(), tr("Please select the report output directory."));
    return;
  }
  stop_ = false;
  AddRecentListItem("BatchOutputDir", output);
  if (!cbTemplateFile_->currentText().isEmpty())
    AddRecentListItem("BatchTemplateFile", cbTemplateFile_->currentText());
  errorText_.clear();
  SetBusy(true);

  BatchConvertParam job;
  job.captures = Captures();
  for (QString& path : job.captures) path = ForwardSlashes(path);
  job.csv = raFileExtCsv_->isChecked();
  job.oneFile = ckOneFile_->isChecked();
  job.saveTimestamp = ckSaveTimeCol_->isChecked();
  job.useTemplate = raUseTemplate_->isChecked();
  job.saveHeader = ckSaveHeader_->isChecked();
  job.outputFolder = NormalizePath(ForwardSlashes(output) + "/");
  if (!job.outputFolder.endsWith('/')) job.outputFolder += '/';
  job.separator = edFileSeperator_->text();
  job.templateFile = ForwardSlashes(cbTemplateFile_->currentText());

  auto* worker = new BatchConvertThread(job, &stop_);
  worker_ = worker;
  connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  connect(worker, &QThread::finished, this, &BatchConvertDlg::on_BatchFinished);
  connect(worker, &QThread::finished, &timer_, &QTimer::stop);
  connect(worker, &BatchConvertThread::sig_UpdateProgress, this, &BatchConvertDlg::on_UpdateProgress,
          Qt::QueuedConnection);
  connect(worker, &BatchConvertThread::sig_Error, this, &BatchConvertDlg::on_Error, Qt::QueuedConnection);
  connect(this, &BatchConvertDlg::sig_RequestProgressUpdate, worker,
          &BatchConvertThread::onRequestProgressUpdate, Qt::QueuedConnection);
  worker->start(QThread::InheritPriority);
  timer_.start(200);
}

void BatchConvertDlg::on_bnStop_clicked() { stop_ = true; }

void BatchConvertDlg::on_bnCancel_clicked() { close(); }

void BatchConvertDlg::onProgressTimer() { emit sig_RequestProgressUpdate(); }

void BatchConvertDlg::on_UpdateProgress(int iFileIdx, int iStep, int iDecodeIdx, int iChCount,
                                        double dbProgress) {
  QString text = tr("File") + QStringLiteral(" %1/%2 -").arg(iFileIdx).arg(listFile_->count());
  const QString percent = QString::number(dbProgress, 'f', 2);
  switch (iStep) {
    case 0:
      text += tr("Loading File") + QStringLiteral("...%1%").arg(percent);
      break;
    case 1:
      text += tr("Processing Decode") +
              QStringLiteral(" (%1/%2)...%3%").arg(iDecodeIdx).arg(iChCount).arg(percent);
      break;
    case 2:
      text += tr("Saving Decode Report") +
              QStringLiteral(" (%1/%2)...%3%").arg(iDecodeIdx).arg(iChCount).arg(percent);
      break;
    case 3:
      text += tr("Finished") + "!";
      break;
    default:
      break;
  }
  pbProgress_->setFormat(text);
  pbProgress_->setValue(int(dbProgress * 100));
}

void BatchConvertDlg::on_Error(int iErrorCode, QString strFile) {
  switch (iErrorCode) {
    case BatchConvertThread::kInternalError:
      errorText_ += tr("Internal Error") + "\n";
      break;
    case BatchConvertThread::kTemplateOpenError:
      errorText_ += tr("Template File Open Error, ") + strFile + "\n";
      break;
    case BatchConvertThread::kFileOpenError:
      errorText_ += tr("File Open Error, ") + strFile + "\n";
      break;
    case BatchConvertThread::kDecodeError:
      errorText_ += tr("Decode Error, ") + strFile + "\n";
      break;
    default:
      break;
  }
}

void BatchConvertDlg::on_BatchFinished() {
  // Progress and errors the worker sent last are queued before this.
  QCoreApplication::sendPostedEvents(this);
  SetBusy(false);
  // A run stopped because the dialog closes ends without a box.
  if (closing_) return;
  QMessageBox box(this);
  QPushButton* ok = box.addButton(tr("OK"), QMessageBox::AcceptRole);
  ok->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
  ok->setFont(QFont("Arial", 9));
  if (!errorText_.isEmpty()) {
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(tr("Error While Saving Reports..."));
    box.setText(errorText_);
  } else {
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(tr("Finish"));
    box.setText(stop_ ? tr("Conversion Stopped!!") : tr("Conversion Finished!!"));
  }
  box.exec();
}

void BatchConvertDlg::StopAndJoin() {
  if (!worker_) return;
  closing_ = true;
  stop_ = true;
  // The worker asks the GUI thread for its page steps: serve them while
  // waiting, or neither side would move.
  while (worker_ && !worker_->wait(20)) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // Its last progress, errors and the end arrive as queued calls.
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  if (busy_) SetBusy(false);
}

void BatchConvertDlg::closeEvent(QCloseEvent* event) {
  if (busy_) StopAndJoin();
  QDialog::closeEvent(event);
}

void BatchConvertDlg::reject() {
  if (busy_) StopAndJoin();
  QDialog::reject();
}
