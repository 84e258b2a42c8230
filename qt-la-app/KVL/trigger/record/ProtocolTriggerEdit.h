#pragma once
// One use of a protocol trigger page by the capture controller: shown to
// the person (Dialog), run without a window to store the default trigger
// (Default), or run off-screen to rebuild the command image of the stored
// record (Rebuild, after an imported trigger JSON has been applied to the
// record when one is given). The controller fills one and hands it to its
// page, which runs the page, so the controller needs no widget.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct LaTrigRecord;

struct ProtocolTriggerEdit {
  enum class Mode { Dialog, Default, Rebuild };
  enum class Result { NoEditor, Accepted, Cancelled, Failed };

  int kind = 0;
  Mode mode = Mode::Rebuild;
  LaTrigRecord* record = nullptr;
  bool highRate = false;
  // The capture's LA channels, for the channel boxes of a shown page.
  int channelCount = 0;
  // Imported trigger JSON to apply to the record before the image is built.
  QByteArray importedJson;

  QByteArray image;
  QList<int> usedChannels;
  bool mappingPort = false;
  QStringList mappingPortNames;
  int mappingChBegin = 0;
  QString error;
};
