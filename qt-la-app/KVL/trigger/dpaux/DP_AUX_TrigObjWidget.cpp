#include "trigger/dpaux/DP_AUX_TrigObjWidget.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "DpcdRegisterMap.h"
#include "trigger/dpaux/DP_AUX_TrigObj.h"
#include "trigger/dpaux/DpAuxTables.h"

namespace {

constexpr int kAnyAddressItem = 0;
const char* const kAnyAddress = "XXXXXh Any address";
const char* const kCustomize = "Customize";

QLabel* Label(const QString& text, const QString& name, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QString HexAddress(uint32_t address) { return QString("%1").arg(address, 5, 16, QChar('0')).toUpper(); }

int HexDigit(QChar c) {
  const int d = QString(c).toInt(nullptr, 16);
  return c.toUpper() == 'X' ? 0 : d;
}

}  // namespace

DP_AUX_TrigObjWidget::DP_AUX_TrigObjWidget(DP_AUX_TrigObj* condition, QWidget* parent)
    : QWidget(parent), m_condition(condition) {
  setObjectName("DP_AUX_TrigObjWidget");
  setWindowTitle("Form");
  // Fits the editor column of the clause area.
  setFixedWidth(400);
  auto* top = new QVBoxLayout(this);
  auto* head = new QGridLayout;
  cbTxRx = new QComboBox(this);
  cbTxRx->setObjectName("cbTxRx");
  head->addWidget(cbTxRx, 0, 0, 1, 3);
  lbCmd = Label(tr("CMD"), "lbCmd", this);
  cbCmd = new QComboBox(this);
  cbCmd->setObjectName("cbCmd");
  editCmd = new QLineEdit(this);
  editCmd->setObjectName("editCmd");
  editCmd->setReadOnly(true);
  editCmd->setEnabled(false);
  head->addWidget(lbCmd, 1, 0);
  head->addWidget(cbCmd, 1, 1);
  head->addWidget(editCmd, 1, 2);
  lbAddrB = Label(tr("ADDRESS"), "lbAddrB", this);
  cbAddr = new QComboBox(this);
  cbAddr->setObjectName("cbAddr");
  cbAddr->setMinimumWidth(240);
  cbAddr->setMaximumWidth(250);
  cbAddr->view()->setMinimumWidth(420);
  editAddr = new QLineEdit(this);
  editAddr->setObjectName("editAddr");
  editAddr->setFixedWidth(60);
  editAddr->setValidator(new QRegularExpressionValidator(QRegularExpression("^[0-9a-fA-F]{0,5}$"), editAddr));
  lbAddr = Label(tr("Address"), "lbAddr", this);
  head->addWidget(lbAddrB, 2, 0);
  head->addWidget(cbAddr, 2, 1);
  head->addWidget(editAddr, 2, 2);
  head->addWidget(lbAddr, 2, 3);
  lbLenB = Label(tr("LENGTH"), "lbLenB", this);
  cbLen = new QComboBox(this);
  cbLen->setObjectName("cbLen");
  lbLen = Label(tr("Length"), "lbLen", this);
  editLen = new QLineEdit(this);
  editLen->setObjectName("editLen");
  editLen->setEnabled(false);
  head->addWidget(lbLenB, 3, 0);
  head->addWidget(cbLen, 3, 1);
  head->addWidget(lbLen, 3, 2);
  head->addWidget(editLen, 3, 3);
  lbDataB = Label(tr("DATA"), "lbDataB", this);
  cbDataSize = new QComboBox(this);
  cbDataSize->setObjectName("cbDataSize");
  lbDSize = Label(tr("bytes"), "lbDSize", this);
  head->addWidget(lbDataB, 4, 0);
  head->addWidget(cbDataSize, 4, 1);
  head->addWidget(lbDSize, 4, 2);
  top->addLayout(head);
  cbCustome = new QCheckBox(tr("Custome"), this);
  cbCustome->setObjectName("cbCustome");
  top->addWidget(cbCustome);
  line = new QFrame(this);
  line->setObjectName("line");
  line->setFrameShape(QFrame::Box);
  auto* grid = new QGridLayout(line);
  grid->setObjectName("gridLayout_3");
  dataGrid = line;
  grid->addWidget(Label("[ Byte]", "lbByte", line), 0, 0);
  for (int i = 0; i < kEdits; ++i) {
    edits[i] = new QLineEdit(line);
    edits[i]->setObjectName(QString("edit%1").arg(i));
    edits[i]->setPlaceholderText(QString("D%1").arg(i));
    edits[i]->setFixedWidth(36);
    connect(edits[i], &QLineEdit::textChanged, this, &DP_AUX_TrigObjWidget::on_edit_textChanged);
    if (i < kShownEdits) {
      grid->addWidget(edits[i], 1 + i / 4, 1 + i % 4);
    } else {
      edits[i]->hide();
    }
  }
  for (int r = 0; r < 4; ++r)
    grid->addWidget(
        Label(QString("[%1:%2]").arg(4 * r, 2).arg(4 * r + 3, 2), QString("lbRow%1").arg(r), line), 1 + r, 0);
  top->addWidget(line);
  top->addStretch();

  cbTxRx->addItems({tr("Request"), tr("Reply")});
  for (const DpAuxRequestCommand& c : DpAuxRequestCommands) cbCmd->addItem(QString::fromLatin1(c.name));
  FillAddressList();
  cbLen->addItem(tr("Any length"));
  for (int n = 1; n <= 16; ++n)
    cbLen->addItem(QString("%1 (%2h)").arg(n).arg(n - 1, 2, 16, QChar('0')).toUpper());
  FillDataSizes(16, 16);

  connect(cbTxRx, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DP_AUX_TrigObjWidget::on_cbTxRx_currentIndexChanged);
  connect(cbCmd, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DP_AUX_TrigObjWidget::on_cbCmd_currentIndexChanged);
  connect(cbLen, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DP_AUX_TrigObjWidget::on_cbLen_currentIndexChanged);
  connect(cbAddr, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DP_AUX_TrigObjWidget::on_cbAddr_currentIndexChanged);
  connect(cbDataSize, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &DP_AUX_TrigObjWidget::on_cbDataSize_currentIndexChanged);
  connect(cbCustome, &QCheckBox::clicked, this, &DP_AUX_TrigObjWidget::on_cbCustome_clicked);

  for (QWidget* w : std::initializer_list<QWidget*>{cbCustome, cbDataSize, lbCmd, lbAddr, lbLen, editCmd,
                                                    editAddr, editLen, lbDataB, lbDSize})
    w->hide();
  for (int i = kShownEdits; i < kEdits; ++i) edits[i]->hide();
  EnableDataEdits(false);
  on_cbCmd_currentIndexChanged(0);
}

DP_AUX_TrigObjWidget::~DP_AUX_TrigObjWidget() = default;

bool DP_AUX_TrigObjWidget::IsReply() const { return cbTxRx->currentIndex() == 1; }

QString DP_AUX_TrigObjWidget::NormalisedText(const QString& text) {
  QString out;
  for (QChar c : text) {
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (hex || c == 'x' || c == 'X') out += c;
    if (out.size() == 2) break;
  }
  return out.toUpper();
}

void DP_AUX_TrigObjWidget::EditByte(const QString& text, uint8_t* value, uint8_t* mask) {
  *value = 0;
  *mask = 0xFF;
  if (text.isEmpty()) return;
  const QChar hi = text.at(0).toUpper();
  *value = uint8_t(HexDigit(hi) << 4);
  if (hi == 'X') *mask = 0x0F;
  if (text.size() > 1) {
    const QChar lo = text.at(1).toUpper();
    *value = uint8_t(*value | HexDigit(lo));
    if (lo == 'X') *mask &= 0xF0;
  }
}

QString DP_AUX_TrigObjWidget::ByteText(uint8_t value, uint8_t mask) {
  if (mask == 0) return "XX";
  if (mask == 0x0F) return "X" + QString::number(value & 0x0F, 16).toUpper();
  if (mask == 0xF0) return QString::number(value >> 4, 16).toUpper() + "X";
  return QString("%1").arg(value, 2, 16, QChar('0')).toUpper();
}

int DP_AUX_TrigObjWidget::EntryOfItem(int item) const {
  return item >= 1 && item <= m_entries.size() ? m_entries[item - 1] : -1;
}

bool DP_AUX_TrigObjWidget::IsCustomAddress() const { return cbAddr->currentIndex() == cbAddr->count() - 1; }

bool DP_AUX_TrigObjWidget::CurrentAddress(uint32_t* address) const {
  const int entry = EntryOfItem(cbAddr->currentIndex());
  if (entry >= 0) {
    *address = DpcdRegisterMap[entry].address;
    return true;
  }
  if (!IsCustomAddress() || editAddr->text().isEmpty()) return false;
  bool ok = false;
  const uint32_t a = editAddr->text().toUInt(&ok, 16);
  if (!ok || a > 0xFFFFF) return false;
  *address = a;
  return true;
}

void DP_AUX_TrigObjWidget::FillAddressList() {
  uint32_t remembered = 0;
  const bool keep = cbAddr->count() > 0 && CurrentAddress(&remembered);
  m_entries.clear();
  {
    const QSignalBlocker block(cbAddr);
    cbAddr->clear();
    cbAddr->addItem(kAnyAddress);
    int sizes[2];
    DpAuxTableSizes(sizes);
    const DpAuxVersion& version = DpAuxVersionTable[m_version];
    for (int e = 0; e < sizes[0]; ++e) {
      const DpcdRegister& r = DpcdRegisterMap[e];
      if (r.variantCount < 1) continue;
      int d = 0;
      if (m_version != 0) {
        d = AddressVersionMatch(r, version, kDpcdCoding8b10b);
        if (d < 0) d = AddressVersionMatch(r, version, kDpcdCoding128b132b);
        if (d < 0) continue;
      }
      m_entries.append(e);
      cbAddr->addItem(QString("%1h %2").arg(HexAddress(r.address), QString::fromLatin1(r.variants[d].name)));
    }
    cbAddr->addItem(kCustomize);
    cbAddr->setCurrentIndex(kAnyAddressItem);
  }
  if (keep) SelectAddress(remembered);
}

void DP_AUX_TrigObjWidget::SelectAddress(uint32_t address) {
  int item = cbAddr->count() - 1;
  for (int k = 0; k < m_entries.size(); ++k) {
    if (DpcdRegisterMap[m_entries[k]].address == address) {
      item = k + 1;
      break;
    }
  }
  cbAddr->setCurrentIndex(item);
  editAddr->setText(HexAddress(address));
  if (item == cbAddr->count() - 1) {
    editAddr->setVisible(true);
    editAddr->setEnabled(true);
  }
}

void DP_AUX_TrigObjWidget::SetDpVersion(int index) {
  if (index < 0 || index >= kDpAuxVersionCount) index = 0;
  if (index == m_version) return;
  m_version = index;
  FillAddressList();
}

void DP_AUX_TrigObjWidget::FillDataSizes(int last, int current) {
  cbDataSize->clear();
  for (int n = 0; n <= last; ++n) cbDataSize->addItem(QString::number(n));
  cbDataSize->setCurrentIndex(current);
}

void DP_AUX_TrigObjWidget::EnableEdits(int count) {
  for (int i = 0; i < kShownEdits; ++i) edits[i]->setEnabled(i < count);
}

void DP_AUX_TrigObjWidget::EnableDataEdits(bool on) {
  line->setEnabled(on);
  lbDataB->setEnabled(on);
  for (int i = 0; i < kShownEdits; ++i) edits[i]->setEnabled(on);
}

void DP_AUX_TrigObjWidget::SaveToObject() {
  if (!m_condition) return;
  DP_AUX_TrigObj& o = *m_condition;
  const int cmd = cbCmd->currentIndex();
  const int size = std::max(0, cbDataSize->currentIndex());
  uint16_t flags = 0;
  if (cbCustome->isChecked()) flags |= DP_AUX_TrigObj::kFlagCustom;
  flags |= IsReply() ? DP_AUX_TrigObj::kFlagReply : DP_AUX_TrigObj::kFlagRequest;
  if (cmd == 0) flags |= DP_AUX_TrigObj::kFlagFirstCommand;
  if (cmd >= 1 && cmd <= 6) flags |= DP_AUX_TrigObj::kFlagI2cCommand;
  if (cmd >= 7) flags |= DP_AUX_TrigObj::kFlagNativeCommand;
  o.reply = IsReply();
  o.i2cReply = false;
  auto fromEdits = [&](int first) {
    for (int k = 0; k < kShownEdits && first + k < kEdits; ++k)
      EditByte(edits[k]->text(), &o.value[first + k], &o.mask[first + k]);
  };
  if (cbCustome->isChecked()) {
    o.compareLength = size;
    for (int i = 0; i < size && i < kEdits; ++i) {
      bool ok = false;
      const uint32_t v = edits[i]->text().toUInt(&ok, 16);
      o.value[i] = ok ? uint8_t(v) : 0;
      o.mask[i] = 0xFF;
    }
  } else {
    std::fill(o.mask, o.mask + kEdits, uint8_t(0xFF));
    if (!IsReply() && cmd <= 0) {
      o.compareLength = 0;
      std::fill(o.value, o.value + 17, uint8_t(0));
      std::fill(o.mask, o.mask + 17, uint8_t(0));
    } else if (!IsReply() && cmd <= 6) {
      o.compareLength = size + 1;
      o.value[0] = uint8_t(DpAuxRequestCommands[cmd].code);
      o.mask[0] = 0xFF;
      fromEdits(1);
    } else if (!IsReply()) {
      uint32_t address = 0;
      const bool hasAddress = CurrentAddress(&address);
      const int length = std::max(0, cbLen->currentIndex());
      o.compareLength = length + 4;
      o.value[0] = uint8_t(DpAuxRequestCommands[cmd].code | ((address >> 16) & 0x0F));
      o.value[1] = uint8_t(address >> 8);
      o.value[2] = uint8_t(address);
      o.value[3] = uint8_t(length > 0 ? length - 1 : 0);
      std::fill(o.mask, o.mask + 4, uint8_t(0xFF));
      std::fill(o.mask + 4, o.mask + kEdits, uint8_t(0));
      fromEdits(4);
      if (!hasAddress) {
        o.mask[0] = 0xF0;
        o.mask[1] = 0;
        o.mask[2] = 0;
      }
      if (length == 0) o.mask[3] = 0;
    } else {
      const int kind = std::clamp(cmd, 0, kDpAuxReplyKindCount - 1);
      o.compareLength = size + 1;
      o.i2cReply = DpAuxReplyKinds[kind].i2cReply != 0;
      o.value[0] = DpAuxReplyKinds[kind].code;
      o.mask[0] = 0xF0;
      fromEdits(1);
    }
  }
  flags = uint16_t(flags | (size << 8));
  o.conditionFlags = flags;
}

void DP_AUX_TrigObjWidget::LoadFromObject() {
  if (!m_condition) return;
  const DP_AUX_TrigObj& o = *m_condition;
  m_checker.CheckAll();
  EnableDataEdits(false);
  editAddr->hide();
  const uint16_t flags = o.conditionFlags;
  auto setDirection = [&](int index) {
    {
      const QSignalBlocker block(cbTxRx);
      cbTxRx->setCurrentIndex(index);
    }
    on_cbTxRx_currentIndexChanged(index);
  };
  auto setCommand = [&](int index) {
    {
      const QSignalBlocker block(cbCmd);
      cbCmd->setCurrentIndex(index);
    }
    on_cbCmd_currentIndexChanged(index);
  };
  int count = 0;
  if (flags & DP_AUX_TrigObj::kFlagCustom) {
    setDirection((flags & DP_AUX_TrigObj::kFlagRequest) ? 0 : 1);
    cbCustome->setChecked(true);
    on_cbCustome_clicked(true);
    const int size = std::clamp(flags >> 8, 0, cbDataSize->count() - 1);
    cbDataSize->setCurrentIndex(size);
    for (int i = 0; i < kEdits; ++i) edits[i]->setText(i < size ? ByteText(o.value[i], 0xFF) : "XX");
    EnableEdits(0);
  } else if (flags & DP_AUX_TrigObj::kFlagRequest) {
    setDirection(0);
    int cmd = 0;
    if (o.mask[0] != 0)
      for (int k = 1; k < kDpAuxRequestCommandCount; ++k)
        if (uint8_t(DpAuxRequestCommands[k].code) == (o.value[0] & 0xF0)) cmd = k;
    setCommand(cmd);
    int first = 1;
    if (cmd >= kDpAuxNativeWrite) {
      if (o.mask[1] == 0 && o.mask[2] == 0)
        cbAddr->setCurrentIndex(kAnyAddressItem);
      else
        SelectAddress(uint32_t(o.value[0] & 0x0F) << 16 | uint32_t(o.value[1]) << 8 | o.value[2]);
      const int length = std::clamp(o.compareLength - 4, 0, 16);
      cbLen->setCurrentIndex(length);
      cbDataSize->hide();
      count = cmd == kDpAuxNativeWrite ? length : 0;
      first = 4;
    } else if (cmd >= 1) {
      count = std::clamp(o.compareLength - 1, 0, 16);
      cbDataSize->setCurrentIndex(count);
    }
    for (int k = 0; k < kShownEdits; ++k) edits[k]->setText(ByteText(o.value[first + k], o.mask[first + k]));
  } else {
    setDirection(1);
    int kind = 0;
    switch (o.value[0]) {
      case 0x10:
        kind = 1;
        break;
      case 0x20:
        kind = 2;
        break;
      case 0x30:
        kind = 3;
        break;
      case 0x00:
        kind = 4;
        break;
      case 0x40:
        kind = 5;
        break;
      case 0x80:
        kind = 6;
        break;
      case 0xC0:
        kind = 7;
        break;
      default:
        kind = 0;
        break;
    }
    if (kind == 4 && !o.i2cReply) kind = 0;
    setCommand(kind);
    lbDataB->show();
    lbDataB->setEnabled(true);
    cbDataSize->show();
    cbDataSize->setEnabled(true);
    lbDSize->show();
    count = std::clamp(o.compareLength - 1, 0, 16);
    cbDataSize->setCurrentIndex(count);
    for (int k = 0; k < kShownEdits; ++k)
      edits[k]->setText(k < count ? ByteText(o.value[1 + k], o.mask[1 + k]) : "XX");
    line->setEnabled(true);
  }
  EnableEdits(count);
  for (QWidget* w : std::initializer_list<QWidget*>{cbCustome, lbCmd, lbAddr, lbLen, editCmd, editLen})
    w->hide();
}

void DP_AUX_TrigObjWidget::ResetEditor() {
  cbCustome->setChecked(false);
  if (cbTxRx->currentIndex() != 0)
    cbTxRx->setCurrentIndex(0);
  else
    on_cbTxRx_currentIndexChanged(0);
  if (cbCmd->currentIndex() != 0)
    cbCmd->setCurrentIndex(0);
  else
    on_cbCmd_currentIndexChanged(0);
  EnableDataEdits(false);
  m_checker.CheckAll();
}

void DP_AUX_TrigObjWidget::on_edit_textChanged(const QString& text) {
  auto* edit = qobject_cast<QLineEdit*>(sender());
  if (!edit) return;
  const QString normal = NormalisedText(text);
  if (normal != text) {
    const QSignalBlocker block(edit);
    edit->setText(normal);
  }
}

void DP_AUX_TrigObjWidget::on_cbDataSize_currentIndexChanged(int index) {
  if (index < 0) return;
  EnableEdits(index);
}

void DP_AUX_TrigObjWidget::on_cbCmd_currentIndexChanged(int index) {
  if (index < 0) return;
  for (int i = 0; i < kShownEdits; ++i) edits[i]->setText("XX");
  editAddr->hide();
  const QList<QWidget*> addressAndLength = {lbAddr, lbLen, cbAddr, cbLen, lbAddrB, lbLenB, editAddr, editLen};
  if (IsReply()) {
    lbDataB->show();
    lbDataB->setEnabled(true);
    cbDataSize->show();
    lbDSize->show();
    cbDataSize->setEnabled(true);
  } else if (index == kDpAuxAnyCommand) {
    for (QWidget* w : addressAndLength) w->hide();
    cbLen->setEnabled(false);
    for (QWidget* w :
         {static_cast<QWidget*>(lbDataB), static_cast<QWidget*>(cbDataSize), static_cast<QWidget*>(lbDSize)})
      w->hide();
    EnableDataEdits(false);
  } else if (index < kDpAuxNativeWrite) {
    for (QWidget* w : addressAndLength) w->hide();
    cbLen->setEnabled(false);
    lbDataB->show();
    cbDataSize->show();
    lbDSize->show();
    cbDataSize->setEnabled(true);
    EnableDataEdits(true);
    EnableEdits(0);
    cbDataSize->setCurrentIndex(0);
  } else {
    for (QWidget* w : {static_cast<QWidget*>(cbAddr), static_cast<QWidget*>(cbLen),
                       static_cast<QWidget*>(lbAddrB), static_cast<QWidget*>(lbLenB)})
      w->show();
    cbLen->setEnabled(true);
    lbDataB->hide();
    cbDataSize->hide();
    lbDSize->hide();
    EnableDataEdits(true);
    if (index == kDpAuxNativeWrite) {
      cbDataSize->setEnabled(false);
      on_cbLen_currentIndexChanged(cbLen->currentIndex());
    } else {
      cbDataSize->setCurrentIndex(0);
      cbDataSize->setEnabled(false);
      EnableEdits(0);
    }
    if (IsCustomAddress()) editAddr->show();
  }
  for (QWidget* w : std::initializer_list<QWidget*>{cbCustome, lbCmd, lbAddr, lbLen, editCmd, editLen})
    w->hide();
}

void DP_AUX_TrigObjWidget::on_cbLen_currentIndexChanged(int index) {
  if (index < 0 || IsReply()) return;
  const int cmd = cbCmd->currentIndex();
  if (cmd == kDpAuxNativeWrite)
    EnableEdits(index);
  else if (cmd == kDpAuxNativeRead)
    EnableEdits(0);
  else
    EnableEdits(kShownEdits);
}

void DP_AUX_TrigObjWidget::on_cbAddr_currentIndexChanged(int index) {
  if (index < 0) return;
  if (IsCustomAddress()) {
    editAddr->show();
    editAddr->setEnabled(true);
    return;
  }
  const int entry = EntryOfItem(index);
  if (entry >= 0) editAddr->setText(HexAddress(DpcdRegisterMap[entry].address));
}

void DP_AUX_TrigObjWidget::on_cbTxRx_currentIndexChanged(int index) {
  if (index == 1) {
    cbDataSize->setEnabled(true);
    lbCmd->setText(tr("AUX"));
    cbCmd->clear();
    for (const DpAuxReplyKind& k : DpAuxReplyKinds) cbCmd->addItem(QString::fromLatin1(k.name));
    for (QWidget* w :
         {static_cast<QWidget*>(lbAddr), static_cast<QWidget*>(cbAddr), static_cast<QWidget*>(lbAddrB),
          static_cast<QWidget*>(editAddr), static_cast<QWidget*>(lbLen), static_cast<QWidget*>(editLen)})
      w->hide();
    FillDataSizes(16, 0);
    lbDataB->show();
    lbDataB->setEnabled(true);
    cbDataSize->show();
    lbDSize->show();
  } else if (index == 0) {
    lbCmd->setText(tr("CMD"));
    cbCmd->clear();
    for (const DpAuxRequestCommand& c : DpAuxRequestCommands) cbCmd->addItem(QString::fromLatin1(c.name));
    lbLenB->setText(tr("LENGTH"));
    lbLen->setText(tr("LENGTH"));
    {
      const QSignalBlocker block(cbLen);
      cbLen->clear();
      cbLen->addItem(tr("Any length"));
      for (int n = 1; n <= 16; ++n)
        cbLen->addItem(QString("%1 (%2h)").arg(n).arg(QString("%1").arg(n - 1, 2, 16, QChar('0')).toUpper()));
    }
    for (QWidget* w : {static_cast<QWidget*>(lbAddr), static_cast<QWidget*>(cbAddr),
                       static_cast<QWidget*>(lbAddrB), static_cast<QWidget*>(editAddr)})
      w->hide();
    FillDataSizes(16, 16);
    cbDataSize->hide();
    lbDSize->hide();
    // The refilled lists ran their handlers on the new command list; the
    // controls end as the command asks.
    on_cbCmd_currentIndexChanged(cbCmd->currentIndex());
  }
  for (QWidget* w : std::initializer_list<QWidget*>{cbCustome, lbCmd, lbAddr, editCmd, editAddr}) w->hide();
}

void DP_AUX_TrigObjWidget::on_cbCustome_clicked(bool checked) {
  for (QWidget* w : std::initializer_list<QWidget*>{lbCmd, lbAddr, lbLen, cbCmd, cbAddr, cbLen, lbAddrB,
                                                    lbLenB, editCmd, editAddr, editLen})
    w->setVisible(!checked);
  if (checked) cbDataSize->setEnabled(true);
  FillDataSizes(checked ? 20 : 16, 0);
  if (!checked) {
    on_cbCmd_currentIndexChanged(0);
    on_cbTxRx_currentIndexChanged(cbTxRx->currentIndex());
  }
}
