#include "la/toolbar/LaToolBar.h"
#include "la/toolbar/LaToolBarForm.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Clicks a button of the form the way a user does: its tab shown first.
void Click(LaToolBar* bar, const char* name) {
  auto* button = bar->findChild<QAbstractButton*>(name);
  ASSERT_NE(button, nullptr) << name;
  QTabWidget* tabs = bar->Form()->tabWidget;
  for (QWidget* w = button; w; w = w->parentWidget()) {
    if (tabs->indexOf(w) >= 0) tabs->setCurrentWidget(w);
  }
  ASSERT_TRUE(button->isVisible()) << name;
  ASSERT_TRUE(button->isEnabled()) << name;
  QTest::mouseClick(button, Qt::LeftButton);
}

struct Press {
  const char* button;
  const char* signal;
  QVariantList args;  // the expected arguments (empty: none checked)
};

TEST(LaToolBarSignals, EachButtonEmitsItsOneRequest) {
  LaToolBar bar;
  bar.resize(1400, 170);
  bar.show();
  bar.SetModelInfo(true, 400, false);  // import, batch, timing check, automatic threshold
  bar.SetConvertToLaAvailable(true);
  bar.SetPaSaveCsvEnabled(true);
  bar.SetPaSavePcapEnabled(true);
  bar.SetSearchAvailable(true);
  // Buttons bound by name and buttons connected directly alike.
  const std::vector<Press> idle = {
      {"bnNewLA", SIGNAL(sig_bnAddLA_clicked()), {}},
      {"bnNewPA", SIGNAL(sig_bnAddPA_clicked()), {}},
      {"bnSaveFile", SIGNAL(sig_bnSaveFile_clicked()), {}},
      {"bnSaveAsFile", SIGNAL(sig_bnSaveAsFile_clicked()), {}},
      {"bnSaveAllFile", SIGNAL(sig_bnSaveAllFile_clicked()), {}},
      {"bnSaveAnalog", SIGNAL(sig_bnSaveAnalogClicked()), {}},
      {"bnSaveRpt", SIGNAL(sig_bnSaveRptClicked()), {}},
      {"bnImport", SIGNAL(sig_bnImportClicked()), {}},
      {"bnBatchCvt", SIGNAL(sig_bnBatchCvt_Clicked()), {}},
      {"bnCvtToLA", SIGNAL(sig_bnCvtToLa_clicked(bool)), {false}},
      {"bnStackDSO", SIGNAL(sig_bnCvtToLa_clicked(bool)), {true}},
      {"bnStackDSO2", SIGNAL(sig_bnCvtToLa_clicked(bool)), {true}},
      {"bnEnvSetting", SIGNAL(sig_bnEnvSettingClicked()), {}},
      {"bnFontSetting", SIGNAL(sig_bnFontSettingClicked()), {}},
      {"bnVISAMonitor", SIGNAL(sig_bnVISAMonitorClicked()), {}},
      {"bnConnectDevPa", SIGNAL(sig_bnConnectDevice_clicked()), {}},
      {"bnConnectDevLa", SIGNAL(sig_bnConnectDevice_clicked()), {}},
      {"bnPaProtocol", SIGNAL(sig_bnPaProtocol_clicked()), {}},
      {"bnPaMemory", SIGNAL(sig_bnPaMemory_clicked()), {}},
      {"bnPaStart", SIGNAL(sig_bnStartCapture_clicked()), {}},
      {"bnLaStart", SIGNAL(sig_bnStartCapture_clicked()), {}},
      {"bnLaRepeatStart", SIGNAL(sig_bnRepeatCapture_clicked()), {}},
      {"bnPaSavePCAP", SIGNAL(sig_bnSavePCAP_clicked()), {}},
      {"bnPaSaveCSV", SIGNAL(sig_bnSaveCSV_clicked()), {}},
      {"bnPxSaveCSV", SIGNAL(sig_bnSaveCSV_clicked()), {}},
      {"bnPaShowLatest", SIGNAL(sig_bnShowLatest_clicked()), {}},
      {"bnPxShowLatest", SIGNAL(sig_bnShowLatest_clicked()), {}},
      {"bnPaSearchUp", SIGNAL(sig_bnSearchNext(bool)), {false}},
      {"bnPaSearchDown", SIGNAL(sig_bnSearchNext(bool)), {true}},
      {"bnEaSearchUp", SIGNAL(sig_bnSearchNext(bool)), {false}},
      {"bnEaSearchDown", SIGNAL(sig_bnSearchNext(bool)), {true}},
      {"bnTimingCheck", SIGNAL(sig_bnTimingCheckClicked()), {}},
      {"bnAutoThres", SIGNAL(sig_bnAutoThresClicked()), {}},
      {"bnEaDevPtc", SIGNAL(sig_bnEaDevPtc_clicked()), {}},
      {"bnEaSettings", SIGNAL(sig_bnEaSettings_clicked()), {}},
      {"bnEaRunPA", SIGNAL(sig_bnEaRunPa_clicked()), {}},
      {"bnDcOutput", SIGNAL(sig_bnPxShowDcOutputWnd_clicked()), {}},
      {"bnEaMemMap", SIGNAL(sig_bnEaMemMap_clicked()), {}},
      {"bnEaFifoMgr", SIGNAL(sig_bnEaFifoMgr_clicked()), {}},
      {"tbHide", SIGNAL(sig_bnHideToolBar()), {}},
      {"tbHide_2", SIGNAL(sig_bnHideToolBar()), {}},
      {"tbHide_3", SIGNAL(sig_bnHideToolBar()), {}},
      {"tbHide_4", SIGNAL(sig_bnHideToolBar()), {}},
  };
  auto check = [&](const Press& p) {
    QSignalSpy spy(&bar, p.signal);
    ASSERT_TRUE(spy.isValid()) << p.signal;
    Click(&bar, p.button);
    ASSERT_EQ(spy.count(), 1) << p.button;
    if (!p.args.isEmpty()) {
      EXPECT_EQ(spy.at(0), p.args) << p.button;
    }
  };
  for (const Press& p : idle) check(p);

  // The buttons that carry the tool bar itself.
  for (const char* name : {"bnLaMemory", "bnGlitchFilter", "bnSWGlitchFilter", "bnPhaseSet"}) {
    const char* signal = QByteArray(name) == "bnLaMemory"       ? SIGNAL(sig_bnLaMemory_clicked(QWidget*))
                         : QByteArray(name) == "bnGlitchFilter" ? SIGNAL(sig_GlitchFilter_clicked(QWidget*))
                         : QByteArray(name) == "bnPhaseSet"     ? SIGNAL(sig_PhaseSet_clicked(QWidget*))
                                                            : SIGNAL(sig_SWGlitchFilter_clicked(QWidget*));
    QSignalSpy spy(&bar, signal);
    Click(&bar, name);
    ASSERT_EQ(spy.count(), 1) << name;
    EXPECT_EQ(spy.at(0).at(0).value<QWidget*>(), &bar) << name;
  }

  // The Cursor page and the oscilloscope stacking of an LA page.
  LaToolBar la;
  la.show();
  la.SetupForPageKind(1);
  la.SetModelInfo(true, 200, false);
  for (const Press& p : std::vector<Press>{{"bnAddCursor", SIGNAL(sigAddCursor_clicked()), {}},
                                           {"pbConnectDSO", SIGNAL(sigConnectDSO_Clicked()), {}},
                                           {"tbHide_5", SIGNAL(sig_bnHideToolBar()), {}}}) {
    QSignalSpy spy(&la, p.signal);
    Click(&la, p.button);
    EXPECT_EQ(spy.count(), 1) << p.button;
  }
}

// Stop buttons exist only while a capture runs (on the capture tab of each
// page kind), and always say "not full".
TEST(LaToolBarSignals, StopButtonsWhileRunning) {
  const struct {
    int kind;
    const char* button;
    const char* signal;
  } cases[] = {{1, "bnLaStop", SIGNAL(sig_bnStopCapture_clicked(bool))},
               {2, "bnPaStop", SIGNAL(sig_bnStopCapture_clicked(bool))},
               {3, "bnEaStopPA", SIGNAL(sig_bnEaStopPa_clicked())}};
  for (const auto& c : cases) {
    LaToolBar bar;
    bar.show();
    bar.SetupForPageKind(c.kind);
    bar.SetCaptureRunning(true);
    QSignalSpy spy(&bar, c.signal);
    Click(&bar, c.button);
    ASSERT_EQ(spy.count(), 1) << c.button;
    if (c.kind != 3) {
      EXPECT_EQ(spy.at(0).at(0).toBool(), false) << c.button;
    }
  }
}

TEST(LaToolBarSignals, HelpMenuAndEnterKey) {
  LaToolBar bar;
  QSignalSpy about(&bar, SIGNAL(sig_bnHelpAboutTriggered()));
  QSignalSpy support(&bar, SIGNAL(sig_bnHelpSupportTriggered()));
  QSignalSpy morvel(&bar, SIGNAL(sig_bnHelpMORVELTriggered()));
  for (QAction* a : bar.HelpMenu()->actions()) {
    if (!a->isSeparator()) a->trigger();
  }
  QAction other("x", nullptr);
  other.setData(5);
  bar.on_HelpMenuTriggered(&other);
  other.setData(10);
  bar.on_HelpMenuTriggered(&other);
  EXPECT_EQ(about.count(), 1);
  EXPECT_EQ(support.count(), 1);
  EXPECT_EQ(morvel.count(), 1);

  QSignalSpy start(&bar, SIGNAL(sig_bnStartCapture_clicked()));
  bar.SetupForPageKind(1);
  bar.HandleEnterKey();  // LA capture tab current
  bar.SetCurrentTab(0);
  bar.HandleEnterKey();
  EXPECT_EQ(start.count(), 1);
}

TEST(LaToolBarPageKinds, TabsAndMenusPerKind) {
  struct Case {
    int kind;
    QStringList titles;
    const char* current;
  };
  const Case cases[] = {
      {1, {"File", "Capture", "Adv. Capture", "Cursor"}, "tbLACapture"},
      {2, {"File", "Capture", "Cursor"}, "tbPACapture"},
      {3, {"File", "Capture", "Cursor"}, "tbEACapture"},
  };
  for (const Case& c : cases) {
    LaToolBar bar;
    QTabWidget* tabs = bar.Form()->tabWidget;
    ASSERT_EQ(tabs->count(), 6);
    EXPECT_EQ(tabs->currentWidget()->objectName(), "tbLACapture");
    bar.SetupForPageKind(c.kind);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i) {
      titles << tabs->tabText(i);
      EXPECT_EQ(tabs->widget(i)->styleSheet(), "font-family: Arial;font-style: normal;font-size: 9pt");
    }
    EXPECT_EQ(titles, c.titles) << c.kind;
    EXPECT_EQ(tabs->currentWidget()->objectName(), c.current) << c.kind;
    bar.SetCaptureRunning(true);
    EXPECT_EQ(tabs->currentIndex(), 1) << "the capture tab of kind " << c.kind;
    bar.RetranslateToolBar();
    EXPECT_EQ(tabs->count(), c.titles.size());
  }
  LaToolBar la;
  la.SetupForPageKind(1);
  ASSERT_NE(la.ZoomMenu(), nullptr);
  EXPECT_TRUE(la.ZoomMenu()->actions().at(5)->isChecked());
  EXPECT_EQ(la.Form()->pbExtClkMode->text(), "Async. Mode\n(Default) ");
  QSignalSpy zoom(&la, SIGNAL(sig_UpdateZoomWnd(int)));
  la.ZoomMenu()->actions().at(8)->trigger();
  ASSERT_EQ(zoom.count(), 1);
  EXPECT_EQ(zoom.at(0).at(0).toInt(), -2);
  int checked = 0;
  for (QAction* a : la.ZoomMenu()->actions()) checked += a->isChecked() ? 1 : 0;
  EXPECT_EQ(checked, 1);
  // A glitch-filter setting on the second line survives a language change.
  la.Form()->bnGlitchFilter->setText("Glitch Filter\n5 ns");
  la.Form()->bnSWGlitchFilter->setText("SWFilter");
  la.RetranslateToolBar();
  EXPECT_EQ(la.Form()->bnGlitchFilter->text(), "Glitch Filter\n5 ns");
  EXPECT_EQ(la.Form()->bnSWGlitchFilter->text(), "SWFilter\n");
}

// The enable rules over model x running x multi-instrument x demo.
TEST(LaToolBarEnableStates, ModelRunningMultiDemoTable) {
  struct Model {
    int code;
    bool import, batch, importHidden, dsoByModel, autoThres, timing;
  };
  const Model models[] = {
      {200, true, true, false, true, false, true},      {100, false, false, false, false, false, false},
      {-112, false, false, false, false, false, false}, {320, false, false, true, true, false, false},
      {323, false, true, true, true, false, true},      {400, true, true, false, true, true, true},
      {550, false, false, false, true, false, true},    {999, false, false, false, true, false, false},
  };
  for (const Model& m : models) {
    for (bool running : {false, true}) {
      for (int instruments : {1, 3}) {
        for (bool demo : {false, true}) {
          LaToolBar bar;
          bar.SetupForPageKind(1);
          bar.SetInstrumentCountQuery([instruments] { return instruments; });
          bar.SetModelInfo(true, m.code, demo);
          bar.SetCaptureRunning(running);
          const LaToolBarForm& u = *bar.Form();
          const bool multi = instruments > 1;
          std::string at = "model " + std::to_string(m.code) + (running ? " running" : " idle") +
                           (multi ? " multi" : " single") + (demo ? " demo" : "");
          EXPECT_EQ(u.bnLaStart->isEnabled(), !running && !(multi && demo)) << at;
          EXPECT_EQ(u.bnLaRepeatStart->isEnabled(), !running && !(multi && demo)) << at;
          EXPECT_EQ(u.bnLaStart->isHidden(), running) << at;
          EXPECT_EQ(u.bnLaStop->isHidden(), !running) << at;
          EXPECT_EQ(u.bnLaStop->isEnabled(), running) << at;
          EXPECT_EQ(u.bnImport->isEnabled(), m.import && !demo && !running) << at;
          EXPECT_EQ(u.bnImport->isHidden(), m.importHidden) << at;
          EXPECT_EQ(u.bnBatchCvt->isEnabled(), m.batch && !demo && !running) << at;
          EXPECT_EQ(u.pbConnectDSO->isEnabled(), m.dsoByModel && !demo && !multi && !running) << at;
          EXPECT_EQ(u.bnAutoThres->isHidden(), !m.autoThres) << at;
          EXPECT_EQ(u.bnAutoThres->isEnabled(), !running && !multi) << at;
          EXPECT_EQ(u.bnTimingCheck->isEnabled(), m.timing && !running) << at;
          EXPECT_EQ(u.bnPhaseSet->isHidden(), multi) << at;
          EXPECT_EQ(u.pbExtClkMode->isHidden(), multi) << at;
          EXPECT_EQ(u.tbFile->isEnabled(), !running) << at;
          EXPECT_EQ(u.tbLACapture->isEnabled(), true) << at;
          EXPECT_EQ(u.bnSampleRate->isEnabled(), !running) << at;
          // Enabled itself, though its page is locked while running.
          EXPECT_FALSE(u.bnHelp->testAttribute(Qt::WA_ForceDisabled)) << at;
          if (multi) {
            ASSERT_NE(bar.ClockModeMenu(), nullptr);
            EXPECT_TRUE(bar.ClockModeMenu()->actions().at(0)->isChecked()) << at;
            EXPECT_FALSE(bar.ClockModeMenu()->actions().at(3)->isEnabled()) << at;
          }
        }
      }
    }
  }
}

TEST(LaToolBarEnableStates, StopLockAndRateRules) {
  LaToolBar bar;
  bar.SetupForPageKind(1);
  // Another page captures: this one is locked without a usable stop.
  bar.SetCaptureRunning(true);
  bar.SetStopEnabled(false);
  EXPECT_FALSE(bar.Form()->bnLaStop->isEnabled());
  bar.SetCaptureRunning(false);
  bar.SetCaptureRunning(true);
  EXPECT_TRUE(bar.Form()->bnLaStop->isEnabled()) << "an ended capture re-arms the stop";
  bar.SetCaptureRunning(false);

  // Table indexes: 8 is 100 MHz, 4 1 GHz, 3 2 GHz, 0 4.8 GHz; -1 a rate outside the table.
  const std::vector<std::pair<int, bool>> rates = {{-1, true}, {8, true}, {4, true}, {3, false}, {0, false}};
  for (const auto& r : rates) {
    bar.SetSampleRateIndex(r.first);
    EXPECT_EQ(bar.Form()->bnGlitchFilter->isEnabled(), r.second) << r.first;
  }
  bar.SetPaSavePcapEnabled(true);
  bar.SetCaptureRunning(true);
  bar.SetPaSavePcapEnabled(true);
  EXPECT_FALSE(bar.Form()->bnPaSavePCAP->isEnabled());
  bar.SetCaptureRunning(false);
  EXPECT_TRUE(bar.Form()->bnPaSavePCAP->isEnabled());
  // Live mode has no trigger and no repeat.
  bar.SetLaWorkMode(3);
  EXPECT_FALSE(bar.Form()->bnTrigger->isEnabled());
  EXPECT_TRUE(bar.Form()->bnLaRepeatStart->isHidden());
}

}  // namespace
