#include "trigger/i3c/I3C_SingleTrigDlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "trigger/i2c/I2CTriggerLayout.h"
#include "trigger/i3c/I3C_TrigObjWidget.h"
#include "trigger/protocol/i3c/I3C_TrigObj.h"
#include "trigger/record/LaTrigRecord.h"

namespace {

constexpr int kExtOffset = LaTrigRecord::kPageSettingsOffset;
constexpr int kEnabledByte = 119;

QPushButton* DialogButton(const QString& text, const QString& name, const char* icon, QWidget* parent) {
  auto* b = new QPushButton(QIcon(icon), text, parent);
  b->setObjectName(name);
  b->setMinimumSize(80, 26);
  b->setFont(QFont("Arial", 9));
  return b;
}

}  // namespace

static_assert(LaTrigRecord::kPageSettingsSize == I3C_SingleTrigDlg::kExtSize,
              "the area is record 112 to 239");

I3C_SingleTrigDlg::I3C_SingleTrigDlg(const uint8_t* block, const uint8_t* ext, QWidget* parent)
    : QDialog(parent) {
  setObjectName("I3C_SingleTrigDlg");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* grid = new QGridLayout(this);
  grid->setObjectName("gridLayout");
  frame = new QFrame(this);
  frame->setObjectName("frame");
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFrameShadow(QFrame::Raised);
  auto* inner = new QVBoxLayout(frame);
  inner->setObjectName("verticalLayout_2");
  grid->addWidget(frame, 0, 0);
  auto* row = new QHBoxLayout;
  row->setObjectName("horizontalLayout");
  bnDefault = DialogButton(tr("Default"), "bnDefault", ":/icon/res/XWT_BTN_DEFAULT.png", this);
  bnOK = DialogButton(tr("OK"), "bnOK", ":/icon/res/XWT_BTN_OK.png", this);
  bnCancel = DialogButton(tr("Cancel"), "bnCancel", ":/icon/res/XWT_BTN_CANCEL.png", this);
  row->addWidget(bnDefault);
  row->addStretch();
  row->addWidget(bnOK);
  row->addWidget(bnCancel);
  grid->addLayout(row, 1, 0);
  connect(bnDefault, &QPushButton::clicked, this, &I3C_SingleTrigDlg::on_bnDefault_clicked);
  connect(bnOK, &QPushButton::clicked, this, &I3C_SingleTrigDlg::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &I3C_SingleTrigDlg::on_bnCancel_clicked);

  LaTrigRecord r;
  r.Clear();
  if (block) std::memcpy(condBlock, block, kBlockSize);
  if (ext) std::memcpy(r.bytes + kExtOffset, ext, kExtSize);
  std::memcpy(r.bytes + I2CTriggerLayout::kConditions, condBlock, kBlockSize);
  m_condition = std::make_unique<I3C_TrigObj>(0, 0);
  m_condition->CreateEditor();
  connect(m_condition.get(), &I3C_TrigObj::sig_EditValueErr, this, &I3C_SingleTrigDlg::onEditValueErr);
  m_condition->ConvertObj(false, &r);
  QWidget* editor = m_condition->editor();
  inner->addWidget(editor);
  editor->show();
  frame->setFixedSize(400, 450);
  adjustSize();
  if (r.bytes[kExtOffset + kEnabledByte] & 1)
    m_condition->UpdateEditor();
  else
    m_condition->ResetValue();
}

I3C_SingleTrigDlg::~I3C_SingleTrigDlg() = default;

void I3C_SingleTrigDlg::onEditValueErr(QObject* edit, bool error) {
  // An invalid pattern would be stored as a match of anything.
  m_errors[edit] = error;
  bool any = false;
  for (bool e : qAsConst(m_errors)) any |= e;
  bnOK->setEnabled(!any);
}

void I3C_SingleTrigDlg::on_bnDefault_clicked() { m_condition->ResetValue(); }

void I3C_SingleTrigDlg::on_bnOK_clicked() {
  LaTrigRecord r;
  r.Clear();
  m_condition->ConvertObj(true, &r);
  std::memcpy(condBlock, r.bytes + I2CTriggerLayout::kConditions, kBlockSize);
  std::memcpy(condExt, r.bytes + kExtOffset, kExtSize);
  accept();
}

void I3C_SingleTrigDlg::on_bnCancel_clicked() { reject(); }
