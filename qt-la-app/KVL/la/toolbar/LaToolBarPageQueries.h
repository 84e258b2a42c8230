#pragma once

#include <QList>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// What the tool bar asks of its page's instrument and main window to fill
// its menus. The page installs the answers; an answer that is not installed
// reads as the default of a lone analyzer without a main window.
struct LaToolBarPageQueries {
  // Device 0's maximum sample rate in Hz.
  std::function<qint64()> maxSampleRate;
  // The page's minimum sample rate in Hz (time-stamp capture raises it).
  std::function<qint64()> minSampleRate;
  // The page's model belongs to group 220 or 225 (state clock at 400 MHz).
  std::function<bool()> modelGroup220Or225;
  // Firmware-id lists of device 0: its trigger list and its capture list.
  std::function<QList<int>()> triggerFirmwareIds;
  std::function<QList<int>()> captureFirmwareIds;
  // The decoder names the quick-setup protocol picker offers.
  std::function<QStringList()> protocolNames;
  // The main window's recent files; not installed: no main window above.
  std::function<QStringList()> recentFiles;
};
