#include "la/toolbar/LaToolBarForm.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int kAny = 16777215;

QFont Arial(int points = -1) {
  QFont f("Arial");
  if (points > 0) f.setPointSize(points);
  return f;
}
QFont Default9() {
  QFont f;
  f.setPointSize(9);
  return f;
}
}  // namespace

// Builds one page at a time, left to right, recording the translatable
// texts for retranslateUi.
struct LaToolBarFormBuilder {
  LaToolBarForm* form;
  QWidget* page = nullptr;
  QHBoxLayout* row = nullptr;

  void Page(QWidget** slot, const char* name, const char* layoutName, int spacing) {
    page = new QWidget();
    page->setObjectName(name);
    *slot = page;
    row = new QHBoxLayout(page);
    row->setObjectName(layoutName);
    if (spacing >= 0) row->setSpacing(spacing);
    const QMargins m = row->contentsMargins();
    row->setContentsMargins(m.left(), 2, m.right(), 2);
  }

  void Remember(QWidget* w, const char* text, const char* tip) { form->texts_.push_back({w, text, tip}); }

  // A tool button with text under its icon; maxW/maxH 0 keep Qt's maximum.
  QToolButton* Button(const char* name, const char* text, const char* tip, const char* icon, int minW,
                      int minH, int maxW, int maxH, int iconW, int iconH, const QFont& font,
                      QLayout* into = nullptr) {
    auto* b = new QToolButton(page);
    b->setObjectName(name);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    if (icon) b->setIcon(QIcon(icon));
    if (iconW > 0) b->setIconSize(QSize(iconW, iconH));
    b->setMinimumSize(minW, minH);
    if (maxW > 0 || maxH > 0) b->setMaximumSize(maxW > 0 ? maxW : kAny, maxH > 0 ? maxH : kAny);
    b->setFont(font);
    (into ? into : row)->addWidget(b);
    Remember(b, text, tip);
    return b;
  }
  QToolButton* Plain(const char* name, const char* text, const char* tip, const char* icon,
                     QLayout* into = nullptr) {
    auto* b = new QToolButton(page);
    b->setObjectName(name);
    if (icon) b->setIcon(QIcon(icon));
    (into ? into : row)->addWidget(b);
    Remember(b, text, tip);
    return b;
  }
  QFrame* Line(const char* name) {
    auto* f = new QFrame(page);
    f->setObjectName(name);
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    row->addWidget(f);
    return f;
  }
  QLabel* Label(const char* name, const char* text, QLayout* into = nullptr) {
    auto* l = new QLabel(page);
    l->setObjectName(name);
    (into ? into : row)->addWidget(l);
    Remember(l, text, nullptr);
    return l;
  }
  void Spacer(int w = 40) {
    row->addItem(new QSpacerItem(w, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  }
  QToolButton* HideColumn(const char* columnName, const char* name) {
    auto* column = new QVBoxLayout();
    column->setObjectName(columnName);
    column->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto* b = new QToolButton(page);
    b->setObjectName(name);
    b->setIcon(QIcon(":/icon/res/XWT_TOOLBAR_MIN.png"));
    column->addWidget(b);
    row->addLayout(column);
    Remember(b, "", nullptr);
    return b;
  }
  void FixedPolicy(QWidget* w) {
    QSizePolicy p(QSizePolicy::Fixed, QSizePolicy::Fixed);
    p.setVerticalStretch(63);
    w->setSizePolicy(p);
  }
};

void LaToolBarForm::setupUi(QWidget* toolBar) {
  if (toolBar->objectName().isEmpty()) toolBar->setObjectName("LaToolBar");
  toolBar->resize(1207, 170);
  toolBar->setMinimumSize(650, 0);
  toolBar->setFont(Arial());
  texts_.clear();
  verticalLayout_7 = new QVBoxLayout(toolBar);
  verticalLayout_7->setObjectName("verticalLayout_7");
  verticalLayout_7->setContentsMargins(5, 5, 5, 5);
  tabWidget = new QTabWidget(toolBar);
  tabWidget->setObjectName("tabWidget");
  tabWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
  tabWidget->setFont(Arial(10));
  tabWidget->setStyleSheet("QTabBar::tab { height: 34px; }");
  tabWidget->setElideMode(Qt::ElideLeft);
  tabWidget->setUsesScrollButtons(true);

  LaToolBarFormBuilder b{this};
  const QFont a9 = Arial(9), d9 = Default9();

  // File.
  b.Page(&tbFile, "tbFile", "horizontalLayout_6", -1);
  bnOpenFile = b.Button("bnOpenFile", "Open", "Open", ":/icon/res/XWT_Open.png", 64, 64, 64, 64, 32, 32, a9);
  bnSaveFile = b.Button("bnSaveFile", "Save", "Save", ":/icon/res/XWT_Save.png", 64, 64, 64, 64, 32, 32, a9);
  bnSaveAsFile = b.Button("bnSaveAsFile", "Save As...", "Save As...", ":/icon/res/XWT_Saveas.png", 64, 64,
                          100, 64, 32, 32, d9);
  bnSaveAllFile = b.Button("bnSaveAllFile", "Save All", "Save All", ":/icon/res/XWT_SaveAll.png", 64, 64, 64,
                           64, 32, 32, d9);
  bnSaveRpt = b.Button("bnSaveRpt", "Save Report", "Save Report", ":/icon/res/XWT_LA_SaveRpt.png", 64, 64, 0,
                       64, 32, 32, d9);
  bnSaveAnalog = b.Button("bnSaveAnalog", "Save Analog Data", "Save Analog Data", ":/icon/res/MSO_DS_SIG.png",
                          64, 64, 0, 64, 32, 32, d9);
  bnSaveAsPGV = b.Button("bnSaveAsPGV", "Save DG File", "Convert to a Data Generator File",
                         ":/icon/res/CVT_DG.png", 64, 64, 0, 64, 32, 32, d9);
  for (QToolButton* w :
       {bnOpenFile, bnSaveFile, bnSaveAsFile, bnSaveAllFile, bnSaveRpt, bnSaveAnalog, bnSaveAsPGV})
    b.FixedPolicy(w);
  bnImport = b.Button("bnImport", "Import CSV", "Import CSV", ":/icon/res/XRN/LA_ImportIcon.png", 64, 64, 150,
                      64, 32, 32, toolBar->font());
  bnBatchCvt = b.Button("bnBatchCvt", "Batch Rpt. Save", "Batch Report Save",
                        ":/icon/res/XRN/BatchRptSave.png", 64, 64, 0, 64, 32, 32, toolBar->font());
  b.Line("line_141")->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
  bnNewPA = b.Button("bnNewPA", "Add PA", "Add Protocol Analyzer Page", ":/icon/res/XWT_PARpt.png", 100, 63,
                     150, 63, 32, 32, a9);
  bnNewLA = b.Button("bnNewLA", "Add LA", "Add Logic Analyzer Page", ":/icon/res/XWT_LARpt.png", 100, 63, 150,
                     63, 32, 32, a9);
  bnCvtToLA = b.Button("bnCvtToLA", "Convert to LA", "Convert to Logic Analyzer", ":/image/res/PAtoLA.png", 0,
                       0, 1000, 63, 64, 32, d9);
  bnStackDSO = b.Button("bnStackDSO", "Stack DSO", "Convert to Logic Analyzer to stack with DSO",
                        ":/icon/res/Sorvik.png", 64, 64, 0, 64, 64, 32, d9);
  b.Line("line_11")->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
  b.Spacer();
  auto* langRow = new QHBoxLayout();
  langRow->setObjectName("horizontalLayout_2");
  lbLangIcon = new QLabel(tbFile);
  lbLangIcon->setObjectName("lbLangIcon");
  lbLangIcon->setPixmap(QPixmap(":/image/res/XWT_LANG.png"));
  lbLangIcon->setAlignment(Qt::AlignCenter);
  langRow->addWidget(lbLangIcon);
  pbLanguage = new QPushButton(tbFile);
  pbLanguage->setObjectName("pbLanguage");
  pbLanguage->setIcon(QIcon(":/image/res/english.png"));
  pbLanguage->setIconSize(QSize(80, 22));
  pbLanguage->setMinimumSize(70, 0);
  pbLanguage->setMaximumSize(500, 30);
  pbLanguage->setFont(d9);
  pbLanguage->setStyleSheet("text-align: left;");
  b.Remember(pbLanguage, nullptr, "Language");
  langRow->addWidget(pbLanguage);
  b.row->addLayout(langRow);
  bnVISAMonitor = b.Button("bnVISAMonitor", "ZqVISA\nManager", "ZqVISA Manager", ":/icon/res/XWT_New.png", 64,
                           64, 0, 0, 32, 32, a9);
  bnSsdUtility = b.Button("bnSsdUtility", "SSD Utility", "SSD Utility", ":/icon/res/SSDUtl.png", 64, 64, 0, 0,
                          32, 32, a9);
  bnEnvSetting = b.Button("bnEnvSetting", "Options", "Options", ":/icon/res/EnvSetting.png", 64, 64, 64, 64,
                          32, 32, toolBar->font());
  bnFontSetting = b.Button("bnFontSetting", "Font Settings", "Font Settings", ":/icon/res/FontSetting.png",
                           64, 64, 0, 64, 32, 32, toolBar->font());
  bnHelp = b.Button("bnHelp", "Help", "About", ":/icon/res/XWT_AP.png", 64, 64, 64, 64, 32, 32, d9);
  bnHelp->setPopupMode(QToolButton::InstantPopup);
  tbHide = b.HideColumn("verticalLayout_8", "tbHide");

  // PA capture.
  b.Page(&tbPACapture, "tbPACapture", "horizontalLayout_4", 5);
  bnConnectDevPa = b.Button("bnConnectDevPa", "Connect", "Connect", ":/icon/res/XWT_Connect.png", 64, 64, 64,
                            64, 32, 32, d9);
  b.Line("line_13");
  bnPaProtocol = b.Button("bnPaProtocol", "Protocol", "Protocol", ":/icon/res/XWT_ ProtocolCfg.png", 64, 64,
                          0, 64, 32, 32, d9);
  bnPaMemory = b.Button("bnPaMemory", "Configuration", "Configuration", ":/icon/res/XWT_Option.png", 64, 64,
                        0, 64, 32, 32, d9);
  bnPaWaveform = b.Button("bnPaWaveform", "Waveform", nullptr, ":/icon/res/XWT_ProtocolWaveform.png", 64, 64,
                          0, 0, 32, 32, d9);
  bnPaWaveform->setPopupMode(QToolButton::InstantPopup);
  b.Line("line_12");
  bnPaStart = b.Button("bnPaStart", "Go", "Go", ":/icon/res/XWT_Run.png", 64, 64, 64, 64, 32, 32, d9);
  bnPaStop = b.Button("bnPaStop", "Stop", "Stop", ":/icon/res/XWT_Stop.png", 64, 64, 64, 64, 32, 32, d9);
  for (QToolButton* w : {bnPaProtocol, bnPaStart, bnPaStop}) b.FixedPolicy(w);
  b.Line("line_16");
  auto* searchRow = new QHBoxLayout();
  searchRow->setObjectName("horizontalLayout_16");
  searchRow->setSpacing(4);
  bnPaSearchLabel = b.Label("bnPaSearchLabel", "", searchRow);
  bnPaSearchLabel->setPixmap(QPixmap(":/image/res/XWT_SearchTxt.png"));
  auto* searchColumn = new QVBoxLayout();
  searchColumn->setObjectName("verticalLayout_3");
  searchColumn->setSpacing(2);
  bnPaSearchSelect = new QComboBox(tbPACapture);
  bnPaSearchSelect->setObjectName("bnPaSearchSelect");
  bnPaSearchSelect->setFont(d9);
  b.Remember(bnPaSearchSelect, nullptr, "Select field to find");
  searchColumn->addWidget(bnPaSearchSelect);
  auto* editRow = new QHBoxLayout();
  editRow->setObjectName("horizontalLayout");
  editRow->setSpacing(2);
  bnPaSearchEdit = new QLineEdit(tbPACapture);
  bnPaSearchEdit->setObjectName("bnPaSearchEdit");
  bnPaSearchEdit->setMaxLength(32);
  bnPaSearchEdit->setClearButtonEnabled(true);
  bnPaSearchEdit->setFont(d9);
  b.Remember(bnPaSearchEdit, nullptr, "Search string to find");
  editRow->addWidget(bnPaSearchEdit);
  bnPaSearchUp = b.Plain("bnPaSearchUp", "...", "Find previous", ":/image/res/XWT_SearchUp.png", editRow);
  bnPaSearchDown = b.Plain("bnPaSearchDown", "...", "Find next", ":/image/res/XWT_SearchDown.png", editRow);
  searchColumn->addLayout(editRow);
  searchRow->addLayout(searchColumn);
  b.row->addLayout(searchRow);
  b.Line("line_15");
  bnPaLine = new QLineEdit(tbPACapture);
  bnPaLine->setObjectName("bnPaLine");
  b.row->addWidget(bnPaLine);
  bnPaTotalLine = b.Label("bnPaTotalLine", "TextLabel");
  bnPaShowLatest = b.Button("bnPaShowLatest", "To bottom", "To bottom", ":/image/res/XWT_ShowLatest.png", 64,
                            64, 64, 64, 32, 32, d9);
  b.Line("line_17");
  bnWindow = b.Button("bnWindow", "Window", nullptr, ":/icon/res/PAWindowIcon.png", 64, 64, 64, 64, 32, 32,
                      toolBar->font());
  bnWindow->setPopupMode(QToolButton::InstantPopup);
  b.Line("line_10");
  bnPaSaveCSV = b.Button("bnPaSaveCSV", "Save to text", "Save to text", ":/image/res/XWT_SaveCSV.png", 64, 64,
                         0, 64, 32, 32, d9);
  bnPaSavePCAP = b.Button("bnPaSavePCAP", "Save as PCAP", "Save as PCAP", ":/icon/res/XWT_SavePCAP.png", 64,
                          64, 0, 64, 32, 32, d9);
  bnStackDSO2 = b.Button("bnStackDSO2", "Stack\nEXT DSO", "Convert to Logic Analyzer to stack with DSO",
                         ":/icon/res/Sorvik.png", 64, 64, 0, 80, 64, 32, d9);
  b.Spacer();
  tbTunningTest = b.Plain("tbTunningTest", "Tunning", nullptr, nullptr);
  tbTunningTest->setEnabled(false);
  tbHide_2 = b.HideColumn("verticalLayout_9", "tbHide_2");

  // LA capture.
  b.Page(&tbLACapture, "tbLACapture", "horizontalLayout_5", 3);
  bnConnectDevLa = b.Button("bnConnectDevLa", "Connect", "Connect", ":/icon/res/XWT_Connect.png", 64, 64, 64,
                            90, 30, 30, a9);
  b.Line("line_9");
  bnQuickEnv = b.Button("bnQuickEnv", "Quick Settings", "Quick Settings", ":/icon/res/XWT_ ProtocolCfg.png",
                        80, 64, 0, 90, 32, 32, a9);
  bnQuickEnv->setPopupMode(QToolButton::InstantPopup);
  b.Line("line_7");
  bnTrigger =
      b.Button("bnTrigger", nullptr, nullptr, ":/icon/res/XWT_LA_TRIG.png", 64, 64, 0, 90, 30, 30, a9);
  bnTrigger->setText("Free Run");
  bnLiveMode = b.Button("bnLiveMode", nullptr, "Trigger features are disabled in live mode",
                        ":/icon/res/PCLive.png", 0, 0, 0, 0, 30, 30, a9);
  bnLiveMode->setText("Live");
  b.Line("line_5");
  auto* rateColumn = new QVBoxLayout();
  rateColumn->setObjectName("verticalLayout_2");
  lbSampleRate = b.Label("lbSampleRate", "Sample Rate", rateColumn);
  lbSampleRate->setFont(a9);
  lbSampleRate->setAlignment(Qt::AlignCenter);
  bnSampleRate = new QPushButton("16CH@200MHz (5ns)", tbLACapture);
  bnSampleRate->setObjectName("bnSampleRate");
  bnSampleRate->setFont(a9);
  rateColumn->addWidget(bnSampleRate);
  b.row->addLayout(rateColumn);
  b.Line("line");
  bnLaMemory = b.Button("bnLaMemory", nullptr, "Memory", ":/icon/res/PCRam.png", 0, 0, 500, 90, 30, 30, a9);
  bnLaMemory->setText("Memory");
  b.Line("line_3");
  bnLaThreshold =
      b.Button("bnLaThreshold", nullptr, nullptr, ":/icon/res/XWT_Threshold.png", 0, 0, 160, 90, 30, 30, a9);
  bnLaThreshold->setText("Threshold\n3.3V");
  bnMsoConfig = b.Plain("bnMsoConfig", nullptr, nullptr, nullptr);
  bnMsoConfig->setText("Capture Settings");
  bnMsoConfig->setToolButtonStyle(Qt::ToolButtonIconOnly);
  bnAutoThres = b.Plain("bnAutoThres", nullptr, nullptr, ":/icon/res/AutoThre2.png");
  bnAutoThres->setIconSize(QSize(32, 32));
  b.Line("line_2");
  bnLaStart = b.Button("bnLaStart", "Go", nullptr, ":/icon/res/XWT_Run.png", 63, 63, 63, 63, 32, 32, a9);
  bnLaRepeatStart =
      b.Button("bnLaRepeatStart", "Repeat", nullptr, ":/icon/res/XWT_ReRun.png", 63, 63, 63, 63, 32, 32, a9);
  bnLaStop = b.Button("bnLaStop", "Stop", nullptr, ":/icon/res/XWT_Stop.png", 63, 63, 63, 63, 32, 32, a9);
  for (QToolButton* w : {bnLaStart, bnLaRepeatStart, bnLaStop}) b.FixedPolicy(w);
  b.Spacer();
  b.Line("line_8");
  tbZoomWnd = b.Button("tbZoomWnd", "Zoom", nullptr, ":/icon/res/XWT_Detect.png", 64, 64, 0, 64, 32, 32, a9);
  tbZoomWnd->setPopupMode(QToolButton::InstantPopup);
  b.Line("line_14");
  pbConnectDSO = b.Button("pbConnectDSO", "Stack\nEXT DSO", nullptr, ":/icon/res/Sorvik.png", 64, 64, 120, 90,
                          64, 32, a9);
  pbConnectDSO->setCheckable(true);
  frame = new QFrame(tbLACapture);
  frame->setObjectName("frame");
  frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  auto* dsoColumn = new QVBoxLayout(frame);
  dsoColumn->setObjectName("verticalLayout_5");
  dsoColumn->setSpacing(2);
  dsoColumn->setContentsMargins(0, 0, 0, 0);
  lbDSO_SN = b.Label("lbDSO_SN", "Demo", dsoColumn);
  bnDsoActivity = new QPushButton(frame);
  bnDsoActivity->setObjectName("bnDsoActivity");
  bnDsoActivity->setFont(a9);
  b.Remember(
      bnDsoActivity, "DSO Activity",
      "Show which command the DSO stack is on right now, and interrupt it. Stays on top and keeps working "
      "while the rest of the application is busy.");
  dsoColumn->addWidget(bnDsoActivity);
  lbPhaseDelay = b.Label("lbPhaseDelay", "Phase Delay", dsoColumn);
  lbPhaseDelay->setAlignment(Qt::AlignCenter);
  pbPhaseDelay = new QPushButton("0 ps", frame);
  pbPhaseDelay->setObjectName("pbPhaseDelay");
  pbPhaseDelay->setFont(a9);
  dsoColumn->addWidget(pbPhaseDelay);
  b.row->addWidget(frame);
  b.Spacer(3);
  tbHide_3 = b.HideColumn("verticalLayout_11", "tbHide_3");
  tbHide_3->setFont(a9);

  // Ziziderov capture.
  b.Page(&tbEACapture, "tbEACapture", "horizontalLayout_12", -1);
  b.row->setContentsMargins(11, 2, 11, 2);
  const QFont bar = toolBar->font();
  bnEaDevPtc = b.Button("bnEaDevPtc", "Protocol: I3C", nullptr, ":/icon/res/Ziziderov/PX_DevPtc.png", 0, 0, 0,
                        0, 47, 32, bar);
  b.Line("line_18");
  bnEaSettings = b.Button("bnEaSettings", "Topology", nullptr, ":/icon/res/XWT_ ProtocolCfg.png", 0, 0, 0, 0,
                          32, 32, bar);
  bnDcOutput = b.Button("bnDcOutput", "Power Supply", nullptr, ":/icon/res/Ziziderov/DCOutput_Off.png", 0, 0,
                        0, 0, 32, 32, bar);
  bnEaMemMap =
      b.Button("bnEaMemMap", "Memory Map", nullptr, ":/icon/res/XWT_New.png", 0, 0, 0, 0, 32, 32, bar);
  bnEaFifoMgr = b.Button("bnEaFifoMgr", "FIFO", nullptr, ":/icon/res/XWT_New.png", 0, 0, 0, 0, 32, 32, bar);
  bnEaRunPA = b.Button("bnEaRunPA", "Go", nullptr, ":/icon/res/XWT_Run.png", 0, 0, 0, 0, 32, 32, bar);
  bnEaStopPA = b.Button("bnEaStopPA", "Stop", nullptr, ":/icon/res/XWT_Stop.png", 0, 0, 0, 0, 32, 32, bar);
  b.Spacer();
  auto* modeColumn = new QVBoxLayout();
  modeColumn->setObjectName("verticalLayout_6");
  lbViewerMode = b.Label("lbViewerMode", "Viewer Mode", modeColumn);
  lbATEDisplayName = b.Label("lbATEDisplayName", "ATE Mode", modeColumn);
  lbMonitorMode = b.Label("lbMonitorMode", "Monitor Mode", modeColumn);
  for (QLabel* l : {lbViewerMode, lbATEDisplayName, lbMonitorMode}) {
    l->setFrameShape(QFrame::Box);
    l->setFrameShadow(QFrame::Raised);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  b.form->texts_[b.form->texts_.size() - 3].toolTip =
      "Topology must be reconfirmed before start new acquisition";
  b.form->texts_[b.form->texts_.size() - 2].toolTip =
      "Topology must be reconfirmed before start new acquisition";
  b.form->texts_[b.form->texts_.size() - 1].toolTip = "Protocol analyzer is in Monitor capture mode";
  lbMonitorMode->setVisible(false);
  b.row->addLayout(modeColumn);
  bnExitATEMode = b.Button("bnExitATEMode", "Exit ATE Mode", nullptr, ":/image/res/Ziziderov/pxscript.png", 0,
                           0, 0, 0, 32, 32, bar);
  gbBrowse = new QGroupBox(tbEACapture);
  gbBrowse->setObjectName("gbBrowse");
  b.form->texts_.push_back({gbBrowse, "Waveform Browse", nullptr});
  auto* browseRow = new QHBoxLayout(gbBrowse);
  browseRow->setObjectName("horizontalLayout_9");
  bnBrowsePrev = b.Plain("bnBrowsePrev", "<", "Previous Waveform", nullptr, browseRow);
  spBrowse = new QSpinBox(gbBrowse);
  spBrowse->setObjectName("spBrowse");
  spBrowse->setButtonSymbols(QAbstractSpinBox::NoButtons);
  spBrowse->setAlignment(Qt::AlignCenter);
  spBrowse->setSuffix(" / 0");
  browseRow->addWidget(spBrowse);
  bnBrowseNext = b.Plain("bnBrowseNext", ">", "Next Waveform", nullptr, browseRow);
  for (QWidget* w : {static_cast<QWidget*>(bnBrowsePrev), static_cast<QWidget*>(spBrowse),
                     static_cast<QWidget*>(bnBrowseNext)})
    w->setFont(Arial(12));
  b.row->addWidget(gbBrowse);
  b.Spacer();
  bnHwEngTest = b.Button("bnHwEngTest", "Hw Eng Test", nullptr, ":/image/res/Ziziderov/pxscript.png", 0, 0, 0,
                         0, 32, 32, bar);
  bnWindowPX =
      b.Button("bnWindowPX", "Window", nullptr, ":/icon/res/PAWindowIcon.png", 64, 64, 64, 64, 32, 32, bar);
  bnWindowPX->setPopupMode(QToolButton::InstantPopup);
  b.Line("line_19");
  bnPxShowLatest = b.Button("bnPxShowLatest", "To bottom", "To bottom", ":/image/res/XWT_ShowLatest.png", 64,
                            64, 64, 64, 32, 32, d9);
  auto* pxSearchRow = new QHBoxLayout();
  pxSearchRow->setObjectName("horizontalLayout_18");
  pxSearchRow->setSpacing(4);
  bnPaSearchLabel_4 = b.Label("bnPaSearchLabel_4", "", pxSearchRow);
  bnPaSearchLabel_4->setPixmap(QPixmap(":/image/res/XWT_SearchTxt.png"));
  auto* pxSearchColumn = new QVBoxLayout();
  pxSearchColumn->setObjectName("verticalLayout_10");
  pxSearchColumn->setSpacing(2);
  bnEaSearchSelect = new QComboBox(tbEACapture);
  bnEaSearchSelect->setObjectName("bnEaSearchSelect");
  b.Remember(bnEaSearchSelect, nullptr, "Select field to find");
  pxSearchColumn->addWidget(bnEaSearchSelect);
  auto* pxEditRow = new QHBoxLayout();
  pxEditRow->setObjectName("horizontalLayout_11");
  pxEditRow->setSpacing(2);
  bnEaSearchEdit = new QLineEdit(tbEACapture);
  bnEaSearchEdit->setObjectName("bnEaSearchEdit");
  bnEaSearchEdit->setMaxLength(32);
  bnEaSearchEdit->setClearButtonEnabled(true);
  b.Remember(bnEaSearchEdit, nullptr, "Search string to find");
  pxEditRow->addWidget(bnEaSearchEdit);
  bnEaSearchUp = b.Plain("bnEaSearchUp", "...", "Find previous", ":/image/res/XWT_SearchUp.png", pxEditRow);
  bnEaSearchDown = b.Plain("bnEaSearchDown", "...", "Find next", ":/image/res/XWT_SearchDown.png", pxEditRow);
  pxSearchColumn->addLayout(pxEditRow);
  pxSearchRow->addLayout(pxSearchColumn);
  b.row->addLayout(pxSearchRow);
  bnPxSaveCSV = b.Button("bnPxSaveCSV", "Save to text", "Save to text", ":/image/res/XWT_SaveCSV.png", 64, 64,
                         0, 64, 32, 32, d9);

  // Advanced capture.
  b.Page(&AdvCaptureTab, "AdvCaptureTab", "horizontalLayout_3", -1);
  b.row->setContentsMargins(11, 2, 11, 2);
  pbExtClkMode = b.Button("pbExtClkMode", nullptr, "Configure asynchronous mode",
                          ":/icon/res/XWT_CLK_INT.png", 64, 64, 0, 0, 32, 32, a9);
  pbExtClkMode->setText("Async. Mode\n(Default)");
  pbExtClkMode->setPopupMode(QToolButton::InstantPopup);
  wdExtClkSpeed = new QWidget(AdvCaptureTab);
  wdExtClkSpeed->setObjectName("wdExtClkSpeed");
  auto* clkColumn = new QVBoxLayout(wdExtClkSpeed);
  clkColumn->setObjectName("verticalLayout_4");
  clkColumn->setSpacing(2);
  clkColumn->setContentsMargins(0, 0, 0, 0);
  label = b.Label("label", "Ext. CLK. Speed", clkColumn);
  auto* clkRow = new QHBoxLayout();
  clkRow->setObjectName("horizontalLayout_7");
  clkRow->setSpacing(2);
  spExtClkSpeed = new QDoubleSpinBox(wdExtClkSpeed);
  spExtClkSpeed->setObjectName("spExtClkSpeed");
  clkRow->addWidget(spExtClkSpeed);
  cbExtClkSpeed = new QComboBox(wdExtClkSpeed);
  cbExtClkSpeed->setObjectName("cbExtClkSpeed");
  clkRow->addWidget(cbExtClkSpeed);
  lbExtClkSpdAuto = b.Label("lbExtClkSpdAuto", "Auto", clkRow);
  lbExtClkSpdAuto->setAlignment(Qt::AlignCenter);
  clkColumn->addLayout(clkRow);
  b.row->addWidget(wdExtClkSpeed);
  bnPhaseSet = b.Button("bnPhaseSet", "Channel Deskew", nullptr, ":/icon/res/XRN/XRN_ChDeskew.png", 0, 0, 0,
                        90, 32, 32, bar);
  line_4 = b.Line("line_4");
  bnGlitchFilter = b.Button("bnGlitchFilter", "Glitch Filter", "Glitch filter",
                            ":/icon/res/XRN/XRN_GlitchFilter.png", 64, 64, 0, 90, 32, 32, bar);
  bnSWGlitchFilter = b.Button("bnSWGlitchFilter", "SWFilter", "Glitch filter by software",
                              ":/icon/res/XRN/XRN_GlitchFilter.png", 64, 64, 100, 90, 32, 32, bar);
  b.Line("line_GlitchFilter");
  bnTimingCheck = b.Button("bnTimingCheck", "Timing Check", "Import timing check specificiation",
                           ":/icon/res/XRN/Timing_chk.png", 64, 64, 0, 90, 32, 32, bar);
  b.Spacer();
  tbHide_4 = b.HideColumn("verticalLayout_12", "tbHide_4");

  // Cursor.
  b.Page(&tbTag, "tbTag", "horizontalLayout_8", -1);
  bnAddCursor = b.Button("bnAddCursor", "Add Cursor", "Add Cursor", ":/icon/res/XWT_AddCursor.png", 64, 64, 0,
                         0, 32, 32, a9);
  bnDelCursor = b.Button("bnDelCursor", "Delete Cursor ", "Delete Cursor", ":/icon/res/XWT_DelCursor.png", 64,
                         64, 0, 0, 32, 32, a9);
  bnDelCursor->setEnabled(false);
  bnDelCursor->setPopupMode(QToolButton::InstantPopup);
  bnMoveTo = b.Button("bnMoveTo", "Move To", "Move To", ":/icon/res/XWT_MOVE_TO.png", 64, 64, 0, 0, 32, 32,
                      toolBar->font());
  bnMoveTo->setPopupMode(QToolButton::InstantPopup);
  toolButton_3 = b.Button("toolButton_3", "Add Comment", "Add Comment", ":/icon/res/AddCmt_Text(32).png", 64,
                          64, 0, 0, 32, 32, a9);
  b.Line("line_6");
  vboxCursorMove = new QVBoxLayout();
  vboxCursorMove->setObjectName("vboxCursorMove");
  b.row->addLayout(vboxCursorMove);
  b.row->addItem(new QSpacerItem(40, 20, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum));
  tbHide_5 = b.HideColumn("verticalLayout_13", "tbHide_5");

  for (QWidget* page : {tbFile, tbPACapture, tbLACapture, tbEACapture, AdvCaptureTab, tbTag})
    tabWidget->addTab(page, QString());
  verticalLayout_7->addWidget(tabWidget);
  retranslateUi(toolBar);
  tabWidget->setCurrentIndex(2);
  QMetaObject::connectSlotsByName(toolBar);
}

void LaToolBarForm::retranslateUi(QWidget* toolBar) {
  toolBar->setWindowTitle(QString());
  auto tr = [](const char* s) { return QCoreApplication::translate("LaToolBar", s); };
  for (const Text& t : texts_) {
    if (t.text) {
      if (auto* b = qobject_cast<QAbstractButton*>(t.widget))
        b->setText(tr(t.text));
      else if (auto* l = qobject_cast<QLabel*>(t.widget))
        l->setText(tr(t.text));
      else if (auto* g = qobject_cast<QGroupBox*>(t.widget))
        g->setTitle(tr(t.text));
    }
    if (t.toolTip) t.widget->setToolTip(tr(t.toolTip));
  }
  const struct {
    QWidget* page;
    const char* title;
  } tabs[] = {{tbFile, "File"},         {tbPACapture, "Capture"},        {tbLACapture, "Capture"},
              {tbEACapture, "Capture"}, {AdvCaptureTab, "Adv. Capture"}, {tbTag, "Cursor"}};
  for (const auto& t : tabs) {
    const int i = tabWidget->indexOf(t.page);
    if (i >= 0) tabWidget->setTabText(i, tr(t.title));
  }
}
