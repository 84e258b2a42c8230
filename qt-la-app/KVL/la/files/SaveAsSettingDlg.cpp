#include "la/files/SaveAsSettingDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/PathUtil.h"
#include "core/ProgramConfig.h"
#include "core/RecentList.h"
#include "core/cEnvFile.h"
#include "pages/VirtualSubWindow.h"

namespace {

const SaveAsSettingDlg::Format kFormats[SaveAsSettingDlg::kFormatCount] = {
    {"Sylvanter files (*.KWF)", "WFM_FILE", ".KWF", "Sylvanter files (*.KWF)"},
    {"Transitional Text File (*.txt)", "TRANS_TXT", ".txt", nullptr},
    {"Text File (*.txt)", "TXT_FILE", ".txt", nullptr},
    {"Matlab Array File (*.m)", "MATLAB_FILE", ".m", nullptr},
    {"Binary Data File (*.bin)", "BIN_FILE", ".bin", "Binary Data File (.bin)"},
    {"Sylvanter files + Report file (*.KWF + *.TXT)", "WFM_FILE", ".KWF", "Sylvanter files (*.KWF)"},
    {"Value Change Dump (*.vcd)", "VCD_FILE", ".vcd", nullptr},
    {"Timestamp Binary File (.bin [64b time + 16b data])", "TR16_BIN_FILE", ".bin",
     "Binary Data File (.bin)"},
    {"Timestamp Binary File (.bin [64b time + 32b data])", "TR32_BIN_FILE", ".bin",
     "Binary Data File (.bin)"},
    {"Timestamp Binary File (.bin [64b time + 64b data])", "TR64_BIN_FILE", ".bin",
     "Binary Data File (.bin)"},
    {"Timestamp Binary File (.bin [64b time + 128b data])", "TR128_BIN_FILE", ".bin",
     "Binary Data File (.bin)"},
};

const char* const kKeyFormat = "SAVEAS_FILESEL";
const char* const kKeyRangeStart = "SAVEAS_RANGESTART";
const char* const kKeyRangeEnd = "SAVEAS_RANGEEND";
const char* const kKeyNoHeader = "SAVEAS_NINCHEADER";
const char* const kKeyNoTimeColumn = "SAVEAS_NINCTIMECOL";
const char* const kKeyTimeUnits = "SAVEAS_TIMEUNITS";
const char* const kKeyUnitText = "SAVEAS_UNITTEXT";
const char* const kKeySettingOnly = "SAVEAS_SETTINGONLY";

QLabel* Label(const QString& text, const char* name, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setFont(QFont("Arial", 10));
  return label;
}

QCheckBox* Check(const QString& text, const char* name, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(name);
  return box;
}

// Folder part of a path, up to its last "/" or "\"; empty when it has none.
QString FolderOf(const QString& path) {
  const int cut = qMax(path.lastIndexOf('/'), path.lastIndexOf('\\'));
  return cut < 0 ? QString() : path.left(cut + 1);
}

}  // namespace

const SaveAsSettingDlg::Format& SaveAsSettingDlg::FormatAt(int index) {
  return kFormats[qBound(0, index, kFormatCount - 1)];
}

QString SaveAsSettingDlg::EstimateText(qint64 bytes) {
  constexpr qint64 kGiB = qint64(1) << 30;
  if (bytes <= kGiB) return QString();
  return QString::number(double(bytes) / double(kGiB), 'g', 3) + "GB";
}

QString SaveAsSettingDlg::PathWithExtension(const QString& name, int format) {
  const QString ext = QString::fromLatin1(FormatAt(format).extension);
  return name.endsWith(ext, Qt::CaseSensitive) ? name : name + ext;
}

SaveAsSettingDlg::SaveAsSettingDlg(int recordCount, const QString& fileName, QWidget* parent)
    : QDialog(parent), paForm_(true), recordCount_(recordCount), fileName_(fileName) {
  settingsFile_ = ::SettingsFilePath("UserEnv_PA.zqr");
  BuildForm();
  cbFileType_->addItem(tr(kFormats[0].text));
  if (recordCount > 0) {
    edRangeStart_->setText("1");
    edRangeEnd_->setText(QString::number(recordCount));
  } else {
    for (QWidget* w : std::initializer_list<QWidget*>{edRangeStart_, edRangeEnd_, edSaveRangeTxt_,
                                                      edRangeStartTxt_, edRangeEndTxt_})
      w->setEnabled(false);
  }
  cbRangeStart_->hide();
  cbRangeEnd_->hide();
  wdSaveOption_->hide();
  ckUseTimeS_->hide();
  bnLast_->hide();
  building_ = false;
  LoadRecentNames(true);
  UpdateOptionView();
  bnOK_->setFocus();
}

SaveAsSettingDlg::SaveAsSettingDlg(const bool* cursorFlags, const QString& fileName, QWidget* parent,
                                   VirtualSubWindow* page)
    : QDialog(parent), paForm_(false), fileName_(fileName), page_(page) {
  settingsFile_ = ::SettingsFilePath("UserEnv_LA.zqr");
  BuildForm();
  for (int i = 0; i < kFormatCount; ++i)
    cbFileType_->addItem(i == 0 || i == 5 ? tr(kFormats[i].text) : QString::fromLatin1(kFormats[i].text));
  edRangeStart_->hide();
  edRangeEnd_->hide();
  cbRangeStart_->addItem(tr("Buffer Start"), 0);
  cbRangeEnd_->addItem(tr("Buffer End"), 0);
  for (int i = 0; i < 26; ++i) {
    if (!cursorFlags || !cursorFlags[i]) continue;
    const QString name = QStringLiteral("Cursor ") + QChar('A' + i);
    cbRangeStart_->addItem(name, 'A' + i);
    cbRangeEnd_->addItem(name, 'A' + i);
  }
  ckIncludeHeader_->setChecked(true);
  ckIncludeTime_->setChecked(true);
  ckUseTimeS_->setChecked(false);
  ckIncludeTimeUnit_->setChecked(false);
  ckSaveSettingOnly_->setChecked(false);
  building_ = false;
  LoadRecentNames(true);
  UpdateOptionView();
  bnOK_->setFocus();
}

void SaveAsSettingDlg::BuildForm() {
  setWindowTitle(tr("Save Waveform"));
  setWindowIcon(QIcon(":/icon/res/XWT_Saveas.png"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  resize(499, 600);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Label(tr("Select a file format"), "label", this));
  cbFileType_ = new QComboBox(this);
  cbFileType_->setObjectName("cbFileType");
  layout->addWidget(cbFileType_);
  auto* estimate = new QHBoxLayout;
  lbEstSizeTitle_ = Label(tr("Estimate File Size:"), "lbEstSizeTitle", this);
  lbEstSize_ = Label("128 kB", "lbEstSize", this);
  estimate->addWidget(lbEstSizeTitle_);
  estimate->addWidget(lbEstSize_);
  estimate->addStretch();
  layout->addLayout(estimate);

  layout->addWidget(Label(tr("Enter a file name or browse"), "label_2", this));
  auto* name = new QHBoxLayout;
  cbFileDir_ = new QComboBox(this);
  cbFileDir_->setObjectName("cbFileDir");
  cbFileDir_->setEditable(true);
  cbFileDir_->setInsertPolicy(QComboBox::NoInsert);
  cbFileDir_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  bnBrowse_ = new QToolButton(this);
  bnBrowse_->setObjectName("bnBrowse");
  bnBrowse_->setIcon(QIcon(":/icon/res/FileBrowse32.png"));
  bnBrowse_->setText("...");
  name->addWidget(cbFileDir_);
  name->addWidget(bnBrowse_);
  layout->addLayout(name);

  edSaveRangeTxt_ = Label(tr("Save range"), "edSaveRangeTxt", this);
  layout->addWidget(edSaveRangeTxt_);
  auto* range = new QGridLayout;
  edRangeStartTxt_ = Label(tr("From"), "edRangeStartTxt", this);
  edRangeEndTxt_ = Label(tr("To"), "edRangeEndTxt", this);
  edRangeStart_ = new QLineEdit(this);
  edRangeStart_->setObjectName("edRangeStart");
  edRangeEnd_ = new QLineEdit(this);
  edRangeEnd_->setObjectName("edRangeEnd");
  cbRangeStart_ = new QComboBox(this);
  cbRangeStart_->setObjectName("cbRangeStart");
  cbRangeEnd_ = new QComboBox(this);
  cbRangeEnd_->setObjectName("cbRangeEnd");
  range->addWidget(edRangeStartTxt_, 0, 0);
  range->addWidget(edRangeStart_, 0, 1);
  range->addWidget(cbRangeStart_, 0, 2);
  range->addWidget(edRangeEndTxt_, 1, 0);
  range->addWidget(edRangeEnd_, 1, 1);
  range->addWidget(cbRangeEnd_, 1, 2);
  layout->addLayout(range);

  wdSaveOption_ = new QWidget(this);
  wdSaveOption_->setObjectName("wdSaveOption");
  auto* options = new QVBoxLayout(wdSaveOption_);
  options->setContentsMargins(0, 0, 0, 0);
  options->addWidget(Label(tr("Save option"), "label_6", wdSaveOption_));
  ckIncludeHeader_ = Check(tr("Include information header"), "ckIncludeHeader", wdSaveOption_);
  ckIncludeTime_ = Check(tr("Include timestamp column"), "ckIncludeTime", wdSaveOption_);
  ckUseTimeS_ = Check(tr("Use S as time unit"), "ckUseTimeS", wdSaveOption_);
  ckIncludeTimeUnit_ = Check(tr("Include time unit text"), "ckIncludeTimeUnit", wdSaveOption_);
  for (QCheckBox* box : {ckIncludeHeader_, ckIncludeTime_, ckUseTimeS_, ckIncludeTimeUnit_})
    options->addWidget(box);
  layout->addWidget(wdSaveOption_);
  ckSaveSettingOnly_ = Check(tr("Save settings only (without waveform data)"), "ckSaveSettingOnly", this);
  layout->addWidget(ckSaveSettingOnly_);
  layout->addStretch();

  auto* buttons = new QHBoxLayout;
  bnLast_ = new QPushButton(QIcon(":/image/res/LoadLastEnv.png"), tr("Restore Last Settings"), this);
  bnLast_->setObjectName("bnLast");
  bnOK_ = new QPushButton(QIcon(":/icon/res/XWT_BTN_OK.png"), tr("OK"), this);
  bnOK_->setObjectName("bnOK");
  bnOK_->setDefault(true);
  bnCancel_ = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), tr("Cancel"), this);
  bnCancel_->setObjectName("bnCancel");
  buttons->addWidget(bnLast_);
  buttons->addStretch();
  buttons->addWidget(bnOK_);
  buttons->addWidget(bnCancel_);
  layout->addLayout(buttons);
  QMetaObject::connectSlotsByName(this);
}

void SaveAsSettingDlg::LoadRecentNames(bool initial) {
  const QString before = cbFileDir_->currentText();
  QStringList recent;
  ReadRecentList(QString::fromLatin1(FormatAt(cbFileType_->currentIndex()).recentCategory), recent);
  recent.removeAll(QString());
  const bool was = building_;
  building_ = true;
  cbFileDir_->clear();
  cbFileDir_->addItems(recent);
  if (!fileName_.isEmpty())
    cbFileDir_->setEditText(fileName_);
  else if (initial)
    cbFileDir_->setEditText(recent.isEmpty() ? before : recent.first());
  else
    cbFileDir_->setEditText(before);
  building_ = was;
}

void SaveAsSettingDlg::UpdateOptionView() {
  if (!paForm_) {
    const int format = cbFileType_->currentIndex();
    const int start = cbRangeStart_->currentData().toInt();
    const int end = cbRangeEnd_->currentData().toInt();
    qint64 estimate = 0;
    if (page_) {
      switch (format) {
        case 1:
          estimate = page_->EstimateTransFileSize(start, end);
          break;
        case 2:
          estimate = page_->EstimateSampleFileSize(start, end);
          break;
        case 3:
          estimate = page_->EstimateMatlabFileSize(start, end);
          break;
        case 4:
          estimate = page_->EstimateBinFileSize(start, end);
          break;
        case 6:
          estimate = page_->EstimateVCDFileSize(start, end);
          break;
        default:
          break;
      }
    }
    // The timestamp binaries have no text options: the group goes as for
    // the other binary formats.
    wdSaveOption_->setVisible(format == 1 || format == 2 || format == 5);
    ckIncludeTimeUnit_->setVisible(format == 5);
    ckSaveSettingOnly_->setVisible(format == 0);
    const QString text = EstimateText(estimate);
    lbEstSize_->setText(text);
    lbEstSize_->setVisible(!text.isEmpty());
    lbEstSizeTitle_->setVisible(!text.isEmpty());
  } else {
    lbEstSize_->hide();
    lbEstSizeTitle_->hide();
  }
  bnOK_->setEnabled(!cbFileDir_->currentText().isEmpty());
}

int SaveAsSettingDlg::OptionFlags() const {
  return (includeHeader_ ? 0x1 : 0) | (includeTime_ ? 0x2 : 0) | (useSeconds_ ? 0x4 : 0) |
         (includeTimeUnit_ ? 0x8 : 0) | (settingsOnly_ ? 0x10 : 0);
}

void SaveAsSettingDlg::on_cbFileType_currentIndexChanged(int) {
  if (building_) return;
  LoadRecentNames(false);
  UpdateOptionView();
}

void SaveAsSettingDlg::on_cbRangeStart_currentIndexChanged(int) {
  if (!building_) UpdateOptionView();
}

void SaveAsSettingDlg::on_cbRangeEnd_currentIndexChanged(int) {
  if (!building_) UpdateOptionView();
}

void SaveAsSettingDlg::on_cbFileDir_currentTextChanged(const QString&) {
  if (!building_) UpdateOptionView();
}

void SaveAsSettingDlg::on_bnBrowse_clicked() {
  QString path;
  if (paForm_) {
    path = QFileDialog::getSaveFileName(this, tr("Save file"), fileName_, tr("Sylvanter files (*.KWF)"));
  } else {
    const int format = cbFileType_->currentIndex();
    const Format& f = FormatAt(format);
    QString proposed = fileName_;
    if (format != 0 && format != 5) {
      const int dot = proposed.lastIndexOf('.');
      proposed = (dot >= 0 ? proposed.left(dot + 1) : proposed + ".") + QString::fromLatin1(f.extension + 1);
    }
    const QString filter = f.browseFilter ? QString::fromLatin1(f.browseFilter) : cbFileType_->currentText();
    path = QFileDialog::getSaveFileName(this, tr("Save file"), proposed, filter);
  }
  if (!path.isEmpty()) cbFileDir_->setEditText(path);
  UpdateOptionView();
}

void SaveAsSettingDlg::on_bnOK_clicked() {
  fileType_ = cbFileType_->currentIndex();
  if (paForm_) {
    rangeStart_ = edRangeStart_->text().toInt();
    rangeEnd_ = edRangeEnd_->text().toInt();
    if (rangeEnd_ < rangeStart_) std::swap(rangeStart_, rangeEnd_);
  } else {
    rangeStart_ = cbRangeStart_->currentData().toInt();
    rangeEnd_ = cbRangeEnd_->currentData().toInt();
  }
  includeHeader_ = ckIncludeHeader_->isChecked();
  includeTime_ = ckIncludeTime_->isChecked();
  useSeconds_ = ckUseTimeS_->isChecked();
  includeTimeUnit_ = ckIncludeTimeUnit_->isChecked();
  settingsOnly_ = ckSaveSettingOnly_->isChecked();
  const QString typed = cbFileDir_->currentText();
  resultPath_ = PathWithExtension(typed, fileType_);

  const QString folder = FolderOf(resultPath_);
  if (folder.isEmpty() || !QFileInfo(NormalizePath(folder)).isDir()) {
    QMessageBox box(QMessageBox::Warning, tr("Save path not exist"), tr("The save path does not exist!"),
                    QMessageBox::NoButton, this);
    QPushButton* ok = box.addButton(tr("OK"), QMessageBox::AcceptRole);
    ok->setIcon(QIcon(":/icon/res/XWT_BTN_OK.png"));
    ok->setFont(QFont("Arial", 9));
    box.exec();
    return;
  }
  cEnvFile env;
  if (!settingsFile_.isEmpty() && env.Open(settingsFile_) == 0) {
    env.WriteInt(kKeyFormat, fileType_);
    env.WriteInt(kKeyRangeStart, cbRangeStart_->currentIndex());
    env.WriteInt(kKeyRangeEnd, cbRangeEnd_->currentIndex());
    env.WriteInt(kKeyNoHeader, includeHeader_ ? 0 : 1);
    env.WriteInt(kKeyNoTimeColumn, includeTime_ ? 0 : 1);
    env.WriteInt(kKeyTimeUnits, useSeconds_ ? 1 : 0);
    env.WriteInt(kKeyUnitText, includeTimeUnit_ ? 1 : 0);
    env.WriteInt(kKeySettingOnly, settingsOnly_ ? 1 : 0);
  }
  AddRecentListItem(QString::fromLatin1(FormatAt(fileType_).recentCategory), typed);
  accept();
}

void SaveAsSettingDlg::on_bnCancel_clicked() { reject(); }

void SaveAsSettingDlg::on_bnLast_clicked() {
  if (paForm_ || settingsFile_.isEmpty()) return;
  cEnvFile env;
  if (env.Open(settingsFile_, true) != 0) return;
  int format = 0, start = 0, end = 0, noHeader = 0, noTime = 0, seconds = 0, unit = 0, settingsOnly = 0;
  env.ReadInt(kKeyFormat, format, 0);
  env.ReadInt(kKeyRangeStart, start, 0);
  env.ReadInt(kKeyRangeEnd, end, 0);
  env.ReadInt(kKeyNoHeader, noHeader, 0);
  env.ReadInt(kKeyNoTimeColumn, noTime, 0);
  env.ReadInt(kKeyTimeUnits, seconds, 0);
  env.ReadInt(kKeyUnitText, unit, 0);
  env.ReadInt(kKeySettingOnly, settingsOnly, 0);
  // Indices outside today's lists (the shown cursors changed since) fall
  // back to the buffer ends rather than to no item.
  cbFileType_->setCurrentIndex(format >= 0 && format < cbFileType_->count() ? format : 0);
  cbRangeStart_->setCurrentIndex(start >= 0 && start < cbRangeStart_->count() ? start : 0);
  cbRangeEnd_->setCurrentIndex(end >= 0 && end < cbRangeEnd_->count() ? end : 0);
  ckIncludeHeader_->setChecked(noHeader == 0);
  ckIncludeTime_->setChecked(noTime == 0);
  ckUseTimeS_->setChecked(seconds != 0);
  ckIncludeTimeUnit_->setChecked(unit != 0);
  ckSaveSettingOnly_->setChecked(settingsOnly != 0);
  UpdateOptionView();
}
