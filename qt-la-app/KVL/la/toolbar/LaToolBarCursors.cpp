// The cursor tab's add, delete and move-to buttons, the zoom-strip choice
// and the capture browser: the tool bar mirrors the waveform's cursors to
// offer only the cursors that exist, and passes the choices to the page.
#include "la/toolbar/LaToolBar.h"

#include "la/toolbar/LaToolBarForm.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

namespace {
constexpr int kTriggerCursor = 19;
constexpr int kMoveToCursorBase = 4096;

QString CursorLetter(int i) { return QString(QChar('A' + i)); }
}  // namespace

void LaToolBar::CreateCursorMenus() {
  m_pDelCursorMenu = new QMenu(this);
  m_pDelCursorMenu->setObjectName("menuDelCursor");
  m_pUi->bnDelCursor->setMenu(m_pDelCursorMenu);
  connect(m_pDelCursorMenu, &QMenu::triggered, this, &LaToolBar::onbnDelCursorMenu_clicked);
  m_pMoveToMenu = new QMenu(this);
  m_pMoveToMenu->setObjectName("menuMoveTo");
  m_pUi->bnMoveTo->setMenu(m_pMoveToMenu);
  connect(m_pMoveToMenu, &QMenu::triggered, this, &LaToolBar::sig_MoveToAction);
}

void LaToolBar::on_CursorUpdate(LPCURSOR_INFO pCursorInfo) {
  if (pCursorInfo) m_CursorInfo = *pCursorInfo;
  // The entry being triggered may be the one that led here: old entries
  // go once its signal has returned.
  for (QAction* a : m_pDelCursorMenu->actions()) {
    m_pDelCursorMenu->removeAction(a);
    a->deleteLater();
  }
  m_pDelCursorMenu->addAction(tr("Delete All"));
  for (int i = 0; i < CURSOR_INFO::kCount; ++i)
    if (i != kTriggerCursor && m_CursorInfo.enabled[i])
      m_pDelCursorMenu->addAction(tr("Cursor") + " " + CursorLetter(i));
  m_pUi->bnDelCursor->setEnabled(m_pDelCursorMenu->actions().size() > 1);
  bool all = pCursorInfo != nullptr;
  for (int i = 0; i < CURSOR_INFO::kCount && all; ++i) all = m_CursorInfo.enabled[i];
  m_pUi->bnAddCursor->setEnabled(!all);
  UpdateMoveToCursorEntries();
}

void LaToolBar::onbnDelCursorMenu_clicked(QAction* pAction) {
  if (!pAction || !m_pDelCursorMenu) return;
  if (pAction == m_pDelCursorMenu->actions().value(0)) {
    for (int i = 0; i < CURSOR_INFO::kCount; ++i)
      if (i != kTriggerCursor) emit sigDelCursor_clicked(i);
    return;
  }
  const QString text = pAction->text();
  if (!text.isEmpty()) emit sigDelCursor_clicked(text.at(text.size() - 1).unicode() - 'A');
}

void LaToolBar::BuildMoveToMenu() {
  m_pMoveToMenu->clear();
  auto add = [&](const char* text, int data) { m_pMoveToMenu->addAction(tr(text))->setData(data); };
  add(QT_TR_NOOP("Waveform Start"), 0);
  add(QT_TR_NOOP("First Transition"), 1);
  if (m_iPageKind == 1) add(QT_TR_NOOP("First Trans. on Selected Labels"), 2);
  add(QT_TR_NOOP("Waveform End"), 3);
  add(QT_TR_NOOP("Last Transition"), 4);
  if (m_iPageKind == 1) add(QT_TR_NOOP("Last Trans. on Selected Labels"), 5);
  add(QT_TR_NOOP("Trigger Position"), 6);
  m_pMoveToMenu->addSeparator();
  for (int i = 0; i < CURSOR_INFO::kCount; ++i)
    m_pMoveToMenu->addAction(tr("Cursor") + " " + CursorLetter(i))->setData(kMoveToCursorBase + i);
  UpdateMoveToCursorEntries();
}

void LaToolBar::UpdateMoveToCursorEntries() {
  for (QAction* a : m_pMoveToMenu->actions()) {
    const int data = a->data().toInt();
    if (data >= kMoveToCursorBase && data < kMoveToCursorBase + CURSOR_INFO::kCount)
      a->setVisible(m_CursorInfo.enabled[data - kMoveToCursorBase]);
  }
}

void LaToolBar::on_UpdateZoomWnd(int i32ZoomSel) {
  if (!m_pZoomMenu) return;
  for (QAction* a : m_pZoomMenu->actions())
    if (!a->isSeparator()) a->setChecked(a->data().toInt() == i32ZoomSel);
}

void LaToolBar::on_bnBrowsePrev_clicked() {
  if (m_iBrowseCount > 0 && m_iBrowsePos > 1) emit sig_WaveBrowseIndexChanged(m_iBrowsePos - 2);
}

void LaToolBar::on_bnBrowseNext_clicked() {
  if (m_iBrowseCount > 0 && m_iBrowsePos < m_iBrowseCount) emit sig_WaveBrowseIndexChanged(m_iBrowsePos);
}

void LaToolBar::on_spBrowse_valueChanged(int iValue) {
  if (!m_fBrowseUpdating && iValue >= 1 && iValue <= m_iBrowseCount)
    emit sig_WaveBrowseIndexChanged(iValue - 1);
}
