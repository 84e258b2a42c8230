#include "pa/i3c/I3CFilterWidget.h"

#include "pa/i3c/I3CFilterSettingDlg.h"

#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QtEndian>

#include <cstring>

I3CFilterWidget::I3CFilterWidget(cI3CFilter* filter) : filter_(filter) {
  setObjectName(QStringLiteral("I3CFilterWidget"));
  setWindowTitle(QStringLiteral("Form"));
  setFont(QFont(QStringLiteral("Arial"), 9));
  resize(330, 400);
  raHide = new QRadioButton(tr("Hide"), this);
  raHide->setObjectName(QStringLiteral("raHide"));
  raHide->setGeometry(10, 10, 70, 22);
  label = new QLabel(tr("items when condition matched."), this);
  label->setObjectName(QStringLiteral("label"));
  label->setGeometry(90, 10, 230, 22);
  raShow = new QRadioButton(tr("Show"), this);
  raShow->setObjectName(QStringLiteral("raShow"));
  raShow->setGeometry(10, 36, 70, 22);
  tbCondition = new QTableView(this);
  tbCondition->setObjectName(QStringLiteral("tbCondition"));
  tbCondition->setGeometry(10, 64, 310, 280);
  tbCondition->verticalHeader()->hide();
  tbCondition->setSelectionBehavior(QAbstractItemView::SelectRows);
  tbCondition->setSelectionMode(QAbstractItemView::SingleSelection);
  tbCondition->setEditTriggers(QAbstractItemView::NoEditTriggers);
  model = new QStandardItemModel(0, 2, this);
  model->setHorizontalHeaderLabels({tr("Frame"), tr("Command")});
  tbCondition->setModel(model);
  const int columnWidth = (width() - 30) / 2;
  tbCondition->setColumnWidth(0, columnWidth);
  tbCondition->setColumnWidth(1, columnWidth);
  bnAddCondition =
      new QPushButton(QIcon(QStringLiteral(":/icon/res/AddCross.png")), tr("Add Condition"), this);
  bnAddCondition->setObjectName(QStringLiteral("bnAddCondition"));
  bnAddCondition->setGeometry(10, 352, 150, 30);
  bnDelete =
      new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")), tr("Delete Select"), this);
  bnDelete->setObjectName(QStringLiteral("bnDelete"));
  bnDelete->setGeometry(170, 352, 150, 30);
  connect(bnAddCondition, &QPushButton::clicked, this, &I3CFilterWidget::on_bnAddCondition_clicked);
  connect(bnDelete, &QPushButton::clicked, this, &I3CFilterWidget::on_bnDelete_clicked);
  connect(raHide, &QRadioButton::clicked, this, &I3CFilterWidget::On_WidgetChange);
  connect(raShow, &QRadioButton::clicked, this, &I3CFilterWidget::On_WidgetChange);
  runDialog = [](I3CFilterSettingDlg& dialog) { return dialog.exec(); };
  FilterUpdate2UI();
}

qint32 I3CFilterWidget::Int(int at) const { return qFromLittleEndian<qint32>(work_ + at); }

void I3CFilterWidget::SetInt(int at, qint32 value) { qToLittleEndian(value, work_ + at); }

qint32 I3CFilterWidget::ConditionCount() const {
  return qBound(0, Int(cI3CFilter::kCountAt), int(cI3CFilter::kMaxConditions));
}

void I3CFilterWidget::Refill() {
  model->removeRows(0, model->rowCount());
  const QStringList& frames = I3CFilterSettingDlg::FrameTexts();
  const QStringList& commands = I3CFilterSettingDlg::CommandTexts();
  const int count = ConditionCount();
  for (int i = 0; i < count; ++i) {
    const int type = Int(cI3CFilter::kFrameTypeAt + 4 * i);
    const int command = Int(cI3CFilter::kCommandAt + 4 * i);
    if (type == 0 && command == 0) continue;
    model->appendRow({new QStandardItem(frames.value(type)), new QStandardItem(commands.value(command))});
  }
  bnAddCondition->setEnabled(count < cI3CFilter::kMaxConditions);
  bnDelete->setEnabled(count > 0);
}

void I3CFilterWidget::FilterApply() {
  if (!filter_) return;
  std::memcpy(work_, filter_->Record(), 40);
  std::memcpy(filter_->Record(), work_, sizeof work_);
  filter_->Record()[cI3CFilter::kShowAt] = raShow->isChecked() ? 1 : 0;
  filter_->SetInt(cI3CFilter::kOnAt, 1);
  changed = 0;
}

void I3CFilterWidget::FilterClear() {
  SetInt(cI3CFilter::kCountAt, 0);
  work_[cI3CFilter::kShowAt] = 0;
  if (filter_) {
    filter_->SetInt(cI3CFilter::kCountAt, 0);
    filter_->Record()[cI3CFilter::kShowAt] = 0;
    filter_->SetInt(cI3CFilter::kOnAt, 0);
  }
  raHide->setChecked(true);
  Refill();
  changed = 0;
}

void I3CFilterWidget::FilterUpdate2UI() {
  if (filter_) std::memcpy(work_, filter_->Record(), sizeof work_);
  SetInt(0, cI3CFilter::kRecordBytes);
  if (work_[cI3CFilter::kShowAt])
    raShow->setChecked(true);
  else
    raHide->setChecked(true);
  Refill();
  changed = 0;
}

void I3CFilterWidget::on_bnAddCondition_clicked() {
  const int count = ConditionCount();
  if (count >= cI3CFilter::kMaxConditions) return;
  I3CFilterSettingDlg dialog(this);
  dialog.setWindowTitle(tr("Hide Items Settings"));
  if (runDialog(dialog) != QDialog::Accepted) return;
  SetInt(cI3CFilter::kFrameTypeAt + 4 * count, dialog.frameIndex);
  SetInt(cI3CFilter::kCommandAt + 4 * count, dialog.commandIndex);
  SetInt(cI3CFilter::kCountAt, count + 1);
  Refill();
  On_WidgetChange();
}

void I3CFilterWidget::on_bnDelete_clicked() {
  const QModelIndexList selected = tbCondition->selectionModel()->selectedRows();
  if (selected.isEmpty()) return;
  // Table rows skip the "---"/"---" conditions: find the condition shown.
  const int tableRow = selected.first().row();
  const int count = ConditionCount();
  int condition = -1;
  for (int i = 0, shown = 0; i < count; ++i) {
    if (Int(cI3CFilter::kFrameTypeAt + 4 * i) == 0 && Int(cI3CFilter::kCommandAt + 4 * i) == 0) continue;
    if (shown++ == tableRow) {
      condition = i;
      break;
    }
  }
  if (condition < 0) return;
  for (int i = condition; i + 1 < count; ++i) {
    SetInt(cI3CFilter::kFrameTypeAt + 4 * i, Int(cI3CFilter::kFrameTypeAt + 4 * (i + 1)));
    SetInt(cI3CFilter::kCommandAt + 4 * i, Int(cI3CFilter::kCommandAt + 4 * (i + 1)));
  }
  SetInt(cI3CFilter::kFrameTypeAt + 4 * (count - 1), 0);
  SetInt(cI3CFilter::kCommandAt + 4 * (count - 1), 0);
  SetInt(cI3CFilter::kCountAt, count - 1);
  Refill();
  On_WidgetChange();
}
