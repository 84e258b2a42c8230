#pragma once

#include <QColor>
#include <QLineEdit>

// The line edit of one field of a trigger value (an address, a data byte, a
// bit pattern). The dialog hangs the field's value record on it and follows
// its focus signals; when the dialog connects textChanged to on_TextChanged
// the edit also checks the typed value live, as binary ("b"), hexadecimal
// ("h") or decimal digits with the don't-care "X", completes an obvious
// radix suffix and shows the text red while it describes no value of the
// field's width.
class cInputEdit : public QLineEdit {
  Q_OBJECT

 public:
  explicit cInputEdit(QWidget* parent = nullptr);

  void* GetValueRecord() const { return ValueRecord; }
  void SetValueRange(int highBit, int bitWidth);

  void* ValueRecord = nullptr;  // the dialog's record; not owned
  int BitWidth = 0;             // 0: no live check
  int HighBit = 0;              // kept for the dialog
  bool NoCheck = false;
  QColor TextColor = QColor(0, 0, 0);
  bool HasFocus = false;

 signals:
  void sig_TextChanged();
  void sig_SetFocus();
  void sig_KillFocus();
  void sig_MaxText();

 public slots:
  void on_TextChanged();

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  void SetTextColor(const QColor& color);
  // Replaces the text without checking it a second time.
  void ReplaceText(const QString& text);
};
