#pragma once

#include "pa/capture/PASignalMap.h"

#include <QWidget>

// Base of the storage-probe pages of the custom channel dialog: the page
// edits its copy of a signal map and commits the widgets into it when the
// dialog says OK.
class cCommonPACust : public QWidget {
  Q_OBJECT

 public:
  explicit cCommonPACust(QWidget* parent = nullptr) : QWidget(parent) {}

  virtual const PASignalMap& GetRecord() const = 0;

 public slots:
  virtual void SettingOK() = 0;
  virtual void SettingDefault() = 0;
  virtual void SettingCancel() {}
};
