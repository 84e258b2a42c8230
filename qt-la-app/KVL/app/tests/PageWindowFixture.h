#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <memory>

#include "TempDir.h"
#include "app/KVLMainWindow.h"
#include "app/cDeviceManager.h"
#include "core/EnvSettings.h"
#include "core/tests/ConfiguredFolder.h"
#include "device/DeviceLibrary.h"
#include "pages/VirtualSubWindow.h"

// A shown main window with the stand-in device library bound (no analyzer
// attached, so pages run on demonstration models) and private settings
// folders.
class PageWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Options of an earlier test in this process must not name folders.
    LoadEnvSettingCache();
    qputenv("QRX_STANDIN_JOURNAL", libraryDir.file("journal.txt").toUtf8());
    ASSERT_TRUE(QFile::copy(QRX_STANDIN_DEVICELIB_FILE, libraryDir.file("libZqLARunWL64.so")));
    SetDeviceLibraryFolder(libraryDir.path());
    ASSERT_TRUE(InitDeviceLibrary());
    window = std::make_unique<KVLMainWindow>(nullptr);
    // What the start-up sequence finds before any page is created.
    QueryDevicesForPage(window->deviceManager(), false, false);
    window->ConnectPageActivation();
    // The folders are the test's own; the check would ask about the machine.
    window->WorkDirCheckPending = false;
    window->show();
  }
  void TearDown() override {
    window.reset();
    CloseDeviceLibrary();
    SetDeviceLibraryFolder(QString());
    qunsetenv("QRX_STANDIN_JOURNAL");
    qunsetenv("QRX_STANDIN_NO_PA");
    LoadEnvSettingCache();
  }

  VirtualSubWindow* activePage() const {
    QMdiSubWindow* sub = window->mdiArea()->activeSubWindow();
    return sub ? qobject_cast<VirtualSubWindow*>(sub->widget()) : nullptr;
  }
  QStringList journal() {
    QFile f(libraryDir.file("journal.txt"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    f.remove();
    return lines;
  }

  // Runs action while answering the first message box it shows (the wait
  // dialogs of file jobs close by themselves); returns the box's icon,
  // title and text, empty when none was shown.
  QStringList answerBox(const std::function<void()>& action) {
    QStringList seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible() || !seen.isEmpty()) return;
      seen << QString::number(box->icon()) << box->windowTitle() << box->text();
      box->buttons().first()->click();
    });
    poll.start(10);
    action();
    return seen;
  }

  ConfiguredFolder folder;
  TempDir libraryDir;
  std::unique_ptr<KVLMainWindow> window;
};
