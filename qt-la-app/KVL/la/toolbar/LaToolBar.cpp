#include "la/toolbar/LaToolBar.h"

#include "core/DeviceModelCodes.h"
#include "la/page/LaDsoDialogHooks.h"
#include "la/toolbar/LaToolBarForm.h"
#include "widgets/MyWidgetAction.h"

#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QInputDialog>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <mutex>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterToolBarIcons() { Q_INIT_RESOURCE(toolbar_icons); }

namespace {
bool InRanges(int code, std::initializer_list<std::pair<int, int>> ranges) {
  for (const auto& r : ranges) {
    if (code >= r.first && code <= r.second) return true;
  }
  return false;
}

const char* const kClockLong[] = {
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode (Default)"),
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode (Record When CK0 = 1)"),
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode (Record When CK0 = 0)"),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode (Latch on CK0 Rising)"),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode (Latch on CK0 Falling)"),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode (Latch on CK0 Changing)"),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode (Advanced)"),
};
const char* const kClockShort[] = {
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode\n(Default) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode\n(CK0 = 1) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Async. Mode\n(CK0 = 0) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode\n(Rising) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode\n(Falling) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode\n(Changing) "),
    QT_TRANSLATE_NOOP("LaToolBar", "Sync. Mode\n(Advanced) "),
};
const char* const kPageStyle = "font-family: Arial;font-style: normal;font-size: 9pt";
}  // namespace

LaToolBar::LaToolBar(QWidget* page) : QWidget(page), m_pUi(new LaToolBarForm), m_pPage(page) {
  static std::once_flag icons;
  std::call_once(icons, RegisterToolBarIcons);
  m_pUi->setupUi(this);
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  m_CursorInfo.SetDefaults();
  CreateCursorMenus();
  BuildMoveToMenu();
  on_CursorUpdate(nullptr);
  for (int& mv : m_iThresholdMv) mv = 1600;
  m_pUi->gbBrowse->hide();
  ApplyThresholdText();
  m_pUi->bnLaMemory->setText(QString("%1\n%2 Mb").arg(tr("Memory")).arg(250));
  m_pUi->bnMsoConfig->hide();
  m_pUi->bnAutoThres->hide();

  m_pHelpMenu = new QMenu(this);
  m_pHelpMenu->addAction(tr("About"))->setData(0);
  m_pHelpMenu->addSeparator();
  m_pHelpMenu->addAction(tr("User Manual"))->setData(1);
  connect(m_pHelpMenu, &QMenu::triggered, this, &LaToolBar::on_HelpMenuTriggered);
  m_pUi->bnPaMemory->setToolTip(tr("Configuration"));
  m_pUi->bnHelp->setMenu(m_pHelpMenu);

  for (QLineEdit* edit : {m_pUi->bnPaSearchEdit, m_pUi->bnEaSearchEdit}) {
    edit->setFrame(false);
    edit->setPlaceholderText(tr("Search"));
    edit->setStyleSheet("background-color: white;");
  }
  m_pUi->toolButton_3->hide();
  m_pUi->bnSsdUtility->hide();

  // Buttons without a slot of their own pass their click straight on.
  connect(m_pUi->bnEaDevPtc, &QToolButton::clicked, this, &LaToolBar::sig_bnEaDevPtc_clicked);
  connect(m_pUi->bnEaSettings, &QToolButton::clicked, this, &LaToolBar::sig_bnEaSettings_clicked);
  connect(m_pUi->bnEaRunPA, &QToolButton::clicked, this, &LaToolBar::sig_bnEaRunPa_clicked);
  connect(m_pUi->bnEaStopPA, &QToolButton::clicked, this, &LaToolBar::sig_bnEaStopPa_clicked);
  connect(m_pUi->bnHwEngTest, &QToolButton::clicked, this, &LaToolBar::sig_bnHwEngTest_clicked);
  connect(m_pUi->bnDcOutput, &QToolButton::clicked, this, [this] { emit sig_bnPxShowDcOutputWnd_clicked(); });
  connect(m_pUi->bnEaMemMap, &QToolButton::clicked, this, &LaToolBar::sig_bnEaMemMap_clicked);
  connect(m_pUi->bnEaFifoMgr, &QToolButton::clicked, this, &LaToolBar::sig_bnEaFifoMgr_clicked);
  connect(m_pUi->bnBatchCvt, &QToolButton::clicked, this, &LaToolBar::sig_bnBatchCvt_Clicked);
  connect(m_pUi->bnImport, &QToolButton::clicked, this, &LaToolBar::sig_bnImportClicked);
  connect(m_pUi->bnSaveRpt, &QToolButton::clicked, this, &LaToolBar::sig_bnSaveRptClicked);
  connect(this, &LaToolBar::sig_setSearchFocus, this, &LaToolBar::on_setSearchFocus);

  m_fRunning = false;
  m_fStopEnabled = true;
  UpdateRunStopVisibility();
  UpdateEnableStates();
  m_pUi->tbTunningTest->hide();
  m_pUi->cbExtClkSpeed->addItems({"Hz", "KHz", "MHz"});
  m_pUi->cbExtClkSpeed->setCurrentIndex(2);
  UpdateExtClkSpeedRange();
  m_pUi->spExtClkSpeed->setValue(200);
  m_pUi->wdExtClkSpeed->hide();
  m_pUi->bnHwEngTest->hide();
  m_pUi->lbViewerMode->hide();

  m_pOpenFileMenu = new QMenu(this);
  connect(m_pOpenFileMenu, &QMenu::triggered, this, &LaToolBar::on_OpenFileMenuClicked);
  BuildOpenFileMenu();
  m_pTrigMenu = new QMenu(this);
  m_iTrigIndex = 0;
  RebuildTriggerMenu();
  connect(m_pTrigMenu, &QMenu::triggered, this, &LaToolBar::on_TrigMenuClicked);
  m_pLanguageMenu = new QMenu(this);
  m_pUi->pbLanguage->setMenu(m_pLanguageMenu);
  for (const char* picture : {":/image/res/english.png", ":/image/res/tw.png", ":/image/res/cn.png"})
    m_pLanguageMenu->addAction(new MyWidgetAction(QPixmap(picture), 85, 22, m_pLanguageMenu));
  connect(m_pLanguageMenu, &QMenu::triggered, this, &LaToolBar::onbnLanguageMenu_clicked);
  connect(m_pUi->cbExtClkSpeed, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
          &LaToolBar::on_ExtClkSpeedUnitChanged);
  connect(m_pUi->spExtClkSpeed, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
          &LaToolBar::on_ExtClkSpeedValueChanged);
  UpdateQuickEnvEnables();
  RebuildTriggerMenu();
  for (QLineEdit* edit : {m_pUi->bnPaSearchEdit, m_pUi->bnEaSearchEdit}) edit->installEventFilter(this);
  m_pUi->bnPaLine->setValidator(new QIntValidator(m_pUi->bnPaLine));
  m_pUi->bnPaLine->setToolTip(tr("Current Packet"));
  connect(m_pUi->bnPaLine, &QLineEdit::textEdited, this, &LaToolBar::on_TextEdited);
  m_pMetrics = new QFontMetrics(QFont("Arial", 9));
}

LaToolBar::~LaToolBar() {
  delete m_pUi;
  delete m_pMetrics;
}

void LaToolBar::ApplyThresholdText() {
  if (m_iPodCount == 1) {
    m_pUi->bnLaThreshold->setText(
        QString("%1\n%2 V").arg(tr("Threshold")).arg(QString::number(m_iThresholdMv[0] / 1000.0, 'g', 6)));
  } else {
    m_pUi->bnLaThreshold->setText(tr("Threshold"));
  }
}

bool LaToolBar::MultiInstrument() const { return m_InstrumentCount && m_InstrumentCount() > 1; }

void LaToolBar::UpdateRunStopVisibility() {
  const bool r = m_fRunning;
  m_pUi->bnPaStart->setVisible(!r);
  m_pUi->bnLaStart->setVisible(!r);
  m_pUi->bnPaStop->setVisible(r);
  m_pUi->bnLaStop->setVisible(r);
  m_pUi->bnLaRepeatStart->setVisible(!r && m_iLaWorkMode != 3);
  m_pUi->bnEaRunPA->setVisible(!r);
  m_pUi->bnEaStopPA->setVisible(r);
}

void LaToolBar::UpdateEnableStates() {
  LaToolBarForm& u = *m_pUi;
  const bool r = m_fRunning;
  const bool m = MultiInstrument();
  for (QWidget* w : {u.bnNewPA, u.bnNewLA, u.bnOpenFile}) w->setEnabled(m_fDeviceBound && !r);
  u.bnCvtToLA->setEnabled(m_fCvtToLaAvailable && !r);
  for (QWidget* w : {u.bnStackDSO, u.bnStackDSO2}) w->setEnabled(m_fDsoAllowed && m_fCvtToLaAvailable && !r);
  for (QWidget* w :
       std::initializer_list<QWidget*>{u.pbConnectDSO, u.pbPhaseDelay, u.lbDSO_SN, u.lbPhaseDelay})
    w->setEnabled(m_fDsoAllowed && !r);
  for (QWidget* w : std::initializer_list<QWidget*>{u.bnDsoActivity, u.bnHelp, u.bnVISAMonitor,
                                                    u.bnEnvSetting, u.bnFontSetting, u.bnDcOutput})
    w->setEnabled(true);
  u.bnImport->setEnabled(m_fImportAllowed && !m_fDemo && !r);
  u.bnBatchCvt->setEnabled(m_fBatchCvtAllowed && !m_fDemo && !r);
  u.bnTimingCheck->setEnabled(m_fTimingCheckAllowed && !r);
  u.bnAutoThres->setVisible(m_fAutoThresVisible);
  u.bnAutoThres->setEnabled(!r && !m);
  const bool fastRate = m_iSampleRateIndex >= 0 && m_iSampleRateIndex < kSampleRateCount &&
                        kSampleRateTable[m_iSampleRateIndex] >= 2000000000;
  u.bnGlitchFilter->setEnabled(!r && !fastRate);
  u.bnPaStop->setEnabled(r && m_fStopEnabled);
  for (QWidget* w : {u.bnPaStart, u.bnPaProtocol, u.bnPaMemory, u.bnPaWaveform, u.bnConnectDevPa})
    w->setEnabled(!r);
  for (QWidget* w : {u.bnPaSaveCSV, u.bnPxSaveCSV}) w->setEnabled(m_fCsvEnabled && !r);
  u.bnPaSavePCAP->setEnabled(m_fPcapEnabled && !r);
  for (QWidget* w : std::initializer_list<QWidget*>{u.bnPaSearchSelect, u.bnPaSearchEdit, u.bnPaSearchUp,
                                                    u.bnPaSearchDown})
    w->setEnabled(m_fSearchAvailable);
  u.bnPaLine->setEnabled(m_iTotalLines > 0);
  u.bnPaTotalLine->setEnabled(m_iTotalLines > 0);
  u.bnLaStop->setEnabled(r && m_fStopEnabled);
  for (QWidget* w : {u.bnLaStart, u.bnLaRepeatStart}) w->setEnabled(!r && !(m && m_fDemo));
  for (QWidget* w : std::initializer_list<QWidget*>{u.bnSampleRate, u.bnLaMemory, u.bnMsoConfig, u.bnLiveMode,
                                                    u.bnLaThreshold, u.bnQuickEnv, u.bnConnectDevLa,
                                                    u.lbSampleRate, u.pbExtClkMode, u.tbZoomWnd})
    w->setEnabled(!r);
  u.bnTrigger->setEnabled(!r && m_iLaWorkMode != 3);
  u.bnEaStopPA->setEnabled(r || m_fPxReady);
  u.bnEaDevPtc->setEnabled(m_fPxProtocolReady && !r);
  u.bnEaRunPA->setEnabled(m_fPxReady && !m_fPxRunning);
  for (QWidget* w : std::initializer_list<QWidget*>{u.bnEaSearchSelect, u.bnEaSearchEdit, u.bnEaSearchUp,
                                                    u.bnEaSearchDown})
    w->setEnabled(m_fPxReady && m_fSearchAvailable);
  for (QWidget* w : {u.bnEaSettings, u.bnEaMemMap, u.bnEaFifoMgr}) w->setEnabled(m_fPxReady);
  u.bnBrowsePrev->setEnabled(m_iBrowseCount > 0 && m_iBrowsePos > 1);
  u.bnBrowseNext->setEnabled(m_iBrowseCount > 0 && m_iBrowsePos < m_iBrowseCount);
  u.spBrowse->setEnabled(m_iBrowseCount > 0);
  if (m_iPageKind == 3) u.gbBrowse->setVisible(m_iBrowseCount > 0);
  for (int i = 0; i < u.tabWidget->count(); ++i) {
    if (i != 1) u.tabWidget->widget(i)->setEnabled(!r);
  }
  if (m_iPageKind == 2) u.tbTag->setEnabled(!r && m_iWfmDisplay != 0);
}

void LaToolBar::SetCaptureRunning(bool fRunning) {
  m_fRunning = fRunning;
  if (!fRunning) m_fStopEnabled = true;
  UpdateRunStopVisibility();
  if (fRunning) m_pUi->tabWidget->setCurrentIndex(1);
  UpdateEnableStates();
}

void LaToolBar::SetStopEnabled(bool fEnable) {
  m_fStopEnabled = fEnable;
  UpdateEnableStates();
}

void LaToolBar::SetPaSaveCsvEnabled(bool fEnable) {
  m_fCsvEnabled = fEnable;
  UpdateEnableStates();
}

void LaToolBar::SetPaSavePcapEnabled(bool fEnable) {
  m_fPcapEnabled = fEnable;
  m_pUi->bnPaSavePCAP->setEnabled(fEnable && !m_fRunning);
}

void LaToolBar::SetLaWorkMode(int iMode) {
  m_iLaWorkMode = iMode;
  UpdateRunStopVisibility();
  UpdateEnableStates();
}

void LaToolBar::SetSampleRateIndex(int iIndex) {
  m_iSampleRateIndex = iIndex >= 0 && iIndex < kSampleRateCount ? iIndex : -1;
  UpdateEnableStates();
}

void LaToolBar::SetSearchAvailable(bool fAvailable) {
  m_fSearchAvailable = fAvailable;
  UpdateEnableStates();
}

void LaToolBar::SetTotalLines(int iLines) {
  m_iTotalLines = iLines;
  UpdateEnableStates();
}

void LaToolBar::SetBrowse(int iCount, int iPos) {
  m_iBrowseCount = iCount;
  m_iBrowsePos = iPos;
  // Showing the position is no request to browse.
  m_fBrowseUpdating = true;
  m_pUi->spBrowse->setRange(0, qMax(0, iCount));
  m_pUi->spBrowse->setSuffix(QString(" / %1").arg(iCount));
  m_pUi->spBrowse->setValue(iPos);
  m_fBrowseUpdating = false;
  UpdateEnableStates();
}

void LaToolBar::SetModelInfo(bool fDeviceBound, int iModelCode, bool fDemo) {
  m_fDeviceBound = fDeviceBound;
  m_iModelCode = iModelCode;
  m_fDemo = fDemo;
  const bool multi = MultiInstrument();
  bool dso = !fDemo && !multi;
  m_fTimingCheckAllowed = IsListReportType(iModelCode);
  m_fAutoThresVisible = false;
  bool import = false, batch = false;
  m_pUi->bnImport->setVisible(true);
  const int c = iModelCode;
  if (InRanges(c, {{100, 100}, {120, 120}, {-101, -100}, {-112, -112}, {-121, -120}})) {
    dso = false;
  } else if (InRanges(c, {{200, 201},
                          {210, 211},
                          {220, 222},
                          {225, 227},
                          {270, 273},
                          {275, 278},
                          {280, 285},
                          {290, 295},
                          {300, 305},
                          {311, 313}})) {
    import = batch = true;
  } else if (InRanges(c, {{320, 322}, {331, 332}})) {
    m_pUi->bnImport->setVisible(false);
  } else if (c == 323 || c == 333) {
    m_pUi->bnImport->setVisible(false);
    batch = true;
  } else if (InRanges(c,
                      {{400, 404}, {406, 407}, {410, 411}, {415, 416}, {420, 422}, {432, 434}, {443, 443}})) {
    import = batch = true;
    m_fAutoThresVisible = true;
  }
  m_fDsoAllowed = dso;
  m_fImportAllowed = import;
  m_fBatchCvtAllowed = batch;
  UpdateEnableStates();
  if (m_pClkModeMenu) {
    const QList<QAction*> actions = m_pClkModeMenu->actions();
    for (int i = 0; i < actions.size(); ++i) actions[i]->setEnabled(!multi || i == 0);
    if (multi && !actions.isEmpty() && !actions[0]->isChecked()) on_ClkModeSelected(actions[0]);
  }
  m_pUi->bnPhaseSet->setVisible(!multi);
  m_pUi->pbExtClkMode->setVisible(!multi);
  m_pUi->line_4->setVisible(!multi);
  UpdateQuickEnvEnables();
  RebuildTriggerMenu();
  RebuildSampleRateMenu();
  BuildQuickEnvMenu();
  UpdateQuickEnvEnables();
}

void LaToolBar::HandleEnterKey() {
  QWidget* current = m_pUi->tabWidget->currentWidget();
  if (current == m_pUi->tbLACapture) emit sig_bnStartCapture_clicked();
}

void LaToolBar::keyPressEvent(QKeyEvent* event) { event->ignore(); }

void LaToolBar::SetupForPageKind(int iPageKind) {
  m_iPageKind = iPageKind;
  QTabWidget* tabs = m_pUi->tabWidget;
  auto trim = [&](std::initializer_list<QWidget*> remove) {
    for (int i = tabs->count() - 1; i >= 0; --i) {
      QWidget* page = tabs->widget(i);
      if (std::find(remove.begin(), remove.end(), page) != remove.end())
        tabs->removeTab(i);
      else
        page->setStyleSheet(kPageStyle);
    }
  };
  if (iPageKind == 3) {
    trim({m_pUi->tbLACapture, m_pUi->tbPACapture, m_pUi->AdvCaptureTab});
    tabs->setCurrentWidget(m_pUi->tbEACapture);
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_pUi->bnSaveAsPGV, m_pUi->bnImport, m_pUi->bnSaveRpt, m_pUi->bnBatchCvt, m_pUi->wdExtClkSpeed,
             m_pUi->bnSaveAnalog, m_pUi->bnNewPA, m_pUi->bnCvtToLA, m_pUi->bnStackDSO})
      w->hide();
  } else if (iPageKind == 2) {
    m_pUi->gbBrowse->hide();
    trim({m_pUi->tbLACapture, m_pUi->tbEACapture, m_pUi->AdvCaptureTab});
    tabs->setCurrentWidget(m_pUi->tbPACapture);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pUi->bnSaveAsPGV, m_pUi->bnImport, m_pUi->bnSaveRpt,
                                         m_pUi->bnBatchCvt, m_pUi->wdExtClkSpeed, m_pUi->bnSaveAnalog})
      w->hide();
  } else {
    m_pUi->gbBrowse->hide();
    trim({m_pUi->tbPACapture, m_pUi->tbEACapture});
    tabs->setCurrentWidget(m_pUi->tbLACapture);
    for (QWidget* w : {m_pUi->bnCvtToLA, m_pUi->bnStackDSO, m_pUi->bnSaveAnalog}) w->hide();
    if (!m_pPhaseMenu) {
      m_pPhaseMenu = new QMenu(this);
      m_pPhaseMenu->addAction(tr("Reset Phase"));
      m_pPhaseMenu->addAction(tr("Set Phase Delay..."));
      m_pUi->pbPhaseDelay->setMenu(m_pPhaseMenu);
      connect(m_pPhaseMenu, &QMenu::triggered, this, &LaToolBar::on_PhaseDelayMenuClicked);
    }
    if (!m_pClkModeMenu) {
      m_pClkModeMenu = new QMenu(this);
      for (const char* text : kClockLong) m_pClkModeMenu->addAction(tr(text))->setCheckable(true);
      m_pUi->pbExtClkMode->setMenu(m_pClkModeMenu);
      m_pUi->pbExtClkMode->setText(tr(kClockShort[0]));
      connect(m_pClkModeMenu, &QMenu::triggered, this, &LaToolBar::on_ClkModeSelected);
    }
    if (!m_pZoomMenu) {
      m_pZoomMenu = new QMenu(this);
      auto add = [&](const QString& text, int data) {
        QAction* a = m_pZoomMenu->addAction(text);
        a->setData(data);
        a->setCheckable(true);
        return a;
      };
      add(tr("Disable"), -1);
      m_pZoomMenu->addSeparator();
      add(tr("1 Label"), 1);
      add(tr("2 Labels"), 2);
      add(tr("3 Labels"), 3);
      add(tr("4 Labels"), 4)->setChecked(true);
      add(tr("Selected Labels"), 0);
      m_pZoomMenu->addSeparator();
      add(tr("Overlapped All Waveform"), -2);
      m_pUi->tbZoomWnd->setMenu(m_pZoomMenu);
      connect(m_pZoomMenu, &QMenu::triggered, this, &LaToolBar::on_ZoomWndMenuSelected);
    }
    connect(m_pUi->bnSaveAsPGV, &QToolButton::clicked, this, &LaToolBar::sig_bnSaveAsPGVFile_Clicked,
            Qt::UniqueConnection);
  }
  BuildFormMenus(iPageKind);
  BuildMoveToMenu();
  if (iPageKind == 2) {
    BuildPaWindowMenu();
    BuildIncludeWaveformMenu();
  } else if (iPageKind == 3) {
    BuildPaWindowMenu();
    BuildPxWindowMenu();
  } else {
    RebuildSampleRateMenu();
    BuildQuickEnvMenu();
    UpdateQuickEnvEnables();
  }
  UpdateEnableStates();
}

void LaToolBar::RetranslateToolBar() {
  const QString glitch = m_pUi->bnGlitchFilter->text();
  const QString swGlitch = m_pUi->bnSWGlitchFilter->text();
  m_pUi->retranslateUi(this);
  auto secondLine = [](const QString& kept) {
    const int at = kept.indexOf('\n');
    return at >= 0 ? kept.mid(at + 1) : QString();
  };
  m_pUi->bnGlitchFilter->setText(tr("Glitch Filter") + "\n" + secondLine(glitch));
  m_pUi->bnSWGlitchFilter->setText(tr("SWFilter") + "\n" + secondLine(swGlitch));
  ApplyThresholdText();
  if (m_pClkModeMenu) {
    const QList<QAction*> actions = m_pClkModeMenu->actions();
    int checked = 0;
    for (int i = 0; i < actions.size() && i < 7; ++i) {
      actions[i]->setText(tr(kClockLong[i]));
      if (actions[i]->isChecked()) checked = i;
    }
    m_pUi->pbExtClkMode->setText(tr(kClockShort[checked]));
  }
  RetranslateFormMenus();
  RebuildTriggerMenu();
  if (m_iPageKind == 2 || m_iPageKind == 3) BuildPaWindowMenu();
}

void LaToolBar::SetCurrentTab(int iIndex) { m_pUi->tabWidget->setCurrentIndex(iIndex); }

void LaToolBar::SetConvertToLaAvailable(bool fAvailable) {
  m_fCvtToLaAvailable = fAvailable;
  UpdateEnableStates();
}

// ---- Buttons that only pass their click on ----

void LaToolBar::on_bnNewLA_clicked() { emit sig_bnAddLA_clicked(); }
void LaToolBar::on_bnNewPA_clicked() { emit sig_bnAddPA_clicked(); }
void LaToolBar::on_bnOpenFile_clicked() {
  BuildOpenFileMenu();
  if (m_pOpenFileMenu)
    m_pOpenFileMenu->popup(m_pUi->bnOpenFile->mapToGlobal(m_pUi->bnOpenFile->rect().bottomLeft()));
}
void LaToolBar::on_bnSaveFile_clicked() { emit sig_bnSaveFile_clicked(); }
void LaToolBar::on_bnSaveAsFile_clicked() { emit sig_bnSaveAsFile_clicked(); }
void LaToolBar::on_bnSaveAllFile_clicked() { emit sig_bnSaveAllFile_clicked(); }
void LaToolBar::on_bnSaveAnalog_clicked() { emit sig_bnSaveAnalogClicked(); }
void LaToolBar::on_bnCvtToLA_clicked() { emit sig_bnCvtToLa_clicked(false); }
void LaToolBar::on_bnStackDSO_clicked() { emit sig_bnCvtToLa_clicked(true); }
void LaToolBar::on_bnStackDSO2_clicked() { emit sig_bnCvtToLa_clicked(true); }
void LaToolBar::on_bnEnvSetting_clicked() { emit sig_bnEnvSettingClicked(); }
void LaToolBar::on_bnFontSetting_clicked() { emit sig_bnFontSettingClicked(); }
void LaToolBar::on_bnVISAMonitor_clicked() { emit sig_bnVISAMonitorClicked(); }
void LaToolBar::on_bnSsdUtility_clicked() { emit sig_bnSsdUtilityClicked(); }
void LaToolBar::on_bnConnectDevPa_clicked() { emit sig_bnConnectDevice_clicked(); }
void LaToolBar::on_bnConnectDevLa_clicked() { emit sig_bnConnectDevice_clicked(); }
void LaToolBar::on_bnPaProtocol_clicked() { emit sig_bnPaProtocol_clicked(); }
void LaToolBar::on_bnPaMemory_clicked() { emit sig_bnPaMemory_clicked(); }
void LaToolBar::on_bnPaStart_clicked() { emit sig_bnStartCapture_clicked(); }
void LaToolBar::on_bnLaStart_clicked() { emit sig_bnStartCapture_clicked(); }
void LaToolBar::on_bnPaStop_clicked() { emit sig_bnStopCapture_clicked(false); }
void LaToolBar::on_bnLaStop_clicked() { emit sig_bnStopCapture_clicked(false); }
void LaToolBar::on_bnLaRepeatStart_clicked() { emit sig_bnRepeatCapture_clicked(); }
void LaToolBar::on_bnPaSavePCAP_clicked() { emit sig_bnSavePCAP_clicked(); }
void LaToolBar::on_bnPaSaveCSV_clicked() { emit sig_bnSaveCSV_clicked(); }
void LaToolBar::on_bnPxSaveCSV_clicked() { emit sig_bnSaveCSV_clicked(); }
void LaToolBar::on_bnPaShowLatest_clicked() { emit sig_bnShowLatest_clicked(); }
void LaToolBar::on_bnPxShowLatest_clicked() { emit sig_bnShowLatest_clicked(); }
void LaToolBar::on_bnPaSearchUp_clicked() { emit sig_bnSearchNext(false); }
void LaToolBar::on_bnEaSearchUp_clicked() { emit sig_bnSearchNext(false); }
void LaToolBar::on_bnPaSearchDown_clicked() { emit sig_bnSearchNext(true); }
void LaToolBar::on_bnEaSearchDown_clicked() { emit sig_bnSearchNext(true); }
void LaToolBar::on_bnGlitchFilter_clicked() { emit sig_GlitchFilter_clicked(this); }
void LaToolBar::on_bnSWGlitchFilter_clicked() { emit sig_SWGlitchFilter_clicked(this); }
void LaToolBar::on_bnPhaseSet_clicked() { emit sig_PhaseSet_clicked(this); }
void LaToolBar::on_bnTimingCheck_clicked() { emit sig_bnTimingCheckClicked(); }
void LaToolBar::on_bnAutoThres_clicked() { emit sig_bnAutoThresClicked(); }
void LaToolBar::on_bnAddCursor_clicked() { emit sigAddCursor_clicked(); }
void LaToolBar::on_bnLaMemory_clicked() {
  emit sig_bnLaMemory_clicked(this);
  RebuildSampleRateMenu();
}
void LaToolBar::on_pbConnectDSO_clicked() {
  if (m_iPageKind != 2) emit sigConnectDSO_Clicked();
}
void LaToolBar::on_tbHide_clicked() { emit sig_bnHideToolBar(); }
void LaToolBar::on_tbHide_2_clicked() { emit sig_bnHideToolBar(); }
void LaToolBar::on_tbHide_3_clicked() { emit sig_bnHideToolBar(); }
void LaToolBar::on_tbHide_4_clicked() { emit sig_bnHideToolBar(); }
void LaToolBar::on_tbHide_5_clicked() { emit sig_bnHideToolBar(); }

void LaToolBar::on_HelpMenuTriggered(QAction* action) {
  if (!action || !action->data().isValid()) return;
  switch (action->data().toInt()) {
    case 0:
      emit sig_bnHelpAboutTriggered();
      break;
    case 1:
      emit sig_bnHelpSupportTriggered();
      break;
    case 10:
      emit sig_bnHelpMORVELTriggered();
      break;
    default:
      break;
  }
}

void LaToolBar::on_ZoomWndMenuSelected(QAction* action) {
  if (!action || !m_pZoomMenu) return;
  for (QAction* a : m_pZoomMenu->actions()) a->setChecked(a == action);
  emit sig_UpdateZoomWnd(action->data().toInt());
}

void LaToolBar::on_DsoDataUpdate(QString strSN, int iChNum) {
  if (strSN.isEmpty()) {
    m_pUi->pbConnectDSO->setChecked(false);
    m_pUi->lbDSO_SN->setText(tr("Demo"));
    return;
  }
  if (iChNum != 0) {
    m_pUi->tabWidget->setCurrentWidget(m_pUi->tbLACapture);
    m_pUi->pbConnectDSO->setChecked(true);
    m_pUi->lbDSO_SN->setText(strSN);
    return;
  }
  m_pUi->pbConnectDSO->setChecked(false);
  m_pUi->lbDSO_SN->setText(strSN.simplified().isEmpty() ? tr("Demo") : tr("Demo") + "(" + strSN + ")");
}

void LaToolBar::on_DsoStackInfoUpdate(qlonglong i64StackDelay) {
  m_i64PhaseDelayPs = i64StackDelay;
  m_pUi->pbPhaseDelay->setText(QString("%1 ps").arg(i64StackDelay));
}

bool LaToolBar::ParsePhaseDelay(const QString& text, qint64* ps) {
  bool ok = false;
  const qint64 value = text.trimmed().toLongLong(&ok, 10);
  if (!ok || value < 0) return false;
  *ps = value;
  return true;
}

void LaToolBar::on_PhaseDelayMenuClicked(QAction* action) {
  if (!action || !m_pPhaseMenu) return;
  const int entry = m_pPhaseMenu->actions().indexOf(action);
  if (entry == 0) {
    m_pUi->pbPhaseDelay->setText("0 ps");
    m_i64PhaseDelayPs = 0;
    emit sigResetDsoPhase();
    return;
  }
  if (entry != 1) return;
  QInputDialog input(this);
  QFont font = input.font();
  font.setFamily("Arial");
  input.setFont(font);
  input.setWindowTitle(tr("Phase Delay"));
  input.setLabelText(tr("Phase delay (ps):"));
  input.setInputMode(QInputDialog::TextInput);
  input.setTextEchoMode(QLineEdit::Normal);
  input.setTextValue(QString::number(m_i64PhaseDelayPs));
  if (input.exec() != QDialog::Accepted) return;
  qint64 ps = 0;
  if (ParsePhaseDelay(input.textValue(), &ps)) {
    // The label follows when the page reports the delay back.
    emit sigSetDsoPhase(ps);
    return;
  }
  QMessageBox box(QMessageBox::Warning, tr("Phase Delay"), tr("Enter the delay in ps, zero or above."),
                  QMessageBox::Ok, this);
  box.setFont(font);
  box.setFixedSize(box.sizeHint());
  box.exec();
}

void LaToolBar::on_bnDsoActivity_clicked() {
  const LaDsoDialogHooks& hooks = DsoDialogHooks();
  if (hooks.showActivityMonitor) hooks.showActivityMonitor(this);
}
