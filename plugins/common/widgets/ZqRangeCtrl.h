#pragma once

#include <QComboBox>

// Where a decode starts or ends: the buffer's head (or tail), the trigger or
// one of the cursors A to E. The item index is the range selector a dialog
// stores (0 buffer, 1 trigger, 2..6 cursors A..E). The texts follow a
// language change while the dialog is open.
class ZqRangeCtrl : public QComboBox {
  Q_OBJECT

 public:
  explicit ZqRangeCtrl(QWidget* parent = nullptr);

  void Populate(bool startSelector);
  void FillItems(bool startSelector) { Populate(startSelector); }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  bool populated_ = false;
  bool startSelector_ = true;
};
