// The add menu's "Label Save/Recall" family and the CSV label import of
// the waveform area: the save, overwrite, clear and result dialogs, the list
// of saved sets, recalling a set with its decoders' channel assignment, and
// checking and importing the rows of a CSV file.
#include "la/waveform/WaveformArea.h"

#include "core/WorkDirectories.h"
#include "la/waveform/LabelSetFile.h"
#include "la/waveform/WaveformDecoder.h"
#include "widgets/zQMessageBox.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>
#include <memory>

namespace {

constexpr int kSaveLabels = 12288;
constexpr int kDeleteSet = 8192;
constexpr int kClearAll = 4096;
constexpr int kRecallSet = 16384;

}  // namespace

bool WaveformArea::onAddLabel(LPCHINFO lpChInfo, bool fTemp) {
  Q_UNUSED(fTemp);
  if (!lpChInfo || m_Rows.count >= kMaxLabels) return false;
  const int row = m_Rows.Append(QString(), lpChInfo->type);
  if (row < 0) return false;
  m_Rows.labels[row].Assign(lpChInfo);
  MakeUniqueLabelName(row, 0);
  MarkMappedPort(row);
  m_fRedrawAll = true;
  UpdateScrollBars(false);
  UpdateChannelMask();
  update();
  return true;
}

void WaveformArea::DeleteAllLabels() {
  const bool bulk = m_fBulkLabelChange;
  m_fBulkLabelChange = true;
  for (int r = m_Rows.count - 1; r >= 0; --r) {
    if (r == 0) m_fBulkLabelChange = bulk;
    DeleteLabel(r);
  }
  m_fBulkLabelChange = bulk;
  m_Rows.selected.reset();
  m_Rows.selectedRow = -1;
}

void WaveformArea::onUpdateLabelSaveRecallList() {
  if (!m_pLabelSaveRecallMenu) return;
  // The list is rebuilt from inside the triggered handler of one of its own
  // actions: the old actions go once that handler has returned.
  for (QAction* action : m_pLabelSaveRecallMenu->actions()) {
    m_pLabelSaveRecallMenu->removeAction(action);
    if (action->parent() == m_pLabelSaveRecallMenu) action->deleteLater();
  }
  if (m_pLabelDeleteMenu) {
    m_pLabelDeleteMenu->setObjectName(QString());
    m_pLabelDeleteMenu->deleteLater();
    m_pLabelDeleteMenu = nullptr;
  }
  LabelSetFile file(GetWorkingDirectory());
  QStringList names;
  file.ListNames(&names);
  if (names.size() >= LabelSetFile::kMaxSets) {
    m_pLabelSaveRecallMenu->addAction(tr("Save Slot Full"))->setEnabled(false);
  } else {
    m_pLabelSaveRecallMenu->addAction(tr("Save Label Settings"))->setData(kSaveLabels);
  }
  m_pLabelDeleteMenu = m_pLabelSaveRecallMenu->addMenu(tr("Delete Label Settings"));
  m_pLabelDeleteMenu->setObjectName("menuDeleteLabelSettings");
  for (const QString& name : names) m_pLabelDeleteMenu->addAction(name)->setData(kDeleteSet);
  m_pLabelSaveRecallMenu->addAction(tr("Clear All Settings"))->setData(kClearAll);
  for (const QString& name : names) m_pLabelSaveRecallMenu->addAction(name)->setData(kRecallSet);
}

void WaveformArea::LabelSaveRecallDialog(int iLabelDialogType) {
  QDialog dialog(this);
  dialog.setModal(true);
  dialog.setWindowFlags(dialog.windowFlags() | Qt::WindowStaysOnTopHint);
  dialog.setFont(QFont("Arial", 9));
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(30, 30, 30, 30);
  layout->setSpacing(20);
  QString text;
  switch (iLabelDialogType) {
    case 0:
      text = tr("Label Save Name");
      break;
    case 1:
      text = tr("Overwrite ?");
      break;
    case 2:
      text = tr("Clear All Settings ?");
      break;
    default:
      text = m_strCsvError;
      break;
  }
  auto* label = new QLabel(text, &dialog);
  label->setObjectName("lbLabelDialogText");
  layout->addWidget(label);
  if (iLabelDialogType == 0) {
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName("leLabelSaveName");
    m_pLabelSaveEdit = edit;
    layout->addWidget(edit);
  } else if (iLabelDialogType == 3) {
    auto* detail = new QLabel(m_strCsvDetail, &dialog);
    detail->setObjectName("lbCsvDetail");
    detail->setTextFormat(Qt::RichText);
    layout->addWidget(detail);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->button(QDialogButtonBox::Ok)->setObjectName("bnLabelDialogOk");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("bnLabelDialogCancel");
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  const bool ok = dialog.exec() == QDialog::Accepted;
  if (iLabelDialogType == 0 && m_pLabelSaveEdit) m_strLabelSaveName = m_pLabelSaveEdit->text();
  m_pLabelSaveEdit = nullptr;
  if (!ok) {
    if (iLabelDialogType == 3) onCloseLabelSaveRecallDialog();
    return;
  }
  if (iLabelDialogType == 0)
    onLabelBtnSaveClicked();
  else if (iLabelDialogType == 1)
    onLabelBtnOverwriteClicked();
  else if (iLabelDialogType == 2)
    onLabelBtnClearAllClicked();
}

void WaveformArea::onLabelBtnSaveClicked() {
  const QString name = m_strLabelSaveName;
  if (name.isEmpty()) return;
  QStringList names;
  {
    LabelSetFile file(GetWorkingDirectory());
    file.ListNames(&names);
  }
  if (names.contains(name)) {
    LabelSaveRecallDialog(1);
  } else {
    LabelSetFile file(GetWorkingDirectory());
    if (file.SaveSet(m_Rows.labels, m_Rows.count, name)) {
      for (int r = 0; r < m_Rows.count; ++r) {
        if (WaveformDecoder* d = m_Rows.decoders[r]) file.SaveDecoderConfig(d->PluginConfig(), r, name);
      }
    }
  }
  onUpdateLabelSaveRecallList();
}

void WaveformArea::onLabelBtnOverwriteClicked() {
  {
    LabelSetFile file(GetWorkingDirectory());
    file.DeleteSet(m_strLabelSaveName);
  }
  onLabelBtnSaveClicked();
}

void WaveformArea::onLabelBtnClearAllClicked() {
  LabelSetFile file(GetWorkingDirectory());
  file.ClearAll();
  onUpdateLabelSaveRecallList();
}

bool WaveformArea::RecallLabelSet(const QString& name) {
  auto file = std::make_unique<LabelSetFile>(GetWorkingDirectory());
  // Looked up before anything is deleted: a missing or broken set leaves
  // the rows as they are.
  if (!file->LoadSet(name)) return false;
  m_fNoAutoDecode = true;
  m_fBulkLabelChange = true;
  DeleteAllLabels();
  m_fBulkLabelChange = true;
  for (int k = 0; k < file->LabelCount(); ++k) {
    CHINFO record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.Assign(&file->Labels()[k]);
    record.height = qBound(10, record.height, 700);
    if (record.type == CHINFO::kProtocol) {
      // The installed decoders may have changed since the set was saved.
      int index = m_Catalogue.FindDecoderIndex(QString::fromLatin1(record.decoderDisplayName));
      if (index < 0) index = m_Catalogue.FindDecoderIndex(QString::fromLatin1(record.decoderName));
      record.decoderIndex = index;
    }
    onAddLabel(&record);
    record.FreeChannels();
  }
  for (int r = 0; r < m_Rows.count; ++r) StartDecode(r);
  for (int r = 0; r < m_Rows.count; ++r) {
    WaveformDecoder* d = m_Rows.decoders[r];
    if (d && file->LoadDecoderConfig(r, name)) d->CopyChannelSettingsFromConfig(file->DecoderConfig());
  }
  m_fNoAutoDecode = false;
  m_fBulkLabelChange = false;
  m_iSelReport = -1;
  StartDecode(-1);
  UpdateChannelMask();
  UpdateScrollBars(false);
  m_fRedrawAll = true;
  update();
  return true;
}

void WaveformArea::ReplaceLabels(const CHINFO* labels, int count, const QVector<QByteArray>& configs) {
  m_fNoAutoDecode = true;
  m_fBulkLabelChange = true;
  DeleteAllLabels();
  m_fBulkLabelChange = true;
  for (int k = 0; k < count; ++k) {
    CHINFO record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.Assign(&labels[k]);
    onAddLabel(&record);
    record.FreeChannels();
  }
  for (int r = 0; r < m_Rows.count && r < configs.size(); ++r) {
    if (m_Rows.labels[r].type != CHINFO::kProtocol || configs[r].isEmpty()) continue;
    if (WaveformDecoder* d = EnsureDecoder(r)) {
      PrepareDecoder(r, d);
      d->CopyChannelSettingsFromConfig(configs[r]);
    }
  }
  m_fBulkLabelChange = false;
  m_fNoAutoDecode = false;
  m_iSelReport = -1;
  UpdateChannelMask();
}

void WaveformArea::onCloseLabelSaveRecallDialog() { m_fCsvStop = true; }

void WaveformArea::onLableBtnImportFromCSVClicked() {
  m_fCsvRowOk = true;
  const QString path = QFileDialog::getOpenFileName(this, tr("Import from CSV"), m_strCsvFolder,
                                                    tr("Comma Separated Values (*.csv)"));
  if (path.isEmpty()) return;
  ImportCsvFile(path);
}

void WaveformArea::onLableBtnImportFromCSVCheck() {
  if (m_iCsvRow < 0 || m_iCsvRow >= m_CsvRows.size()) return;
  QString message;
  if (LabelSetFile::CheckCsvRow(m_CsvRows[m_iCsvRow], &message)) return;
  m_fCsvRowOk = false;
  m_strCsvError = tr("File format errors, in row %1").arg(m_iCsvRow + 1);
  m_strCsvDetail = message;
  LabelSaveRecallDialog(3);
}

void WaveformArea::ImportCsvFile(const QString& path) {
  m_fCsvRowOk = true;
  m_fCsvStop = false;
  m_iCsvRow = 0;
  m_CsvRows.clear();
  const int slash = qMax(path.lastIndexOf('\\'), path.lastIndexOf('/'));
  if (slash >= 0) m_strCsvFolder = path.left(slash + 1);
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowMainWindowMessage(this, tr("Cannot open %1").arg(path));
    return;
  }
  // Rows past the limit are only counted, so a huge file costs no memory.
  int rows = 0;
  while (!file.atEnd()) {
    QByteArray line = file.readLine(64 * 1024);
    const int cr = line.indexOf('\r');
    if (cr >= 0) line.truncate(cr);
    if (line.isEmpty()) continue;
    ++rows;
    if (rows <= LabelSetFile::kMaxCsvRows) m_CsvRows.append(QString::fromUtf8(line));
  }
  if (rows > LabelSetFile::kMaxCsvRows) {
    m_strCsvError = tr("File format error");
    m_strCsvDetail = tr("Detect %1 rows. The maximum limit is %2").arg(rows).arg(LabelSetFile::kMaxCsvRows);
    LabelSaveRecallDialog(3);
    m_CsvRows.clear();
    return;
  }
  for (m_iCsvRow = 0; m_iCsvRow < m_CsvRows.size() && !m_fCsvStop; ++m_iCsvRow)
    onLableBtnImportFromCSVCheck();
  if (!m_fCsvRowOk) {
    m_CsvRows.clear();
    return;
  }
  zQMessageBox box(this);
  box.setWindowTitle(tr("Warning"));
  box.SetIcon(QMessageBox::Warning);
  box.SetExtraText(tr("Do you wish to remove all exist labels?"));
  QPushButton* remove = box.AddButton(tr("Yes (Remove)"), QMessageBox::YesRole);
  QPushButton* append = box.AddButton(tr("No (Append)"), QMessageBox::NoRole);
  remove->setIcon(QIcon(":/icon/res/XWT_BTN_CANCEL.png"));
  append->setIcon(QIcon(":/icon/res/AddCross.png"));
  for (QPushButton* b : {remove, append}) b->setFont(QFont("Arial", 9));
  box.exec();
  if (box.ClickedButton() != append) DeleteAllLabels();
  const int height = qBound(10, OptionInt(0, 45), 700);
  LabelSetFile parser(GetWorkingDirectory());
  m_fBulkLabelChange = true;
  for (int i = 0; i < m_CsvRows.size(); ++i) {
    if (m_CsvRows[i] == "\n") continue;
    parser.ParseCsvRow(m_CsvRows[i], i % 6, height);
    CHINFO record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    record.Assign(parser.CsvLabel());
    onAddLabel(&record);
    record.FreeChannels();
  }
  m_fBulkLabelChange = false;
  UpdateChannelMask();
  UpdateScrollBars(false);
  m_CsvRows.clear();
}
