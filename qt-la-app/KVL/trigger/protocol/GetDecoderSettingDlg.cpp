#include "trigger/protocol/GetDecoderSettingDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include "trigger/clauseui/TriggerResources.h"
#include "trigger/protocol/TrigDecodeSource.h"

GetDecoderSettingDlg::GetDecoderSettingDlg(const QString& decoderName, const TrigDecodeSource* source,
                                           QWidget* parent)
    : QDialog(parent), m_source(source), m_decoderName(decoderName) {
  InitTriggerResources();
  setObjectName("GetDecoderSettingDlg");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setWindowTitle(tr("Synchronize Settings From Decoder"));
  QFont f("Arial", 9);
  setFont(f);
  resize(400, 300);

  m_model = new QStandardItemModel(0, 2, this);
  m_model->setHorizontalHeaderLabels({tr("Label Name"), tr("Decode")});
  m_tbLabelSel = new QTableView(this);
  m_tbLabelSel->setObjectName("tbLabelSel");
  m_tbLabelSel->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_tbLabelSel->setDropIndicatorShown(false);
  m_tbLabelSel->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_tbLabelSel->setSelectionMode(QAbstractItemView::SingleSelection);
  m_tbLabelSel->setModel(m_model);
  m_tbLabelSel->horizontalHeader()->setFont(f);
  m_tbLabelSel->verticalHeader()->setFont(f);

  m_bnOK = new QPushButton(QIcon(":/icon/res/XWT_BTN_OK.png"), tr("OK"), this);
  m_bnOK->setObjectName("bnOK");
  m_bnOK->setMinimumSize(80, 26);
  m_bnCancel = new QPushButton(QIcon(":/icon/res/XWT_BTN_CANCEL.png"), tr("Cancel"), this);
  m_bnCancel->setObjectName("bnCancel");
  m_bnCancel->setMinimumSize(80, 26);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_tbLabelSel);
  auto* row = new QHBoxLayout;
  row->addWidget(m_bnOK);
  row->addStretch();
  row->addWidget(m_bnCancel);
  layout->addLayout(row);

  const int n = source ? source->DecoderEntryCount() : 0;
  for (int i = 0; i < n; ++i) {
    const TrigDecoderEntry e = source->DecoderEntryAt(i);
    if (e.kind != TrigDecodeSource::kDecoderKind || e.decoderName != decoderName) continue;
    m_model->appendRow({new QStandardItem(e.labelName), new QStandardItem(e.decoderName)});
  }
  m_tbLabelSel->resizeColumnsToContents();
  QMetaObject::connectSlotsByName(this);
}

int GetDecoderSettingDlg::CountMatchingDecoders(const QString& name, const TrigDecodeSource* source) {
  if (!source) return 0;
  int count = 0;
  for (int i = 0; i < source->DecoderEntryCount(); ++i) {
    const TrigDecoderEntry e = source->DecoderEntryAt(i);
    if (e.kind == TrigDecodeSource::kDecoderKind && e.decoderName == name) ++count;
  }
  return count;
}

bool GetDecoderSettingDlg::GetSelectedDecoderSettings(unsigned char* out) const {
  if (!m_source || !out) return false;
  const QModelIndexList rows = m_tbLabelSel->selectionModel()->selectedRows();
  const bool byLabel = !rows.isEmpty();
  const QString label = byLabel ? m_model->item(rows.first().row(), 0)->text() : QString();
  for (int i = 0; i < m_source->DecoderEntryCount(); ++i) {
    const TrigDecoderEntry e = m_source->DecoderEntryAt(i);
    if (byLabel ? e.labelName != label : e.decoderName != m_decoderName) continue;
    return m_source->DecoderConfigAt(i, out);
  }
  return false;
}
