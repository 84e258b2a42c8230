#pragma once

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include "ModalDriver.h"
#include "core/WorkDirectories.h"
#include "dso/link/CurrentStackDso.h"
#include "dso/link/DsoConnectReportViewer.h"
#include "dso/link/tests/DsoTestBench.h"

// The oscilloscope bench with a route chosen for the test and no stored
// address file, plus a catcher for the message boxes a dialog raises.
class DsoDialogTestBench : public DsoTestBench {
 protected:
  void SetUp() override {
    DsoTestBench::SetUp();
    ::unsetenv("ZIZIDEROV_DSO_STACK_V2");
    QFile::remove(GetWorkingDirectory() + "Stack_IP.zqr");
    // A test that installed the program's report viewer does not leave it
    // to the next one, which would not expect the report's window.
    SetDsoConnectReportViewer(nullptr);
  }
  void TearDown() override {
    // The driver a test connected goes before its simulator does.
    ReplaceCurrentStackDso(nullptr, 0);
    ::unsetenv("ZIZIDEROV_DSO_STACK_V2");
    ResetDsoStackRouteForTest();
    DsoTestBench::TearDown();
  }
  static void UseRoute(bool generic) {
    ResetDsoStackRouteForTest();
    SetUseDsoStackV2(generic);
  }
  // Closes the next modal message box and keeps its title and text.
  void CatchNextBox() {
    WhenModalShown(
        [this](QWidget* modal) {
          boxTitle = modal->windowTitle();
          if (auto* box = qobject_cast<QMessageBox*>(modal)) boxText = box->text();
          modal->close();
        },
        1500);
  }
  QString boxTitle;
  QString boxText;
};
