#include "pa/page/cRecordListToolbar.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

const char* const kKindIcons[4] = {":/icon/res/XWT_ShowSearchResult.png", ":/icon/res/XWT_ShowTrigger.png",
                                   ":/icon/res/XWT_ShowStatResult.png", ":/icon/res/XWT_ShowBookmark.png"};

QFrame* VerticalLine(QWidget* parent, const char* name) {
  auto* line = new QFrame(parent);
  line->setObjectName(name);
  line->setFrameShape(QFrame::VLine);
  line->setFrameShadow(QFrame::Sunken);
  return line;
}

}  // namespace

cRecordListToolbar::cRecordListToolbar(QWidget* parent) : QWidget(parent) {
  setObjectName("cRecordListToolbar");
  resize(475, 58);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* outer = new QHBoxLayout(this);
  outer->setObjectName("horizontalLayout");
  outer->setSpacing(2);
  outer->setContentsMargins(2, 10, 2, 2);
  frame_ = new QFrame(this);
  frame_->setObjectName("frame");
  frame_->setFrameShape(QFrame::StyledPanel);
  frame_->setFrameShadow(QFrame::Raised);
  outer->addWidget(frame_);
  auto* inner = new QHBoxLayout(frame_);
  inner->setObjectName("horizontalLayout_2");
  inner->setSpacing(2);
  inner->setContentsMargins(2, 7, 2, 2);

  m_Title = new QLabel(frame_);
  m_Title->setObjectName("m_Title");
  m_Title->setPixmap(QPixmap(":/icon/res/RptIcon_Find.png"));
  inner->addWidget(m_Title);
  inner->addWidget(VerticalLine(frame_, "line"));
  inner->addWidget(m_btnTop = AddButton("m_btnTop", ":/image/res/XWT_SearchUp_End.png"));
  inner->addWidget(m_btnPrevious = AddButton("m_btnPrevious", ":/image/res/XWT_SearchUp.png"));
  m_currRec = new QLineEdit(frame_);
  m_currRec->setObjectName("m_currRec");
  m_currRec->setFont(QFont("Arial"));
  m_currRec->setMaxLength(32767);
  m_currRec->setValidator(new QIntValidator(m_currRec));
  inner->addWidget(m_currRec);
  m_totalRec = new QLabel(frame_);
  m_totalRec->setObjectName("m_totalRec");
  m_totalRec->setFont(QFont("Arial"));
  inner->addWidget(m_totalRec);
  inner->addWidget(m_btnNext = AddButton("m_btnNext", ":/image/res/XWT_SearchDown.png"));
  inner->addWidget(m_btnBottom = AddButton("m_btnBottom", ":/image/res/XWT_SearchDow_End.png"));
  inner->addWidget(VerticalLine(frame_, "line_2"));
  inner->addWidget(m_btnAddBMK = AddButton("m_btnAddBMK", ":/icon/res/RptIcon_bookmark_Add.png"));
  inner->addWidget(m_btnDelBMK = AddButton("m_btnDelBMK", ":/icon/res/RptIcon_bookmark_Del.png"));
  inner->addWidget(m_btnAddAllBMK = AddButton("m_btnAddAllBMK", ":/icon/res/RptIcon_bookmark_AddAll.png"));
  inner->addWidget(m_btnDelAllBMK = AddButton("m_btnDelAllBMK", ":/icon/res/RptIcon_bookmark_DelAll.png"));
  inner->addWidget(VerticalLine(frame_, "line_3"));
  inner->addWidget(m_btnSaveRptList = AddButton("m_btnSaveRptList", ":/icon/res/RptIcon_saveRptLst.png"));
  inner->addStretch(1);

  connect(m_btnTop, &QToolButton::clicked, this, &cRecordListToolbar::sigClickTop);
  connect(m_btnBottom, &QToolButton::clicked, this, &cRecordListToolbar::sigClickBottom);
  connect(m_btnPrevious, &QToolButton::clicked, this, &cRecordListToolbar::sigClickPrevious);
  connect(m_btnNext, &QToolButton::clicked, this, &cRecordListToolbar::sigClickNext);
  connect(m_currRec, &QLineEdit::textEdited, this, &cRecordListToolbar::onTextEdited);
  connect(m_btnAddBMK, &QToolButton::clicked, this, &cRecordListToolbar::sigClickAddBMK);
  connect(m_btnDelBMK, &QToolButton::clicked, this, &cRecordListToolbar::sigClickDelBMK);
  connect(m_btnAddAllBMK, &QToolButton::clicked, this, &cRecordListToolbar::sigClickAddAllBMK);
  connect(m_btnDelAllBMK, &QToolButton::clicked, this, &cRecordListToolbar::sigClickDelAllBMK);
  connect(m_btnSaveRptList, &QToolButton::clicked, this, &cRecordListToolbar::sigClickSaveRptList);

  metrics_ = std::make_unique<QFontMetrics>(QFont("Arial", 9));
  EnableAll(false);
  m_currRec->setEnabled(false);
  m_totalRec->setEnabled(false);
  SetTexts();
  m_currRec->clear();
  FitCurrentEdit(QString());
}

cRecordListToolbar::~cRecordListToolbar() = default;

QToolButton* cRecordListToolbar::AddButton(const char* name, const char* icon) {
  auto* button = new QToolButton(frame_);
  button->setObjectName(name);
  button->setIcon(QIcon(icon));
  button->setText(QStringLiteral("..."));
  return button;
}

void cRecordListToolbar::SetTexts() {
  setWindowTitle(tr("Form"));
  m_btnTop->setToolTip(tr("Go to Top"));
  m_btnBottom->setToolTip(tr("Go to Bottom"));
  m_btnPrevious->setToolTip(tr("Go to Previous"));
  m_btnNext->setToolTip(tr("Go to Next"));
  m_currRec->setToolTip(tr("Current Packet"));
  m_btnAddBMK->setToolTip(tr("Add Bookmark"));
  m_btnAddAllBMK->setToolTip(tr("Bookmark All"));
  m_btnDelBMK->setToolTip(tr("Delete Bookmark"));
  m_btnDelAllBMK->setToolTip(tr("Delete All Bookmark"));
  m_btnSaveRptList->setToolTip(tr("Save to text"));
}

void cRecordListToolbar::EnableAll(bool enable) {
  for (QToolButton* b : {m_btnTop, m_btnBottom, m_btnNext, m_btnPrevious, m_btnAddBMK, m_btnDelBMK,
                         m_btnAddAllBMK, m_btnDelAllBMK, m_btnSaveRptList})
    b->setEnabled(enable);
}

void cRecordListToolbar::EnableTop(bool enable) { m_btnTop->setEnabled(enable); }
void cRecordListToolbar::EnablePrevious(bool enable) { m_btnPrevious->setEnabled(enable); }
void cRecordListToolbar::EnableNext(bool enable) { m_btnNext->setEnabled(enable); }
void cRecordListToolbar::EnableBottom(bool enable) { m_btnBottom->setEnabled(enable); }
void cRecordListToolbar::EnableAddBookmark(bool enable) { m_btnAddBMK->setEnabled(enable); }
void cRecordListToolbar::EnableDeleteBookmark(bool enable) { m_btnDelBMK->setEnabled(enable); }
void cRecordListToolbar::EnableBookmarkAll(bool enable) { m_btnAddAllBMK->setEnabled(enable); }
void cRecordListToolbar::EnableDeleteAllBookmarks(bool enable) { m_btnDelAllBMK->setEnabled(enable); }
void cRecordListToolbar::EnableSave(bool enable) { m_btnSaveRptList->setEnabled(enable); }
void cRecordListToolbar::HideAddBookmark() { m_btnAddBMK->hide(); }
void cRecordListToolbar::HideBookmarkAll() { m_btnAddAllBMK->hide(); }
void cRecordListToolbar::HideSave() { m_btnSaveRptList->hide(); }

void cRecordListToolbar::SetTitleIcon(const QString&, int kind) {
  if (kind >= 0 && kind < 4) m_Title->setPixmap(QPixmap(kKindIcons[kind]));
}

void cRecordListToolbar::SetTotal(int n) {
  const QString text = QStringLiteral("/ %1").arg(n);
  m_totalRec->setText(text);
  m_totalRec->setFixedSize(metrics_->horizontalAdvance(text), m_totalRec->height());
  total_ = n;
  m_currRec->setEnabled(n > 0);
  m_totalRec->setEnabled(n > 0);
}

void cRecordListToolbar::SetCurrent(int n) {
  if (n < 0 || m_currRec->text().toInt() == n) return;
  const QString text = QString::number(n);
  m_currRec->setText(text);
  FitCurrentEdit(text);
}

void cRecordListToolbar::FitCurrentEdit(const QString& text) {
  const QString room = (text.size() < 3 ? QStringLiteral("999") : text) + QLatin1Char('9');
  m_currRec->setFixedSize(metrics_->horizontalAdvance(room), m_currRec->height());
}

void cRecordListToolbar::onTextEdited(const QString& txt) {
  FitCurrentEdit(txt);
  const int n = txt.toInt();
  if (!txt.isEmpty() && n > 0 && n <= total_) {
    m_currRec->setStyleSheet(QString());
    emit sigTextEdited(txt);
  } else {
    m_currRec->setStyleSheet(QStringLiteral("border: 1px solid red"));
  }
}

void cRecordListToolbar::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::LanguageChange) {
    SetTexts();
    m_totalRec->setText(tr("/ %1").arg(total_));
  }
}
