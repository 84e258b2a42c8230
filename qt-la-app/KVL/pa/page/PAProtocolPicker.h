#pragma once

#include <QDialog>
#include <QList>

class PAProtocolSettingStore;
class QListWidget;

// The choice of the protocol a page runs, among the options the page's
// device offers (the page's settings store). It stands in for the full
// protocol settings dialog and offers only the choice of protocol.
class PAProtocolPicker : public QDialog {
  Q_OBJECT
 public:
  PAProtocolPicker(const PAProtocolSettingStore& store, int currentId, QWidget* parent);

  // The chosen protocol id; 0 when nothing is chosen.
  int SelectedId() const;
  QListWidget* List() const { return list_; }

 private:
  QListWidget* list_;
  QList<int> ids_;
};
