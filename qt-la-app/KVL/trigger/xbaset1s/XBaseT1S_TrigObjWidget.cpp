#include "trigger/xbaset1s/XBaseT1S_TrigObjWidget.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

#include "trigger/pattern/BitPattern.h"
#include "trigger/pattern/PatternField.h"
#include "trigger/xbaset1s/XBaseT1S_TrigObj.h"

namespace {

QString ByteText(uint8_t value, uint8_t mask, int radix) {
  BitPattern p;
  p.bitCount = 8;
  p.terminator = 0;
  SetBitPatternFromValueMask(p, value, mask);
  char text[BitPattern::kMaxBits + 2] = {};
  BitPatternToText(p, text, radix);
  return QString::fromLatin1(text);
}

void ReadByte(const QLineEdit* edit, uint8_t* value, uint8_t* mask) {
  const PatternField f = PatternField::FromText(edit->text(), 8);
  *value = uint8_t(f.value);
  *mask = uint8_t(f.mask);
}

QLineEdit* ByteEdit(const QString& name, QWidget* parent) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  e->setFixedWidth(38);
  return e;
}

QLabel* Header(const QString& text, const QString& name, const char* colour, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setFixedHeight(30);
  l->setFrameShape(QFrame::Box);
  l->setAlignment(Qt::AlignCenter);
  l->setStyleSheet(QString("background-color: %1;").arg(colour));
  return l;
}

QFrame* Line(const QString& name, QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setObjectName(name);
  f->setFrameShape(QFrame::HLine);
  f->setFrameShadow(QFrame::Sunken);
  return f;
}

// A row of six address edits with "-" between them.
QHBoxLayout* AddressRow(QLineEdit* (&edits)[6], const QString& prefix, const QStringList& dashes,
                        QWidget* parent) {
  auto* row = new QHBoxLayout;
  row->setSpacing(2);
  for (int i = 0; i < 6; ++i) {
    edits[i] = ByteEdit(QString("%1%2").arg(prefix).arg(i + 1), parent);
    row->addWidget(edits[i]);
    if (i < 5) {
      auto* dash = new QLabel("-", parent);
      dash->setObjectName(dashes[i]);
      row->addWidget(dash);
    }
  }
  return row;
}

}  // namespace

XBaseT1S_TrigObjWidget::XBaseT1S_TrigObjWidget(XBaseT1S_TrigObj* owner, QWidget* parent)
    : QWidget(parent), m_owner(owner) {
  setObjectName("XBaseT1S_TrigObjWidget");
  setWindowTitle("Form");
  setFont(QFont("Arial"));
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  // Fits the editor column of the clause area.
  setFixedWidth(340);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  top->addWidget(Header(tr("Destination Address"), "label_DA", "rgb(204, 153, 255)", this));
  top->addLayout(
      AddressRow(in_DA, "in_DA", {"label", "label_DA2", "label_DA4", "label_DA5", "label_DA8"}, this));
  top->addWidget(Line("line", this));
  top->addWidget(Header(tr("Source Address"), "label_SA", "rgb(255, 204, 153)", this));
  top->addLayout(AddressRow(in_SA, "in_SA", {"label_2", "label_3", "label_4", "label_5", "label_6"}, this));
  top->addWidget(Line("line_3", this));
  top->addWidget(Header(tr("Ethertype/Length"), "label_ET", "rgb(170, 255, 255)", this));
  auto* etRow = new QHBoxLayout;
  auto* et1 = new QLabel(tr("Byte 1"), this);
  et1->setObjectName("label_7");
  in_ET1 = ByteEdit("in_ET1", this);
  auto* et2 = new QLabel(tr("Byte 2"), this);
  et2->setObjectName("label_8");
  in_ET2 = ByteEdit("in_ET2", this);
  etRow->addWidget(et1);
  etRow->addWidget(in_ET1);
  etRow->addWidget(et2);
  etRow->addWidget(in_ET2);
  etRow->addStretch();
  top->addLayout(etRow);
  top->addWidget(Line("line_2", this));
  top->addWidget(Header(tr("Data"), "label_D", "rgb(204, 255, 204)", this));

  auto* dataRow = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  auto* typeLabel = new QLabel(tr("Data Type"), this);
  typeLabel->setObjectName("label_9");
  cbDataType = new QComboBox(this);
  cbDataType->setObjectName("cbDataType");
  cbDataType->addItems({tr("Raw Data"), tr("IPv4 ")});
  cbOffset = new QGroupBox(tr("Offset"), this);
  cbOffset->setObjectName("cbOffset");
  cbOffset->setCheckable(true);
  cbOffset->setChecked(false);
  auto* ofsLayout = new QVBoxLayout(cbOffset);
  spOfs = new QSpinBox(cbOffset);
  spOfs->setObjectName("spOfs");
  spOfs->setRange(0, 1499);
  ofsLayout->addWidget(spOfs);
  left->addWidget(typeLabel);
  left->addWidget(cbDataType);
  left->addWidget(cbOffset);
  left->addStretch();
  dataRow->addLayout(left);

  gbIPv4 = new QGroupBox(tr("IPv4"), this);
  gbIPv4->setObjectName("gbIPv4");
  auto* ip = new QGridLayout(gbIPv4);
  const char* const ipSeparators[6] = {"label_18", "label_17", "label_16",
                                       "label_12", "label_13", "label_14"};
  auto* src = new QLabel(tr("IP Source"), gbIPv4);
  src->setObjectName("label_10");
  auto* dst = new QLabel(tr("IP Destination"), gbIPv4);
  dst->setObjectName("label_11");
  ip->addWidget(src, 0, 0, 1, 7);
  ip->addWidget(dst, 2, 0, 1, 7);
  for (int m = 0; m < 8; ++m) {
    Input_D_IP[m] = ByteEdit(QString("Input_D%1_IP").arg(m + 1), gbIPv4);
    const int row = m < 4 ? 1 : 3;
    ip->addWidget(Input_D_IP[m], row, 2 * (m % 4));
    if (m % 4 != 3) {
      auto* dot = new QLabel(".", gbIPv4);
      dot->setObjectName(ipSeparators[(m / 4) * 3 + m % 4]);
      ip->addWidget(dot, row, 2 * (m % 4) + 1);
    }
  }
  gbRaw = new QGroupBox(tr("Raw Data"), this);
  gbRaw->setObjectName("gbRaw");
  auto* raw = new QGridLayout(gbRaw);
  for (int m = 0; m < 8; ++m) {
    label_D[m] = new QLabel(QString("Byte %1").arg(m + 1), gbRaw);
    label_D[m]->setObjectName(QString("label_D%1").arg(m + 1));
    Input_D[m] = ByteEdit(QString("Input_D%1").arg(m + 1), gbRaw);
    raw->addWidget(label_D[m], m / 2, 2 * (m % 2));
    raw->addWidget(Input_D[m], m / 2, 2 * (m % 2) + 1);
  }
  auto* groups = new QVBoxLayout;
  groups->addWidget(gbIPv4);
  groups->addWidget(gbRaw);
  dataRow->addLayout(groups);
  top->addLayout(dataRow);
  auto* dot = new QLabel(".", this);
  dot->setObjectName("label_15");
  top->addWidget(dot);
  top->addStretch();

  SetupTabOrder();
  m_checker.RemoveAllEdits();
  for (QLineEdit* e : Input_D) m_checker.AddPatternEdit(e, 8);
  for (QLineEdit* e : Input_D_IP) m_checker.AddPatternEdit(e, 8);
  for (QLineEdit* e : in_DA) m_checker.AddPatternEdit(e, 8);
  for (QLineEdit* e : in_SA) m_checker.AddPatternEdit(e, 8);
  m_checker.AddPatternEdit(in_ET1, 8);
  m_checker.AddPatternEdit(in_ET2, 8);
  if (owner) connect(&m_checker, &cEditValueChecker::sig_EditValueErr, owner, &cTrigObj::on_EditValueErr);
  connect(cbDataType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &XBaseT1S_TrigObjWidget::on_cbDataType_currentIndexChanged);
  connect(cbOffset, &QGroupBox::clicked, this, &XBaseT1S_TrigObjWidget::on_cbOffset_clicked);
  connect(spOfs, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &XBaseT1S_TrigObjWidget::on_spOfs_valueChanged);
  cbOffset->setChecked(false);
}

XBaseT1S_TrigObjWidget::~XBaseT1S_TrigObjWidget() = default;

void XBaseT1S_TrigObjWidget::SetupTabOrder() {
  QList<QWidget*> order;
  for (QLineEdit* e : in_DA) order << e;
  for (QLineEdit* e : in_SA) order << e;
  order << in_ET1 << in_ET2;
  for (QLineEdit* e : Input_D) order << e;
  for (QLineEdit* e : Input_D_IP) order << e;
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void XBaseT1S_TrigObjWidget::SaveToObj() {
  if (!m_owner) return;
  XBaseT1S_TrigObj& o = *m_owner;
  for (int i = 0; i < 6; ++i) {
    ReadByte(in_DA[i], &o.daValue[i], &o.daMask[i]);
    ReadByte(in_SA[i], &o.saValue[i], &o.saMask[i]);
  }
  ReadByte(in_ET1, &o.etValue[0], &o.etMask[0]);
  ReadByte(in_ET2, &o.etValue[1], &o.etMask[1]);
  const int type = cbDataType->currentIndex();
  if (type == XBaseT1S_TrigObj::RawData) {
    o.offsetEnabled = cbOffset->isChecked() ? 1 : 0;
    o.offsetLow = uint8_t(spOfs->value() & 0xFF);
    o.offsetHigh = uint8_t((spOfs->value() >> 8) & 7);
  } else if (type == XBaseT1S_TrigObj::IPv4) {
    // The IPv4 source address starts 12 bytes into the IP header.
    o.offsetHigh = 0;
    o.offsetEnabled = 1;
    o.offsetLow = 12;
  }
  if (type == XBaseT1S_TrigObj::RawData || type == XBaseT1S_TrigObj::IPv4) {
    o.dataCount = 0;
    for (int m = 0; m < 8; ++m) {
      ReadByte(type == XBaseT1S_TrigObj::RawData ? Input_D[m] : Input_D_IP[m], &o.dataValue[m],
               &o.dataMask[m]);
      if (o.dataValue[m] || o.dataMask[m]) ++o.dataCount;
    }
  }
  o.dataType = uint8_t(type < 0 ? 0 : type);
}

void XBaseT1S_TrigObjWidget::LoadFromObj() {
  if (!m_owner) return;
  const XBaseT1S_TrigObj& o = *m_owner;
  for (int i = 0; i < 6; ++i) {
    in_SA[i]->setText(ByteText(o.saValue[i], o.saMask[i], 16));
    in_DA[i]->setText(ByteText(o.daValue[i], o.daMask[i], 16));
  }
  for (int m = 0; m < 8; ++m) {
    Input_D[m]->setText(ByteText(o.dataValue[m], o.dataMask[m], 16));
    Input_D_IP[m]->setText(ByteText(o.dataValue[m], o.dataMask[m], o.dataMask[m] == 0xFF ? 10 : 16));
  }
  in_ET1->setText(ByteText(o.etValue[0], o.etMask[0], 16));
  in_ET2->setText(ByteText(o.etValue[1], o.etMask[1], 16));
  if (o.offsetEnabled) {
    if (cbDataType->currentIndex() == XBaseT1S_TrigObj::RawData) {
      cbOffset->setChecked(true);
      spOfs->setEnabled(true);
      spOfs->setValue(o.Offset());
      cbOffset->setEnabled(true);
    } else if (cbDataType->currentIndex() == XBaseT1S_TrigObj::IPv4) {
      cbOffset->setEnabled(false);
    }
  } else {
    cbOffset->setChecked(false);
  }
  const int type = o.dataType == XBaseT1S_TrigObj::IPv4 ? 1 : 0;
  cbDataType->setCurrentIndex(type);
  gbRaw->setVisible(type == 0);
  gbIPv4->setVisible(type == 1);
  cbOffset->setEnabled(type == 0);
  on_cbOffset_clicked(cbOffset->isChecked());
  m_checker.CheckAll();
}

void XBaseT1S_TrigObjWidget::ResetEditor() {
  spOfs->setEnabled(false);
  spOfs->setValue(0);
  cbOffset->setChecked(false);
  on_cbOffset_clicked(false);
  for (QLineEdit* e : in_DA) e->setText("XXh");
  for (QLineEdit* e : in_SA) e->setText("XXh");
  for (QLineEdit* e : Input_D) e->setText("XXh");
  in_ET1->setText("XXh");
  in_ET2->setText("XXh");
  for (QLineEdit* e : Input_D_IP) e->setText("0");
  cbDataType->setCurrentIndex(0);
  m_checker.CheckAll();
}

void XBaseT1S_TrigObjWidget::on_cbDataType_currentIndexChanged(int index) {
  if (index == 0) {
    gbRaw->show();
    gbIPv4->hide();
    cbOffset->setEnabled(true);
  } else if (index == 1) {
    gbRaw->hide();
    gbIPv4->show();
    cbOffset->setEnabled(false);
  }
}

void XBaseT1S_TrigObjWidget::on_cbOffset_clicked(bool checked) {
  spOfs->setEnabled(checked);
  on_spOfs_valueChanged(checked ? spOfs->value() : 0);
}

void XBaseT1S_TrigObjWidget::on_spOfs_valueChanged(int n) {
  for (int m = 0; m < 8; ++m) label_D[m]->setText(QString("Byte %1").arg(n + m + 1));
}
