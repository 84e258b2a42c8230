#include "la/reports/LaCustomizeRptSettingDlg.h"

#include "la/decoding/LaWaveformDecoder.h"
#include "la/waveform/WaveformArea.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

QString LaCustomizeRptSettingDlg::LabelName(const CHINFO& l) {
  return QString::fromUtf8(l.name, int(qstrnlen(l.name, sizeof l.name)));
}

QByteArray LaCustomizeRptSettingDlg::DecoderField(const CHINFO& l) {
  return QByteArray(l.decoderName, int(qstrnlen(l.decoderName, sizeof l.decoderName)));
}

LaCustomizeRptSettingDlg::LaCustomizeRptSettingDlg(WaveformArea* area, QWidget* parent)
    : QDialog(parent), area_(area) {
  setObjectName(QStringLiteral("LaCustomizeRptSettingDlg"));
  setWindowTitle(tr("Customized Report Settings"));
  setWindowIcon(QIcon(QStringLiteral(":/icon/res/XWT_New.png")));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont(QStringLiteral("Arial"), 9));
  resize(787, 499);
  auto* layout = new QVBoxLayout(this);
  layout->setObjectName(QStringLiteral("verticalLayout"));
  twSetup = new QTreeWidget(this);
  twSetup->setObjectName(QStringLiteral("twSetup"));
  twSetup->setHeaderLabel(tr("Select the columns for your customized report"));
  layout->addWidget(twSetup, 1);
  auto* previewRow = new QHBoxLayout;
  previewRow->setObjectName(QStringLiteral("horizontalLayout_2"));
  auto* previewLabel = new QLabel(tr("Preview"), this);
  previewLabel->setObjectName(QStringLiteral("label_2"));
  lbColumnUsed = new QLabel(QStringLiteral("---"), this);
  lbColumnUsed->setObjectName(QStringLiteral("lbColumnUsed"));
  lbColumnUsed->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  previewRow->addWidget(previewLabel);
  previewRow->addWidget(lbColumnUsed, 1);
  layout->addLayout(previewRow);
  preview_ = new QStandardItemModel(this);
  tbPreview = new QTableView(this);
  tbPreview->setObjectName(QStringLiteral("tbPreview"));
  tbPreview->setModel(preview_);
  tbPreview->setMaximumHeight(80);
  tbPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  layout->addWidget(tbPreview);
  auto* buttons = new QHBoxLayout;
  buttons->setObjectName(QStringLiteral("horizontalLayout"));
  buttons->addStretch();
  bnOK = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_OK.png")), tr("OK"), this);
  bnOK->setObjectName(QStringLiteral("bnOK"));
  bnCancel = new QPushButton(QIcon(QStringLiteral(":/icon/res/XWT_BTN_CANCEL.png")), tr("Cancel"), this);
  bnCancel->setObjectName(QStringLiteral("bnCancel"));
  bnOK->setMinimumWidth(80);
  bnCancel->setMinimumWidth(80);
  buttons->addWidget(bnOK);
  buttons->addWidget(bnCancel);
  layout->addLayout(buttons);
  connect(bnOK, &QPushButton::clicked, this, &LaCustomizeRptSettingDlg::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &LaCustomizeRptSettingDlg::on_bnCancel_clicked);
  FillColumnTree();
  connect(twSetup, &QTreeWidget::itemChanged, this, &LaCustomizeRptSettingDlg::on_TreeItemChanged);
}

QStringList LaCustomizeRptSettingDlg::DecoderColumns(WaveformArea* area, int row) {
  if (!area || row < 0 || row >= area->LabelCount()) return {};
  auto* bound = qobject_cast<LaWaveformDecoder*>(area->DecoderAt(row));
  if (!bound) return {};
  _PLUGINCFG config = bound->Handler().config();
  QString text = bound->Handler().ReportColumns(&config);
  if (text.isEmpty()) {
    // The header of a report the decoder has already made.
    if (QAbstractTableModel* model = area->DecodeReportAt(row)) {
      QStringList titles;
      for (int c = 1; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
      text = titles.join(QLatin1Char(','));
    }
  }
  if (text.isEmpty()) return {};
  if (text.startsWith(QLatin1String("Clock,"))) text = text.mid(6);
  if (text.endsWith(QLatin1String("\r\n"))) text.chop(2);
  if (text.endsWith(QLatin1Char(','))) text.chop(1);
  return text.split(QLatin1Char(','));
}

void LaCustomizeRptSettingDlg::FillColumnTree() {
  twSetup->clear();
  for (int r = 0; area_ && r < area_->LabelCount(); ++r) {
    const CHINFO& l = *area_->Label(r);
    if (l.type < 0) continue;
    if (l.type == CHINFO::kChannel || l.type == CHINFO::kBus) {
      auto* item = new QTreeWidgetItem(twSetup, {LabelName(l)});
      item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
      item->setCheckState(0, Qt::Unchecked);
      item->setData(0, kKindRole, 1);
    } else if (l.type == CHINFO::kProtocol) {
      const QStringList columns = DecoderColumns(area_, r);
      if (columns.isEmpty()) continue;
      auto* group =
          new QTreeWidgetItem(twSetup, {LabelName(l) + "(" + QString::fromLatin1(DecoderField(l)) + ")"});
      group->setFlags(group->flags() | Qt::ItemIsUserCheckable);
      group->setCheckState(0, Qt::Unchecked);
      group->setData(0, kLabelRole, LabelName(l));
      group->setData(0, kDecoderRole, QString::fromLatin1(DecoderField(l)));
      group->setData(0, kKindRole, 0);
      for (const QString& column : columns) {
        auto* child = new QTreeWidgetItem(group, {column});
        child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
        child->setCheckState(0, Qt::Unchecked);
      }
    }
  }
  twSetup->expandAll();
}

void LaCustomizeRptSettingDlg::RecomputeGroups() {
  for (int i = 0; i < twSetup->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = twSetup->topLevelItem(i);
    if (top->childCount() == 0) continue;
    int checked = 0;
    for (int k = 0; k < top->childCount(); ++k) checked += top->child(k)->checkState(0) == Qt::Checked;
    top->setCheckState(0, checked == 0                   ? Qt::Unchecked
                          : checked == top->childCount() ? Qt::Checked
                                                         : Qt::PartiallyChecked);
  }
}

void LaCustomizeRptSettingDlg::on_TreeItemChanged(QTreeWidgetItem* pItem, int) {
  if (!pItem) return;
  const QSignalBlocker block(twSetup);
  if (pItem->checkState(0) != Qt::PartiallyChecked)
    for (int k = 0; k < pItem->childCount(); ++k) pItem->child(k)->setCheckState(0, pItem->checkState(0));
  RecomputeGroups();
  on_UpdateSelection();
}

void LaCustomizeRptSettingDlg::on_UpdateRootCheckStatus() {
  const QSignalBlocker block(twSetup);
  RecomputeGroups();
  on_UpdateSelection();
}

void LaCustomizeRptSettingDlg::on_UpdateSelection() {
  QStringList titles{QStringLiteral("Sample")};
  for (int i = 0; i < twSetup->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = twSetup->topLevelItem(i);
    if (top->data(0, kKindRole).toInt() == 0) {
      for (int k = 0; k < top->childCount(); ++k)
        if (top->child(k)->checkState(0) == Qt::Checked)
          titles << top->data(0, kLabelRole).toString() + "\n" + top->child(k)->text(0);
    } else if (top->checkState(0) == Qt::Checked) {
      titles << top->text(0);
    }
  }
  preview_->clear();
  preview_->setColumnCount(titles.size());
  preview_->setHorizontalHeaderLabels(titles);
  tbPreview->resizeColumnsToContents();
  lbColumnUsed->setText(tr("Column Selected") + ":" + QString::number(titles.size() - 1));
}

void LaCustomizeRptSettingDlg::ApplySelection(const QList<CustRptColumn>& records) {
  {
    const QSignalBlocker block(twSetup);
    for (const CustRptColumn& r : records) {
      const QString target = r.kind == CustRptColumn::kLabelColumn
                                 ? r.LabelName()
                                 : r.LabelName() + "(" + QString::fromLatin1(r.DecoderName()) + ")";
      const QList<QTreeWidgetItem*> found =
          twSetup->findItems(target, Qt::MatchExactly | Qt::MatchCaseSensitive);
      if (found.size() != 1) continue;
      QTreeWidgetItem* top = found.first();
      if (r.kind == CustRptColumn::kLabelColumn) {
        if (top->childCount() == 0) top->setCheckState(0, Qt::Checked);
        continue;
      }
      for (int k = 0; k < top->childCount(); ++k)
        if (top->child(k)->text(0) == r.ColumnName()) top->child(k)->setCheckState(0, Qt::Checked);
    }
  }
  on_UpdateRootCheckStatus();
}

QList<CustRptColumn> LaCustomizeRptSettingDlg::GetSelection() const {
  QList<CustRptColumn> list;
  int n = 0;
  for (int i = 0; i < twSetup->topLevelItemCount(); ++i) {
    QTreeWidgetItem* top = twSetup->topLevelItem(i);
    if (top->data(0, kKindRole).toInt() == 0) {
      for (int k = 0; k < top->childCount(); ++k)
        if (top->child(k)->checkState(0) == Qt::Checked)
          list << CustRptColumn::Decoder(top->data(0, kLabelRole).toString(),
                                         top->data(0, kDecoderRole).toString().toLatin1(),
                                         top->child(k)->text(0), n++);
    } else if (top->checkState(0) == Qt::Checked) {
      list << CustRptColumn::Label(top->text(0), QByteArray(), n++);
    }
  }
  return list;
}
