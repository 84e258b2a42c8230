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
  // Fills the main window's recent files; false (or not installed) when no
  // main window holds the page.
  std::function<bool(QStringList*)> recentFiles;
};
