// The menus the tool bar hangs on its form's buttons for one page kind (the
// quick-settings menu, the PA and PX Window menus), the cursor-move panel of
// the Cursor tab and the threshold popup.
#include "la/toolbar/LaPopupScrollBar.h"
#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"
#include "la/settings/LaCursorMove.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>
#include <cmath>

namespace {
const char* const kWindowMenuStyle =
    "QMenu::item:checked{   selection-color: black;   selection-background-color: rgb(100, 160, 160);   "
    "background: rgb(141, 201, 201);}QMenu::item:selected{   background-color: rgb(144, 185, 183);}";

// The waveform area of the page that holds the tool bar, if it has one yet.
QObject* FindPageArea(QWidget* page) {
  if (!page) return nullptr;
  for (QObject* o : page->findChildren<QObject*>()) {
    if (o->inherits("WaveformArea")) return o;
  }
  return nullptr;
}
}  // namespace

QMenu* LaToolBar::NewWindowMenu() {
  auto* menu = new QMenu(this);
  menu->setFont(QFont("Arial", 9));
  menu->setStyleSheet(kWindowMenuStyle);
  return menu;
}

void LaToolBar::BuildFormMenus(int iPageKind) {
  if (!m_pThresPopup) {
    m_pThresPopup = new LaPopupScrollBar(this);
    m_pThresPopup->setWindowFlags(Qt::Popup);
    m_pThresPopup->hide();
    connect(m_pThresPopup, &LaPopupScrollBar::sig_sliderMoved, this, &LaToolBar::on_LAThresSliderCtrlMoved);
  }
  if (iPageKind == 2 || iPageKind == 3) {
    // Made anew on every call; the menu of an earlier call goes with it.
    delete m_pWindowMenu;
    m_pWindowMenu = NewWindowMenu();
    m_pUi->bnWindow->setMenu(m_pWindowMenu);
    connect(m_pWindowMenu, &QMenu::triggered, this, &LaToolBar::on_WindowMenuSelected);
    if (iPageKind == 3) {
      delete m_pPxWindowMenu;
      m_pPxWindowMenu = NewWindowMenu();
      m_pUi->bnWindowPX->setMenu(m_pPxWindowMenu);
      connect(m_pPxWindowMenu, &QMenu::triggered, this, &LaToolBar::on_WindowPxMenuSelected);
    }
    return;
  }
  if (!m_pCursorMove) {
    m_pCursorMove = new LaCursorMove(this);
    m_pUi->vboxCursorMove->addWidget(m_pCursorMove);
    if (QObject* area = FindPageArea(m_pPage)) {
      SetCursorMoveArea(area);
    } else {
      // The page builds its waveform area after its tool bar: bind once the
      // page's construction is over.
      QPointer<LaToolBar> self(this);
      QTimer::singleShot(0, this, [self] {
        if (self && !self->m_pCursorMoveArea) self->SetCursorMoveArea(FindPageArea(self->m_pPage));
      });
    }
  }
  if (!m_pQuickSetMenu) {
    m_pQuickSetMenu = new QMenu(this);
    connect(m_pQuickSetMenu, &QMenu::triggered, this, &LaToolBar::on_QuickSetSelected);
    m_pUi->bnQuickEnv->setMenu(m_pQuickSetMenu);
  }
}

void LaToolBar::SetCursorMoveArea(QObject* pWfmArea) {
  if (!pWfmArea || !m_pCursorMove) return;
  m_pCursorMoveArea = pWfmArea;
  m_pCursorMove->SetWaveformArea(pWfmArea);
}

void LaToolBar::RetranslateFormMenus() {
  if (m_pCursorMove) m_pCursorMove->RetranslateUi();
}

void LaToolBar::on_QuickSetSelected(QAction* pAction) {
  if (!pAction || !pAction->data().isValid()) return;
  const int d = pAction->data().toInt();
  emit sig_QuickEnvSelectQRX(d & 0xff, (d >> 16) & 0xff);
}

void LaToolBar::ShowWindowsSelected(int iData, bool fChecked) {
  if (iData <= 0) {
    const bool c = iData < 0 ? false : fChecked;
    emit sig_bnShowSearchResult_clicked(c);
    emit sig_bnPaShowTrigger_clicked(c);
    emit sig_bnPaShowStatistic_clicked(c);
    emit sig_bnPaShowBookmark_clicked(c);
  } else if (iData >= 2 && iData <= 4) {
    emit sig_TableView_Show(iData - 2);
  }
}

void LaToolBar::on_WindowMenuSelected(QAction* pAction) {
  if (!pAction || !pAction->data().isValid()) return;
  const int d = pAction->data().toInt();
  SetWindowMenuChecked(d, pAction->isChecked());
  if (d <= 0 || (d >= 2 && d <= 4))
    ShowWindowsSelected(d, pAction->isChecked());
  else if (d >= 256)
    emit sig_bnPaShowExtraRuntimeWnd_clicked(d);
}

void LaToolBar::on_WindowPxMenuSelected(QAction* pAction) {
  if (!pAction || !pAction->data().isValid()) return;
  const int d = pAction->data().toInt();
  const bool c = pAction->isChecked();
  SetWindowMenuChecked(d, c);
  if (d <= 0 || (d >= 2 && d <= 4))
    ShowWindowsSelected(d, c);
  else if (d == 768)
    emit sig_PxATERptWndToggle(c);
  else if (d > 4095)
    emit sig_PxAdjLayout(d);
  else if (d >= 256)
    emit sig_bnPaShowExtraRuntimeWnd_clicked(d);
}

namespace {
// Volts to whole millivolts, truncated toward zero; a value beyond the int
// range (or NaN) is held at its bound instead of converting undefined.
int ToMillivolts(double volts) {
  const double mv = std::trunc(volts * 1000.0);
  if (std::isnan(mv)) return 0;
  return int(qBound(double(INT_MIN), mv, double(INT_MAX)));
}
}  // namespace

void LaToolBar::on_LAThresSliderCtrlMoved() {
  if (!m_pThresPopup) return;
  const double a = m_pThresPopup->SliderValue1();
  const double b = m_pThresPopup->SliderValue2();
  m_iThresholdMv[0] = ToMillivolts(a);
  m_iThresholdMv[1] = ToMillivolts(b);
  emit sig_ThresholdChanged(m_iThresholdMv[0], 0);
  emit sig_ThresholdChanged(m_iThresholdMv[1], 1);
  const QString caption = tr("Threshold");
  if (m_iThresholdMv[0] == m_iThresholdMv[1])
    m_pUi->bnLaThreshold->setText(QString("%1\n%2 V").arg(caption).arg(a, 0, 'g', 6));
  else
    m_pUi->bnLaThreshold->setText(QString("%1\n%2 V, %3 V").arg(caption).arg(a, 0, 'g', 6).arg(b, 0, 'g', 6));
}

QString LaToolBar::PaCaptureModeName(int iMode) {
  if (iMode <= 0) return tr(" Protocol Analyzer ");
  if (iMode == 1) return tr(" Protocol Logger(HDD)");
  return tr(" Protocol Monitor ");
}

void LaToolBar::SetPaCaptureModeText(int iMode) {
  m_pUi->bnPaMemory->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  m_pUi->bnPaMemory->setMaximumSize(16777215, 16777215);
  m_pUi->bnPaMemory->setText(PaCaptureModeName(iMode));
}
