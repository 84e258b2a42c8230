#include "trigger/xbaset1s/XBaseT1S_SingleTrigDlg.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QVBoxLayout>
#include <cstring>

#include "trigger/record/LaTrigRecord.h"
#include "trigger/xbaset1s/XBaseT1S_TrigObj.h"

namespace {

constexpr int kExtOffset = LaTrigRecord::kPageSettingsOffset;

QPushButton* DialogButton(const QString& text, const QString& name, const char* icon, QWidget* parent) {
  auto* b = new QPushButton(QIcon(icon), text, parent);
  b->setObjectName(name);
  b->setMinimumSize(80, 26);
  return b;
}

}  // namespace

XBaseT1S_SingleTrigDlg::XBaseT1S_SingleTrigDlg(const XBaseT1SCondBlock* block, const XBaseT1SCondExt* ext,
                                               QWidget* parent)
    : QDialog(parent) {
  setObjectName("XBaseT1S_SingleTrigDlg");
  setWindowTitle(tr("MII Trigger Settings"));
  setFont(QFont("Arial", 9));
  auto* top = new QVBoxLayout(this);
  top->setObjectName("verticalLayout");
  frame = new QFrame(this);
  frame->setObjectName("frame");
  frame->setFrameShape(QFrame::NoFrame);
  frame->setFrameShadow(QFrame::Raised);
  auto* inner = new QVBoxLayout(frame);
  inner->setObjectName("verticalLayout_2");
  inner->setContentsMargins(0, 0, 0, 0);
  top->addWidget(frame);
  auto* row = new QHBoxLayout;
  row->setObjectName("horizontalLayout");
  bnDefault = DialogButton(tr("Default"), "bnDefault", ":/icon/res/XWT_BTN_DEFAULT.png", this);
  bnOK = DialogButton(tr("OK"), "bnOK", ":/icon/res/XWT_BTN_OK.png", this);
  bnCancel = DialogButton(tr("Cancel"), "bnCancel", ":/icon/res/XWT_BTN_CANCEL.png", this);
  row->addWidget(bnDefault);
  row->addStretch();
  row->addWidget(bnOK);
  row->addWidget(bnCancel);
  top->addLayout(row);
  connect(bnDefault, &QPushButton::clicked, this, &XBaseT1S_SingleTrigDlg::on_bnDefault_clicked);
  connect(bnOK, &QPushButton::clicked, this, &XBaseT1S_SingleTrigDlg::on_bnOK_clicked);
  connect(bnCancel, &QPushButton::clicked, this, &XBaseT1S_SingleTrigDlg::on_bnCancel_clicked);

  LaTrigRecord r;
  r.Clear();
  if (block) resultBlock = *block;
  if (ext) std::memcpy(r.bytes + kExtOffset, ext->bytes, sizeof ext->bytes);
  std::memcpy(r.bytes + XBaseT1SLayout::kConditions, resultBlock.bytes, sizeof resultBlock.bytes);
  m_condition = std::make_unique<XBaseT1S_TrigObj>(0, 0);
  connect(m_condition.get(), &cTrigObj::sig_EditValueErr, this, &XBaseT1S_SingleTrigDlg::onEditValueErr);
  m_condition->ConvertObj(false, &r);
  QWidget* editor = m_condition->editor();
  inner->addWidget(editor);
  editor->show();
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  frame->resize(editor->sizeHint());
  adjustSize();
  if (r.bytes[kExtOffset + XBaseT1SCondExt::kStored] == 0)
    m_condition->ResetValue();
  else
    m_condition->UpdateEditor();
}

XBaseT1S_SingleTrigDlg::~XBaseT1S_SingleTrigDlg() = default;

void XBaseT1S_SingleTrigDlg::onEditValueErr(QObject* edit, bool error) {
  // An invalid byte would be stored as a byte that matches anything.
  m_errors[edit] = error;
  bool any = false;
  for (bool e : qAsConst(m_errors)) any |= e;
  bnOK->setEnabled(!any);
}

void XBaseT1S_SingleTrigDlg::on_bnDefault_clicked() { m_condition->ResetValue(); }

void XBaseT1S_SingleTrigDlg::on_bnOK_clicked() {
  LaTrigRecord r;
  r.Clear();
  m_condition->ConvertObj(true, &r);
  std::memcpy(resultBlock.bytes, r.bytes + XBaseT1SLayout::kConditions, sizeof resultBlock.bytes);
  std::memcpy(resultExt.bytes, r.bytes + kExtOffset, sizeof resultExt.bytes);
  accept();
}

void XBaseT1S_SingleTrigDlg::on_bnCancel_clicked() { reject(); }
