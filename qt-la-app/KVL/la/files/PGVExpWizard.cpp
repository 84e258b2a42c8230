#include "la/files/PGVExpWizard.h"

#include "core/RecentList.h"
#include "core/ValueFormat.h"
#include "la/files/DG_PG_MODEL_INFO.h"
#include "la/waveform/CURSOR_INFO.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QVBoxLayout>

const quint64 PGVExpWizard::kWorkFrequencies[21] = {
    4800000000ull, 4000000000ull, 2400000000ull, 2000000000ull, 1000000000ull, 500000000ull, 250000000ull,
    200000000ull,  100000000ull,  50000000ull,   20000000ull,   10000000ull,   5000000ull,   2000000ull,
    1000000ull,    500000ull,     200000ull,     100000ull,     50000ull,      20000ull,     10000ull};

namespace {
// The wizard's list of recent export names in RecentFile.zqr.
const char kRecentCategory[] = "ExportPGV";
// Range choices after "Buffer Start"/"Buffer End": cursor T, then A to E.
const int kRangeCursor[] = {'T' - 'A', 0, 1, 2, 3, 4};

QString ClockText(quint64 hz) { return FormatFrequency(double(hz), hz == 2400000000ull ? 1 : 0); }

// A time with exactly three decimals in the largest unit that keeps it at
// 1 or more ("5.000ns"); the common formatter drops the decimals of whole
// values.
QString FixedTime(double ps) {
  static const char* const kUnits[] = {"ps", "ns", "us", "ms", "s"};
  int unit = 0;
  while (unit < 4 && ps >= 1000) {
    ps /= 1000;
    ++unit;
  }
  return QString::number(ps, 'f', 3) + kUnits[unit];
}
}  // namespace

PGVExpWizard::PGVExpWizard(qint64 sampleRate, const CURSOR_INFO* cursors, QWidget* parent)
    : QDialog(parent), sampleRate_(sampleRate), cursors_(cursors) {
  BuildForm();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  stackedWidget->setCurrentIndex(0);
  lbSampleRate->setText(FormatFrequency(double(sampleRate_), 1));
  for (int i = 0; i < DG_PG_MODEL_INFO::kCount; ++i)
    cbModel->addItem(tr(DG_PG_MODEL_INFO::At(i).name), DG_PG_MODEL_INFO::At(i).id);
  raUseIdleCmp->setChecked(true);
  spIdleConv->setValue(10);
  raTimestamp->hide();
  raRealSample->setChecked(true);
  ckRepeat->setChecked(true);
  cbModel->setCurrentIndex(2);
  cbRangeStart->addItems({tr("Buffer Start"), tr("Cursor T"), tr("Cursor A"), tr("Cursor B"), tr("Cursor C"),
                          tr("Cursor D"), tr("Cursor E")});
  cbRangeEnd->addItems({tr("Buffer End"), tr("Cursor T"), tr("Cursor A"), tr("Cursor B"), tr("Cursor C"),
                        tr("Cursor D"), tr("Cursor E"), tr("Device Limitation")});
  cbRangeEnd->setCurrentIndex(cbRangeEnd->count() - 1);
  FillWorkFrequencies(2);
  cbChRemapping->addItems({tr("Default"), tr("1 Slot forward (32 Channels)"),
                           tr("2 Slots forward (64 Channels)"), tr("3 Slots forward (96 Channels)")});
  connect(cbModel, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &PGVExpWizard::on_PGModelSelChanged);
  connect(raRealSample, &QRadioButton::clicked, this, &PGVExpWizard::on_ConvertMethodChanged);
  connect(raSlowerSig, &QRadioButton::clicked, this, &PGVExpWizard::on_ConvertMethodChanged);
  UpdateModelInfo(2);
  UpdateWorkFrequencyState();
  on_ConvertMethodChanged();
  UpdateButtons();
  QStringList recent;
  ReadRecentList(kRecentCategory, recent);
  cbFileDir->addItems(recent);
}

void PGVExpWizard::BuildForm() {
  setWindowTitle(tr("DG/PG File Export Setting Wizard"));
  setWindowIcon(QIcon(":/icon/res/CVT_DG.png"));
  setFont(QFont("Arial", 10));
  resize(486, 477);
  auto* top = new QVBoxLayout(this);
  stackedWidget = new QStackedWidget(this);
  stackedWidget->setObjectName("stackedWidget");
  top->addWidget(stackedWidget, 1);
  auto named = [](QWidget* w, const char* name) {
    w->setObjectName(name);
    return w;
  };

  auto* page = named(new QWidget, "page");
  auto* p1 = new QVBoxLayout(page);
  p1->addWidget(named(new QLabel(tr("Select DG/PG Model")), "label_6"));
  cbModel = new QComboBox;
  p1->addWidget(named(cbModel, "cbModel"));
  lbModelInfo = new QLabel;
  lbModelInfo->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  p1->addWidget(named(lbModelInfo, "lbModelInfo"));
  p1->addWidget(named(new QLabel(tr("Enter a file name or browse")), "label_2"));
  auto* fileRow = new QHBoxLayout;
  cbFileDir = new QComboBox;
  cbFileDir->setEditable(true);
  cbFileDir->setStyleSheet("font: 9pt \"Arial\";");
  fileRow->addWidget(named(cbFileDir, "cbFileDir"), 1);
  bnBrowse = new QPushButton(QIcon(":/icon/res/FileBrowse32.png"), QString());
  fileRow->addWidget(named(bnBrowse, "bnBrowse"));
  p1->addLayout(fileRow);
  p1->addWidget(named(new QLabel(tr("Save range")), "label_3"));
  auto* range = new QFormLayout;
  cbRangeStart = new QComboBox;
  cbRangeEnd = new QComboBox;
  range->addRow(named(new QLabel(tr("From")), "label_4"), named(cbRangeStart, "cbRangeStart"));
  range->addRow(named(new QLabel(tr("To")), "label_5"), named(cbRangeEnd, "cbRangeEnd"));
  p1->addLayout(range);
  lineChRemap = new QFrame;
  lineChRemap->setFrameShape(QFrame::HLine);
  p1->addWidget(named(lineChRemap, "lineChRemap"));
  auto* remap = new QHBoxLayout;
  lbChRemap = new QLabel(tr("Channel Remapping"));
  cbChRemapping = new QComboBox;
  remap->addWidget(named(lbChRemap, "lbChRemap"));
  remap->addWidget(named(cbChRemapping, "cbChRemapping"), 1);
  p1->addLayout(remap);
  ckRepeat = new QCheckBox(tr("Repeat output"));
  p1->addWidget(named(ckRepeat, "ckRepeat"));
  p1->addStretch(1);
  stackedWidget->addWidget(page);

  auto* page2 = named(new QWidget, "page_2");
  auto* p2 = new QVBoxLayout(page2);
  lbModelSelected = new QLabel;
  p2->addWidget(named(lbModelSelected, "lbModelSelected"));
  p2->addWidget(named(new QLabel(tr("DG/PG Working Frequency")), "label_8"));
  auto* freq = new QFormLayout;
  lbSampleRate = new QLabel("200MHz");
  cbWorkFreq = new QComboBox;
  freq->addRow(named(new QLabel(tr("Current LA Sampling Rate")), "label_9"),
               named(lbSampleRate, "lbSampleRate"));
  freq->addRow(named(new QLabel(tr("DG/PG Working Frequency")), "label_11"), named(cbWorkFreq, "cbWorkFreq"));
  p2->addLayout(freq);
  p2->addWidget(named(new QLabel(tr("Idle Convert Method")), "label_7"));
  raNoIdleCmp = new QRadioButton(tr("Conventional format"));
  raTimestamp = new QRadioButton(tr("Timestamped format"));
  raUseIdleCmp = new QRadioButton(tr("Convert to LOOP when idle time >="));
  p2->addWidget(named(raNoIdleCmp, "raNoIdleCmp"));
  p2->addWidget(named(raTimestamp, "raTimestamp"));
  auto* idle = new QHBoxLayout;
  idle->addWidget(named(raUseIdleCmp, "raUseIdleCmp"));
  spIdleConv = new QSpinBox;
  spIdleConv->setRange(0, 1000000);
  idle->addWidget(named(spIdleConv, "spIdleConv"));
  lbIdleCvt = new QLabel(tr("us"));
  idle->addWidget(named(lbIdleCvt, "lbIdleCvt"));
  idle->addStretch(1);
  p2->addLayout(idle);
  lbCmdResource = new QLabel(tr("Command resource limitation: 8000 resources"));
  p2->addWidget(named(lbCmdResource, "lbCmdResource"));
  p2->addWidget(named(new QLabel(tr("Waveform Convert Method")), "label_12"));
  raRealSample = new QRadioButton(tr("Real time sampling by Working Frequency"));
  raSlowerSig = new QRadioButton(tr("Convert waveform to slower speed"));
  p2->addWidget(named(raRealSample, "raRealSample"));
  p2->addWidget(named(raSlowerSig, "raSlowerSig"));
  lbConvertInfo = new QLabel;
  lbConvertInfo->setWordWrap(true);
  p2->addWidget(named(lbConvertInfo, "lbConvertInfo"));
  p2->addStretch(1);
  stackedWidget->addWidget(page2);
  auto* idleGroup = new QButtonGroup(this);
  idleGroup->addButton(raNoIdleCmp);
  idleGroup->addButton(raTimestamp);
  idleGroup->addButton(raUseIdleCmp);
  auto* waveGroup = new QButtonGroup(this);
  waveGroup->addButton(raRealSample);
  waveGroup->addButton(raSlowerSig);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  bnPrevious = new QPushButton;
  bnNext = new QPushButton;
  bnCancel = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), tr("Cancel"));
  buttons->addWidget(named(bnPrevious, "bnPrevious"));
  buttons->addWidget(named(bnNext, "bnNext"));
  buttons->addWidget(named(bnCancel, "bnCancel"));
  top->addLayout(buttons);
  bnNext->setDefault(true);
  QMetaObject::connectSlotsByName(this);
}

void PGVExpWizard::FillWorkFrequencies(int row) {
  const DG_PG_MODEL_INFO& m = DG_PG_MODEL_INFO::At(row);
  const QSignalBlocker block(cbWorkFreq);
  cbWorkFreq->clear();
  for (quint64 f : kWorkFrequencies)
    if (f <= m.maxClock) cbWorkFreq->addItem(ClockText(f), QVariant::fromValue<qulonglong>(f));
  cbWorkFreq->setCurrentIndex(0);
  if (sampleRate_ <= qint64(m.maxClock)) {
    const int i = cbWorkFreq->findData(QVariant::fromValue<qulonglong>(quint64(sampleRate_)));
    if (i >= 0) cbWorkFreq->setCurrentIndex(i);
  }
}

void PGVExpWizard::UpdateModelInfo(int row) {
  const DG_PG_MODEL_INFO& m = DG_PG_MODEL_INFO::At(row);
  lbModelInfo->setText(
      tr("Max. Operating Clock: %1\nMemory Depth: %2k").arg(ClockText(m.maxClock)).arg(m.memoryDepth / 1000));
  lbModelSelected->setText(tr(m.name));
  lbChRemap->setVisible(m.IsDgw());
  lineChRemap->setVisible(m.IsDgw());
  cbChRemapping->setVisible(m.IsDgw());
  raUseIdleCmp->setText((m.flags & 4) ? tr("Convert to Hold Command when idle time >=")
                                      : tr("Convert to Loop when idle time >="));
  lbCmdResource->setVisible(m.flags & 2);
}

void PGVExpWizard::on_PGModelSelChanged(int row) {
  FillWorkFrequencies(row);
  UpdateModelInfo(row);
  const bool stamped = DG_PG_MODEL_INFO::At(row).flags & 1;
  if (raTimestamp->isChecked() || stamped) (stamped ? raTimestamp : raUseIdleCmp)->setChecked(true);
  raUseIdleCmp->setVisible(!stamped);
  spIdleConv->setVisible(!stamped);
  lbIdleCvt->setVisible(!stamped);
  raTimestamp->setVisible(stamped);
  UpdateWorkFrequencyState();
  on_ConvertMethodChanged();
}

void PGVExpWizard::UpdateWorkFrequencyState() {
  const quint64 f = WorkFrequency();
  if (f > 300000000ull) {
    raNoIdleCmp->setChecked(true);
    raTimestamp->setEnabled(false);
    raUseIdleCmp->setEnabled(false);
  } else {
    raTimestamp->setEnabled(true);
    raUseIdleCmp->setEnabled(true);
  }
  const bool slower = qint64(f) < sampleRate_;
  lbConvertInfo->setVisible(slower);
  raRealSample->setEnabled(slower);
  raSlowerSig->setEnabled(slower);
  if (!slower) raRealSample->setChecked(true);
}

void PGVExpWizard::on_cbWorkFreq_currentIndexChanged(int) {
  UpdateWorkFrequencyState();
  on_ConvertMethodChanged();
}

void PGVExpWizard::on_ConvertMethodChanged() {
  const quint64 f = WorkFrequency();
  if (f == 0) return;
  if (raSlowerSig->isChecked()) {
    lbConvertInfo->setText(tr("Convert ratio:    1/") + QString::number(quint64(sampleRate_) / f) +
                           tr(" speed to origin signals"));
    lbConvertInfo->setStyleSheet(QString());
  } else {
    lbConvertInfo->setText(tr("Signals smaller than ") + FixedTime(1e12 / double(f)) +
                           tr(" might be lost during the convertion!"));
    lbConvertInfo->setStyleSheet("color: rgb(255, 0, 0);");
  }
}

void PGVExpWizard::on_bnBrowse_clicked() {
  const DG_PG_MODEL_INFO& m = DG_PG_MODEL_INFO::At(ModelRow());
  const QString filter = m.IsDgv()   ? tr("DG Vector Files(.DGV)")
                         : m.IsDgw() ? tr("DG Waveform Files(.DGW)")
                                     : tr("PG Vector Files(.PGV)");
  const QString ext = m.Extension();
  QString name = QFileDialog::getSaveFileName(this, tr("Save file"), "*" + ext, filter);
  if (name.isEmpty()) return;
  if (!name.endsWith(ext)) name += ext;
  cbFileDir->setCurrentText(name);
}

void PGVExpWizard::UpdateButtons() {
  const int page = stackedWidget->currentIndex();
  const bool lastPage = page == stackedWidget->count() - 1;
  bnNext->setText(lastPage ? tr("Finish") : tr("Next") + " >");
  bnPrevious->setText("< " + tr("Previous"));
  bnPrevious->setEnabled(page > 0);
}

void PGVExpWizard::on_bnPrevious_clicked() {
  if (stackedWidget->currentIndex() > 0) stackedWidget->setCurrentIndex(stackedWidget->currentIndex() - 1);
  UpdateButtons();
}

void PGVExpWizard::on_bnNext_clicked() {
  if (stackedWidget->currentIndex() < stackedWidget->count() - 1) {
    stackedWidget->setCurrentIndex(stackedWidget->currentIndex() + 1);
  } else if (cbFileDir->currentText().isEmpty()) {
    QMessageBox::warning(this, tr("Error"), tr("File directory is empty!"), QMessageBox::Ok);
  } else {
    AddRecentListItem(kRecentCategory, cbFileDir->currentText());
    accept();
  }
  UpdateButtons();
}

void PGVExpWizard::on_bnCancel_clicked() { reject(); }

quint64 PGVExpWizard::CursorTime(int choice) const {
  if (!cursors_ || choice < 1 || choice > 6) return 0;
  return quint64(qMax<qint64>(0, cursors_->time[kRangeCursor[choice - 1]]));
}

int PGVExpWizard::ModelRow() const { return qMax(0, cbModel->currentIndex()); }
QString PGVExpWizard::FileName() const { return cbFileDir->currentText(); }
quint64 PGVExpWizard::RangeStartTime() const {
  return cbRangeStart->currentIndex() == 0 ? 0 : CursorTime(cbRangeStart->currentIndex());
}
quint64 PGVExpWizard::RangeEndTime() const {
  const int i = cbRangeEnd->currentIndex();
  return (i == 0 || i == 7) ? ~quint64(0) : CursorTime(i);
}
quint64 PGVExpWizard::WorkFrequency() const { return cbWorkFreq->currentData().toULongLong(); }
bool PGVExpWizard::IsSlowerSpeed() const { return raSlowerSig->isChecked(); }
int PGVExpWizard::ModelChannelCount() const { return int(DG_PG_MODEL_INFO::At(ModelRow()).channelCount); }
int PGVExpWizard::ResourceLimit() const {
  return cbRangeEnd->currentIndex() == 7 ? int(DG_PG_MODEL_INFO::At(ModelRow()).memoryDepth) : 0;
}
int PGVExpWizard::IdleThreshold() const { return raNoIdleCmp->isChecked() ? -1 : spIdleConv->value(); }
bool PGVExpWizard::IsRepeat() const { return ckRepeat->isChecked(); }
bool PGVExpWizard::IsTimestampMode() const { return raTimestamp->isChecked(); }
int PGVExpWizard::RemapOffset() const { return IsDgwFormat() ? cbChRemapping->currentIndex() * 32 : 0; }
int PGVExpWizard::ModelCode() const { return int(DG_PG_MODEL_INFO::At(ModelRow()).modelCode); }
bool PGVExpWizard::IsDgvFormat() const { return DG_PG_MODEL_INFO::At(ModelRow()).IsDgv(); }
bool PGVExpWizard::IsDgwFormat() const { return DG_PG_MODEL_INFO::At(ModelRow()).IsDgw(); }
