#include "trigger/i3c/I3C_TrigObjWidget.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cstring>

#include "trigger/i3c/I3cCccList.h"
#include "trigger/pattern/PatternField.h"
#include "trigger/protocol/i3c/I3C_TrigObj.h"
#include "trigger/widgets/cEditValueChecker.h"

namespace {

// Preamble rows 1 to 4 ("2'b00" to "2'b11") as T-bit values.
constexpr uint8_t kPreambleBits[5] = {0, 0, 8, 4, 12};

bool IsHdrRow(int row) { return row >= 33 && row <= 35; }

QLabel* Label(const QString& text, const QString& name, QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

}  // namespace

I3C_TrigObjWidget::I3C_TrigObjWidget(I3C_TrigObj* condition, QWidget* parent)
    : QWidget(parent), m_condition(condition) {
  setObjectName("I3C_TrigObjWidget");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  setFont(QFont("Arial"));
  // The clause group leaves this much room beside the state column.
  setFixedWidth(300);
  auto* top = new QVBoxLayout(this);

  gbAddress = new QGroupBox(tr("Address"), this);
  gbAddress->setObjectName("gbAddress");
  auto* ag = new QGridLayout(gbAddress);
  edAddr_Value = new QLineEdit(gbAddress);
  edAddr_Value->setObjectName("edAddr_Value");
  cbAddr_ACK = new QComboBox(gbAddress);
  cbAddr_ACK->setObjectName("cbAddr_ACK");
  cbAddr_RW = new QComboBox(gbAddress);
  cbAddr_RW->setObjectName("cbAddr_RW");
  ag->addWidget(Label(tr("Value"), "label", gbAddress), 0, 0);
  ag->addWidget(edAddr_Value, 0, 1);
  ag->addWidget(Label(tr("ACK"), "label_3", gbAddress), 0, 2);
  ag->addWidget(cbAddr_ACK, 0, 3);
  ag->addWidget(Label(tr("R/W"), "label_2", gbAddress), 1, 0);
  ag->addWidget(cbAddr_RW, 1, 1);
  top->addWidget(gbAddress);

  gbCommand = new QGroupBox(tr("Common Command Code / Transition Bit "), this);
  gbCommand->setObjectName("gbCommand");
  auto* cg = new QHBoxLayout(gbCommand);
  cbCCC = new QComboBox(gbCommand);
  cbCCC->setObjectName("cbCCC");
  cbT = new QComboBox(gbCommand);
  cbT->setObjectName("cbT");
  cg->addWidget(cbCCC, 1);
  cg->addWidget(cbT);
  top->addWidget(gbCommand);

  auto* frame = new QFrame(this);
  frame->setObjectName("frame");
  auto* fl = new QVBoxLayout(frame);
  fl->setContentsMargins(0, 0, 0, 0);
  gbData = new QGroupBox(tr("Data"), frame);
  gbData->setObjectName("gbData");
  auto* dg = new QGridLayout(gbData);
  raAnyPos = new QRadioButton(tr("Any Offset"), gbData);
  raAnyPos->setObjectName("raAnyPos");
  raFixOfs = new QRadioButton(tr("Fixed Offset"), gbData);
  raFixOfs->setObjectName("raFixOfs");
  spOffset = new QSpinBox(gbData);
  spOffset->setObjectName("spOffset");
  lbOffset = Label(tr("Byte(s)"), "lbOffset", gbData);
  dg->addWidget(raAnyPos, 0, 0, 1, 3);
  dg->addWidget(raFixOfs, 1, 0);
  dg->addWidget(spOffset, 1, 1);
  dg->addWidget(lbOffset, 1, 2);
  for (int k = 0; k < 4; ++k) {
    edData_Value[k] = new QLineEdit(gbData);
    edData_Value[k]->setObjectName(QString("edData_Value%1").arg(k + 1));
    cbData_ACK[k] = new QComboBox(gbData);
    cbData_ACK[k]->setObjectName(QString("cbData_ACK%1").arg(k + 1));
    dg->addWidget(edData_Value[k], 2 + k, 0, 1, 2);
    dg->addWidget(cbData_ACK[k], 2 + k, 2);
  }
  fl->addWidget(gbData);
  top->addWidget(frame);

  auto* frame2 = new QFrame(this);
  frame2->setObjectName("frame_2");
  auto* fl2 = new QVBoxLayout(frame2);
  fl2->setContentsMargins(0, 0, 0, 0);
  gbHDRData = new QGroupBox(tr("HDR Data"), frame2);
  gbHDRData->setObjectName("gbHDRData");
  auto* hg = new QGridLayout(gbHDRData);
  raAnyPos_HDR = new QRadioButton(tr("Any Offset"), gbHDRData);
  raAnyPos_HDR->setObjectName("raAnyPos_HDR");
  raFixOfs_HDR = new QRadioButton(tr("Fixed Offset"), gbHDRData);
  raFixOfs_HDR->setObjectName("raFixOfs_HDR");
  spOffset_HDR = new QSpinBox(gbHDRData);
  spOffset_HDR->setObjectName("spOffset_HDR");
  lbOffset_HDR = Label(tr("Word(s)"), "lbOffset_HDR", gbHDRData);
  lbPreamble_HDR = Label(tr("Preamble"), "lbPreamble_HDR", gbHDRData);
  cbPreamble_HDR = new QComboBox(gbHDRData);
  cbPreamble_HDR->setObjectName("cbPreamble_HDR");
  lbData_HDR = Label(tr("Payload"), "lbData_HDR", gbHDRData);
  edData_HDR = new QLineEdit(gbHDRData);
  edData_HDR->setObjectName("edData_HDR");
  hg->addWidget(raAnyPos_HDR, 0, 0, 1, 3);
  hg->addWidget(raFixOfs_HDR, 1, 0);
  hg->addWidget(spOffset_HDR, 1, 1);
  hg->addWidget(lbOffset_HDR, 1, 2);
  hg->addWidget(lbPreamble_HDR, 2, 0);
  hg->addWidget(cbPreamble_HDR, 2, 1, 1, 2);
  hg->addWidget(lbData_HDR, 3, 0);
  hg->addWidget(edData_HDR, 3, 1, 1, 2);
  fl2->addWidget(gbHDRData);
  top->addWidget(frame2);
  top->addStretch();
  gbHDRData->hide();

  cbAddr_RW->addItems({"---", tr("Read"), tr("Write")});
  cbCCC->clear();
  cbCCC->addItems(I3cCccList::Rows());
  cbT->addItems({"--", "0 ", "1 "});
  spOffset->setRange(0, 255);
  cbAddr_ACK->clear();
  cbAddr_ACK->addItems({"---", tr("ACK"), tr("NACK")});
  FillTSelections();
  m_checker = new cEditValueChecker(this);
  m_checker->RemoveAllEdits();
  m_checker->AddPatternEdit(edAddr_Value, 7);
  for (QLineEdit* e : edData_Value) m_checker->AddPatternEdit(e, 8);
  connect(m_checker, &cEditValueChecker::sig_EditValueErr, condition, &cTrigObj::on_EditValueErr);
  spOffset_HDR->setRange(0, 63);
  cbPreamble_HDR->addItems({"--", "2'b00", "2'b01", "2'b10", "2'b11"});
  m_hdrChecker = new cEditValueChecker(this);
  m_hdrChecker->RemoveAllEdits();
  m_hdrChecker->AddPatternEdit(edData_HDR, 16);
  connect(m_hdrChecker, &cEditValueChecker::sig_EditValueErr, condition, &cTrigObj::on_EditValueErr);

  connect(cbCCC, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &I3C_TrigObjWidget::on_cbCCC_currentIndexChanged);
  connect(spOffset, QOverload<int>::of(&QSpinBox::valueChanged), this,
          &I3C_TrigObjWidget::on_spOffset_valueChanged);
  connect(raAnyPos, &QRadioButton::clicked, this, &I3C_TrigObjWidget::on_raAnyPos_clicked);
  connect(raFixOfs, &QRadioButton::clicked, this, &I3C_TrigObjWidget::on_raFixOfs_clicked);
  connect(raAnyPos_HDR, &QRadioButton::clicked, this, &I3C_TrigObjWidget::on_raAnyPos_HDR_clicked);
  connect(raFixOfs_HDR, &QRadioButton::clicked, this, &I3C_TrigObjWidget::on_raFixOfs_HDR_clicked);
}

I3C_TrigObjWidget::~I3C_TrigObjWidget() = default;

void I3C_TrigObjWidget::FillTSelections() {
  for (QComboBox* c : cbData_ACK) {
    const QSignalBlocker quiet(c);
    c->clear();
    c->addItems({"---", "T(0)", "T(1)"});
  }
}

bool I3C_TrigObjWidget::EntdaaWanted() const {
  return cbCCC->currentIndex() == kEntdaaRow && m_condition->index() != 0;
}

void I3C_TrigObjWidget::SaveToObject() {
  I3C_TrigObj& o = *m_condition;
  const PatternField a = PatternField::FromText(edAddr_Value->text(), 7);
  const int rw = cbAddr_RW->currentIndex();
  o.headerValue[0] = uint8_t((a.value << 1) | (rw == 1 ? 1 : 0));
  o.headerMask[0] = uint8_t((a.mask << 1) | (rw != 0 ? 1 : 0));
  const int ack = cbAddr_ACK->currentIndex();
  o.ackValue = ack == 2 ? 1 : 0;
  o.ackCare = ack != 0 ? 1 : 0;
  const int row = cbCCC->currentIndex();
  if (row < 1) {
    o.headerCount = 1;
    o.headerValue[1] = o.headerMask[1] = 0;
    o.cccIndex = 0;
  } else {
    o.headerCount = 2;
    o.cccIndex = uint16_t(row - 1);
    if (row == I3cCccList::kAllBroadcastRow) {
      o.headerValue[1] = 0x00;
      o.headerMask[1] = 0x80;
    } else if (row == I3cCccList::kAllDirectRow) {
      o.headerValue[1] = 0x80;
      o.headerMask[1] = 0x80;
    } else {
      o.headerValue[1] = uint8_t(row - 1);
      o.headerMask[1] = 0xFF;
    }
  }
  const int t = cbT->currentIndex();
  if (t > 0) {
    o.ackValue |= uint8_t((t - 1) << 1);
    o.ackCare |= 2;
  }
  o.tBitValue = o.tBitCare = o.dataTValue = o.dataTCare = 0;
  if (IsHdrRow(row)) {
    const PatternField w = PatternField::FromText(edData_HDR->text(), 16);
    const uint8_t v[4] = {uint8_t(w.value >> 8), uint8_t(w.value), 0, 0};
    const uint8_t m[4] = {uint8_t(w.mask >> 8), uint8_t(w.mask), 0, 0};
    std::memcpy(o.dataValue, v, 4);
    std::memcpy(o.dataMask, m, 4);
    const int pre = cbPreamble_HDR->currentIndex();
    if (row == 33 && pre >= 1 && pre <= 4) {
      o.tBitValue = kPreambleBits[pre];
      o.tBitCare = 12;
    }
    o.fixedOffset = raFixOfs_HDR->isChecked();
    o.offset = o.fixedOffset ? uint8_t(2 * spOffset_HDR->value()) : 0;
  } else if (EntdaaWanted()) {
    PackEntdaaData();
  } else {
    for (int k = 0; k < 4; ++k) {
      const PatternField d = PatternField::FromText(edData_Value[k]->text(), 8);
      o.dataValue[k] = uint8_t(d.value);
      o.dataMask[k] = uint8_t(d.mask);
      const int sel = cbData_ACK[k]->currentIndex();
      const uint8_t bit = uint8_t(1u << (3 - k));
      if (sel == 2) {
        o.dataTValue |= bit;
        o.tBitValue |= bit;
      }
      if (sel != 0) {
        o.dataTCare |= bit;
        o.tBitCare |= bit;
      }
    }
    o.fixedOffset = raFixOfs->isChecked();
    o.offset = o.fixedOffset ? uint8_t(spOffset->value()) : 0;
  }
  o.entdaa = EntdaaWanted();
}

void I3C_TrigObjWidget::PackEntdaaData() {
  I3C_TrigObj& o = *m_condition;
  uint32_t v = 0, c = 0;
  for (int k = 0; k < 4; ++k) {
    const PatternField d = PatternField::FromText(edData_Value[k]->text(), 8);
    v = (v << 8) | (d.value & 0xFF);
    c = (c << 8) | (d.mask & 0xFF);
  }
  // The 32 bits of the provisioned-ID stream on 9-bit SDR frames: eight
  // data bits, then a T bit.
  auto spread = [](uint32_t x, uint8_t* out) {
    out[0] = uint8_t(x >> 24);
    out[1] = uint8_t(x >> 15);
    out[2] = uint8_t(x >> 6);
    out[3] = uint8_t(x << 3);
  };
  spread(v, o.dataValue);
  spread(c, o.dataMask);
  auto tBits = [](uint32_t x) {
    return uint8_t((((x >> 23) & 1) << 3) | (((x >> 14) & 1) << 2) | (((x >> 5) & 1) << 1));
  };
  o.tBitValue = tBits(v);
  o.tBitCare = tBits(c);
  o.dataTValue = o.dataTCare = 0;
  o.offset = uint8_t(spOffset->value());
  o.fixedOffset = raFixOfs->isChecked();
}

void I3C_TrigObjWidget::ShowEntdaaData() {
  const I3C_TrigObj& o = *m_condition;
  auto gather = [](const uint8_t* d, uint8_t t) {
    return (uint32_t(d[0]) << 24) | (uint32_t((t >> 3) & 1) << 23) | (uint32_t(d[1]) << 15) |
           (uint32_t((t >> 2) & 1) << 14) | (uint32_t(d[2]) << 6) | (uint32_t((t >> 1) & 1) << 5) |
           (uint32_t(d[3]) >> 3);
  };
  const uint32_t v = gather(o.dataValue, o.tBitValue);
  const uint32_t c = gather(o.dataMask, o.tBitCare);
  for (int k = 0; k < 4; ++k)
    edData_Value[k]->setText(PatternField::ToText((v >> (24 - 8 * k)) & 0xFF, (c >> (24 - 8 * k)) & 0xFF, 8));
}

void I3C_TrigObjWidget::ResetEditor() {
  cbCCC->setCurrentIndex(0);
  edAddr_Value->setText("XXh");
  cbAddr_RW->setCurrentIndex(0);
  cbAddr_ACK->setCurrentIndex(0);
  cbT->setCurrentIndex(0);
  raAnyPos->setChecked(true);
  spOffset->setValue(0);
  edData_HDR->setText("XXXXh");
  cbPreamble_HDR->setCurrentIndex(0);
  raAnyPos_HDR->setChecked(true);
  spOffset_HDR->setValue(0);
  I3C_TrigObj& o = *m_condition;
  std::memset(o.dataValue, 0, 4);
  std::memset(o.dataMask, 0, 4);
  o.tBitValue = o.tBitCare = 0;
  for (int k = 0; k < 4; ++k) {
    edData_Value[k]->setText("XXh");
    cbData_ACK[k]->setCurrentIndex(0);
  }
  UpdateOffsetEnables();
}

void I3C_TrigObjWidget::LoadFromObject() {
  // The CCC choice below clears fields of the condition: load from a copy.
  struct Stored {
    uint8_t headerValue[3], headerMask[3], dataValue[4], dataMask[4];
    bool fixedOffset, entdaa;
    uint8_t offset, ackValue, ackCare, tBitValue, tBitCare, dataTValue, dataTCare;
    uint16_t cccIndex;
  } o;
  const I3C_TrigObj& c = *m_condition;
  std::memcpy(o.headerValue, c.headerValue, 3);
  std::memcpy(o.headerMask, c.headerMask, 3);
  std::memcpy(o.dataValue, c.dataValue, 4);
  std::memcpy(o.dataMask, c.dataMask, 4);
  o.fixedOffset = c.fixedOffset;
  o.entdaa = c.entdaa;
  o.offset = c.offset;
  o.ackValue = c.ackValue;
  o.ackCare = c.ackCare;
  o.tBitValue = c.tBitValue;
  o.tBitCare = c.tBitCare;
  o.dataTValue = c.dataTValue;
  o.dataTCare = c.dataTCare;
  o.cccIndex = c.cccIndex;
  const bool ccc = o.headerMask[1] != 0 || o.headerMask[2] != 0;
  const int row = ccc ? qBound(1, o.cccIndex + 1, I3cCccList::kRows - 1) : 0;
  {
    // Entering ENTDAA mode here must show the stored data, not the editor's.
    m_entdaaShown = true;
    cbCCC->setCurrentIndex(row);
    m_entdaaShown = false;
  }
  std::memcpy(m_condition->dataValue, o.dataValue, 4);
  std::memcpy(m_condition->dataMask, o.dataMask, 4);
  m_condition->tBitValue = o.tBitValue;
  m_condition->tBitCare = o.tBitCare;
  cbAddr_RW->setCurrentIndex(!(o.headerMask[0] & 1) ? 0 : (o.headerValue[0] & 1) ? 1 : 2);
  edAddr_Value->setText(PatternField::ToText(o.headerValue[0] >> 1, o.headerMask[0] >> 1, 7));
  cbAddr_ACK->setCurrentIndex(!(o.ackCare & 1) ? 0 : (o.ackValue & 1) ? 2 : 1);
  cbT->setCurrentIndex(!(o.ackCare & 2) ? 0 : (o.ackValue & 2) ? 2 : 1);
  if (IsHdrRow(row)) {
    edData_HDR->setText(PatternField::ToText((o.dataValue[0] << 8) | o.dataValue[1],
                                             (o.dataMask[0] << 8) | o.dataMask[1], 16));
    int pre = 0;
    if (o.tBitCare != 0)
      for (int p = 1; p <= 4; ++p)
        if (kPreambleBits[p] == o.tBitValue) pre = p;
    cbPreamble_HDR->setCurrentIndex(pre);
  } else if (o.entdaa) {
    ShowEntdaaData();
  } else {
    for (int k = 0; k < 4; ++k) {
      edData_Value[k]->setText(PatternField::ToText(o.dataValue[k], o.dataMask[k], 8));
      const uint8_t bit = uint8_t(1u << (3 - k));
      cbData_ACK[k]->setCurrentIndex(!(o.dataTCare & bit) ? 0 : (o.dataTValue & bit) ? 2 : 1);
    }
  }
  (o.fixedOffset ? raFixOfs : raAnyPos)->setChecked(true);
  (o.fixedOffset ? raFixOfs_HDR : raAnyPos_HDR)->setChecked(true);
  {
    const QSignalBlocker quiet(spOffset);
    spOffset->setValue(o.offset);
  }
  spOffset_HDR->setValue(o.offset / 2);
  m_entdaaShown = o.entdaa;
  UpdateOffsetEnables();
}

void I3C_TrigObjWidget::SetEntdaaMode(bool on) {
  for (QComboBox* c : cbData_ACK) {
    if (on) c->setCurrentIndex(0);
    c->setVisible(!on);
  }
  gbData->setTitle(on ? tr("Data (ENTDAA)") : tr("Data"));
  // The stored provisioned ID is shown when the mode is entered; later
  // calls leave what the person typed.
  if (on && !m_entdaaShown) ShowEntdaaData();
  m_entdaaShown = on;
}

void I3C_TrigObjWidget::UpdateOffsetEnables() {
  if (gbData->isHidden()) {
    spOffset_HDR->setEnabled(!raAnyPos_HDR->isChecked());
    lbOffset_HDR->setEnabled(!raAnyPos_HDR->isChecked());
  } else {
    spOffset->setEnabled(!raAnyPos->isChecked());
    lbOffset->setEnabled(!raAnyPos->isChecked());
  }
  SetEntdaaMode(EntdaaWanted());
}

void I3C_TrigObjWidget::on_cbCCC_currentIndexChanged(int row) {
  for (int k = 0; k < 4; ++k) {
    edData_Value[k]->setText("XXh");
    cbData_ACK[k]->setCurrentIndex(0);
    cbData_ACK[k]->setEnabled(true);
  }
  if (IsHdrRow(row)) {
    gbData->hide();
    gbHDRData->show();
    UpdateOffsetEnables();
    lbPreamble_HDR->setEnabled(row == 33);
    cbPreamble_HDR->setEnabled(row == 33);
  } else if (row >= 36 && row <= 40) {
    gbData->show();
    gbData->setEnabled(false);
    gbHDRData->hide();
  } else {
    gbData->show();
    gbHDRData->hide();
    gbData->setEnabled(!(row == kRstdaaRow || (row == kEntdaaRow && m_condition->index() == 0)));
  }
  if (row == 0) {
    edAddr_Value->setText("XXh");
    cbAddr_RW->setCurrentIndex(0);
  } else {
    edAddr_Value->setText("7Eh");
    cbAddr_RW->setCurrentIndex(2);
  }
  if (row == kRstdaaRow || row == kEntdaaRow) {
    I3C_TrigObj& o = *m_condition;
    std::memset(o.dataValue, 0, 4);
    std::memset(o.dataMask, 0, 4);
    o.tBitValue = o.tBitCare = 0;
  }
  FillTSelections();
  SetEntdaaMode(EntdaaWanted());
}

void I3C_TrigObjWidget::on_spOffset_valueChanged(int) { SetEntdaaMode(EntdaaWanted()); }
void I3C_TrigObjWidget::on_raAnyPos_clicked() { UpdateOffsetEnables(); }
void I3C_TrigObjWidget::on_raFixOfs_clicked() { UpdateOffsetEnables(); }
void I3C_TrigObjWidget::on_raAnyPos_HDR_clicked() { UpdateOffsetEnables(); }
void I3C_TrigObjWidget::on_raFixOfs_HDR_clicked() { UpdateOffsetEnables(); }
