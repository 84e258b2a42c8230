#pragma once

#include <QString>

#include <vector>

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;

// The widgets of the tool bar: one tab widget with the File, PA capture, LA
// capture, ziziderov capture, advanced capture and Cursor pages. Every
// widget carries its fixed object name, so the tool bar's slots bind to
// them by name. Built by hand rather than from a designer file.
struct LaToolBarForm {
  QVBoxLayout* verticalLayout_7 = nullptr;
  QTabWidget* tabWidget = nullptr;
  QWidget *tbFile = nullptr, *tbPACapture = nullptr, *tbLACapture = nullptr, *tbEACapture = nullptr,
          *AdvCaptureTab = nullptr, *tbTag = nullptr;

  // File page.
  QToolButton *bnOpenFile, *bnSaveFile, *bnSaveAsFile, *bnSaveAllFile, *bnSaveRpt, *bnSaveAnalog,
      *bnSaveAsPGV, *bnImport, *bnBatchCvt, *bnNewPA, *bnNewLA, *bnCvtToLA, *bnStackDSO, *bnVISAMonitor,
      *bnSsdUtility, *bnEnvSetting, *bnFontSetting, *bnHelp, *tbHide;
  QLabel* lbLangIcon;
  QPushButton* pbLanguage;
  // PA capture page.
  QToolButton *bnConnectDevPa, *bnPaProtocol, *bnPaMemory, *bnPaWaveform, *bnPaStart, *bnPaStop,
      *bnPaSearchUp, *bnPaSearchDown, *bnPaShowLatest, *bnWindow, *bnPaSaveCSV, *bnPaSavePCAP, *bnStackDSO2,
      *tbTunningTest, *tbHide_2;
  QLabel *bnPaSearchLabel, *bnPaTotalLine;
  QComboBox* bnPaSearchSelect;
  QLineEdit *bnPaSearchEdit, *bnPaLine;
  // LA capture page.
  QToolButton *bnConnectDevLa, *bnQuickEnv, *bnTrigger, *bnLiveMode, *bnLaMemory, *bnLaThreshold,
      *bnMsoConfig, *bnAutoThres, *bnLaStart, *bnLaRepeatStart, *bnLaStop, *tbZoomWnd, *pbConnectDSO,
      *tbHide_3;
  QLabel *lbSampleRate, *lbDSO_SN, *lbPhaseDelay;
  QPushButton *bnSampleRate, *bnDsoActivity, *pbPhaseDelay;
  QFrame* frame;
  // Ziziderov capture page.
  QToolButton *bnEaDevPtc, *bnEaSettings, *bnDcOutput, *bnEaMemMap, *bnEaFifoMgr, *bnEaRunPA, *bnEaStopPA,
      *bnExitATEMode, *bnBrowsePrev, *bnBrowseNext, *bnHwEngTest, *bnWindowPX, *bnPxShowLatest, *bnEaSearchUp,
      *bnEaSearchDown, *bnPxSaveCSV;
  QLabel *lbViewerMode, *lbATEDisplayName, *lbMonitorMode, *bnPaSearchLabel_4;
  QGroupBox* gbBrowse;
  QSpinBox* spBrowse;
  QComboBox* bnEaSearchSelect;
  QLineEdit* bnEaSearchEdit;
  // Advanced capture page.
  QToolButton *pbExtClkMode, *bnPhaseSet, *bnGlitchFilter, *bnSWGlitchFilter, *bnTimingCheck, *tbHide_4;
  QWidget* wdExtClkSpeed;
  QLabel *label, *lbExtClkSpdAuto;
  QDoubleSpinBox* spExtClkSpeed;
  QComboBox* cbExtClkSpeed;
  QFrame* line_4;
  // Cursor page.
  QToolButton *bnAddCursor, *bnDelCursor, *bnMoveTo, *toolButton_3, *tbHide_5;
  QVBoxLayout* vboxCursorMove;

  void setupUi(QWidget* toolBar);
  void retranslateUi(QWidget* toolBar);

 private:
  struct Text {
    QWidget* widget;
    const char* text;     // null: fixed text
    const char* toolTip;  // null: none
  };
  std::vector<Text> texts_;
  friend struct LaToolBarFormBuilder;
};
