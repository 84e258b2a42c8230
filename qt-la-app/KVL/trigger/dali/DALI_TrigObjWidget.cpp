#include "trigger/dali/DALI_TrigObjWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "trigger/dali/DALI_TrigObj.h"
#include "trigger/dali/DaliCommandNames.h"
#include "trigger/widgets/cEditValueChecker.h"

namespace {

// Command types by frame kind: "103" has no "Response".
enum Type102 { kShort = 0, kGroup = 1, kBroadcast = 2, kResponse = 3, kSpecial102 = 4 };
constexpr int kSpecial103 = 3;
constexpr int kAnyIndex = 256;
constexpr int kAnyShort = 64;
constexpr int kAnyGroup = 16;
constexpr int kDeviceCommandEntry = 254;
constexpr int kEditorWidth = 300;
constexpr int kFieldWidth = 80;

QStringList Numbered(const QString& format, const char* (*name)(int), const QString& any) {
  QStringList list;
  for (int n = 0; n < 256; ++n)
    list << (name ? format.arg(n).arg(QString::fromUtf8(name(n))) : format.arg(n));
  if (!any.isEmpty()) list << any;
  return list;
}

const char* Command102Name(int n) { return DaliCommandNames::Command102(n); }
const char* InstanceName(int n) { return DaliCommandNames::InstanceCommand103(n); }
const char* DeviceName(int n) { return DaliCommandNames::DeviceCommand103(n); }
const char* Special103Name(int n) { return DaliCommandNames::SpecialCommand103(n); }

QStringList CommandList102() { return Numbered("%1_%2", Command102Name, QObject::tr("Any command")); }
QStringList ValueList(bool withAny) {
  return Numbered(QObject::tr("value = %1"), nullptr, withAny ? QObject::tr("Any value") : QString());
}
QStringList DecimalList() { return Numbered("%1", nullptr, QString()); }
QStringList InstanceList(const QString& any) { return Numbered("%1_%2", InstanceName, any); }

void Refill(QComboBox* box, const QStringList& items) {
  box->clear();
  box->addItems(items);
}

}  // namespace

DALI_TrigObjWidget::DALI_TrigObjWidget(DALI_TrigObj* condition, QWidget* parent)
    : QWidget(parent), m_condition(condition) {
  setObjectName("DALI_TrigObjWidget");
  setWindowTitle("Form");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont("Arial", 9));
  // The clause editor shows conditions in a column as wide as the other
  // pages' editors; the long command names scroll in their lists.
  setFixedWidth(kEditorWidth);
  auto* top = new QVBoxLayout(this);
  top->setContentsMargins(4, 4, 4, 4);
  top->setSpacing(4);
  auto* grid = new QGridLayout;
  auto combo = [this](const char* name) {
    auto* c = new QComboBox(this);
    c->setObjectName(name);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(8);
    return c;
  };
  auto check = [](const char* name, const QString& text, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    return c;
  };
  auto labelOf = [](const char* name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
  };
  cbDALIType = combo("cbDALIType");
  cbCustome = check("cbCustome", tr("Custome"), this);
  cbDALICMDType = combo("cbDALICMDType");
  cbArc = check("cbArc", tr("Arc power"), this);
  labelAddr = labelOf("labelAddr", tr("Address byte"), this);
  cbAddr = combo("cbAddr");
  labelData = labelOf("labelData", tr("Data byte"), this);
  cbData = combo("cbData");
  labelOpcode = labelOf("labelOpcode", tr("Opcode byte"), this);
  cbOpcode = combo("cbOpcode");
  grid->addWidget(cbDALIType, 0, 0);
  grid->addWidget(cbCustome, 0, 1);
  grid->addWidget(cbDALICMDType, 1, 0);
  grid->addWidget(cbArc, 1, 1);
  grid->addWidget(labelAddr, 2, 0);
  grid->addWidget(cbAddr, 2, 1);
  grid->addWidget(labelData, 3, 0);
  grid->addWidget(cbData, 3, 1);
  grid->addWidget(labelOpcode, 4, 0);
  grid->addWidget(cbOpcode, 4, 1);
  grid->setColumnStretch(1, 1);
  top->addLayout(grid);

  gbData = new QGroupBox(tr("Data (8 bits)"), this);
  gbData->setObjectName("gbData");
  auto* dg = new QGridLayout(gbData);
  auto edit = [this](const char* name) {
    auto* e = new QLineEdit(gbData);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignCenter);
    e->setFixedWidth(kFieldWidth);
    return e;
  };
  label_4 = labelOf("label_4", tr("Address byte"), gbData);
  labelCData = labelOf("labelCData", tr("Data byte"), gbData);
  labelCOpcode = labelOf("labelCOpcode", tr("Opcode byte"), gbData);
  label = labelOf("label", tr("Address byte Mask"), gbData);
  label_2 = labelOf("label_2", tr("Data byte Mask"), gbData);
  label_3 = labelOf("label_3", tr("Opcode byte mask"), gbData);
  for (QLabel* l : {label_4, labelCData, labelCOpcode}) l->setFixedWidth(kFieldWidth);
  for (QLabel* l : {label, label_2, label_3}) {
    // Two lines, so that "Address byte Mask" and its kin wrap in the column.
    l->setWordWrap(true);
    l->setFixedSize(kFieldWidth, 2 * l->fontMetrics().height() + 2);
    l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
  }
  editAddr = edit("editAddr");
  editData = edit("editData");
  editOpcode = edit("editOpcode");
  editAddrMask = edit("editAddrMask");
  editDataMask = edit("editDataMask");
  editOpcodeMask = edit("editOpcodeMask");
  dg->addWidget(label_4, 0, 0);
  dg->addWidget(labelCData, 0, 1);
  dg->addWidget(labelCOpcode, 0, 2);
  dg->addWidget(editAddr, 1, 0);
  dg->addWidget(editData, 1, 1);
  dg->addWidget(editOpcode, 1, 2);
  dg->addWidget(label, 2, 0);
  dg->addWidget(label_2, 2, 1);
  dg->addWidget(label_3, 2, 2);
  dg->addWidget(editAddrMask, 3, 0);
  dg->addWidget(editDataMask, 3, 1);
  dg->addWidget(editOpcodeMask, 3, 2);
  top->addWidget(gbData);

  auto* options = new QGridLayout;
  cbDataNot = check("cbDataNot", "cbDataNot", this);
  cbAuxPtn = check("cbAuxPtn", "cbAuxPtn", this);
  cbAuxMask = check("cbAuxMask", "cbAuxMask", this);
  cbBackFrame = check("cbBackFrame", "cbBackFrame", this);
  cbDataRange = check("cbDataRange", "cbDataRange", this);
  const QList<QCheckBox*> flags = {cbDataNot, cbAuxPtn, cbAuxMask, cbBackFrame, cbDataRange};
  for (int k = 0; k < flags.size(); ++k) options->addWidget(flags[k], k / 2, k % 2);
  top->addLayout(options);
  top->addStretch();

  // No field is watched: the text filters are the only input checks.
  m_checker = new cEditValueChecker(this);

  connect(cbDALIType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DALI_TrigObjWidget::on_cbDALIType_currentIndexChanged);
  connect(cbDALICMDType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DALI_TrigObjWidget::on_cbDALICMDType_currentIndexChanged);
  connect(cbAddr, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DALI_TrigObjWidget::on_cbAddr_currentIndexChanged);
  connect(cbData, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DALI_TrigObjWidget::on_cbData_currentIndexChanged);
  connect(cbOpcode, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DALI_TrigObjWidget::on_cbOpcode_currentIndexChanged);
  connect(cbArc, &QCheckBox::toggled, this, &DALI_TrigObjWidget::on_cbArc_toggled);
  connect(cbCustome, &QCheckBox::toggled, this, &DALI_TrigObjWidget::on_cbCustome_toggled);
  connect(editAddr, &QLineEdit::textChanged, this, &DALI_TrigObjWidget::on_editAddr_textChanged);
  connect(editData, &QLineEdit::textChanged, this, &DALI_TrigObjWidget::on_editData_textChanged);
  connect(editOpcode, &QLineEdit::textChanged, this, &DALI_TrigObjWidget::on_editOpcode_textChanged);

  cbDALIType->addItems({"102", "103"});
}

DALI_TrigObjWidget::~DALI_TrigObjWidget() = default;

QString DALI_TrigObjWidget::Hex2(int v) { return QString("%1").arg(v, 2, 16, QChar('0')).toUpper(); }

bool DALI_TrigObjWidget::Is103() const { return cbDALIType->currentIndex() == 1; }

int DALI_TrigObjWidget::Selector() const { return cbArc->isChecked() ? 0 : 1; }

void DALI_TrigObjWidget::SetDataRowHidden(bool hidden) {
  for (QWidget* w : std::initializer_list<QWidget*>{cbData, labelData, labelCData, editData})
    w->setHidden(hidden);
}

void DALI_TrigObjWidget::SetOpcodeRowHidden(bool hidden) {
  for (QWidget* w : std::initializer_list<QWidget*>{cbOpcode, labelOpcode, labelCOpcode, editOpcode})
    w->setHidden(hidden);
}

void DALI_TrigObjWidget::on_cbDALIType_currentIndexChanged(int index) {
  if (index >= 0) {
    cbDALICMDType->clear();
    const QStringList types = {tr("Short Address"), tr("Group Address"), tr("Broadcast"), tr("Response"),
                               tr("Special Command")};
    if (index == 0) {
      SetOpcodeRowHidden(true);
      cbArc->show();
      cbDALICMDType->addItems(types);
    } else {
      SetOpcodeRowHidden(false);
      cbArc->hide();
      cbDALICMDType->addItems({types[0], types[1], types[2], types[4]});
    }
  }
  if (cbCustome->isChecked())
    for (QWidget* w : std::initializer_list<QWidget*>{cbDALICMDType, cbAddr, cbData, cbOpcode})
      w->setEnabled(false);
}

void DALI_TrigObjWidget::FillAddressList(int type) {
  QStringList list;
  if (type == kShort) {
    for (int n = 0; n < 64; ++n) list << tr("Short Address = %1").arg(n);
    list << tr("Any Short Address");
  } else if (type == kGroup) {
    for (int n = 0; n < 16; ++n) list << tr("Group Address = %1").arg(n);
    list << tr("Any Group Address");
  } else {
    list << "254";
  }
  Refill(cbAddr, list);
}

void DALI_TrigObjWidget::on_cbDALICMDType_currentIndexChanged(int index) {
  if (index < 0) return;
  if (!Is103()) {
    cbAddr->setEnabled(true);
    cbData->setEnabled(true);
    cbOpcode->setEnabled(false);
    cbArc->show();
    switch (index) {
      case kShort:
      case kGroup:
      case kBroadcast:
        SetDataRowHidden(false);
        cbArc->show();
        FillAddressList(index);
        Refill(cbData, CommandList102());
        break;
      case kResponse: {
        SetDataRowHidden(true);
        cbArc->hide();
        QStringList list = DecimalList();
        list << tr("Any Resp.");
        Refill(cbAddr, list);
        cbData->setEnabled(false);
        break;
      }
      default: {
        SetDataRowHidden(false);
        cbArc->hide();
        cbAddr->clear();
        for (int i = DaliCommandNames::kSpecial102First; i < DaliCommandNames::kSpecial102Count; ++i) {
          const DaliSpecialCommand* c = DaliCommandNames::Special102(i);
          cbAddr->addItem(QString("%1_%2").arg(c->code).arg(QString::fromUtf8(c->name)), i);
        }
        Refill(cbData, ValueList(false));
        break;
      }
    }
    cbAddr->setCurrentIndex(0);
    cbData->setCurrentIndex(0);
    return;
  }
  for (QWidget* w : std::initializer_list<QWidget*>{cbAddr, cbData, cbOpcode}) w->setEnabled(true);
  SetDataRowHidden(false);
  SetOpcodeRowHidden(false);
  {
    // The address step below fills the data and opcode lists for the first
    // address entry, so the address list is filled quietly first.
    const QSignalBlocker quiet(cbAddr);
    if (index == kSpecial103)
      Refill(cbAddr, {"C1", "C5", "C7", "C9"});
    else
      FillAddressList(index);
  }
  on_cbAddr_currentIndexChanged(cbAddr->currentIndex());
  if (index == kSpecial103) on_cbData_currentIndexChanged(0);
}

void DALI_TrigObjWidget::Fill103Lists(int addressIndex) {
  cbData->clear();
  cbOpcode->clear();
  QStringList data;
  QStringList opcode;
  if (cbDALICMDType->currentIndex() != kSpecial103) {
    data = ValueList(true);
    opcode = InstanceList(tr("Any DALI_103 command"));
  } else if (addressIndex == 0) {
    data = Numbered("%1_%2", Special103Name, QString());
    opcode = DecimalList();
  } else {
    struct Names {
      const char* data;
      const char* dataAny;
      const char* opcode;
      const char* opcodeAny;
    };
    static const Names kNames[3] = {
        {"DIRECT WRITE MEMORY (offset = %1)", "Any DIRECT WRITE MEMORY offset", "data = %1",
         "Any data value"},
        {"DTR1 = %1", "Any DTR1 value", "DTR0 = %1", "Any DTR0 value"},
        {"DTR2 = %1", "Any DTR2 value", "DTR1 = %1", "Any DTR1 value"},
    };
    const Names& n = kNames[qBound(1, addressIndex, 3) - 1];
    data = Numbered(tr(n.data), nullptr, tr(n.dataAny));
    opcode = Numbered(tr(n.opcode), nullptr, tr(n.opcodeAny));
  }
  cbData->addItems(data);
  cbOpcode->addItems(opcode);
}

void DALI_TrigObjWidget::on_cbAddr_currentIndexChanged(int index) {
  if (index < 0) return;
  const int type = cbDALICMDType->currentIndex();
  const int s = Selector();
  if (Is103() && type == kSpecial103) {
    Fill103Lists(index);
    editAddr->setText(cbAddr->itemText(index));
    editAddrMask->setText("81");
    editData->setText("00");
    editDataMask->setText("FF");
    editOpcode->setText("00");
    editOpcodeMask->setText("FF");
    return;
  }
  switch (type) {
    case kShort:
      editAddr->setText(Hex2(index >= kAnyShort ? s : 2 * index + s));
      editAddrMask->setText(index >= kAnyShort ? "81" : "FF");
      break;
    case kGroup:
      editAddr->setText(Hex2(index >= kAnyGroup ? 0x80 + s : 0x80 + 2 * index + s));
      editAddrMask->setText(index >= kAnyGroup ? "E1" : "FF");
      break;
    case kBroadcast:
      editAddr->setText(Hex2(0xFE + s));
      editAddrMask->setText("FF");
      break;
    case kResponse:
      editAddr->setText(index >= kAnyIndex ? "00" : Hex2(index));
      editAddrMask->setText(index >= kAnyIndex ? "00" : "FF");
      for (QLineEdit* e : {editData, editDataMask, editOpcode, editOpcodeMask}) e->setText("FF");
      break;
    default:
      editAddr->setText(Hex2((2 * cbAddr->itemData(index).toInt() + 0x81) & 0xFF));
      break;
  }
  if (Is103()) Fill103Lists(index);
}

void DALI_TrigObjWidget::on_cbData_currentIndexChanged(int index) {
  if (index < 0) return;
  if (index == kAnyIndex) {
    editData->setText("00");
    editDataMask->setText("00");
    return;
  }
  editData->setText(Hex2(index & 0xFF));
  editDataMask->setText("FF");
  if (Is103() && cbDALICMDType->currentIndex() != kSpecial103 && index == kDeviceCommandEntry) {
    Refill(cbOpcode, Numbered("%1_%2", DeviceName, tr("Any DALI_103 command")));
  }
}

void DALI_TrigObjWidget::on_cbOpcode_currentIndexChanged(int index) {
  if (index < 0) return;
  if (!Is103()) {
    editOpcode->setText("FF");
    editOpcodeMask->setText("FF");
  } else if (index == kAnyIndex) {
    editOpcode->setText("00");
    editOpcodeMask->setText("00");
  } else {
    editOpcode->setText(Hex2(index & 0xFF));
    editOpcodeMask->setText("FF");
  }
}

void DALI_TrigObjWidget::on_cbArc_toggled(bool checked) {
  on_cbAddr_currentIndexChanged(cbAddr->currentIndex());
  const int data = cbData->currentIndex();
  cbData->clear();
  if (checked)
    cbData->addItems(Numbered(tr("Arc power level = %1"), nullptr, tr("Any arc power")));
  else
    cbData->addItems(CommandList102());
  cbData->setCurrentIndex(data);
}

void DALI_TrigObjWidget::on_cbCustome_toggled(bool checked) {
  for (QWidget* w : std::initializer_list<QWidget*>{cbDALICMDType, cbAddr, cbData, cbOpcode, cbArc})
    w->setEnabled(!checked);
  cbArc->setHidden(cbDALIType->currentIndex() != 0 || cbDALICMDType->currentIndex() > 2);
  for (QLineEdit* e : {editAddr, editData, editOpcode}) e->setEnabled(checked);
  if (checked) {
    for (QLineEdit* e : {editAddrMask, editDataMask, editOpcodeMask}) e->setText("FF");
    SetDataRowHidden(false);
    return;
  }
  for (QComboBox* c : {cbDALICMDType, cbAddr, cbData, cbOpcode}) c->setCurrentIndex(0);
  cbArc->setChecked(false);
  if (cbDALIType->currentIndex() < 0) cbDALIType->setCurrentIndex(0);
  if (cbDALICMDType->currentIndex() < 0) cbDALICMDType->setCurrentIndex(0);
}

void DALI_TrigObjWidget::FilterHex(QLineEdit* edit, const QString& text) {
  static const QRegularExpression kNotHex("[^abcdefABCDEF0123456789]");
  QString clean = text;
  clean.remove(kNotHex);
  clean = clean.left(2).toUpper();
  if (clean != text) edit->setText(clean);
}

void DALI_TrigObjWidget::on_editAddr_textChanged(const QString& text) { FilterHex(editAddr, text); }
void DALI_TrigObjWidget::on_editData_textChanged(const QString& text) { FilterHex(editData, text); }
void DALI_TrigObjWidget::on_editOpcode_textChanged(const QString& text) { FilterHex(editOpcode, text); }

void DALI_TrigObjWidget::StoreToCondition() {
  DALI_TrigObj& o = *m_condition;
  o.auxPtn = cbAuxPtn->isChecked();
  o.auxMask = cbAuxMask->isChecked();
  o.backFrame = cbBackFrame->isChecked();
  o.dataNot = cbDataNot->isChecked();
  o.dataRange = cbDataRange->isChecked();
  auto hex = [](const QLineEdit* e) {
    bool ok = false;
    const qulonglong v = e->text().toULongLong(&ok, 16);
    return ok ? uint8_t(v) : uint8_t(0);
  };
  o.addr = hex(editAddr);
  o.addrMask = hex(editAddrMask);
  o.data = hex(editData);
  o.dataMask = hex(editDataMask);
  o.opcode = hex(editOpcode);
  o.opcodeMask = hex(editOpcodeMask);
  o.daliType = cbDALIType->currentIndex();
  o.cmdType = cbDALICMDType->currentIndex();
  o.addrIndex = cbDALICMDType->currentIndex() == kSpecial102 && cbAddr->currentIndex() >= 0
                    ? cbAddr->currentData().toInt()
                    : cbAddr->currentIndex();
  o.dataIndex = cbData->currentIndex();
  o.opcodeIndex = cbOpcode->currentIndex();
  o.arcPower = cbArc->isChecked();
  o.custom = cbCustome->isChecked();
}

void DALI_TrigObjWidget::LoadFromCondition() {
  const DALI_TrigObj& o = *m_condition;
  cbAuxPtn->setChecked(o.auxPtn);
  cbAuxMask->setChecked(o.auxMask);
  cbBackFrame->setChecked(o.backFrame);
  cbDataNot->setChecked(o.dataNot);
  cbDataRange->setChecked(o.dataRange);
  cbDALIType->clear();
  cbDALIType->addItems({"102", "103"});
  cbDALIType->setCurrentIndex(o.daliType);
  cbDALICMDType->setCurrentIndex(o.cmdType);
  cbArc->setChecked(o.arcPower);
  if (o.cmdType == kSpecial102) {
    const int at = cbAddr->findData(o.addrIndex);
    cbAddr->setCurrentIndex(at >= 0 ? at : 0);
  } else {
    cbAddr->setCurrentIndex(o.addrIndex);
  }
  cbData->setCurrentIndex(o.dataIndex);
  cbOpcode->setCurrentIndex(o.opcodeIndex);
  cbCustome->setChecked(o.custom);
  editAddr->setText(Hex2(o.addr));
  editData->setText(Hex2(o.data));
  editOpcode->setText(Hex2(o.opcode));
  editAddrMask->setText(Hex2(o.addrMask));
  editDataMask->setText(Hex2(o.dataMask));
  editOpcodeMask->setText(Hex2(o.opcodeMask));
}

void DALI_TrigObjWidget::ResetEditor() {
  for (QComboBox* c : {cbDALIType, cbDALICMDType, cbAddr, cbData, cbOpcode}) c->setCurrentIndex(0);
  cbArc->setChecked(false);
  cbCustome->setChecked(false);
  on_cbDALIType_currentIndexChanged(0);
}
