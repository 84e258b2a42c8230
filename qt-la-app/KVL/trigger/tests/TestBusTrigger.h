#pragma once
// A protocol trigger page of one made-up two-wire bus, for the tests of
// the page base: eight conditions each matching one byte (an 8-bit pattern
// edit watched by an edit value checker), channels CLK and DAT at record
// offsets 328 and 332, and a 307-byte command image laid out as the I2C
// family's. It is what every protocol page of the program does, and no more.
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "trigger/clause/TrigCmdBlob.h"
#include "trigger/clause/cClauseTrig_Virtual.h"
#include "trigger/clause/cCounterObj.h"
#include "trigger/clause/cTimerObj.h"
#include "trigger/pattern/BitPattern.h"
#include "trigger/protocol/VirtualClauseTrig_UI.h"
#include "trigger/record/PackClauseCommon.h"
#include "trigger/widgets/cEditValueChecker.h"

class TestBusTrigObj : public cTrigObj {
 public:
  static constexpr int kValueOffset = 340;
  static constexpr int kMaskOffset = 348;

  TestBusTrigObj(int owner, int index) : cTrigObj(owner, index, KindProtocol) {
    auto* w = new QWidget;
    w->setObjectName(QString("TestBusEditor%1").arg(index));
    auto* layout = new QHBoxLayout(w);
    layout->addWidget(new QLabel("Byte", w));
    edit = new QLineEdit(w);
    edit->setObjectName("edValue");
    layout->addWidget(edit);
    checker = new cEditValueChecker(w);
    checker->AddPatternEdit(edit, 8);
    QObject::connect(checker, &cEditValueChecker::sig_EditValueErr, this, &cTrigObj::on_EditValueErr);
    w->resize(300, 200);
    w->hide();
    setEditor(w);
    ResetValue();
  }
  bool ConvertObj(bool encode, LaTrigRecord* r) override {
    const int i = index();
    if (!r || i > 7) return true;
    if (encode) {
      BitPattern p;
      p.bitCount = 8;
      std::memset(p.bits, 'X', sizeof p.bits);
      p.terminator = 0;
      ParseBitPatternText(p, edit->text().toLatin1().constData());
      r->bytes[kValueOffset + i] = uint8_t(p.Value());
      r->bytes[kMaskOffset + i] = uint8_t(p.Mask());
    } else {
      BitPattern p;
      p.bitCount = 8;
      p.terminator = 0;
      for (int b = 0; b < 8; ++b) {
        const int bit = 7 - b;
        const bool care = r->bytes[kMaskOffset + i] & (1 << bit);
        p.bits[b] = !care ? 'X' : (r->bytes[kValueOffset + i] & (1 << bit)) ? '1' : '0';
      }
      char text[16] = {};
      BitPatternToText(p, text, 16);
      edit->setText(QString::fromLatin1(text));
    }
    return true;
  }
  void ShowEditor(const QRect&, QTabWidget*) override {
    editor()->show();
    setShown(true);
  }
  void HideEditor() override {
    editor()->hide();
    setShown(false);
  }
  void ResetValue() override { edit->setText("XXh"); }
  void UpdateEditor() override {}

  QLineEdit* edit;
  cEditValueChecker* checker;
};

class TestBusClause : public cClauseTrig_Virtual {
 public:
  explicit TestBusClause(const LaTrigRecord* r) : cClauseTrig_Virtual(r, 12, 8, 12) {
    for (int i = 0; i < 8; ++i) AddTrigObj(new TestBusTrigObj(i, i));
    AddTrigObj(new cCounterObj(8, 8));
    AddTrigObj(new cCounterObj(9, 9));
    AddTrigObj(new cTimerObj(10));
    AddTrigObj(new cTimerObj(11));
  }
  void SetChannel(int signal, int channel) override {
    if (signal == 0 || signal == 1) LeBytes::Put32(m_record.protocol() + 4 * signal, uint32_t(channel));
  }
  int GetChannel(int signal) override {
    return signal == 0 || signal == 1 ? int32_t(LeBytes::Get32(m_record.protocol() + 4 * signal)) : -1;
  }
  bool Convert(bool encode) override {
    ConvertClause(encode, &m_record);
    if (encode) {
      m_record.setKind(uint16_t(trigKind()));
      m_record.setRateStamp(m_record.sampleRate());
      CopyLinkedStates(&m_record);
      m_record.setFlags(m_record.flags() | 1u);
    } else {
      SetTrigKind(m_record.kind());
    }
    return true;
  }
};

class TestBusTrigger : public VirtualClauseTrig_UI {
 public:
  static constexpr int kCmdLength = 307;

  TestBusTrigger(LaTrigRecord* record, QWidget* parent, int maxEvents = 8)
      : VirtualClauseTrig_UI(record, parent) {
    setWindowTitle("Test Bus Trigger Settings");
    SetClauseModel(new TestBusClause(record));
    auto* top = new QVBoxLayout(this);
    stateArea = new QWidget(this);
    stateArea->setObjectName("stateArea");
    top->addWidget(stateArea);
    auto* row = new QHBoxLayout;
    bnDefault = new QPushButton("Default", this);
    bnOK = new QPushButton("OK", this);
    bnCancel = new QPushButton("Cancel", this);
    row->addWidget(bnDefault);
    row->addStretch();
    row->addWidget(bnOK);
    row->addWidget(bnCancel);
    top->addLayout(row);
    QObject::connect(bnOK, &QPushButton::clicked, this, [this] {
      SaveStateButtons();
      accept();
    });
    QObject::connect(bnCancel, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(bnDefault, &QPushButton::clicked, this, [this] {
      DefaultProtocol();
      ClearTrigger();
    });
    SetupClauseUI(stateArea, maxEvents, m_clause->TrigObjAt(0)->editor()->size(), 0, true);
    UpdateData(false);
    if (!(m_clause->record().flags() & 1u)) {
      DefaultProtocol();
      ClearTrigger();
    }
    SetOkButton(m_clause, bnOK);
  }

  int GetCmdLength() override { return kCmdLength; }
  uint8_t* BuildCmd() override {
    auto* b = new uint8_t[kCmdLength]();
    const LaTrigRecord& r = *m_record;
    m_usedChannels.clear();
    for (int s = 0; s < 2; ++s) {
      const int ch = int32_t(LeBytes::Get32(r.protocol() + 4 * s));
      b[8 + s] = uint8_t(MapTrigHwChannel(ch, m_highRate, m_highRate));
      m_usedChannels << ch;
    }
    PackClauseCommon(r.clause(), b + 48, false);
    std::memcpy(b + 137, r.bytes + 337, kCmdLength - 137);
    return b;
  }
  bool UpdateData(bool save) override {
    if (save) {
      UpdateStateData(true);
      m_clause->SetChannel(0, clk);
      m_clause->SetChannel(1, dat);
      m_clause->SetTrigKind(100);
      m_clause->Convert(true);
      m_clause->StoreRecord(m_record);
      StampRecordRate(false, m_record);
    } else {
      m_clause->Convert(false);
      UpdateStateData(false);
      clk = m_clause->GetChannel(0);
      dat = m_clause->GetChannel(1);
    }
    return true;
  }
  void ResetRecord(LaTrigRecord* record, int) override {
    record->ResetDefault();
    LeBytes::Put32(record->protocol(), 0);
    LeBytes::Put32(record->protocol() + 4, 1);
  }
  void UpdateBitTiming(LaTrigRecord*) override {}
  bool IsMappingPort() override { return false; }
  QStringList MappingPortNames() override { return {}; }
  int MappingChBegin() override { return -1; }
  void InitRecordFromDecoder(LaTrigRecord*, const uint16_t*, int, int, const void*, int) override {}

  TestBusTrigObj* Condition(int i) const { return static_cast<TestBusTrigObj*>(m_clause->TrigObjAt(i)); }

  QWidget* stateArea;
  QPushButton* bnDefault;
  QPushButton* bnOK;
  QPushButton* bnCancel;
  int clk = 0;
  int dat = 1;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QDialog::paintEvent(event);
    QPainter p(this);
    PaintStateDiagram(&p);
  }

 private:
  void DefaultProtocol() {
    clk = 0;
    dat = 1;
  }
};
